/*
 * Shows the sales contexts on the left and the surcharges of the selected one on the right, with
 * dialogues to create and edit both. A single read loads the contexts, settles which one is
 * selected and loads its surcharges, so the two columns always come from the same pass. The wanted
 * id reaches that read through a shared atomic value, and the selection it settled on is written
 * back there. Every change goes through executer, which shows the outcome and reloads whether the
 * action succeeded or failed.
 */
#include "catalogue/ecrans/ecran_contextes_surcharges.h"

#include "catalogue/ecrans/outils_ecrans_catalogue.h"
#include "core/donnees/async.h"
#include "core/valeurs/contexte_devises.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/executer_action.h"
#include "core/session/etat_session.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/langue/traduction.h"
#include "kit/documents/resultat_rapport.h"
#include "kit/composants/boutons_confirmes.h"
#include "kit/composants/icones_kit.h"
#include "kit/code_libelle.h"
#include "kit/composants/dialogue_saisie.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

using namespace ecrans_catalogue;

namespace {

// One right governs every change on this screen, for contexts and surcharges alike. Selecting a
// context to look at its surcharges does not depend on it.
bool droitModification()
{
    return aLeDroitCourant(QStringLiteral("products.categories"));
}

// 10 gives "10.0", 12.5 "12.5".
QString decimalAvecUn(double v)
{
    // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 reads "0.3". Very large
    // values come out with an exponent, and the test on 'e' keeps "1e+20" from becoming "1e+20.0".
    QString t = QString::number(v, 'g', 15);
    if (!t.contains(u'.') && !t.contains(u'e'))
        t += QStringLiteral(".0");
    return t;
}

} // namespace

// The shared pointer keeps the atomic value alive for a read still running after the screen is
// gone. It starts at 0, meaning that no context has been asked for yet.
EcranContextesSurcharges::EcranContextesSurcharges(QWidget* parent, BaseDonnees& base)
    : OngletParametres(parent), service_(base), demandee_(std::make_shared<std::atomic<qint64>>(0))
{
    // The worker reads the selection asked for through the shared value, never a member of the screen.
    definirLecture(
        [service = service_, demandee = demandee_]() mutable {
            // The wanted id counts only if it is among the contexts just read. If 7 was asked for
            // but only 3 and 5 remain, the selection falls back to 3, the first one; with no
            // context at all it stays empty.
            Lecture l;
            l.contextes = service.listerContextes();
            for (const ContexteVente& c : l.contextes)
                if (c.id == demandee->load())
                    l.selection = c.id;
            if (!l.selection && !l.contextes.isEmpty())
                l.selection = l.contextes.first().id;
            // Without a selection the surcharge list stays empty and no second query is made.
            if (l.selection)
                l.surcharges = service.listerSurcharges(*l.selection);
            return l;
        },
        [this](Lecture l) {
            contextes_ = std::move(l.contextes);
            surcharges_ = std::move(l.surcharges);
            selection_ = l.selection;
            // Stores the selection the read settled on, so the next reload asks for the context on
            // display and not for one that no longer exists.
            demandee_->store(selection_.value_or(0));
        });
    demarrer();
}

// Only the request changes here. selection_ follows when the read returns, together with
// surcharges_, so the highlighted row and the right column never disagree in between.
void EcranContextesSurcharges::selectionner(qint64 id)
{
    demandee_->store(id);
    recharger();
}

// Builds the one-line description of a surcharge: value, then target, preceded by its label if it
// has one. A surcharge labelled "Nuit" on three products reads "Nuit — +… sur 3 produit(s)".
QString EcranContextesSurcharges::resumeSurcharge(const SurchargeContexte& s)
{
    // Any type other than "pourcentage" is shown as an amount.
    const QString valeur = s.typeValeur == QStringLiteral("pourcentage") ? QStringLiteral("+") + formaterQuantiteAffichee(s.valeur) + QStringLiteral(" %")
                                                                           : QStringLiteral("+") + montantAffiche(s.valeur);
    // Serves for "tous" and for any target type not tested below.
    QString cible = traduire(QStringLiteral("tous les produits"));
    if (s.typeCible == QStringLiteral("categorie"))
        cible = traduire(QStringLiteral("sous-famille ")) + s.libelleCategorie.value_or(QString());
    else if (s.typeCible == QStringLiteral("produits"))
        cible = QString::number(s.produitIds.size()) + traduire(QStringLiteral(" produit(s)"));
    const QString resume = valeur + traduire(QStringLiteral(" sur ")) + cible;
    // A missing label and an empty one are treated alike: the summary stands alone, without the
    // dash.
    return s.libelle && !s.libelle->isEmpty() ? *s.libelle + QStringLiteral(" — ") + resume : resume;
}

