#include "till/ecrans/dialogues_caisse.h"

#include "core/donnees/async.h"
#include "core/valeurs/contexte_devises.h"
#include "core/donnees/erreur_metier.h"
#include "core/langue/traduction.h"
#include "catalogue/services/service_promotions.h"
#include "kit/composants/style_application.h"
#include "till/services/service_recu.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QPushButton* bouton(QWidget* parent, const QString& texte, RoleBouton role, const char* nom = nullptr)
{
    auto* b = new QPushButton(texte, parent);
    definirRoleBouton(b, role);
    if (nom)
        b->setObjectName(QString::fromLatin1(nom));
    return b;
}

void preparer(DialogueAlerte* d, const char* nom, const QString& titre)
{
    d->setObjectName(QString::fromLatin1(nom));
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setModal(true);
    d->definirTitre(titre);
}

double lireMontant(const QString& t)
{
    bool ok = false;
    const double v = QString(t).replace(u',', u'.').remove(u' ').trimmed().toDouble(&ok);
    return ok ? v : 0;
}

} // namespace

// --- Product search ---

DialogueRechercheProduit::DialogueRechercheProduit(BaseDonnees& base, QWidget* parent) : DialogueAlerte(parent), base_(base)
{
    preparer(this, "dialogueRechercheProduit", texteCle(QStringLiteral("by_product_name")));
    auto* corps = new QWidget(this);
    auto* l = new QVBoxLayout(corps);
    champ_ = new QLineEdit(corps);
    champ_->setObjectName(QStringLiteral("rechercheProduit"));
    champ_->setPlaceholderText(traduire(QStringLiteral("Nom ou code du produit")));
    liste_ = new QListWidget(corps);
    liste_->setMinimumSize(420, 300);
    l->addWidget(champ_);
    l->addWidget(liste_);
    definirContenu(corps);
    auto* fermer = bouton(this, traduire(QStringLiteral("Fermer")), RoleBouton::Texte);
    connect(fermer, &QPushButton::clicked, this, &QDialog::reject);
    definirActions({fermer});
    auto* minuterie = new QTimer(this);
    minuterie->setSingleShot(true);
    minuterie->setInterval(250);
    connect(minuterie, &QTimer::timeout, this, &DialogueRechercheProduit::chercher);
    connect(champ_, &QLineEdit::textChanged, minuterie, qOverload<>(&QTimer::start));
    connect(champ_, &QLineEdit::returnPressed, this, [this] {
        if (liste_->count() > 0) {
            if (!liste_->currentItem())
                liste_->setCurrentRow(0);
            choisir();
        }
    });
    connect(liste_, &QListWidget::itemActivated, this, &DialogueRechercheProduit::choisir);
    champ_->setFocus();
}

void DialogueRechercheProduit::chercher()
{
    BaseDonnees* base = &base_;
    const QString t = champ_->text();
    executerAsync(
        this, [base, t] { return rechercherProduitsCaisse(*base, t); },
        [this](const QList<ProduitTrouveCaisse>& produits) {
            liste_->clear();
            for (const ProduitTrouveCaisse& p : produits) {
                auto* item = new QListWidgetItem(p.libelle + QStringLiteral("  —  ") + ContexteDevises::instance().formaterBase(p.prix)
                                                 + QStringLiteral("  (") + traduire(QStringLiteral("stock")) + u' '
                                                 + QString::number(p.stock, 'g', 10) + u')');
                item->setData(Qt::UserRole, p.codeBarre);
                liste_->addItem(item);
            }
            if (produits.isEmpty())
                liste_->addItem(texteCle(QStringLiteral("no_product")));
        },
        [this](std::exception_ptr e) {
            liste_->clear();
            liste_->addItem(texteErreur(e));
        });
}

void DialogueRechercheProduit::choisir()
{
    const QListWidgetItem* item = liste_->currentItem();
    if (!item || item->data(Qt::UserRole).toString().isEmpty())
        return;
    Q_EMIT produitChoisi(item->data(Qt::UserRole).toString());
    accept();
}

// --- Promo code ---

