/*
 * Builds the property list and the tariff list, with their forms, on top of ServiceBiensImmo. Both
 * tabs follow one cycle: the constructor registers a read and a receiver, construireContenu builds
 * the page from lignes_, and changes go through executerEtRecharger. Filters and unfolded ids live
 * in members rather than in widgets, so a new page can be rebuilt from them. Forms that need
 * choice lists read them through lirePuis and open once the lists are there. Rooms are handled by
 * a panel that loads its own rows but sends its add and edit forms back to EcranBiens.
 */
#include "realestate/ecrans/ecran_biens_immo.h"

#include "core/valeurs/formats_affichage.h"
#include "core/valeurs/contexte_devises.h"
#include "core/session/etat_session.h"
#include "core/donnees/executer_action.h"
#include "core/langue/traduction.h"
#include "kit/composants/boutons_confirmes.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/pages_etat.h"
#include "realestate/ecrans/outils_ecrans_immo.h"
#include "realestate/services/statuts_immo.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString droitGerer = ServiceBiensImmo::droitGerer;
const QString droitSupprimer = ServiceBiensImmo::droitSupprimer;

// The button is shown even without the right, but disabled, so the row keeps the same layout for
// every user.
QToolButton* boutonModifierBien(std::function<void()> action, bool actif)
{
    auto* b = boutonIcone(iconeKit(IconeKit::Modifier), traduire(QStringLiteral("Modifier")), std::move(action));
    b->setEnabled(actif);
    return b;
}

// Without the right, the delete action is replaced by an empty function, so it never reaches the
// button. The caller passes the right as actif and need not build a different row.
BoutonIconeConfirme* boutonSupprimerBien(std::function<void()> action, bool actif)
{
    return new BoutonIconeConfirme(iconeKit(IconeKit::Supprimer, couleurErreur()), QStringLiteral("Supprimer"),
                                   actif ? std::move(action) : std::function<void()>());
}

// Joins the values of a table for use in a form label: "x" and "y" give "x / y". The status and
// tariff type are typed as text in these forms, so the label is where the user sees which values
// exist.
QString valeursJointes(const TableValeurs& t)
{
    return valeurs(t).join(QStringLiteral(" / "));
}

} // namespace

// ---- Properties

EcranBiens::EcranBiens(QWidget* parent, BaseDonnees& base) : OngletParametres(parent), service_(base)
{
    // The read function captures a copy of the service and of the shared pointer to the filters,
    // not this. It therefore touches no widget member, and the filters stay alive as long as the
    // function does. Only the second function, which receives the rows, writes to the screen.
    definirLecture(
        [service = service_, filtres = filtres_]() mutable {
            QString recherche;
            std::optional<QString> statut;
            {
                // Both filters are copied under one lock, so they belong to the same moment. The
                // lock is released before the query runs, which keeps a slow read from blocking
                // the setters.
                QMutexLocker verrou(&filtres->verrou);
                recherche = filtres->recherche;
                statut = filtres->statut;
            }
            return service.listerBiens(recherche, statut);
        },
        [this](Lignes l) { lignes_ = std::move(l); });
    // Comes last, because the read and its receiver must be registered before the first load
    // starts.
    demarrer();
}

void EcranBiens::definirRecherche(const QString& texte)
{
    {
        // The inner block releases the lock before recharger(). The read takes the same
        // non-recursive mutex, so holding it across the call could deadlock.
        QMutexLocker verrou(&filtres_->verrou);
        filtres_->recherche = texte;
    }
    recharger();
}

// An empty optional means no status filter. As in definirRecherche, the value is stored first and
// the reload then picks it up from filtres_.
void EcranBiens::definirFiltreStatut(const std::optional<QString>& statut)
{
    {
        QMutexLocker verrou(&filtres_->verrou);
        filtres_->statut = statut;
    }
    recharger();
}

