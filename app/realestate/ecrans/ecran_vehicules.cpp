/*
 * Shows the vehicle fleet as a searchable list and runs the form, the deletion and the detail
 * dialog from it. The screen is a stack of three pages: waiting, error, list. A read ends by
 * picking one of the last two and emitting charge(). Adding, editing, deleting and closing the
 * detail all lead back to the same read, so the list is never patched in place. The reads and
 * actions work on copies of the service, and their callbacks update the widgets.
 */
#include "realestate/ecrans/ecran_vehicules.h"

#include "core/session/etat_session.h"
#include "core/donnees/executer_action.h"
#include "core/langue/traduction.h"
#include "kit/composants/boutons_confirmes.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/pages_etat.h"
#include "kit/composants/style_application.h"
#include "realestate/ecrans/dialogue_fiche_vehicule.h"
#include "realestate/ecrans/outils_ecrans_immo.h"
#include "kit/composants/boutons.h"
#include "kit/composants/listes_cartes.h"
#include "kit/composants/mise_en_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Guards the creation and edit buttons, and is also one part of the deletion check.
const QString droitVehicules = QStringLiteral("immobilier.vehicules.manage");

} // namespace

EcranVehicules::EcranVehicules(QWidget* parent, BaseDonnees& base) : QWidget(parent), service_(base)
{
    // The order of insertion matters: charger() selects pages by number, 0 for waiting, 1 for the
    // error text, 2 for the list. A page added in between would shift them.
    pile_ = new QStackedLayout(this);
    pile_->addWidget(creerPageAttente(this));
    texteErreur_ = creerTexteErreurCentre(this, QStringLiteral("erreurVehicules"));
    pile_->addWidget(texteErreur_);

    auto* page = new QWidget(this);
    auto* colonne = colonnePage(page, 8);
    recherche_ = new QLineEdit(page);
    recherche_->setObjectName(QStringLiteral("recherche"));
    recherche_->setFixedWidth(260);
    recherche_->setPlaceholderText(traduire(QStringLiteral("Immatriculation, marque ou modèle")));
    recherche_->addAction(iconeKit(IconeKit::Recherche), QLineEdit::LeadingPosition);
    // The search runs on Enter, not on each keystroke.
    connect(recherche_, &QLineEdit::returnPressed, this, [this] { charger(); });
    auto* nouveau = bouton(QStringLiteral("Nouveau véhicule"), RoleBouton::Plein, [this] { ouvrirFormulaireVehicule(std::nullopt); },
                           iconeKit(IconeKit::Ajouter, paletteCorvelle().surPrimaire));
    nouveau->setObjectName(QStringLiteral("nouveauVehicule"));
    // This right is checked once, when the screen is built; those of the row buttons are checked
    // again at each redraw of the list.
    nouveau->setEnabled(aLeDroitCourant(droitVehicules));
    auto* outils = new QHBoxLayout();
    outils->addWidget(recherche_);
    outils->addStretch();
    outils->addWidget(nouveau);
    colonne->addLayout(outils);
    auto* hote = new QWidget(page);
    zoneListe_ = new QVBoxLayout(hote);
    zoneListe_->setContentsMargins(0, 0, 0, 0);
    colonne->addWidget(hote, 1);
    pile_->addWidget(page);
    charger();
}

// Reads the list with the search text as it stands at the time of the call. The stack is not put
// back on the waiting page, so during a reload the previous list or error stays visible, and
// chargement_ stays false after the first read.
void EcranVehicules::charger()
{
    executerAsync(
        this, [s = service_, q = recherche_->text()]() mutable { return s.listerVehicules(q); },
        [this](const Lignes& l) {
            // lignes_ must be replaced before afficherListe(), which builds the rows from it.
            // Clearing erreur_ lets a successful reload recover from an earlier failure.
            lignes_ = l;
            erreur_.reset();
            chargement_ = false;
            afficherListe();
            pile_->setCurrentIndex(2);
            Q_EMIT charge();
        },
        [this](std::exception_ptr e) {
            // lignes_ is left as it was, so after a failed reload lignes() still returns the rows
            // of the last successful read, and erreur() tells the two cases apart.
            erreur_ = QStringLiteral("Lecture impossible : ") + texteBrutErreur(e);
            chargement_ = false;
            texteErreur_->setText(*erreur_);
            pile_->setCurrentIndex(1);
            Q_EMIT charge();
        });
}

