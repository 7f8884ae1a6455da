// A project's page: its summary and figures, launch, team, phases, expenses, receipts, meetings, tasks.

#include "projects/ecrans/ecran_detail_projet.h"

#include "core/donnees/async.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/executer_action.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/ecrans/formulaire.h"
#include "core/langue/traduction.h"
#include "core/valeurs/contexte_devises.h"
#include "core/valeurs/formats_affichage.h"
#include "kit/circuit_approbation.h"
#include "kit/composants/boutons_confirmes.h"
#include "kit/composants/champs_formulaire.h"
#include "kit/composants/dialogue_saisie.h"
#include "kit/composants/icones_kit.h"
#include "projects/ecrans/dialogue_projet.h"
#include "projects/ecrans/outils_ecrans_projets.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace projets;

namespace {

// ISO text by this computer's clock, used as the starting value of the expense and receipt date
// fields.
QString aujourdhui() { return QDate::currentDate().toString(Qt::ISODate); }

} // namespace

// Shows the page without blocking: open() returns at once, so the dialog has to live on the heap
// and free itself when closed.
void ouvrirDetailProjet(QWidget* parent, qint64 id, std::function<void()> apres)
{
    auto* d = new EcranDetailProjet(id, parent);
    d->setAttribute(Qt::WA_DeleteOnClose);
    // finished is emitted however the page is closed, so `apres` runs even when nothing was
    // changed. With `parent` as context, the call is dropped if the parent is destroyed first.
    if (apres)
        QObject::connect(d, &QDialog::finished, parent, [apres](int) { apres(); });
    d->open();
}

// The order matters: corps_ has to exist before afficher fills it, and the first afficher runs
// with no detail yet, so the window has content before recharger brings the data.
EcranDetailProjet::EcranDetailProjet(qint64 id, QWidget* parent, BaseDonnees& base)
    : QDialog(parent), id_(id), base_(base), service_(base)
{
    corps_ = preparerDialogueDetail(this, QStringLiteral("Projet"), QSize(860, 640));
    afficher();
    recharger();
}

// Hands detail_, erreur_ and chargement_ to lireDans, which reads the project again, and redraws
// through afficher. The reading job holds copies of the service and the id, so it doesn't use the
// dialog's members.
void EcranDetailProjet::recharger()
{
    lireDans<DetailProjet>(
        this, [srv = service_, id = id_]() mutable { return srv.chargerDetail(id); }, detail_, erreur_, chargement_, [this] { afficher(); });
}

// Common path of the page's changes: run the action, then read everything again. The success flag
// is ignored on purpose of display: after a refusal too, the page shows what is stored.
void EcranDetailProjet::executerEtRecharger(std::function<QString()> action)
{
    executerAction(this, std::move(action), [this](bool) { recharger(); });
}

