/*
 * Shows the contracts with a line of those to watch, and opens the forms that create, edit or
 * renew a contract or add a contract type. The constructor gives the base class a read function
 * and a receive function; the result lands in donnees_, and construireContenu draws from there
 * without querying. Form callbacks turn typed text into values, then hand executerEtRecharger a
 * function with its own copy of the service, so a save does not reach into the widget. The
 * contract form first reads its choice lists through avantDialogue. Short keys tie the fields to
 * the code that reads them back.
 */
#include "hr/ecrans/ecran_contrats.h"

#include "core/valeurs/formats_affichage.h"
#include "core/valeurs/contexte_devises.h"
#include "core/session/etat_session.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "core/langue/traduction.h"
#include "hr/ecrans/dialogue_contrat_travail.h"
#include "hr/ecrans/dialogue_patrons_contrat.h"
#include "hr/services/outils_rh.h"
#include "kit/composants/dialogue_saisie.h"
#include "kit/composants/icones_kit.h"
#include "kit/creations_en_place.h"
#include "kit/composants/style_application.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// One key serves both the read set up in the constructor and the check in construireContenu, so
// the two cannot drift apart.
const QString droitContrats = QStringLiteral("rh.contrats.manage");

// An amount typed in the form: null when empty, -1 when it is not a number.
std::optional<double> montantSaisi(const QString& texte)
{
    // Blank text is caught before the conversion so that "left empty" stays distinct from a typed
    // number; the renewal form relies on this for "vide = inchangé".
    if (texte.trimmed().isEmpty())
        return std::nullopt;
    return lireDecimalSaisi(texte);
}

// A whole number typed in the form, used for months and days. "3" gives 3, spaces alone give null,
// and "2,5" or "abc" gives -1 because toInt takes the whole text or fails. A typed "-1" gives the
// same result as text that is not a number.
std::optional<int> dureeSaisie(const QString& texte)
{
    const QString t = texte.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const int v = t.toInt(&ok);
    return ok ? v : -1;
}

// Reads the raw row carried by the contract, so the form can fill a field from a column name
// without a matching member in LigneContrat.
std::optional<QString> colonne(const LigneContrat& c, QStringView nom)
{
    return c.ligne.valeur(nom);
}

// Shared by the in-place creation and by ouvrirFormulaireTypeContrat. Both read the values back
// under "c" and "l", so a key changed here must change in both.
QList<ChampFormulaire> champsTypeContrat()
{
    return {champTexte(QStringLiteral("c"), QStringLiteral("Code"), std::nullopt, true),
            champTexte(QStringLiteral("l"), QStringLiteral("Libellé"), std::nullopt, true)};
}

// The contract type made from the contract form, handed to `ajouter` once stored.
void creerTypeSurPlace(ServiceContrats service, QWidget* formulaire, const std::function<void(const OptionChoix&)>& ajouter)
{
    // Written by the save's thread, read once the form is closed.
    auto cree = std::make_shared<std::optional<OptionChoix>>();
    // The save function does the creation and the lookup together, so the new id is known once the
    // form has closed. `cree` is a shared_ptr because the function works on its own copy of the
    // captures: a plain optional captured by value would be filled there and stay empty here.
    const std::optional<ValeursFormulaire> v = ouvrirFormulaire(
        formulaire, QStringLiteral("Nouveau type de contrat"), champsTypeContrat(), [service, cree](const ValeursFormulaire& v) mutable {
            // Trimmed once, so the label sent to the service and the label searched for below are
            // the same text: " CDD " is both sent and compared as "CDD".
            const QString libelle = texteChamp(v, QStringLiteral("l")).trimmed();
            // The message is kept aside and returned after the lookup, because the list has to be
            // read after the creation to contain the new type.
            const QString message = service.creerType(texteChamp(v, QStringLiteral("c")), libelle);
            // Sorted by label then id: the last one of that label is the new one.
            for (const PaireIdLibelle& t : service.listerTypesActifs())
                if (t.libelle == libelle)
                    *cree = OptionChoix{QString(), t.id, t.libelle};
            return message;
        });
    // With no values returned, or no type found under that label, nothing is announced and the
    // contract form keeps the choices it had.
    if (!v || !*cree)
        return;
    CreationsEnPlace::instance().annoncer(QStringLiteral("types_contrat"));
    // The first star goes through the shared_ptr and the second through the optional, which the
    // test above has shown to be filled.
    ajouter(**cree);
}

} // namespace

