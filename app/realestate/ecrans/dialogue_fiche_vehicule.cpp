/*
 * Shows the record of one vehicle in a modal dialog: a heading line, one section per kind of
 * history, then a row of action buttons. charger() reads the whole detail at once, and afficher()
 * rebuilds body and buttons from fiche_, the last detail read with success. An action opens a form
 * whose save function calls the service; when the form returns a result, charger() runs again, so
 * the screen isn't patched by hand. gestion_, worked out once in the constructor, turns the
 * writing actions on or off. Actions whose form has a choice list read its options before opening
 * it.
 */
#include "realestate/ecrans/dialogue_fiche_vehicule.h"

#include "core/valeurs/formats_affichage.h"
#include "kit/documents/resultat_rapport.h"
#include "realestate/services/service_ventes_immo.h"
#include "core/donnees/async.h"
#include "core/valeurs/contexte_devises.h"
#include "core/valeurs/dates_iso.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/langue/traduction.h"
#include "kit/composants/boutons_confirmes.h"
#include "kit/composants/pages_etat.h"
#include "realestate/ecrans/dialogue_documents_immo.h"
#include "realestate/ecrans/outils_ecrans_immo.h"
#include "kit/composants/boutons.h"
#include "kit/composants/listes_cartes.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Without this right the record can still be read; only the actions that write are turned off.
const QString droitGestion = QStringLiteral("immobilier.vehicules.manage");

ChampFormulaire champNombre(const QString& cle, const QString& libelle, NatureChamp nature, const std::optional<QString>& initial = {},
                            bool requis = false)
{
    // champTexte() sets up the common parts and only the nature changes afterwards. The value
    // still comes back through valeurTexte() as text, so each save function converts it.
    ChampFormulaire c = champTexte(cle, libelle, initial, requis);
    c.nature = nature;
    return c;
}

QString montant(const Ligne& l, QStringView colonne)
{
    return formaterMontant(lireDecimal(l[colonne]));
}

// Two decimals at most, as the interface writes numbers: 7,25, 8.
QString nombreCourt(double v)
{
    // Rounds to hundredths before formatting: 7.254 becomes 725.4, then 725, then 7.25.
    return formaterQuantiteAffichee(std::round(v * 100) / 100);
}

// A stored mileage of the row as the interface writes numbers, "—" when none.
QString kilometres(const Ligne& l, QStringView colonne)
{
    // Null and empty text both count as no reading, while a stored 0 is a value and is shown as a
    // number.
    return l.estNul(colonne) || l[colonne].isEmpty() ? QStringLiteral("—") : formaterNombre(lireDecimal(l[colonne]), 0);
}

} // namespace

// gestion_ is worked out from the member utilisateur_, because the parameter has been moved from
// by then. Members are initialised in the order of their declaration, so utilisateur_ must stay
// declared before gestion_.
DialogueFicheVehicule::DialogueFicheVehicule(qint64 vehiculeId, ServiceAlertesVehicules service, UtilisateurConnecte utilisateur,
                                             QWidget* parent)
    : QDialog(parent), id_(vehiculeId), service_(service), utilisateur_(std::move(utilisateur)),
      gestion_(montrerSelonDroit(utilisateur_, droitGestion))
{
    setObjectName(QStringLiteral("dialogueFicheVehicule"));
    setModal(true);
    auto* colonne = new QVBoxLayout(this);
    auto* corps = new QWidget(this);
    corps->setObjectName(QStringLiteral("corpsFiche"));
    // Just enough for the waiting indicator: afficher() enlarges the box to 700 by 560, and a
    // failed first load to 420 by 120.
    corps->setFixedSize(120, 80);
    pile_ = new QStackedLayout(corps);
    // Page 0 of the stack; the scroll area added below is page 1, the index both outcomes of a
    // load switch to.
    pile_->addWidget(creerPageAttente(corps));
    // Needs no parent here: setWidget() makes the scroll area its owner.
    auto* contenu = new QWidget();
    zone_ = new QVBoxLayout(contenu);
    zone_->setSpacing(4);
    auto* defilement = new QScrollArea(corps);
    defilement->setWidgetResizable(true);
    defilement->setFrameShape(QFrame::NoFrame);
    defilement->setWidget(contenu);
    pile_->addWidget(defilement);
    colonne->addWidget(corps, 1);
    actions_ = new QWidget(this);
    // A placeholder that the first finished load deletes and replaces. The bar stays hidden until
    // then, so no empty strip shows under the indicator.
    new QHBoxLayout(actions_);
    actions_->layout()->setContentsMargins(0, 0, 0, 0);
    actions_->hide();
    colonne->addWidget(actions_);
    charger();
}

