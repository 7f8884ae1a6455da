#include "till/ecrans/dialogues_caisse.h"

#include "core/valeurs/formats_affichage.h"
#include "core/donnees/async.h"
#include "core/valeurs/contexte_devises.h"
#include "core/donnees/erreur_metier.h"
#include "core/langue/traduction.h"
#include "core/valeurs/arrondi.h"
#include "core/donnees/async.h"
#include "core/valeurs/contexte_devises.h"
#include "core/donnees/erreur_metier.h"
#include "core/langue/traduction.h"
#include "catalogue/services/service_promotions.h"
#include "kit/documents/resultat_rapport.h"
#include "kit/libelles_paiement.h"
#include "settings/formater_quantite.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "kit/composants/boutons_confirmes.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/pages_etat.h"
#include "kit/composants/style_application.h"
#include "till/services/service_recu.h"

#include <QCloseEvent>
#include <limits>
#include <cmath>
#include <QScrollArea>
#include <QRegularExpressionValidator>
#include <QRegularExpression>
#include <QKeyEvent>
#include <QGridLayout>
#include <QFrame>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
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

void preparerAlerte(DialogueAlerte* d, const char* nom, const QString& titre)
{
    d->setObjectName(QString::fromLatin1(nom));
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setModal(true);
    d->definirTitre(titre);
}

} // namespace

// --- Product search ---

DialogueRechercheProduit::DialogueRechercheProduit(BaseDonnees& base, QWidget* parent) : DialogueAlerte(parent), base_(base)
{
    preparerAlerte(this, "dialogueRechercheProduit", traduire(QStringLiteral("Rechercher un produit par nom")));
    auto* corps = new QWidget(this);
    corps->setMinimumSize(500, 420);
    auto* l = new QVBoxLayout(corps);
    champ_ = new QLineEdit(corps);
    champ_->setObjectName(QStringLiteral("rechercheProduit"));
    champ_->setPlaceholderText(traduire(QStringLiteral("Nom du produit")));
    champ_->addAction(iconeKit(IconeKit::Recherche), QLineEdit::LeadingPosition);
    erreur_ = new QLabel(corps);
    erreur_->setStyleSheet(QStringLiteral("color: %1;").arg(couleurErreur().name()));
    erreur_->setWordWrap(true);
    erreur_->hide();
    auto* rangee = new QHBoxLayout;
    toutSelectionner_ = bouton(corps, traduire(QStringLiteral("Tout sélectionner")), RoleBouton::Texte, "toutSelectionner");
    toutDeselectionner_ = bouton(corps, traduire(QStringLiteral("Tout désélectionner")), RoleBouton::Texte, "toutDeselectionner");
    compteur_ = new QLabel(corps);
    rangee->addWidget(toutSelectionner_);
    rangee->addWidget(toutDeselectionner_);
    rangee->addStretch();
    rangee->addWidget(compteur_);
    liste_ = new QListWidget(corps);
    l->addWidget(champ_);
    l->addWidget(erreur_);
    l->addLayout(rangee);
    l->addWidget(liste_, 1);
    definirContenu(corps);
    auto* fermer = bouton(this, traduire(QStringLiteral("Fermer")), RoleBouton::Texte);
    ajouter_ = bouton(this, QString(), RoleBouton::Plein, "ajouterSelection");
    connect(fermer, &QPushButton::clicked, this, &QDialog::reject);
    connect(ajouter_, &QPushButton::clicked, this, [this] {
        if (selection_.isEmpty())
            return;
        Q_EMIT produitsChoisis(selection_);
        accept();
    });
    definirActions({fermer, ajouter_});
    connect(toutSelectionner_, &QPushButton::clicked, this, [this] {
        for (const ProduitTrouveCaisse& p : resultats_)
            if (!p.codeBarre.isEmpty() && !selection_.contains(p.codeBarre))
                selection_ << p.codeBarre;
        afficher();
    });
    connect(toutDeselectionner_, &QPushButton::clicked, this, [this] {
        selection_.clear();
        afficher();
    });
    connect(liste_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        const QString code = item->data(Qt::UserRole).toString();
        if (code.isEmpty())
            return;
        const bool coche = item->checkState() == Qt::Checked;
        if (coche == selection_.contains(code))
            return;
        if (coche)
            selection_ << code;
        else
            selection_.removeAll(code);
        afficher();
    });
    connect(champ_, &QLineEdit::textChanged, this, &DialogueRechercheProduit::chercher);
    // The keyboard goes from the search to the rows: the bulk buttons are for the mouse.
    toutSelectionner_->setFocusPolicy(Qt::NoFocus);
    toutDeselectionner_->setFocusPolicy(Qt::NoFocus);
    champ_->installEventFilter(this);
    liste_->installEventFilter(this);
    afficher();
    chercher();
    champ_->setFocus();
}

