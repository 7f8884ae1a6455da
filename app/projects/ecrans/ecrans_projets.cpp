/*
 * Builds the project and task screens: lists with filters, an inbox of project launches to decide,
 * detail dialogs and the upkeep of reference tables. Widgets hold rows or a detail read through a
 * service, and afficher empties the body and rebuilds it from those members. Writes run through
 * executerAction; afterwards the page reads itself again, closes after a deletion, or hands the
 * saved id to a callback. Pick lists fetched for a form are loaded with executerAsync first, so
 * such a form opens in a callback and not at the click itself.
 */
#include "projects/ecrans/ecrans_projets.h"

#include "kit/texte_nombre_champ.h"
#include "kit/composants/dialogue_saisie.h"
#include "core/donnees/async.h"
#include "core/valeurs/contexte_devises.h"
#include "core/valeurs/formats_affichage.h"
#include "core/donnees/erreur_metier.h"
#include "core/session/etat_session.h"
#include "core/donnees/executer_action.h"
#include "core/ecrans/formulaire.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/langue/traduction.h"
#include "kit/circuit_approbation.h"
#include "kit/composants/boutons_confirmes.h"
#include "kit/composants/champs_formulaire.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/listes_cartes.h"
#include "kit/composants/pages_etat.h"
#include "kit/composants/style_application.h"
#include "projects/ecrans/outils_ecrans_projets.h"

#include <QHash>
#include <algorithm>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QToolButton>
#include <QVBoxLayout>

using namespace projets;

namespace {

// The id is the part that choix reads back from the filled form; code and label come along for the
// list.
QList<OptionChoix> optionsProjets(const QList<ChoixProjet>& c)
{
    QList<OptionChoix> r;
    for (const ChoixProjet& x : c)
        r.append({x.code, x.id, x.libelle});
    return r;
}

// A missing key and a null value both give empty text, so a caller may ask for a field the form
// did not include, as the reference value form does with "coefficient".
QString valeur(const ValeursFormulaire& v, const QString& cle) { return v.value(cle).value_or(QString()); }
// Reads the id picked in a list field. A null result stands for no choice, and callers that need
// one test for it.
std::optional<qint64> choix(const ValeursFormulaire& v, const QString& cle) { return entierOuNull(v.value(cle)); }
// ISO form, such as 2025-03-04, used as the initial date of a new expense or income.
QString aujourdhui() { return QDate::currentDate().toString(Qt::ISODate); }

// parent is also the context of the connection, so the action is disconnected when the row or
// header holding the button is destroyed. The button is returned so that the caller can name or
// style it.
QPushButton* bouton(QWidget* parent, QLayout* mise, const QString& titre, bool actif, std::function<void()> f)
{
    auto* b = new QPushButton(titre, parent);
    b->setEnabled(actif);
    QObject::connect(b, &QPushButton::clicked, parent, std::move(f));
    mise->addWidget(b);
    return b;
}

// The pencil of a detail page, its name as tooltip.
QToolButton* boutonModifier(QWidget* parent, QLayout* mise, bool actif, std::function<void()> f)
{
    auto* b = new QToolButton(parent);
    b->setIcon(iconeKit(IconeKit::Modifier));
    b->setText(traduire(QStringLiteral("Modifier")));
    b->setToolTip(b->text());
    b->setEnabled(actif);
    QObject::connect(b, &QToolButton::clicked, parent, std::move(f));
    mise->addWidget(b);
    return b;
}

// The bin of a detail page: the kit's confirmation, then the page's own
// question with "Annuler" and "Supprimer".
QToolButton* boutonSupprimer(QWidget* page, QLayout* mise, const QString& question, bool actif, std::function<void()> supprimer)
{
    // Created with an empty action; the real one is attached only when actif is true, so without
    // the right this button has no path to the deletion.
    auto* b = new BoutonIconeConfirme(iconeKit(IconeKit::Supprimer), QStringLiteral("Supprimer"), {}, page);
    b->setText(traduire(QStringLiteral("Supprimer")));
    if (actif)
        b->definirAction([page, question, supprimer] {
            QMessageBox q(QMessageBox::Question, traduire(question), traduire(question), QMessageBox::NoButton, page);
            q.setObjectName(QStringLiteral("questionSuppression"));
            q.addButton(traduire(QStringLiteral("Annuler")), QMessageBox::RejectRole);
            QPushButton* oui = q.addButton(traduire(QStringLiteral("Supprimer")), QMessageBox::AcceptRole);
            q.exec();
            // Only the accepting button leads to the deletion. "Annuler" or closing the box leaves
            // another value in clickedButton, and nothing happens.
            if (q.clickedButton() == oui)
                supprimer();
        });
    mise->addWidget(b);
    return b;
}

// A detail dialog's body, cleared: false while there is no detail yet to show;
// once there is, a failed reload's message goes above it.
bool preparerCorpsDetail(QLayout* corps, bool aDetail, bool chargement, const std::optional<QString>& erreur)
{
    vider(corps);
    // A detail already read takes precedence: when there is one, the state page is skipped, so a
    // reload leaves the content visible instead of replacing it with a loading page.
    if (!aDetail && afficherEtat(corps, chargement, erreur))
        return false;
    if (erreur)
        corps->addWidget(texte(*erreur, corps->parentWidget()));
    return true;
}

// The first entry is added without item data, and idChoisi relies on that to tell "all" from a
// real id.
QComboBox* filtre(QWidget* parent, const QString& tous)
{
    auto* c = new QComboBox(parent);
    c->addItem(tous);
    return c;
}

// Appends after the entry set by filtre, with the id as item data. The box is not cleared first,
// so a second call on the same box would duplicate its entries.
void remplir(QComboBox* c, const QList<ChoixProjet>& l)
{
    for (const ChoixProjet& x : l)
        c->addItem(x.libelle, x.id);
}

// Tests the data and not the index: the "Tous" entry holds an invalid QVariant and gives null,
// while an entry filled with id 7 gives 7.
std::optional<qint64> idChoisi(const QComboBox* c)
{
    return c->currentData().isValid() ? std::optional<qint64>(c->currentData().toLongLong()) : std::nullopt;
}

// Null and empty text are treated alike: both show a dash.
QString ouTiret(const std::optional<QString>& t) { return t && !t->isEmpty() ? *t : QStringLiteral("—"); }

// The parts that are not blank, joined by " • ".
QString joindreRemplis(const QStringList& parties)
{
    // Parts are trimmed as well as filtered: "A", a single space and " B" give "A • B".
    QStringList r;
    for (const QString& p : parties)
        if (!p.trimmed().isEmpty())
            r << p.trimmed();
    return r.join(QStringLiteral(" • "));
}

// A list row that opens its item when clicked: the bold title over its lines,
// `fin` at the right.
QPushButton* ligneOuvrable(QWidget* parent, const QString& titre, const QStringList& lignes, QWidget* fin, std::function<void()> ouvrir)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(QStringLiteral("ligne"));
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    auto* h = new QHBoxLayout(b);
    h->setContentsMargins(8, 6, 8, 6);
    auto* colonne = new QVBoxLayout;
    colonne->setSpacing(2);
    colonne->addWidget(texte(titre, b, true));
    for (const QString& l : lignes)
        if (!l.isEmpty())
            colonne->addWidget(texte(l, b));
    h->addLayout(colonne, 1);
    if (fin)
        h->addWidget(fin);
    // Made transparent, the labels and fin leave the mouse to the button beneath, so a click
    // anywhere on the row opens the item. This must come after fin has joined the layout, because
    // findChildren sees only widgets already under the button.
    for (QWidget* w : b->findChildren<QWidget*>())
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A push button computes its size from its text and icon, which are empty here, so the height
    // of the layout is imposed; without it the row could be squeezed below its labels.
    b->setMinimumHeight(h->sizeHint().height());
    QObject::connect(b, &QPushButton::clicked, parent, std::move(ouvrir));
    return b;
}

