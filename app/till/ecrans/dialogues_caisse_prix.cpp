// The prices of the sale: the promo code, the tariffs changed since the cart, a line's negotiation.

#include "till/ecrans/dialogues_caisse.h"

#include "catalogue/services/service_promotions.h"
#include "core/donnees/async.h"
#include "core/donnees/erreur_metier.h"
#include "core/langue/traduction.h"
#include "core/valeurs/contexte_devises.h"
#include "settings/formater_quantite.h"
#include "till/ecrans/dialogues_caisse_outils.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace outils_dialogues_caisse;

// --- Promo code ---

DialogueCodePromo::DialogueCodePromo(QWidget* parent, BaseDonnees* base) : DialogueAlerte(parent)
{
    preparerAlerte(this, "dialogueCodePromo", texteCle(QStringLiteral("promo_code")));
    auto* corps = new QWidget(this);
    auto* l = new QVBoxLayout(corps);
    l->setContentsMargins(0, 0, 0, 0);
    champ_ = new QLineEdit(corps);
    champ_->setObjectName(QStringLiteral("codePromo"));
    champ_->setMinimumWidth(420);
    l->addWidget(champ_);
    // Without a base the dialog is reduced to the code field: no list is built and no query runs.
    if (base) {
        l->addWidget(new QLabel(texteCle(QStringLiteral("active_promotions")), corps));
        auto* liste = new QListWidget(corps);
        liste->setObjectName(QStringLiteral("promotionsActives"));
        liste->setMinimumHeight(200);
        // The list is there to be read: it takes no keyboard focus, and choosing a row doesn't
        // fill the field.
        liste->setFocusPolicy(Qt::NoFocus);
        l->addWidget(liste);
        // The dialog can be used while the promotions load, since typing and applying a code don't
        // depend on the answer.
        executerAsync(
            this, [base] { return ServicePromotions(*base).listerPage(QStringLiteral("actif"), 100).lignes; },
            [liste](const QList<LignePromotion>& promotions) {
                // A promotion "Soldes" with the reduction "10 %" and the code "ETE" reads "Soldes
                // —  10 %  [ETE]". codePromo is optional and is dereferenced just when set;
                // without it the brackets are left out.
                for (const LignePromotion& p : promotions)
                    liste->addItem(p.titre + QStringLiteral("  —  ") + p.reduction
                                   + (p.codePromo ? QStringLiteral("  [") + *p.codePromo + u']' : QString()));
                if (promotions.isEmpty())
                    liste->addItem(texteCle(QStringLiteral("no_active_promotion")));
            },
            [liste](std::exception_ptr e) { liste->addItem(texteErreur(e)); });
    }
    definirContenu(corps);
    auto* annuler = bouton(this, traduire(QStringLiteral("Annuler")), RoleBouton::Texte);
    auto* appliquer = bouton(this, texteCle(QStringLiteral("apply")), RoleBouton::Plein, "appliquerCode");
    connect(annuler, &QPushButton::clicked, this, &QDialog::reject);
    // Shared by the button and the Enter key. A blank field leaves the dialog open, and spaces
    // around the code are removed, so " ETE " is sent as "ETE". Whether the code exists is left to
    // the receiver of codeSaisi.
    auto valider = [this] {
        if (champ_->text().trimmed().isEmpty())
            return;
        Q_EMIT codeSaisi(champ_->text().trimmed());
        accept();
    };
    connect(appliquer, &QPushButton::clicked, this, valider);
    connect(champ_, &QLineEdit::returnPressed, this, valider);
    definirActions({annuler, appliquer});
    champ_->setFocus();
}
// --- Changed prices ---

DialoguePrixModifies::DialoguePrixModifies(const QList<PrixModifie>& lignes, const QString& codeDevise, QWidget* parent)
    : DialogueAlerte(parent)
{
    preparerAlerte(this, "dialoguePrixModifies", traduire(QStringLiteral("Tarif modifié depuis l'ajout au panier")));
    QStringList t;
    // One line per product, old price then new, with the currency written once at the end, as in
    // "• Café : 500 → 550 XOF" for prices formatted without decimals.
    for (const PrixModifie& l : lignes)
        t << QStringLiteral("• ") + l.libelle + QStringLiteral(" : ") + ContexteDevises::instance().formaterBase(l.prixAffiche)
                 + QStringLiteral(" → ") + ContexteDevises::instance().formaterBase(l.nouveauPrix) + u' ' + codeDevise;
    // The empty string becomes a blank line between the products and the question once the list is
    // joined.
    t << QString() << traduire(QStringLiteral("Conserver le prix affiché au client, ou actualiser au nouveau tarif ?"));
    auto* texte = new QLabel(t.join(u'\n'), this);
    texte->setWordWrap(true);
    texte->setFixedWidth(460);
    definirContenu(texte);
    auto* annuler = bouton(this, traduire(QStringLiteral("Annuler")), RoleBouton::Texte);
    auto* garder = bouton(this, traduire(QStringLiteral("Conserver l'ancien prix")), RoleBouton::Plein, "conserverPrix");
    // Annuler emits neither conserver nor actualiser, so the receiver learns of it through the
    // dialog's rejected signal.
    connect(annuler, &QPushButton::clicked, this, &QDialog::reject);
    auto* actualiser = bouton(this, traduire(QStringLiteral("Actualiser")), RoleBouton::Plein, "actualiserPrix");
    definirRoleBouton(garder, RoleBouton::Contour);
    // Here the dialog closes before the signal goes out, so receivers run with it already hidden.
    // The object still exists at that point, because Qt defers the deletion asked for by
    // WA_DeleteOnClose to the event loop.
    connect(garder, &QPushButton::clicked, this, [this] {
        accept();
        Q_EMIT conserver();
    });
    connect(actualiser, &QPushButton::clicked, this, [this] {
        accept();
        // The local button has the same name as the signal and hides it; this-> is what makes the
        // call reach the signal.
        Q_EMIT this->actualiser();
    });
    definirActions({annuler, garder, actualiser});
}
// --- Negotiation ---

