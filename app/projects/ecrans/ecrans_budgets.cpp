/*
 * Draws the budget pages: a paged list with filters, an inbox of approval steps, the entry form
 * and the detail dialog. Reads and changes run as asynchronous jobs on a copy of the service;
 * their callbacks store the result in members, and the list, inbox and detail then rebuild their
 * body in afficher. The list opens the detail, whose edit button calls back into the list to open
 * the form. The form only fills and checks an entry that belongs to its caller; the list saves it
 * once the form is accepted, then reads its page again.
 */
#include "projects/ecrans/ecrans_budgets.h"

#include "kit/composants/dialogue_saisie.h"
#include "core/langue/traduction.h"
#include "kit/circuit_approbation.h"
#include "core/valeurs/arrondi.h"
#include "core/donnees/async.h"
#include "core/valeurs/contexte_devises.h"
#include "core/valeurs/formats_affichage.h"
#include "core/donnees/erreur_metier.h"
#include "core/session/etat_session.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/donnees/lecture_valeurs.h"
#include "kit/composants/bouton_export.h"
#include "kit/composants/confirmation.h"
#include "kit/composants/pages_etat.h"
#include "projects/ecrans/outils_ecrans_projets.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace projets;

namespace {

// Works on the status code, not on its translated label. "soumis" and "en_etude" share the orange,
// and a code not tested here, such as "brouillon", falls through to grey.
QString couleurStatutBudget(const QString& s)
{
    if (s == QLatin1String("valide"))
        return QStringLiteral("#4CAF50");
    if (s == QLatin1String("refuse"))
        return QStringLiteral("#F44336");
    if (s == QLatin1String("soumis") || s == QLatin1String("en_etude"))
        return QStringLiteral("#FF9800");
    if (s == QLatin1String("ajustement_demande"))
        return QStringLiteral("#9C27B0");
    return QStringLiteral("#9E9E9E");
}

// Whole numbers without decimals, others with what they have: 1234.5 stays 1234.5.
QString montantSaisi(double m)
{
    // Zero becomes an empty field, and lireChamps reads an empty field back as 0, so an amount
    // that was not filled in survives the round trip.
    if (m == 0)
        return {};
    // The test is made on the printed text: 1500 printed as "1500.0" is shown as "1500", while
    // 1234.05 keeps its decimals.
    return texteDecimalPoint(m).endsWith(QLatin1String(".0")) ? QString::number(qint64(m)) : texteDecimalPoint(m);
}

// Builds a box whose entry 0 is a dash without an id. lireChamps relies on that place: index 0
// means no choice, and a higher index carries an id.
QComboBox* choixAvecAucun(const QList<ChoixListe>& options, std::optional<qint64> valeur, QWidget* parent)
{
    auto* c = new QComboBox(parent);
    c->addItem(QStringLiteral("—"));
    for (const ChoixListe& o : options) {
        c->addItem(o.libelle, o.id);
        // The item just added sits at count() - 1. With the dash at 0, the second option is added
        // as the third item and gets index 2. An id that is not among the options leaves the dash
        // selected.
        if (valeur && *valeur == o.id)
            c->setCurrentIndex(c->count() - 1);
    }
    c->setFixedWidth(260);
    return c;
}

} // namespace

// --- list

EcranListeBudgets::EcranListeBudgets(QWidget* parent, BaseDonnees& base) : QWidget(parent), service_(base)
{
    auto* mise = new QVBoxLayout(this);
    auto* outils = new QHBoxLayout;
    recherche_ = new QLineEdit(this);
    recherche_->setPlaceholderText(traduire(QStringLiteral("Libellé")));
    recherche_->setFixedWidth(220);
    filtreType_ = new QComboBox(this);
    // The first entry of both filter boxes carries an empty code, which charger passes on as the
    // filter when nothing narrower is chosen.
    filtreType_->addItem(traduire(QStringLiteral("Tous les types")), QString());
    filtreStatut_ = new QComboBox(this);
    filtreStatut_->addItem(traduire(QStringLiteral("Tous les statuts")), QString());
    for (const auto& [cle, libelle] : statutsBudget())
        filtreStatut_->addItem(traduire(libelle), cle);
    auto* actualiser = new QToolButton(this);
    actualiser->setText(traduire(QStringLiteral("Actualiser")));
    actualiser->setToolTip(traduire(QStringLiteral("Actualiser")));
    nouveau_ = new QPushButton(traduire(QStringLiteral("Nouveau budget")), this);
    nouveau_->setEnabled(droit(QStringLiteral("budgets.create")));
    outils->addWidget(recherche_);
    outils->addWidget(filtreType_);
    outils->addWidget(filtreStatut_);
    outils->addWidget(actualiser);
    outils->addStretch();
    outils->addWidget(new BoutonExport([this] { return exporter(); }, formatsExport(), false, this));
    outils->addWidget(nouveau_);
    mise->addLayout(outils);
    erreur_ = new QLabel(this);
    erreur_->setStyleSheet(QStringLiteral("color: #F44336"));
    erreur_->hide();
    mise->addWidget(erreur_);
    auto* zone = new QScrollArea(this);
    zone->setWidgetResizable(true);
    auto* contenu = new QWidget(zone);
    corps_ = new QVBoxLayout(contenu);
    // Without the top alignment, a few rows would be spread over the whole height of the scroll
    // area.
    corps_->setAlignment(Qt::AlignTop);
    zone->setWidget(contenu);
    mise->addWidget(zone, 1);
    auto* pied = new QHBoxLayout;
    pied->addStretch();
    compte_ = new QLabel(this);
    precedent_ = new QPushButton(QStringLiteral("‹"), this);
    pages_ = new QLabel(this);
    suivant_ = new QPushButton(QStringLiteral("›"), this);
    for (QWidget* w : std::initializer_list<QWidget*>{compte_, precedent_, pages_, suivant_})
        pied->addWidget(w);
    mise->addLayout(pied);

    // A new search or filter goes back to the first page, because the page being viewed may not
    // exist in a shorter result. The refresh button keeps page_ as it is.
    connect(recherche_, &QLineEdit::returnPressed, this, [this] { page_ = 0; charger(); });
    // activated reacts to the user only, so the types that charger adds to this box later do not
    // start another read.
    connect(filtreType_, &QComboBox::activated, this, [this] { page_ = 0; charger(); });
    connect(filtreStatut_, &QComboBox::activated, this, [this] { page_ = 0; charger(); });
    connect(actualiser, &QToolButton::clicked, this, &EcranListeBudgets::charger);
    // page_ is changed without a bounds check here; afficher keeps it in range by disabling the
    // button on the first page, and the next button on the last one.
    connect(precedent_, &QPushButton::clicked, this, [this] { --page_; charger(); });
    connect(suivant_, &QPushButton::clicked, this, [this] { ++page_; charger(); });
    connect(nouveau_, &QPushButton::clicked, this, [this] { ouvrirFormulaire(std::nullopt); });
    afficher();
    charger();
}