// Common path of every change on the screen. The action returns the message to show and reports a
// refusal by throwing. The actions passed in capture a copy of the service and plain values, never
// the screen, because they run asynchronously.
void EcranContextesSurcharges::executer(std::function<QString()> action)
{
    // An empty answer (a switch) reloads without a message.
    executerAsync(
        this, std::move(action),
        [this](const QString& message) {
            if (!message.isEmpty())
                afficherMessageEcran(this, message);
            recharger();
        },
        [this](std::exception_ptr e) {
            // Reloads after a failure too, so the lists show what is stored and not what the user
            // tried to do.
            afficherMessageEcran(this, texteErreur(e), true);
            recharger();
        });
}

// Draws both columns from contextes_, surcharges_ and selection_ without reading anything. The
// rights are looked up once per build and copied into the row builders.
QWidget* EcranContextesSurcharges::construireContenu()
{
    const bool droit = droitModification();
    auto* page = new QWidget();
    auto* h = new QHBoxLayout(page);
    h->setContentsMargins(16, 16, 16, 16);
    h->setSpacing(16);

    auto* gauche = new QWidget();
    gauche->setFixedWidth(320);
    auto* cg = new QVBoxLayout(gauche);
    cg->setContentsMargins(0, 0, 0, 0);
    auto* nouveau = bouton(traduire(QStringLiteral("Nouveau contexte")), RoleBouton::Plein, [this] { ouvrirDialogueContexte(std::nullopt); },
                           iconeKit(IconeKit::Ajouter, paletteCorvelle().surPrimaire));
    nouveau->setObjectName(QStringLiteral("nouveauContexte"));
    nouveau->setEnabled(droit);
    cg->addWidget(nouveau);
    cg->addWidget(carteListe(int(contextes_.size()),
                             [=, this](int i) -> QWidget* {
                                 // A copy, so the menu actions still hold the context that was
                                 // drawn after a reload has replaced contextes_.
                                 const ContexteVente c = contextes_.at(i);
                                 auto* menu = new QToolButton();
                                 menu->setObjectName(QStringLiteral("menuContexte"));
                                 menu->setIcon(iconeKit(IconeKit::FlecheBas));
                                 menu->setPopupMode(QToolButton::InstantPopup);
                                 menu->setEnabled(droit);
                                 // setMenu does not take ownership of the menu; making the button
                                 // its parent is what frees it with the row.
                                 auto* m = new QMenu(menu);
                                 m->addAction(traduire(QStringLiteral("Modifier")), this, [this, c] { ouvrirDialogueContexte(c); });
                                 // The wording comes from the state drawn, but the message comes
                                 // from what basculerContexte returns, so it tells the state
                                 // reached even if the row was out of date.
                                 m->addAction(traduire(c.actif ? QStringLiteral("Désactiver") : QStringLiteral("Activer")), this, [this, id = c.id] {
                                     executer([s = service_, id]() mutable {
                                         return s.basculerContexte(id) ? QStringLiteral("Contexte activé.") : QStringLiteral("Contexte désactivé.");
                                     });
                                 });
                                 m->addAction(traduire(QStringLiteral("Supprimer")), this, [this, id = c.id] {
                                     executer([s = service_, id]() mutable {
                                         s.supprimerContexte(id);
                                         return QStringLiteral("Contexte supprimé.");
                                     });
                                 });
                                 menu->setMenu(m);
                                 // Left enabled without the modification right: it only selects.
                                 auto* choisir = boutonIcone(iconeKit(IconeKit::Suivant), traduire(QStringLiteral("Surcharges")),
                                                             [this, id = c.id] { selectionner(id); });
                                 auto* ligne = ligneReglage(iconeTete(iconeKit(c.actif ? IconeKit::Valide : IconeKit::Pause,
                                                                               c.actif ? couleurSucces() : QColor())),
                                                            c.libelle, c.code, {choisir, menu});
                                 // An empty selection_ equals no id, so no row is highlighted
                                 // then.
                                 if (selection_ == c.id)
                                     ligne->setStyleSheet(QStringLiteral("background: %1;").arg(paletteCorvelle().conteneurSecondaire.name()));
                                 return ligne;
                             },
                             traduire(QStringLiteral("Aucun contexte de vente.")), 50),
                  1);
    h->addWidget(gauche);

    auto* droite = new QWidget();
    auto* cd = new QVBoxLayout(droite);
    cd->setContentsMargins(0, 0, 0, 0);
    // Points into contextes_, so it is valid only while that list is unchanged; it is used within
    // this method and captured by no click handler.
    const ContexteVente* choisi = nullptr;
    for (const ContexteVente& c : contextes_)
        if (selection_ == c.id)
            choisi = &c;
    // With no selected context the button for a new surcharge is not built either, as a surcharge
    // needs a context to belong to.
    if (!choisi) {
        cd->addWidget(texteCentre(traduire(QStringLiteral("Aucun contexte de vente."))));
    } else {
        auto* ns = bouton(traduire(QStringLiteral("Nouvelle surcharge")), RoleBouton::Plein, [this] { ouvrirDialogueSurcharge(std::nullopt); },
                          iconeKit(IconeKit::Ajouter, paletteCorvelle().surPrimaire));
        ns->setObjectName(QStringLiteral("nouvelleSurcharge"));
        ns->setEnabled(droit);
        cd->addWidget(enteteListe(traduire(QStringLiteral("Surcharges — ")) + choisi->libelle, ns));
        cd->addWidget(carteListe(int(surcharges_.size()),
                                 [=, this](int i) -> QWidget* {
                                     const SurchargeContexte s = surcharges_.at(i);
                                     auto* bascule = boutonIcone(iconeKit(s.actif ? IconeKit::InterrupteurActif : IconeKit::InterrupteurInactif),
                                                                 traduire(s.actif ? QStringLiteral("Désactiver") : QStringLiteral("Activer")), [this, id = s.id] {
                                                                     // The empty string makes executer reload silently;
                                                                     // the redrawn switch icon is the feedback.
                                                                     executer([sv = service_, id]() mutable {
                                                                         sv.basculerSurcharge(id);
                                                                         return QString();
                                                                     });
                                                                 });
                                     bascule->setEnabled(droit);
                                     auto* modifier = boutonIcone(iconeKit(IconeKit::Modifier), traduire(QStringLiteral("Modifier")),
                                                                  [this, s] { ouvrirDialogueSurcharge(s); });
                                     modifier->setEnabled(droit);
                                     // Without the right, the button gets an empty function, where
                                     // the two buttons before it are disabled.
                                     auto* supprimer = new BoutonIconeConfirme(
                                         iconeKit(IconeKit::Supprimer, couleurErreur()), traduire(QStringLiteral("Supprimer")),
                                         droit ? std::function<void()>([this, id = s.id] {
                                             executer([sv = service_, id]() mutable {
                                                 sv.supprimerSurcharge(id);
                                                 return QStringLiteral("Surcharge supprimée.");
                                             });
                                         })
                                               : std::function<void()>());
                                     return ligneReglage(iconeTete(iconeKit(s.actif ? IconeKit::Valide : IconeKit::Pause, s.actif ? couleurSucces() : QColor())),
                                                         resumeSurcharge(s), QString(), {bascule, modifier, supprimer});
                                 },
                                 traduire(QStringLiteral("Aucune surcharge pour ce contexte.")), 50),
                      1);
    }
    h->addWidget(droite, 1);
    return page;
}