bool DialogueRechercheProduit::eventFilter(QObject* objet, QEvent* evenement)
{
    if (evenement->type() != QEvent::KeyPress || (objet != champ_ && objet != liste_))
        return DialogueAlerte::eventFilter(objet, evenement);
    const auto* touche = static_cast<QKeyEvent*>(evenement);
    if (touche->modifiers() & ~Qt::KeypadModifier)
        return DialogueAlerte::eventFilter(objet, evenement);
    switch (touche->key()) {
    case Qt::Key_Down:
    case Qt::Key_Up:
        if (objet == champ_ && liste_->count() > 0) {
            liste_->setFocus(Qt::TabFocusReason);
            if (liste_->currentRow() < 0)
                liste_->setCurrentRow(0);
            return true;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!touche->isAutoRepeat())
            ajouterCourant();
        return true;
    case Qt::Key_Escape:
        reject();
        return true;
    default:
        break;
    }
    return DialogueAlerte::eventFilter(objet, evenement);
}

void DialogueRechercheProduit::keyPressEvent(QKeyEvent* evenement)
{
    // A search is no entry to keep: Escape closes at once.
    if (evenement->key() == Qt::Key_Escape && evenement->modifiers() == Qt::NoModifier) {
        evenement->accept();
        reject();
        return;
    }
    DialogueAlerte::keyPressEvent(evenement);
}

void DialogueRechercheProduit::ajouterCourant()
{
    // Nothing ticked: Enter adds the row under the cursor.
    if (selection_.isEmpty()) {
        const QListWidgetItem* item = liste_->currentItem();
        const QString code = item ? item->data(Qt::UserRole).toString() : QString();
        if (code.isEmpty())
            return;
        selection_ << code;
    }
    Q_EMIT produitsChoisis(selection_);
    accept();
}

void DialogueRechercheProduit::chercher()
{
    BaseDonnees* base = &base_;
    const QString t = champ_->text();
    const int numero = ++requete_;
    // Only the answer of the latest search is shown.
    executerAsync(
        this, [base, t] { return rechercherProduitsCaisse(*base, t); },
        [this, numero](const QList<ProduitTrouveCaisse>& produits) {
            if (numero != requete_)
                return;
            resultats_ = produits;
            erreur_->hide();
            afficher();
        },
        [this, numero](std::exception_ptr e) {
            if (numero != requete_)
                return;
            erreur_->setText(traduire(QStringLiteral("Recherche impossible : ")) + texteBrutErreur(e));
            erreur_->show();
        });
}

void DialogueRechercheProduit::afficher()
{
    const QSignalBlocker bloque(liste_);
    const int courant = liste_->currentRow();
    liste_->clear();
    for (const ProduitTrouveCaisse& p : resultats_) {
        const QString stock = p.stock == 0  ? traduire(QStringLiteral("Rupture de stock"))
                              : p.stock < 0 ? traduire(QStringLiteral("Stock négatif"))
                                            : traduire(QStringLiteral("Stock")) + QStringLiteral(" : ") + formaterQuantiteAffichee(p.stock);
        const QString prix = p.prixTexte.isEmpty() ? QString()
                                                   : QStringLiteral("    ") + formaterMontantBase(p.prix) + u' ' + ContexteDevises::instance().codeBase();
        auto* item = new QListWidgetItem(p.libelle + u'\n' + p.codeBarre + QStringLiteral("  ·  ") + stock + prix);
        item->setData(Qt::UserRole, p.codeBarre);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(selection_.contains(p.codeBarre) ? Qt::Checked : Qt::Unchecked);
        if (p.stock <= 0)
            item->setForeground(couleurErreur());
        liste_->addItem(item);
    }
    if (resultats_.isEmpty() && requete_ > 0 && erreur_->isHidden())
        liste_->addItem(traduire(QStringLiteral("Aucun produit trouvé")));
    if (courant >= 0 && liste_->count() > 0)
        liste_->setCurrentRow(std::min(courant, liste_->count() - 1));
    toutSelectionner_->setEnabled(!resultats_.isEmpty());
    toutDeselectionner_->setEnabled(!selection_.isEmpty());
    compteur_->setText(QString::number(selection_.size()) + u' ' + traduire(QStringLiteral("sélectionné(s)")));
    ajouter_->setText(traduire(QStringLiteral("Ajouter")) + QStringLiteral(" (") + QString::number(selection_.size()) + u')');
    ajouter_->setEnabled(!selection_.isEmpty());
}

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

