/*
 * Builds the contents of the leave tabs and the forms that create requests and types or record
 * approval decisions. Each constructor gives definirLecture two functions, one that queries a copy
 * of service_ and one that moves the result into liste_, then calls demarrer. construireContenu
 * draws from what the tab has stored and leaves service calls to the button callbacks. Those
 * callbacks go through executerEtRecharger with copies of the entered values, so liste_ is
 * replaced by a read and not edited by hand. A leave type created from inside the request form is
 * also announced under a key that the types tab follows.
 */
#include "hr/ecrans/onglets/onglets_conges.h"

#include "core/valeurs/formats_affichage.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/langue/traduction.h"
#include "kit/circuit_approbation.h"
#include "hr/services/outils_rh.h"
#include "kit/composants/dialogue_saisie.h"
#include "kit/creations_en_place.h"
#include "kit/composants/bouton_export.h"
#include "kit/composants/boutons_confirmes.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/style_application.h"
#include "kit/texte_nombre_champ.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>


namespace {

// Turns a stored status code into its translated label. The codes are the hash keys, so a new
// status needs an entry here to get a label.
QString libelleStatutDemande(const QString& s)
{
    static const QHash<QString, QString> l{{"en_attente", "En attente"}, {"validee", "Validée"}, {"refusee", "Refusée"},
                                           {"annulee", "Annulée"}};
    // An unknown code is returned as it is, which keeps the row readable instead of showing an
    // empty status.
    return l.contains(s) ? traduire(l.value(s)) : s;
}

// Takes the column as text and parses it before formatting, because a Ligne gives its values by
// column name and not as typed fields.
QString jours(const Ligne& l, QStringView colonne) { return formaterNombreCourt(lireDecimal(l.texte(colonne))); }

QString titreDemande(const QString& employe, const QString& type, double jours)
{
    // Days are typed to the hundredth: no trailing zeros ("5 j", "5,5 j").
    const qint64 centiemes = qRound64(jours * 100);
    // Works on whole hundredths so that binary fractions don't disturb the test: 0.29 * 100 is
    // slightly under 29 and is rounded to 29 first. For 5 days, 500 gives 0 decimals; for 5.5, 550
    // gives 1; for 5.25, 525 gives 2.
    const int decimales = centiemes % 100 == 0 ? 0 : centiemes % 10 == 0 ? 1 : 2;
    return employe + QStringLiteral(" — ") + type + traduire(QStringLiteral(" (%1 j)")).arg(formaterNombre(jours, decimales));
}

// Shared by the types tab and by the creation from the request form, so both offer the same
// fields. The keys "c", "l" and "n" are those the callers and joursParAn read back, and must
// change together with them.
QList<ChampFormulaire> champsTypeConge()
{
    return {champTexte(QStringLiteral("c"), QStringLiteral("Code"), std::nullopt, true),
            champTexte(QStringLiteral("l"), QStringLiteral("Libellé"), std::nullopt, true),
            champTexte(QStringLiteral("n"), QStringLiteral("Jours par an"))};
}

// None when empty, -1 when not a whole number.
std::optional<int> joursParAn(const ValeursFormulaire& v)
{
    const QString n = texteChamp(v, QStringLiteral("n")).trimmed();
    if (n.isEmpty())
        return std::nullopt;
    // toInt returns 0 on failure, so the flag is what tells a typed "0" from text that is not a
    // number. "25" gives 25, while "2,5" gives -1.
    bool ok = false;
    const int j = n.toInt(&ok);
    return ok ? j : -1;
}

// The leave type made from the request form, handed to `ajouter` once stored.
void creerTypeSurPlace(ServiceConges service, QWidget* formulaire, const std::function<void(const OptionChoix&)>& ajouter)
{
    // Written by the save's thread, read once the form is closed.
    auto cree = std::make_shared<std::optional<OptionChoix>>();
    const std::optional<ValeursFormulaire> v = ouvrirFormulaire(
        formulaire, QStringLiteral("Nouveau type de congé"), champsTypeConge(), [service, cree](const ValeursFormulaire& v) mutable {
            const QString code = texteChamp(v, QStringLiteral("c")).trimmed();
            // The code is trimmed once, then used both for the creation and for the comparison
            // below; comparing the raw text would miss the stored type if the user had typed a
            // space around it.
            const QString message = service.creerType(code, texteChamp(v, QStringLiteral("l")), joursParAn(v));
            // creerType gives back a message and not the new id, so the list is read again and the
            // type is found by its code. If no entry matches, cree stays empty.
            for (const TypeConge& t : service.listerTypes())
                if (t.code == code)
                    *cree = OptionChoix{t.code, t.id, t.libelle};
            return message;
        });
    // Stops when the form gave no values or when the type could not be found after the save. In
    // both cases nothing is announced and the request form keeps its choices unchanged.
    if (!v || !*cree)
        return;
    // The key must stay the same as the one given to suivreCreationsEnPlace in OngletTypesConge,
    // otherwise that tab would not reload after a creation made here.
    CreationsEnPlace::instance().annoncer(QStringLiteral("types_conge"));
    ajouter(**cree);
}

} // namespace

