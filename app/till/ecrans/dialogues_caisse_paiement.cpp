// Electronic payments: one amount per means, what is left to pay in cash.

#include "till/ecrans/dialogues_caisse.h"

#include "core/donnees/async.h"
#include "core/donnees/erreur_metier.h"
#include "core/langue/traduction.h"
#include "core/valeurs/arrondi.h"
#include "core/valeurs/contexte_devises.h"
#include "kit/composants/style_application.h"
#include "till/ecrans/dialogues_caisse_outils.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <memory>

using namespace outils_dialogues_caisse;

// Offers one amount field per electronic means and answers with the amounts typed. Both public
// constructors delegate to the private one, which builds the frame and buttons; remplir() then
// adds the fields, at once here, or when the query returns in the other constructor. Every edit
// runs majTotaux(), and Valider sends paiements() through paiementsChoisis before closing.
// choisirPaiementsElectroniques() wraps the exchange in a single callback.
DialoguePaiementElectronique::DialoguePaiementElectronique(const QList<MoyenPaiementCaisse>& moyens, double total,
                                                           const QList<LignePaiement>& paiementsActuels, QWidget* parent)
    : DialoguePaiementElectronique(nullptr, total, parent)
{
    remplir(moyens, paiementsActuels);
}

DialoguePaiementElectronique::DialoguePaiementElectronique(BaseDonnees& base, double total, bool, QWidget* parent)
    : DialoguePaiementElectronique(nullptr, total, parent)
{
    // Valider stays off while the means are being read; remplir() turns it on once there are
    // fields. After a failed read it stays off and Annuler is the way out.
    valider_->setEnabled(false);
    // The query captures a pointer to the base, not a copy, so the base must outlive the read.
    BaseDonnees* b = &base;
    executerAsync(
        this, [b] { return listerMoyensElectroniques(*b); },
        [this](const QList<MoyenPaiementCaisse>& m) { remplir(m, {}); },
        [this](std::exception_ptr e) {
            auto* l = new QLabel(traduire(QStringLiteral("Lecture impossible : ")) + texteBrutErreur(e), corps_);
            l->setWordWrap(true);
            corps_->layout()->addWidget(l);
        });
}

// Creates corps_ and valider_, which remplir() uses without testing them, so this constructor has
// to finish first. The nullptr_t parameter carries no data and just selects this overload.
DialoguePaiementElectronique::DialoguePaiementElectronique(std::nullptr_t, double total, QWidget* parent)
    : DialogueAlerte(parent), total_(total)
{
    preparerAlerte(this, "dialoguePaiementElectronique", traduire(QStringLiteral("Paiement électronique")));
    corps_ = new QWidget(this);
    new QVBoxLayout(corps_);
    corps_->setFixedWidth(420);
    definirContenu(corps_);
    auto* annuler = bouton(this, traduire(QStringLiteral("Annuler")), RoleBouton::Texte, "annulerPaiements");
    valider_ = bouton(this, traduire(QStringLiteral("Valider le paiement")), RoleBouton::Plein, "validerPaiements");
    connect(annuler, &QPushButton::clicked, this, &QDialog::reject);
    connect(valider_, &QPushButton::clicked, this, [this] {
        // accept() hides the dialog, so a second click still waiting in the queue finds it
        // invisible and sends nothing. The other test covers a dialog that has no amount field.
        if (!isVisible() || champsMontant_.isEmpty())
            return;
        Q_EMIT paiementsChoisis(paiements());
        accept();
    });
    definirActions({annuler, valider_});
}