// Creates a context when given none, otherwise modifies the one given.
void EcranContextesSurcharges::ouvrirDialogueContexte(const std::optional<ContexteVente>& contexte)
{
    auto* d = new DialogueSaisie(contexte ? traduire(QStringLiteral("Modifier ")) + contexte->libelle : QStringLiteral("Nouveau contexte"), 420, this);
    auto* libelle = champSaisie(traduire(QStringLiteral("Libellé *")), contexte ? contexte->libelle : QString(), {.focus = true});
    auto* description = champSaisie(traduire(QStringLiteral("Description")), contexte ? contexte->description.value_or(QString()) : QString(),
                                    {.lignes = 2});
    // The order is kept as text all the way to the service; nothing here converts or checks it.
    auto* ordre = champSaisie(traduire(QStringLiteral("Ordre")), contexte ? QString::number(contexte->ordre) : QString(), {.numerique = true});
    d->ajouter(libelle);
    d->ajouter(description);
    d->ajouter(ordre);
    // Copies the context and the field pointers, because this function has returned long before
    // the user saves.
    d->ouvrir([=, this] {
        const QString l = libelle->texte(), desc = description->texte(), o = ordre->texte();
        if (contexte)
            executer([s = service_, id = contexte->id, l, desc, o]() mutable {
                s.modifierContexte(id, l, desc, o);
                return QStringLiteral("Contexte modifié.");
            });
        else
            executer([s = service_, l, desc, o]() mutable {
                s.creerContexte(l, desc, o);
                return QStringLiteral("Contexte ajouté.");
            });
    });
}

