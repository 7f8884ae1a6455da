/*
 * Edits a promotion held in saisie_ and passes a copy of it to the caller's save function
 * asynchronously. The fields write their changes into saisie_, and redessiner() rebuilds the whole
 * column from it with the blocks that the current type needs. A change of type, permanence or
 * product list therefore updates saisie_ first and asks for a redraw after, mostly queued so that
 * the sending widget can finish its handler. Searches are numbered, and an answer overtaken by
 * newer typing is dropped.
 */
#include "catalogue/ecrans/dialogue_promotion.h"
#include "core/donnees/lecture_valeurs.h"

#include "kit/texte_nombre_champ.h"
#include "core/donnees/async.h"
#include "core/donnees/erreur_metier.h"
#include "core/langue/traduction.h"
#include "kit/composants/champ_date.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/style_application.h"
#include "kit/code_libelle.h"
#include "kit/composants/boutons.h"
#include "kit/composants/champs_saisie.h"
#include "kit/composants/listes_cartes.h"
#include "kit/composants/mise_en_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Exact, case-sensitive comparison with the type codes; an unknown or empty type matches no list,
// so none of the blocks tested this way is shown.
bool parmi(const QString& type, std::initializer_list<const char*> types)
{
    for (const char* t : types)
        if (type == QLatin1String(t))
            return true;
    return false;
}

} // namespace

// Builds the fixed frame once: the scroll area, the error label and the buttons. Only the content
// of colonne_ is rebuilt later, so whatever must survive a redraw belongs here. saisie_.id tells
// an edit from a creation.
DialoguePromotion::DialoguePromotion(QWidget* parent, SaisiePromotion saisie, QList<QPair<qint64, QString>> categories,
                                     ServicePromotions service, Enregistrement enregistrer)
    : DialogueAlerte(parent), saisie_(std::move(saisie)), categories_(std::move(categories)), service_(service),
      enregistrer_(std::move(enregistrer))
{
    setObjectName(QStringLiteral("dialoguePromotion"));
    setMinimumWidth(640);
    definirTitre(traduire(saisie_.id ? QStringLiteral("Modifier la promotion") : QStringLiteral("Nouvelle promotion")));
    auto* zone = new QScrollArea();
    zone->setWidgetResizable(true);
    zone->setFrameShape(QFrame::NoFrame);
    zone->setMinimumSize(600, 520);
    corps_ = new QWidget();
    colonne_ = new QVBoxLayout(corps_);
    zone->setWidget(corps_);
    auto* tout = new QWidget();
    auto* t = new QVBoxLayout(tout);
    t->setContentsMargins(0, 0, 0, 0);
    t->addWidget(zone, 1);
    // Placed under the scroll area and not in colonne_, so a redraw does not delete it and
    // scrolling does not hide it.
    erreur_ = new QLabel();
    erreur_->setObjectName(QStringLiteral("erreur"));
    erreur_->setWordWrap(true);
    erreur_->setStyleSheet(QStringLiteral("color: %1;").arg(couleurErreur().name()));
    erreur_->hide();
    t->addWidget(erreur_);
    definirContenu(tout);
    // this-> is needed: the constructor's parameter has the same name as the method and would hide
    // it.
    bouton_ = bouton(traduire(QStringLiteral("Enregistrer")), RoleBouton::Plein, [this] { this->enregistrer(); });
    bouton_->setObjectName(QStringLiteral("enregistrer"));
    definirActions({bouton(traduire(QStringLiteral("Annuler")), RoleBouton::Texte, [this] { reject(); }), bouton_});
    redessiner();
}

QString DialoguePromotion::erreur() const
{
    return erreur_->isVisible() ? erreur_->text() : QString();
}

// Answers from the keys noted during the last redraw, not from the state of the widgets. The
// switches are not recorded there.
bool DialoguePromotion::champVisible(const QString& cle) const
{
    return visibles_.contains(cle);
}

// Redraws before returning, so champVisible() already answers for the new type on the next line.
// The type list of the form queues its redraw instead.
void DialoguePromotion::changerType(const QString& cle)
{
    saisie_.typePromotion = cle;
    redessiner();
}