// The rows in a card, a thin line between two, or `vide` alone.
QFrame* carteRangees(QWidget* parent, const QList<QWidget*>& rangees, const QString& vide)
{
    auto* contenu = new QWidget(parent);
    auto* colonne = new QVBoxLayout(contenu);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    // The comparison with the first row puts a separator before the others, so three rows get two
    // lines. Adding a row to the layout also moves it under contenu, whatever parent it was
    // created with.
    for (QWidget* r : rangees) {
        if (r != rangees.first())
            colonne->addWidget(separateur(contenu));
        colonne->addWidget(r);
    }
    if (rangees.isEmpty())
        colonne->addWidget(texte(vide, contenu));
    // The frame gets the caller's parent, so Qt destroys it, with the rows inside, along with that
    // parent.
    QFrame* c = carte(contenu);
    c->setParent(parent);
    return c;
}

// The project form; the saved project's id.
void ouvrirFormulaireProjet(QWidget* ecran, BaseDonnees& base, const std::optional<Ligne>& projet, std::function<void(qint64)> apres)
{
    // Three stages follow one another: the lists are read, the form opens in the callback, and the
    // save runs as an action. A form without a result, or lists that cannot be read, end the
    // sequence without calling apres.
    struct Listes {
        QList<ChoixProjet> statuts, departements, employes, clients;
    };
    executerAsync(
        ecran,
        [&base] {
            // The service is created inside the work on the database captured by reference, which
            // must therefore outlive both the read and the save.
            ServiceAnalyseProjet s(base);
            return Listes{s.listerStatuts(), s.listerDepartements(), s.listerEmployes(), s.listerClients()};
        },
        [ecran, &base, projet, apres](const Listes& l) {
            // Looks up the initial value of a column. A new project has no row, so the result is
            // null; the two amounts then fall back to "0".
            auto ini = [&](const char* c) { return projet ? projet->valeur(QString::fromLatin1(c)) : std::nullopt; };
            const QList<ChampFormulaire> champs{
                {"nom", "Nom", ini("nom"), {}, 1, true},
                {"description", "Description", ini("description"), {}, 2},
                {"statut", "Statut", ini("statut_id"), optionsProjets(l.statuts), 1, true},
                champDate("debut", "Date de début", ini("date_debut"), true),
                champDate("fin", "Date de fin prévue", ini("date_fin_prevue")),
                {"client", "Client", ini("client_id"), optionsProjets(l.clients)},
                {"dep", "Département", ini("departement_id"), optionsProjets(l.departements)},
                {"resp", "Responsable", ini("responsable_id"), optionsProjets(l.employes)},
                {"sup", "Superviseur", ini("superviseur_id"), optionsProjets(l.employes)},
                {"budget", "Budget prévu", ini("budget_prevu").value_or(QStringLiteral("0"))},
                {"revenu", "Revenu prévu", ini("revenu_prevu").value_or(QStringLiteral("0"))},
                {"objectifs", "Objectifs", ini("objectifs"), {}, 2},
                {"livrables", "Livrables", ini("livrables"), {}, 2},
                {"risques", "Risques", ini("risques"), {}, 2},
                {"contraintes", "Contraintes", ini("contraintes"), {}, 2},
                {"strategie", "Stratégie", ini("strategie"), {}, 2}};
            const auto v = ouvrirFormulaire(ecran, projet ? QStringLiteral("Modifier le projet") : QStringLiteral("Nouveau projet"), champs);
            if (!v)
                return;
            SaisieProjet s;
            s.nom = valeur(*v, "nom");
            s.statutId = choix(*v, "statut");
            s.dateDebut = valeur(*v, "debut").trimmed();
            s.description = v->value("description");
            s.clientId = choix(*v, "client");
            s.departementId = choix(*v, "dep");
            s.responsableId = choix(*v, "resp");
            s.superviseurId = choix(*v, "sup");
            s.dateFinPrevue = v->value("fin");
            s.budgetPrevu = lireDecimalSaisi(valeur(*v, "budget"));
            s.revenuPrevu = lireDecimalSaisi(valeur(*v, "revenu"));
            s.objectifs = v->value("objectifs");
            s.livrables = v->value("livrables");
            s.risques = v->value("risques");
            s.contraintes = v->value("contraintes");
            s.strategie = v->value("strategie");
            const std::optional<qint64> id = projet ? std::optional<qint64>(lireEntier(projet->valeur(u"id"))) : std::nullopt;
            // Shared between the action, which writes the id of a created project, and the
            // completion callback, which reads it. It starts at the existing id for a change and
            // at 0 for a creation, so apres receives the right id in both cases.
            auto resultat = std::make_shared<qint64>(id.value_or(0));
            executerAction(
                ecran,
                [&base, s, id, resultat] {
                    ServiceAnalyseProjet service(base);
                    // modifier returns the message itself. creer returns the new id, which goes
                    // into resultat, so the message is written here.
                    if (id)
                        return service.modifier(*id, s);
                    *resultat = service.creer(s);
                    return QStringLiteral("Projet créé.");
                },
                [apres, resultat](bool ok) {
                    // apres runs only after a success, so a failed save neither reloads nor opens
                    // anything.
                    if (ok && apres)
                        apres(*resultat);
                });
        },
        [](std::exception_ptr) {});
}

// A detail dialog: its title and size, a scrolling body and "Fermer"; gives the body.
QLayout* preparerDialogueDetail(QDialog* d, const QString& titre, QSize taille)
{
    d->setWindowTitle(traduire(titre));
    d->resize(taille);
    auto* mise = new QVBoxLayout(d);
    // corps is the layout inside the scrolling area. The button goes into the outer layout, so it
    // stays in place while the content scrolls and is not touched when afficher clears the body.
    QLayout* corps = colonneDefilante(d, mise);
    auto* fermer = new QPushButton(traduire(QStringLiteral("Fermer")), d);
    // The button rejects the dialog, which emits finished; the openers that listen to that signal
    // then reload their lists.
    QObject::connect(fermer, &QPushButton::clicked, d, &QDialog::reject);
    mise->addWidget(fermer, 0, Qt::AlignRight);
    return corps;
}


} // namespace

void ouvrirDetailProjet(QWidget* parent, qint64 id, std::function<void()> apres)
{
    // open returns at once, so the dialog lives on the heap and frees itself on closing. apres
    // runs on finished whatever the result, since the project may have been changed or deleted
    // inside. parent is the context of that connection, so apres is not called once parent is
    // gone.
    auto* d = new EcranDetailProjet(id, parent);
    d->setAttribute(Qt::WA_DeleteOnClose);
    if (apres)
        QObject::connect(d, &QDialog::finished, parent, [apres](int) { apres(); });
    d->open();
}

// --- projects list

EcranListeProjets::EcranListeProjets(QWidget* parent, BaseDonnees& base) : QWidget(parent), base_(base), service_(base)
{
    auto* mise = new QVBoxLayout(this);
    auto* haut = new QHBoxLayout;
    recherche_ = new QLineEdit(this);
    recherche_->setPlaceholderText(traduire(QStringLiteral("Nom ou code")));
    recherche_->addAction(iconeKit(IconeKit::Recherche), QLineEdit::LeadingPosition);
    statut_ = filtre(this, traduire(QStringLiteral("Tous")));
    departement_ = filtre(this, traduire(QStringLiteral("Tous")));
    haut->addWidget(recherche_, 1);
    haut->addWidget(statut_);
    haut->addWidget(departement_);
    auto* nouveau = new QPushButton(iconeKit(IconeKit::Ajouter), traduire(QStringLiteral("Nouveau projet")), this);
    nouveau->setObjectName(QStringLiteral("nouveauProjet"));
    nouveau->setEnabled(droit(QStringLiteral("projets.manage")));
    connect(nouveau, &QPushButton::clicked, this, [this] { nouveauProjet(); });
    haut->addWidget(nouveau);
    mise->addLayout(haut);
    corps_ = colonneDefilante(this, mise);
    // The text filter applies on Enter and the boxes on a user's choice. activated is not emitted
    // when remplir adds entries, so filling the boxes starts no read.
    connect(recherche_, &QLineEdit::returnPressed, this, [this] { recharger(); });
    connect(statut_, &QComboBox::activated, this, [this] { recharger(); });
    connect(departement_, &QComboBox::activated, this, [this] { recharger(); });
    // Painted once before anything is read, so that the body has its state while the filter lists
    // load.
    afficher();
    struct Filtres {
        QList<ChoixProjet> statuts, departements;
    };
    // The first read of projects waits for the filter lists. It also follows their failure, in
    // which case the boxes keep only "Tous".
    executerAsync(
        this, [srv = service_]() mutable { return Filtres{srv.listerStatuts(), srv.listerDepartements()}; },
        [this](const Filtres& f) {
            remplir(statut_, f.statuts);
            remplir(departement_, f.departements);
            recharger();
        },
        [this](std::exception_ptr) { recharger(); });
}