void EcranListeBudgets::charger()
{
    chargement_ = true;
    afficher();
    // The page and the filters are copied before the job starts, so the job reads no widget and
    // works on the values of this moment.
    const int page = page_;
    const QString recherche = recherche_->text();
    const QString statut = filtreStatut_->currentData().toString();
    const QString type = filtreType_->currentData().toString();
    lireAvecLigneErreur(
        this,
        [srv = service_, page, recherche, statut, type]() mutable {
            // The types come with each page in a single job, so types_ is already set when
            // afficher looks up the label of a row.
            return std::pair{srv.listerTypes(), srv.lister(page, recherche, statut, type)};
        },
        [this](const std::pair<QList<std::pair<QString, QString>>, PageBudgets>& r) {
            types_ = r.first;
            // A count of 1 means the box holds only "Tous les types". The types are added that one
            // time; later reads leave the box alone, which avoids duplicates and keeps the user's
            // choice.
            if (filtreType_->count() == 1)
                for (const auto& [cle, libelle] : types_)
                    filtreType_->addItem(libelle, cle);
            lignes_ = r.second.lignes;
            total_ = r.second.total;
        },
        erreur_, chargement_, [this] { afficher(); });
}

void EcranListeBudgets::afficher()
{
    vider(corps_);
    QWidget* contenu = corps_->parentWidget();
    // The waiting page shows only when there is nothing to display yet. On a later read the
    // previous rows stay visible until the new ones replace them.
    if (chargement_ && lignes_.isEmpty()) {
        corps_->addWidget(creerPageAttente(contenu));
    } else if (lignes_.isEmpty()) {
        corps_->addWidget(texte(traduire(QStringLiteral("Aucun budget.")), contenu));
    } else {
        for (int i = 0; i < lignes_.size(); ++i) {
            const LigneBudget& l = lignes_.at(i);
            if (i > 0)
                corps_->addWidget(separateur(contenu));
            // The whole row is a flat button with a layout inside, so a click on its texts opens
            // the detail as well.
            auto* ligne = new QPushButton(contenu);
            ligne->setFlat(true);
            ligne->setObjectName(QStringLiteral("budget_%1").arg(l.id));
            auto* h = new QHBoxLayout(ligne);
            auto* pastille = new QLabel(ligne);
            pastille->setFixedSize(16, 16);
            pastille->setStyleSheet(QStringLiteral("background: %1; border-radius: 8px").arg(couleurStatutBudget(l.statut)));
            // The raw code is the fallback: it stays on screen if types_ has no entry for it.
            QString typeLibelle = l.type;
            for (const auto& [cle, libelle] : types_)
                if (cle == l.type)
                    typeLibelle = libelle;
            QString sous = traduire(libelleStatutBudget(l.statut));
            if (l.departement)
                sous += QStringLiteral(" • ") + *l.departement;
            if (l.numeroCompte)
                sous += traduire(QStringLiteral(" • compte ")) + *l.numeroCompte;
            auto* gauche = new QVBoxLayout;
            gauche->addWidget(texte(l.libelle + QStringLiteral("  •  ") + typeLibelle + QStringLiteral("  •  ") + l.periode, ligne, true));
            gauche->addWidget(texte(sous, ligne));
            // With 1000 planned and 1200 spent, the gap is +200 and the rate 120 %. The plus sign
            // is added by hand for a positive gap only. A planned amount of zero or less gives a
            // rate of 0, which avoids the division.
            const double ecart = l.montantRealise - l.montantPrevu;
            const double taux = l.montantPrevu > 0 ? arrondir(l.montantRealise / l.montantPrevu * 100, 0) : 0;
            auto* droite = new QVBoxLayout;
            auto* a = texte(traduire(QStringLiteral("Prévu ") + formaterMontant(l.montantPrevu) + QStringLiteral(" • Réalisé ")
                                     + formaterMontant(l.montantRealise)),
                            ligne);
            auto* b = texte(traduire(QStringLiteral("Écart ")) + (ecart > 0 ? QStringLiteral("+") : QString()) + formaterMontant(ecart)
                                + QStringLiteral(" (") + formaterNombre(taux, 0) + QStringLiteral(" %)"),
                            ligne, true);
            b->setObjectName(QStringLiteral("ecart"));
            a->setAlignment(Qt::AlignRight);
            b->setAlignment(Qt::AlignRight);
            a->setWordWrap(false);
            b->setWordWrap(false);
            droite->addWidget(a);
            droite->addWidget(b);
            h->addWidget(pastille);
            h->addLayout(gauche, 1);
            h->addLayout(droite);
            // A push button computes its size hint from its own text and icon, not from a layout
            // placed in it. Without this minimum the two lines of text would be squeezed.
            ligne->setMinimumHeight(56);
            // The handler keeps the id and not l, which refers to an element of lignes_ that the
            // next read replaces.
            const qint64 id = l.id;
            connect(ligne, &QPushButton::clicked, this, [this, id] { ouvrirDetail(id); });
            corps_->addWidget(ligne);
        }
    }
    // Rounds up for pages of 20 rows: 41 budgets give 60 / 20 = 3 pages, and 40 give 59 / 20 = 2.
    // An empty list still counts as one page, so the footer reads "1 / 1" and not "1 / 0".
    const int nbPages = int(qMax<qint64>(1, (total_ + 19) / 20));
    compte_->setText(QString::number(total_) + QStringLiteral(" budget(s)"));
    // page_ counts from 0, while the footer counts from 1.
    pages_->setText(QString::number(page_ + 1) + QStringLiteral(" / ") + QString::number(nbPages));
    precedent_->setEnabled(page_ >= 1);
    suivant_->setEnabled(page_ + 1 < nbPages);
}

