// A task's page: its fields and actions, participants, prerequisites, dependants, comments.

#include "projects/ecrans/ecran_detail_tache.h"

#include "core/donnees/async.h"
#include "core/donnees/executer_action.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/ecrans/formulaire.h"
#include "core/langue/traduction.h"
#include "core/valeurs/formats_affichage.h"
#include "kit/composants/dialogue_saisie.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/style_application.h"
#include "projects/ecrans/dialogue_tache.h"
#include "projects/ecrans/outils_ecrans_projets.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QToolButton>
#include <QVBoxLayout>

using namespace projets;

// Shows one task in a dialog and rebuilds the whole body from the last loaded detail. The
// constructor prepares the body layout first, draws once while chargement_ is still true, then
// starts the read; lireDans is given detail_, erreur_ and chargement_ to update, and afficher to
// redraw from them. Edits made from the section buttons go through executerEtRecharger, which
// reads the task again afterwards, so widgets are not patched in place. Work handed to the helpers
// carries copies of the service and of id_ rather than this.
EcranDetailTache::EcranDetailTache(qint64 id, QWidget* parent, BaseDonnees& base) : QDialog(parent), id_(id), base_(base), service_(base)
{
    corps_ = preparerDialogueDetail(this, QStringLiteral("Tâche"), QSize(720, 560));
    afficher();
    recharger();
}

void EcranDetailTache::recharger()
{
    lireDans<DetailTache>(
        this, [srv = service_, id = id_]() mutable { return srv.charger(id); }, detail_, erreur_, chargement_, [this] { afficher(); });
}

void EcranDetailTache::executerEtRecharger(std::function<QString()> action)
{
    // The success flag is ignored on purpose of display: the task is read again after a failure
    // too, so the page shows what is stored and not what the user tried to enter.
    executerAction(this, std::move(action), [this](bool) { recharger(); });
}