DialogueVentesEnAttente::DialogueVentesEnAttente(BaseDonnees& base, ServicePanierCaisse& panier, qint64 userId, bool peutReprendre,
                                                 bool peutSupprimer, const QString& codeDevise, QWidget* parent)
    : DialogueAlerte(parent), base_(base), panier_(panier), userId_(userId), peutReprendre_(peutReprendre),
      peutSupprimer_(peutSupprimer), codeDevise_(codeDevise)
{
    preparerAlerte(this, "dialogueVentesEnAttente", traduire(QStringLiteral("Ventes en attente")));
    auto* zone = new QScrollArea(this);
    zone->setWidgetResizable(true);
    zone->setFrameShape(QFrame::NoFrame);
    zone->setMinimumSize(460, 360);
    auto* contenu = new QWidget(zone);
    lignes_ = new QVBoxLayout(contenu);
    lignes_->setAlignment(Qt::AlignTop);
    zone->setWidget(contenu);
    definirContenu(zone);
    toutSupprimer_ = bouton(this, traduire(QStringLiteral("Tout supprimer")), RoleBouton::Texte, "toutSupprimerAttente");
    toutSupprimer_->setStyleSheet(QStringLiteral("color: %1").arg(couleurErreur().name()));
    auto* fermer = bouton(this, traduire(QStringLiteral("Fermer")), RoleBouton::Texte, "fermerAttente");
    connect(fermer, &QPushButton::clicked, this, &QDialog::reject);
    connect(toutSupprimer_, &QPushButton::clicked, this, [this] {
        ServicePanierCaisse* p = &panier_;
        executer([p, u = userId_] { return p->supprimerVentesEnAttente(u); }, false);
    });
    definirActions({toutSupprimer_, fermer});
    afficher();
    recharger();
}

void DialogueVentesEnAttente::recharger()
{
    BaseDonnees* b = &base_;
    executerAsync(
        this, [b, u = userId_] { return listerVentesEnAttente(*b, u); },
        [this](const QList<VenteEnAttente>& ventes) {
            ventes_ = ventes;
            chargement_ = false;
            afficher();
            Q_EMIT charge();
        },
        [this](std::exception_ptr e) {
            chargement_ = false;
            afficher();
            afficherMessage(texteErreur(e), true);
        });
}

void DialogueVentesEnAttente::afficherMessage(const QString& texte, bool erreur)
{
    const MessagerToast m = MessagerToast::depuisContexte(this);
    m.afficher({texte, erreur ? std::optional<QColor>(m.couleurErreur()) : std::nullopt});
}