// The filters are read here, before the work starts; the lambda takes their values and a copy of
// the service and touches no control. lister takes the department, then the text, then the status,
// which is not the order on screen.
void EcranListeProjets::recharger()
{
    const auto dep = idChoisi(departement_);
    const auto st = idChoisi(statut_);
    const QString q = recherche_->text();
    lireDans<QList<LigneProjet>>(
        this, [srv = service_, dep, st, q]() mutable { return srv.lister(dep, q, st); }, lignes_, erreur_, chargement_, [this] { afficher(); }, true);
}

void EcranListeProjets::afficher()
{
    vider(corps_);
    if (afficherEtat(corps_, chargement_, erreur_))
        return;
    QWidget* c = corps_->parentWidget();
    QList<QWidget*> rangees;
    for (const LigneProjet& p : lignes_) {
        // The two ends differ when unset: a missing start gives nothing, a missing end gives "…".
        // Once trimmed by joindreRemplis, a project without dates shows "→ …".
        const QString debut = p.dateDebut && !p.dateDebut->isEmpty() ? formaterMoment(*p.dateDebut) : QString();
        const QString fin = p.dateFinPrevue && !p.dateFinPrevue->isEmpty() ? formaterMoment(*p.dateFinPrevue) : QStringLiteral("…");
        const QString ligne = joindreRemplis({p.statut.value_or(QString()), traduire(libelleStatutLancement(p.statutApprobation)),
                                              p.departement.value_or(QString()), p.responsable.value_or(QString()),
                                              debut + QStringLiteral(" → ") + fin});
        const QString montants = traduire(QStringLiteral("Budget ")) + formaterMontant(p.budgetPrevu) + traduire(QStringLiteral(" • Revenu "))
                                 + formaterMontant(p.revenuPrevu);
        // The row captures the id alone, because lignes_ is replaced by later reads.
        rangees << ligneOuvrable(c, p.nom + QStringLiteral("  (") + p.code + u')', {ligne, montants}, nullptr,
                                 [this, id = p.id] { ouvrirDetail(id); });
    }
    corps_->addWidget(carteRangees(c, rangees, traduire(QStringLiteral("Aucun projet."))));
}

void EcranListeProjets::ouvrirDetail(qint64 id)
{
    // The list is read again when the dialog closes, even if nothing was changed in it.
    ouvrirDetailProjet(this, id, [this] { recharger(); });
}

void EcranListeProjets::nouveauProjet()
{
    // A created project opens at once in its detail. The list is read again when that dialog
    // closes, and not before.
    ouvrirFormulaireProjet(this, base_, std::nullopt, [this](qint64 id) {
        if (id)
            ouvrirDetail(id);
    });
}

// --- launch inbox

EcranLancementsAValider::EcranLancementsAValider(QWidget* parent, BaseDonnees& base) : QWidget(parent), base_(base), service_(base)
{
    auto* mise = new QVBoxLayout(this);
    corps_ = colonneDefilante(this, mise);
    afficher();
    recharger();
}

void EcranLancementsAValider::recharger()
{
    lireDans<QList<EtapeApprobationProjet>>(
        this, [srv = service_]() mutable { return srv.listerEtapesEnAttente(); }, etapes_, erreur_, chargement_, [this] { afficher(); }, true);
}

void EcranLancementsAValider::afficher()
{
    vider(corps_);
    if (afficherEtat(corps_, chargement_, erreur_))
        return;
    QWidget* c = corps_->parentWidget();
    if (etapes_.isEmpty()) {
        corps_->addWidget(texte(traduire(QStringLiteral("Aucun lancement de projet en attente de votre validation.")), c));
        return;
    }
    for (const EtapeApprobationProjet& e : etapes_) {
        auto* ligne = new QWidget(c);
        auto* h = new QHBoxLayout(ligne);
        auto* v = new QVBoxLayout;
        v->addWidget(texte(e.nom + traduire(QStringLiteral(" — niveau ")) + QString::number(e.niveau) + QStringLiteral(" (")
                               + libelleRoleCircuit(e.roleAttendu, QStringLiteral("sans rôle")) + u')',
                           ligne, true));
        v->addWidget(texte(e.departement.value_or(QString()), ligne));
        h->addLayout(v, 1);
        // The project can be looked at before deciding. Closing its detail reloads the inbox,
        // since the launch may have been changed there.
        bouton(ligne, h, traduire(QStringLiteral("Voir")), true, [this, id = e.projetId] { ouvrirDetailProjet(this, id, [this] { recharger(); }); });
        // The step is captured whole and by copy, because a reload replaces etapes_ and this row
        // with it.
        bouton(ligne, h, traduire(QStringLiteral("Valider")), true, [this, e] { decider(e, true); });
        bouton(ligne, h, traduire(QStringLiteral("Refuser")), true, [this, e] { decider(e, false); });
        corps_->addWidget(ligne);
    }
}

// One form serves both outcomes: the flag picks the title and goes to the service with the id of
// the step, not that of the project. The comment is not required, and a blank one goes through as
// empty text. The inbox is read again after a failure too.
void EcranLancementsAValider::decider(const EtapeApprobationProjet& etape, bool valider)
{
    const auto v = ouvrirFormulaire(this, valider ? QStringLiteral("Valider le lancement") : QStringLiteral("Refuser le lancement"),
                                    {{"c", "Commentaire", {}, {}, 2}});
    if (!v)
        return;
    const QString c = valeur(*v, "c");
    executerAction(
        this, [srv = service_, id = etape.id, valider, c]() mutable { return srv.deciderEtape(id, valider, c); }, [this](bool) { recharger(); });
}

// --- project detail

EcranDetailProjet::EcranDetailProjet(qint64 id, QWidget* parent, BaseDonnees& base)
    : QDialog(parent), id_(id), base_(base), service_(base)
{
    // The body must exist before afficher, which clears and fills it. That first call gives the
    // dialog its state before the read is started.
    corps_ = preparerDialogueDetail(this, QStringLiteral("Projet"), QSize(860, 640));
    afficher();
    recharger();
}

void EcranDetailProjet::recharger()
{
    // The id is captured by value along with a copy of the service, so the work does not reach
    // into the dialog. afficher is passed as the callback that redraws from detail_, erreur_ and
    // chargement_.
    lireDans<DetailProjet>(
        this, [srv = service_, id = id_]() mutable { return srv.chargerDetail(id); }, detail_, erreur_, chargement_, [this] { afficher(); });
}

// Common path of the section buttons: run the action, then read the whole project again, after a
// failure as well as a success. Totals, steps and lists thus come from one and the same read.
void EcranDetailProjet::executerEtRecharger(std::function<QString()> action)
{
    executerAction(this, std::move(action), [this](bool) { recharger(); });
}