// Drops ordinary spaces and turns commas into points, so "1 234,5" becomes "1234.5" and gives
// 1234.5. Text that still isn't a number, such as "1.234,5" turned into "1.234.5", gives 0, as
// does an empty field. The negotiation dialog reads its price here too.
double DialoguePaiementElectronique::lireMontant(const QString& texte)
{
    QString t = texte;
    t.remove(QRegularExpression(QStringLiteral("\\s"))).replace(u',', u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}

void DialoguePaiementElectronique::remplir(const QList<MoyenPaiementCaisse>& moyens, const QList<LignePaiement>& actuels)
{
    auto* l = static_cast<QVBoxLayout*>(corps_->layout());
    // Without means the function stops before totalPaye_ and reste_ exist. majTotaux() needs both
    // labels, and with no field nothing can trigger it.
    if (moyens.isEmpty()) {
        auto* aucun = new QLabel(traduire(QStringLiteral("Aucun moyen de paiement électronique n'est configuré.")), corps_);
        aucun->setObjectName(QStringLiteral("aucunMoyen"));
        aucun->setWordWrap(true);
        l->addWidget(aucun);
        // Where they are created.
        auto* ou = new QLabel(traduire(QStringLiteral("Créez-les dans Paramètres → Moyens de paiement.")), corps_);
        ou->setObjectName(QStringLiteral("ouCreerMoyens"));
        ou->setWordWrap(true);
        definirRoleTexte(ou, "secondaire");
        l->addWidget(ou);
        valider_->setEnabled(false);
        return;
    }
    const QString devise = ContexteDevises::instance().codeBase();
    auto* grille = new QGridLayout();
    for (const MoyenPaiementCaisse& m : moyens) {
        // champMontant() searches the fields added so far, so the first means of a given name gets
        // the field and later ones are skipped.
        if (champMontant(m.nom))
            continue; // two means of one name share a field
        auto* champ = new QLineEdit(corps_);
        champ->setObjectName(QStringLiteral("montant_") + m.nom);
        // The validator limits the characters, not their arrangement: "1,2,3" can be typed and
        // lireMontant() then reads it as 0.
        champ->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-0-9 ,.\\x{00A0}\\x{202F}]*")), champ));
        champ->setAlignment(Qt::AlignRight);
        for (const LignePaiement& p : actuels)
            if (p.moyen == m.nom) {
                // The amount is shown as a whole number. Going through qint64 keeps large values
                // in plain digits, where QString::number() on a double would write 1500000 as
                // "1.5e+06", with letters the validator refuses.
                champ->setText(QString::number(qint64(arrondir(p.montant, 0))));
                break;
            }
        // Connected after setText(), so the initial amount doesn't call majTotaux() while the
        // total labels are still missing.
        connect(champ, &QLineEdit::textChanged, this, &DialoguePaiementElectronique::majTotaux);
        // Read once before the three widgets are added, so that label, field and currency land on
        // the same row.
        const int r = grille->rowCount();
        auto* libelle = new QLabel(m.nom, corps_);
        libelle->setBuddy(champ);
        grille->addWidget(libelle, r, 0);
        grille->addWidget(champ, r, 1);
        grille->addWidget(new QLabel(devise, corps_), r, 2);
        champsMontant_.append({m.nom, champ});
    }
    l->addLayout(grille);
    auto* trait = new QFrame(corps_);
    trait->setFrameShape(QFrame::HLine);
    l->addWidget(trait);
    auto ligne = [&](const QString& texte, const char* nom, bool gras) {
        auto* h = new QHBoxLayout();
        auto* t = new QLabel(texte, corps_);
        auto* v = new QLabel(corps_);
        v->setObjectName(QString::fromLatin1(nom));
        v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (gras) {
            QFont f = t->font();
            f.setBold(true);
            t->setFont(f);
            v->setFont(f);
        }
        h->addWidget(t, 1);
        h->addWidget(v);
        l->addLayout(h);
        return v;
    };
    totalPaye_ = ligne(traduire(QStringLiteral("Total payé en électronique")), "totalElectronique", false);
    reste_ = ligne(traduire(QStringLiteral("Reste à payer (espèces)")), "resteEspeces", true);
    valider_->setEnabled(true);
    // First computation of the totals, which takes in the amounts put in the fields above.
    majTotaux();
    // first() is valid here: the list of means isn't empty, and its first entry can't be skipped
    // as a duplicate.
    champsMontant_.first().second->setFocus();
}

QLineEdit* DialoguePaiementElectronique::champMontant(const QString& moyen) const
{
    for (const auto& [nom, champ] : champsMontant_)
        if (nom == moyen)
            return champ;
    return nullptr;
}

double DialoguePaiementElectronique::totalElectronique() const
{
    double t = 0;
    for (const auto& c : champsMontant_)
        t += lireMontant(c.second->text());
    return t;
}

// The rest never goes below zero: for a total of 5000 with 3000 and 2500 typed, 5000 - 5500 gives
// -500 and the result is 0.
double DialoguePaiementElectronique::resteEspeces() const
{
    return std::max(0.0, total_ - totalElectronique());
}

// Fields that are empty, unreadable or not above zero are left out, so the list may be empty. The
// others keep the order of the fields.
QList<LignePaiement> DialoguePaiementElectronique::paiements() const
{
    QList<LignePaiement> r;
    for (const auto& [nom, champ] : champsMontant_)
        if (const double m = lireMontant(champ->text()); m > 0)
            r.append({nom, m});
    return r;
}

void DialoguePaiementElectronique::majTotaux()
{
    const QString devise = u' ' + ContexteDevises::instance().codeBase();
    totalPaye_->setText(formaterMontant(totalElectronique()) + devise);
    reste_->setText(formaterMontant(resteEspeces()) + devise);
}

void choisirPaiementsElectroniques(QWidget* parent, const QList<LignePaiement>& paiementsActuels,
                                   const QList<MoyenPaiementCaisse>& moyens, double total,
                                   std::function<void(std::optional<QList<LignePaiement>>)> fin)
{
    auto* d = new DialoguePaiementElectronique(moyens, total, paiementsActuels, parent);
    // Shared by both handlers because they run after this function has returned, when a local
    // variable would be gone.
    auto choisi = std::make_shared<bool>(false);
    QObject::connect(d, &DialoguePaiementElectronique::paiementsChoisis, d, [fin, choisi](const QList<LignePaiement>& p) {
        *choisi = true;
        fin(p);
    });
    // A cancelled dialog answers nullopt, which the caller can tell from an empty list, confirmed
    // with no amount.
    QObject::connect(d, &QDialog::rejected, d, [fin, choisi] {
        if (!*choisi)
            fin(std::nullopt);
    });
    // open() returns at once, so the answer comes later through fin. The dialog frees itself on
    // closing, by the attribute preparerAlerte() sets.
    d->open();
}