void EcranBiens::basculerChambres(qint64 bienId)
{
    // QSet::remove returns true when the id was present, so one test does the toggle. With {4}
    // unfolded, calling with 4 leaves the set empty, while calling with 7 gives {4, 7}.
    if (!deplies_.remove(bienId))
        deplies_.insert(bienId);
    // The panels are created in construireContenu, so the page has to be built again for the
    // change to show.
    recharger();
}

QWidget* EcranBiens::construireContenu()
{
    // Rights are read on each build and captured by value by the row function, so all rows of one
    // page agree with its toolbar.
    const bool gerer = aLeDroitCourant(droitGerer);
    const bool supprimer = aLeDroitCourant(droitSupprimer);
    auto* page = new QWidget();
    auto* colonne = colonnePage(page, 12);

    // The widgets are filled from the stored filters, under the same lock as the read. Without
    // this, a rebuilt page would show an empty search field while the list was still filtered.
    QString recherche;
    std::optional<QString> statut;
    {
        QMutexLocker verrou(&filtres_->verrou);
        recherche = filtres_->recherche;
        statut = filtres_->statut;
    }
    auto* champ = new QLineEdit(recherche);
    champ->setObjectName(QStringLiteral("recherche"));
    champ->setPlaceholderText(traduire(QStringLiteral("Nom ou code")));
    champ->addAction(iconeKit(IconeKit::Recherche), QLineEdit::LeadingPosition);
    // The search runs on Enter, not on each keystroke, so typing does not start a reload and a
    // rebuild of the page.
    connect(champ, &QLineEdit::returnPressed, this, [this, champ] { definirRecherche(champ->text()); });
    auto* filtre = new QComboBox();
    filtre->setObjectName(QStringLiteral("filtreStatut"));
    filtre->addItem(traduire(QStringLiteral("Tous")), QString());
    for (const auto& [v, l] : statutsBien())
        filtre->addItem(traduire(l), v);
    // findData returns -1 for a status that is not in the list, and qMax turns that into 0, the
    // "Tous" entry. Without a filter the lookup is for the empty data of that same entry, so the
    // index is 0 as well.
    filtre->setCurrentIndex(qMax(0, filtre->findData(statut.value_or(QString()))));
    // activated is emitted for a choice made by the user, not for setCurrentIndex, so restoring
    // the filter cannot start another reload.
    connect(filtre, &QComboBox::activated, this, [this, filtre](int i) {
        const QString v = filtre->itemData(i).toString();
        // "Tous" carries empty data, which is converted to nullopt here so that the service
        // receives no status rather than an empty one.
        definirFiltreStatut(v.isEmpty() ? std::nullopt : std::optional<QString>(v));
    });
    auto* statutLib = new QLabel(traduire(QStringLiteral("Statut")));
    auto* ville = bouton(QStringLiteral("Nouvelle ville"), RoleBouton::Contour, [this] { ouvrirNouvelleVille(); });
    auto* pays = bouton(QStringLiteral("Nouveau pays"), RoleBouton::Contour, [this] { ouvrirNouveauPays(); });
    auto* nouveau = bouton(QStringLiteral("Nouveau bien"), RoleBouton::Plein, [this] { ouvrirFormulaireBien(std::nullopt); },
                           iconeKit(IconeKit::Ajouter, paletteCorvelle().surPrimaire));
    nouveau->setObjectName(QStringLiteral("nouveauBien"));
    for (QPushButton* b : {ville, pays, nouveau})
        b->setEnabled(gerer);
    auto* outils = new QHBoxLayout();
    outils->addWidget(champ, 2);
    outils->addWidget(statutLib);
    outils->addWidget(filtre, 1);
    outils->addStretch();
    outils->addWidget(ville);
    outils->addWidget(pays);
    outils->addWidget(nouveau);
    colonne->addLayout(outils);

    colonne->addWidget(
        carteListe(int(lignes_.size()),
                   [this, gerer, supprimer](int i) -> QWidget* {
                       // The row is copied, and the edit button captures that copy. The form then
                       // opens with the values shown on screen even if lignes_ has been replaced
                       // since.
                       const Ligne b = lignes_.at(i);
                       const qint64 id = lireEntier(b[u"id"]);
                       const QString sousTitre = joindreParties(
                           {b[u"tlib"], b[u"clib"], b[u"vlib"], traduire(libelleValeur(statutsBien(), b[u"statut"])),
                            b[u"nbch"] + traduire(QStringLiteral(" chambre(s)"))});
                       const bool deplie = deplies_.contains(id);
                       auto* chambres = boutonIcone(iconeKit(deplie ? IconeKit::Precedent : IconeKit::FlecheBas),
                                                    traduire(QStringLiteral("Chambres")), [this, id] { basculerChambres(id); });
                       auto* modifier = boutonModifierBien([this, b] { ouvrirFormulaireBien(b); }, gerer);
                       // The deletion captures the service and the id by value, so it depends
                       // neither on the row widgets nor on lignes_ while it runs.
                       auto* suppr = boutonSupprimerBien(
                           [this, id] { executerEtRecharger([s = service_, id]() mutable { return s.supprimerBien(id); }); },
                           supprimer);
                       QFrame* ligne = ligneReglage(nullptr, b[u"nom"] + QStringLiteral(" (") + b[u"code"] + u')', sousTitre,
                                                    {chambres, modifier, suppr});
                       // A stable name built from the id, such as bien_12, lets the row be found
                       // by findChild whatever its position.
                       ligne->setObjectName(QStringLiteral("bien_%1").arg(id));
                       // A folded property returns its bare row, so no panel is created and its
                       // rooms are not queried. An unfolded one is wrapped with a new panel, which
                       // starts its own load when constructed.
                       if (!deplie)
                           return ligne;
                       auto* bloc = new QWidget();
                       auto* v = new QVBoxLayout(bloc);
                       v->setContentsMargins(0, 0, 0, 0);
                       v->addWidget(ligne);
                       v->addWidget(new PanneauChambres(id, service_, this));
                       return bloc;
                   },
                   traduire(QStringLiteral("Aucun bien.")), 50),
        1);
    return page;
}