// --- Requests ---

OngletDemandesConge::OngletDemandesConge(QWidget* parent, BaseDonnees& base) : OngletListeRh(parent), service_(base)
{
    // The reading function owns a copy of the service and does not capture the tab; the second
    // function is the one that touches liste_. The lambda is mutable because its copy of the
    // service would otherwise be const.
    definirLecture([service = service_]() mutable { return service.listerDemandes(); },
                   [this](QList<DemandeConge> l) { liste_ = std::move(l); });
    // Comes last, once the functions that read and store the list have been set.
    demarrer();
}

// Exports the rows held in liste_ without a new read. Headings are translated, but dates and
// status go out as stored, so a pending request is exported as "en_attente" and not as its label.
TableauExport OngletDemandesConge::tableauExport() const
{
    TableauExport t;
    t.titre = traduire(QStringLiteral("Demandes de congé"));
    t.entetes = {traduire(QStringLiteral("Employé")), traduire(QStringLiteral("Type")), traduire(QStringLiteral("Début")),
                 traduire(QStringLiteral("Fin")), traduire(QStringLiteral("Jours")), traduire(QStringLiteral("Motif")),
                 traduire(QStringLiteral("Statut"))};
    // Values follow the order of the seven headings above; a column added to one list must be
    // added at the same place in the other. A missing reason becomes an empty cell, which keeps
    // the later columns aligned.
    for (const DemandeConge& d : liste_)
        t.lignes.append({d.employe, d.typeConge, d.dateDebut, d.dateFin, d.nombreJours, d.motif.value_or(QString()), d.statut});
    return t;
}

QWidget* OngletDemandesConge::construireContenu()
{
    const bool gerer = droit(QStringLiteral("rh.conges.manage"));
    // The table is built when the function is called, not when the button is created, so it
    // reflects the list held at that moment.
    auto* exporter = new BoutonExport([this] { return tableauExport(); });
    return pageListe(
        {exporter, boutonEntete(QStringLiteral("Nouvelle demande"), true, gerer, [this] { ouvrirNouvelleDemande(); })},
        int(liste_.size()),
        [=, this](int i) -> QWidget* {
            const DemandeConge d = liste_.at(i);
            QStringList sous{formaterMoment(d.dateDebut) + QStringLiteral(" → ") + formaterMoment(d.dateFin), libelleStatutDemande(d.statut)};
            // Tests for absent and for empty text alike, since an empty entry would still get its
            // separator when the parts are joined.
            if (d.motif && !d.motif->isEmpty())
                sous << *d.motif;
            if (d.commentaireValidation && !d.commentaireValidation->isEmpty())
                sous << *d.commentaireValidation;
            // Steps keep the order of d.etapes and are joined by arrows further down, so the
            // circuit reads from the first stored step to the last.
            QStringList etapes;
            for (const EtapeDemande& e : d.etapes)
                etapes << texteEtapeCircuit(QString::number(e.niveau), e.roleAttendu, e.statut);
            QList<QWidget*> actions;
            // Cancelling is offered for pending requests; with another status the list of actions
            // stays empty. The callback keeps the id and not a reference to the row, because
            // liste_ is replaced on reload.
            if (d.statut == QLatin1String("en_attente"))
                actions << boutonConfirme(iconeKit(IconeKit::Effacer), QStringLiteral("Annuler la demande"), gerer, [this, id = d.id] {
                    executerEtRecharger([service = service_, id]() mutable { return service.annulerDemande(id); });
                });
            return ligneReglage(nullptr, titreDemande(d.employe, d.typeConge, d.nombreJours),
                                joindrePoints(sous) + u'\n' + traduire(QStringLiteral("Circuit : ")) + etapes.join(QStringLiteral(" → ")),
                                actions);
        },
        QStringLiteral("Aucune demande de congé."));
}