DialogueNegociation::DialogueNegociation(const LignePanier& ligne, const QString& codeDevise, bool unitaire, bool total,
                                         QWidget* parent)
    : DialogueAlerte(parent)
{
    preparerAlerte(this, "dialogueNegociation", traduire(QStringLiteral("Négocier « %1 »")).arg(ligne.libelle));
    auto* corps = new QWidget(this);
    auto* l = new QVBoxLayout(corps);
    // Reads like "500 XOF × 3 = 1500 XOF". The total is the one stored in the line, not a product
    // worked out here, so it can differ from price times quantity.
    auto* actuel = new QLabel(traduire(QStringLiteral("Prix actuel : ")) + formaterMontant(ligne.prixUnitaire) + u' ' + codeDevise
                                  + QStringLiteral(" × ") + formaterQuantite(ligne.quantite) + QStringLiteral(" = ")
                                  + formaterMontant(ligne.total) + u' ' + codeDevise,
                              corps);
    actuel->setObjectName(QStringLiteral("prixActuel"));
    l->addWidget(actuel);
    auto* modes = new QHBoxLayout;
    auto* groupe = new QButtonGroup(corps);
    auto* libelle = new QLabel(corps);
    // The first text is the code sent with prixChoisi and used in the object names, so it must not
    // be translated or changed alone; the second is the label shown.
    const std::pair<const char*, const char*> choix[] = {{"unitaire", "Prix unitaire"}, {"total", "Total ligne"}};
    for (const auto& [code, texte] : choix) {
        // Picks the permission that goes with the code and skips a mode that isn't allowed. With
        // unitaire false and total true, the one button left is "Total ligne".
        if (!(QLatin1String(code) == u"unitaire" ? unitaire : total))
            continue;
        auto* b = new QRadioButton(traduire(QString::fromUtf8(texte)), corps);
        b->setObjectName(QStringLiteral("negociation_") + QLatin1String(code));
        b->setProperty("mode", QLatin1String(code));
        groupe->addButton(b);
        modes->addWidget(b);
    }
    modes->addStretch();
    l->addLayout(modes);
    auto* prix = new QLineEdit(corps);
    prix->setObjectName(QStringLiteral("prixNegocie"));
    l->addWidget(libelle);
    l->addWidget(prix);
    // Works from the button checked at the time of the call. With none checked it falls back to
    // the wording for the line total.
    auto montrerMode = [groupe, libelle] {
        const bool parUnite = groupe->checkedButton() && groupe->checkedButton()->property("mode").toString() == u"unitaire";
        libelle->setText(parUnite ? traduire(QStringLiteral("Nouveau prix unitaire")) : traduire(QStringLiteral("Nouveau total de la ligne")));
    };
    // Switching mode emits this for the button left and for the one taken; since montrerMode reads
    // the group afresh, the label ends on the right mode.
    connect(groupe, &QButtonGroup::buttonToggled, this, montrerMode);
    // The first allowed mode starts checked: the unit price when permitted, otherwise the line
    // total.
    if (!groupe->buttons().isEmpty())
        groupe->buttons().first()->setChecked(true);
    // Still needed when no mode is allowed: no button toggles then, and the label would stay
    // empty.
    montrerMode();
    corps->setMinimumWidth(320);
    definirContenu(corps);
    auto* annuler = bouton(this, traduire(QStringLiteral("Annuler")), RoleBouton::Texte);
    auto* appliquer = bouton(this, traduire(QStringLiteral("Appliquer")), RoleBouton::Plein, "validerNegociation");
    connect(annuler, &QPushButton::clicked, this, &QDialog::reject);
    // Sends the mode's code with the price, so the receiver knows whether 1200 is a unit price or
    // the total of the line. If neither mode was allowed, no button is checked and nothing is
    // sent.
    auto choisir = [this, groupe, prix] {
        if (!groupe->checkedButton())
            return;
        // An unreadable price goes to the service as 0, which refuses it.
        Q_EMIT prixChoisi(groupe->checkedButton()->property("mode").toString(), DialoguePaiementElectronique::lireMontant(prix->text()));
        accept();
    };
    connect(appliquer, &QPushButton::clicked, this, choisir);
    connect(prix, &QLineEdit::returnPressed, this, choisir);
    definirActions({annuler, appliquer});
    prix->setFocus();
}