TableauExport EcranListeBudgets::exporter() const
{
    // The values of each row follow the order of these eight headings, so a column must be added
    // or moved in both places. Type and status are exported as codes, and the rows are those of
    // the page in memory.
    TableauExport t{QStringLiteral("Budgets"), {}, {"Libellé", "Type", "Période", "Compte", "Département", "Statut", "Prévu", "Réalisé"}, {}};
    for (const LigneBudget& l : lignes_)
        t.lignes.append({l.libelle, l.type, l.periode, l.numeroCompte.value_or(QString()), l.departement.value_or(QString()), l.statut,
                         l.montantPrevu, l.montantRealise});
    return t;
}

void EcranListeBudgets::executerEtRecharger(std::function<QString()> action)
{
    // Runs a change, then reads the page again after success and failure alike, so the rows follow
    // what is stored even when the action was refused.
    executerAsync(
        this, std::move(action),
        [this](const QString& t) {
            afficherMessageEcranLong(this, t);
            charger();
        },
        [this](std::exception_ptr e) {
            afficherMessageEcranLong(this, texteErreur(e), true);
            charger();
        });
}

void EcranListeBudgets::ouvrirDetail(qint64 id)
{
    // The dialog receives a callback for its edit button, since the form belongs to this list. It
    // lives on the heap because open() does not wait, and frees itself on closing; finished then
    // reloads the list whichever way it was closed.
    auto* d = new DialogueDetailBudget(id, service_, [this, id] { ouvrirFormulaire(id); }, this);
    d->setAttribute(Qt::WA_DeleteOnClose);
    connect(d, &QDialog::finished, this, [this] { charger(); });
    d->open();
}

void EcranListeBudgets::ouvrirFormulaire(std::optional<qint64> id)
{
    struct Options {
        SaisieBudget saisie;
        QList<ChoixListe> comptes, departements, centres, projets;
    };
    // One copy of the types serves both the job and the form, so the default type chosen in the
    // job is also an entry of the form's box.
    const QList<std::pair<QString, QString>> types = types_;
    executerAsync(
        this,
        [srv = service_, id, types]() mutable {
            // With an id, the stored budget fills the entry; without one, a blank entry is used.
            // An exception from these reads reaches the error callback, and the form does not
            // open.
            Options o{id ? srv.charger(*id).budget : SaisieBudget::nouvelle(), srv.listerComptes(),
                      srv.listerDepartements(), srv.listerCentresCouts(), {}};
            try {
                // The projects are optional: if they cannot be read, the list stays empty, the
                // rest of the form still opens and DialogueBudget hides the project row.
                o.projets = srv.listerProjets();
            } catch (const std::exception&) {
            }
            // Gives a new budget the first known type, so that the type box does not open without
            // a selection.
            if (o.saisie.type.isEmpty() && !types.isEmpty())
                o.saisie.type = types.first().first;
            return o;
        },
        [this, id, types](Options o) {
            // The entry is shared because the saving job can outlive this callback. The dialog
            // writes into this same object, and the job takes its own hold on it.
            auto saisie = std::make_shared<SaisieBudget>(o.saisie);
            DialogueBudget d(*saisie, types, o.comptes, o.departements, o.centres, o.projets, service_, this);
            // exec() blocks until the form closes. After a cancel, whatever the form wrote into
            // the entry is simply dropped here.
            if (d.exec() != QDialog::Accepted)
                return;
            // The id decides between changing the existing budget and creating one.
            executerEtRecharger([srv = service_, saisie, id]() mutable { return id ? srv.modifier(*saisie) : srv.creer(*saisie); });
        },
        [this](std::exception_ptr e) { afficherMessageEcranLong(this, texteErreur(e), true); });
}

// --- inbox

EcranBudgetsAValider::EcranBudgetsAValider(QWidget* parent, BaseDonnees& base) : QWidget(parent), service_(base)
{
    auto* mise = new QVBoxLayout(this);
    auto* zone = new QScrollArea(this);
    zone->setWidgetResizable(true);
    auto* contenu = new QWidget(zone);
    corps_ = new QVBoxLayout(contenu);
    corps_->setAlignment(Qt::AlignTop);
    zone->setWidget(contenu);
    mise->addWidget(zone);
    afficher();
    charger();
}

void EcranBudgetsAValider::charger()
{
    // chargement_ is not set again here, so a reload after a decision leaves the current steps on
    // screen until the answer arrives.
    executerAsync(
        this, [srv = service_]() mutable { return srv.listerEtapesADecider(); },
        [this](const QList<EtapeApprobation>& e) {
            etapes_ = e;
            chargement_ = false;
            afficher();
        },
        [this](std::exception_ptr e) {
            afficherMessageEcranLong(this, QStringLiteral("Lecture impossible : ") + texteBrutErreur(e), true);
            // The flag is cleared on failure too; otherwise afficher would keep showing the
            // waiting page. etapes_ keeps what it had before.
            chargement_ = false;
            afficher();
        });
}