// Rebuilds the whole page from detail_; no section is updated in place. `d`, `p` and the loop rows
// point into detail_, which a reload replaces, so the button handlers capture ids or row copies,
// not these references.
void EcranDetailProjet::afficher()
{
    // Must come first: below it detail_ is dereferenced, which is only valid once a project has
    // been loaded.
    if (!preparerCorpsDetail(corps_, detail_.has_value(), chargement_, erreur_))
        return;
    QWidget* c = corps_->parentWidget();
    const DetailProjet& d = *detail_;
    const Ligne& p = d.projet;
    const QString statutLancement = p.texte(u"statut_approbation");
    const QString titre = p.texte(u"nom") + QStringLiteral("  (") + p.texte(u"code") + u')';
    setWindowTitle(titre);

    auto* entete = new QWidget(c);
    auto* h = new QHBoxLayout(entete);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(texte(titre, entete, true), 1);
    // Launch buttons are hidden without their right.
    if (d.peutSoumettre && droit(QStringLiteral("projets.submit")))
        bouton(entete, h, traduire(QStringLiteral("Soumettre le lancement")), true,
               [this] { executerEtRecharger([srv = service_, id_ = id_]() mutable { return srv.soumettreLancement(id_); }); })
            ->setObjectName(QStringLiteral("soumettre"));
    // Only a launch in status "soumis" or "en_etude" can be sent back for adjustment from here; in
    // other statuses the button isn't built, even with the right.
    if ((statutLancement == QLatin1String("soumis") || statutLancement == QLatin1String("en_etude"))
        && droit(QStringLiteral("projets.ajustement|projets.approbations.responsable|projets.approbations.gerer")))
        bouton(entete, h, traduire(QStringLiteral("Demander un ajustement")), true, [this] { demanderAjustement(); });
    boutonModifier(entete, h, droit(QStringLiteral("projets.manage")), [this] { modifierProjet(); });
    boutonSupprimer(entete, h, QStringLiteral("Supprimer le projet ?"), droit(QStringLiteral("projets.supprimer")), [this] {
        // Doesn't use executerEtRecharger, because after a deletion there is no project to read
        // again. On success reject() closes the page, which emits finished and so runs the `apres`
        // of ouvrirDetailProjet; on failure the page stays open. The copy named id_ hides the
        // member, so the action works without `this`.
        executerAction(this, [srv = service_, id_ = id_]() mutable { return srv.supprimer(id_); }, [this](bool ok) {
            if (ok)
                reject();
        });
    });
    corps_->addWidget(entete);

    // These rights are read once per redraw and decide which section buttons are usable below.
    const bool finances = droit(QStringLiteral("projets.finances.manage"));
    const bool gerer = droit(QStringLiteral("projets.manage"));
    const bool phases = droit(QStringLiteral("projets.phases.manage"));
    // Stands for a missing date, so a project without a planned end reads as its start, an arrow
    // and "…".
    const QString date = QStringLiteral("…");
    auto jour = [&date](const Ligne& l, QStringView colonne) { return l.estNul(colonne) ? date : formaterMoment(l.texte(colonne)); };
    // Builds one line of a section: title above detail on the left, taking the spare width, and an
    // optional widget on the right. An empty detail adds no second label. `droite` may be created
    // with another parent, since adding it to the layout moves it under the row.
    auto rangee = [c](const QString& titre, const QString& detail, QWidget* droite) {
        auto* w = new QWidget(c);
        auto* l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        auto* col = new QVBoxLayout;
        col->addWidget(texte(titre, w));
        if (!detail.isEmpty())
            col->addWidget(texte(detail, w));
        l->addLayout(col, 1);
        if (droite)
            l->addWidget(droite);
        return w;
    };

    // "Résumé"
    const RentabiliteProjet& r = d.rentabilite;
    // Parts are gathered in a list and joined afterwards, so a skipped one leaves no stray
    // separator.
    QStringList resume;
    if (!p.texte(u"slib").isEmpty())
        resume << p.texte(u"slib");
    resume << traduire(QStringLiteral("Approbation : ")) + traduire(libelleStatutLancement(statutLancement));
    // Pairs a label with the column that holds the name. The labels contain accents, hence
    // fromUtf8 when they are read back.
    const std::pair<const char*, QStringView> personnes[] = {
        {"Département : ", u"dnom"}, {"Responsable : ", u"rnom"}, {"Superviseur : ", u"snom"}, {"Client : ", u"cnom"}};
    // Names are trimmed before the test, so a name made only of spaces is skipped with its label.
    for (const auto& [libelle, colonne] : personnes)
        if (!p.texte(colonne).trimmed().isEmpty())
            resume << traduire(QString::fromUtf8(libelle)) + p.texte(colonne).trimmed();
    // Added even when both dates are missing, in which case it reads "… → …".
    resume << jour(p, u"date_debut") + QStringLiteral(" → ") + jour(p, u"date_fin_prevue");
    QList<QWidget*> lignesResume{texte(resume.join(QStringLiteral(" • ")), c)};
    if (!p.texte(u"description").trimmed().isEmpty())
        lignesResume << texte(p.texte(u"description"), c);
    auto* chiffres = new QWidget(c);
    chiffres->setObjectName(QStringLiteral("chiffresProjet"));
    auto* grille = new QGridLayout(chiffres);
    grille->setContentsMargins(0, 0, 0, 0);
    // The planned budget and revenue come from the project row, the other figures from
    // `rentabilite`. The labels end with a space because the amount is appended directly.
    const QString montants[][2] = {
        {QStringLiteral("Budget prévu "), formaterMontant(lireDecimal(p.valeur(u"budget_prevu")))},
        {QStringLiteral("Revenu prévu "), formaterMontant(lireDecimal(p.valeur(u"revenu_prevu")))},
        {QStringLiteral("Marge prévisionnelle "),
         formaterMontant(r.margePrevue) + QStringLiteral(" (") + formaterNombre(r.tauxMargePrevu, 1) + QStringLiteral(" %)")},
        {QStringLiteral("Coûts engagés "), formaterMontant(r.coutsEngages)},
        {QStringLiteral("Coûts réels "), formaterMontant(r.coutsRealises)},
        {QStringLiteral("Revenus "), formaterMontant(r.recettes)},
        {QStringLiteral("Marge actuelle "), formaterMontant(r.margeActuelle)},
        {QStringLiteral("Résultat réel "), formaterMontant(r.margeSurRealise)},
        {QStringLiteral("Écart budget "), formaterMontant(r.budgetRestant)},
        {QStringLiteral("Coût final prévisionnel "), formaterMontant(r.coutFinalPrevisionnel)},
    };
    // Position in a grid four columns wide: amount 0 goes to row 0, column 0, and amount 5 to row
    // 1, column 1.
    int n = 0;
    for (const auto& [libelle, valeur] : montants) {
        grille->addWidget(texte(traduire(libelle) + valeur, chiffres), n / 4, n % 4);
        ++n;
    }
    // Uses the next free cell: after ten amounts n is 10, so the health goes to row 2, column 2.
    // Adding an amount above moves it along.
    grille->addWidget(texte(traduire(QStringLiteral("Santé : ")) + traduire(libelleSanteProjet(r.statut)), chiffres, true), n / 4, n % 4);
    lignesResume << chiffres;
    corps_->addWidget(construireCarteSection(c, QStringLiteral("Résumé"), lignesResume,
                                             construireBoutonSection(c, QStringLiteral("Coûts restants"), finances,
                                                                     [this] { saisirCoutsRestants(); })));

    // "Approbation du lancement"
    QList<QWidget*> etapes;
    // One line per approval step, built up as level, expected role and status, then the person and
    // the comment when there are any.
    for (const Ligne& e : d.etapes) {
        const QString statut = e.texte(u"statut");
        QString t = traduire(QStringLiteral("Niveau ")) + e.texte(u"niveau") + QStringLiteral(" (") + libelleRoleCircuit(e.valeur(u"role_attendu"))
            + QStringLiteral(") : ") + libelleStatutEtape(statut);
        if (!e.texte(u"vnom").isEmpty())
            t += traduire(QStringLiteral(" par ")) + e.texte(u"vnom");
        if (!e.texte(u"commentaire").isEmpty())
            t += QStringLiteral(" — ") + e.texte(u"commentaire");
        etapes << texte(t, c);
    }
    corps_->addWidget(construireCarteSection(c, QStringLiteral("Approbation du lancement"), etapes));

    // "Équipe"
    QList<QWidget*> equipe;
    for (const Ligne& m : d.equipe) {
        // The id is copied out of the row because the handler runs later, when `m` may no longer
        // exist.
        const qint64 e = lireEntier(m.valeur(u"id"));
        auto* retirer = new BoutonIconeConfirme(iconeKit(IconeKit::Effacer), QStringLiteral("Retirer"), {}, c);
        // Without the right the button is still shown in the row, but it gets no action.
        if (gerer)
            retirer->definirAction([this, e] {
                executerEtRecharger([srv = service_, id_ = id_, e]() mutable { return srv.retirerMembre(id_, e); });
            });
        equipe << rangee(m.texte(u"nom"), m.texte(u"role"), retirer);
    }
    corps_->addWidget(construireCarteSection(c, QStringLiteral("Équipe"), equipe,
                                             construireBoutonSection(c, QStringLiteral("Ajouter"), gerer, [this] { ajouterMembre(); })));

    // "Phases"
    QList<QWidget*> lignesPhases;
    for (const Ligne& ph : d.phases) {
        auto* statut = new QPushButton(traduire(QStringLiteral("Statut")), c);
        statut->setEnabled(phases);
        // The phase row is captured by value so that its id and current status outlive a reload.
        // The statuses are fetched at the click, and the form opens only once they have arrived.
        connect(statut, &QPushButton::clicked, this, [this, ph] {
            executerAsync(
                this, [srv = service_]() mutable { return srv.listerStatuts(); },
                [this, ph](const QList<ChoixProjet>& s) {
                    const auto v = ouvrirFormulaire(this, QStringLiteral("Statut de la phase"),
                                                    {{"s", "Statut", ph.valeur(u"statut_id"), optionsProjets(s), 1, true}});
                    // Cancelling and confirming without a status both stop here, so
                    // changerStatutPhase receives a chosen status.
                    if (!v || !choix(*v, "s"))
                        return;
                    // `id` is the phase's own id here, not the project's id_.
                    executerEtRecharger([srv = service_, id = lireEntier(ph.valeur(u"id")), st = choix(*v, "s")]() mutable { return srv.changerStatutPhase(id, st); });
                },
                [](std::exception_ptr) {});
        });
        lignesPhases << rangee(ph.texte(u"ordre") + QStringLiteral(". ") + ph.texte(u"nom"),
                               ph.texte(u"slib") + QStringLiteral(" • ") + jour(ph, u"date_debut") + QStringLiteral(" → ")
                                   + jour(ph, u"date_fin_prevue") + traduire(QStringLiteral(" • budget "))
                                   + formaterMontant(lireDecimal(ph.valeur(u"budget_prevu"))),
                               statut);
    }
    corps_->addWidget(construireCarteSection(c, QStringLiteral("Phases"), lignesPhases,
                                             construireBoutonSection(c, QStringLiteral("Ajouter"), phases, [this] { ajouterPhase(); })));

    // "Dépenses"
    QList<QWidget*> depenses;
    for (const Ligne& x : d.depenses) {
        // An expense without a payment mode is shown as not posted to the accounts. Cost centre
        // and phase follow only when they are filled, each with its own separator.
        QString detail = x.texte(u"slib") + QStringLiteral(" • ")
            + (x.texte(u"mode_paiement").isEmpty() ? traduire(QStringLiteral("non comptabilisée")) : x.texte(u"mode_paiement"));
        if (!x.texte(u"cclib").isEmpty())
            detail += QStringLiteral(" • ") + x.texte(u"cclib");
        if (!x.texte(u"phnom").isEmpty())
            detail += QStringLiteral(" • ") + x.texte(u"phnom");
        const QString categorie = x.texte(u"categorie").isEmpty() ? traduire(QStringLiteral("Dépense")) : x.texte(u"categorie");
        // The right-hand widget is a plain label with the amount, so an expense row offers no
        // action.
        depenses << rangee(formaterMoment(x.texte(u"date_depense")) + QStringLiteral(" • ") + categorie + QStringLiteral(" • ") + x.texte(u"fnom"),
                           detail, texte(formaterMontant(lireDecimal(x.valeur(u"montant"))), c));
    }
    corps_->addWidget(construireCarteSection(c, QStringLiteral("Dépenses"), depenses,
                                             construireBoutonSection(c, QStringLiteral("Ajouter"), finances, [this] { ajouterDepense(); })));

    // "Recettes"
    QList<QWidget*> recettes;
    // The empty detail makes rangee build a single-line row.
    for (const Ligne& x : d.recettes)
        recettes << rangee(formaterMoment(x.texte(u"date_recette")) + QStringLiteral(" • ") + x.texte(u"cnom") + u' ' + x.texte(u"reference"), {},
                           texte(formaterMontant(lireDecimal(x.valeur(u"montant"))), c));
    corps_->addWidget(construireCarteSection(c, QStringLiteral("Recettes"), recettes,
                                             construireBoutonSection(c, QStringLiteral("Ajouter"), finances, [this] { ajouterRecette(); })));

    // "Réunions"
    const bool reunions = droit(QStringLiteral("projets.reunions.manage"));
    QList<QWidget*> lignesReunions;
    for (const Ligne& re : d.reunions) {
        // Built by hand because rangee has room for one widget on the right and a meeting needs
        // two buttons.
        auto* w = new QWidget(c);
        auto* l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        const qint64 rid = lireEntier(re.valeur(u"id"));
        // The first 16 characters keep a date and time of the form AAAA-MM-JJ hh:mm:ss down to the
        // minutes: 10 for the date, 1 space, 5 for hh:mm.
        l->addWidget(texte(re.texte(u"date_heure").left(16) + QStringLiteral(" • ") + re.texte(u"titre"), w), 1);
        // `re` is captured whole to fill the form with the minutes and decisions already stored,
        // so saving again starts from them.
        bouton(w, l, traduire(QStringLiteral("Compte rendu")), reunions, [this, re, rid] {
            const auto v = ouvrirFormulaire(this, QStringLiteral("Compte rendu"),
                                            {{"c", "Compte rendu", re.valeur(u"compte_rendu"), {}, 4},
                                             {"d", "Décisions", re.valeur(u"decisions"), {}, 3}});
            // The two texts are handed over as the form holds them, without going through valeur.
            if (v)
                executerEtRecharger([srv = service_, rid, c = v->value("c"), dd = v->value("d")]() mutable { return srv.enregistrerCompteRendu(rid, c, dd); });
        });
        // The employees are loaded at the click for the list of people in charge. That field is
        // optional, so the action can be saved without one.
        bouton(w, l, traduire(QStringLiteral("Action")), reunions, [this, rid] {
            executerAsync(
                this, [srv = service_]() mutable { return srv.listerEmployes(); },
                [this, rid](const QList<ChoixProjet>& e) {
                    const auto v = ouvrirFormulaire(this, QStringLiteral("Nouvelle action"),
                                                    {{"d", "Description", {}, {}, 1, true}, {"r", "Responsable", {}, optionsProjets(e)}});
                    if (v)
                        executerEtRecharger([srv = service_, rid, t = valeur(*v, "d"), r = choix(*v, "r")]() mutable { return srv.ajouterActionReunion(rid, t, r); });
                },
                [](std::exception_ptr) {});
        });
        lignesReunions << w;
        // d.actions mixes the actions of the project's meetings, so the whole list is scanned for
        // each meeting: 4 meetings and 10 actions make 40 comparisons. Adding the matches right
        // after the meeting row puts them under it.
        for (const Ligne& a : d.actions) {
            // Both ids are compared as texts, as the rows hold them.
            if (a.texte(u"reunion_id") != re.texte(u"id"))
                continue;
            auto* wa = new QWidget(c);
            auto* la = new QHBoxLayout(wa);
            la->setContentsMargins(0, 0, 0, 0);
            la->addWidget(texte(traduire(QStringLiteral("    • ")) + a.texte(u"description") + QStringLiteral(" (") + ouTiret(a.valeur(u"slib")) + u')', wa), 1);
            // An action with a tache_id already has its task, so it gets no button and can't be
            // converted a second time from here.
            if (a.estNul(u"tache_id"))
                bouton(wa, la, traduire(QStringLiteral("Convertir en tâche")), reunions, [this, aid = lireEntier(a.valeur(u"id"))] {
                    executerEtRecharger([srv = service_, aid]() mutable {
                        // Here the service returns the task's number, not a message, so the
                        // sentence is made in the action: 12 gives "Tâche n°12 créée.".
                        return QStringLiteral("Tâche n°") + QString::number(srv.convertirActionEnTache(aid)) + QStringLiteral(" créée.");
                    });
                });
            lignesReunions << wa;
        }
    }
    corps_->addWidget(construireCarteSection(c, QStringLiteral("Réunions"), lignesReunions,
                                             construireBoutonSection(c, QStringLiteral("Planifier"), reunions, [this] { planifierReunion(); })));

    // "Tâches"
    QList<QWidget*> taches;
    for (const Ligne& t : d.taches) {
        const QString echeance = t.texte(u"date_echeance").isEmpty() ? QStringLiteral("—") : formaterMoment(t.texte(u"date_echeance"));
        // The right-hand label is the progress; an empty value is shown as "0 %".
        taches << rangee(t.texte(u"titre"),
                         t.texte(u"slib") + QStringLiteral(" • ") + t.texte(u"plib") + QStringLiteral(" • ") + t.texte(u"rnom").trimmed()
                             + traduire(QStringLiteral(" • échéance ")) + echeance,
                         texte((t.texte(u"progression").isEmpty() ? QStringLiteral("0") : t.texte(u"progression")) + QStringLiteral(" %"), c));
    }
    corps_->addWidget(construireCarteSection(c, QStringLiteral("Tâches"), taches));
}

