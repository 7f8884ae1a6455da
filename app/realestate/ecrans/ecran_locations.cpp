/*
 * Lists leases and starts the actions on them: creation, detail and export. charger() reads the
 * rows for the current status through lecture_, which stores them in lignes_ and ends in
 * afficherLecture(); that method rebuilds the list unless montrer() returns true, then emits
 * charge(). The text filter works on the loaded rows alone, through lignesFiltrees(). Creating a
 * lease and closing a detail both lead back to charger(), so the list is read again and not
 * patched by hand.
 */
#include "realestate/ecrans/ecran_locations.h"

#include "core/valeurs/formats_affichage.h"
#include "core/valeurs/contexte_devises.h"
#include "core/session/etat_session.h"
#include "core/donnees/executer_action.h"
#include "core/langue/traduction.h"
#include "kit/composants/barre_filtre.h"
#include "kit/composants/filtre_lignes.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/pages_etat.h"
#include "realestate/ecrans/dialogue_location.h"
#include "realestate/ecrans/outils_ecrans_immo.h"
#include "realestate/services/statuts_immo.h"
#include "kit/composants/boutons.h"
#include "kit/composants/listes_cartes.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

// The order must match the first four cells built by cellulesFiltre(), since a title and its cell
// are linked by position only.
const QStringList titresFiltreLocations{"Numero_contrat", "Statut", "Client", "Bien"};

} // namespace

EcranLocations::EcranLocations(QWidget* parent, BaseDonnees& base) : QWidget(parent), service_(base)
{
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->addWidget(lecture_.pile());

    // The page builder receives the callbacks first and returns the widgets afterwards, so
    // choixStatut_, filtre_ and zoneListe_ are still null during this call. They are filled just
    // below, before charger() starts.
    const PageListeImmo p = creerPageListeImmo(this, statutsLocation(), QStringLiteral("Nouvelle location"),
                                               [this](const std::optional<QString>& s) { definirFiltreStatut(s); },
                                               [this] { exporter(); }, [this] { ouvrirNouvelleLocation(); }, [this] { afficherListe(); });
    choixStatut_ = p.choixStatut;
    p.nouveau->setObjectName(QStringLiteral("nouvelleLocation"));
    // The right is read once, at construction, and decides whether the button can be clicked.
    p.nouveau->setEnabled(aLeDroitCourant(QStringLiteral("immobilier.locations.manage")));
    filtre_ = p.filtre;
    zoneListe_ = p.zoneListe;
    lecture_.ajouterContenu(p.page);
    charger();
}

// The read works on copies of the service and the status, so a filter change made during a read
// does not alter that read. The rows are moved into lignes_ by the first callback; the second one
// updates the display.
void EcranLocations::charger()
{
    lecture_.lire(
        this, [s = service_, statut = statut_]() mutable { return s.listerLocations(statut); },
        [this](Lignes l) { lignes_ = std::move(l); }, [this] { afficherLecture(); });
}

void EcranLocations::afficherLecture()
{
    if (!lecture_.montrer(lecture_.etat().erreur.has_value()))
        afficherListe();
    Q_EMIT charge();
}

// Used both by the status box, through the callback given in the constructor, and by outside
// callers. That is why it also sets the box, which a call from code would otherwise leave on the
// old status.
void EcranLocations::definirFiltreStatut(const std::optional<QString>& statut)
{
    statut_ = statut;
    montrerStatut(choixStatut_, statut);
    charger();
}

// The four titled cells come first, followed by every column of the row, so the same value can
// appear twice. A row of 9 columns gives 13 cells. The repeat lets free text match columns that
// have no title.
QStringList EcranLocations::cellulesFiltre(const Ligne& l)
{
    QStringList c{l[u"numero_contrat"], l[u"statut"], l[u"cnom"], l[u"bnom"]};
    for (int i = 0; i < l.taille(); ++i)
        c << l.valeurA(i).value_or(QString());
    return c;
}

Lignes EcranLocations::lignesFiltrees() const
{
    return filtrerLignes(titresFiltreLocations, [](const Ligne& l) { return cellulesFiltre(l); }, filtre_->texte(), lignes_);
}

