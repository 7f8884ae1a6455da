// The projects list: search, status and department filters, "Nouveau projet".

#include "projects/ecrans/ecran_liste_projets.h"

#include "core/donnees/async.h"
#include "core/langue/traduction.h"
#include "core/valeurs/contexte_devises.h"
#include "core/valeurs/formats_affichage.h"
#include "kit/composants/icones_kit.h"
#include "projects/ecrans/dialogue_projet.h"
#include "projects/ecrans/ecran_detail_projet.h"
#include "projects/ecrans/outils_ecrans_projets.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace projets;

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
    connect(recherche_, &QLineEdit::returnPressed, this, [this] { recharger(); });
    // activated fires only when the user picks an entry, so filling the boxes with remplir below
    // does not start a read of its own.
    connect(statut_, &QComboBox::activated, this, [this] { recharger(); });
    connect(departement_, &QComboBox::activated, this, [this] { recharger(); });
    // The first paint comes before any read, while chargement_ still has its initial true.
    afficher();
    struct Filtres {
        QList<ChoixProjet> statuts, departements;
    };
    // Both filter lists are read in one job, and the projects are asked for only once the boxes
    // are filled. If that job fails, recharger still runs, so the projects load even when the
    // filters could not.
    executerAsync(
        this, [srv = service_]() mutable { return Filtres{srv.listerStatuts(), srv.listerDepartements()}; },
        [this](const Filtres& f) {
            remplir(statut_, f.statuts);
            remplir(departement_, f.departements);
            recharger();
        },
        [this](std::exception_ptr) { recharger(); });
}

void EcranListeProjets::recharger()
{
    // The filters are read from the widgets here and copied into the job, which therefore touches
    // no widget. lignes_, erreur_ and chargement_ are handed to lireDans together with afficher,
    // which draws from them.
    const auto dep = idChoisi(departement_);
    const auto st = idChoisi(statut_);
    const QString q = recherche_->text();
    lireDans<QList<LigneProjet>>(
        this, [srv = service_, dep, st, q]() mutable { return srv.lister(dep, q, st); }, lignes_, erreur_, chargement_, [this] { afficher(); }, true);
}

void EcranListeProjets::afficher()
{
    vider(corps_);
    // A true result ends the drawing here, so rows are built only when neither loading nor an
    // error has to be shown.
    if (afficherEtat(corps_, chargement_, erreur_))
        return;
    QWidget* c = corps_->parentWidget();
    QList<QWidget*> rangees;
    for (const LigneProjet& p : lignes_) {
        // A missing start date gives an empty text and a missing end date gives "…", so a project
        // without a planned end reads "start → …".
        const QString debut = p.dateDebut && !p.dateDebut->isEmpty() ? formaterMoment(*p.dateDebut) : QString();
        const QString fin = p.dateFinPrevue && !p.dateFinPrevue->isEmpty() ? formaterMoment(*p.dateFinPrevue) : QStringLiteral("…");
        const QString ligne = joindreRemplis({p.statut.value_or(QString()), traduire(libelleStatutLancement(p.statutApprobation)),
                                              p.departement.value_or(QString()), p.responsable.value_or(QString()),
                                              debut + QStringLiteral(" → ") + fin});
        const QString montants = traduire(QStringLiteral("Budget ")) + formaterMontant(p.budgetPrevu) + traduire(QStringLiteral(" • Revenu "))
                                 + formaterMontant(p.revenuPrevu);
        // The id is copied into the click handler because p refers to an element of lignes_, which
        // a later read replaces.
        rangees << ligneOuvrable(c, p.nom + QStringLiteral("  (") + p.code + u')', {ligne, montants}, nullptr,
                                 [this, id = p.id] { ouvrirDetail(id); });
    }
    corps_->addWidget(carteRangees(c, rangees, traduire(QStringLiteral("Aucun projet."))));
}

void EcranListeProjets::ouvrirDetail(qint64 id)
{
    // The detail gets recharger as its callback, so changes made there can reach this list.
    ouvrirDetailProjet(this, id, [this] { recharger(); });
}

void EcranListeProjets::nouveauProjet()
{
    // std::nullopt asks for a blank form. An id of 0 opens nothing; another id leads straight to
    // the detail of that project.
    ouvrirFormulaireProjet(this, base_, std::nullopt, [this](qint64 id) {
        if (id)
            ouvrirDetail(id);
    });
}