void EcranBudgetsAValider::afficher()
{
    vider(corps_);
    QWidget* contenu = corps_->parentWidget();
    if (chargement_) {
        corps_->addWidget(creerPageAttente(contenu));
        return;
    }
    if (etapes_.isEmpty()) {
        corps_->addWidget(texte(traduire(QStringLiteral("Aucune étape en attente de votre validation.")), contenu));
        return;
    }
    for (int i = 0; i < etapes_.size(); ++i) {
        // The step is copied into the click handlers, so a reload that replaces etapes_ while a
        // confirmation is open does not change which step is decided.
        const EtapeApprobation e = etapes_.at(i);
        if (i > 0)
            corps_->addWidget(separateur(contenu));
        auto* ligne = new QWidget(contenu);
        auto* h = new QHBoxLayout(ligne);
        auto* v = new QVBoxLayout;
        v->addWidget(texte(e.libelle.value_or(QString()), ligne, true));
        QString sous = QStringLiteral("Niveau ") + QString::number(e.niveau) + QStringLiteral(" (")
            + libelleRoleCircuit(e.roleAttendu, QStringLiteral("général")) + u')';
        if (e.departement)
            sous += QStringLiteral(" • ") + *e.departement;
        v->addWidget(texte(sous, ligne));
        h->addLayout(v, 1);
        auto* valider = new QPushButton(traduire(QStringLiteral("Valider")), ligne);
        valider->setStyleSheet(QStringLiteral("color: #4CAF50"));
        auto* refuser = new QPushButton(traduire(QStringLiteral("Refuser")), ligne);
        refuser->setStyleSheet(QStringLiteral("color: #F44336"));
        // The decision dialog is opened from the callback given to confirmerPuisExecuter, not by
        // the click itself. The two buttons differ only in the word and in the boolean they pass
        // on.
        connect(valider, &QPushButton::clicked, this,
                [this, valider, e] { confirmerPuisExecuter(valider, QStringLiteral("Valider"), [this, e] { ouvrirDecision(e, true); }); });
        connect(refuser, &QPushButton::clicked, this,
                [this, refuser, e] { confirmerPuisExecuter(refuser, QStringLiteral("Refuser"), [this, e] { ouvrirDecision(e, false); }); });
        h->addWidget(valider);
        h->addWidget(refuser);
        corps_->addWidget(ligne);
    }
}