DialogueCodePromo::DialogueCodePromo(QWidget* parent, BaseDonnees* base) : DialogueAlerte(parent)
{
    preparer(this, "dialogueCodePromo", texteCle(QStringLiteral("promo_code")));
    auto* corps = new QWidget(this);
    auto* l = new QVBoxLayout(corps);
    l->setContentsMargins(0, 0, 0, 0);
    champ_ = new QLineEdit(corps);
    champ_->setObjectName(QStringLiteral("codePromo"));
    champ_->setMinimumWidth(420);
    l->addWidget(champ_);
    if (base) {
        l->addWidget(new QLabel(texteCle(QStringLiteral("active_promotions")), corps));
        auto* liste = new QListWidget(corps);
        liste->setObjectName(QStringLiteral("promotionsActives"));
        liste->setMinimumHeight(200);
        liste->setFocusPolicy(Qt::NoFocus);
        l->addWidget(liste);
        executerAsync(
            this, [base] { return ServicePromotions(*base).listerPage(QStringLiteral("actif"), 100).lignes; },
            [liste](const QList<LignePromotion>& promotions) {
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

// --- Held sales ---

DialogueVentesEnAttente::DialogueVentesEnAttente(BaseDonnees& base, qint64 userId, bool peutReprendre, bool peutSupprimer,
                                                 QWidget* parent)
    : DialogueAlerte(parent)
{
    preparer(this, "dialogueVentesEnAttente", texteCle(QStringLiteral("held_sales")));
    liste_ = new QListWidget(this);
    liste_->setMinimumSize(460, 280);
    definirContenu(liste_);
    auto* fermer = bouton(this, traduire(QStringLiteral("Fermer")), RoleBouton::Texte);
    auto* supprimer = bouton(this, traduire(QStringLiteral("Supprimer")), RoleBouton::Contour, "supprimerAttente");
    auto* reprendre = bouton(this, traduire(QStringLiteral("Reprendre")), RoleBouton::Plein, "reprendreAttente");
    supprimer->setVisible(peutSupprimer);
    reprendre->setEnabled(peutReprendre);
    connect(fermer, &QPushButton::clicked, this, &QDialog::reject);
    auto choisie = [this]() -> qint64 {
        const QListWidgetItem* i = liste_->currentItem();
        return i ? i->data(Qt::UserRole).toLongLong() : 0;
    };
    connect(reprendre, &QPushButton::clicked, this, [this, choisie, peutReprendre] {
        if (const qint64 id = choisie(); id && peutReprendre) {
            Q_EMIT this->reprendre(id);
            accept();
        }
    });
    connect(liste_, &QListWidget::itemActivated, reprendre, &QPushButton::click);
    connect(supprimer, &QPushButton::clicked, this, [this, choisie] {
        if (const qint64 id = choisie()) {
            Q_EMIT this->supprimer(id);
            accept();
        }
    });
    definirActions({fermer, supprimer, reprendre});
    BaseDonnees* b = &base;
    executerAsync(
        this, [b, userId] { return listerVentesEnAttente(*b, userId); },
        [this](const QList<VenteEnAttente>& ventes) {
            for (const VenteEnAttente& v : ventes) {
                auto* i = new QListWidgetItem(v.numero + QStringLiteral("  —  ") + ContexteDevises::instance().formaterBase(v.total)
                                              + QStringLiteral("  —  ") + QString::number(v.lignes) + u' '
                                              + traduire(QStringLiteral("article(s)")) + QStringLiteral("  —  ") + v.date);
                i->setData(Qt::UserRole, v.id);
                liste_->addItem(i);
            }
            if (ventes.isEmpty())
                liste_->addItem(traduire(QStringLiteral("Aucune vente en attente.")));
            else
                liste_->setCurrentRow(0);
            liste_->setFocus();
            Q_EMIT charge();
        },
        [this](std::exception_ptr e) { liste_->addItem(texteErreur(e)); });
}

// --- Electronic payment ---

DialoguePaiementElectronique::DialoguePaiementElectronique(BaseDonnees& base, double total, bool multiple, QWidget* parent)
    : DialogueAlerte(parent)
{
    preparer(this, "dialoguePaiementElectronique", traduire(QStringLiteral("Paiement électronique")));
    auto* corps = new QWidget(this);
    auto* l = new QVBoxLayout(corps);
    auto* ligne = new QHBoxLayout();
    auto* moyens = new QComboBox(corps);
    moyens->setObjectName(QStringLiteral("moyenPaiement"));
    auto* montant = new QLineEdit(ContexteDevises::instance().formaterBase(total).remove(u' '), corps);
    montant->setObjectName(QStringLiteral("montantElectronique"));
    auto* ajouter = bouton(corps, texteCle(QStringLiteral("add")), RoleBouton::Contour, "ajouterPaiement");
    ligne->addWidget(moyens, 1);
    ligne->addWidget(montant);
    ligne->addWidget(ajouter);
    auto* liste = new QLabel(corps);
    liste->setWordWrap(true);
    l->addLayout(ligne);
    l->addWidget(liste);
    corps->setMinimumWidth(460);
    definirContenu(corps);
    auto* annuler = bouton(this, traduire(QStringLiteral("Annuler")), RoleBouton::Texte);
    auto* valider = bouton(this, traduire(QStringLiteral("Valider")), RoleBouton::Plein, "validerPaiements");
    connect(annuler, &QPushButton::clicked, this, &QDialog::reject);
    ajouter->setVisible(multiple);
    auto ajout = [this, moyens, montant, liste, multiple] {
        const double m = lireMontant(montant->text());
        if (moyens->currentText().isEmpty() || m <= 0 || (!multiple && !paiements_.isEmpty()))
            return;
        paiements_.append({moyens->currentText(), m});
        QStringList t;
        for (const LignePaiement& p : paiements_)
            t << p.moyen + QStringLiteral(": ") + formaterMontant(p.montant);
        liste->setText(t.join(QStringLiteral(" | ")));
        montant->clear();
    };
    connect(ajouter, &QPushButton::clicked, this, ajout);
    if (multiple)
        connect(montant, &QLineEdit::returnPressed, this, ajout);
    connect(valider, &QPushButton::clicked, this, [this, ajout, montant] {
        if (paiements_.isEmpty() && !montant->text().trimmed().isEmpty())
            ajout();
        if (paiements_.isEmpty())
            return;
        Q_EMIT paiementsChoisis(paiements_);
        accept();
    });
    definirActions({annuler, valider});
    BaseDonnees* b = &base;
    executerAsync(
        this, [b] { return listerMoyensElectroniques(*b); },
        [moyens](const QList<MoyenPaiementCaisse>& m) {
            for (const MoyenPaiementCaisse& x : m)
                moyens->addItem(x.nom);
            moyens->setFocus();
        },
        [liste](std::exception_ptr e) { liste->setText(texteErreur(e)); });
}

// --- Customer ---

DialogueChoixClient::DialogueChoixClient(BaseDonnees& base, QWidget* parent) : DialogueAlerte(parent)
{
    preparer(this, "dialogueChoixClient", texteCle(QStringLiteral("choose_client")));
    auto* corps = new QWidget(this);
    auto* l = new QVBoxLayout(corps);
    auto* champ = new QLineEdit(corps);
    champ->setPlaceholderText(traduire(QStringLiteral("Nom ou code du client")));
    auto* liste = new QListWidget(corps);
    liste->setMinimumSize(420, 260);
    l->addWidget(champ);
    l->addWidget(liste);
    definirContenu(corps);
    auto* annuler = bouton(this, traduire(QStringLiteral("Annuler")), RoleBouton::Texte);
    connect(annuler, &QPushButton::clicked, this, &QDialog::reject);
    definirActions({annuler});
    BaseDonnees* b = &base;
    auto charger = [this, b, champ, liste] {
        const QString t = champ->text();
        executerAsync(
            this, [b, t] { return listerClientsCaisse(*b, t); },
            [this, liste](const QList<ClientCaisse>& c) {
                clients_ = c;
                liste->clear();
                for (const ClientCaisse& x : c)
                    liste->addItem(x.nom + (x.codeClient.isEmpty() ? QString() : QStringLiteral("  (") + x.codeClient + u')'));
            },
            [liste](std::exception_ptr e) { liste->addItem(texteErreur(e)); });
    };
    connect(champ, &QLineEdit::textChanged, this, charger);
    connect(liste, &QListWidget::itemActivated, this, [this, liste] {
        const int r = liste->currentRow();
        if (r < 0 || r >= clients_.size())
            return;
        Q_EMIT clientChoisi(clients_.at(r));
        accept();
    });
    charger();
    champ->setFocus();
}

// --- Changed prices ---

DialoguePrixModifies::DialoguePrixModifies(const QList<PrixModifie>& lignes, const QString& codeDevise, QWidget* parent)
    : DialogueAlerte(parent)
{
    preparer(this, "dialoguePrixModifies", traduire(QStringLiteral("Tarif modifié depuis l'ajout au panier")));
    QStringList t;
    for (const PrixModifie& l : lignes)
        t << QStringLiteral("• ") + l.libelle + QStringLiteral(" : ") + ContexteDevises::instance().formaterBase(l.prixAffiche)
                 + QStringLiteral(" → ") + ContexteDevises::instance().formaterBase(l.nouveauPrix) + u' ' + codeDevise;
    t << QString() << traduire(QStringLiteral("Conserver le prix affiché au client, ou actualiser au nouveau tarif ?"));
    auto* texte = new QLabel(t.join(u'\n'), this);
    texte->setWordWrap(true);
    texte->setFixedWidth(460);
    definirContenu(texte);
    auto* annuler = bouton(this, traduire(QStringLiteral("Annuler")), RoleBouton::Texte);
    auto* garder = bouton(this, traduire(QStringLiteral("Conserver l'ancien prix")), RoleBouton::Plein, "conserverPrix");
    connect(annuler, &QPushButton::clicked, this, &QDialog::reject);
    auto* actualiser = bouton(this, traduire(QStringLiteral("Actualiser")), RoleBouton::Plein, "actualiserPrix");
    definirRoleBouton(garder, RoleBouton::Contour);
    connect(garder, &QPushButton::clicked, this, [this] {
        accept();
        Q_EMIT conserver();
    });
    connect(actualiser, &QPushButton::clicked, this, [this] {
        accept();
        Q_EMIT this->actualiser();
    });
    definirActions({annuler, garder, actualiser});
}

// --- Negotiation ---

DialogueNegociation::DialogueNegociation(bool unitaire, bool total, QWidget* parent) : DialogueAlerte(parent)
{
    preparer(this, "dialogueNegociation", texteCle(QStringLiteral("negotiate")));
    auto* corps = new QWidget(this);
    auto* l = new QVBoxLayout(corps);
    auto* mode = new QComboBox(corps);
    mode->setObjectName(QStringLiteral("modeNegociation"));
    if (unitaire)
        mode->addItem(traduire(QStringLiteral("Prix unitaire")), QStringLiteral("unitaire"));
    if (total)
        mode->addItem(traduire(QStringLiteral("Total de la ligne")), QStringLiteral("total"));
    auto* prix = new QLineEdit(corps);
    prix->setObjectName(QStringLiteral("prixNegocie"));
    l->addWidget(mode);
    l->addWidget(prix);
    corps->setMinimumWidth(320);
    definirContenu(corps);
    auto* annuler = bouton(this, traduire(QStringLiteral("Annuler")), RoleBouton::Texte);
    auto* valider = bouton(this, traduire(QStringLiteral("Valider")), RoleBouton::Plein, "validerNegociation");
    connect(annuler, &QPushButton::clicked, this, &QDialog::reject);
    auto choisir = [this, mode, prix] {
        bool ok = false;
        const double v = QString(prix->text()).replace(u',', u'.').remove(u' ').trimmed().toDouble(&ok);
        if (!ok || mode->currentIndex() < 0)
            return;
        Q_EMIT prixChoisi(mode->currentData().toString(), v);
        accept();
    };
    connect(valider, &QPushButton::clicked, this, choisir);
    connect(prix, &QLineEdit::returnPressed, this, choisir);
    definirActions({annuler, valider});
    prix->setFocus();
}

// --- Last sales ---

DialogueDernieresVentes::DialogueDernieresVentes(BaseDonnees& base, qint64 userId, QWidget* parent) : DialogueAlerte(parent)
{
    preparer(this, "dialogueDernieresVentes", texteCle(QStringLiteral("last_sales")));
    liste_ = new QListWidget(this);
    liste_->setMinimumSize(460, 280);
    definirContenu(liste_);
    auto* fermer = bouton(this, traduire(QStringLiteral("Fermer")), RoleBouton::Texte);
    auto* imprimer = bouton(this, traduire(QStringLiteral("Réimprimer")), RoleBouton::Plein, "reimprimerVente");
    connect(fermer, &QPushButton::clicked, this, &QDialog::reject);
    connect(imprimer, &QPushButton::clicked, this, [this] {
        if (const QListWidgetItem* i = liste_->currentItem(); i && i->data(Qt::UserRole).toLongLong()) {
            Q_EMIT reimprimer(i->data(Qt::UserRole).toLongLong());
            accept();
        }
    });
    connect(liste_, &QListWidget::itemActivated, imprimer, &QPushButton::click);
    definirActions({fermer, imprimer});
    BaseDonnees* b = &base;
    executerAsync(
        this, [b, userId] { return ServiceRecu(*b).listerDernieresVentes(userId); },
        [this](const QList<VenteRecente>& ventes) {
            for (const VenteRecente& v : ventes) {
                auto* i = new QListWidgetItem(v.numeroTicket + QStringLiteral("  —  ")
                                              + ContexteDevises::instance().formaterBase(v.total) + QStringLiteral("  —  ")
                                              + v.modePaiement.value_or(QString()) + QStringLiteral("  —  ") + v.dateValidation);
                i->setData(Qt::UserRole, v.id);
                liste_->addItem(i);
            }
            if (ventes.isEmpty())
                liste_->addItem(traduire(QStringLiteral("Aucune vente.")));
            else
                liste_->setCurrentRow(0);
        },
        [this](std::exception_ptr e) { liste_->addItem(texteErreur(e)); });
}

// --- Calculator ---

namespace {
struct Lecteur {
    const QString& t;
    int i = 0;
    bool ok = true;
    void blancs()
    {
        while (i < t.size() && t[i].isSpace())
            ++i;
    }
    double expression()
    {
        double v = terme();
        for (blancs(); ok && i < t.size() && (t[i] == u'+' || t[i] == u'-'); blancs()) {
            const QChar op = t[i++];
            const double w = terme();
            v = op == u'+' ? v + w : v - w;
        }
        return v;
    }
    double terme()
    {
        double v = facteur();
        for (blancs(); ok && i < t.size() && (t[i] == u'*' || t[i] == u'/' || t[i] == u'×' || t[i] == u'÷'); blancs()) {
            const QChar op = t[i++];
            const double w = facteur();
            if ((op == u'/' || op == u'÷') && w == 0)
                ok = false;
            else
                v = op == u'*' || op == u'×' ? v * w : v / w;
        }
        return v;
    }
    double facteur()
    {
        blancs();
        if (i < t.size() && t[i] == u'-') {
            ++i;
            return -facteur();
        }
        if (i < t.size() && t[i] == u'(') {
            ++i;
            const double v = expression();
            blancs();
            if (i >= t.size() || t[i] != u')')
                ok = false;
            ++i;
            return v;
        }
        const int debut = i;
        while (i < t.size() && (t[i].isDigit() || t[i] == u'.' || t[i] == u','))
            ++i;
        bool lu = false;
        const double v = t.mid(debut, i - debut).replace(u',', u'.').toDouble(&lu);
        if (!lu)
            ok = false;
        return v;
    }
};
} // namespace

std::optional<double> DialogueCalculatrice::evaluer(const QString& expression)
{
    Lecteur l{expression};
    const double v = l.expression();
    l.blancs();
    if (!l.ok || l.i != expression.size())
        return std::nullopt;
    return v;
}

DialogueCalculatrice::DialogueCalculatrice(QWidget* parent) : DialogueAlerte(parent)
{
    preparer(this, "dialogueCalculatrice", texteCle(QStringLiteral("calculator")));
    auto* corps = new QWidget(this);
    auto* l = new QVBoxLayout(corps);
    champ_ = new QLineEdit(corps);
    champ_->setObjectName(QStringLiteral("expressionCalculatrice"));
    resultat_ = new QLabel(QStringLiteral("0"), corps);
    resultat_->setObjectName(QStringLiteral("resultatCalculatrice"));
    resultat_->setAlignment(Qt::AlignRight);
    QFont f = resultat_->font();
    if (f.pointSizeF() > 0)
        f.setPointSizeF(f.pointSizeF() * 1.8);
    else
        f.setPixelSize(int(f.pixelSize() * 1.8));
    f.setBold(true);
    resultat_->setFont(f);
    l->addWidget(champ_);
    l->addWidget(resultat_);
    corps->setMinimumWidth(320);
    definirContenu(corps);
    connect(champ_, &QLineEdit::textChanged, this, [this](const QString& t) {
        const auto v = evaluer(t);
        resultat_->setText(v ? ContexteDevises::instance().formaterBase(*v) : QStringLiteral("—"));
    });
    auto* fermer = bouton(this, traduire(QStringLiteral("Fermer")), RoleBouton::Texte);
    connect(fermer, &QPushButton::clicked, this, &QDialog::reject);
    definirActions({fermer});
    champ_->setFocus();
}

// --- Password ---

DialogueMotDePasse::DialogueMotDePasse(const QString& titre, const QString& action, bool bloquant, QWidget* parent)
    : DialogueAlerte(parent), bloquant_(bloquant)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    definirTitre(titre);
    if (bloquant)
        setWindowFlag(Qt::WindowCloseButtonHint, false);
    auto* corps = new QWidget(this);
    auto* l = new QVBoxLayout(corps);
    texte_ = new QLabel(corps);
    texte_->setWordWrap(true);
    texte_->hide();
    auto* libelle = new QLabel(traduire(QStringLiteral("Mot de passe")), corps);
    champ_ = new QLineEdit(corps);
    champ_->setObjectName(QStringLiteral("motDePasse"));
    champ_->setEchoMode(QLineEdit::Password);
    erreur_ = new QLabel(corps);
    erreur_->setObjectName(QStringLiteral("erreurMotDePasse"));
    erreur_->setStyleSheet(QStringLiteral("color: %1;").arg(couleurErreur().name()));
    erreur_->hide();
    l->addWidget(texte_);
    l->addWidget(libelle);
    l->addWidget(champ_);
    l->addWidget(erreur_);
    corps->setMinimumWidth(360);
    definirContenu(corps);
    bouton_ = bouton(this, action, RoleBouton::Plein, "validerMotDePasse");
    connect(bouton_, &QPushButton::clicked, this, [this] { Q_EMIT valide(champ_->text()); });
    connect(champ_, &QLineEdit::textChanged, erreur_, &QLabel::hide);
    if (bloquant) {
        connect(champ_, &QLineEdit::returnPressed, bouton_, &QPushButton::click);
        definirActions({bouton_});
    } else {
        auto* annuler = bouton(this, traduire(QStringLiteral("Annuler")), RoleBouton::Texte);
        connect(annuler, &QPushButton::clicked, this, &QDialog::reject);
        definirActions({annuler, bouton_});
    }
    champ_->setFocus();
}

void DialogueMotDePasse::definirTexte(const QString& texte)
{
    texte_->setText(texte);
    texte_->setVisible(!texte.isEmpty());
}

void DialogueMotDePasse::definirErreur(const QString& texte)
{
    erreur_->setText(texte);
    erreur_->show();
    champ_->setFocus();
}

void DialogueMotDePasse::definirOccupe(bool occupe)
{
    occupe_ = occupe;
    bouton_->setEnabled(!occupe);
}

void DialogueMotDePasse::reject()
{
    if (!bloquant_ || property("libre").toBool())
        DialogueAlerte::reject();
}

void DialogueMotDePasse::accept()
{
    if (!bloquant_ || property("libre").toBool())
        DialogueAlerte::accept();
}

void DialogueMotDePasse::closeEvent(QCloseEvent* e)
{
    if (bloquant_ && !property("libre").toBool())
        e->ignore();
    else
        DialogueAlerte::closeEvent(e);
}