// Reads the sub-families first and builds the dialogue only when they arrive, so the choice is
// complete as soon as it opens. If that read fails, no dialogue opens.
void EcranContextesSurcharges::ouvrirDialogueSurcharge(const std::optional<SurchargeContexte>& surcharge)
{
    // A surcharge is created in the selected context, so there is nothing to open without one.
    if (!selection_)
        return;
    // Taken now and copied into the callback, so the title names the context selected when the
    // button was pressed.
    QString libelleContexte;
    for (const ContexteVente& c : contextes_)
        if (c.id == *selection_)
            libelleContexte = c.libelle;
    executerAsync(
        this, [s = service_]() mutable { return s.listerSousFamilles(); },
        [=, this](QList<SousFamille> sousFamilles) {
            auto* d = new DialogueSaisie(surcharge ? QStringLiteral("Modifier la surcharge")
                                                   : traduire(QStringLiteral("Nouvelle surcharge — ")) + libelleContexte,
                                         460, this);
            auto* libelle = champSaisie(traduire(QStringLiteral("Libellé")), surcharge ? surcharge->libelle.value_or(QString()) : QString(),
                                        {.focus = true});
            // These keys are the values held in typeCible: resumeSurcharge tests the same words,
            // so a change here must be made there too.
            auto* cible = new ChoixSaisie(traduire(QStringLiteral("S'applique à")),
                                          {{QStringLiteral("tous"), traduire(QStringLiteral("Tous les produits"))},
                                           {QStringLiteral("categorie"), traduire(QStringLiteral("Une sous-famille"))},
                                           {QStringLiteral("produits"), traduire(QStringLiteral("Une sélection de produits"))}},
                                          surcharge ? surcharge->typeCible : QStringLiteral("tous"));
            QList<CodeLibelle> familles;
            for (const SousFamille& f : sousFamilles)
                familles.append({QString::number(f.id), f.libelle});
            auto* categorie = new ChoixSaisie(traduire(QStringLiteral("Sous-famille *")), familles,
                                              surcharge && surcharge->categorieId ? std::optional(QString::number(*surcharge->categorieId))
                                                                                  : std::nullopt);
            auto* blocProduits = new QWidget();
            auto* bp = new QVBoxLayout(blocProduits);
            bp->setContentsMargins(0, 0, 0, 0);
            auto* recherche = new QLineEdit();
            recherche->setObjectName(QStringLiteral("rechercheProduit"));
            recherche->setPlaceholderText(traduire(QStringLiteral("Chercher un produit à ajouter")));
            recherche->addAction(iconeKit(IconeKit::Recherche), QLineEdit::LeadingPosition);
            auto* resultats = new QListWidget();
            resultats->setMaximumHeight(140);
            auto* choisis = new QListWidget();
            choisis->setObjectName(QStringLiteral("produitsChoisis"));
            choisis->setMaximumHeight(120);
            choisis->setToolTip(traduire(QStringLiteral("Double-clic pour retirer")));
            // The surcharge holds only product ids, so its existing products are listed by number,
            // such as "Produit n°12". Those added from the search show their label. In both cases
            // the id kept under Qt::UserRole is what gets saved.
            if (surcharge)
                for (qint64 id : surcharge->produitIds) {
                    auto* item = new QListWidgetItem(traduire(QStringLiteral("Produit n°")) + QString::number(id));
                    item->setData(Qt::UserRole, id);
                    choisis->addItem(item);
                }
            bp->addWidget(recherche);
            bp->addWidget(resultats);
            bp->addWidget(choisis);
            // The result list is the context object, so Qt drops the connection when that list is
            // destroyed.
            connect(recherche, &QLineEdit::textChanged, resultats, [this, resultats](const QString& t) {
                // Under two characters, outer spaces not counted, the results are emptied and
                // nothing is queried: " a " clears the list, "ab" searches.
                if (t.trimmed().size() < 2) {
                    resultats->clear();
                    return;
                }
                executerAsync(
                    resultats, [s = service_, t]() mutable { return s.chercherProduits(t); },
                    [resultats](QList<ProduitTrouve> l) {
                        // Cleared only when the answer arrives, so the previous results stay
                        // visible during the search and remain if it fails.
                        resultats->clear();
                        // Shows at most six products: of nine found, the last three are left out.
                        for (qsizetype i = 0; i < l.size() && i < 6; ++i) {
                            auto* item = new QListWidgetItem(iconeKit(IconeKit::Ajouter), l.at(i).libelle);
                            item->setData(Qt::UserRole, l.at(i).id);
                            resultats->addItem(item);
                        }
                    },
                    [](std::exception_ptr) {});
            });
            // Adds the clicked product unless its id is already chosen, so a product appears once
            // however often it is clicked.
            connect(resultats, &QListWidget::itemClicked, choisis, [choisis](QListWidgetItem* item) {
                for (int i = 0; i < choisis->count(); ++i)
                    if (choisis->item(i)->data(Qt::UserRole) == item->data(Qt::UserRole))
                        return;
                // An item belongs to a single list widget, and this one is deleted at the next
                // search, so the chosen list needs an item of its own.
                auto* copie = new QListWidgetItem(item->text());
                copie->setData(Qt::UserRole, item->data(Qt::UserRole));
                choisis->addItem(copie);
            });
            // Deleting a QListWidgetItem also removes it from its list, so no other call is
            // needed.
            connect(choisis, &QListWidget::itemDoubleClicked, choisis, [](QListWidgetItem* item) { delete item; });
            auto* type = new ChoixSaisie(traduire(QStringLiteral("Type")),
                                         {{QStringLiteral("pourcentage"), traduire(QStringLiteral("Pourcentage (+ %)"))},
                                          {QStringLiteral("fixe"), traduire(QStringLiteral("Montant fixe (+ FCFA)"))}},
                                         surcharge ? surcharge->typeValeur : QStringLiteral("pourcentage"));
            auto* valeur = champSaisie(traduire(QStringLiteral("Valeur *")), surcharge ? decimalAvecUn(surcharge->valeur) : QString(),
                                       {.numerique = true});
            // Shows only the field that matches the target, then has the dialogue adjust to the
            // new content. It captures the widget pointers by value because it is called again
            // after this function ends.
            auto montrer = [=](const QString& c) {
                categorie->setVisible(c == QStringLiteral("categorie"));
                blocProduits->setVisible(c == QStringLiteral("produits"));
                d->ajuster();
            };
            cible->siChoisi(montrer);
            d->ajouter(libelle);
            d->ajouter(cible);
            d->ajouter(categorie);
            d->ajouter(blocProduits);
            d->ajouter(rangee({type, valeur}));
            // Sets the initial state by hand, since siChoisi was only given the function for later
            // choices. It comes after the fields are added because a Qt widget made visible
            // without a parent opens as a window of its own.
            montrer(surcharge ? surcharge->typeCible : QStringLiteral("tous"));
            // Collects every field, hidden ones included. If a sub-family was picked before
            // switching to "produits", its id is still passed, and the target c tells the service
            // which one applies.
            d->ouvrir([=, this] {
                const QString l = libelle->texte(), v = valeur->texte();
                const QString c = cible->liste()->currentData().toString();
                const QString cat = categorie->liste()->currentData().toString();
                // An empty key, as when no sub-family is chosen, gives nullopt; "12" gives 12.
                const std::optional<qint64> idCat = cat.isEmpty() ? std::nullopt : std::optional(cat.toLongLong());
                QList<qint64> produits;
                for (int i = 0; i < choisis->count(); ++i)
                    produits << choisis->item(i)->data(Qt::UserRole).toLongLong();
                const QString t = type->liste()->currentData().toString();
                // Always holds a value: a label left blank is sent as an empty string and not as
                // nullopt, which resumeSurcharge displays the same way.
                const std::optional<QString> lib = l;
                if (surcharge)
                    executer([s = service_, id = surcharge->id, lib, c, idCat, produits, t, v]() mutable {
                        s.modifierSurcharge(id, lib, c, idCat, produits, t, v);
                        return QStringLiteral("Surcharge modifiée.");
                    });
                else
                    executer([s = service_, ctx = *selection_, lib, c, idCat, produits, t, v]() mutable {
                        s.creerSurcharge(ctx, lib, c, idCat, produits, t, v);
                        return QStringLiteral("Surcharge ajoutée.");
                    });
            });
        },
        [](std::exception_ptr) {});
}