void EcranDetailTache::afficher()
{
    // detail_ is dereferenced just below, so no drawing code may move above this return.
    if (!preparerCorpsDetail(corps_, detail_.has_value(), chargement_, erreur_))
        return;
    QWidget* c = corps_->parentWidget();
    const DetailTache& d = *detail_;
    const Ligne& t = d.tache;
    const bool gerer = droit(QStringLiteral("taches.manage"));
    setWindowTitle(t.texte(u"titre"));

    // The title with the page's two actions.
    auto* entete = new QWidget(c);
    auto* h = new QHBoxLayout(entete);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(texte(t.texte(u"titre"), entete, true), 1);
    // The lambda goes through detail_ at click time instead of capturing t, because t and d are
    // references into detail_, whose content a reload can replace.
    boutonModifier(entete, h, gerer, [this] { ouvrirFormulaireTache(this, base_, detail_->tache, [this](qint64) { recharger(); }); });
    boutonSupprimer(entete, h, QStringLiteral("Supprimer la tâche ?"), droit(QStringLiteral("taches.manage|taches.supprimer")), [this] {
        // Deletion bypasses executerEtRecharger, since a reload would ask for a task that no
        // longer exists. The dialog closes only on success; after a failure it stays open with its
        // current content.
        executerAction(this, [srv = service_, id_ = id_]() mutable { return srv.supprimer(id_); }, [this](bool ok) {
            if (ok)
                reject();
        });
    });
    corps_->addWidget(entete);

    QList<QWidget*> detail;
    // Gives the trimmed text, used both as the test and as the value shown, so a column holding
    // only spaces counts as empty.
    const auto rempli = [&t](QStringView colonne) { return t.texte(colonne).trimmed(); };
    // Status and priority go in unconditionally, the others only when filled. With status En
    // cours, a blank difficulty and project Alpha, the line starts with En cours, then the
    // priority, then Projet Alpha, and has no entry for the difficulty.
    QStringList references{t.texte(u"slib"), traduire(QStringLiteral("Priorité ")) + ouTiret(t.valeur(u"plib"))};
    const std::pair<QString, QStringView> facultatives[] = {
        {traduire(QStringLiteral("Difficulté ")), u"dlib"}, {traduire(QStringLiteral("Projet ")), u"pjnom"},
        {traduire(QStringLiteral("Phase ")), u"phnom"},     {traduire(QStringLiteral("Département ")), u"dpnom"},
        {traduire(QStringLiteral("Responsable ")), u"rnom"}};
    for (const auto& [libelle, colonne] : facultatives)
        if (!rempli(colonne).isEmpty())
            references << libelle + rempli(colonne);
    // Removes a blank status, which would otherwise leave a separator at the head of the line. The
    // other entries carry a label, so they are not empty here.
    references.removeAll(QString());
    auto* ligneReferences = texte(references.join(QStringLiteral(" • ")), c);
    ligneReferences->setObjectName(QStringLiteral("referencesTache"));
    detail << ligneReferences;
    const auto jour = [&t](QStringView colonne) { return t.estNul(colonne) ? QStringLiteral("…") : formaterMoment(t.texte(colonne)); };
    // A null estimate shows a dash, meaning not estimated, while null actual time and progress
    // count as 0. With all five columns null the untranslated line reads: … → … • estimé — h •
    // réel 0 h • avancement 0 %.
    auto* ligneTemps = texte(jour(u"date_debut") + QStringLiteral(" → ") + jour(u"date_echeance") + traduire(QStringLiteral(" • estimé "))
                                 + (t.estNul(u"duree_estimee_heures") ? QStringLiteral("—") : t.texte(u"duree_estimee_heures"))
                                 + traduire(QStringLiteral(" h • réel "))
                                 + (t.estNul(u"duree_reelle_heures") ? QStringLiteral("0") : t.texte(u"duree_reelle_heures"))
                                 + traduire(QStringLiteral(" h • avancement "))
                                 + (t.estNul(u"progression") ? QStringLiteral("0") : t.texte(u"progression")) + QStringLiteral(" %"),
                             c);
    ligneTemps->setObjectName(QStringLiteral("tempsTache"));
    detail << ligneTemps;
    if (d.bloquee) {
        auto* bloquee = texte(traduire(QStringLiteral("Bloquée par une dépendance non terminée.")), c);
        bloquee->setObjectName(QStringLiteral("tacheBloquee"));
        bloquee->setStyleSheet(QStringLiteral("color: %1;").arg(paletteCorvelle().erreur.name()));
        detail << bloquee;
    }
    if (!rempli(u"description").isEmpty())
        detail << texte(t.texte(u"description"), c);
    auto* actions = new QWidget(c);
    auto* ha = new QHBoxLayout(actions);
    ha->setContentsMargins(0, 0, 0, 0);
    // Capturing by reference works because this helper is called only while afficher runs. The
    // handlers passed to it outlive the method, so they capture this and not the local variables.
    const auto boutonContour = [&](const QString& libelle, std::function<void()> f) {
        definirRoleBouton(bouton(actions, ha, libelle, gerer, std::move(f)), RoleBouton::Contour);
    };
    boutonContour(traduire(QStringLiteral("Statut")), [this] {
        // The statuses are read first and the form opens from the callback, because its list of
        // options must be known when it is built.
        executerAsync(
            this, [srv = service_]() mutable { return srv.listerStatuts(); },
            [this](const QList<ChoixProjet>& s) {
                const auto v = ouvrirFormulaire(this, QStringLiteral("Changer le statut"),
                                                {{"s", "Statut", detail_->tache.valeur(u"statut_id"), optionsProjets(s), 1, true}});
                // Nothing is sent when the form is cancelled or no status is chosen. The choice is
                // extracted while the action is being built, so the action does not depend on v.
                if (v && choix(*v, "s"))
                    executerEtRecharger([srv = service_, id_ = id_, st = choix(*v, "s")]() mutable { return srv.changerStatut(id_, st); });
            },
            [](std::exception_ptr) {});
    });
    boutonContour(traduire(QStringLiteral("Progression")), [this] {
        const auto v = ouvrirFormulaire(this, QStringLiteral("Progression (0 à 100)"),
                                        {{"p", "Progression", detail_->tache.valeur(u"progression").value_or(QStringLiteral("0"))}});
        if (!v)
            return;
        bool ok = false;
        const int p = valeur(*v, "p").trimmed().toInt(&ok);
        // Text that is not a whole number is sent as -1, which lies outside the 0 to 100 scale: "
        // 45 " gives 45, while "abc" and "45.5" give -1. A number such as 150 is passed on as
        // typed, so this method does not enforce the range itself.
        executerEtRecharger([srv = service_, id_ = id_, p = ok ? p : -1]() mutable { return srv.changerProgression(id_, p); });
    });
    boutonContour(traduire(QStringLiteral("Ajouter du temps")), [this] {
        const auto v = ouvrirFormulaire(this, QStringLiteral("Ajouter du temps"), {{"h", "Heures"}});
        if (v)
            executerEtRecharger([srv = service_, id_ = id_, hh = lireDecimalSaisi(valeur(*v, "h"))]() mutable { return srv.ajouterTemps(id_, hh); });
    });
    ha->addStretch();
    detail << actions;
    corps_->addWidget(construireCarteSection(c, QStringLiteral("Détail"), detail));

    QList<QWidget*> participants;
    for (const Ligne& p : d.participants)
        participants << texte(p.texte(u"nom"), c);
    QPushButton* modifier = construireBoutonSection(c, QStringLiteral("Modifier"), gerer, [this] { modifierParticipants(); });
    modifier->setObjectName(QStringLiteral("modifierParticipants"));
    corps_->addWidget(construireCarteSection(c, QStringLiteral("Participants"), participants, modifier));

    QList<QWidget*> prerequis;
    for (const Ligne& p : d.prerequis) {
        auto* w = new QWidget(c);
        auto* l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(texte(p.texte(u"titre") + u'\n' + p.texte(u"slib"), w), 1);
        auto* retirer = new QToolButton(w);
        retirer->setIcon(iconeKit(IconeKit::Effacer));
        retirer->setToolTip(traduire(QStringLiteral("Retirer")));
        retirer->setEnabled(gerer);
        // dep_id identifies the dependency link, not the prerequisite task, and is what
        // supprimerDependance receives. It is read now and captured by value, since p refers to a
        // row inside detail_.
        connect(retirer, &QToolButton::clicked, this, [this, dep = lireEntier(p.valeur(u"dep_id"))] {
            executerEtRecharger([srv = service_, dep]() mutable { return srv.supprimerDependance(dep); });
        });
        l->addWidget(retirer);
        prerequis << w;
    }
    corps_->addWidget(construireCarteSection(c, QStringLiteral("Dépend de"), prerequis,
                                             construireBoutonSection(c, QStringLiteral("Ajouter"), gerer, [this] { ajouterDependance(); })));

    QList<QWidget*> dependantes;
    // Inside this loop t is a dependent task and hides the page's own row of the same name.
    for (const Ligne& t : d.dependantes)
        dependantes << texte(t.texte(u"titre") + QStringLiteral(" • ") + t.texte(u"slib"), c);
    // This section has no button: links are added and removed from the side of the task that
    // depends on another.
    corps_->addWidget(construireCarteSection(c, QStringLiteral("Tâches dépendantes"), dependantes));

    QList<QWidget*> commentaires;
    for (const Ligne& m : d.commentaires)
        commentaires << texte(m.texte(u"commentaire") + u'\n' + m.texte(u"unom") + QStringLiteral(" • ") + formaterMoment(m.texte(u"created_at")), c);
    corps_->addWidget(construireCarteSection(c, QStringLiteral("Commentaires"), commentaires,
                                             construireBoutonSection(c, QStringLiteral("Commenter"), gerer, [this] { commenter(); })));
}