EcranContrats::EcranContrats(QWidget* parent, BaseDonnees& base) : OngletListeRh(parent), service_(base)
{
    // The right is looked up here, while the screen is being constructed, and its result is
    // captured: later reads reuse that value instead of asking again. Without the right neither
    // list is queried, and Donnees comes back with autorise false and both lists empty.
    definirLecture(
        [service = service_, autorise = droit(droitContrats)]() mutable {
            Donnees d;
            d.autorise = autorise;
            if (autorise) {
                d.contrats = service.lister();
                d.echeances = service.listerEcheances();
            }
            return d;
        },
        [this](Donnees d) { donnees_ = std::move(d); });
    // Called last, once the read and receive functions are in place.
    demarrer();
}

QWidget* EcranContrats::construireContenu()
{
    // Both tests count. autorise tells whether the lists were read at all; without it, lists left
    // unread would look like "Aucun contrat." The fresh call to droit hides rows read earlier if
    // the right has gone since.
    if (!donnees_.autorise || !droit(droitContrats))
        return texteCentre(traduire(QStringLiteral("Droit « rh.contrats.manage » requis pour consulter les contrats.")));
    auto* page = new QWidget();
    auto* col = new QVBoxLayout(page);
    col->setContentsMargins(16, 16, 16, 16);
    col->setSpacing(12);
    auto* haut = new QHBoxLayout();
    // The watch line takes the spare width of the header when it has entries, and an empty stretch
    // takes it otherwise. Either way the buttons stay on the right.
    if (!donnees_.echeances.isEmpty()) {
        QStringList entrees;
        for (const LigneContrat& c : donnees_.echeances)
            entrees << c.employe + traduire(QStringLiteral(" (fin ")) + formaterMoment(c.dateFin.value_or(QString())) + u')';
        auto* alerte = new QLabel(traduire(QStringLiteral("À surveiller : ")) + entrees.join(QStringLiteral(" • ")));
        // QLabel guesses the format by default; plain text keeps an employee name containing "<"
        // or "&" exactly as it was entered.
        alerte->setTextFormat(Qt::PlainText);
        alerte->setWordWrap(true);
        alerte->setStyleSheet(QStringLiteral("font-weight: 700; color: %1;").arg(couleurErreur().name()));
        haut->addWidget(alerte, 1);
    } else
        haut->addStretch(1);
    // This button has a right of its own. The two added after it need no further test, since the
    // page is only reached with rh.contrats.manage.
    if (droit(QStringLiteral("rh.contrats.modeles")))
        haut->addWidget(boutonEntete(QStringLiteral("Patrons de contrat"), false, true, [this] {
            auto* d = new DialoguePatronsContrat(this, service_.base());
            // open() returns at once, so the dialog cannot be a local variable: it lives on the
            // heap and deletes itself when closed.
            d->setAttribute(Qt::WA_DeleteOnClose);
            d->open();
        }));
    haut->addWidget(boutonEntete(QStringLiteral("Nouveau type"), false, true, [this] { ouvrirFormulaireTypeContrat(); }));
    haut->addWidget(boutonEntete(QStringLiteral("Nouveau contrat"), true, true, [this] { ouvrirFormulaireContrat(std::nullopt); }));
    col->addLayout(haut);
    // The row builder captures this copy, not donnees_. The count given to carteListe and the
    // index i then refer to the same list even if a reload replaces donnees_. QList shares its
    // data, so the copy is cheap.
    const QList<LigneContrat> contrats = donnees_.contrats;
    col->addWidget(carteListe(
                       int(contrats.size()),
                       [this, contrats](int i) -> QWidget* {
                           // Copied out of the list because the button callbacks below keep the
                           // contract after the builder has returned.
                           const LigneContrat c = contrats.at(i);
                           // A missing type label becomes a dash, and the post is added only when
                           // there is one: "Nom — CDI • Comptable", or "Nom — CDI" without a post.
                           QString titre = c.employe + QStringLiteral(" — ") + c.typeLibelle.value_or(QStringLiteral("—"));
                           if (c.posteTitre)
                               titre += QStringLiteral(" • ") + *c.posteTitre;
                           // A null end date means an open-ended contract and is shown as "durée
                           // indéterminée", not as a blank after the arrow.
                           QString sous = formaterMoment(c.dateDebut) + QStringLiteral(" → ")
                               + (c.dateFin ? formaterMoment(*c.dateFin) : traduire(QStringLiteral("durée indéterminée"))) + QStringLiteral(" • ")
                               + traduire(libelleStatutContrat(c.statut));
                           // Left out when null, so a contract with no salary recorded does not
                           // look like one paid zero.
                           if (c.salaire)
                               sous += traduire(QStringLiteral(" • salaire ")) + formaterMontantAvecCode(*c.salaire);
                           QList<QWidget*> actions{boutonLigne(iconeKit(IconeKit::Fichier), QStringLiteral("Contrat de travail"), true, [this, c] {
                               auto* d = new DialogueContratTravail(c.id, c.employe, this, service_.base());
                               d->setAttribute(Qt::WA_DeleteOnClose);
                               d->open();
                           })};
                           // Renewal is offered for the stored value "actif" alone; the test uses
                           // the raw status, not the translated label shown in the row.
                           if (c.statut == QLatin1String("actif"))
                               actions << boutonLigne(iconeKit(IconeKit::Actualiser), QStringLiteral("Renouveler"), true,
                                                      [this, c] { ouvrirFormulaireRenouvellement(c); });
                           actions << boutonLigne(iconeKit(IconeKit::Modifier), QStringLiteral("Modifier"), true, [this, c] { ouvrirFormulaireContrat(c); })
                                   << boutonConfirme(iconeSuppression(), QStringLiteral("Supprimer"), true, [this, id = c.id] {
                                          // The task carries a copy of the service and the id, so
                                          // the deletion does not depend on this row or list still
                                          // being there.
                                          executerEtRecharger([service = service_, id]() mutable { return service.supprimer(id); });
                                      });
                           return ligneReglage(nullptr, titre, sous, actions);
                       },
                       QStringLiteral("Aucun contrat.")),
                   1);
    return page;
}

