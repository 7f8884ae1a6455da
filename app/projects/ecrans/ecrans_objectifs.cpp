/*
 * Shows objectives with their achieved amounts, lets the user create, change, submit, adjust or
 * delete them, and lists the approval steps that wait for a decision. A read hands lireDans the
 * list, error and loading members to fill, and afficher then clears the body and builds it again
 * from them. Writes go through executerAction, whose completion callback starts a new read, so
 * rows are not patched in place. The list screen loads its two pick lists before its first read of
 * objectives; the inbox reads at once.
 */
#include "projects/ecrans/ecrans_objectifs.h"

#include "core/langue/traduction.h"
#include "kit/circuit_approbation.h"
#include "core/donnees/async.h"
#include "core/valeurs/contexte_devises.h"
#include "core/valeurs/formats_affichage.h"
#include "core/donnees/erreur_metier.h"
#include "core/session/etat_session.h"
#include "core/donnees/executer_action.h"
#include "core/ecrans/formulaire.h"
#include "kit/composants/dialogue_saisie.h"
#include "core/donnees/lecture_valeurs.h"
#include "kit/composants/boutons_confirmes.h"
#include "kit/composants/confirmation.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/pages_etat.h"
#include "projects/ecrans/outils_ecrans_projets.h"
#include "projects/services/service_budgets.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace projets;

namespace {

// Joins the codes and drops the labels, so that a form label can show which codes may be typed:
// codes a and b give "a / b".
QString cles(const QList<std::pair<QString, QString>>& t)
{
    QStringList r;
    for (const auto& [c, l] : t)
        r << c;
    return r.join(QStringLiteral(" / "));
}

QList<OptionChoix> options(const QList<std::pair<qint64, QString>>& l)
{
    QList<OptionChoix> r;
    for (const auto& [id, libelle] : l)
        r.append({QString(), id, libelle});
    return r;
}

// Drops a trailing ".0" so that the form shows whole amounts without decimals: "80.0" becomes
// "80", while "12.5" stays as it is.
QString nombre(double v) { return texteDecimalPoint(v).endsWith(QLatin1String(".0")) ? QString::number(qint64(v)) : texteDecimalPoint(v); }

} // namespace

// Builds the filter bar, paints the initial loading state, then starts the read of the pick lists.
// Both outcomes of that read end in charger, so objectives are read even when the filters hold
// nothing but "Tous".
EcranListeObjectifs::EcranListeObjectifs(QWidget* parent, BaseDonnees& base) : QWidget(parent), base_(base), service_(base)
{
    auto* mise = new QVBoxLayout(this);
    auto* haut = new QHBoxLayout;
    departement_ = new QComboBox(this);
    departement_->setFixedWidth(210);
    departement_->addItem(traduire(QStringLiteral("Tous")));
    projet_ = new QComboBox(this);
    projet_->setFixedWidth(210);
    projet_->addItem(traduire(QStringLiteral("Tous")));
    auto* nouveau = new QPushButton(iconeKit(IconeKit::Ajouter), traduire(QStringLiteral("Nouvel objectif")), this);
    nouveau->setEnabled(droit(QStringLiteral("objectifs.create")));
    haut->addWidget(new QLabel(traduire(QStringLiteral("Département")), this));
    haut->addWidget(departement_);
    haut->addWidget(new QLabel(traduire(QStringLiteral("Projet")), this));
    haut->addWidget(projet_);
    haut->addWidget(nouveau);
    haut->addStretch();
    mise->addLayout(haut);
    corps_ = colonneDefilante(this, mise);
    // activated is emitted for user choices only, so filling the boxes further down does not start
    // extra reads.
    connect(departement_, &QComboBox::activated, this, &EcranListeObjectifs::charger);
    connect(projet_, &QComboBox::activated, this, &EcranListeObjectifs::charger);
    connect(nouveau, &QPushButton::clicked, this, [this] { ouvrirFormulaire(std::nullopt); });
    afficher();
    // The pick lists first (a failure leaves them empty), then the objectives.
    executerAsync(
        this,
        [&base = base_] {
            // The work captures the database by reference and not this screen, so the database
            // must outlive the read. The service is made inside the work and is gone when it
            // returns.
            ServiceBudgets b(base);
            QList<std::pair<qint64, QString>> d, p;
            for (const ChoixListe& c : b.listerDepartements())
                d.append({c.id, c.libelle});
            for (const ChoixListe& c : b.listerProjets())
                p.append({c.id, c.libelle});
            return std::pair{d, p};
        },
        [this](const std::pair<QList<std::pair<qint64, QString>>, QList<std::pair<qint64, QString>>>& r) {
            departements_ = r.first;
            projets_ = r.second;
            for (const auto& [id, l] : departements_)
                departement_->addItem(l, id);
            for (const auto& [id, l] : projets_)
                projet_->addItem(l, id);
            charger();
        },
        [this](std::exception_ptr) { charger(); });
}