void EcranDetailTache::ajouterDependance()
{
    // The candidates are requested for this particular task, so the list is read at each click
    // rather than kept with the page.
    executerAsync(
        this, [srv = service_, id_ = id_]() mutable { return srv.listerTachesCandidates(id_); },
        [this](const QList<ChoixProjet>& l) {
            const auto v = ouvrirFormulaire(this, QStringLiteral("Ajouter une dépendance"), {{"d", "Dépend de la tâche", {}, optionsProjets(l), 1, true}});
            if (v && choix(*v, "d"))
                executerEtRecharger([srv = service_, id_ = id_, dd = choix(*v, "d")]() mutable { return srv.ajouterDependance(id_, dd); });
        },
        [](std::exception_ptr) {});
}

void EcranDetailTache::commenter()
{
    const auto v = ouvrirFormulaire(this, QStringLiteral("Ajouter un commentaire"), {{"c", "Commentaire", {}, {}, 3, true}});
    // The comment text is copied into the action, and a cancelled form sends nothing and triggers
    // no reload.
    if (v)
        executerEtRecharger([srv = service_, id_ = id_, cc = valeur(*v, "c")]() mutable { return srv.ajouterCommentaire(id_, cc); });
}

void EcranDetailTache::modifierParticipants()
{
    // This method is public and may be called before the first read has finished, when there are
    // no participants to tick.
    if (!detail_)
        return;
    executerAsync(
        this, [srv = service_]() mutable { return srv.listerEmployes(); },
        [this](const QList<ChoixProjet>& employes) {
            // Tested again because this callback runs after the employee list has been read, and
            // the page's state may have changed since the click.
            if (!detail_)
                return;
            // Holds the ticked ids while the dialog is open. It is declared before d so that it
            // outlives the checkboxes whose handlers write to it.
            QSet<qint64> selection;
            for (const Ligne& p : detail_->participants)
                selection.insert(lireEntier(p.valeur(u"id")));
            QDialog d(this);
            d.setObjectName(QStringLiteral("dialogueParticipants"));
            d.setWindowTitle(traduire(QStringLiteral("Participants")));
            auto* mise = new QVBoxLayout(&d);
            auto* zone = new QScrollArea(&d);
            zone->setWidgetResizable(true);
            zone->setFixedSize(360, 360);
            auto* liste = new QWidget(zone);
            auto* colonne = new QVBoxLayout(liste);
            colonne->setAlignment(Qt::AlignTop);
            for (const ChoixProjet& e : employes) {
                auto* caseEmploye = new QCheckBox(e.libelle, liste);
                caseEmploye->setProperty("employe", e.id);
                // The initial tick is set before the signal is connected, so filling the list does
                // not run the handler.
                caseEmploye->setChecked(selection.contains(e.id));
                QObject::connect(caseEmploye, &QCheckBox::toggled, &d, [&selection, id = e.id](bool coche) {
                    if (coche)
                        selection.insert(id);
                    else
                        selection.remove(id);
                });
                colonne->addWidget(caseEmploye);
            }
            zone->setWidget(liste);
            mise->addWidget(zone);
            auto* boutons = new QHBoxLayout();
            boutons->addStretch(1);
            auto* annuler = new QPushButton(traduire(QStringLiteral("Annuler")), &d);
            auto* enregistrer = new QPushButton(traduire(QStringLiteral("Enregistrer")), &d);
            enregistrer->setObjectName(QStringLiteral("enregistrer"));
            QObject::connect(annuler, &QPushButton::clicked, &d, &QDialog::reject);
            QObject::connect(enregistrer, &QPushButton::clicked, &d, &QDialog::accept);
            boutons->addWidget(annuler);
            boutons->addWidget(enregistrer);
            mise->addLayout(boutons);
            // exec runs its own event loop, so a reload can finish while the dialog is open.
            // detail_ is therefore tested again, and the task row is read only after this point to
            // pick up its latest values.
            if (d.exec() != QDialog::Accepted || !detail_)
                return;
            // The task is written back whole with the new participants, so its values are checked again.
            const Ligne& t = detail_->tache;
            // Each field to be kept has to be copied here: one left out reaches modifier with its
            // default value instead of the stored one.
            SaisieTache s;
            s.titre = t.texte(u"titre");
            s.description = t.valeur(u"description");
            s.projetId = entierOuNull(t.valeur(u"projet_id"));
            s.phaseId = entierOuNull(t.valeur(u"phase_id"));
            s.departementId = entierOuNull(t.valeur(u"departement_id"));
            s.responsableId = entierOuNull(t.valeur(u"responsable_id"));
            s.prioriteId = entierOuNull(t.valeur(u"priorite_id"));
            s.difficulteId = entierOuNull(t.valeur(u"difficulte_id"));
            s.statutId = entierOuNull(t.valeur(u"statut_id"));
            s.dateDebut = t.valeur(u"date_debut");
            s.dateEcheance = t.valeur(u"date_echeance");
            // A null or blank estimate leaves the field as SaisieTache initialises it, so blank
            // text is not passed to the decimal reader.
            if (const auto h = t.valeur(u"duree_estimee_heures"); h && !h->trimmed().isEmpty())
                s.dureeEstimeeHeures = lireDecimalSaisi(*h);
            // The ids are rebuilt by walking employes, which gives them the order of that list and
            // keeps only people it contains. With 3, 7 and 9 selected and a list of 7 then 3, the
            // result is 7, 3.
            QList<qint64> ids;
            for (const ChoixProjet& e : employes)
                if (selection.contains(e.id))
                    ids.append(e.id);
            s.participants = ids;
            executerEtRecharger([srv = service_, id = id_, s]() mutable {
                srv.modifier(id, s);
                // The action must return a text, so the message is supplied here; it is not
                // reached if modifier throws.
                return QStringLiteral("Participants mis à jour.");
            });
        },
        [this](std::exception_ptr e) { afficherMessage(this, texteErreur(e), true); });
}
