/*
 * Builds the form for a new or an existing expense note and holds what was typed; it saves nothing
 * itself. Each line on screen is a Rangee kept in lignes_: ajouterLigne() adds it, the row's own
 * button takes it away, and majSuppressions() follows both. The save button checks the dates and
 * accepts the dialog only when none is refused. employe(), titre() and lignes() read the widgets
 * directly, so they need the dialog to be still alive.
 */
#include "hr/ecrans/dialogue_note_frais.h"

#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "core/langue/traduction.h"
#include "kit/composants/champ_date.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/style_application.h"
#include "kit/composants/boutons.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Index 0 is a dash without data and means that nothing is chosen; real choices start at 1. With
// the ids 4 and 9, an initial 9 selects index 2, while an initial 7 is not found and leaves the
// dash.
QComboBox* liste(const QList<PaireIdLibelle>& choix, std::optional<qint64> initial)
{
    auto* c = new QComboBox();
    c->addItem(QStringLiteral("—"));
    for (const PaireIdLibelle& p : choix) {
        c->addItem(p.libelle, p.id);
        if (initial && p.id == *initial)
            c->setCurrentIndex(c->count() - 1);
    }
    return c;
}

} // namespace

DialogueNoteFrais::DialogueNoteFrais(const std::optional<NoteFrais>& note, const QList<PaireIdLibelle>& employes,
                                     const QList<PaireIdLibelle>& types, QWidget* parent)
    : QDialog(parent), types_(types)
{
    setWindowTitle(traduire(note ? QStringLiteral("Modifier la note de frais") : QStringLiteral("Nouvelle note de frais")));
    setModal(true);
    auto* colonne = new QVBoxLayout(this);
    auto* zone = new QScrollArea(this);
    zone->setWidgetResizable(true);
    zone->setFixedWidth(660);
    zone->setMinimumHeight(360);
    auto* corps = new QWidget();
    auto* c = new QVBoxLayout(corps);
    // An existing note gets no employee box: employe_ stays null, and employe() then returns no
    // value.
    if (!note) {
        c->addWidget(new QLabel(traduire(QStringLiteral("Employé")) + QStringLiteral(" *")));
        employe_ = liste(employes, std::nullopt);
        c->addWidget(employe_);
    }
    c->addWidget(new QLabel(traduire(QStringLiteral("Titre"))));
    titre_ = new QLineEdit(note ? note->titre.value_or(QString()) : QString());
    c->addWidget(titre_);
    colonneLignes_ = new QVBoxLayout();
    c->addLayout(colonneLignes_);
    // A note without lines gets one blank row, as a new note does, so the form starts with at
    // least one row.
    if (note && !note->lignes.isEmpty())
        for (const Ligne& l : note->lignes)
            ajouterLigne({entierColonne(l, u"type_note_frais_id"), l.texte(u"montant"), l.texte(u"date_depense")});
    else
        ajouterLigne();
    auto* ajouter = new QPushButton(iconeKit(IconeKit::Ajouter), traduire(QStringLiteral("Ajouter une ligne")));
    ajouter->setFlat(true);
    connect(ajouter, &QPushButton::clicked, this, [this] { ajouterLigne(); });
    c->addWidget(ajouter, 0, Qt::AlignLeft);
    c->addStretch(1);
    zone->setWidget(corps);
    colonne->addWidget(zone);
    auto* boutons = new QHBoxLayout();
    boutons->addStretch(1);
    auto* annuler = new QPushButton(traduire(QStringLiteral("Annuler")));
    connect(annuler, &QPushButton::clicked, this, &QDialog::reject);
    auto* enregistrer = new QPushButton(traduire(QStringLiteral("Enregistrer")));
    enregistrer->setObjectName(QStringLiteral("enregistrer"));
    enregistrer->setDefault(true);
    // A typed date that does not exist is refused at its field, its text kept.
    connect(enregistrer, &QPushButton::clicked, this, [this] {
        QList<QPair<QString, ChampDate*>> dates;
        for (const Rangee* r : lignes_)
            dates.append({traduire(QStringLiteral("Date")), r->date});
        if (const QString refus = refusDates(dates); !refus.isEmpty()) {
            // refus_ is created further down in the constructor; the lambda can use it because it
            // runs only on a click.
            refus_->setText(refus);
            refus_->show();
            return;
        }
        accept();
    });
    refus_ = new QLabel(this);
    refus_->setObjectName(QStringLiteral("refus"));
    refus_->setWordWrap(true);
    refus_->setStyleSheet(QStringLiteral("color: %1").arg(couleurErreur().name()));
    refus_->hide();
    colonne->addWidget(refus_);
    boutons->addWidget(annuler);
    boutons->addWidget(enregistrer);
    colonne->addLayout(boutons);
}