// Serves both creation and editing: an empty ligne means a new property. The choice lists are read
// first, then the form opens, and the answer is saved with creerBien or modifierBien.
void EcranBiens::ouvrirFormulaireBien(const std::optional<Ligne>& ligne)
{
    struct Listes {
        QList<PaireIdLibelle> types, categories, villes, pays, clients;
        QString proprietaire;
    };
    // Extracted before the read because both functions need it: the first to look up the owner's
    // label, the second to preselect the owner.
    const std::optional<QString> proprietaire = ligne ? ligne->valeur(u"proprietaire_id") : std::nullopt;
    lirePuis(
        this,
        [s = service_, proprietaire]() mutable {
            Listes l{s.optionsTypesBien(), s.optionsCategoriesBien(), s.optionsVilles(), s.optionsPays(), s.optionsClients(), {}};
            // The label is looked up only when there is an owner id. It stays empty if there is
            // none or if the service finds no client, and the form still opens.
            if (const auto id = entierOuNull(proprietaire))
                l.proprietaire = s.libelleClient(*id).value_or(QString());
            return l;
        },
        [this, ligne, proprietaire](const Listes& l) {
            // Gives nullopt for every column when creating, so the same field list works without a
            // row. It captures by reference, which is fine because it is used only inside this
            // function.
            auto v = [&](const char16_t* c) { return ligne ? ligne->valeur(c) : std::nullopt; };
            // The short keys, such as "cat" or "prop", are repeated in the valeurTexte and
            // valeurId calls below, so a key must be changed in both places. The default status
            // "disponible" is used only for a new property; an existing one keeps its own value.
            const QList<ChampFormulaire> champs{
                champTexte("code", "Code", v(u"code"), true),
                champTexte("nom", "Nom", v(u"nom"), true),
                champChoix("type", "Type de bien", optionsAvecCourant(l.types, v(u"type_bien_id"), {}), v(u"type_bien_id"), true),
                champChoix("cat", "Catégorie", optionsAvecCourant(l.categories, v(u"categorie_id"), {}), v(u"categorie_id")),
                champTexte("statut", "Statut (" + valeursJointes(statutsBien()) + ")",
                           ligne ? v(u"statut") : std::optional<QString>(QStringLiteral("disponible")), true),
                champTexte("adresse", "Adresse", v(u"adresse"), false, 2),
                champChoix("ville", "Ville", optionsAvecCourant(l.villes, v(u"ville_id"), {}), v(u"ville_id")),
                champChoix("pays", "Pays", optionsAvecCourant(l.pays, v(u"pays_id"), {}), v(u"pays_id")),
                champTexte("pieces", "Nombre de pièces", v(u"nombre_pieces")),
                champTexte("surface", "Surface (m²)", v(u"surface_m2")),
                champTexte("etage", "Étage", v(u"etage")),
                champChoix("prop", "Propriétaire", optionsAvecCourant(l.clients, proprietaire, l.proprietaire), proprietaire),
                champTexte("desc", "Description", v(u"description"), false, 2),
            };
            // No result means nothing was submitted, so the function leaves before any write.
            const auto r = ouvrirFormulaire(this, ligne ? QStringLiteral("Modifier le bien") : QStringLiteral("Nouveau bien"), champs);
            if (!r)
                return;
            SaisieBien s;
            s.code = valeurTexte(*r, "code");
            s.nom = valeurTexte(*r, "nom");
            s.typeBienId = valeurId(*r, "type");
            s.categorieId = valeurId(*r, "cat");
            // The status is typed by hand, so surrounding spaces are removed: " disponible "
            // becomes "disponible". No check against statutsBien() is made at this point.
            s.statut = valeurTexte(*r, "statut").trimmed();
            s.adresse = valeurTexte(*r, "adresse");
            s.villeId = valeurId(*r, "ville");
            s.paysId = valeurId(*r, "pays");
            s.nombrePieces = entierSaisiOuNull(valeurTexte(*r, "pieces"));
            s.surfaceM2 = decimalSaisiOuNull(valeurTexte(*r, "surface"));
            s.etage = valeurTexte(*r, "etage");
            s.description = valeurTexte(*r, "desc");
            s.proprietaireId = valeurId(*r, "prop");
            if (ligne) {
                // The id comes from the original row, not from the form, so the user cannot
                // redirect the update to another property.
                const qint64 id = lireEntier((*ligne)[u"id"]);
                executerEtRecharger([svc = service_, id, s]() mutable { return svc.modifierBien(id, s); });
            } else {
                // The confirmation text is written here, whereas modifierBien supplies its own.
                // The return is reached only if creerBien did not throw, so a failed creation does
                // not report success.
                executerEtRecharger([svc = service_, s]() mutable {
                    svc.creerBien(s);
                    return QStringLiteral("Bien créé.");
                });
            }
        });
}