void DialogueFicheVehicule::charger()
{
    // Taken before the read starts and copied into the failure callback, which shows its toast
    // through it.
    const MessagerToast messager = MessagerToast::depuisContexte(this);
    executerAsync(
        this, [s = service_, id = id_]() mutable { return s.chargerFicheVehicule(id); },
        [this](const FicheVehicule& f) {
            fiche_ = f;
            afficher();
            Q_EMIT charge();
        },
        [this, messager](std::exception_ptr e) {
            // fiche_ is filled only by a successful load, so it tells a failed reload from a
            // failed first load.
            if (fiche_) {
                // A reload failed: the previous detail stays.
                messager.afficher({texteErreur(e), messager.couleurErreur()});
                Q_EMIT charge();
                return;
            }
            // The first load failed: the reason in place of the indicator, and "Fermer".
            auto* corps = findChild<QWidget*>(QStringLiteral("corpsFiche"));
            corps->setFixedSize(420, 120);
            while (QLayoutItem* item = zone_->takeAt(0)) {
                delete item->widget();
                delete item;
            }
            // The flag set by texteBrutErreur() marks a business message, which goes through the
            // translation; the text of another error is shown as it comes.
            bool metier = false;
            const QString raison = texteBrutErreur(e, &metier);
            auto* texte = texteLigneImmo(traduire(QStringLiteral("Lecture impossible : ")) + (metier ? traduire(raison) : raison));
            texte->setObjectName(QStringLiteral("erreurFiche"));
            zone_->addWidget(texte);
            zone_->addStretch();
            pile_->setCurrentIndex(1);
            // A widget keeps the layout it has, so the old one must be deleted before a new one
            // can be installed. Deleting a layout leaves its widgets alive, which is why the
            // children are deleted in a second step.
            delete actions_->layout();
            // Direct children only: a recursive search would also list their own children, which
            // are already destroyed with them, and delete those twice.
            qDeleteAll(actions_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
            auto* barre = new QHBoxLayout(actions_);
            barre->setContentsMargins(0, 0, 0, 0);
            barre->addStretch();
            auto* fermer = bouton(QStringLiteral("Fermer"), RoleBouton::Texte, [this] { accept(); });
            fermer->setParent(actions_);
            barre->addWidget(fermer);
            actions_->show();
            // The body has just changed size, so the dialog is fitted around it again.
            adjustSize();
            Q_EMIT charge();
        });
}

QPushButton* DialogueFicheVehicule::boutonAction(const QString& libelle) const
{
    // Buttons are matched on the text they show, so the label is given in French and translated
    // before comparing. The result is null when no button carries it, which is the case for every
    // label until the first load ends.
    for (QPushButton* b : actions_->findChildren<QPushButton*>())
        if (b->text() == traduire(libelle))
            return b;
    return nullptr;
}

// `ligne` is called at once, for 0 up to nombre - 1, and isn't kept. That is what lets the row
// functions in afficher() capture its local variables by reference.
void DialogueFicheVehicule::section(const QString& titre, int nombre, const std::function<QWidget*(int)>& ligne)
{
    zone_->addWidget(separateurImmo());
    auto* tete = texteLigneImmo(traduire(titre), true);
    tete->setObjectName(QStringLiteral("titreSection"));
    zone_->addWidget(tete);
    // An empty history keeps its heading and shows a dash under it, so the sections stay the same
    // from one vehicle to the next.
    if (nombre == 0)
        zone_->addWidget(texteLigneImmo(QStringLiteral("—")));
    for (int i = 0; i < nombre; ++i)
        zone_->addWidget(ligne(i));
}

void DialogueFicheVehicule::afficher()
{
    // Requires fiche_ to be set, which charger() does just before calling. `f` and `v` refer to
    // the stored detail and hold only until the next load replaces it, so button actions must not
    // capture them.
    const FicheVehicule& f = *fiche_;
    const Ligne& v = f.vehicule;
    setWindowTitle(v[u"immatriculation"] + QStringLiteral(" — ") + v[u"marque"] + u' ' + v[u"modele"]);
    findChild<QWidget*>(QStringLiteral("corpsFiche"))->setFixedSize(700, 560);
    // The rows of the previous load, or the error text of a failed first one, go before the new
    // ones are added.
    while (QLayoutItem* item = zone_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    QString tete = traduire(libelleValeur(statutsBien(), v[u"bstatut"])) + QStringLiteral(" • ") + texteKilometrage(v[u"kilometrage"])
        + QStringLiteral(" • ") + libelleTraduit(libellesCarburant(), v[u"carburant"]) + u' '
        + libelleTraduit(libellesTransmission(), v[u"transmission"]) + QStringLiteral(" • ") + v[u"couleur"];
    // The name is tested after trimming, so a name made of spaces doesn't leave the word
    // "chauffeur" with nothing behind it.
    if (!v[u"cnom"].trimmed().isEmpty())
        tete += QStringLiteral(" • ") + traduire(QStringLiteral("chauffeur ")) + v[u"cnom"].trimmed();
    auto* ligneTete = texteLigneImmo(tete);
    ligneTete->setObjectName(QStringLiteral("enteteFiche"));
    zone_->addWidget(ligneTete);
    // Without an average there is no line at all, so a missing figure can't be taken for a
    // consumption of zero.
    if (f.consommation) {
        auto* conso = texteLigneImmo(traduire(QStringLiteral("Consommation moyenne : ")) + nombreCourt(*f.consommation) + QStringLiteral(" L/100 km"),
                                     true);
        conso->setObjectName(QStringLiteral("consommation"));
        zone_->addWidget(conso);
    }
    // The return type is written out so that the short row functions below yield the QWidget* that
    // section() expects.
    const auto texte = [](const QString& t) -> QWidget* { return texteLigneImmo(t); };
    section(QStringLiteral("Achats"), int(f.achats.size()), [&](int i) {
        const Ligne& a = f.achats[i];
        return texte(formaterMoment(a[u"date_achat"]) + QStringLiteral(" — ") + montant(a, u"prix_achat") + u' ' + a[u"fnom"] + u' '
                     + a[u"numero_facture_fournisseur"]);
    });
    section(QStringLiteral("Ventes"), int(f.ventes.size()), [&](int i) {
        const Ligne& s = f.ventes[i];
        return texte(formaterMoment(s[u"date_vente"]) + QStringLiteral(" — ") + s[u"cnom"] + QStringLiteral(" — ") + montant(s, u"prix_vente")
                     + QStringLiteral(" (") + traduire(libelleStatutVente(s[u"statut"])) + u')');
    });
    section(QStringLiteral("Assurances"), int(f.assurances.size()), [&](int i) {
        const Ligne& a = f.assurances[i];
        return texte(a[u"compagnie"] + QStringLiteral(" n°") + a[u"numero_police"] + QStringLiteral(" : ") + formaterMoment(a[u"date_debut"])
                     + QStringLiteral(" → ") + formaterMoment(a[u"date_fin"]));
    });
    section(QStringLiteral("Visites techniques"), int(f.visites.size()), [&](int i) {
        const Ligne& t = f.visites[i];
        return texte(formaterMoment(t[u"date_visite"]) + QStringLiteral(" → exp. ") + formaterMoment(t[u"date_expiration"]) + QStringLiteral(" (") + libelleTraduit(resultatsVisiteVehicule(), t[u"resultat"]) + u')');
    });
    section(QStringLiteral("Pleins de carburant"), int(f.pleins.size()), [&](int i) {
        const Ligne& p = f.pleins[i];
        return texte(formaterMoment(p[u"date_plein"]) + QStringLiteral(" — ") + texteKilometrage(p[u"kilometrage"]) + QStringLiteral(" — ")
                     + formaterQuantiteAffichee(lireDecimal(p[u"quantite_litres"])) + QStringLiteral(" L — ") + montant(p, u"prix"));
    });
    section(QStringLiteral("Incidents"), int(f.incidents.size()), [&](int i) -> QWidget* {
        const Ligne& n = f.incidents[i];
        QString sousTitre = libelleTraduit(statutsIncidentVehicule(), n[u"statut"]);
        // A null cost means none was recorded and adds nothing; a stored 0 is still shown as an
        // amount.
        if (!n.estNul(u"cout_reparation"))
            sousTitre += traduire(QStringLiteral(" • réparation ")) + montant(n, u"cout_reparation");
        QList<QWidget*> boutons;
        // Tested as "not closed", so an incident in any other state offers the button.
        if (n[u"statut"] != u"cloture") {
            // The id is copied out of the row because the click comes after this function has
            // returned, when the reference `n` is gone.
            const qint64 idIncident = lireEntier(n[u"id"]);
            // Without the management right the button is still created, but receives an empty
            // function in place of the action.
            auto* b = new BoutonTexteConfirme(QStringLiteral("Clôturer"), gestion_ ? std::function<void()>([this, idIncident] {
                cloturerIncident(idIncident);
            })
                                                                                 : std::function<void()>());
            b->setObjectName(QStringLiteral("cloturerIncident"));
            boutons << b;
        }
        return ligneReglage(nullptr, formaterMoment(n[u"date_incident"]) + QStringLiteral(" — ") + n[u"description"], sousTitre, boutons);
    });
    section(QStringLiteral("Essais"), int(f.essais.size()), [&](int i) -> QWidget* {
        const Ligne& e = f.essais[i];
        QList<QWidget*> boutons;
        // Unlike incidents, the test looks for the one open state: any other result, known or not,
        // gives no button.
        if (e[u"resultat"] == u"en_cours") {
            const qint64 idEssai = lireEntier(e[u"id"]);
            auto* b = new BoutonTexteConfirme(QStringLiteral("Clôturer"),
                                              gestion_ ? std::function<void()>([this, idEssai] { cloturerEssai(idEssai); }) : std::function<void()>());
            b->setObjectName(QStringLiteral("cloturerEssai"));
            boutons << b;
        }
        // A drive without a return mileage ends its range with the dash, as in "→ — km".
        return ligneReglage(nullptr, formaterMoment(e[u"date_essai"]) + QStringLiteral(" — ") + e[u"cnom"],
                            libelleTraduit(resultatsEssaiVehicule(), e[u"resultat"]) + QStringLiteral(" • ") + kilometres(e, u"km_depart")
                                + QStringLiteral(" → ") + kilometres(e, u"km_retour") + QStringLiteral(" km"),
                            boutons);
    });
    // Pushes the sections to the top when they don't fill the scroll area.
    zone_->addStretch();
    pile_->setCurrentIndex(1);

    // Same order as after a failed first load: the layout first, then the buttons it held. The
    // whole bar is remade at each load, so the buttons don't pile up and their captured values are
    // fresh.
    delete actions_->layout();
    qDeleteAll(actions_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    auto* barre = new QHBoxLayout(actions_);
    barre->setContentsMargins(0, 0, 0, 0);
    // Capturing by reference is enough for this helper, which is used only inside this call. The
    // actions outlive it in their buttons, so they capture `this` or copies.
    auto ajouter = [&](const QString& libelle, std::function<void()> action, bool actif) {
        auto* b = bouton(libelle, RoleBouton::Texte, std::move(action));
        b->setParent(actions_);
        b->setEnabled(actif);
        barre->addWidget(b);
    };
    ajouter(QStringLiteral("Achat"), [this] { ajouterAchat(); }, gestion_);
    ajouter(QStringLiteral("Assurance"), [this] { ajouterAssurance(); }, gestion_);
    ajouter(QStringLiteral("Visite technique"), [this] { ajouterVisiteTechnique(); }, gestion_);
    ajouter(QStringLiteral("Plein"), [this] { ajouterPlein(); }, gestion_);
    ajouter(QStringLiteral("Incident"), [this] { declarerIncident(); }, gestion_);
    ajouter(QStringLiteral("Essai"), [this] { ajouterEssai(); }, gestion_);
    // Enabled without the management right, because the documents dialog tests its own right
    // before offering to add or delete. The registration is copied, since the button outlives `v`.
    ajouter(
        QStringLiteral("Documents"),
        [this, immat = v[u"immatriculation"]] { ouvrirDocumentsImmo(this, QStringLiteral("vehicule"), immat, id_); }, true);
    // The stretch separates the actions on the left from "Fermer" on the right; the order of the
    // calls is the order on screen.
    barre->addStretch();
    ajouter(QStringLiteral("Fermer"), [this] { accept(); }, true);
    actions_->show();
    adjustSize();
}

// Each form saves through its operation; a refusal keeps it open with what was
// typed, and the detail reloads once it is saved.
void DialogueFicheVehicule::ajouterAchat()
{
    // The suppliers are read at each opening, so one created since the last time is offered too.
    lirePuis(
        this, [s = service_]() mutable { return s.optionsFournisseurs(); },
        [this](const QList<PaireIdLibelle>& fournisseurs) {
            // A short key is all that ties a field to its use: "p" is declared with the field and
            // read back in the save function. The two must match exactly.
            const auto r = ouvrirFormulaire(
                this, QStringLiteral("Enregistrer un achat"),
                {champChoix("f", "Fournisseur", versOptions(fournisseurs)), champNombre("p", "Prix d'achat", NatureChamp::Decimal, {}, true),
                 champDate("d", "Date d'achat", dateDuJourIso(), true), champTexte("n", "N° de facture fournisseur"),
                 champTexte("no", "Notes")},
                [s = service_, id = id_](const ValeursFormulaire& v) mutable {
                    // The price is a required field and is read as a plain decimal. Optional
                    // amounts in the other forms go through decimalSaisiOuNull(), which can say
                    // that nothing was entered.
                    return s.enregistrerAchat(id, valeurId(v, "f"), lireDecimalSaisi(valeurTexte(v, "p")), valeurTexte(v, "d"),
                                              valeurTexte(v, "n"), valeurTexte(v, "no"));
                });
            // A result means the save went through; a cancelled form gives none and leaves the
            // screen as it is, without a read.
            if (r)
                charger();
        });
}

void DialogueFicheVehicule::ajouterAssurance()
{
    // There are no options to fetch, so the form opens at once. Both dates are required but start
    // empty, whereas a purchase proposes today.
    const auto r = ouvrirFormulaire(
        this, QStringLiteral("Ajouter une assurance"),
        {champTexte("c", "Compagnie", {}, true), champTexte("p", "N° de police", {}, true), champDate("d", "Début", {}, true),
         champDate("f", "Fin", {}, true), champNombre("m", "Montant", NatureChamp::Decimal), champTexte("t", "Couverture"),
         champNombre("fr", "Franchise", NatureChamp::Decimal)},
        [s = service_, id = id_](const ValeursFormulaire& v) mutable {
            // Amount and excess are optional, so both are passed as values that may be null.
            return s.ajouterAssurance(id, valeurTexte(v, "c"), valeurTexte(v, "p"), valeurTexte(v, "d"), valeurTexte(v, "f"),
                                      decimalSaisiOuNull(valeurTexte(v, "m")), valeurTexte(v, "t"), decimalSaisiOuNull(valeurTexte(v, "fr")));
        });
    if (r)
        charger();
}

void DialogueFicheVehicule::ajouterVisiteTechnique()
{
    // The result is typed as text: the label lists the codes of resultatsVisiteTechnique and the
    // field starts at "favorable".
    const auto r = ouvrirFormulaire(
        this, QStringLiteral("Ajouter une visite technique"),
        {champDate("d", "Date", {}, true), champDate("e", "Expiration", {}, true), champTexte("c", "Centre"),
         champTexte("r", QStringLiteral("Résultat (") + resultatsVisiteTechnique.join(QStringLiteral(" / ")) + u')', QStringLiteral("favorable"),
                    true),
         champNombre("co", "Coût", NatureChamp::Decimal), champTexte("o", "Observations")},
        [s = service_, id = id_](const ValeursFormulaire& v) mutable {
            // Only the result is trimmed, because it is a code: " favorable " is sent as
            // "favorable".
            return s.ajouterVisiteTechnique(id, valeurTexte(v, "d"), valeurTexte(v, "e"), valeurTexte(v, "c"), valeurTexte(v, "r").trimmed(),
                                            decimalSaisiOuNull(valeurTexte(v, "co")), valeurTexte(v, "o"));
        });
    if (r)
        charger();
}

void DialogueFicheVehicule::ajouterPlein()
{
    lirePuis(
        this, [s = service_]() mutable { return s.optionsChauffeurs(); },
        [this](const QList<PaireIdLibelle>& chauffeurs) {
            const auto r = ouvrirFormulaire(
                this, QStringLiteral("Plein de carburant"),
                {champChoix("ch", "Chauffeur", versOptions(chauffeurs)), champDate("d", "Date", dateDuJourIso(), true),
                 champNombre("k", "Kilométrage", NatureChamp::Entier, {}, true), champNombre("l", "Litres", NatureChamp::Decimal, {}, true),
                 champNombre("p", "Prix", NatureChamp::Decimal, {}, true), champTexte("s", "Station")},
                [s = service_, id = id_](const ValeursFormulaire& v) mutable {
                    // A mileage that can't be read as a whole number is sent as -1. A 0 in its
                    // place would pass for a real reading, that of a new vehicle.
                    return s.enregistrerPlein(id, valeurId(v, "ch"), valeurTexte(v, "d"), entierSaisiOuNull(valeurTexte(v, "k")).value_or(-1),
                                              lireDecimalSaisi(valeurTexte(v, "l")), lireDecimalSaisi(valeurTexte(v, "p")), valeurTexte(v, "s"));
                });
            if (r)
                charger();
        });
}

void DialogueFicheVehicule::declarerIncident()
{
    // The drivers come from the same service call as for a fill-up, and the choice isn't marked as
    // required.
    lirePuis(
        this, [s = service_]() mutable { return s.optionsChauffeurs(); },
        [this](const QList<PaireIdLibelle>& chauffeurs) {
            const auto r = ouvrirFormulaire(
                this, QStringLiteral("Déclarer un incident"),
                {champChoix("ch", "Chauffeur", versOptions(chauffeurs)), champDateHeure("d", "Date (vide = maintenant)"),
                 champTexte("l", "Lieu"), champTexte("de", "Description", {}, true, 3), champTexte("do", "Dommages"),
                 champNombre("c", "Coût de réparation", NatureChamp::Decimal)},
                [s = service_, id = id_](const ValeursFormulaire& v) mutable {
                    // A blank date isn't replaced by the current time here: the text goes to the
                    // service as it stands, and the label tells the user what blank means.
                    return s.declarerIncident(id, valeurId(v, "ch"), valeurTexte(v, "d"), valeurTexte(v, "l"), valeurTexte(v, "de"),
                                              valeurTexte(v, "do"), decimalSaisiOuNull(valeurTexte(v, "c")));
                });
            if (r)
                charger();
        });
}

void DialogueFicheVehicule::ajouterEssai()
{
    // Groups the two lists so that one read brings both back and the form opens once, with its two
    // choices filled.
    struct Listes {
        QList<PaireIdLibelle> clients, chauffeurs;
    };
    lirePuis(
        this, [s = service_]() mutable { return Listes{s.optionsClients(), s.optionsChauffeurs()}; },
        [this](const Listes& l) {
            // Taken when the lists arrive, from the last detail read, to propose the known mileage
            // as the departure value; the field starts empty if there is no detail. The user can
            // change it.
            const QString km = fiche_ ? fiche_->vehicule[u"kilometrage"] : QString();
            const auto r = ouvrirFormulaire(
                this, QStringLiteral("Nouvel essai"),
                {champChoix("c", "Client", versOptions(l.clients), {}, true), champChoix("ch", "Chauffeur", versOptions(l.chauffeurs)),
                 champDateHeure("d", "Date (vide = maintenant)"), champNombre("k", "Km de départ", NatureChamp::Entier, km),
                 champTexte("o", "Observations")},
                [s = service_, id = id_](const ValeursFormulaire& v) mutable {
                    // The departure mileage is optional, so a blank field is passed on as null and
                    // not as -1.
                    return s.creerEssai(id, valeurId(v, "c"), valeurId(v, "ch"), valeurTexte(v, "d"), entierSaisiOuNull(valeurTexte(v, "k")),
                                        valeurTexte(v, "o"));
                });
            if (r)
                charger();
        });
}

void DialogueFicheVehicule::cloturerIncident(qint64 idIncident)
{
    // The field starts empty even when a cost is already recorded; the label tells the user that
    // leaving it so changes nothing. Blank is passed as null, which keeps it distinct from a typed
    // 0.
    const auto r = ouvrirFormulaire(this, QStringLiteral("Clôturer l'incident"),
                                    {champNombre("c", "Coût de réparation (vide = inchangé)", NatureChamp::Decimal)},
                                    [s = service_, idIncident](const ValeursFormulaire& v) mutable {
                                        return s.cloturerIncident(idIncident, decimalSaisiOuNull(valeurTexte(v, "c")));
                                    });
    if (r)
        charger();
}

void DialogueFicheVehicule::cloturerEssai(qint64 idEssai)
{
    // The return mileage is required and gets no proposed value, unlike the departure one. The
    // label lists the codes of resultatsEssaiClos, and the result starts at "concluant".
    const auto r = ouvrirFormulaire(
        this, QStringLiteral("Clôturer l'essai"),
        {champNombre("k", "Km de retour", NatureChamp::Entier, {}, true),
         champTexte("r", QStringLiteral("Résultat (") + resultatsEssaiClos.join(QStringLiteral(" / ")) + u')', QStringLiteral("concluant"), true),
         champTexte("o", "Observations")},
        [s = service_, idEssai](const ValeursFormulaire& v) mutable {
            // As for a fill-up, an unreadable mileage is sent as -1, so it can't be mistaken for a
            // reading of 0. The result is a code and is trimmed, while the observations go as
            // typed.
            return s.cloturerEssai(idEssai, entierSaisiOuNull(valeurTexte(v, "k")).value_or(-1), valeurTexte(v, "r").trimmed(),
                                   valeurTexte(v, "o"));
        });
    // After the reload the drive has a new result in fiche_; once that is no longer "en_cours",
    // its closing button isn't built again.
    if (r)
        charger();
}