void EcranVehicules::afficherListe()
{
    // A layout item does not own its widget, so both have to be deleted; removing the item alone
    // would leave the old list on screen.
    while (QLayoutItem* item = zoneListe_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const bool gestion = aLeDroitCourant(droitVehicules);
    // Deletion is checked against the two rights joined by '|', whereas editing is checked against
    // the management right alone.
    const bool suppression = aLeDroitCourant(droitVehicules + QStringLiteral("|immobilier.vehicules.supprimer"));
    zoneListe_->addWidget(
        carteListe(int(lignes_.size()),
                   [this, gestion, suppression](int i) -> QWidget* {
                       // The row is copied because the edit button keeps it: a reload replaces
                       // lignes_ while the form may still need these values. The other callbacks
                       // keep just the id.
                       const Ligne l = lignes_.at(i);
                       const qint64 id = lireEntier(l[u"id"]);
                       auto* modifier = boutonIcone(iconeKit(IconeKit::Modifier), traduire(QStringLiteral("Modifier")),
                                                    [this, l] { ouvrirFormulaireVehicule(l); });
                       modifier->setEnabled(gestion);
                       // Without the right, the button receives an empty function instead of a
                       // deletion callback, so there is nothing for it to run.
                       auto* supprimerBouton = new BoutonIconeConfirme(iconeKit(IconeKit::Supprimer, couleurErreur()), QStringLiteral("Supprimer"),
                                                                       suppression ? std::function<void()>([this, id] { supprimer(id); })
                                                                                   : std::function<void()>());
                       supprimerBouton->setObjectName(QStringLiteral("supprimerVehicule"));
                       // The driver's name is trimmed before the test, so a vehicle without a
                       // driver gives an empty part rather than the word "chauffeur " followed by
                       // nothing.
                       auto* ligne = ligneReglage(nullptr, l[u"immatriculation"] + QStringLiteral(" — ") + l[u"marque"] + u' ' + l[u"modele"],
                                                  joindreParties({libelleTraduit(statutsBien(), l[u"bstatut"]), texteKilometrage(l[u"kilometrage"]),
                                                                  libelleTraduit(libellesCarburant(), l[u"carburant"]),
                                                                  l[u"cnom"].trimmed().isEmpty()
                                                                      ? QString()
                                                                      : traduire(QStringLiteral("chauffeur ")) + l[u"cnom"].trimmed()}),
                                                  {modifier, supprimerBouton});
                       return new LigneCliquable(ligne, [this, id] { ouvrirFiche(id); });
                   },
                   traduire(QStringLiteral("Aucun véhicule.")), 50),
        1);
}

// exec() blocks until the dialog closes. The list is then read again whatever the result, since
// the dialog works on the vehicle shown here.
void EcranVehicules::ouvrirFiche(qint64 id)
{
    DialogueFicheVehicule d(id, service_, utilisateurCourant(), this);
    d.exec();
    charger();
}

// The outcome flag is ignored: the list is read again in either case, so it shows what the
// database really holds.
void EcranVehicules::supprimer(qint64 id)
{
    executerAction(this, [s = service_, id]() mutable { return s.supprimerVehicule(id); }, [this](bool) { charger(); });
}

// Works in three steps: read the choices, show the form, then save. The row is copied into the
// callback, because the form opens after this method may have returned.
void EcranVehicules::ouvrirFormulaireVehicule(const std::optional<Ligne>& ligne)
{
    struct Listes {
        QList<PaireIdLibelle> chauffeurs, marques;
    };
    lirePuis(
        this, [s = service_]() mutable { return Listes{s.optionsChauffeursDisponibles(), s.optionsMarquesActives()}; },
        [this, ligne](const Listes& l) {
            // Gives the current value of a column when editing and an empty text for a new
            // vehicle, so one list of fields serves both cases.
            const auto val = [&](const char* c) { return ligne ? (*ligne)[QString::fromLatin1(c)] : QString(); };
            // The active brands serve as a hint in the field's label: with brands A and B it reads
            // "Marque (A / B)". The field itself stays free text, as do fuel and transmission.
            QStringList marques;
            for (const PaireIdLibelle& m : l.marques)
                marques << m.libelle;
            // No selection for a new vehicle or a null driver column. Otherwise the id is kept as
            // text, the form in which the choice field takes it.
            const std::optional<QString> chauffeur = ligne && !ligne->estNul(u"chauffeur_attitre_id")
                ? std::optional<QString>((*ligne)[u"chauffeur_attitre_id"])
                : std::nullopt;
            // The read returns available drivers, and the one already assigned to this vehicle may
            // not be among them. optionsAvecCourant therefore also receives the current id and
            // name.
            const auto r = ouvrirFormulaire(
                this, ligne ? QStringLiteral("Modifier le véhicule") : QStringLiteral("Nouveau véhicule"),
                {champTexte("immatriculation", "Immatriculation", val("immatriculation"), true),
                 champTexte("marque", QStringLiteral("Marque (") + marques.join(QStringLiteral(" / ")) + u')', val("marque"), true),
                 champTexte("modele", "Modèle", val("modele"), true), champTexte("annee", "Année", val("annee")),
                 champTexte("couleur", "Couleur", val("couleur")), champTexte("numero_chassis", "N° de châssis", val("numero_chassis")),
                 champTexte("kilometrage", "Kilométrage", val("kilometrage")),
                 champTexte("carburant", QStringLiteral("Carburant (") + carburantsVehicule.join(QStringLiteral(" / ")) + u')', val("carburant")),
                 champTexte("transmission", QStringLiteral("Transmission (") + transmissionsVehicule.join(QStringLiteral(" / ")) + u')',
                            val("transmission")),
                 champTexte("nombre_places", "Nombre de places", val("nombre_places")),
                 champTexte("prix_vente_suggere", "Prix de vente suggéré", val("prix_vente_suggere")),
                 champChoix("chauffeur_attitre_id", "Chauffeur attitré",
                            optionsAvecCourant(l.chauffeurs, chauffeur, ligne ? (*ligne)[u"cnom"].trimmed() : QString()), chauffeur)});
            // Nothing comes back when the form is dismissed, and then nothing is written or
            // reloaded.
            if (!r)
                return;
            // The presence of an id decides between update and creation in the action below.
            const std::optional<qint64> id = ligne ? std::optional<qint64>(lireEntier((*ligne)[u"id"])) : std::nullopt;
            executerAction(
                this,
                [s = service_, id, v = *r]() mutable {
                    // Both paths must return the same type, the message for the user. Creation has
                    // a fixed one, while the update passes on the text given by the service.
                    if (!id) {
                        s.creerVehicule(v);
                        return QStringLiteral("Véhicule ajouté au parc.");
                    }
                    return s.modifierVehicule(*id, v);
                },
                [this](bool) { charger(); });
        });
}