void DialogueVentesEnAttente::afficher()
{
    while (QLayoutItem* i = lignes_->takeAt(0)) {
        delete i->widget();
        delete i;
    }
    QWidget* contenu = lignes_->parentWidget();
    toutSupprimer_->setVisible(!ventes_.isEmpty() && peutSupprimer_);
    toutSupprimer_->setEnabled(!occupe_);
    if (chargement_) {
        lignes_->addWidget(creerPageAttente(contenu));
        return;
    }
    if (ventes_.isEmpty()) {
        lignes_->addWidget(new QLabel(traduire(QStringLiteral("Aucune vente en attente.")), contenu));
        return;
    }
    for (const VenteEnAttente& v : ventes_) {
        if (v.id != ventes_.first().id) {
            auto* trait = new QFrame(contenu);
            trait->setFrameShape(QFrame::HLine);
            lignes_->addWidget(trait);
        }
        auto* ligne = new QWidget(contenu);
        ligne->setObjectName(QStringLiteral("venteAttente_") + QString::number(v.id));
        auto* h = new QHBoxLayout(ligne);
        h->setContentsMargins(0, 2, 0, 2);
        auto* texte = new QLabel(formaterMontant(v.total) + u' ' + codeDevise_ + u'\n' + formaterMoment(v.date), ligne);
        h->addWidget(texte, 1);
        auto* reprendre = new QPushButton(traduire(QStringLiteral("Reprendre")), ligne);
        reprendre->setObjectName(QStringLiteral("reprendre_") + QString::number(v.id));
        reprendre->setEnabled(peutReprendre_ && !occupe_);
        ServicePanierCaisse* p = &panier_;
        connect(reprendre, &QPushButton::clicked, this,
                [this, p, id = v.id] { executer([p, id, u = userId_] { return p->reprendreVente(id, u); }, true); });
        h->addWidget(reprendre);
        auto* supprimer = new BoutonIconeConfirme(iconeKit(IconeKit::Supprimer, couleurErreur()), QStringLiteral("Supprimer"), {}, ligne);
        supprimer->setObjectName(QStringLiteral("supprimer_") + QString::number(v.id));
        if (peutSupprimer_ && !occupe_)
            supprimer->definirAction([this, p, id = v.id] {
                executer([p, id, u = userId_] { return p->supprimerVente(id, u, QStringLiteral("Vente en attente supprimée avec succès")); },
                         false);
            });
        h->addWidget(supprimer);
        lignes_->addWidget(ligne);
    }
}

void DialogueVentesEnAttente::executer(std::function<QString()> action, bool reprise)
{
    if (occupe_)
        return;
    occupe_ = true;
    afficher();
    executerAsync(
        this, std::move(action),
        [this, reprise](const QString& message) {
            occupe_ = false;
            afficherMessage(message, false);
            if (reprise) {
                accept();
                return;
            }
            afficher();
            recharger();
        },
        [this](std::exception_ptr e) {
            occupe_ = false;
            afficherMessage(texteErreur(e), true);
            afficher();
            recharger();
        });
}

// --- Electronic payment ---

DialoguePaiementElectronique::DialoguePaiementElectronique(const QList<MoyenPaiementCaisse>& moyens, double total,
                                                           const QList<LignePaiement>& paiementsActuels, QWidget* parent)
    : DialoguePaiementElectronique(nullptr, total, parent)
{
    remplir(moyens, paiementsActuels);
}

DialoguePaiementElectronique::DialoguePaiementElectronique(BaseDonnees& base, double total, bool, QWidget* parent)
    : DialoguePaiementElectronique(nullptr, total, parent)
{
    valider_->setEnabled(false);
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
        if (!isVisible() || champsMontant_.isEmpty())
            return;
        Q_EMIT paiementsChoisis(paiements());
        accept();
    });
    definirActions({annuler, valider_});
}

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
        if (champMontant(m.nom))
            continue; // two means of one name share a field
        auto* champ = new QLineEdit(corps_);
        champ->setObjectName(QStringLiteral("montant_") + m.nom);
        champ->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-0-9 ,.\\x{00A0}\\x{202F}]*")), champ));
        champ->setAlignment(Qt::AlignRight);
        for (const LignePaiement& p : actuels)
            if (p.moyen == m.nom) {
                champ->setText(QString::number(qint64(arrondir(p.montant, 0))));
                break;
            }
        connect(champ, &QLineEdit::textChanged, this, &DialoguePaiementElectronique::majTotaux);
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
    majTotaux();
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

double DialoguePaiementElectronique::resteEspeces() const
{
    return std::max(0.0, total_ - totalElectronique());
}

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
    auto choisi = std::make_shared<bool>(false);
    QObject::connect(d, &DialoguePaiementElectronique::paiementsChoisis, d, [fin, choisi](const QList<LignePaiement>& p) {
        *choisi = true;
        fin(p);
    });
    QObject::connect(d, &QDialog::rejected, d, [fin, choisi] {
        if (!*choisi)
            fin(std::nullopt);
    });
    d->open();
}

// --- Customer ---