void EcranBudgetsAValider::ouvrirDecision(const EtapeApprobation& e, bool valider)
{
    // One dialog serves both decisions; the same word is used for the title and for the accepting
    // button.
    const QString mot = valider ? traduire(QStringLiteral("Valider")) : traduire(QStringLiteral("Refuser"));
    QDialog d(this);
    d.setWindowTitle(mot + QStringLiteral(" « ") + e.libelle.value_or(QString()) + QStringLiteral(" »"));
    auto* mise = new QVBoxLayout(&d);
    mise->addWidget(new QLabel(traduire(QStringLiteral("Commentaire (facultatif)")), &d));
    auto* commentaire = new QPlainTextEdit(&d);
    commentaire->setFixedHeight(72);
    mise->addWidget(commentaire);
    auto* boutons = new QDialogButtonBox(&d);
    boutons->addButton(traduire(QStringLiteral("Annuler")), QDialogButtonBox::RejectRole);
    boutons->addButton(mot, QDialogButtonBox::AcceptRole);
    connect(boutons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    connect(boutons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    mise->addWidget(boutons);
    commentaire->setFocus();
    if (d.exec() != QDialog::Accepted)
        return;
    // The text is read while the dialog still exists. The job gets copies of the text and the id,
    // because the dialog is destroyed when this method returns.
    const QString c = commentaire->toPlainText();
    const qint64 id = e.id;
    executerAsync(
        this, [srv = service_, id, valider, c]() mutable { return srv.deciderEtape(id, valider, c); },
        [this](const QString& t) {
            afficherMessageEcranLong(this, t);
            charger();
        },
        [this](std::exception_ptr err) {
            // The inbox is read again after a failed decision too, so it shows the steps as they
            // now stand.
            afficherMessageEcranLong(this, texteErreur(err), true);
            charger();
        });
}

// --- form

DialogueBudget::DialogueBudget(SaisieBudget& saisie, const QList<std::pair<QString, QString>>& types, const QList<ChoixListe>& comptes,
                               const QList<ChoixListe>& departements, const QList<ChoixListe>& centres,
                               const QList<ChoixListe>& projets, ServiceBudgets& service, QWidget* parent)
    : QDialog(parent), saisie_(saisie), service_(service)
{
    setWindowTitle(saisie.id ? traduire(QStringLiteral("Modifier le budget")) : traduire(QStringLiteral("Nouveau budget")));
    resize(620, 560);
    auto* mise = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    libelle_ = new QLineEdit(saisie.libelle, this);
    type_ = new QComboBox(this);
    for (const auto& [cle, libelle] : types)
        type_->addItem(libelle, cle);
    // findData gives -1 for an unknown type, which leaves the box without a selection; lireChamps
    // then reads an empty type.
    type_->setCurrentIndex(type_->findData(saisie.type));
    periodicite_ = new QComboBox(this);
    for (const QString& p : periodicitesBudget())
        periodicite_->addItem(traduire(libellePeriodiciteBudget(p)), p);
    // indexOf gives -1 for an unknown periodicity, and qMax turns that into 0, so the first
    // periodicity is selected instead of none.
    periodicite_->setCurrentIndex(qMax(0, int(periodicitesBudget().indexOf(saisie.periodicite))));
    annee_ = new QLineEdit(QString::number(saisie.annee), this);
    // One field serves month, quarter, half-year and week. The first of the four that is set fills
    // it, in that order; lireChamps sends the number back to the one that fits the periodicity.
    const std::optional<int> numero = saisie.mois ? saisie.mois : saisie.trimestre ? saisie.trimestre : saisie.semestre ? saisie.semestre : saisie.semaine;
    numero_ = new QLineEdit(numero ? QString::number(*numero) : QString(), this);
    libelleNumero_ = new QLabel(this);
    montant_ = new QLineEdit(montantSaisi(saisie.montantPrevu), this);
    compte_ = choixAvecAucun(comptes, saisie.planComptableId, this);
    departement_ = choixAvecAucun(departements, saisie.departementId, this);
    centre_ = choixAvecAucun(centres, saisie.centreCoutId, this);
    projet_ = choixAvecAucun(projets, saisie.projetId, this);
    notes_ = new QLineEdit(saisie.notes, this);
    f->addRow(traduire(QStringLiteral("Libellé *")), libelle_);
    f->addRow(traduire(QStringLiteral("Type *")), type_);
    f->addRow(traduire(QStringLiteral("Périodicité *")), periodicite_);
    f->addRow(traduire(QStringLiteral("Année *")), annee_);
    f->addRow(libelleNumero_, numero_);
    f->addRow(traduire(QStringLiteral("Montant prévu *")), montant_);
    f->addRow(traduire(QStringLiteral("Compte comptable")), compte_);
    f->addRow(traduire(QStringLiteral("Département")), departement_);
    f->addRow(traduire(QStringLiteral("Centre de coût")), centre_);
    // The project box exists even when there are no projects, because lireChamps reads it. Without
    // a row it has to be hidden, or it would float over the form.
    if (!projets.isEmpty())
        f->addRow(traduire(QStringLiteral("Projet")), projet_);
    else
        projet_->hide();
    f->addRow(traduire(QStringLiteral("Notes")), notes_);
    methode_ = new QComboBox(this);
    // The item data are the method codes that proposer sends to the service and that majNumero
    // compares; all three places must use the same words.
    methode_->addItem(traduire(QStringLiteral("Moyenne du réalisé")), QStringLiteral("moyenne_n_periodes"));
    methode_->addItem(traduire(QStringLiteral("Croissance")), QStringLiteral("croissance"));
    methode_->addItem(traduire(QStringLiteral("Report du précédent")), QStringLiteral("report_precedent"));
    periodes_ = new QLineEdit(QStringLiteral("3"), this);
    taux_ = new QLineEdit(QStringLiteral("0"), this);
    libellePeriodes_ = new QLabel(traduire(QStringLiteral("Périodes")), this);
    libelleTaux_ = new QLabel(traduire(QStringLiteral("Taux %")), this);
    f->addRow(traduire(QStringLiteral("Méthode de proposition")), methode_);
    f->addRow(libellePeriodes_, periodes_);
    f->addRow(libelleTaux_, taux_);
    mise->addLayout(f);
    auto* aides = new QHBoxLayout;
    auto* proposer = new QPushButton(traduire(QStringLiteral("Proposer")), this);
    auto* simuler = new QPushButton(traduire(QStringLiteral("Simuler l'impact")), this);
    aides->addWidget(proposer);
    aides->addWidget(simuler);
    aides->addStretch();
    mise->addLayout(aides);
    message_ = new QLabel(this);
    message_->setWordWrap(true);
    QFont it = message_->font();
    it.setItalic(true);
    message_->setFont(it);
    mise->addWidget(message_);
    auto* boutons = new QDialogButtonBox(this);
    boutons->addButton(traduire(QStringLiteral("Annuler")), QDialogButtonBox::RejectRole);
    boutons->addButton(traduire(QStringLiteral("Enregistrer")), QDialogButtonBox::AcceptRole);
    mise->addWidget(boutons);
    connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(boutons, &QDialogButtonBox::accepted, this, &DialogueBudget::enregistrer);
    connect(proposer, &QPushButton::clicked, this, &DialogueBudget::proposer);
    connect(simuler, &QPushButton::clicked, this, &DialogueBudget::simulerImpact);
    // Connected after the boxes are filled and every field exists: majNumero touches fields
    // created near the end, such as taux_, which an earlier signal would find unset.
    connect(periodicite_, &QComboBox::currentIndexChanged, this, &DialogueBudget::majNumero);
    connect(methode_, &QComboBox::currentIndexChanged, this, &DialogueBudget::majNumero);
    // Called once by hand, since the choices made while building the form did not trigger it.
    majNumero();
    libelle_->setFocus();
}

void DialogueBudget::majNumero()
{
    static const QMap<QString, QString> libelles{{"hebdomadaire", "Semaine"}, {"mensuel", "Mois (1-12)"},
                                                 {"trimestriel", "Trimestre (1-4)"}, {"semestriel", "Semestre (1-2)"}};
    // A periodicity missing from the map has no number to enter, so the label and the field are
    // both hidden. "mensuel" shows them with "Mois (1-12)".
    const QString p = periodicite_->currentData().toString();
    libelleNumero_->setText(traduire(libelles.value(p)));
    libelleNumero_->setVisible(libelles.contains(p));
    numero_->setVisible(libelles.contains(p));
    // The number of periods matters only for the average and the rate only for growth;
    // "report_precedent" hides both.
    const QString m = methode_->currentData().toString();
    libellePeriodes_->setVisible(m == QLatin1String("moyenne_n_periodes"));
    periodes_->setVisible(m == QLatin1String("moyenne_n_periodes"));
    libelleTaux_->setVisible(m == QLatin1String("croissance"));
    taux_->setVisible(m == QLatin1String("croissance"));
}

void DialogueBudget::lireChamps()
{
    // Writes into the caller's entry right away. The proposal and the simulation call this too, so
    // the entry can change before anything is accepted, and the caller must use it only after
    // acceptance.
    saisie_.libelle = libelle_->text();
    saisie_.type = type_->currentData().toString();
    saisie_.periodicite = periodicite_->currentData().toString();
    // A year that cannot be read becomes 0, so a year of 0 in the entry can mean bad input.
    saisie_.annee = int(entierOuNull(annee_->text().trimmed()).value_or(0));
    saisie_.montantPrevu = montant_->text().trimmed().isEmpty() ? 0 : lireDecimalSaisi(montant_->text());
    saisie_.notes = notes_->text();
    const std::optional<qint64> n = entierSaisiOuNull(numero_->text());
    const std::optional<int> numero = n ? std::optional<int>(int(*n)) : std::nullopt;
    // Only the field matching the periodicity gets the number; the other three are cleared. Typing
    // 5 under "mensuel" gives month 5 and no quarter, half-year or week, so no number remains from
    // an earlier periodicity.
    saisie_.mois = saisie_.periodicite == QLatin1String("mensuel") ? numero : std::nullopt;
    saisie_.trimestre = saisie_.periodicite == QLatin1String("trimestriel") ? numero : std::nullopt;
    saisie_.semestre = saisie_.periodicite == QLatin1String("semestriel") ? numero : std::nullopt;
    saisie_.semaine = saisie_.periodicite == QLatin1String("hebdomadaire") ? numero : std::nullopt;
    // Index 0 is the dash added by choixAvecAucun and gives no id, as does a box without a
    // selection.
    auto id = [](QComboBox* c) { return c->currentIndex() > 0 ? std::optional<qint64>(c->currentData().toLongLong()) : std::nullopt; };
    saisie_.planComptableId = id(compte_);
    saisie_.departementId = id(departement_);
    saisie_.centreCoutId = id(centre_);
    saisie_.projetId = id(projet_);
}

QString DialogueBudget::message() const { return message_->text(); }

void DialogueBudget::enregistrer()
{
    // The check runs on a copy of the entry taken now. The dialog closes only when verifierSaisie
    // returns without an exception; nothing is stored here, as the list saves after exec().
    lireChamps();
    const SaisieBudget s = saisie_;
    executerAsync(
        this, [srv = service_, s]() mutable { srv.verifierSaisie(s); }, [this] { accept(); },
        [this](std::exception_ptr e) {
            // A refused entry stays in the form, its message under the buttons and the field focused.
            const QString t = texteErreur(e);
            // The label gets the translation, but the field search below works on the untranslated
            // French text.
            message_->setText(traduire(t));
            message_->setStyleSheet(QStringLiteral("color: #F44336"));
            // Picks the field by a word in the message, case-sensitive, and the first match wins;
            // a message with none of these words leads to the number field. Rewording the messages
            // of verifierSaisie can therefore move the focus elsewhere.
            QWidget* champ = t.contains(QLatin1String("libellé")) ? static_cast<QWidget*>(libelle_)
                : t.contains(QLatin1String("type")) ? static_cast<QWidget*>(type_)
                : t.contains(QLatin1String("année")) ? static_cast<QWidget*>(annee_)
                : t.contains(QLatin1String("montant")) ? static_cast<QWidget*>(montant_)
                : t.contains(QLatin1String("périodicité")) ? static_cast<QWidget*>(periodicite_)
                : static_cast<QWidget*>(numero_);
            champ->setFocus();
        });
}

void DialogueBudget::proposer()
{
    lireChamps();
    const SaisieBudget s = saisie_;
    const QString methode = methode_->currentData().toString();
    // Falls back to 3 periods, the value the field starts with, when the text is not a whole
    // number.
    const int periodes = int(entierOuNull(periodes_->text().trimmed()).value_or(3));
    // A decimal comma is accepted: "2,5" becomes "2.5" before it is read. Text that is not a
    // number counts as 0.
    const double taux = decimalOuNull(taux_->text().trimmed().replace(u',', u'.')).value_or(0);
    executerAsync(
        this,
        [srv = service_, s, methode, periodes, taux]() mutable {
            return srv.proposerMontant(methode, periodes, taux, s.type, s.planComptableId, s.departementId, s.projetId, s.centreCoutId);
        },
        [this](const PropositionMontant& p) {
            // The amount field is overwritten only by a positive proposal; with 0 the user's
            // figure stays, and the explanation below still appears.
            if (p.montant > 0)
                montant_->setText(montantSaisi(p.montant));
            // Removes the red that a refused save may have left on the label.
            message_->setStyleSheet(QString());
            message_->setText(formaterMontant(p.montant) + QStringLiteral(" proposé. ") + p.explication);
        },
        [this](std::exception_ptr e) {
            bool metier = false;
            const QString t = texteBrutErreur(e, &metier);
            if (metier)
                message_->setText(t);
        });
}

void DialogueBudget::simulerImpact()
{
    lireChamps();
    const SaisieBudget s = saisie_;
    // The simulation uses the amount as typed, through lireChamps, so the budget does not have to
    // be saved first.
    executerAsync(
        this, [srv = service_, s]() mutable { return srv.previsualiserImpact(s.annee, s.type, s.montantPrevu, s.id); },
        [this](const ImpactBudget& i) {
            // A figure the service leaves unset shows as a dash, which keeps it distinct from an
            // amount of zero.
            auto m = [](const std::optional<double>& v) { return v ? formaterMontant(*v) : QStringLiteral("—"); };
            message_->setStyleSheet(QString());
            message_->setText(QStringLiteral("Trésorerie ") + m(i.tresorerieAvant) + QStringLiteral(" → ") + m(i.tresorerieApres)
                              + QStringLiteral(" • Résultat ") + m(i.resultatAvant) + QStringLiteral(" → ") + m(i.resultatApres)
                              + QStringLiteral(" • Total prévu de l'année ") + m(i.totalPrevuAvant) + QStringLiteral(" → ")
                              + m(i.totalPrevuApres));
        },
        [this](std::exception_ptr e) {
            bool metier = false;
            const QString t = texteBrutErreur(e, &metier);
            if (metier)
                message_->setText(t);
        });
}

// --- detail

DialogueDetailBudget::DialogueDetailBudget(qint64 id, ServiceBudgets& service, std::function<void()> modifier, QWidget* parent)
    : QDialog(parent), id_(id), service_(service), modifier_(std::move(modifier))
{
    setWindowTitle(traduire(QStringLiteral("Budget")));
    resize(720, 520);
    auto* mise = new QVBoxLayout(this);
    auto* zone = new QScrollArea(this);
    zone->setWidgetResizable(true);
    auto* contenu = new QWidget(zone);
    corps_ = new QVBoxLayout(contenu);
    corps_->setAlignment(Qt::AlignTop);
    zone->setWidget(contenu);
    mise->addWidget(zone, 1);
    boutons_ = new QWidget(this);
    // The layout installs itself on boutons_, so no pointer is kept; afficher gets it back through
    // layout().
    new QHBoxLayout(boutons_);
    mise->addWidget(boutons_);
    // detail_ is still empty at this point, so this first call draws the waiting page and a close
    // button.
    afficher();
    charger();
}

void DialogueDetailBudget::charger()
{
    executerAsync(
        this, [srv = service_, id_ = id_]() mutable { return srv.charger(id_); },
        [this](const DetailBudget& d) {
            // message_ is left untouched, so the outcome of an action stored just before this read
            // is still shown above the fresh detail.
            detail_ = d;
            afficher();
        },
        [this](std::exception_ptr e) {
            bool metier = false;
            const QString t = texteBrutErreur(e, &metier);
            if (metier) {
                // Dropping the detail makes afficher show the message alone, with "Fermer" as the
                // only button, so no action is offered on a budget that could not be read.
                detail_.reset();
                message_ = t;
                afficher();
            }
        });
}

QStringList DialogueDetailBudget::actions() const
{
    QStringList r;
    // The texts are those on screen, hence translated, and they depend on the status and the
    // rights applied by the last afficher.
    for (QPushButton* b : boutons_->findChildren<QPushButton*>())
        r << b->text();
    return r;
}

void DialogueDetailBudget::afficher()
{
    vider(corps_);
    vider(boutons_->layout());
    QWidget* c = corps_->parentWidget();
    // The cast holds because the constructor gives boutons_ a QHBoxLayout; replacing that layout
    // with another type means changing this line too.
    auto* h = static_cast<QHBoxLayout*>(boutons_->layout());
    // This helper captures the locals by reference and is only called inside this method. The
    // click handlers outlive it, so they are passed by value and capture this or copies.
    auto bouton = [&](const QString& t, std::function<void()> f) {
        auto* b = new QPushButton(t, boutons_);
        connect(b, &QPushButton::clicked, this, f);
        h->addWidget(b);
    };
    // No detail means either a read in progress or a refused one; message_ tells which of the two
    // to draw.
    if (!detail_) {
        corps_->addWidget(message_ ? texte(*message_, c) : creerPageAttente(c));
        h->addStretch();
        bouton(traduire(QStringLiteral("Fermer")), [this] { reject(); });
        return;
    }
    const DetailBudget& d = *detail_;
    // The title is set again at each drawing, so it follows the status after a submission or an
    // adjustment request.
    setWindowTitle(d.budget.libelle + QStringLiteral(" — ") + traduire(libelleStatutBudget(d.statut)));
    if (message_)
        corps_->addWidget(texte(*message_, c, true));
    corps_->addWidget(texte(d.typeLibelle + QStringLiteral(" • ") + traduire(libellePeriodiciteBudget(d.budget.periodicite)) + u' '
                                + QString::number(d.budget.annee) + traduire(QStringLiteral(" • Prévu ")) + formaterMontant(d.budget.montantPrevu)
                                + traduire(QStringLiteral(" • Engagé ")) + formaterMontant(d.montantEngage) + traduire(QStringLiteral(" • Réalisé "))
                                + formaterMontant(d.montantRealise),
                            c));
    // Only the references that are set are collected, so the joined line has no empty places
    // between its dots.
    QStringList refs;
    if (d.departement)
        refs << QStringLiteral("Département : ") + *d.departement;
    if (d.compte)
        refs << QStringLiteral("Compte : ") + *d.compte;
    if (d.centreCout)
        refs << QStringLiteral("Centre : ") + *d.centreCout;
    if (d.projet)
        refs << QStringLiteral("Projet : ") + *d.projet;
    corps_->addWidget(texte(refs.join(QStringLiteral(" • ")), c));
    // The text is cut at the first point before formatting, which drops fractions of a second:
    // "10:20:30.125" becomes "10:20:30".
    if (d.soumisLe)
        corps_->addWidget(texte(traduire(QStringLiteral("Soumis par ")) + d.soumisPar.value_or(QString()) + traduire(QStringLiteral(" le "))
                                    + formaterMoment(d.soumisLe->section(u'.', 0, 0)),
                                c));
    if (d.commentaireEtude && !d.commentaireEtude->isEmpty())
        corps_->addWidget(texte(QStringLiteral("Commentaire d'étude : ") + *d.commentaireEtude, c));
    if (!d.budget.notes.isEmpty())
        corps_->addWidget(texte(QStringLiteral("Notes : ") + d.budget.notes, c));
    corps_->addWidget(separateur(c));
    corps_->addWidget(texte(traduire(QStringLiteral("Circuit de validation : ")) + d.circuit.join(QStringLiteral(" → ")), c, true));
    if (d.etapes.isEmpty())
        corps_->addWidget(texte(traduire(QStringLiteral("Pas encore soumis.")), c));
    // The author and the comment are added only when present, so a step without them ends at its
    // status.
    for (const EtapeApprobation& e : d.etapes)
        corps_->addWidget(texte(QStringLiteral("Niveau ") + QString::number(e.niveau) + QStringLiteral(" (")
                                    + libelleRoleCircuit(e.roleAttendu, QStringLiteral("général")) + QStringLiteral(") : ")
                                    + libelleStatutEtape(e.statut)
                                    + (e.valideur ? QStringLiteral(" par ") + *e.valideur : QString())
                                    + (e.commentaire && !e.commentaire->isEmpty() ? QStringLiteral(" — ") + *e.commentaire : QString()),
                                c));
    corps_->addWidget(separateur(c));
    corps_->addWidget(texte(traduire(QStringLiteral("Versions")), c, true));
    if (d.versions.isEmpty())
        corps_->addWidget(texte(traduire(QStringLiteral("Aucune version enregistrée.")), c));
    for (const VersionBudget& v : d.versions)
        corps_->addWidget(texte(formaterMoment(v.date) + traduire(QStringLiteral(" • prévu ")) + formaterMontant(v.montantPrevu)
                                    + traduire(QStringLiteral(" / réalisé "))
                                    + formaterMontant(v.montantRealise) + (v.auteur ? QStringLiteral(" • ") + *v.auteur : QString())
                                    + (v.commentaire && !v.commentaire->isEmpty() ? QStringLiteral(" — ") + *v.commentaire : QString()),
                                c));
    // Deleting, editing and submitting need a draft or a budget sent back for adjustment, on top
    // of the matching right. Duplicating and recording a version do not depend on the status.
    const bool modifiable = d.statut == QLatin1String("brouillon") || d.statut == QLatin1String("ajustement_demande");
    if (droit(QStringLiteral("budgets.delete")) && modifiable)
        bouton(traduire(QStringLiteral("Supprimer")), [this] {
            // Does not use executer, because success must close the dialog instead of reloading a
            // budget that is gone. Closing it also makes the list reload through finished.
            executerAsync(
                this, [srv = service_, id_ = id_]() mutable { return srv.supprimer(id_); }, [this](const QString&) { accept(); },
                [this](std::exception_ptr e) {
                    bool metier = false;
                    const QString t = texteBrutErreur(e, &metier);
                    if (metier) {
                        message_ = t;
                        charger();
                    }
                });
        });
    if (droit(QStringLiteral("budgets.create")))
        bouton(traduire(QStringLiteral("Dupliquer")), [this] {
            // dupliquer returns the number of the copy, which goes into the message, for example
            // "Budget dupliqué (n°12, brouillon)." The dialog stays on the original budget.
            executer([srv = service_, id_ = id_]() mutable {
                return QStringLiteral("Budget dupliqué (n°") + QString::number(srv.dupliquer(id_)) + QStringLiteral(", brouillon).");
            });
        });
    bouton(traduire(QStringLiteral("Enregistrer une version")), [this] {
        // A cancelled prompt gives no value and stops here, while an accepted empty comment is a
        // value and still records the version.
        if (const auto c = saisirCommentaire(traduire(QStringLiteral("Enregistrer une version")), false))
            executer([srv = service_, id_ = id_, t = *c]() mutable { return srv.enregistrerVersion(id_, t); });
    });
    if (droit(QStringLiteral("budgets.ajustement|budgets.approbations.responsable|budgets.approbations.gerer")))
        bouton(traduire(QStringLiteral("Demander un ajustement")), [this] {
            if (const auto c = saisirCommentaire(traduire(QStringLiteral("Demander un ajustement")), true))
                executer([srv = service_, id_ = id_, t = *c]() mutable { return srv.demanderAjustement(id_, t); });
        });
    if (modifiable && droit(QStringLiteral("budgets.edit")))
        bouton(traduire(QStringLiteral("Modifier")), [this] {
            // The detail closes before the form is asked for, so the two dialogs do not overlap.
            // Reading modifier_ afterwards works because WA_DeleteOnClose defers the deletion to
            // the event loop.
            accept();
            if (modifier_)
                modifier_();
        });
    if (modifiable && droit(QStringLiteral("budgets.submit")))
        bouton(traduire(QStringLiteral("Soumettre")), [this] { executer([srv = service_, id_ = id_]() mutable { return srv.soumettre(id_); }); });
    h->addStretch();
    bouton(traduire(QStringLiteral("Fermer")), [this] { reject(); });
}

void DialogueDetailBudget::executer(std::function<QString()> action)
{
    executerAsync(
        this, std::move(action),
        [this](const QString& t) {
            // The message is stored before the reload because charger ends in afficher, which
            // draws it above the new detail. A refused action takes the same path, so buttons and
            // status are refreshed in both cases.
            message_ = t;
            charger();
        },
        [this](std::exception_ptr e) {
            message_ = texteErreur(e);
            charger();
        });
}

std::optional<QString> DialogueDetailBudget::saisirCommentaire(const QString& titre, bool requis)
{
    QDialog d(this);
    d.setWindowTitle(titre);
    auto* mise = new QVBoxLayout(&d);
    // requis changes only this label; the text is returned as typed, without a length check in
    // this method.
    mise->addWidget(new QLabel(requis ? traduire(QStringLiteral("Commentaire (5 caractères minimum)")) : traduire(QStringLiteral("Commentaire (facultatif)")), &d));
    auto* t = new QPlainTextEdit(&d);
    t->setFixedHeight(72);
    mise->addWidget(t);
    auto* boutons = new QDialogButtonBox(&d);
    boutons->addButton(traduire(QStringLiteral("Annuler")), QDialogButtonBox::RejectRole);
    boutons->addButton(traduire(QStringLiteral("Valider")), QDialogButtonBox::AcceptRole);
    connect(boutons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    connect(boutons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    mise->addWidget(boutons);
    t->setFocus();
    // No value means the prompt was cancelled, which callers must keep apart from an empty
    // comment.
    if (d.exec() != QDialog::Accepted)
        return std::nullopt;
    return t->toPlainText();
}