// Works in two stages: the choices are loaded first, then the form opens with them. Filling the
// lists inside the second function would put service calls in the code that builds the form.
void OngletDemandesConge::ouvrirNouvelleDemande()
{
    struct Listes {
        QList<PaireIdLibelle> employes, types;
    };
    avantDialogue(
        [service = service_]() mutable {
            Listes l;
            l.employes = listerEmployesPourChoix(service.base());
            for (const TypeConge& t : service.listerTypes())
                l.types.append({t.id, t.libelle});
            return l;
        },
        [this](Listes l) {
            // Kept in a variable, unlike the other fields, because the creation label and callback
            // have to be set on it before it joins the form.
            ChampFormulaire type = champChoix(QStringLiteral("t"), QStringLiteral("Type de congé"), l.types, std::nullopt, true);
            type.libelleCreation = QStringLiteral("Nouveau type de congé");
            // The callback receives the open form as parent for the second form, and `ajouter` to
            // hand the new type back to this field, so the request can go on without being typed
            // again.
            type.creer = [service = service_](QWidget* f, std::function<void(const OptionChoix&)> ajouter) {
                creerTypeSurPlace(service, f, ajouter);
            };
            formulaire(QStringLiteral("Nouvelle demande de congé"),
                       {champChoix(QStringLiteral("e"), QStringLiteral("Employé"), l.employes, std::nullopt, true), type,
                        champDate(QStringLiteral("d"), QStringLiteral("Du"), std::nullopt, true),
                        champDate(QStringLiteral("f"), QStringLiteral("Au"), std::nullopt, true),
                        champTexte(QStringLiteral("j"), QStringLiteral("Nombre de jours"), std::nullopt, true),
                        champTexte(QStringLiteral("m"), QStringLiteral("Motif (obligatoire pour « Autre »)"), std::nullopt, false, 2)},
                       [this](const ValeursFormulaire& v) {
                           const std::optional<qint64> e = idChamp(v, QStringLiteral("e")), t = idChamp(v, QStringLiteral("t"));
                           const QString d = texteChamp(v, QStringLiteral("d")), f = texteChamp(v, QStringLiteral("f"));
                           // The number of days is the one typed by the user and is not worked out
                           // from the two dates, which allows half days such as 5,5.
                           const double j = lireDecimalSaisi(texteChamp(v, QStringLiteral("j")));
                           const QString m = texteChamp(v, QStringLiteral("m"));
                           // Values are captured by copy because the form's values are just a
                           // reference for the length of this callback. The success text is
                           // written here, whereas cancelling a request passes on what the service
                           // returns.
                           executerEtRecharger([service = service_, e, t, d, f, j, m]() mutable {
                               service.creerDemande(e, t, d, f, j, m);
                               return QStringLiteral("Demande de congé soumise.");
                           });
                       });
        });
}

// --- Approval inbox ---

OngletValidationConges::OngletValidationConges(QWidget* parent, BaseDonnees& base) : OngletListeRh(parent), service_(base)
{
    // Reads approval steps and not requests, so the id carried by a row is that of the step to
    // decide.
    definirLecture([service = service_]() mutable { return service.listerEtapesAValider(); },
                   [this](QList<EtapeCongeAValider> l) { liste_ = std::move(l); });
    demarrer();
}

QWidget* OngletValidationConges::construireContenu()
{
    return pageListe(
        {}, int(liste_.size()),
        [this](int i) -> QWidget* {
            const EtapeCongeAValider e = liste_.at(i);
            const QString role = libelleRoleCircuit(e.roleAttendu, QStringLiteral("sans rôle"));
            // Both buttons lead to decider and differ by the flag. They capture the id by value,
            // since e is a local that is gone once the row has been built.
            QPushButton* valider = bouton(QStringLiteral("Valider"), RoleBouton::Plein, [this, id = e.id] { decider(id, true); });
            auto* refuser = new BoutonContourConfirme(QStringLiteral("Refuser"), [this, id = e.id] { decider(id, false); });
            return ligneReglage(nullptr, titreDemande(e.employe, e.typeConge, e.nombreJours),
                                formaterMoment(e.dateDebut) + QStringLiteral(" → ") + formaterMoment(e.dateFin) + traduire(QStringLiteral(" • niveau ")) + QString::number(e.niveau)
                                    + QStringLiteral(" (") + role + u')',
                                {valider, refuser});
        },
        QStringLiteral("Aucune demande de congé en attente de votre validation."));
}

// Serves approval and refusal with one form, where the flag picks the title and is passed on to
// the service. Nothing is recorded until the form hands back its values; the comment may be left
// empty.
void OngletValidationConges::decider(qint64 idEtape, bool valider)
{
    formulaire(valider ? QStringLiteral("Valider la demande") : QStringLiteral("Refuser la demande"),
               {champTexte(QStringLiteral("c"), QStringLiteral("Commentaire"), std::nullopt, false, 2)},
               [this, idEtape, valider](const ValeursFormulaire& v) {
                   const QString c = texteChamp(v, QStringLiteral("c"));
                   executerEtRecharger([service = service_, idEtape, valider, c]() mutable { return service.deciderEtape(idEtape, valider, c); });
               });
}

// --- Balances ---