// Rebuilds the dialog from detail_, section by section. d and p refer into detail_ and are used
// only during this call; the button lambdas run later, so they capture this, ids or copied rows
// instead.
void EcranDetailProjet::afficher()
{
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
    // An adjustment concerns a launch already under way, so the button needs one of the two codes
    // soumis and en_etude as well as the right.
    if ((statutLancement == QLatin1String("soumis") || statutLancement == QLatin1String("en_etude"))
        && droit(QStringLiteral("projets.ajustement|projets.approbations.responsable|projets.approbations.gerer")))
        bouton(entete, h, traduire(QStringLiteral("Demander un ajustement")), true, [this] { demanderAjustement(); });
    boutonModifier(entete, h, droit(QStringLiteral("projets.manage")), [this] { modifierProjet(); });
    // After a successful deletion there is nothing left to read, so the dialog closes instead of
    // reloading; a failure leaves it open. That is why this action does not go through
    // executerEtRecharger.
    boutonSupprimer(entete, h, QStringLiteral("Supprimer le projet ?"), droit(QStringLiteral("projets.supprimer")), [this] {
        executerAction(this, [srv = service_, id_ = id_]() mutable { return srv.supprimer(id_); }, [this](bool ok) {
            if (ok)
                reject();
        });
    });
    corps_->addWidget(entete);

    const bool finances = droit(QStringLiteral("projets.finances.manage"));
    const bool gerer = droit(QStringLiteral("projets.manage"));
    const bool phases = droit(QStringLiteral("projets.phases.manage"));
    const QString date = QStringLiteral("…");
    // A date column that is null shows as "…"; any other value is formatted for display.
    auto jour = [&date](const Ligne& l, QStringView colonne) { return l.estNul(colonne) ? date : formaterMoment(l.texte(colonne)); };
    // Row shared by several sections: a title over an optional detail line, with an optional
    // widget at the right. That widget is created under c by the caller and moves under the row
    // when the layout takes it.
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
    QStringList resume;
    if (!p.texte(u"slib").isEmpty())
        resume << p.texte(u"slib");
    resume << traduire(QStringLiteral("Approbation : ")) + traduire(libelleStatutLancement(statutLancement));
    // Label and column go in pairs, so a blank department, person or client adds no segment at
    // all, label included.
    const std::pair<const char*, QStringView> personnes[] = {
        {"Département : ", u"dnom"}, {"Responsable : ", u"rnom"}, {"Superviseur : ", u"snom"}, {"Client : ", u"cnom"}};
    for (const auto& [libelle, colonne] : personnes)
        if (!p.texte(colonne).trimmed().isEmpty())
            resume << traduire(QString::fromUtf8(libelle)) + p.texte(colonne).trimmed();
    // The period is added without a test: a project with no dates reads "… → …".
    resume << jour(p, u"date_debut") + QStringLiteral(" → ") + jour(p, u"date_fin_prevue");
    QList<QWidget*> lignesResume{texte(resume.join(QStringLiteral(" • ")), c)};
    if (!p.texte(u"description").trimmed().isEmpty())
        lignesResume << texte(p.texte(u"description"), c);
    auto* chiffres = new QWidget(c);
    chiffres->setObjectName(QStringLiteral("chiffresProjet"));
    auto* grille = new QGridLayout(chiffres);
    grille->setContentsMargins(0, 0, 0, 0);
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
    int n = 0;
    for (const auto& [libelle, valeur] : montants) {
        // Four cells to a line: the index divided by 4 gives the row and the remainder gives the
        // column. The tenth amount has index 9 and lands in row 2, column 1.
        grille->addWidget(texte(traduire(libelle) + valeur, chiffres), n / 4, n % 4);
        ++n;
    }
    // n is 10 after the loop, so the health cell takes row 2, column 2, right after the last
    // amount. It moves on by itself if an amount is added to the table.
    grille->addWidget(texte(traduire(QStringLiteral("Santé : ")) + traduire(libelleSanteProjet(r.statut)), chiffres, true), n / 4, n % 4);
    lignesResume << chiffres;
    corps_->addWidget(construireCarteSection(c, QStringLiteral("Résumé"), lignesResume,
                                             construireBoutonSection(c, QStringLiteral("Coûts restants"), finances,
                                                                     [this] { saisirCoutsRestants(); })));

    // "Approbation du lancement"
    QList<QWidget*> etapes;
    for (const Ligne& e : d.etapes) {
        const QString statut = e.texte(u"statut");
        QString t = traduire(QStringLiteral("Niveau ")) + e.texte(u"niveau") + QStringLiteral(" (") + libelleRoleCircuit(e.valeur(u"role_attendu"))
            + QStringLiteral(") : ") + libelleStatutEtape(statut);
        // Name and comment are added only when filled, so a step with neither ends at its status.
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
        const qint64 e = lireEntier(m.valeur(u"id"));
        // Built without an action, which is set only for a user allowed to manage the project;
        // otherwise the button is not wired to retirerMembre. The lambda holds the member's id, as
        // the row it came from is replaced by the reload.
        auto* retirer = new BoutonIconeConfirme(iconeKit(IconeKit::Effacer), QStringLiteral("Retirer"), {}, c);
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
        // The statuses are read at the click, and the form opens in the callback with the current
        // one as its initial value. ph is captured by copy because it is used after this method
        // has returned and its loop variable is gone.
        connect(statut, &QPushButton::clicked, this, [this, ph] {
            executerAsync(
                this, [srv = service_]() mutable { return srv.listerStatuts(); },
                [this, ph](const QList<ChoixProjet>& s) {
                    const auto v = ouvrirFormulaire(this, QStringLiteral("Statut de la phase"),
                                                    {{"s", "Statut", ph.valeur(u"statut_id"), optionsProjets(s), 1, true}});
                    // A form without a result and an empty choice both stop here, so
                    // changerStatutPhase receives a status that was really chosen.
                    if (!v || !choix(*v, "s"))
                        return;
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
        // and phase are appended only when filled.
        QString detail = x.texte(u"slib") + QStringLiteral(" • ")
            + (x.texte(u"mode_paiement").isEmpty() ? traduire(QStringLiteral("non comptabilisée")) : x.texte(u"mode_paiement"));
        if (!x.texte(u"cclib").isEmpty())
            detail += QStringLiteral(" • ") + x.texte(u"cclib");
        if (!x.texte(u"phnom").isEmpty())
            detail += QStringLiteral(" • ") + x.texte(u"phnom");
        const QString categorie = x.texte(u"categorie").isEmpty() ? traduire(QStringLiteral("Dépense")) : x.texte(u"categorie");
        depenses << rangee(formaterMoment(x.texte(u"date_depense")) + QStringLiteral(" • ") + categorie + QStringLiteral(" • ") + x.texte(u"fnom"),
                           detail, texte(formaterMontant(lireDecimal(x.valeur(u"montant"))), c));
    }
    corps_->addWidget(construireCarteSection(c, QStringLiteral("Dépenses"), depenses,
                                             construireBoutonSection(c, QStringLiteral("Ajouter"), finances, [this] { ajouterDepense(); })));

    // "Recettes"
    QList<QWidget*> recettes;
    for (const Ligne& x : d.recettes)
        recettes << rangee(formaterMoment(x.texte(u"date_recette")) + QStringLiteral(" • ") + x.texte(u"cnom") + u' ' + x.texte(u"reference"), {},
                           texte(formaterMontant(lireDecimal(x.valeur(u"montant"))), c));
    corps_->addWidget(construireCarteSection(c, QStringLiteral("Recettes"), recettes,
                                             construireBoutonSection(c, QStringLiteral("Ajouter"), finances, [this] { ajouterRecette(); })));

    // "Réunions"
    const bool reunions = droit(QStringLiteral("projets.reunions.manage"));
    QList<QWidget*> lignesReunions;
    for (const Ligne& re : d.reunions) {
        auto* w = new QWidget(c);
        auto* l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        const qint64 rid = lireEntier(re.valeur(u"id"));
        // The first 16 characters keep the date and the time down to the minute: "2025-03-04
        // 14:30:00" gives "2025-03-04 14:30".
        l->addWidget(texte(re.texte(u"date_heure").left(16) + QStringLiteral(" • ") + re.texte(u"titre"), w), 1);
        // Minutes and decisions are edited together, starting from the stored values. Both go back
        // as the optional texts of the form, without a null being turned into an empty string.
        bouton(w, l, traduire(QStringLiteral("Compte rendu")), reunions, [this, re, rid] {
            const auto v = ouvrirFormulaire(this, QStringLiteral("Compte rendu"),
                                            {{"c", "Compte rendu", re.valeur(u"compte_rendu"), {}, 4},
                                             {"d", "Décisions", re.valeur(u"decisions"), {}, 3}});
            if (v)
                executerEtRecharger([srv = service_, rid, c = v->value("c"), dd = v->value("d")]() mutable { return srv.enregistrerCompteRendu(rid, c, dd); });
        });
        // The employees are read on demand to fill the list of the form. The description is marked
        // as required; the person responsible may be left out, which sends null.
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
        for (const Ligne& a : d.actions) {
            // The actions come in one list for the whole project, so it is scanned again for each
            // meeting and the texts of the two ids are compared. An action therefore appears right
            // under the row of its own meeting.
            if (a.texte(u"reunion_id") != re.texte(u"id"))
                continue;
            auto* wa = new QWidget(c);
            auto* la = new QHBoxLayout(wa);
            la->setContentsMargins(0, 0, 0, 0);
            la->addWidget(texte(traduire(QStringLiteral("    • ")) + a.texte(u"description") + QStringLiteral(" (") + ouTiret(a.valeur(u"slib")) + u')', wa), 1);
            // An action that already has a task keeps its line but gets no button, so it cannot be
            // converted a second time from here.
            if (a.estNul(u"tache_id"))
                bouton(wa, la, traduire(QStringLiteral("Convertir en tâche")), reunions, [this, aid = lireEntier(a.valeur(u"id"))] {
                    executerEtRecharger([srv = service_, aid]() mutable {
                        // The conversion returns a number that becomes part of the message: 12
                        // gives "Tâche n°12 créée.".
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
        // These rows carry no button, so tasks are only shown here. An empty progression counts as
        // 0 and an empty deadline shows as a dash.
        taches << rangee(t.texte(u"titre"),
                         t.texte(u"slib") + QStringLiteral(" • ") + t.texte(u"plib") + QStringLiteral(" • ") + t.texte(u"rnom").trimmed()
                             + traduire(QStringLiteral(" • échéance ")) + echeance,
                         texte((t.texte(u"progression").isEmpty() ? QStringLiteral("0") : t.texte(u"progression")) + QStringLiteral(" %"), c));
    }
    corps_->addWidget(construireCarteSection(c, QStringLiteral("Tâches"), taches));
}

void EcranDetailProjet::modifierProjet()
{
    // There is nothing to edit until a detail has been read.
    if (!detail_)
        return;
    // The form receives a copy of the row, so a reload in the meantime does not alter its initial
    // values. The id it hands back is unused, as the dialog already knows its own.
    ouvrirFormulaireProjet(this, base_, detail_->projet, [this](qint64) { recharger(); });
}

void EcranDetailProjet::demanderAjustement()
{
    const auto v = ouvrirFormulaire(this, QStringLiteral("Demander un ajustement"), {{"c", "Commentaire (5 caractères minimum)", {}, {}, 3, true}});
    if (v)
        executerEtRecharger([srv = service_, id_ = id_, c = valeur(*v, "c")]() mutable { return srv.demanderAjustementLancement(id_, c); });
}

void EcranDetailProjet::ajouterPhase()
{
    const auto v = ouvrirFormulaire(this, QStringLiteral("Nouvelle phase"),
                                    {{"n", "Nom", {}, {}, 1, true},
                                     {"d", "Description", {}, {}, 2},
                                     champDate("deb", "Début"),
                                     champDate("fin", "Fin prévue"),
                                     {"b", "Budget prévu", QStringLiteral("0")}});
    // The form's values are copied into the action because v is local to this method. ajouterPhase
    // takes start, end, description and name, then the budget: four texts in an order that is not
    // the form's, so a swap would still compile.
    if (v)
        executerEtRecharger([srv = service_, id_ = id_, v = *v]() mutable {
            return srv.ajouterPhase(id_, valeur(v, "deb"), valeur(v, "fin"), valeur(v, "d"), valeur(v, "n"), lireDecimalSaisi(valeur(v, "b")));
        });
}

void EcranDetailProjet::ajouterMembre()
{
    executerAsync(
        this, [srv = service_]() mutable { return srv.listerEmployes(); },
        [this](const QList<ChoixProjet>& e) {
            const auto v = ouvrirFormulaire(this, QStringLiteral("Ajouter un membre"), {{"e", "Employé", {}, optionsProjets(e), 1, true}, {"r", "Rôle"}});
            if (!v)
                return;
            if (!choix(*v, "e")) {
                // The missing employee is reported by an action that does nothing but throw, so
                // the message takes the same path as an error raised by the service. The return
                // type is written out because a lambda that only throws would be deduced as
                // returning void.
                executerAction(this, []() -> QString { throw ErreurMetier(QStringLiteral("Choisissez un employé.")); });
                return;
            }
            executerEtRecharger([srv = service_, id_ = id_, e = choix(*v, "e"), r = valeur(*v, "r")]() mutable { return srv.ajouterMembre(id_, e, r); });
        },
        [](std::exception_ptr) {});
}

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
                    // After the project come client, account, date, reference and amount, which is
                    // not the order of the form. Only the client can be null; a blank account or
                    // reference is sent as empty text.
                    return srv.ajouterRecette(id_, choix(v, "c"), valeur(v, "cpt"), valeur(v, "d").trimmed(), valeur(v, "ref"),
                                                   lireDecimalSaisi(valeur(v, "m")));
                });
        },
        [](std::exception_ptr) {});
}

void EcranDetailProjet::ajouterDepense()
{
    // The five lists are read in one go, so that the form opens once with its choices complete.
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
            // Tested in the callback and not at the click, because the phases offered below come
            // from the project last read and not from the five lists.
            if (!detail_)
                return;
            QList<OptionChoix> phases;
            for (const Ligne& ph : detail_->phases)
                phases.append({QString(), lireEntier(ph.valeur(u"id")), ph.texte(u"nom")});
            QList<OptionChoix> modes;
            // A payment mode is a code with a label and has no id, so its position plus 1 serves
            // as one: the first mode is 1, the second 2. The conversion back to a code further
            // down must stay in step with this.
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
            // Turns the position back into a code: choice 2 gives the entry at index 1. The bounds
            // are tested before at(), which requires a valid index; no choice, or one outside 1 to
            // the size, leaves modePaiement as it was.
            if (const auto mp = choix(*v, "mp"); mp && *mp >= 1 && *mp <= modesPaiementDepense().size())
                s.modePaiement = modesPaiementDepense().at(int(*mp) - 1).first;
            executerEtRecharger([srv = service_, s]() mutable { return srv.ajouterDepense(s); });
        },
        [](std::exception_ptr) {});
}

void EcranDetailProjet::saisirCoutsRestants()
{
    if (!detail_)
        return;
    // The form starts from the stored estimate, or from "0" when the column is null.
    const auto v = ouvrirFormulaire(this, QStringLiteral("Coûts restants estimés"),
                                    {{"m", "Montant", detail_->projet.valeur(u"couts_restants_estimes").value_or(QStringLiteral("0"))}});
    if (v)
        executerEtRecharger([srv = service_, id_ = id_, m = lireDecimalSaisi(valeur(*v, "m"))]() mutable { return srv.enregistrerCoutsRestants(id_, m); });
}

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
            // The agenda comes before the participants here, while the form shows the participants
            // first. Place, agenda and participants travel as optional texts, date and title as
            // plain ones that are empty when blank.
            return srv.planifierReunion(id_, valeur(v, "dh"), v.value("l"), v.value("o"), v.value("p"), valeur(v, "t"));
        });
}