// Gives the loaded row to the shared form, which keeps its own copy. After the save the returned
// id isn't needed, since the page already knows its project and just reloads.
void EcranDetailProjet::modifierProjet()
{
    // Protects against a call before the first successful load, when there is no row to edit.
    if (!detail_)
        return;
    ouvrirFormulaireProjet(this, base_, detail_->projet, [this](qint64) { recharger(); });
}

// The label announces the minimum length; the text itself goes to demanderAjustementLancement as
// typed.
void EcranDetailProjet::demanderAjustement()
{
    const auto v = ouvrirFormulaire(this, QStringLiteral("Demander un ajustement"), {{"c", "Commentaire (5 caractères minimum)", {}, {}, 3, true}});
    if (v)
        executerEtRecharger([srv = service_, id_ = id_, c = valeur(*v, "c")]() mutable { return srv.demanderAjustementLancement(id_, c); });
}

// Needs no list from the database, so the form opens at once.
void EcranDetailProjet::ajouterPhase()
{
    const auto v = ouvrirFormulaire(this, QStringLiteral("Nouvelle phase"),
                                    {{"n", "Nom", {}, {}, 1, true},
                                     {"d", "Description", {}, {}, 2},
                                     champDate("deb", "Début"),
                                     champDate("fin", "Fin prévue"),
                                     {"b", "Budget prévu", QStringLiteral("0")}});
    // The form's values are copied whole into the action, and the budget is converted there, so an
    // exception from the conversion is raised inside the action.
    if (v)
        executerEtRecharger([srv = service_, id_ = id_, v = *v]() mutable {
            // The arguments aren't in the form's order: start, end, description, then name. They
            // are all read as texts, so swapping two would still compile.
            return srv.ajouterPhase(id_, valeur(v, "deb"), valeur(v, "fin"), valeur(v, "d"), valeur(v, "n"), lireDecimalSaisi(valeur(v, "b")));
        });
}