// Throws away the column and builds it again from saisie_. Values of blocks that are no longer
// shown stay in saisie_: a threshold typed for one type is back when the user returns to that
// type. Anything not stored in a member is lost, which is why the search text and its results are
// kept in members.
void DialoguePromotion::redessiner()
{
    while (QLayoutItem* e = colonne_->takeAt(0)) {
        // takeAt() hands over the layout item but not its widget, so each is released separately.
        // deleteLater() waits for the event loop, since the widget may still be running a handler;
        // the final stretch has no widget.
        if (e->widget())
            e->widget()->deleteLater();
        delete e;
    }
    visibles_.clear();
    SaisiePromotion& s = saisie_;
    const QString& type = s.typePromotion;
    // The pointer to member lets one helper serve all the text fields: it gives the initial value
    // and then the place where each change goes. The value is set before the signal is connected,
    // so a redraw does not write back into saisie_.
    auto texte = [&](const QString& cle, const QString& libelle, QString SaisiePromotion::*membre) {
        auto* c = champSaisie(traduire(libelle), s.*membre, {.focus = cle == QStringLiteral("titre")});
        c->setObjectName(cle);
        connect(c->ligne(), &QLineEdit::textChanged, this, [this, membre](const QString& v) { saisie_.*membre = v; });
        visibles_ << cle;
        return c;
    };
    auto date = [&](const QString& cle, const QString& libelle, QString SaisiePromotion::*membre) {
        auto* c = champSaisie(traduire(libelle), s.*membre, {.date = true});
        c->setObjectName(cle);
        connect(c->dateSaisie(), &QDateEdit::dateChanged, this, [this, c, membre] { saisie_.*membre = c->texte(); });
        visibles_ << cle;
        return c;
    };
    // An empty code is replaced by defaut: choosing nothing for modeFidelite stores "seuil", while
    // jourSemaine, whose default is empty, stays empty. The handler holds its own copy of defaut,
    // because the argument does not outlive the redraw.
    auto liste = [&](const QString& cle, const QString& libelle, const QList<CodeLibelle>& choix, QString SaisiePromotion::*membre,
                     const QString& defaut, bool redessine = false) {
        auto* c = new ChoixSaisie(traduire(libelle), choix, s.*membre);
        c->setObjectName(cle);
        c->siChoisi([this, membre, defaut, redessine](const QString& code) {
            saisie_.*membre = code.isEmpty() ? defaut : code;
            // Needed when the choice decides which blocks exist. The redraw is queued because it
            // removes the very list whose handler is running.
            if (redessine)
                QMetaObject::invokeMethod(this, [this] { redessiner(); }, Qt::QueuedConnection);
        });
        visibles_ << cle;
        return c;
    };
    colonne_->addWidget(texte(QStringLiteral("titre"), QStringLiteral("Titre *"), &SaisiePromotion::titre));
    QList<CodeLibelle> types;
    for (const auto& t : libellesTypesPromotion())
        types.append({t.first, traduire(t.second)});
    // The default is the type in force when the list was drawn, so an empty choice keeps the
    // current type and does not clear it.
    colonne_->addWidget(liste(QStringLiteral("type"), QStringLiteral("Type de promotion *"), types, &SaisiePromotion::typePromotion, type, true));
    colonne_->addWidget(texte(QStringLiteral("description"), QStringLiteral("Description"), &SaisiePromotion::description));
    colonne_->addWidget(texte(QStringLiteral("codePromo"), QStringLiteral("Code promo"), &SaisiePromotion::codePromo));
    colonne_->addWidget(interrupteur(traduire(QStringLiteral("Permanente (sans dates)")), s.estPermanente, [this](bool v) {
        saisie_.estPermanente = v;
        QMetaObject::invokeMethod(this, [this] { redessiner(); }, Qt::QueuedConnection);
    }));
    // The dates already typed stay in saisie_ when the switch hides them, and come back if it is
    // turned off.
    if (!s.estPermanente)
        colonne_->addWidget(rangee({date(QStringLiteral("dateDebut"), QStringLiteral("Début"), &SaisiePromotion::dateDebut),
                                    date(QStringLiteral("dateFin"), QStringLiteral("Fin"), &SaisiePromotion::dateFin)}));
    colonne_->addWidget(liste(QStringLiteral("jourSemaine"), QStringLiteral("Jour de la semaine"),
                              {{QString(), QStringLiteral("—")}, {"all", traduire("Tous")}, {"1", traduire("Lundi")}, {"2", traduire("Mardi")},
                               {"3", traduire("Mercredi")}, {"4", traduire("Jeudi")}, {"5", traduire("Vendredi")}, {"6", traduire("Samedi")},
                               {"7", traduire("Dimanche")}},
                              &SaisiePromotion::jourSemaine, QString()));
    colonne_->addWidget(texte(QStringLiteral("moisAnnee"), QStringLiteral("Mois (1-12 ou all)"), &SaisiePromotion::moisAnnee));
    colonne_->addWidget(rangee({texte(QStringLiteral("heureDebut"), QStringLiteral("Heure début (HH:MM)"), &SaisiePromotion::heureDebut),
                                texte(QStringLiteral("heureFin"), QStringLiteral("Heure fin (HH:MM)"), &SaisiePromotion::heureFin)}));
    // The blocks are tested one by one and can add up: categorie_pourcentage gets the reduction,
    // the category and the products, while lot_prix_fixe gets only the products. A new type has to
    // be added to the list of each block it needs.
    if (parmi(type, {"montant_atteint_reduction", "seuil_montant_reduction", "seuil_quantite_reduction", "categorie_pourcentage",
                     "categorie_montant", "client_fidele", "client_atteint_reduction", "combinaison_articles"})) {
        colonne_->addWidget(liste(QStringLiteral("typeReduction"), QStringLiteral("Type de réduction"),
                                  {{"pourcentage", traduire("Pourcentage")}, {"fixe", traduire("Montant fixe")}}, &SaisiePromotion::typeReduction,
                                  QStringLiteral("pourcentage")));
        colonne_->addWidget(rangee({texte(QStringLiteral("valeurReduction"), QStringLiteral("Valeur de réduction *"), &SaisiePromotion::valeurReduction),
                                    texte(QStringLiteral("valeurReductionMax"), QStringLiteral("Réduction maximale"), &SaisiePromotion::valeurReductionMax)}));
    }
    if (parmi(type, {"montant_atteint_reduction", "seuil_montant_reduction"}))
        colonne_->addWidget(texte(QStringLiteral("seuilMontant"), QStringLiteral("Seuil de montant"), &SaisiePromotion::seuilMontant));
    if (type == QStringLiteral("seuil_quantite_reduction"))
        colonne_->addWidget(texte(QStringLiteral("seuilQuantite"), QStringLiteral("Seuil de quantité"), &SaisiePromotion::seuilQuantite));
    if (parmi(type, {"client_fidele", "client_atteint_reduction"})) {
        colonne_->addWidget(texte(QStringLiteral("achatsMin"), QStringLiteral("Nombre d'achats (X) *"), &SaisiePromotion::achatsMin));
        colonne_->addWidget(liste(QStringLiteral("periodeFidelite"), QStringLiteral("Période de comptage"),
                                  {{"tout", traduire("Depuis toujours")}, {"jour", traduire("Jour")}, {"semaine", traduire("Semaine")},
                                   {"mois", traduire("Mois")}, {"annee", traduire("Année")}},
                                  &SaisiePromotion::periodeFidelite, QStringLiteral("tout")));
        colonne_->addWidget(liste(QStringLiteral("modeFidelite"), QStringLiteral("Mode"),
                                  {{"seuil", traduire("Seuil (≥ X achats)")}, {"palier", traduire("Palier (tous les X)")}},
                                  &SaisiePromotion::modeFidelite, QStringLiteral("seuil")));
    }
    if (parmi(type, {"categorie_pourcentage", "categorie_montant"})) {
        QList<CodeLibelle> choix{{QString(), QStringLiteral("—")}};
        for (const auto& c : categories_)
            choix.append({QString::number(c.first), c.second});
        // Built apart from the liste helper because categorieId is an optional number and not a
        // QString. The id travels through the list as text, and the empty "—" code becomes no
        // category.
        auto* cat = new ChoixSaisie(traduire(QStringLiteral("Catégorie (sous-famille) *")), choix,
                                    s.categorieId ? QString::number(*s.categorieId) : QString());
        cat->setObjectName(QStringLiteral("categorie"));
        cat->siChoisi([this](const QString& code) {
            saisie_.categorieId = code.isEmpty() ? std::nullopt : std::optional(code.toLongLong());
        });
        visibles_ << QStringLiteral("categorie");
        colonne_->addWidget(cat);
        colonne_->addWidget(new QLabel(traduire(QStringLiteral("Si des produits sont choisis ci-dessous, seuls ceux-ci sont concernés"))));
    }
    if (type == QStringLiteral("achat_x_offert_y")) {
        colonne_->addWidget(rangee({texte(QStringLiteral("quantiteRequise"), QStringLiteral("Quantité achetée (X) *"), &SaisiePromotion::quantiteRequise),
                                    texte(QStringLiteral("quantiteOfferte"), QStringLiteral("Quantité offerte (Y) *"), &SaisiePromotion::quantiteOfferte)}));
        // The name is known only if the product was picked in this dialog. For a promotion opened
        // with a produitOffertId, the label shows the number, for example n°12; with neither, it
        // asks for a choice.
        auto* offert = new QLabel(traduire(QStringLiteral("Produit offert : "))
                                  + (libelleProduitOffert_ ? *libelleProduitOffert_
                                     : s.produitOffertId ? QStringLiteral("n°") + QString::number(*s.produitOffertId)
                                                         : traduire(QStringLiteral("à choisir ci-dessous"))));
        QFont f = offert->font();
        f.setBold(true);
        offert->setFont(f);
        colonne_->addWidget(offert);
    }
    if (type == QStringLiteral("quantite_prix_special"))
        colonne_->addWidget(rangee({texte(QStringLiteral("quantiteCible"), QStringLiteral("Quantité cible *"), &SaisiePromotion::quantiteCible),
                                    texte(QStringLiteral("prixSpecialCible"), QStringLiteral("Prix spécial du lot *"), &SaisiePromotion::prixSpecialCible)}));
    if (parmi(type, {"quantite_prix_fixe", "lot_prix_fixe", "produit_achete_offert", "combinaison_articles", "categorie_pourcentage",
                     "categorie_montant", "achat_x_offert_y"})) {
        visibles_ << QStringLiteral("produits");
        // The text is given to the field before textChanged is connected. Otherwise each redraw
        // would start a new search, whose answer would redraw again.
        auto* recherche = new QLineEdit(texteRecherche_);
        recherche->setObjectName(QStringLiteral("rechercheProduit"));
        recherche->setPlaceholderText(traduire(QStringLiteral("Ajouter un produit (nom ou code-barres)")));
        recherche->addAction(iconeKit(IconeKit::Recherche), QLineEdit::LeadingPosition);
        connect(recherche, &QLineEdit::textChanged, this, [this](const QString& t) { rechercher(t); });
        colonne_->addWidget(recherche);
        // At most six results are offered; a narrower text is the way to reach the others.
        for (qsizetype i = 0; i < resultats_.size() && i < 6; ++i) {
            // Copied, because the buttons keep it in their handlers and resultats_ may be replaced
            // before the click.
            const auto r = resultats_.at(i);
            QList<QWidget*> boutons;
            // For achat_x_offert_y the free product is a single value, so a new choice replaces
            // the old one. For produit_achete_offert it is a line of the product list with the
            // role "offert", and several can be added.
            if (type == QStringLiteral("achat_x_offert_y"))
                boutons << bouton(traduire(QStringLiteral("Produit offert")), RoleBouton::Texte, [this, r] {
                    saisie_.produitOffertId = r.first;
                    libelleProduitOffert_ = r.second;
                    QMetaObject::invokeMethod(this, [this] { redessiner(); }, Qt::QueuedConnection);
                });
            boutons << bouton(traduire(type == QStringLiteral("achat_x_offert_y") ? QStringLiteral("Déclencheur") : QStringLiteral("Ajouter")),
                              RoleBouton::Texte, [this, r] { ajouterProduit(r.first, r.second, QStringLiteral("principal")); });
            if (type == QStringLiteral("produit_achete_offert"))
                boutons << bouton(traduire(QStringLiteral("Produit offert")), RoleBouton::Texte,
                                  [this, r] { ajouterProduit(r.first, r.second, QStringLiteral("offert")); });
            colonne_->addWidget(ligneReglage(nullptr, r.second, QString(), boutons));
        }
        const bool lot = parmi(type, {"quantite_prix_fixe", "lot_prix_fixe"});
        for (qsizetype i = 0; i < s.produits.size(); ++i) {
            const ProduitPromotion& p = s.produits.at(i);
            auto* ligne = new QWidget();
            auto* h = new QHBoxLayout(ligne);
            h->setContentsMargins(0, 0, 0, 0);
            h->addWidget(new QLabel(p.libelle.value_or(traduire(QStringLiteral("Produit n°")) + QString::number(p.produitId)) + QStringLiteral("  (")
                                    + p.typeProduit + u')'),
                         1);
            auto* qte = champSaisie(traduire(QStringLiteral("Qté requise")), QString::number(p.quantiteRequise), {.numerique = true});
            connect(qte->ligne(), &QLineEdit::textChanged, this, [this, i](const QString& t) {
                bool ok = false;
                const qint64 v = t.trimmed().toLongLong(&ok);
                // The index is tested because a handler can still run after the list has become
                // shorter. An empty or unreadable quantity counts as 1, so clearing the field to
                // retype it does not leave the old value behind.
                if (i < saisie_.produits.size())
                    saisie_.produits[i].quantiteRequise = ok ? v : 1;
            });
            h->addWidget(qte);
            if (lot) {
                auto* prix = champSaisie(traduire(QStringLiteral("Prix du lot")), texteNombreChamp(p.prixSpecial),
                                         {.numerique = true});
                connect(prix->ligne(), &QLineEdit::textChanged, this, [this, i](const QString& t) {
                    if (i < saisie_.produits.size())
                        saisie_.produits[i].prixSpecial = lireDecimalTape(t);
                });
                h->addWidget(prix);
            }
            h->addWidget(boutonIcone(iconeKit(IconeKit::Effacer), traduire(QStringLiteral("Retirer")), [this, i] {
                if (i < saisie_.produits.size())
                    saisie_.produits.removeAt(i);
                QMetaObject::invokeMethod(this, [this] { redessiner(); }, Qt::QueuedConnection);
            }));
            colonne_->addWidget(ligne);
        }
    }
    // Offered only for a promotion that already has an id. A status other than "actif" shows as
    // off, and moving the switch writes one of the two codes.
    if (s.id)
        colonne_->addWidget(interrupteur(traduire(QStringLiteral("Promotion active")), s.statut == QStringLiteral("actif"),
                                         [this](bool v) { saisie_.statut = v ? QStringLiteral("actif") : QStringLiteral("inactif"); }));
    colonne_->addStretch(1);
    // The fields keep their height; the area scrolls instead.
    corps_->setMinimumHeight(colonne_->sizeHint().height());
}