// --- tasks list

EcranListeTaches::EcranListeTaches(QWidget* parent, BaseDonnees& base) : QWidget(parent), base_(base), service_(base)
{
    auto* mise = new QVBoxLayout(this);
    auto* haut = new QHBoxLayout;
    recherche_ = new QLineEdit(this);
    recherche_->setPlaceholderText(traduire(QStringLiteral("Titre")));
    recherche_->addAction(iconeKit(IconeKit::Recherche), QLineEdit::LeadingPosition);
    recherche_->setFixedWidth(200);
    haut->addWidget(recherche_);
    // The order of this table fixes the order of filtres_: status, priority, project, responsible.
    // The lists loaded below and the reads in recharger go by the same positions, so the three
    // places have to change together.
    const std::pair<QString, int> listes[] = {{traduire(QStringLiteral("Statut")), 150}, {traduire(QStringLiteral("Priorité")), 150},
                                              {traduire(QStringLiteral("Projet")), 200}, {traduire(QStringLiteral("Responsable")), 200}};
    for (const auto& [nom, largeur] : listes) {
        filtres_.append(filtre(this, traduire(QStringLiteral("Tous"))));
        filtres_.last()->setToolTip(nom);
        filtres_.last()->setFixedWidth(largeur);
        haut->addWidget(filtres_.last());
        connect(filtres_.last(), &QComboBox::activated, this, [this] { recharger(); });
    }
    auto* nouvelle = new QPushButton(iconeKit(IconeKit::Ajouter), traduire(QStringLiteral("Nouvelle tâche")), this);
    nouvelle->setObjectName(QStringLiteral("nouvelleTache"));
    nouvelle->setEnabled(droit(QStringLiteral("taches.manage")));
    connect(nouvelle, &QPushButton::clicked, this, [this] { nouvelleTache(); });
    haut->addWidget(nouvelle);
    mise->addLayout(haut);
    corps_ = colonneDefilante(this, mise);
    connect(recherche_, &QLineEdit::returnPressed, this, [this] { recharger(); });
    afficher();
    executerAsync(
        this, [srv = service_]() mutable { return QList<QList<ChoixProjet>>{srv.listerStatuts(), srv.listerPriorites(), srv.listerProjets(), srv.listerEmployes()}; },
        [this](const QList<QList<ChoixProjet>>& l) {
            // There are four filters and four lists in the same order. A filter added above also
            // needs its list in the read and a higher bound here.
            for (int i = 0; i < 4; ++i)
                remplir(filtres_.at(i), l.at(i));
            recharger();
        },
        [this](std::exception_ptr) { recharger(); });
}