// Used by the rooms panel, but run by this screen: the save goes through the screen's
// executerEtRecharger, so the whole list is reloaded afterwards. An empty chambre means a new
// room.
void EcranBiens::ouvrirFormulaireChambre(qint64 bienId, const std::optional<Ligne>& chambre)
{
    const std::optional<QString> cat = chambre ? chambre->valeur(u"categorie_id") : std::nullopt;
    lirePuis(
        this, [s = service_]() mutable { return s.optionsCategoriesBien(); },
        [this, bienId, chambre, cat](const QList<PaireIdLibelle>& categories) {
            auto v = [&](const char16_t* c) { return chambre ? chambre->valeur(c) : std::nullopt; };
            // A new room starts with capacity 1 and status "libre". When editing, the category
            // label clib goes with its id to optionsAvecCourant, so no extra query is needed for
            // it.
            const QList<ChampFormulaire> champs{
                champTexte("numero", "Numéro", v(u"numero"), true),
                champTexte("etage", "Étage", v(u"etage")),
                champTexte("cap", "Capacité", chambre ? v(u"capacite") : std::optional<QString>(QStringLiteral("1")), true),
                champTexte("prix", "Prix par défaut", v(u"prix_defaut")),
                champChoix("cat", "Catégorie", optionsAvecCourant(categories, cat, chambre ? (*chambre)[u"clib"] : QString()), cat),
                champTexte("statut", "Statut (" + valeursJointes(statutsChambre()) + ")",
                           chambre ? v(u"statut") : std::optional<QString>(QStringLiteral("libre")), true),
            };
            const auto r =
                ouvrirFormulaire(this, chambre ? QStringLiteral("Modifier la chambre") : QStringLiteral("Nouvelle chambre"), champs);
            if (!r)
                return;
            SaisieChambre s;
            // The property comes from the argument, and the form has no field for it, so editing
            // cannot move a room elsewhere.
            s.bienId = bienId;
            s.numero = valeurTexte(*r, "numero");
            // The capacity is a plain number here, unlike the optional price, so input that cannot
            // be read becomes 0: "3" gives 3, "abc" gives 0. The service receives that 0 as it is.
            s.capacite = entierSaisiOuNull(valeurTexte(*r, "cap")).value_or(0);
            s.statut = valeurTexte(*r, "statut").trimmed();
            s.categorieId = valeurId(*r, "cat");
            s.etage = valeurTexte(*r, "etage");
            s.prixDefaut = decimalSaisiOuNull(valeurTexte(*r, "prix"));
            // Stays empty for a new room. The same enregistrerChambre call serves both cases, and
            // the id alone tells them apart.
            std::optional<qint64> id;
            if (chambre)
                id = lireEntier((*chambre)[u"id"]);
            executerEtRecharger([svc = service_, s, id]() mutable { return svc.enregistrerChambre(s, id); });
        });
}