DialogueChoixClient::DialogueChoixClient(BaseDonnees& base, QWidget* parent) : DialogueAlerte(parent)
{
    preparerAlerte(this, "dialogueChoixClient", traduire(QStringLiteral("Choisir un client")));
    auto* corps = new QWidget(this);
    auto* l = new QVBoxLayout(corps);
    auto* champ = new QLineEdit(corps);
    champ->setPlaceholderText(traduire(QStringLiteral("Nom ou code client")));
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
            [this, liste, t](const QList<ClientCaisse>& c) {
                clients_ = c;
                liste->clear();
                for (const ClientCaisse& x : c)
                    liste->addItem(x.nom + (x.codeClient.isEmpty() ? QString() : QStringLiteral("  (") + x.codeClient + u')'));
                if (c.isEmpty() && t.trimmed().isEmpty())
                    liste->addItem(traduire(QStringLiteral("Aucun client enregistré.")));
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
    preparerAlerte(this, "dialoguePrixModifies", traduire(QStringLiteral("Tarif modifié depuis l'ajout au panier")));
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

DialogueNegociation::DialogueNegociation(const LignePanier& ligne, const QString& codeDevise, bool unitaire, bool total,
                                         QWidget* parent)
    : DialogueAlerte(parent)
{
    preparerAlerte(this, "dialogueNegociation", traduire(QStringLiteral("Négocier « %1 »")).arg(ligne.libelle));
    auto* corps = new QWidget(this);
    auto* l = new QVBoxLayout(corps);
    auto* actuel = new QLabel(traduire(QStringLiteral("Prix actuel : ")) + formaterMontant(ligne.prixUnitaire) + u' ' + codeDevise
                                  + QStringLiteral(" × ") + formaterQuantite(ligne.quantite) + QStringLiteral(" = ")
                                  + formaterMontant(ligne.total) + u' ' + codeDevise,
                              corps);
    actuel->setObjectName(QStringLiteral("prixActuel"));
    l->addWidget(actuel);
    auto* modes = new QHBoxLayout;
    auto* groupe = new QButtonGroup(corps);
    auto* libelle = new QLabel(corps);
    const std::pair<const char*, const char*> choix[] = {{"unitaire", "Prix unitaire"}, {"total", "Total ligne"}};
    for (const auto& [code, texte] : choix) {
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
    auto montrerMode = [groupe, libelle] {
        const bool parUnite = groupe->checkedButton() && groupe->checkedButton()->property("mode").toString() == u"unitaire";
        libelle->setText(parUnite ? traduire(QStringLiteral("Nouveau prix unitaire")) : traduire(QStringLiteral("Nouveau total de la ligne")));
    };
    connect(groupe, &QButtonGroup::buttonToggled, this, montrerMode);
    if (!groupe->buttons().isEmpty())
        groupe->buttons().first()->setChecked(true);
    montrerMode();
    corps->setMinimumWidth(320);
    definirContenu(corps);
    auto* annuler = bouton(this, traduire(QStringLiteral("Annuler")), RoleBouton::Texte);
    auto* appliquer = bouton(this, traduire(QStringLiteral("Appliquer")), RoleBouton::Plein, "validerNegociation");
    connect(annuler, &QPushButton::clicked, this, &QDialog::reject);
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

// --- Last sales ---

DialogueDernieresVentes::DialogueDernieresVentes(BaseDonnees& base, qint64 userId, QWidget* parent, const QString& typeCaisse)
    : DialogueAlerte(parent)
{
    preparerAlerte(this, "dialogueDernieresVentes", texteCle(QStringLiteral("last_sales")));
    liste_ = new QListWidget(this);
    liste_->setObjectName(QStringLiteral("listeDernieresVentes"));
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
        this, [b, userId, typeCaisse] { return ServiceRecu(*b).listerDernieresVentes(userId, typeCaisse); },
        [this](const QList<VenteRecente>& ventes) {
            for (const VenteRecente& v : ventes) {
                auto* i = new QListWidgetItem(v.numeroTicket + QStringLiteral("  —  ")
                                              + ContexteDevises::instance().formaterBase(v.total) + QStringLiteral("  —  ")
                                              + libelleModePaiement(v.modePaiement.value_or(QString())) + QStringLiteral("  —  ")
                                              + formaterMoment(v.dateValidation));
                i->setData(Qt::UserRole, v.id);
                liste_->addItem(i);
            }
            if (ventes.isEmpty())
                liste_->addItem(traduire(QStringLiteral("Aucune vente validée sur la session en cours.")));
            else
                liste_->setCurrentRow(0);
        },
        [this](std::exception_ptr e) { liste_->addItem(texteErreur(e)); });
}

// --- Calculator ---

QString CalculatriceCaisse::texteNombre(double valeur)
{
    if (!std::isfinite(valeur))
        return QStringLiteral("Erreur");
    const double v = QString::number(valeur, 'f', 10).toDouble();
    if (v == std::floor(v) && std::abs(v) < 9.2e18)
        return QString::number(qint64(v));
    return QString::number(v, 'f', QLocale::FloatingPointShortest);
}

namespace {
std::optional<double> lireNombre(const QString& t)
{
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

double operer(double a, const QString& op, double b)
{
    if (op == u"+")
        return a + b;
    if (op == u"-")
        return a - b;
    if (op == u"×")
        return a * b;
    return b == 0 ? std::numeric_limits<double>::quiet_NaN() : a / b;
}
} // namespace

void CalculatriceCaisse::chiffre(const QString& c)
{
    if (affichage_ == u"Erreur")
        affichage_ = QStringLiteral("0");
    if (nouvelleSaisie_) {
        affichage_ = c == u"." ? QStringLiteral("0.") : c;
        nouvelleSaisie_ = false;
    } else if (c == u".") {
        if (!affichage_.contains(u'.'))
            affichage_ += c;
    } else {
        affichage_ = affichage_ == u"0" ? c : affichage_ + c;
    }
}

void CalculatriceCaisse::appuyer(const QString& t)
{
    if (t == u"C") {
        *this = CalculatriceCaisse();
    } else if (t == u"⌫") {
        if (nouvelleSaisie_ || affichage_ == u"Erreur")
            return;
        affichage_.chop(1);
        if (affichage_.isEmpty() || affichage_ == u"-")
            affichage_ = QStringLiteral("0");
    } else if (t == u"00") {
        chiffre(QStringLiteral("0"));
        chiffre(QStringLiteral("0"));
    } else if (t == u"." || (t.size() == 1 && t[0].isDigit())) {
        chiffre(t);
    } else if (t == u"+" || t == u"-" || t == u"×" || t == u"÷") {
        const std::optional<double> n = lireNombre(affichage_);
        if (!n)
            return;
        if (accumulateur_ && operateur_ && !nouvelleSaisie_) {
            accumulateur_ = operer(*accumulateur_, *operateur_, *n);
            affichage_ = texteNombre(*accumulateur_);
        } else {
            accumulateur_ = *n;
        }
        operateur_ = t;
        expression_ = texteNombre(*accumulateur_) + u' ' + t;
        nouvelleSaisie_ = true;
    } else if (t == u"=") {
        const std::optional<double> n = lireNombre(affichage_);
        if (!accumulateur_ || !operateur_ || !n)
            return;
        expression_ = texteNombre(*accumulateur_) + u' ' + *operateur_ + u' ' + texteNombre(*n) + QStringLiteral(" =");
        affichage_ = texteNombre(operer(*accumulateur_, *operateur_, *n));
        accumulateur_.reset();
        operateur_.reset();
        nouvelleSaisie_ = true;
    }
}

DialogueCalculatrice::DialogueCalculatrice(QWidget* parent) : DialogueAlerte(parent)
{
    preparerAlerte(this, "dialogueCalculatrice", traduire(QStringLiteral("Calculatrice")));
    auto* corps = new QWidget(this);
    corps->setFixedWidth(280);
    auto* l = new QVBoxLayout(corps);
    auto* cadre = new QFrame(corps);
    cadre->setFrameShape(QFrame::StyledPanel);
    auto* lc = new QVBoxLayout(cadre);
    expression_ = new QLabel(QStringLiteral(" "), cadre);
    expression_->setObjectName(QStringLiteral("expressionCalculatrice"));
    expression_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    expression_->setStyleSheet(QStringLiteral("color: gray;"));
    affichage_ = new QLabel(QStringLiteral("0"), cadre);
    affichage_->setObjectName(QStringLiteral("affichageCalculatrice"));
    affichage_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont f = affichage_->font();
    f.setPointSizeF(f.pointSizeF() > 0 ? f.pointSizeF() * 2 : 20);
    f.setBold(true);
    affichage_->setFont(f);
    lc->addWidget(expression_);
    lc->addWidget(affichage_);
    l->addWidget(cadre);
    auto* grille = new QGridLayout();
    const QStringList touches{QStringLiteral("C"), QStringLiteral("⌫"), QStringLiteral("÷"), QStringLiteral("×"),
                              QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("-"),
                              QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("+"),
                              QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("="),
                              QStringLiteral("0"), QStringLiteral("00"), QStringLiteral(".")};
    const PaletteCorvelle& p = paletteCorvelle();
    for (int i = 0; i < touches.size(); ++i) {
        const QString t = touches[i];
        auto* b = new QPushButton(t, corps);
        b->setObjectName(QStringLiteral("calc_") + t);
        b->setFixedHeight(46);
        b->setFocusPolicy(Qt::NoFocus);
        QColor fond = p.surfaceConteneurHaut;
        QColor texte = p.surSurfaceVariante;
        if (t == u"C") {
            fond = p.erreur;
            texte = p.surErreur;
        } else if (t == u"=") {
            fond = p.primaire;
            texte = p.surPrimaire;
        } else if (!t[0].isDigit() && t != u".") {
            fond = p.conteneurSecondaire;
            texte = p.surConteneurSecondaire;
        }
        b->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border-radius: 6px; font-size: 16px; }")
                             .arg(fond.name(), texte.name()));
        connect(b, &QPushButton::clicked, this, [this, t] { appuyer(t); });
        grille->addWidget(b, i / 4, i % 4);
    }
    l->addLayout(grille);
    definirContenu(corps);
    auto* fermer = bouton(this, traduire(QStringLiteral("Fermer")), RoleBouton::Texte, "fermerCalculatrice");
    connect(fermer, &QPushButton::clicked, this, &QDialog::reject);
    definirActions({fermer});
}

void DialogueCalculatrice::appuyer(const QString& touche)
{
    etat_.appuyer(touche);
    expression_->setText(etat_.expression().isEmpty() ? QStringLiteral(" ") : etat_.expression());
    affichage_->setText(etat_.affichage());
}

void DialogueCalculatrice::keyPressEvent(QKeyEvent* e)
{
    // The keyboard works the keys: digits, + - * /, Enter or = , Backspace, Delete or C.
    QString t;
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Equal:
        t = QStringLiteral("=");
        break;
    case Qt::Key_Backspace:
        t = QStringLiteral("⌫");
        break;
    case Qt::Key_Delete:
    case Qt::Key_C:
        t = QStringLiteral("C");
        break;
    case Qt::Key_Asterisk:
        t = QStringLiteral("×");
        break;
    case Qt::Key_Slash:
        t = QStringLiteral("÷");
        break;
    case Qt::Key_Plus:
    case Qt::Key_Minus:
    case Qt::Key_Period:
        t = e->text();
        break;
    case Qt::Key_Comma:
        t = QStringLiteral(".");
        break;
    default:
        if (e->key() >= Qt::Key_0 && e->key() <= Qt::Key_9)
            t = QString(QChar(u'0' + (e->key() - Qt::Key_0)));
    }
    if (t.isEmpty()) {
        DialogueAlerte::keyPressEvent(e);
        return;
    }
    appuyer(t);
    e->accept();
}

// --- Sale unit ---

DialogueChoixUnite::DialogueChoixUnite(const QList<OptionUniteVente>& unites, QWidget* parent) : DialogueAlerte(parent)
{
    preparerAlerte(this, "dialogueChoixUnite", traduire(QStringLiteral("Unité de vente")));
    liste_ = new QListWidget(this);
    liste_->setObjectName(QStringLiteral("listeUnites"));
    liste_->setMinimumWidth(320);
    for (const OptionUniteVente& u : unites) {
        auto* i = new QListWidgetItem(u.libelle + (u.estDefaut ? traduire(QStringLiteral("  (par défaut)")) : QString()), liste_);
        i->setData(Qt::UserRole, u.id);
    }
    liste_->setCurrentRow(0);
    definirContenu(liste_);
    auto* annuler = bouton(this, traduire(QStringLiteral("Annuler")), RoleBouton::Texte);
    auto* choisir = bouton(this, traduire(QStringLiteral("Choisir")), RoleBouton::Plein, "choisirUnite");
    connect(annuler, &QPushButton::clicked, this, &QDialog::reject);
    // Enter both activates the row and presses the default button: one answer only.
    connect(choisir, &QPushButton::clicked, this, [this] {
        if (!isVisible())
            return;
        if (QListWidgetItem* i = liste_->currentItem()) {
            Q_EMIT uniteChoisie(i->data(Qt::UserRole).toLongLong());
            accept();
        }
    });
    connect(liste_, &QListWidget::itemActivated, choisir, &QPushButton::click);
    definirActions({annuler, choisir});
    liste_->setFocus();
}

// --- Complements ---

DialogueComplements::DialogueComplements(const QString& libelleProduit, const QList<GroupeComplements>& groupes, QWidget* parent)
    : DialogueAlerte(parent), groupes_(groupes)
{
    preparerAlerte(this, "dialogueComplements", traduire(QStringLiteral("Compléments — ")) + libelleProduit);
    auto* zone = new QScrollArea(this);
    zone->setWidgetResizable(true);
    zone->setFrameShape(QFrame::NoFrame);
    zone->setFixedWidth(440);
    auto* colonne = new QWidget(zone);
    colonne->setFixedWidth(420);
    auto* l = new QVBoxLayout(colonne);
    const ContexteDevises& devises = ContexteDevises::instance();
    for (const GroupeComplements& g : groupes_) {
        auto* titre = new QLabel(g.libelle + (g.obligatoire ? QStringLiteral(" *") : QString())
                                     + (g.choixUnique ? traduire(QStringLiteral(" (un seul choix)")) : QString()),
                                 colonne);
        QFont f = titre->font();
        f.setBold(true);
        titre->setFont(f);
        l->addWidget(titre);
        for (const Complement& c : g.complements) {
            QString texte = c.libelle;
            if (c.prixSupplement > 0)
                texte += QStringLiteral("\n+ ") + devises.formater(c.prixSupplement) + u' ' + devises.deviseAffichee().code;
            auto* caseC = new QCheckBox(texte, colonne);
            caseC->setObjectName(QStringLiteral("complement_%1").arg(c.id));
            cases_.insert(c.id, caseC);
            connect(caseC, &QCheckBox::toggled, this, [this, g, id = c.id](bool coche) { basculer(g, id, coche); });
            l->addWidget(caseC);
        }
        l->addSpacing(6);
    }
    message_ = new QLabel(colonne);
    message_->setObjectName(QStringLiteral("messageComplements"));
    message_->setWordWrap(true);
    message_->setStyleSheet(QStringLiteral("color: %1;").arg(couleurErreur().name()));
    l->addWidget(message_);
    l->addStretch(1);
    zone->setWidget(colonne);
    zone->setMinimumHeight(std::min(460, colonne->sizeHint().height() + 8));
    definirContenu(zone);
    auto* annuler = bouton(this, traduire(QStringLiteral("Annuler")), RoleBouton::Texte);
    ajouter_ = bouton(this, traduire(QStringLiteral("Ajouter")), RoleBouton::Plein, "ajouterComplements");
    connect(annuler, &QPushButton::clicked, this, &QDialog::reject);
    connect(ajouter_, &QPushButton::clicked, this, [this] {
        if (!isVisible() || !message().isEmpty())
            return;
        Q_EMIT complementsChoisis(selection_);
        accept();
    });
    definirActions({annuler, ajouter_});
    basculer({}, 0, false);
    if (!cases_.isEmpty() && !groupes_.isEmpty() && !groupes_.first().complements.isEmpty())
        cases_.value(groupes_.first().complements.first().id)->setFocus();
}

QString DialogueComplements::message() const
{
    return messageReglesComplements(groupes_, selection_);
}

QCheckBox* DialogueComplements::caseComplement(qint64 id) const
{
    return cases_.value(id);
}

void DialogueComplements::basculer(const GroupeComplements& groupe, qint64 id, bool coche)
{
    if (id != 0) {
        selection_.removeAll(id);
        if (coche) {
            // A single-choice group behaves like radio buttons.
            if (groupe.choixUnique)
                for (const Complement& c : groupe.complements)
                    if (c.id != id && selection_.contains(c.id)) {
                        selection_.removeAll(c.id);
                        const QSignalBlocker b(cases_.value(c.id));
                        cases_.value(c.id)->setChecked(false);
                    }
            selection_.append(id);
        }
    }
    const QString m = message();
    message_->setText(traduire(m));
    message_->setVisible(!m.isEmpty());
    ajouter_->setEnabled(m.isEmpty());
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