// lister takes priority, project, text, responsible and status, which is unlike the order of the
// filters. The four ids share one optional type, so a swap would compile and filter on the wrong
// field.
void EcranListeTaches::recharger()
{
    const auto st = idChoisi(filtres_.at(0));
    const auto pr = idChoisi(filtres_.at(1));
    const auto pj = idChoisi(filtres_.at(2));
    const auto re = idChoisi(filtres_.at(3));
    const QString q = recherche_->text();
    lireDans<QList<LigneTache>>(
        this, [srv = service_, st, pr, pj, re, q]() mutable { return srv.lister(pr, pj, q, re, st); }, lignes_, erreur_, chargement_, [this] { afficher(); }, true);
}

void EcranListeTaches::afficher()
{
    vider(corps_);
    if (afficherEtat(corps_, chargement_, erreur_))
        return;
    QWidget* c = corps_->parentWidget();
    QList<QWidget*> rangees;
    for (const LigneTache& t : lignes_) {
        // Without a deadline this part is empty, and joindreRemplis drops it along with any
        // missing name, so no stray bullet is left.
        const QString echeance = t.echeance && !t.echeance->isEmpty() ? traduire(QStringLiteral("échéance ")) + formaterMoment(*t.echeance) : QString();
        const QString ligne = joindreRemplis({t.statut.value_or(QString()), t.priorite.value_or(QString()), t.projet.value_or(QString()),
                                              t.responsable.value_or(QString()), echeance});
        auto* avancement = new QWidget(c);
        avancement->setFixedWidth(120);
        auto* v = new QVBoxLayout(avancement);
        v->setContentsMargins(0, 0, 0, 0);
        auto* barre = new QProgressBar(avancement);
        barre->setObjectName(QStringLiteral("progressionTache"));
        barre->setRange(0, 100);
        // Only the bar is limited to its range. The text under it prints the value as read, so 120
        // gives a full bar and "120 %".
        barre->setValue(std::clamp(t.progression, 0, 100));
        barre->setTextVisible(false);
        barre->setFixedHeight(8);
        v->addWidget(barre);
        auto* pourcent = texte(QString::number(t.progression) + QStringLiteral(" %"), avancement);
        pourcent->setAlignment(Qt::AlignRight);
        v->addWidget(pourcent);
        rangees << ligneOuvrable(c, t.titre, {ligne}, avancement, [this, id = t.id] { ouvrirDetail(id); });
    }
    corps_->addWidget(carteRangees(c, rangees, traduire(QStringLiteral("Aucune tâche."))));
}

void EcranListeTaches::ouvrirDetail(qint64 id)
{
    // Opened without blocking and freed on closing; the list is read again whatever was done in
    // the dialog. base_ is passed on so that the detail uses the same database as the list.
    auto* d = new EcranDetailTache(id, this, base_);
    d->setAttribute(Qt::WA_DeleteOnClose);
    connect(d, &QDialog::finished, this, [this] { recharger(); });
    d->open();
}

namespace {

void ouvrirFormulaireTache(QWidget* ecran, BaseDonnees& base, const std::optional<Ligne>& tache, std::function<void(qint64)> apres)
{
    // Same course as the project form: lists, form, save, then apres with the id on success. The
    // lists are found by position: 0 priorities, 1 statuses, 2 difficulties, 3 projects, 4
    // departments, 5 employees.
    executerAsync(
        ecran,
        [&base] {
            ServiceTaches s(base);
            return QList<QList<ChoixProjet>>{s.listerPriorites(), s.listerStatuts(), s.listerDifficultes(),
                                             s.listerProjets(),   s.listerDepartements(), s.listerEmployes()};
        },
        [ecran, &base, tache, apres](const QList<QList<ChoixProjet>>& l) {
            auto ini = [&](const char* c) { return tache ? tache->valeur(QString::fromLatin1(c)) : std::nullopt; };
            std::optional<QString> statut = ini("statut_id");
            // A task without a status, which includes any new one, starts on the status whose code
            // is a_faire. The search goes by code and not by id, and if no status has that code
            // the field starts without a choice.
            if (!statut || statut->isEmpty())
                for (const ChoixProjet& s : l.at(1))
                    if (s.code == QLatin1String("a_faire")) {
                        statut = QString::number(s.id);
                        break;
                    }
            const auto v = ouvrirFormulaire(ecran, tache ? QStringLiteral("Modifier la tâche") : QStringLiteral("Nouvelle tâche"),
                                            {{"titre", "Titre", ini("titre"), {}, 1, true},
                                             {"description", "Description", ini("description"), {}, 2},
                                             {"projet", "Projet", ini("projet_id"), optionsProjets(l.at(3))},
                                             {"phase", "Phase (identifiant, si projet)", ini("phase_id")},
                                             {"dep", "Département", ini("departement_id"), optionsProjets(l.at(4))},
                                             {"resp", "Responsable", ini("responsable_id"), optionsProjets(l.at(5))},
                                             {"prio", "Priorité", ini("priorite_id"), optionsProjets(l.at(0)), 1, true},
                                             {"diff", "Difficulté", ini("difficulte_id"), optionsProjets(l.at(2))},
                                             {"st", "Statut", statut, optionsProjets(l.at(1)), 1, true},
                                             champDate("deb", "Début", ini("date_debut")),
                                             champDate("ech", "Échéance", ini("date_echeance")),
                                             {"duree", "Durée estimée (heures)", ini("duree_estimee_heures")}});
            if (!v)
                return;
            const std::optional<qint64> id = tache ? std::optional<qint64>(lireEntier(tache->valeur(u"id"))) : std::nullopt;
            auto resultat = std::make_shared<qint64>(id.value_or(0));
            // Copied into a plain value so that the action owns the form's values after this
            // callback has returned.
            const ValeursFormulaire vals = *v;
            executerAction(
                ecran,
                [&base, vals, id, resultat] {
                    // The form is turned into a SaisieTache inside the action, so an exception
                    // thrown while the phase or the duration is read takes the error path of the
                    // action.
                    SaisieTache s;
                    s.titre = valeur(vals, "titre");
                    s.description = vals.value("description");
                    s.projetId = choix(vals, "projet");
                    s.phaseId = lirePhaseSaisie(valeur(vals, "phase"));
                    s.departementId = choix(vals, "dep");
                    s.responsableId = choix(vals, "resp");
                    s.prioriteId = choix(vals, "prio");
                    s.difficulteId = choix(vals, "diff");
                    s.statutId = choix(vals, "st");
                    s.dateDebut = vals.value("deb");
                    s.dateEcheance = vals.value("ech");
                    // A blank duration is left unset, which is not the same as a typed 0.
                    if (!valeur(vals, "duree").trimmed().isEmpty())
                        s.dureeEstimeeHeures = lireDecimalSaisi(valeur(vals, "duree"));
                    ServiceTaches service(base);
                    if (id)
                        return service.modifier(*id, s);
                    *resultat = service.creer(s);
                    return QStringLiteral("Tâche créée.");
                },
                [apres, resultat](bool ok) {
                    if (ok && apres)
                        apres(*resultat);
                });
        },
        [](std::exception_ptr) {});
}

} // namespace