// Needs no list from the database, so the form opens directly, without lirePuis.
void EcranBiens::ouvrirNouveauPays()
{
    const auto r = ouvrirFormulaire(this, QStringLiteral("Nouveau pays"),
                                    {champTexte("code", "Code (2 lettres)", {}, true), champTexte("nom", "Nom", {}, true)});
    if (!r)
        return;
    // The two texts are extracted in the capture list, so the action owns them and does not refer
    // to r, which ends with this function.
    executerEtRecharger([svc = service_, c = valeurTexte(*r, "code"), n = valeurTexte(*r, "nom")]() mutable {
        return svc.ajouterPays(c, n);
    });
}

void EcranBiens::ouvrirNouvelleVille()
{
    // Countries are read each time the form opens, so one that was just added with "Nouveau pays"
    // can be chosen.
    lirePuis(
        this, [s = service_]() mutable { return s.optionsPays(); },
        [this](const QList<PaireIdLibelle>& pays) {
            const auto r = ouvrirFormulaire(this, QStringLiteral("Nouvelle ville"),
                                            {champTexte("code", "Code", {}, true), champTexte("libelle", "Libellé", {}, true),
                                             champChoix("pays", "Pays", versOptions(pays))});
            if (!r)
                return;
            executerEtRecharger([svc = service_, c = valeurTexte(*r, "code"), l = valeurTexte(*r, "libelle"),
                                 p = valeurId(*r, "pays")]() mutable { return svc.ajouterVille(c, l, p); });
        });
}

// ---- Rooms panel

PanneauChambres::PanneauChambres(qint64 bienId, ServiceBiensImmo service, EcranBiens* ecran, QWidget* parent)
    : QWidget(parent), bienId_(bienId), service_(service), ecran_(ecran)
{
    setObjectName(QStringLiteral("chambres_%1").arg(bienId));
    // afficher() casts this layout back to QVBoxLayout, so its type must not change without
    // changing the cast.
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(32, 0, 8, 8);
    // Placeholder shown until the first load ends; afficher() removes it together with the rest of
    // the layout.
    v->addWidget(creerPageAttente(this, 24));
    charger();
}