// The form can't open before the employees are known, so they are loaded first and the form is
// shown in the callback.
void EcranDetailProjet::ajouterMembre()
{
    executerAsync(
        this, [srv = service_]() mutable { return srv.listerEmployes(); },
        [this](const QList<ChoixProjet>& e) {
            const auto v = ouvrirFormulaire(this, QStringLiteral("Ajouter un membre"), {{"e", "Employé", {}, optionsProjets(e), 1, true}, {"r", "Rôle"}});
            if (!v)
                return;
            // The employee is checked here because the form can come back without a chosen id.
            if (!choix(*v, "e")) {
                // The message is thrown from an action so that it takes the same route as a
                // refusal by the service. Nothing was changed, so there is no reload.
                executerAction(this, []() -> QString { throw ErreurMetier(QStringLiteral("Choisissez un employé.")); });
                return;
            }
            executerEtRecharger([srv = service_, id_ = id_, e = choix(*v, "e"), r = valeur(*v, "r")]() mutable { return srv.ajouterMembre(id_, e, r); });
        },
        [](std::exception_ptr) {});
}

// Loads the clients first, then shows the form with today's date filled in; the client is
// optional.
void EcranDetailProjet::ajouterRecette()
{
    executerAsync(
        this, [srv = service_]() mutable { return srv.listerClients(); },
        [this](const QList<ChoixProjet>& clients) {
            const auto v = ouvrirFormulaire(this, QStringLiteral("Nouvelle recette"),
                                            {{"m", "Montant", {}, {}, 1, true},
                                             champDate("d", "Date", aujourdhui(), true),
                                             {"c", "Client", {}, optionsProjets(clients)},
                                             {"cpt", "Compte comptable"},
                                             {"ref", "Référence"}});
            if (v)
                executerEtRecharger([srv = service_, id_ = id_, v = *v]() mutable {
                    // Account, date and reference are neighbouring texts, so their order has to be
                    // kept. The amount comes last although it is the first field of the form.
                    return srv.ajouterRecette(id_, choix(v, "c"), valeur(v, "cpt"), valeur(v, "d").trimmed(), valeur(v, "ref"),
                                                   lireDecimalSaisi(valeur(v, "m")));
                });
        },
        [](std::exception_ptr) {});
}