// Empties the zone and builds it again from the filtered rows. The counters receive the rows kept
// and the rows loaded, for example 3 and 40.
void EcranLocations::afficherListe()
{
    viderZone(zoneListe_);
    const Lignes lignes = lignesFiltrees();
    filtre_->definirCompteurs(int(lignes.size()), int(lignes_.size()));
    zoneListe_->addWidget(carteListe(int(lignes.size()),
                                     [this, lignes](int i) -> QWidget* {
                                         const Ligne& l = lignes.at(i);
                                         // A null end date means an open-ended lease and is shown
                                         // as words; any other value is formatted as a date.
                                         const QString fin = l.estNul(u"date_fin") ? traduire(QStringLiteral("durée indéterminée"))
                                                                                   : formaterMoment(l[u"date_fin"]);
                                         // The amount shown is rent plus monthly charges: 800 and
                                         // 50 appear as 850, in the current money format.
                                         auto* montant = new QLabel(
                                             formaterMontant(lireDecimal(l[u"loyer_mensuel"]) + lireDecimal(l[u"charges_mensuelles"])));
                                         QFont f = montant->font();
                                         f.setBold(true);
                                         montant->setFont(f);
                                         const qint64 id = lireEntier(l[u"id"]);
                                         auto* detail = bouton(QStringLiteral("Ouvrir"), RoleBouton::Texte, [this, id] { ouvrirDetail(id); });
                                         detail->setObjectName(QStringLiteral("ouvrirLocation"));
                                         return ligneReglage(nullptr,
                                                             l[u"numero_contrat"] + QStringLiteral(" — ") + l[u"cnom"]
                                                                 + QStringLiteral(" — ") + l[u"bnom"],
                                                             formaterMoment(l[u"date_debut"]) + QStringLiteral(" → ") + fin + QStringLiteral(" • ")
                                                                 + traduire(libelleValeur(statutsLocation(), l[u"statut"])),
                                                             {montant, detail});
                                     },
                                     traduire(QStringLiteral("Aucune location.")), 50),
                          1);
}

// exec() blocks until the dialog closes, and its result is ignored, so the rows are read again
// even when the user only looked at the lease.
void EcranLocations::ouvrirDetail(qint64 id)
{
    DialogueLocation d(id, this);
    d.exec();
    charger();
}

// Exports by the status filter alone; text typed in the filter bar does not reduce the export.
void EcranLocations::exporter()
{
    // Obtained before the work starts and copied into both callbacks, which therefore report the
    // outcome without using the screen.
    const MessagerToast messager = MessagerToast::depuisContexte(this);
    executerAsync(
        this, [s = service_, statut = statut_]() mutable { return s.exporterLocations(statut); },
        [messager](const QString& chemin) { messager.afficher({QStringLiteral("Export enregistré : ") + chemin, {}, 8000}); },
        [messager](std::exception_ptr e) {
            // texteBrutErreur() sets this flag through its pointer. A business error is shown as
            // it is, while other errors get the "Export impossible" prefix.
            bool metier = false;
            const QString texte = texteBrutErreur(e, &metier);
            messager.afficher({metier ? texte : QStringLiteral("Export impossible : ") + texte, messager.couleurErreur()});
        });
}

void EcranLocations::ouvrirNouvelleLocation()
{
    struct Listes {
        QList<PaireIdLibelle> clients, biens, chauffeurs;
    };
    // The three choice lists are read first, and the form opens only in the callback because its
    // fields are built from them.
    lirePuis(
        this,
        [s = service_]() mutable { return Listes{s.choixClients(), s.choixBiensDisponibles(), s.choixChauffeursDisponibles()}; },
        [this](const Listes& l) {
            const auto r = ouvrirFormulaire(
                this, QStringLiteral("Nouvelle location"),
                {champChoix("client", "Client", versOptions(l.clients), {}, true),
                 champChoix("bien", "Bien (disponible)", versOptions(l.biens), {}, true),
                 champChoix("chauffeur", "Chauffeur (disponible)", versOptions(l.chauffeurs)),
                 champDate("debut", "Début", QString(), true),
                 champDate("fin", "Fin (vide = durée indéterminée)", QString()),
                 champTexte("loyer", "Loyer mensuel", QString(), true), champTexte("charges", "Charges mensuelles", QStringLiteral("0")),
                 champTexte("depot", "Dépôt de garantie", QStringLiteral("0")),
                 champTexte("jour", "Jour d'échéance (1 à 28)", QStringLiteral("1"), true),
                 champTexte("renouv", "Renouvellement automatique (oui / non)", QStringLiteral("non"))});
            if (!r)
                return;
            // For optional amounts, a blank field counts as 0. The rent is read directly instead,
            // so a blank rent is not turned into 0 here.
            auto montant = [&](const char* cle) {
                const QString t = valeurTexte(*r, cle);
                return t.trimmed().isEmpty() ? 0.0 : lireDecimalSaisi(t);
            };
            NouvelleLocation n;
            n.clientId = valeurId(*r, "client");
            n.bienId = valeurId(*r, "bien");
            n.chauffeurId = valeurId(*r, "chauffeur");
            n.dateDebut = valeurTexte(*r, "debut").trimmed();
            n.dateFin = r->value("fin");
            n.loyer = lireDecimalSaisi(valeurTexte(*r, "loyer"));
            n.charges = montant("charges");
            n.depot = montant("depot");
            // When entierOuNull() finds no number, the day becomes 0, which lies outside the 1 to
            // 28 given in the label.
            n.jourEcheance = entierOuNull(valeurTexte(*r, "jour").trimmed()).value_or(0);
            // Spaces and capitals are ignored: " Oui " gives true. Any other text, including an
            // empty field, gives false.
            n.renouvellementAuto = valeurTexte(*r, "renouv").trimmed().toLower() == QLatin1String("oui");
            executerAction(
                this,
                [s = service_, n]() mutable {
                    return QStringLiteral("Location %1 créée, échéancier et contrat générés.").arg(s.creerLocation(n));
                },
                [this](bool) { charger(); });
        });
}