// Index 0 is "Tous" and carries no id, so only a higher index gives a filter value and the others
// pass null. The boxes are read here, before the work starts, and the lambda holds plain values
// and its own copy of the service, so it touches no widget.
void EcranListeObjectifs::charger()
{
    const std::optional<qint64> d = departement_->currentIndex() > 0 ? std::optional<qint64>(departement_->currentData().toLongLong()) : std::nullopt;
    const std::optional<qint64> p = projet_->currentIndex() > 0 ? std::optional<qint64>(projet_->currentData().toLongLong()) : std::nullopt;
    lireDans<QList<Objectif>>(
        this, [srv = service_, d, p]() mutable { return srv.lister(d, p); }, objectifs_, erreur_, chargement_, [this] { afficher(); }, true);
}

// Rebuilds the whole body from the members. The button lambdas below capture an id or a full copy
// of the objective, not a reference into objectifs_, because a later read replaces that list.
void EcranListeObjectifs::afficher()
{
    vider(corps_);
    if (afficherEtat(corps_, chargement_, erreur_))
        return;
    QWidget* c = corps_->parentWidget();
    if (objectifs_.isEmpty()) {
        corps_->addWidget(texte(traduire(QStringLiteral("Aucun objectif.")), c));
        return;
    }
    for (int i = 0; i < objectifs_.size(); ++i) {
        const Objectif o = objectifs_.at(i);
        if (i > 0)
            corps_->addWidget(separateur(c));
        auto* ligne = new QWidget(c);
        ligne->setObjectName(QStringLiteral("objectif_%1").arg(o.id));
        auto* h = new QHBoxLayout(ligne);
        auto* v = new QVBoxLayout;
        // The month precedes the year only when there is one: month 3 of 2025 gives "3/2025", no
        // month gives "2025".
        v->addWidget(texte(o.libelle + QStringLiteral("  (") + traduire(libelleDans(typesObjectif(), o.type)) + QStringLiteral(" • ")
                               + traduire(libelleDans(periodesObjectif(), o.periode)) + u' '
                               + (o.mois ? QString::number(*o.mois) + u'/' : QString()) + QString::number(o.annee) + u')',
                           ligne, true));
        QStringList sous{traduire(libelleDans(statutsApprobationObjectif(), o.statutApprobation)),
                          traduire(libelleDans(statutsObjectif(), o.statut))};
        if (o.departement)
            sous << *o.departement;
        if (o.projet)
            sous << *o.projet;
        // Empty labels are taken out so that the join leaves no doubled bullet.
        sous.removeAll(QString());
        v->addWidget(texte(sous.join(QStringLiteral(" • ")), ligne));
        h->addLayout(v, 1);
        QLabel* chiffres = texte(formaterMontant(o.realise) + QStringLiteral(" / ") + formaterMontant(o.montantObjectif) + QStringLiteral(" — ")
                                     + formaterNombre(o.taux, 1) + QStringLiteral(" %"),
                                 ligne, true);
        chiffres->setObjectName(QStringLiteral("chiffres"));
        // The threshold itself is not an alert: with a threshold of 80, a rate of 79.9 turns red
        // and 80 does not.
        if (o.taux < o.seuilAlerte)
            chiffres->setStyleSheet(QStringLiteral("color: #F44336"));
        h->addWidget(chiffres);
        // Submission is offered for drafts only, and the adjustment below for objectives submitted
        // or under study, so a row has at most one of the two buttons.
        if (o.statutApprobation == QLatin1String("brouillon") && droit(QStringLiteral("objectifs.submit"))) {
            auto* b = new QPushButton(traduire(QStringLiteral("Soumettre")), ligne);
            connect(b, &QPushButton::clicked, this, [this, id = o.id] { executerEtRecharger([srv = service_, id]() mutable { return srv.soumettre(id); }); });
            h->addWidget(b);
        }
        if ((o.statutApprobation == QLatin1String("soumis") || o.statutApprobation == QLatin1String("en_etude"))
            && droit(QStringLiteral("objectifs.ajustement|objectifs.approbations.responsable|objectifs.approbations.gerer"))) {
            auto* b = new QPushButton(traduire(QStringLiteral("Demander un ajustement")), ligne);
            connect(b, &QPushButton::clicked, this, [this, o] { demanderAjustement(o); });
            h->addWidget(b);
        }
        auto* modifier = new QPushButton(iconeKit(IconeKit::Modifier), QString(), ligne);
        modifier->setToolTip(traduire(QStringLiteral("Modifier")));
        modifier->setEnabled(droit(QStringLiteral("objectifs.edit")));
        connect(modifier, &QPushButton::clicked, this, [this, o] { ouvrirFormulaire(o); });
        auto* supprimer = new BoutonIconeConfirme(iconeKit(IconeKit::Supprimer, QColor(0xF4, 0x43, 0x36)), QStringLiteral("Supprimer"),
                                                  [this, id = o.id] { executerEtRecharger([srv = service_, id]() mutable { return srv.supprimer(id); }); }, ligne);
        supprimer->setEnabled(droit(QStringLiteral("objectifs.delete")));
        h->addWidget(modifier);
        h->addWidget(supprimer);
        corps_->addWidget(ligne);
    }
}