// A null contract opens the form for creation, a row opens it filled for editing. Three steps
// follow one another: read the choice lists, build the fields, then save from the form's callback.
// The contract is captured by value in the later steps because they may run after the caller's
// reference has ended.
void EcranContrats::ouvrirFormulaireContrat(const std::optional<LigneContrat>& contrat)
{
    // Carries the four choice lists from the read step to the form step as a single value.
    struct Listes {
        QList<PaireIdLibelle> employes, types, postes, regimes;
    };
    avantDialogue(
        [service = service_]() mutable {
            Listes l;
            l.employes = listerEmployesPourChoix(service.base());
            l.types = service.listerTypesActifs();
            l.postes = listerPostesPourChoix(service.base());
            l.regimes = service.listerRegimes();
            return l;
        },
        [this, contrat](Listes l) {
            // Both helpers give null when there is no contract, which leaves a new contract's
            // fields without a starting value. They capture by reference, so they must stay within
            // this function and never be stored in a field or a callback.
            const auto val = [&](QStringView c) { return contrat ? colonne(*contrat, c) : std::nullopt; };
            const auto id = [&](QStringView c) { return contrat ? entierColonne(contrat->ligne, c) : std::nullopt; };
            // The raw values are collected, not their labels, because the status is typed as text
            // and saved as typed, apart from outer spaces. The field's title then lists what can
            // be entered.
            QStringList statuts;
            for (const StatutContrat& s : libellesStatutContrat())
                statuts << s.valeur;
            // Built apart from the other fields because it also receives the means to create a
            // missing type without leaving the contract form.
            ChampFormulaire typeContrat = champChoix(QStringLiteral("t"), QStringLiteral("Type de contrat"), l.types, id(u"type_contrat_id"), true);
            typeContrat.libelleCreation = QStringLiteral("Nouveau type de contrat");
            // The callback holds its own copy of the service and receives the form as `f`, so it
            // needs nothing from this screen.
            typeContrat.creer = [service = service_](QWidget* f, std::function<void(const OptionChoix&)> ajouter) {
                creerTypeSurPlace(service, f, ajouter);
            };
            // The keys must match those read in the save callback below, and must differ from one
            // another. A new contract starts with "brut", "non" and "actif". For automatic renewal
            // only a stored "1" shows as "oui"; a null or another value shows as "non".
            const QList<ChampFormulaire> champs{
                champChoix(QStringLiteral("e"), QStringLiteral("Employé"), l.employes, id(u"employe_id"), true),
                typeContrat,
                champChoix(QStringLiteral("p"), QStringLiteral("Poste"), l.postes, id(u"poste_id")),
                champChoix(QStringLiteral("r"), QStringLiteral("Régime de rattachement"), l.regimes, id(u"regime_rattachement_id")),
                champDate(QStringLiteral("d"), QStringLiteral("Début"), val(u"date_debut"), true),
                champDate(QStringLiteral("f"), QStringLiteral("Fin"), val(u"date_fin")),
                champTexte(QStringLiteral("s"), QStringLiteral("Salaire"), val(u"salaire")),
                champTexte(QStringLiteral("su"), QStringLiteral("Sursalaire"), val(u"sursalaire")),
                champTexte(QStringLiteral("pr"), QStringLiteral("Prime"), val(u"prime")),
                champTexte(QStringLiteral("pt"), QStringLiteral("Prime de transport"), val(u"prime_transport")),
                champTexte(QStringLiteral("ts"), QStringLiteral("Saisie du salaire (brut / net)"), val(u"type_saisie_salaire").value_or(QStringLiteral("brut"))),
                champTexte(QStringLiteral("sn"), QStringLiteral("Salaire net saisi"), val(u"salaire_net_saisi")),
                champTexte(QStringLiteral("h"), QStringLiteral("Horaires"), val(u"horaires")),
                champTexte(QStringLiteral("pe"), QStringLiteral("Période d'essai (mois)"), val(u"periode_essai_mois")),
                champTexte(QStringLiteral("tt"), QStringLiteral("Temps de travail"), val(u"temps_travail")),
                champTexte(QStringLiteral("ra"), QStringLiteral("Renouvellement automatique (oui / non)"),
                           val(u"renouvellement_auto") == QStringLiteral("1") ? QStringLiteral("oui") : QStringLiteral("non")),
                champTexte(QStringLiteral("al"), QStringLiteral("Alerte avant expiration (jours)"), val(u"alerte_jours_avant_expiration")),
                champTexte(QStringLiteral("st"), traduire(QStringLiteral("Statut (")) + statuts.join(QStringLiteral(" / ")) + u')',
                           val(u"statut").value_or(QStringLiteral("actif")), true)};
            formulaire(contrat ? QStringLiteral("Modifier le contrat") : QStringLiteral("Nouveau contrat"), champs,
                       [this, contrat](const ValeursFormulaire& v) {
                           ContratSaisi c;
                           c.employeId = idChamp(v, QStringLiteral("e"));
                           c.typeContratId = idChamp(v, QStringLiteral("t"));
                           c.posteId = idChamp(v, QStringLiteral("p"));
                           c.regimeId = idChamp(v, QStringLiteral("r"));
                           c.dateDebut = texteChamp(v, QStringLiteral("d"));
                           c.dateFin = v.value(QStringLiteral("f"));
                           // An amount left empty reaches the service as null, and text that is
                           // not a number as -1, so the service can tell the two apart.
                           c.salaire = montantSaisi(texteChamp(v, QStringLiteral("s")));
                           c.sursalaire = montantSaisi(texteChamp(v, QStringLiteral("su")));
                           c.prime = montantSaisi(texteChamp(v, QStringLiteral("pr")));
                           c.primeTransport = montantSaisi(texteChamp(v, QStringLiteral("pt")));
                           const QString ts = texteChamp(v, QStringLiteral("ts")).trimmed();
                           // When the field is blank the member is not touched and keeps the value
                           // ContratSaisi gave it at construction.
                           if (!ts.isEmpty())
                               c.typeSaisieSalaire = ts;
                           c.salaireNetSaisi = montantSaisi(texteChamp(v, QStringLiteral("sn")));
                           c.horaires = texteChamp(v, QStringLiteral("h"));
                           // Blank gives null, "3" gives 3, and "3 mois" gives -1, since the unit
                           // belongs in the field's title and not in the answer.
                           c.periodeEssaiMois = dureeSaisie(texteChamp(v, QStringLiteral("pe")));
                           c.tempsTravail = texteChamp(v, QStringLiteral("tt"));
                           c.renouvellementAuto = reponseOui(texteChamp(v, QStringLiteral("ra")));
                           c.alerteJoursAvantExpiration = dureeSaisie(texteChamp(v, QStringLiteral("al")));
                           // Outer spaces are removed because the list compares the status
                           // exactly: " actif " would not match "actif" and the row would lose its
                           // Renouveler button.
                           c.statut = texteChamp(v, QStringLiteral("st")).trimmed();
                           // Reduces the row to its id, and the null id then stands for "create"
                           // in the task below.
                           const std::optional<qint64> id = contrat ? std::optional<qint64>(contrat->id) : std::nullopt;
                           // With an id the contract is updated and the service's own message is
                           // returned; without one it is created and a fixed message is used. The
                           // lambda's return type is deduced, so both branches must give exactly a
                           // QString.
                           executerEtRecharger([service = service_, id, c]() mutable {
                               if (id)
                                   return service.modifier(*id, c);
                               service.creer(c);
                               return QStringLiteral("Contrat créé.");
                           });
                       });
        });
}

