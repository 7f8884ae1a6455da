// The tasks list: title search, four filters, progress bars, "Nouvelle tâche".

#include "projects/ecrans/ecran_liste_taches.h"

#include "core/donnees/async.h"
#include "core/langue/traduction.h"
#include "core/valeurs/formats_affichage.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/mise_en_page.h"
#include "projects/ecrans/dialogue_tache.h"
#include "projects/ecrans/ecran_detail_tache.h"
#include "projects/ecrans/outils_ecrans_projets.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

using namespace projets;

EcranListeTaches::EcranListeTaches(QWidget* parent, BaseDonnees& base) : QWidget(parent), base_(base), service_(base)
{
    auto* mise = new QVBoxLayout(this);
    auto* haut = new DispositionFluide(nullptr, 0, {}, true);
    recherche_ = new QLineEdit(this);
    recherche_->setPlaceholderText(traduire(QStringLiteral("Titre")));
    recherche_->addAction(iconeKit(IconeKit::Recherche), QLineEdit::LeadingPosition);
    recherche_->setFixedWidth(200);
    haut->addWidget(recherche_);
    // The order of this table fixes the meaning of each index in filtres_: 0 status, 1 priority, 2
    // project, 3 responsible. recharger and the filling loop below depend on it, so a new filter
    // must be added in all three places.
    const std::pair<QString, int> listes[] = {{traduire(QStringLiteral("Statut")), 150}, {traduire(QStringLiteral("Priorité")), 150},
                                              {traduire(QStringLiteral("Projet")), 200}, {traduire(QStringLiteral("Responsable")), 200}};
    for (const auto& [nom, largeur] : listes) {
        filtres_.append(filtre(this, traduire(QStringLiteral("Tous"))));
        // The four boxes start with the same "Tous" entry, so the tooltip is what tells them
        // apart.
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
    // The job returns its lists in the order of filtres_, so l.at(2), the projects, fills
    // filtres_.at(2). The tasks are read after the boxes are filled, and also when this job fails.
    executerAsync(
        this, [srv = service_]() mutable { return QList<QList<ChoixProjet>>{srv.listerStatuts(), srv.listerPriorites(), srv.listerProjets(), srv.listerEmployes()}; },
        [this](const QList<QList<ChoixProjet>>& l) {
            for (int i = 0; i < 4; ++i)
                remplir(filtres_.at(i), l.at(i));
            recharger();
        },
        [this](std::exception_ptr) { recharger(); });
}

void EcranListeTaches::recharger()
{
    const auto st = idChoisi(filtres_.at(0));
    const auto pr = idChoisi(filtres_.at(1));
    const auto pj = idChoisi(filtres_.at(2));
    const auto re = idChoisi(filtres_.at(3));
    const QString q = recherche_->text();
    // The service takes its arguments in another order than the boxes: priority, project, text,
    // responsible, then status. Swapping two of these ids could pass unnoticed, since they all
    // come from idChoisi.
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
        const QString echeance = t.echeance && !t.echeance->isEmpty() ? traduire(QStringLiteral("échéance ")) + formaterMoment(*t.echeance) : QString();
        const QString ligne = joindreRemplis({t.statut.value_or(QString()), t.priorite.value_or(QString()), t.projet.value_or(QString()),
                                              t.responsable.value_or(QString()), echeance});
        auto* avancement = new QWidget(c);
        // The fixed width keeps the bars aligned from one row to the next, whatever the length of
        // the titles.
        avancement->setFixedWidth(120);
        auto* v = new QVBoxLayout(avancement);
        v->setContentsMargins(0, 0, 0, 0);
        auto* barre = new QProgressBar(avancement);
        barre->setObjectName(QStringLiteral("progressionTache"));
        barre->setRange(0, 100);
        // Only the bar is clamped to its range; the label below prints the stored number. A
        // progress of 130 fills the bar to 100 and reads "130 %".
        barre->setValue(std::clamp(t.progression, 0, 100));
        barre->setTextVisible(false);
        barre->setFixedHeight(8);
        v->addWidget(barre);
        auto* pourcent = texte(QString::number(t.progression) + QStringLiteral(" %"), avancement);
        pourcent->setAlignment(Qt::AlignRight);
        v->addWidget(pourcent);
        // avancement is built before the row because ligneOuvrable receives it as an argument. The
        // handler copies the id, since t refers into lignes_, which the next read replaces.
        rangees << ligneOuvrable(c, t.titre, {ligne}, avancement, [this, id = t.id] { ouvrirDetail(id); });
    }
    corps_->addWidget(carteRangees(c, rangees, traduire(QStringLiteral("Aucune tâche."))));
}

void EcranListeTaches::ouvrirDetail(qint64 id)
{
    // open() returns at once, so the dialog has to live on the heap, and WA_DeleteOnClose frees it
    // when it closes. finished is emitted for acceptance and rejection alike, so the list is read
    // again in both cases.
    auto* d = new EcranDetailTache(id, this, base_);
    d->setAttribute(Qt::WA_DeleteOnClose);
    connect(d, &QDialog::finished, this, [this] { recharger(); });
    d->open();
}

void EcranListeTaches::nouvelleTache()
{
    // An id of 0 opens nothing. Another id goes on to the detail dialog, whose closing reloads the
    // list.
    ouvrirFormulaireTache(this, base_, std::nullopt, [this](qint64 id) {
        if (id)
            ouvrirDetail(id);
    });
}