void DialogueNoteFrais::ajouterLigne(const LigneNoteFraisSaisie& ligne)
{
    auto* r = new Rangee{new QWidget(), nullptr, nullptr, nullptr, ligne.typeId};
    auto* h = new QHBoxLayout(r->widget);
    h->setContentsMargins(0, 0, 0, 0);
    r->type = liste(types_, ligne.typeId);
    r->type->setPlaceholderText(traduire(QStringLiteral("Type")) + QStringLiteral(" *"));
    r->type->setToolTip(traduire(QStringLiteral("Type")) + QStringLiteral(" *"));
    r->montant = new QLineEdit(ligne.montant);
    r->montant->setPlaceholderText(traduire(QStringLiteral("Montant")) + QStringLiteral(" *"));
    r->date = new ChampDate(ligne.date);
    r->date->setToolTip(traduire(QStringLiteral("Date")));
    // Connected after liste() has made its selection, so only a later change clears the kept type.
    // A line of type 7 that is absent from the choices shows the dash and still yields 7 in
    // lignes(); picking another type and then the dash again yields none.
    connect(r->type, &QComboBox::currentIndexChanged, r->widget, [r] { r->typeGarde.reset(); });
    auto* retirer = boutonIcone(iconeKit(IconeKit::Supprimer, couleurErreur()), traduire(QStringLiteral("Retirer la ligne")), [this, r] {
        // The row leaves lignes_ before it is freed, since majSuppressions() walks that list. Its
        // widget goes through deleteLater() because the clicked button is a child of it and is
        // still running this handler.
        lignes_.removeOne(r);
        r->widget->deleteLater();
        delete r;
        majSuppressions();
    });
    retirer->setObjectName(QStringLiteral("retirer"));
    h->addWidget(r->type, 3);
    h->addWidget(r->montant, 2);
    h->addWidget(r->date, 2);
    h->addWidget(retirer);
    colonneLignes_->addWidget(r->widget);
    lignes_.append(r);
    // Has to come after the button is in the row's layout and the row is in lignes_, since it
    // finds the button by name and counts the rows.
    majSuppressions();
}

void DialogueNoteFrais::majSuppressions()
{
    // A single row has its button disabled, and from two rows on each button is enabled, so the
    // last row cannot be removed.
    for (Rangee* r : lignes_)
        if (auto* b = r->widget->findChild<QToolButton*>(QStringLiteral("retirer")))
            b->setEnabled(lignes_.size() >= 2);
}

std::optional<qint64> DialogueNoteFrais::employe() const
{
    if (!employe_ || employe_->currentIndex() <= 0)
        return std::nullopt;
    return employe_->currentData().toLongLong();
}

QString DialogueNoteFrais::titre() const { return titre_->text(); }

QList<LigneNoteFrais> DialogueNoteFrais::lignes() const
{
    QList<LigneNoteFrais> r;
    // Rows come out in the order shown, blank ones included; nothing is filtered here.
    for (const Rangee* l : lignes_) {
        LigneNoteFrais n;
        n.typeId = l->type->currentIndex() > 0 ? std::optional<qint64>(l->type->currentData().toLongLong()) : l->typeGarde;
        n.montant = lireDecimalSaisi(l->montant->text());
        n.dateDepense = l->date->iso();
        r.append(n);
    }
    return r;
}