// Loads five lists in one job, shows the form, then gathers the values in a SaisieDepenseProjet.
// The phases aren't loaded with them: they come from the project already on the page.
void EcranDetailProjet::ajouterDepense()
{
    struct Listes {
        QList<ChoixProjet> statuts, fournisseurs, centres, guichets, coffres;
    };
    executerAsync(
        this,
        [srv = service_]() mutable {
            return Listes{srv.listerStatutsDepense(), srv.listerFournisseurs(), srv.listerCentresCouts(), srv.listerGuichets(),
                          srv.listerCoffres()};
        },
        [this](const Listes& l) {
            // Checked when the lists have arrived, not at the click, since detail_ may have
            // changed in between and the phases are read from it.
            if (!detail_)
                return;
            QList<OptionChoix> phases;
            for (const Ligne& ph : detail_->phases)
                phases.append({QString(), lireEntier(ph.valeur(u"id")), ph.texte(u"nom")});
            // The payment modes have a code but no id, so the position plus one serves as the
            // option's id: the first mode gets 1. The same offset is taken off when the choice is
            // read back.
            QList<OptionChoix> modes;
            for (int i = 0; i < modesPaiementDepense().size(); ++i)
                modes.append({modesPaiementDepense().at(i).first, i + 1, modesPaiementDepense().at(i).second});
            const auto v = ouvrirFormulaire(this, QStringLiteral("Nouvelle dépense"),
                                            {{"cat", "Catégorie"},
                                             {"m", "Montant", {}, {}, 1, true},
                                             champDate("d", "Date", aujourdhui(), true),
                                             {"st", "Statut", {}, optionsProjets(l.statuts), 1, true},
                                             {"ph", "Phase", {}, phases},
                                             {"f", "Fournisseur", {}, optionsProjets(l.fournisseurs)},
                                             {"cc", "Centre de coût", {}, optionsProjets(l.centres)},
                                             {"cpt", "Compte de charge (vide = compte par défaut)"},
                                             {"j", "Justificatif"},
                                             {"mp", "Mode de paiement", {}, modes},
                                             {"g", "Guichet (espèces)", {}, optionsProjets(l.guichets)},
                                             {"cf", "Coffre-fort (espèces)", {}, optionsProjets(l.coffres)}});
            if (!v)
                return;
            // The project id comes from the page, not the form, so the expense is tied to the
            // project on display.
            SaisieDepenseProjet s;
            s.projetId = id_;
            s.phaseId = choix(*v, "ph");
            s.fournisseurId = choix(*v, "f");
            s.centreCoutId = choix(*v, "cc");
            s.statutId = choix(*v, "st");
            s.guichetId = choix(*v, "g");
            s.coffreFortId = choix(*v, "cf");
            s.montant = lireDecimalSaisi(valeur(*v, "m"));
            s.date = valeur(*v, "d").trimmed();
            s.categorie = valeur(*v, "cat");
            s.justificatif = valeur(*v, "j");
            s.compteComptable = valeur(*v, "cpt");
            // Undoes the offset: choice 1 reads index 0. The bounds keep at() inside the list, and
            // without a choice modePaiement keeps its initial value.
            if (const auto mp = choix(*v, "mp"); mp && *mp >= 1 && *mp <= modesPaiementDepense().size())
                s.modePaiement = modesPaiementDepense().at(int(*mp) - 1).first;
            // `s` is captured by value because the action can run after this callback has
            // returned.
            executerEtRecharger([srv = service_, s]() mutable { return srv.ajouterDepense(s); });
        },
        [](std::exception_ptr) {});
}