void PanneauChambres::charger()
{
    // The service and the id are copied into the read, which therefore uses no member of the
    // panel. Only the list of rooms is kept from the detail.
    executerAsync(
        this, [s = service_, id = bienId_]() mutable { return s.chargerDetailBien(id).chambres; },
        [this](const Lignes& l) {
            // Order matters: afficher() dereferences chambres_, and charge() comes last so that
            // its listeners find both the data and the widgets up to date.
            chambres_ = l;
            afficher();
            Q_EMIT charge();
        },
        [](std::exception_ptr) {});
}

void PanneauChambres::executerEtRecharger(std::function<QString()> action)
{
    // The success flag is ignored, so the rooms are read again after a failed action too and the
    // panel shows what is really stored.
    executerAction(this, std::move(action), [this](bool) {
        charger();
        ecran_->rechargerListe(); // its room counts
    });
}

// Rebuilds the panel from chambres_, which must hold a value. The one call, in charger(), comes
// just after the assignment.
void PanneauChambres::afficher()
{
    QLayout* ancien = layout();
    // takeAt hands over the item, and a layout item does not own its widget, so both are deleted.
    // The loop always takes index 0 because the remaining items move down, and it ends on null
    // when the layout is empty.
    while (QLayoutItem* item = ancien->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Valid because the constructor installs a QVBoxLayout and nothing in this class replaces it.
    auto* v = static_cast<QVBoxLayout*>(ancien);
    const bool gerer = aLeDroitCourant(ServiceBiensImmo::droitGerer);
    const bool supprimer = aLeDroitCourant(ServiceBiensImmo::droitSupprimer);
    for (const Ligne& c : *chambres_) {
        const qint64 id = lireEntier(c[u"id"]);
        QList<QWidget*> actions;
        // The button that ends cleaning is offered only in this state, so terminerNettoyage is not
        // called from here for a free or occupied room.
        if (c[u"statut"] == QLatin1String("nettoyage")) {
            auto* fin = bouton(QStringLiteral("Nettoyage terminé"), RoleBouton::Texte, [this, id] {
                executerEtRecharger([s = service_, id]() mutable { return s.terminerNettoyage(id); });
            });
            fin->setEnabled(gerer);
            actions << fin;
        }
        // Editing goes through the screen, which owns the form, while deletion below uses the
        // panel's own executerEtRecharger. The room is captured by value because chambres_ is
        // replaced on each load.
        actions << boutonModifierBien([this, c] { ecran_->ouvrirFormulaireChambre(bienId_, c); }, gerer);
        actions << boutonSupprimerBien([this, id] { executerEtRecharger([s = service_, id]() mutable { return s.supprimerChambre(id); }); },
                                   supprimer);
        // Null floor and price give an empty part rather than a label with no value. A room with
        // no floor, capacity 2 and no price passes "", "capacité 2", "" and its category.
        const QString sousTitre = joindreParties(
            {c.estNul(u"etage") ? QString() : traduire(QStringLiteral("étage ")) + c[u"etage"],
             traduire(QStringLiteral("capacité ")) + c[u"capacite"],
             c.estNul(u"prix_defaut") ? QString() : traduire(QStringLiteral("prix ")) + formaterMontant(lireDecimal(c[u"prix_defaut"])), c[u"clib"]});
        v->addWidget(ligneReglage(nullptr,
                                  traduire(QStringLiteral("Chambre ")) + c[u"numero"] + QStringLiteral(" — ")
                                      + traduire(libelleValeur(statutsChambre(), c[u"statut"])),
                                  sousTitre, actions));
    }
    auto* ajouter = bouton(QStringLiteral("Ajouter une chambre"), RoleBouton::Texte, [this] {
        // The form opens from the event loop, after the click handler has returned. The screen is
        // the timer's context and the id is copied, so this call reads nothing from the panel, and
        // Qt drops it if the screen is destroyed first.
        QTimer::singleShot(0, ecran_, [e = ecran_, id = bienId_] { e->ouvrirFormulaireChambre(id, std::nullopt); });
        QTimer::singleShot(400, this, [this] { charger(); });
    }, iconeKit(IconeKit::Ajouter));
    ajouter->setObjectName(QStringLiteral("ajouterChambre"));
    ajouter->setEnabled(gerer);
    v->addWidget(ajouter, 0, Qt::AlignLeft);
}

// ---- Tariffs

EcranTarifsImmo::EcranTarifsImmo(QWidget* parent, BaseDonnees& base) : OngletParametres(parent), service_(base)
{
    // There is no filter on this tab, so the read needs only its copy of the service and no lock.
    definirLecture([service = service_]() mutable { return service.listerTarifs(); }, [this](Lignes l) { lignes_ = std::move(l); });
    demarrer();
}

QWidget* EcranTarifsImmo::construireContenu()
{
    const bool gerer = aLeDroitCourant(ServiceBiensImmo::droitGerer);
    const bool supprimer = aLeDroitCourant(ServiceBiensImmo::droitSupprimer);
    auto* page = new QWidget();
    auto* colonne = colonnePage(page, 12);
    auto* nouveau = bouton(QStringLiteral("Nouveau tarif"), RoleBouton::Plein, [this] { ouvrirFormulaireTarif(std::nullopt); },
                           iconeKit(IconeKit::Ajouter, paletteCorvelle().surPrimaire));
    nouveau->setObjectName(QStringLiteral("nouveauTarif"));
    nouveau->setEnabled(gerer);
    colonne->addWidget(nouveau, 0, Qt::AlignRight);
    colonne->addWidget(
        carteListe(int(lignes_.size()),
                   [this, gerer, supprimer](int i) -> QWidget* {
                       // Copied for the same reason as in the property list: the edit button must
                       // keep its row after a reload.
                       const Ligne t = lignes_.at(i);
                       const qint64 id = lireEntier(t[u"id"]);
                       // The title is the type label and the amount, followed by the tariff's own
                       // label in brackets when it has one.
                       QString titre = traduire(libelleValeur(typesTarif(), t[u"type_tarif"])) + QStringLiteral(" — ")
                           + formaterMontant(lireDecimal(t[u"montant"]));
                       if (!t.estNul(u"libelle"))
                           titre += QStringLiteral(" (") + t[u"libelle"] + u')';
                       // The period depends on the start date: without one the text is empty. With
                       // a start and no end, an ellipsis follows the arrow to show an open period.
                       const QString periode = t.estNul(u"date_debut")
                           ? QString()
                           : formaterMoment(t[u"date_debut"]) + QStringLiteral(" → ") + (t.estNul(u"date_fin") ? QStringLiteral("…") : formaterMoment(t[u"date_fin"]));
                       const QString sousTitre = joindreParties(
                           {t[u"bnom"], t[u"cnom"], t[u"klib"],
                            t.estNul(u"categorie_client") ? QString() : traduire(QStringLiteral("client ")) + t[u"categorie_client"],
                            periode,
                            traduire(t[u"actif"] == QLatin1String("1") ? QStringLiteral("actif") : QStringLiteral("inactif"))});
                       return ligneReglage(nullptr, titre, sousTitre,
                                           {boutonModifierBien([this, t] { ouvrirFormulaireTarif(t); }, gerer),
                                            boutonSupprimerBien(
                                                [this, id] {
                                                    executerEtRecharger([s = service_, id]() mutable { return s.supprimerTarif(id); });
                                                },
                                                supprimer)});
                   },
                   traduire(QStringLiteral("Aucun tarif.")), 50),
        1);
    return page;
}

// Follows the same path as the property form, with one save call for both cases. The three lists
// are read together, so the form opens once and complete.
void EcranTarifsImmo::ouvrirFormulaireTarif(const std::optional<Ligne>& ligne)
{
    struct Listes {
        QList<PaireIdLibelle> biens, chambres, categories;
    };
    lirePuis(
        this, [s = service_]() mutable { return Listes{s.optionsBiens(), s.optionsChambres(), s.optionsCategoriesBien()}; },
        [this, ligne](const Listes& l) {
            auto v = [&](const char16_t* c) { return ligne ? ligne->valeur(c) : std::nullopt; };
            // The default applies to a new tariff only. For an existing one the stored value is
            // used even when it is null: unites_incluses starts at "1" on creation, but a null in
            // an edited row is not shown as 1.
            auto defaut = [&](const char16_t* c, const QString& d) { return ligne ? v(c) : std::optional<QString>(d); };
            // The row already carries the labels bnom, cnom and klib, which are passed with the
            // current ids. That avoids the separate lookup the property form makes for its owner.
            const QList<ChampFormulaire> champs{
                champTexte("type", "Type (" + valeursJointes(typesTarif()) + ")", defaut(u"type_tarif", "nuit"), true),
                champTexte("montant", "Montant", v(u"montant"), true),
                champTexte("libelle", "Libellé", v(u"libelle")),
                champChoix("bien", "Bien", optionsAvecCourant(l.biens, v(u"bien_id"), ligne ? (*ligne)[u"bnom"] : QString()),
                           v(u"bien_id")),
                champChoix("chambre", "Chambre",
                           optionsAvecCourant(l.chambres, v(u"chambre_id"), ligne ? (*ligne)[u"cnom"] : QString()), v(u"chambre_id")),
                champChoix("cat", "Catégorie",
                           optionsAvecCourant(l.categories, v(u"categorie_id"), ligne ? (*ligne)[u"klib"] : QString()),
                           v(u"categorie_id")),
                champTexte("unites", "Unités incluses", defaut(u"unites_incluses", "1")),
                champTexte("cc", "Catégorie de client", v(u"categorie_client")),
                champTexte("prio", "Priorité", defaut(u"priorite", "0")),
                champDate("deb", "Début", v(u"date_debut")),
                champDate("fin", "Fin", v(u"date_fin")),
                champTexte("actif", "Actif (oui / non)",
                           (!ligne || (*ligne)[u"actif"] == QLatin1String("1")) ? QStringLiteral("oui") : QStringLiteral("non")),
            };
            const auto r = ouvrirFormulaire(this, ligne ? QStringLiteral("Modifier le tarif") : QStringLiteral("Nouveau tarif"), champs);
            if (!r)
                return;
            SaisieTarif s;
            s.typeTarif = valeurTexte(*r, "type").trimmed();
            s.montant = lireDecimalSaisi(valeurTexte(*r, "montant"));
            s.bienId = valeurId(*r, "bien");
            s.chambreId = valeurId(*r, "chambre");
            s.categorieId = valeurId(*r, "cat");
            s.libelle = valeurTexte(*r, "libelle");
            s.unitesIncluses = entierSaisiOuNull(valeurTexte(*r, "unites"));
            s.categorieClient = valeurTexte(*r, "cc");
            s.priorite = entierSaisiOuNull(valeurTexte(*r, "prio"));
            s.dateDebut = valeurTexte(*r, "deb");
            s.dateFin = valeurTexte(*r, "fin");
            // Only "non" switches the tariff off, whatever its case or surrounding spaces: " NON "
            // gives false. Any other text, including an empty one, leaves it active.
            s.actif = valeurTexte(*r, "actif").trimmed().toLower() != QLatin1String("non");
            // An empty id asks enregistrerTarif for a new tariff, and a filled one designates the
            // row being edited.
            std::optional<qint64> id;
            if (ligne)
                id = lireEntier((*ligne)[u"id"]);
            executerEtRecharger([svc = service_, s, id]() mutable { return svc.enregistrerTarif(s, id); });
        });
}