// The outcome flag is ignored: the list is read again after a failure as well as after a success,
// so the rows follow what is stored.
void EcranListeObjectifs::executerEtRecharger(std::function<QString()> action)
{
    executerAction(this, std::move(action), [this](bool) { charger(); });
}

// One form serves creation and change. A null objective gives the defaults (type vente, monthly,
// current year, amount 0, threshold 80) and no status field, which is added only for an existing
// objective.
void EcranListeObjectifs::ouvrirFormulaire(const std::optional<Objectif>& o)
{
    QList<ChampFormulaire> champs{
        {"lib", QStringLiteral("Libellé"), o ? o->libelle : QString(), {}, 1, true},
        {"type", QStringLiteral("Type (") + cles(typesObjectif()) + u')', o ? o->type : QStringLiteral("vente"), {}, 1, true},
        {"per", QStringLiteral("Période (") + cles(periodesObjectif()) + u')', o ? o->periode : QStringLiteral("mensuel"), {}, 1, true},
        {"mois", QStringLiteral("Mois (1 à 12)"), o && o->mois ? QString::number(*o->mois) : QString()},
        {"an", QStringLiteral("Année"), QString::number(o ? o->annee : QDate::currentDate().year()), {}, 1, true},
        {"mt", QStringLiteral("Montant de l'objectif"), o ? nombre(o->montantObjectif) : QStringLiteral("0"), {}, 1, true},
        {"seuil", QStringLiteral("Seuil d'alerte (%)"), o ? nombre(o->seuilAlerte) : QStringLiteral("80")},
        {"dep", QStringLiteral("Département"), o && o->departementId ? QString::number(*o->departementId) : QString(), options(departements_)},
        {"prj", QStringLiteral("Projet"), o && o->projetId ? QString::number(*o->projetId) : QString(), options(projets_)},
    };
    if (o)
        champs.append({"st", QStringLiteral("Statut (actif / inactif)"), o->statut});
    // The leading :: picks the free function; inside this class the plain name would find the
    // member of the same name, which hides it.
    const std::optional<ValeursFormulaire> v =
        ::ouvrirFormulaire(this, o ? QStringLiteral("Modifier l'objectif") : QStringLiteral("Nouvel objectif"), champs);
    if (!v)
        return;
    auto lu = [&](const char* cle) { return v->value(QString::fromLatin1(cle)).value_or(QString()); };
    SaisieObjectif s;
    s.libelle = lu("lib");
    s.type = lu("type").trimmed();
    s.periode = lu("per").trimmed();
    // A blank month stays null, while text that is not a number becomes 0: "abc" is passed on as
    // month 0, so it is not mistaken for no month.
    if (!lu("mois").trimmed().isEmpty())
        s.mois = entierOuNull(lu("mois").trimmed()).value_or(0);
    s.annee = entierOuNull(lu("an").trimmed());
    s.montantObjectif = lireDecimalSaisi(lu("mt"));
    s.seuilAlerte = decimalSaisiOuNull(lu("seuil"));
    s.departementId = entierOuNull(lu("dep"));
    s.projetId = entierOuNull(lu("prj"));
    s.statut = texteOuNull(lu("st"));
    // modifier supplies the text the action returns; the result of creer is dropped and a fixed
    // message returned in its place.
    if (o)
        executerEtRecharger([srv = service_, id = o->id, s]() mutable { return srv.modifier(id, s); });
    else
        executerEtRecharger([srv = service_, s]() mutable {
            srv.creer(s);
            return QStringLiteral("Objectif créé.");
        });
}