// Replaces the estimate, it doesn't add to it: the field starts from the stored amount, or from
// "0" when the column is null.
void EcranDetailProjet::saisirCoutsRestants()
{
    if (!detail_)
        return;
    const auto v = ouvrirFormulaire(this, QStringLiteral("Coûts restants estimés"),
                                    {{"m", "Montant", detail_->projet.valeur(u"couts_restants_estimes").value_or(QStringLiteral("0"))}});
    // The text is converted while the lambda is being built, so the action carries a number and
    // not the form's values.
    if (v)
        executerEtRecharger([srv = service_, id_ = id_, m = lireDecimalSaisi(valeur(*v, "m"))]() mutable { return srv.enregistrerCoutsRestants(id_, m); });
}

// The title and the moment are required; place, participants and agenda may stay blank.
void EcranDetailProjet::planifierReunion()
{
    const auto v = ouvrirFormulaire(this, QStringLiteral("Planifier une réunion"),
                                    {{"t", "Titre", {}, {}, 1, true},
                                     champDateHeure("dh", "Date et heure", {}, true),
                                     {"l", "Lieu"},
                                     {"p", "Participants", {}, {}, 2},
                                     {"o", "Ordre du jour", {}, {}, 2}});
    if (v)
        executerEtRecharger([srv = service_, id_ = id_, v = *v]() mutable {
            // The agenda "o" goes before the participants "p", the reverse of the form, and the
            // title comes last.
            return srv.planifierReunion(id_, valeur(v, "dh"), v.value("l"), v.value("o"), v.value("p"), valeur(v, "t"));
        });
}