// Called on each change of the search text. The text is saved first, as the redraws that follow
// recreate the field from it.
void DialoguePromotion::rechercher(const QString& texte)
{
    texteRecherche_ = texte;
    // The number grows even when the text is too short to search, so an answer still on its way
    // cannot bring results back after the field has been cleared.
    const quint64 n = ++recherche_n_;
    if (texte.trimmed().size() < 2) {
        resultats_.clear();
        QMetaObject::invokeMethod(this, [this] { redessiner(); }, Qt::QueuedConnection);
        return;
    }
    executerAsync(
        this, [s = service_, texte]() mutable { return s.rechercherProduits(texte); },
        [this, n](QList<QPair<qint64, QString>> r) {
            // Typing "ca" starts search 1 and "caf" search 2. If the answer to 1 comes last, 1
            // differs from 2 and it is ignored, so the results belong to the latest text.
            if (n != recherche_n_)
                return;
            resultats_ = std::move(r);
            redessiner();
            // Typing goes on in the rebuilt field.
            if (auto* champ = corps_->findChild<QLineEdit*>(QStringLiteral("rechercheProduit"))) {
                champ->setFocus();
                champ->setCursorPosition(int(champ->text().size()));
            }
            Q_EMIT resultatsCharges();
        },
        [](std::exception_ptr) {});
}

// Adds a line with a quantity of 1 and no special price. The list is not searched for the same
// product, which can thus stand in it both as "principal" and as "offert".
void DialoguePromotion::ajouterProduit(qint64 id, const QString& libelle, const QString& role)
{
    saisie_.produits << ProduitPromotion{id, libelle, 1, std::nullopt, role};
    QMetaObject::invokeMethod(this, [this] { redessiner(); }, Qt::QueuedConnection);
}

// Does no checking of its own: a refusal comes as an exception from the save function and is shown
// in the label.
void DialoguePromotion::enregistrer()
{
    if (occupe_)
        return;
    // Set before the task starts and released by both outcomes, so a second click during the
    // saving does nothing.
    occupe_ = true;
    bouton_->setEnabled(false);
    erreur_->hide();
    executerAsync(
        this, [action = enregistrer_, s = saisie_] { return action(s); },
        [this](const QString& message) {
            occupe_ = false;
            Q_EMIT enregistre(message);
            accept();
        },
        [this](std::exception_ptr e) {
            // The dialog stays open with saisie_ unchanged, and the button is enabled again for
            // another try.
            occupe_ = false;
            bouton_->setEnabled(true);
            erreur_->setText(traduire(texteErreur(e)));
            erreur_->show();
        });
}