void EcranListeTaches::nouvelleTache()
{
    // The new task opens at once in its detail, and the list is read again when that dialog
    // closes.
    ouvrirFormulaireTache(this, base_, std::nullopt, [this](qint64 id) {
        if (id)
            ouvrirDetail(id);
    });
}

// --- task detail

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
    executerAction(this, std::move(action), [this](bool) { recharger(); });
}

// Rebuilds the dialog from detail_. d and t refer into it and are used only during this call; the
// button lambdas run later, so they go back to detail_ or to ids they hold.
void EcranDetailTache::afficher()
{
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
    // detail_ is read at the click, so the form starts from the latest data read and not from a
    // copy made when the button was drawn.
    boutonModifier(entete, h, gerer, [this] { ouvrirFormulaireTache(this, base_, detail_->tache, [this](qint64) { recharger(); }); });
    // A successful deletion closes the dialog, which makes the list that opened it read again; a
    // failed one keeps it open on the same task.
    boutonSupprimer(entete, h, QStringLiteral("Supprimer la tâche ?"), droit(QStringLiteral("taches.manage|taches.supprimer")), [this] {
        executerAction(this, [srv = service_, id_ = id_]() mutable { return srv.supprimer(id_); }, [this](bool ok) {
            if (ok)
                reject();
        });
    });
    corps_->addWidget(entete);

    QList<QWidget*> detail;
    const auto rempli = [&t](QStringView colonne) { return t.texte(colonne).trimmed(); };
    QStringList references{t.texte(u"slib"), traduire(QStringLiteral("Priorité ")) + ouTiret(t.valeur(u"plib"))};
    // These labels appear only with a value beside them. The priority above differs: it keeps its
    // place and shows a dash when missing.
    const std::pair<QString, QStringView> facultatives[] = {
        {traduire(QStringLiteral("Difficulté ")), u"dlib"}, {traduire(QStringLiteral("Projet ")), u"pjnom"},
        {traduire(QStringLiteral("Phase ")), u"phnom"},     {traduire(QStringLiteral("Département ")), u"dpnom"},
        {traduire(QStringLiteral("Responsable ")), u"rnom"}};
    for (const auto& [libelle, colonne] : facultatives)
        if (!rempli(colonne).isEmpty())
            references << libelle + rempli(colonne);
    // Takes out the status when it is empty, since it would otherwise leave a bullet at the start
    // of the line.
    references.removeAll(QString());
    auto* ligneReferences = texte(references.join(QStringLiteral(" • ")), c);
    ligneReferences->setObjectName(QStringLiteral("referencesTache"));
    detail << ligneReferences;
    const auto jour = [&t](QStringView colonne) { return t.estNul(colonne) ? QStringLiteral("…") : formaterMoment(t.texte(colonne)); };
    // With the five columns null the line reads "… → … • estimé — h • réel 0 h • avancement 0 %":
    // an unknown estimate is a dash, while time spent and progress count from 0.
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
    // Capturing by reference holds because this helper is called only within the method. The
    // actions given to it run later, so they must capture this or values and not the locals.
    const auto boutonContour = [&](const QString& libelle, std::function<void()> f) {
        definirRoleBouton(bouton(actions, ha, libelle, gerer, std::move(f)), RoleBouton::Contour);
    };
    boutonContour(traduire(QStringLiteral("Statut")), [this] {
        executerAsync(
            this, [srv = service_]() mutable { return srv.listerStatuts(); },
            [this](const QList<ChoixProjet>& s) {
                const auto v = ouvrirFormulaire(this, QStringLiteral("Changer le statut"),
                                                {{"s", "Statut", detail_->tache.valeur(u"statut_id"), optionsProjets(s), 1, true}});
                // A form without a result or an empty choice changes nothing.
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
        // Text that is not a whole number, a blank included, is sent as -1 and not as the 0 that
        // toInt returns on failure, which would pass for a real progress. -1 lies outside the
        // range given in the form's title.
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
        // The row's dep_id is captured as a number, because p belongs to the detail that the next
        // read replaces.
        connect(retirer, &QToolButton::clicked, this, [this, dep = lireEntier(p.valeur(u"dep_id"))] {
            executerEtRecharger([srv = service_, dep]() mutable { return srv.supprimerDependance(dep); });
        });
        l->addWidget(retirer);
        prerequis << w;
    }
    corps_->addWidget(construireCarteSection(c, QStringLiteral("Dépend de"), prerequis,
                                             construireBoutonSection(c, QStringLiteral("Ajouter"), gerer, [this] { ajouterDependance(); })));

    QList<QWidget*> dependantes;
    // Shown without buttons: on this page a link is added or removed from the side of the task
    // that depends on another.
    for (const Ligne& t : d.dependantes)
        dependantes << texte(t.texte(u"titre") + QStringLiteral(" • ") + t.texte(u"slib"), c);
    corps_->addWidget(construireCarteSection(c, QStringLiteral("Tâches dépendantes"), dependantes));

    QList<QWidget*> commentaires;
    for (const Ligne& m : d.commentaires)
        commentaires << texte(m.texte(u"commentaire") + u'\n' + m.texte(u"unom") + QStringLiteral(" • ") + formaterMoment(m.texte(u"created_at")), c);
    corps_->addWidget(construireCarteSection(c, QStringLiteral("Commentaires"), commentaires,
                                             construireBoutonSection(c, QStringLiteral("Commenter"), gerer, [this] { commenter(); })));
}

void EcranDetailTache::ajouterDependance()
{
    // The service chooses which tasks may be offered, given the id of this one. The form opens in
    // the callback, and an empty choice adds nothing.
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
    if (v)
        executerEtRecharger([srv = service_, id_ = id_, cc = valeur(*v, "c")]() mutable { return srv.ajouterCommentaire(id_, cc); });
}

void EcranDetailTache::modifierParticipants()
{
    // Without a detail there are no participants to start from. The same test comes back after the
    // employee read and after the dialog, because events are handled during both and detail_ is
    // used again each time.
    if (!detail_)
        return;
    executerAsync(
        this, [srv = service_]() mutable { return srv.listerEmployes(); },
        [this](const QList<ChoixProjet>& employes) {
            if (!detail_)
                return;
            // Starts from the current participants and then follows the boxes. The handlers hold a
            // reference to this set, which works because exec keeps the callback alive until the
            // dialog ends, and d, declared later, is destroyed first.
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
                // Tags the box with the employee's id. The handler below does not use the tag, as
                // it has its own copy of the id.
                caseEmploye->setProperty("employe", e.id);
                // Set before the connection is made, so this initial state does not fire the
                // handler.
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
            // exec runs its own event loop, in which a reload may replace detail_. The task is
            // therefore taken from it only afterwards, and no reference to it is kept across the
            // dialog.
            if (d.exec() != QDialog::Accepted || !detail_)
                return;
            // The task is written back whole with the new participants, so its values are checked again.
            const Ligne& t = detail_->tache;
            // A stored column that is not copied here would reach modifier with the default value
            // of its field. A new field of SaisieTache therefore has to be added to this list as
            // well.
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
            // A null and a blank estimate both leave the field unset, so lireDecimalSaisi is not
            // called on empty text.
            if (const auto h = t.valeur(u"duree_estimee_heures"); h && !h->trimmed().isEmpty())
                s.dureeEstimeeHeures = lireDecimalSaisi(*h);
            QList<qint64> ids;
            // Going through employes gives the ids in the order of that list, which a QSet does
            // not keep, and retains only people it contains.
            for (const ChoixProjet& e : employes)
                if (selection.contains(e.id))
                    ids.append(e.id);
            s.participants = ids;
            executerEtRecharger([srv = service_, id = id_, s]() mutable {
                // What modifier returns is dropped in favour of a message that speaks of the
                // participants.
                srv.modifier(id, s);
                return QStringLiteral("Participants mis à jour.");
            });
        },
        [this](std::exception_ptr e) { afficherMessage(this, texteErreur(e), true); });
}

// --- reference lists

EcranReferentielsProjet::EcranReferentielsProjet(QWidget* parent, BaseDonnees& base) : QWidget(parent), service_(base)
{
    auto* mise = new QVBoxLayout(this);
    auto* haut = new QHBoxLayout;
    table_ = new QComboBox(this);
    for (const ReferentielProjet& r : referentielsProjet())
        table_->addItem(traduire(r.libelle), r.cle);
    haut->addWidget(table_, 1);
    auto* ajouter = new QPushButton(iconeKit(IconeKit::Ajouter), traduire(QStringLiteral("Ajouter")), this);
    ajouter->setEnabled(droit(QStringLiteral("taches.parametrage")));
    connect(ajouter, &QPushButton::clicked, this, [this] { ouvrirFormulaireValeurReferentiel(std::nullopt); });
    haut->addWidget(ajouter);
    mise->addLayout(haut);
    corps_ = colonneDefilante(this, mise);
    // Connected after the box has been filled, because currentIndexChanged is also emitted when
    // the first item is added. The first read is therefore started by hand below.
    connect(table_, &QComboBox::currentIndexChanged, this, [this] { chargerValeursReferentiel(); });
    afficher();
    chargerValeursReferentiel();
}

// The box keeps the key of the table as item data and the translated label for display, so the
// lookup does not depend on the language.
const ReferentielProjet& EcranReferentielsProjet::selection() const
{
    return trouverReferentielProjet(table_->currentData().toString());
}

void EcranReferentielsProjet::chargerValeursReferentiel()
{
    chargement_ = true;
    // The key is taken before the work starts, so the values asked for are those of the table
    // selected at that moment.
    const QString cle = table_->currentData().toString();
    lireDans<QList<ValeurReferentiel>>(
        this, [srv = service_, cle]() mutable { return srv.listerValeursReferentiel(cle); }, valeurs_, erreur_, chargement_, [this] { afficher(); }, true);
}

// The selected table is read again whatever the outcome, so a changed, disabled or removed value
// shows at once.
void EcranReferentielsProjet::executerActionReferentiel(std::function<QString()> action)
{
    executerAction(this, std::move(action), [this](bool) { chargerValeursReferentiel(); });
}

void EcranReferentielsProjet::afficher()
{
    vider(corps_);
    if (afficherEtat(corps_, chargement_, erreur_))
        return;
    QWidget* c = corps_->parentWidget();
    const bool gerer = droit(QStringLiteral("taches.parametrage"));
    // The buttons below capture this key, so toggling or deleting acts on the table the rows were
    // drawn for and not on whatever the box shows at the click.
    const QString cle = table_->currentData().toString();
    for (const ValeurReferentiel& v : valeurs_) {
        auto* w = new QWidget(c);
        auto* l = new QHBoxLayout(w);
        QLabel* t = texte(v.libelle + QStringLiteral("  (") + v.code + u')', w, true);
        // A disabled value stays in the list, struck through, so that it can be enabled again from
        // its row.
        if (!v.actif) {
            QFont f = t->font();
            f.setStrikeOut(true);
            t->setFont(f);
        }
        l->addWidget(t, 1);
        bouton(w, l, traduire(QStringLiteral("Modifier")), gerer, [this, v] { ouvrirFormulaireValeurReferentiel(v); });
        // The label names the change to come and not the present state. The call is the same
        // toggle in both cases, so no target state is passed.
        bouton(w, l, traduire(v.actif ? QStringLiteral("Désactiver") : QStringLiteral("Activer")), gerer,
               [this, cle, id = v.id] { executerActionReferentiel([srv = service_, cle, id]() mutable { return srv.basculerActifReferentiel(cle, id); }); });
        bouton(w, l, traduire(QStringLiteral("Supprimer")), gerer,
               [this, cle, id = v.id] { executerActionReferentiel([srv = service_, cle, id]() mutable { return srv.supprimerValeurReferentiel(cle, id); }); });
        corps_->addWidget(w);
    }
}

// The fields depend on the chosen table: level, coefficient and final status are added only if
// aColonne reports the column. A null argument means a new value with empty or "0" fields. The
// parameter ends with an underscore because a plain valeur would hide the helper that reads the
// form.
void EcranReferentielsProjet::ouvrirFormulaireValeurReferentiel(const std::optional<ValeurReferentiel>& valeur_)
{
    const ReferentielProjet& r = selection();
    QList<ChampFormulaire> champs{{"code", "Code", valeur_ ? std::optional<QString>(valeur_->code) : std::nullopt, {}, 1, true},
                                  {"libelle", "Libellé", valeur_ ? std::optional<QString>(valeur_->libelle) : std::nullopt, {}, 1, true},
                                  {"couleur", "Couleur", valeur_ ? valeur_->couleur : std::nullopt},
                                  {"ordre", "Ordre", valeur_ ? QString::number(valeur_->ordre) : QStringLiteral("0")}};
    if (r.aColonne("niveau"))
        champs.append({"niveau", "Niveau", valeur_ && valeur_->niveau ? std::optional<QString>(QString::number(*valeur_->niveau)) : std::nullopt});
    if (r.aColonne("coefficient"))
        champs.append({"coefficient", "Coefficient",
                       valeur_ && valeur_->coefficient ? std::optional<QString>(texteNombreChamp(*valeur_->coefficient)) : std::nullopt});
    if (r.aColonne("est_final"))
        champs.append({"final", "Statut final", valeur_ ? QString::number(valeur_->estFinal ? 1 : 0) : QStringLiteral("0"),
                       QList<OptionChoix>{{QString(), 0, QStringLiteral("Non")}, {QString(), 1, QStringLiteral("Oui")}}});
    const auto v = ouvrirFormulaire(this, valeur_ ? QStringLiteral("Modifier la valeur") : QStringLiteral("Nouvelle valeur"), champs);
    if (!v)
        return;
    // A whole number or a number that does not read becomes -1, refused as negative.
    auto entier = [&](const char* cle) -> std::optional<int> {
        const QString t = valeur(*v, cle).trimmed();
        // A blank field, or one the form did not include, gives null, which keeps "not given"
        // apart from the -1 of unreadable text.
        if (t.isEmpty())
            return std::nullopt;
        bool ok = false;
        const int n = t.toInt(&ok);
        return ok ? n : -1;
    };
    // Stays null when the table has no coefficient column, since valeur then returns empty text.
    std::optional<double> coefficient;
    if (!valeur(*v, "coefficient").trimmed().isEmpty())
        coefficient = lireDecimalSaisi(valeur(*v, "coefficient"));
    // Copied out, like the id below, so that the action holds no reference to r or to the
    // argument.
    const QString cle = r.cle;
    const std::optional<qint64> id = valeur_ ? std::optional<qint64>(valeur_->id) : std::nullopt;
    // Comparing a null choice with 1 gives false, so a table without the "final" field sends
    // false. A null id marks a new value. The arguments follow the order of the service, which is
    // not that of the form.
    executerActionReferentiel([srv = service_, cle, code = valeur(*v, "code"), coefficient, couleur = valeur(*v, "couleur"),
                               final_ = choix(*v, "final") == 1, id, libelle = valeur(*v, "libelle"), niveau = entier("niveau"),
                               ordre = entier("ordre")]() mutable {
        return srv.enregistrerValeurReferentiel(cle, code, coefficient, couleur, final_, id, libelle, niveau, ordre);
    });
}