// Opens its form directly, since it has no choice list to read first. Only the id is kept from the
// contract, so the caller's reference need not last until the form is saved.
void EcranContrats::ouvrirFormulaireRenouvellement(const LigneContrat& contrat)
{
    formulaire(QStringLiteral("Renouveler le contrat"),
               {champDate(QStringLiteral("f"), QStringLiteral("Nouvelle date de fin"), std::nullopt, true),
                champTexte(QStringLiteral("s"), QStringLiteral("Nouveau salaire (vide = inchangé)"))},
               [this, id = contrat.id](const ValeursFormulaire& v) {
                   const QString f = texteChamp(v, QStringLiteral("f"));
                   // Null stands for the unchanged salary announced by the field's label; a typed
                   // 0 is a value of its own.
                   const std::optional<double> s = montantSaisi(texteChamp(v, QStringLiteral("s")));
                   executerEtRecharger([service = service_, id, f, s]() mutable {
                       service.renouveler(id, f, s);
                       return QStringLiteral("Contrat renouvelé.");
                   });
               });
}

// Uses the same fields as the in-place creation, but from the page header: the tab is reloaded
// afterwards and no option is handed to a form. The label goes to the service as typed, without
// the trimming done in creerTypeSurPlace.
void EcranContrats::ouvrirFormulaireTypeContrat()
{
    formulaire(QStringLiteral("Nouveau type de contrat"), champsTypeContrat(),
               [this](const ValeursFormulaire& v) {
                   const QString c = texteChamp(v, QStringLiteral("c")), l = texteChamp(v, QStringLiteral("l"));
                   executerEtRecharger([service = service_, c, l]() mutable { return service.creerType(c, l); });
               });
}