// The comment goes to the service as typed; the length named in the label is not tested here.
void EcranListeObjectifs::demanderAjustement(const Objectif& o)
{
    const std::optional<ValeursFormulaire> v = ::ouvrirFormulaire(
        this, traduire(QStringLiteral("Demander un ajustement")), {{"c", traduire(QStringLiteral("Commentaire (5 caractères minimum)")), {}, {}, 3, true}});
    if (!v)
        return;
    executerEtRecharger([srv = service_, id = o.id, c = v->value("c").value_or(QString())]() mutable { return srv.demanderAjustement(id, c); });
}

EcranObjectifsAValider::EcranObjectifsAValider(QWidget* parent, BaseDonnees& base) : QWidget(parent), service_(base)
{
    auto* mise = new QVBoxLayout(this);
    corps_ = colonneDefilante(this, mise);
    afficher();
    charger();
}

void EcranObjectifsAValider::charger()
{
    lireDans<QList<EtapeApprobation>>(
        this, [srv = service_]() mutable { return srv.listerEtapesADecider(); }, etapes_, erreur_, chargement_, [this] { afficher(); }, true);
}

void EcranObjectifsAValider::afficher()
{
    vider(corps_);
    // An error stays above what was last read.
    if (afficherEtat(corps_, chargement_, erreur_) && chargement_)
        return;
    QWidget* c = corps_->parentWidget();
    if (etapes_.isEmpty()) {
        corps_->addWidget(texte(traduire(QStringLiteral("Aucun objectif en attente de votre validation.")), c));
        return;
    }
    for (int i = 0; i < etapes_.size(); ++i) {
        // Copied because the button lambdas below keep the step, and etapes_ may have been
        // replaced by the time they run.
        const EtapeApprobation e = etapes_.at(i);
        if (i > 0)
            corps_->addWidget(separateur(c));
        auto* ligne = new QWidget(c);
        auto* h = new QHBoxLayout(ligne);
        auto* v = new QVBoxLayout;
        v->addWidget(texte(e.libelle.value_or(QString()) + traduire(QStringLiteral(" — niveau ")) + QString::number(e.niveau) + QStringLiteral(" (")
                               + libelleRoleCircuit(e.roleAttendu, QStringLiteral("sans rôle")) + u')',
                           ligne, true));
        v->addWidget(texte(e.departement.value_or(QString()), ligne));
        h->addLayout(v, 1);
        auto* valider = new QPushButton(traduire(QStringLiteral("Valider")), ligne);
        auto* refuser = new QPushButton(traduire(QStringLiteral("Refuser")), ligne);
        connect(valider, &QPushButton::clicked, this, [this, e] { ouvrirDecision(e, true); });
        // A refusal takes two steps, a confirmation tied to this button and then the comment form;
        // an approval opens the form directly.
        connect(refuser, &QPushButton::clicked, this,
                [this, refuser, e] { confirmerPuisExecuter(refuser, QStringLiteral("Refuser"), [this, e] { ouvrirDecision(e, false); }); });
        h->addWidget(valider);
        h->addWidget(refuser);
        corps_->addWidget(ligne);
    }
}

// Both decisions share this form and differ in the title and the valider flag. The comment is not
// required, so a blank one is sent as empty text; without a form result nothing is sent.
void EcranObjectifsAValider::ouvrirDecision(const EtapeApprobation& e, bool valider)
{
    const std::optional<ValeursFormulaire> v =
        ouvrirFormulaire(this, valider ? QStringLiteral("Valider l'objectif") : QStringLiteral("Refuser l'objectif"),
                         {{"c", QStringLiteral("Commentaire"), {}, {}, 2, false}});
    if (!v)
        return;
    executerAction(
        this, [srv = service_, id = e.id, valider, c = v->value("c").value_or(QString())]() mutable { return srv.deciderEtape(id, valider, c); },
        [this](bool) { charger(); });
}