OngletSoldesConges::OngletSoldesConges(QWidget* parent, BaseDonnees& base) : OngletListeRh(parent), service_(base)
{
    // The year must be set before demarrer, as the reading function takes it from annee_.
    annee_->definir(QDate::currentDate().year());
    // Captures the shared pointer and not the year itself, so the year is looked up again at each
    // read. A captured number would keep showing the balances of the opening year.
    definirLecture([service = service_, annee = annee_]() mutable { return service.listerSoldes(annee->lire()); },
                   [this](Lignes l) { liste_ = std::move(l); });
    demarrer();
}

void OngletSoldesConges::changerAnnee(int delta)
{
    // The new year is stored before the reload, because the read takes its year from there. From
    // 2025, a delta of -1 gives 2024.
    annee_->definir(annee_->lire() + delta);
    recharger();
}

// Lays out its page by hand instead of calling pageListe, in order to place the year and its two
// arrows above the list.
QWidget* OngletSoldesConges::construireContenu()
{
    auto* page = new QWidget();
    auto* colonne = new QVBoxLayout(page);
    colonne->setContentsMargins(16, 16, 16, 16);
    colonne->setSpacing(12);
    auto* haut = new QHBoxLayout();
    haut->addWidget(boutonIcone(iconeKit(IconeKit::Precedent), traduire(QStringLiteral("Année précédente")), [this] { changerAnnee(-1); }));
    // The label takes the year when the content is built; it does not follow annee_ by itself, so
    // a new year appears when the content is built again.
    auto* an = new QLabel(QString::number(annee_->lire()));
    QFont f = an->font();
    f.setBold(true);
    an->setFont(f);
    haut->addWidget(an);
    haut->addWidget(boutonIcone(iconeKit(IconeKit::Suivant), traduire(QStringLiteral("Année suivante")), [this] { changerAnnee(1); }));
    haut->addStretch(1);
    colonne->addLayout(haut);
    colonne->addWidget(carteListe(
                           int(liste_.size()),
                           [this](int i) -> QWidget* {
                               // A reference is enough here, as the texts are built at once and no
                               // callback keeps the row.
                               const Ligne& l = liste_.at(i);
                               return ligneReglage(nullptr, l.texte(u"employe") + QStringLiteral(" — ") + l.texte(u"type"),
                                                   traduire(QStringLiteral("Initial ")) + jours(l, u"solde_initial") + traduire(QStringLiteral(" • Pris "))
                                                       + jours(l, u"solde_pris") + traduire(QStringLiteral(" • Restant ")) + jours(l, u"solde_restant"),
                                                   {});
                           },
                           QStringLiteral("Aucun solde enregistré pour cette année (créé à la première demande)."), 50),
                       1);
    return page;
}

// --- Types ---

OngletTypesConge::OngletTypesConge(QWidget* parent, BaseDonnees& base) : OngletListeRh(parent), service_(base)
{
    definirLecture([service = service_]() mutable { return service.listerTypes(); },
                   [this](QList<TypeConge> l) { liste_ = std::move(l); });
    // Reloads when a type is created from the request form, which has no link to this tab other
    // than the shared key.
    suivreCreationsEnPlace(this, QStringLiteral("types_conge"), [this] { recharger(); });
    demarrer();
}

QWidget* OngletTypesConge::construireContenu()
{
    const bool gerer = droit(QStringLiteral("rh.conges.manage"));
    return pageListe(
        {boutonEntete(QStringLiteral("Nouveau type"), true, gerer, [this] { ouvrirNouveauType(); })}, int(liste_.size()),
        [this](int i) -> QWidget* {
            const TypeConge t = liste_.at(i);
            // Tests whether a quota exists and not its value: a type with 0 days shows "0 j/an",
            // and "Sans quota" is kept for a type without a number.
            return ligneReglage(nullptr, t.libelle + QStringLiteral("  (") + t.code + u')',
                                t.nbJoursParAn ? QString::number(*t.nbJoursParAn) + traduire(QStringLiteral(" j/an"))
                                               : traduire(QStringLiteral("Sans quota")),
                                {});
        },
        QStringLiteral("Aucun type de congé : créez-le avec « Nouveau type »."));
}

void OngletTypesConge::ouvrirNouveauType()
{
    formulaire(QStringLiteral("Nouveau type de congé"), champsTypeConge(),
               [this](const ValeursFormulaire& v) {
                   const QString c = texteChamp(v, QStringLiteral("c")), l = texteChamp(v, QStringLiteral("l"));
                   // An empty field is passed on as no quota and an unreadable one as -1, so the
                   // service can tell the two apart.
                   const std::optional<int> jours = joursParAn(v);
                   executerEtRecharger([service = service_, c, l, jours]() mutable { return service.creerType(c, l, jours); });
               });
}
