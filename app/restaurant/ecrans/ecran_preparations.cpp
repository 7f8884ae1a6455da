/*
 * Shows kitchen batches as a filterable list of cards, opens one batch in a detail dialog with the
 * actions its status and the user's rights allow, and creates new batches through an entry form.
 * Reads and writes go through ServicePreparations inside executerAsync or the reading set by
 * lireSelonFiltres, with ids, filters and typed values copied into the lambdas beforehand. Status
 * and product filters change what is read and so need a reload, while the text search only narrows
 * the rows already loaded. In the dialog, afficher rebuilds the whole body from the current sheet,
 * error and busy flag, so those fields must be set before it is called. Closing a dialog opened
 * from the list reloads the list.
 */
#include "restaurant/ecrans/ecran_preparations.h"

#include "core/donnees/async.h"
#include "core/donnees/erreur_metier.h"
#include "core/session/etat_session.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/langue/traduction.h"
#include "core/valeurs/contexte_devises.h"
#include "core/valeurs/formats_affichage.h"
#include "kit/composants/barre_filtre.h"
#include "kit/composants/bouton_export.h"
#include "kit/composants/boutons_confirmes.h"
#include "kit/composants/dialogue_saisie.h"
#include "kit/composants/filtre_lignes.h"
#include "kit/composants/icones_kit.h"
#include "restaurant/ecrans/outils_ecrans_resto.h"
#include "kit/composants/style_application.h"
#include "kit/documents/resultat_rapport.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Status keys in the order of the filter chips; they also serve as keys into comptesParStatut.
const QStringList statuts{"encours", "validee", "cloturee", "annulee"};
const QStringList titresPreparations{"designation", "plat", "statut", "createur", "date"};

// The first five cells must stay in the order of titresPreparations, as both go to filtrerLignes
// together. The comment is a sixth cell with no title of its own.
QStringList cellulesPreparation(const Preparation& p)
{
    return {p.designation, p.plat, libelleStatutPreparation(p.statut), p.createurNom, p.date, p.commentaire.value_or(QString())};
}

// A missing value shows as a dash, which keeps it distinct from a real 0.
QString optionnel(const std::optional<double>& v)
{
    return v ? nombrePreparation(*v) : QStringLiteral("—");
}

// Rounded status label whose background is a faint tint of the colour, or a fainter grey when no
// colour is given.
QLabel* pilule(const QString& texte, const std::optional<QColor>& couleur)
{
    auto* l = new QLabel(texte);
    l->setObjectName(QStringLiteral("statut"));
    QColor fond = couleur.value_or(QColor(0x9E, 0x9E, 0x9E));
    fond.setAlphaF(couleur ? 0.2 : 0.15);
    // HexArgb is needed to keep the transparency in the style sheet: 4CAF50 at 0.2 gives
    // #334caf50, where 33 is 51 out of 255. The default form of name() would drop it and paint a
    // solid background.
    l->setStyleSheet(QStringLiteral("QLabel{background:%1;border-radius:10px;padding:2px 8px;}").arg(fond.name(QColor::HexArgb)));
    return l;
}

} // namespace

QString nombrePreparation(double v)
{
    return formaterQuantiteAffichee(v);
}

// One colour per status, shared by the chips, the card icons and the pills of the list. Orange
// covers "encours" and also any status not tested here.
QColor couleurStatutPreparation(const QString& statut)
{
    if (statut == u"validee")
        return QColor(0x4C, 0xAF, 0x50);
    if (statut == u"cloturee")
        return QColor(0x60, 0x7D, 0x8B);
    if (statut == u"annulee")
        return QColor(0xF4, 0x43, 0x36);
    return QColor(0xFF, 0x98, 0x00);
}

// ---- Detail dialog ----

DialoguePreparation::DialoguePreparation(qint64 id, ServicePreparations service, QWidget* parent)
    : QDialog(parent), id_(id), service_(service)
{
    setObjectName(QStringLiteral("dialoguePreparation"));
    setWindowTitle(traduire(QStringLiteral("Préparation")));
    // The dialog deletes itself once closed, so a pointer to it must not be kept past that point.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(720, 520);
    auto* l = new QVBoxLayout(this);
    corps_ = new QWidget(this);
    l->addWidget(corps_, 1);
    // Drawn once before the load starts, so the dialog opens with a progress bar and a Fermer
    // button instead of an empty body. corps_ must already exist here.
    afficher();
    charger();
}

// Reads the sheet again and redraws. Success and failure both count in charges_ and emit charge,
// so a listener learns that the load has ended either way and then looks at fiche() or erreur().
void DialoguePreparation::charger()
{
    executerAsync(
        this, [s = service_, id = id_]() mutable { return s.chargerPreparation(id); },
        [this](FichePreparation f) {
            fiche_ = std::move(f);
            ++charges_;
            // Redrawn before the signal, so a listener of charge finds the new buttons and
            // boutonsVisibles already in place.
            afficher();
            Q_EMIT charge();
        },
        [this](std::exception_ptr e) {
            erreur_ = texteErreur(e);
            ++charges_;
            afficher();
            Q_EMIT charge();
        });
}

QStringList DialoguePreparation::boutonsVisibles() const
{
    // Answers from the names noted by afficher rather than from the widgets, so the result does
    // not depend on the dialog being on screen.
    return visibles_;
}

// Rebuilds the body from nothing at each call instead of updating widgets, so no label or button
// can keep a value from the previous state.
void DialoguePreparation::afficher()
{
    // The old layout must go at once, because a widget that still has a layout does not accept
    // another. Deleting it leaves the child widgets alive, hence the loop, which hands them to the
    // event loop for deletion.
    delete corps_->layout();
    for (QWidget* w : corps_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        w->deleteLater();
    // These pointers lead to the buttons just discarded, and executerAction walks the list, so it
    // must be emptied before the new ones are added.
    boutons_.clear();
    visibles_.clear();
    auto* l = new QVBoxLayout(corps_);
    auto* titre = new QLabel(fiche_ ? fiche_->preparation.designation : traduire(QStringLiteral("Préparation")));
    titre->setObjectName(QStringLiteral("titre"));
    titre->setFont(policeAgrandie(titre->font(), 1.3, true));
    l->addWidget(titre);
    if (fiche_)
        setWindowTitle(fiche_->preparation.designation);
    // The body takes one of three forms: the error text, a progress bar while no sheet has
    // arrived, or the sheet itself.
    if (erreur_) {
        auto* e = new QLabel(*erreur_);
        e->setObjectName(QStringLiteral("erreur"));
        e->setWordWrap(true);
        l->addWidget(e, 1);
    } else if (!fiche_) {
        auto* p = new QProgressBar();
        // A range of 0 to 0 makes Qt show a busy bar with no percentage, as the length of the load
        // is unknown.
        p->setRange(0, 0);
        l->addWidget(p);
        l->addStretch(1);
    } else {
        const Preparation& p = fiche_->preparation;
        auto* rangeeInfos = new QHBoxLayout();
        rangeeInfos->addWidget(pilule(traduire(libelleStatutPreparation(p.statut)), std::nullopt));
        QStringList infos{QString::number(p.quantiteAPreparer) + traduire(QStringLiteral(" portion(s)"))};
        if (p.tempsPreparationMinutes)
            infos << QString::number(*p.tempsPreparationMinutes) + traduire(QStringLiteral(" min"));
        if (p.coutTotal)
            infos << traduire(QStringLiteral("Coût : ")) + formaterMontant(*p.coutTotal) + u' ' + ContexteDevises::instance().codeBase();
        // The sold and unsold counts are shown for a closed batch only; a missing count reads as
        // 0.
        if (p.statut == u"cloturee")
            infos << traduire(QStringLiteral("Vendues ")) + QString::number(p.quantiteVendue.value_or(0))
                         + traduire(QStringLiteral(" • non vendues ")) + QString::number(p.quantiteNonVendue.value_or(0));
        for (const QString& t : infos)
            rangeeInfos->addWidget(new QLabel(t));
        rangeeInfos->addStretch(1);
        l->addLayout(rangeeInfos);
        QString ligne = p.createurNom + QStringLiteral("  •  ") + formaterMoment(p.date);
        // A batch still "encours" never shows a validator, even if the sheet carries a name.
        if (p.validateurNom && p.statut != u"encours")
            ligne += traduire(QStringLiteral("  •  validée par ")) + *p.validateurNom;
        auto* auteur = new QLabel(ligne);
        auteur->setObjectName(QStringLiteral("auteur"));
        l->addWidget(auteur);
        if (p.commentaire && !p.commentaire->isEmpty()) {
            auto* c = new QLabel(*p.commentaire);
            c->setWordWrap(true);
            // The comment is free text, and a QLabel would otherwise guess the format and could
            // render typed tags as markup.
            c->setTextFormat(Qt::PlainText);
            l->addWidget(c);
        }
        auto* entete = new QLabel(traduire(QStringLiteral("Composants")));
        entete->setStyleSheet(QStringLiteral("font-weight:bold;"));
        l->addWidget(entete);
        auto* table = new QTableWidget(int(fiche_->composants.size()), 5);
        table->setObjectName(QStringLiteral("composants"));
        table->setHorizontalHeaderLabels({traduire(QStringLiteral("Composant")), traduire(QStringLiteral("Par plat")),
                                          traduire(QStringLiteral("Total")), traduire(QStringLiteral("Stock avant")),
                                          traduire(QStringLiteral("Stock après"))});
        table->verticalHeader()->hide();
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int i = 0; i < fiche_->composants.size(); ++i) {
            const ComposantPreparation& c = fiche_->composants.at(i);
            // The quantity per dish is always present, while the total and the two stock figures
            // may be missing and then show a dash.
            const QStringList v{c.libelle, nombrePreparation(c.quantiteUnitaire), optionnel(c.quantiteTotale), optionnel(c.stockAvant),
                                optionnel(c.stockApres)};
            for (int j = 0; j < 5; ++j) {
                auto* it = new QTableWidgetItem(v[j]);
                // Numbers are aligned right so they can be compared down the column; the component
                // name in column 0 keeps the default alignment.
                if (j > 0)
                    it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                table->setItem(i, j, it);
            }
        }
        l->addWidget(table, 1);
    }
    // Actions by status and right.
    const QString statut = fiche_ ? fiche_->preparation.statut : QString();
    // Without a sheet statut is empty, so none of the conditions below holds and Fermer is the
    // only button shown.
    auto* barre = new QHBoxLayout();
    barre->addStretch(1);
    // Hidden buttons are created and listed too, but only visible ones are named in visibles_.
    // Reading occupe_ here means that a redraw during an action leaves the buttons disabled.
    auto ajouter = [&](QPushButton* b, const QString& nom, bool visible) {
        b->setObjectName(nom);
        b->setVisible(visible);
        b->setEnabled(!occupe_);
        if (visible)
            visibles_ << nom;
        boutons_.append(b);
        barre->addWidget(b);
    };
    // Valider and Supprimer apply to "encours", Clôturer to "validee". Each also needs its own
    // right, so a user may see no action at all on a batch.
    ajouter(new BoutonPleinConfirme(QStringLiteral("Valider"), [this] {
                executerAction([s = service_, id = id_]() mutable { return s.validerPreparation(id); });
            }),
            QStringLiteral("valider"), statut == u"encours" && aLeDroitCourant(QStringLiteral("resto.preparation.valider")));
    auto* suppr = new BoutonContourConfirme(QStringLiteral("Supprimer"), [this] { supprimer(); });
    definirDestructif(suppr, true);
    ajouter(suppr, QStringLiteral("supprimer"), statut == u"encours" && aLeDroitCourant(QStringLiteral("resto.preparation.create")));
    ajouter(bouton(QStringLiteral("Clôturer"), RoleBouton::Plein, [this] { cloturer(); }), QStringLiteral("cloturer"),
            statut == u"validee" && aLeDroitCourant(QStringLiteral("resto.preparation.cloturer")));
    // Cancelling depends on a different right for each status: "annuler" for a validated batch,
    // "annuler_cloturee" for a closed one. Holding one does not open the other case.
    ajouter(new BoutonContourConfirme(QStringLiteral("Annuler la préparation"), [this] {
                executerAction([s = service_, id = id_]() mutable { return s.annulerPreparation(id); });
            }),
            QStringLiteral("annuler"),
            (statut == u"validee" && aLeDroitCourant(QStringLiteral("resto.preparation.annuler")))
                || (statut == u"cloturee" && aLeDroitCourant(QStringLiteral("resto.preparation.annuler_cloturee"))));
    // Added outside the ajouter helper so that occupe_ does not disable it: the dialog can be
    // closed while an action runs.
    auto* fermer = bouton(QStringLiteral("Fermer"), RoleBouton::Texte, [this] { close(); });
    fermer->setObjectName(QStringLiteral("fermer"));
    boutons_.append(fermer);
    visibles_ << fermer->objectName();
    barre->addWidget(fermer);
    l->addLayout(barre);
}

// Common path for validating, closing and cancelling a batch. The action runs through
// executerAsync and returns the message to show, which is translated here. The buttons are
// disabled first so that a second click cannot start another action meanwhile.
void DialoguePreparation::executerAction(std::function<QString()> action)
{
    occupe_ = true;
    for (QPushButton* b : boutons_)
        if (b->objectName() != u"fermer")
            b->setEnabled(false);
    executerAsync(
        this, std::move(action),
        [this](const QString& message) {
            // Must be cleared before the redraw, since afficher takes the enabled state from it.
            // After a success the buttons stay disabled until charger brings the new sheet, so
            // nobody acts on the old status.
            occupe_ = false;
            afficherMessageEcran(parentWidget() ? parentWidget() : this, traduire(message));
            charger();
        },
        [this](std::exception_ptr e) {
            occupe_ = false;
            afficherMessageEcran(parentWidget() ? parentWidget() : this, texteErreur(e), true);
            // Nothing is read again after a failure: the redraw uses the sheet already held and
            // makes its buttons usable again.
            afficher();
        });
}

// Does not use executerAction, which would reload the batch after a success, when it has just been
// deleted. A failure leaves the dialog open with its sheet.
void DialoguePreparation::supprimer()
{
    executerAsync(
        this, [s = service_, id = id_]() mutable { return s.supprimerPreparation(id); },
        [this](const QString& message) {
            // The message goes to the parent when there is one, because this dialog closes on the
            // next line and would take the message with it.
            afficherMessageEcran(parentWidget() ? parentWidget() : this, traduire(message));
            close();
        },
        [this](std::exception_ptr e) { afficherMessageEcran(parentWidget() ? parentWidget() : this, texteErreur(e), true); });
}

// Opens the form for the sold or unsold quantity and returns it, or nullptr while no sheet is
// loaded, as the text needs the number of portions.
DialogueSaisie* DialoguePreparation::cloturer()
{
    if (!fiche_)
        return nullptr;
    auto* d = new DialogueSaisie(QStringLiteral("Clôturer la préparation"), 460, this, QStringLiteral("Clôturer"));
    d->setObjectName(QStringLiteral("dialogueCloture"));
    auto* texte = new QLabel(QString::number(fiche_->preparation.quantiteAPreparer)
                             + traduire(QStringLiteral(" portion(s) préparée(s). Saisissez la quantité vendue OU non vendue : "
                                                       "l'autre est calculée. Le stock restant du lot est remis à zéro.")));
    texte->setWordWrap(true);
    d->ajouter(texte);
    auto* vendue = champSaisie(QStringLiteral("Quantité vendue"), {}, {.numerique = true, .entier = true});
    auto* nonVendue = champSaisie(QStringLiteral("Quantité non vendue"), {}, {.numerique = true, .entier = true});
    vendue->setObjectName(QStringLiteral("vendue"));
    nonVendue->setObjectName(QStringLiteral("nonVendue"));
    d->ajouter(vendue);
    d->ajouter(nonVendue);
    d->ouvrir([this, vendue, nonVendue] {
        // An empty field becomes no value rather than 0, so the service can tell "not entered"
        // from "none sold". With 8 typed as sold and the other field blank, it receives 8 and no
        // value.
        auto lire = [](const QString& t) -> std::optional<qint64> {
            const QString s = t.trimmed();
            return s.isEmpty() ? std::nullopt : entierOuNull(s);
        };
        // The fields are read into copies when the action is built, so the action itself touches
        // no widget.
        executerAction([s = service_, id = id_, v = lire(vendue->texte()), nv = lire(nonVendue->texte())]() mutable {
            return s.cloturerPreparation(id, v, nv);
        });
    });
    return d;
}

// ---- List screen ----

EcranPreparations::EcranPreparations(QWidget* parent, BaseDonnees& base) : OngletParametres(parent), service_(base)
{
    setObjectName(QStringLiteral("ecranPreparations"));
    // The reading has to be defined before demarrer is called.
    lireSelonFiltres();
    demarrer();
}

// The lambda holds its own copy of the filters, so this must run again after each filter change.
// Calling recharger alone would repeat the reading with the old filters.
void EcranPreparations::lireSelonFiltres()
{
    definirLecture([s = service_, f = filtres_]() mutable { return s.listerPreparations(f.produit, f.statut); },
                   [this](ListePreparations l) { donnees_ = std::move(l); });
}

void EcranPreparations::definirFiltreStatut(const std::optional<QString>& statut)
{
    filtres_.statut = statut;
    lireSelonFiltres();
    recharger();
}

void EcranPreparations::definirFiltreProduit(std::optional<qint64> produit)
{
    filtres_.produit = produit;
    lireSelonFiltres();
    recharger();
}

// Filters the rows already in memory and redraws only the list, with no new reading. The page and
// its filter bar are not rebuilt, so typing is not interrupted.
void EcranPreparations::definirRecherche(const QString& texte)
{
    recherche_ = texte;
    remplirListe();
}

// Single source of the visible rows for both the list and the export, so an exported table holds
// the rows the current search leaves.
QList<Preparation> EcranPreparations::preparationsAffichees() const
{
    return filtrerLignes(titresPreparations, cellulesPreparation, recherche_, donnees_.preparations);
}

TableauExport EcranPreparations::exporter() const
{
    TableauExport t;
    t.titre = traduire(QStringLiteral("Préparations"));
    for (const char* e : {"Désignation", "Plat", "Quantité", "Statut", "Vendue", "Non vendue", "Coût", "Créée par", "Date"})
        t.entetes << traduire(QString::fromUtf8(e));
    // Cells follow the order of the nine headers above. Quantities and cost stay numeric values,
    // and a missing one is exported as an empty cell, not as 0.
    for (const Preparation& p : preparationsAffichees())
        t.lignes.append({p.designation, p.plat, p.quantiteAPreparer, libelleStatutPreparation(p.statut),
                         p.quantiteVendue ? QVariant(*p.quantiteVendue) : QVariant(QString()),
                         p.quantiteNonVendue ? QVariant(*p.quantiteNonVendue) : QVariant(QString()),
                         p.coutTotal ? QVariant(*p.coutTotal) : QVariant(QString()), p.createurNom, p.date});
    return t;
}

// Builds the whole page from donnees_ and the current filters, which is why the chosen chip,
// product and search text are put back here.
QWidget* EcranPreparations::construireContenu()
{
    auto* page = new QWidget();
    auto* colonne = colonnePage(page, 10);
    auto* puces = new QHBoxLayout();
    qint64 total = 0;
    // The total adds up the counts by status, not the loaded rows: counts of 3, 2, 4 and 1 give
    // "Toutes (10)" even when a filter leaves fewer rows in the list.
    for (qint64 n : donnees_.comptesParStatut)
        total += n;
    // Two empty optionals compare equal, so the "Toutes" chip is the selected one exactly when no
    // status filter is set.
    auto puce = [&](const QString& texte, const std::optional<QString>& statut) {
        puces->addWidget(puceStatut(texte, statut, filtres_.statut == statut, statut ? couleurStatutPreparation(*statut) : QColor(),
                                    [this, statut] { definirFiltreStatut(statut); }));
    };
    puce(traduire(QStringLiteral("Toutes")) + QStringLiteral(" (%1)").arg(total), std::nullopt);
    for (const QString& s : statuts)
        puce(traduire(libelleStatutPreparation(s)) + QStringLiteral(" (%1)").arg(donnees_.comptesParStatut.value(s)), s);
    puces->addStretch(1);
    colonne->addLayout(puces);

    auto* outils = new QHBoxLayout();
    outils->addWidget(new QLabel(traduire(QStringLiteral("Plat / Menu"))));
    auto* produits = new QComboBox();
    produits->setObjectName(QStringLiteral("filtreProduit"));
    // The invalid QVariant marks "Tous"; the handler below turns it back into an absent filter.
    produits->addItem(traduire(QStringLiteral("Tous")), QVariant());
    for (const auto& [id, libelle] : donnees_.produits) {
        produits->addItem(libelle, id);
        if (filtres_.produit == id)
            produits->setCurrentIndex(produits->count() - 1);
    }
    // activated fires only on a choice by the user, so restoring the current index in code does
    // not start a reload.
    connect(produits, &QComboBox::activated, this, [this, produits](int i) {
        const QVariant v = produits->itemData(i);
        definirFiltreProduit(v.isValid() ? std::optional<qint64>(v.toLongLong()) : std::nullopt);
    });
    outils->addWidget(produits);
    barre_ = new BarreFiltre(traduire(QStringLiteral("Filtrer… ex. daderez  statut:validee  createur:tarvel")));
    // The text is restored before the signal is connected, so putting it back does not go through
    // definirRecherche.
    barre_->definirTexte(recherche_);
    connect(barre_, &BarreFiltre::changement, this, [this] { definirRecherche(barre_->texte()); });
    outils->addWidget(barre_, 1);
    outils->addWidget(new BoutonExport([this] { return exporter(); }));
    auto* actualiser = boutonIcone(iconeKit(IconeKit::Actualiser), QStringLiteral("Actualiser"), [this] { recharger(); });
    actualiser->setObjectName(QStringLiteral("actualiser"));
    outils->addWidget(actualiser);
    if (aLeDroitCourant(QStringLiteral("resto.preparation.create"))) {
        auto* nouveau = bouton(QStringLiteral("Nouvelle préparation"), RoleBouton::Plein, [this] { nouvellePreparation(); },
                               iconeKit(IconeKit::Ajouter));
        nouveau->setObjectName(QStringLiteral("nouvelle"));
        outils->addWidget(nouveau);
    }
    colonne->addLayout(outils);
    // liste_ must be set before remplirListe, which returns at once without it.
    liste_ = zoneListe();
    colonne->addWidget(liste_, 1);
    remplirListe();
    return page;
}

// Redraws the cards and the counters of the bar. It can be reached through definirRecherche when
// no page exists; the QPointer is then null and only the stored search text changes.
void EcranPreparations::remplirListe()
{
    if (!liste_)
        return;
    viderListe(liste_);
    const QList<Preparation> affichees = preparationsAffichees();
    if (barre_)
        barre_->definirCompteurs(int(affichees.size()), int(donnees_.preparations.size()));
    // The builder captures its own copy of the filtered rows, so index i keeps meaning the same
    // batch even if donnees_ is replaced later.
    liste_->layout()->addWidget(carteListe(int(affichees.size()), [=, this](int i) -> QWidget* {
        const Preparation p = affichees.at(i);
        const QColor couleur = couleurStatutPreparation(p.statut);
        QString sous = p.createurNom + QStringLiteral("  •  ") + formaterMoment(p.date);
        if (p.statut == u"cloturee")
            sous += traduire(QStringLiteral("  •  vendues ")) + QString::number(p.quantiteVendue.value_or(0))
                + traduire(QStringLiteral(" / non vendues ")) + QString::number(p.quantiteNonVendue.value_or(0));
        QFrame* carte = ligneReglage(iconeTete(iconeKit(IconeKit::Pastille, couleur)),
                                     p.designation + QStringLiteral("  —  ") + QString::number(p.quantiteAPreparer)
                                         + traduire(QStringLiteral(" portion(s)")),
                                     sous, {pilule(traduire(libelleStatutPreparation(p.statut)), couleur)});
        carte->setObjectName(QStringLiteral("preparation_%1").arg(p.id));
        ouvrirAuClic(carte, [this, id = p.id] { ouvrirPreparation(id); });
        return carte;
    }, QStringLiteral("Aucune préparation."), 50));
}

// Returns right after opening, without waiting for the dialog to close. The list is reloaded on
// every close, whether or not an action was run, and the dialog then deletes itself.
DialoguePreparation* EcranPreparations::ouvrirPreparation(qint64 id)
{
    auto* d = new DialoguePreparation(id, service_, this);
    connect(d, &QDialog::finished, this, [this] { recharger(); });
    d->open();
    return d;
}

// Reads the dishes and the available components in one task, so the form opens with both or not at
// all. With no dish to choose, a message replaces the form.
void EcranPreparations::nouvellePreparation()
{
    executerAsync(
        this,
        [s = service_]() mutable { return std::make_pair(s.listerPlatsEtMenus(), s.listerComposantsDisponibles()); },
        [this](const std::pair<QList<PlatPreparable>, QList<ProduitComposant>>& r) {
            if (r.first.isEmpty()) {
                afficherMessageEcran(this, traduire(QStringLiteral("Aucun plat ou menu actif.")), true);
                return;
            }
            ouvrirFormulaire(r.first, r.second);
        },
        [this](std::exception_ptr e) { afficherMessageEcran(this, texteErreur(e), true); });
}

// Builds the creation form. Its component rows come from the chosen dish and can then be changed,
// removed or completed by hand.
void EcranPreparations::ouvrirFormulaire(const QList<PlatPreparable>& plats, const QList<ProduitComposant>& composants)
{
    struct LigneComposant {
        qint64 id = 0;
        QLineEdit* quantite = nullptr;
        QWidget* rangee = nullptr;
    };
    struct Etat {
        std::optional<qint64> plat;
        QList<LigneComposant> lignes;
    };
    // The handlers below run after this function has returned, so they capture by copy. The shared
    // pointer makes them all work on the same rows and the same chosen dish.
    auto etat = std::make_shared<Etat>();
    auto* d = new DialogueSaisie(QStringLiteral("Nouvelle préparation"), 560, this);
    d->setObjectName(QStringLiteral("dialogueNouvellePreparation"));
    auto* choixPlat = new QComboBox();
    choixPlat->setObjectName(QStringLiteral("plat"));
    choixPlat->addItem(QString(), QVariant());
    for (const PlatPreparable& p : plats)
        choixPlat->addItem(p.libelle + QStringLiteral("  (") + p.type + u')', p.id);
    auto* libellePlat = new QLabel(traduire(QStringLiteral("Plat / Menu")) + QStringLiteral(" *"));
    d->ajouter(libellePlat);
    d->ajouter(choixPlat);
    auto* quantite = champSaisie(QStringLiteral("Quantité à préparer *"), QStringLiteral("1"),
                                 {.numerique = true, .entier = true});
    auto* temps = champSaisie(QStringLiteral("Temps de préparation (min)"), {}, {.numerique = true, .entier = true});
    quantite->setObjectName(QStringLiteral("quantite"));
    temps->setObjectName(QStringLiteral("temps"));
    d->ajouter(rangee({quantite, temps}));
    auto* commentaire = champSaisie(QStringLiteral("Commentaire"), {}, {.lignes = 3});
    commentaire->setObjectName(QStringLiteral("commentaire"));
    d->ajouter(commentaire);
    auto* entete = new QLabel(traduire(QStringLiteral("Composants (quantité par plat)")));
    entete->setStyleSheet(QStringLiteral("font-weight:bold;"));
    d->ajouter(entete);
    auto* zone = new QWidget();
    zone->setObjectName(QStringLiteral("lignesComposants"));
    auto* zoneLignes = new QVBoxLayout(zone);
    zoneLignes->setContentsMargins(0, 0, 0, 0);
    d->ajouter(zone);
    auto* ajout = new QComboBox();
    ajout->setObjectName(QStringLiteral("ajouterComposant"));
    d->ajouter(new QLabel(traduire(QStringLiteral("Ajouter un composant"))));
    d->ajouter(ajout);

    // Becomes null when the form is destroyed, which lets the late answer of chargerComposition
    // see that there is nothing left to fill.
    QPointer<DialogueSaisie> garde(d);
    // Held through a shared pointer because the remove button of a row must call it, while its
    // body is only assigned further down.
    auto remplirAjout = std::make_shared<std::function<void()>>();
    // Adds one row on screen and its entry in etat; the two must stay in step, since saving reads
    // etat only.
    auto ajouterLigne = [=](qint64 id, const QString& libelle, double stock, const QString& q) {
        auto* r = new QWidget();
        auto* h = new QHBoxLayout(r);
        h->setContentsMargins(0, 0, 0, 0);
        auto* nom = new QLabel(libelle + traduire(QStringLiteral("  —  stock ")) + nombrePreparation(stock));
        nom->setTextFormat(Qt::PlainText);
        h->addWidget(nom, 1);
        auto* champ = new QLineEdit(q);
        champ->setObjectName(QStringLiteral("quantite_%1").arg(id));
        champ->setMaximumWidth(120);
        h->addWidget(champ);
        h->addWidget(boutonIcone(iconeKit(IconeKit::Effacer), QStringLiteral("Retirer"), [=] {
            // The row is found by its widget, not by a stored index, because indexes shift: once A
            // is removed from A, B, C, C moves from 2 to 1.
            for (int i = 0; i < etat->lignes.size(); ++i)
                if (etat->lignes[i].rangee == r) {
                    etat->lignes.removeAt(i);
                    break;
                }
            // Deletion is deferred because the button being clicked is itself a child of this row.
            // The entry is already out of etat, so the refill offers the component again.
            r->deleteLater();
            (*remplirAjout)();
        }));
        zoneLignes->addWidget(r);
        etat->lignes.append({id, champ, r});
    };
    *remplirAjout = [=] {
        // Offers only the components not yet in the form: with 4, 7 and 9 available and 7 in a
        // row, the list holds a blank entry, 4 and 9.
        ajout->clear();
        ajout->addItem(QString(), QVariant());
        for (const ProduitComposant& c : composants) {
            bool present = false;
            for (const LigneComposant& l : etat->lignes)
                present = present || l.id == c.id;
            if (!present)
                ajout->addItem(c.libelle, c.id);
        }
        ajout->setCurrentIndex(0);
    };
    (*remplirAjout)();
    // Refilling the list changes its current index but does not emit activated, so remplirAjout
    // cannot trigger this handler again.
    connect(ajout, &QComboBox::activated, d, [=](int i) {
        const QVariant v = ajout->itemData(i);
        if (!v.isValid())
            return;
        for (const ProduitComposant& c : composants)
            if (c.id == v.toLongLong())
                ajouterLigne(c.id, c.libelle, c.stock, QStringLiteral("1"));
        (*remplirAjout)();
    });
    connect(choixPlat, &QComboBox::currentIndexChanged, d, [=, this](int i) {
        const QVariant v = choixPlat->itemData(i);
        // Recorded even when the blank entry is picked, so that saving then refuses the form. The
        // rows already present are left as they are.
        etat->plat = v.isValid() ? std::optional<qint64>(v.toLongLong()) : std::nullopt;
        if (!etat->plat)
            return;
        // Proposes the dish's own preparation time; when it has none, the field keeps its present
        // text.
        for (const PlatPreparable& p : plats)
            if (p.id == *etat->plat && p.tempsPreparationMinutes)
                temps->definirTexte(QString::number(*p.tempsPreparationMinutes));
        executerAsync(
            d, [s = service_, id = *etat->plat]() mutable { return s.chargerComposition(id); },
            [=](const QList<ComposantPreparation>& liste) {
                if (!garde)
                    return;
                // The composition of the dish replaces every row, including those added by hand,
                // so the entries are cleared before the new rows are appended.
                for (const LigneComposant& l : etat->lignes)
                    l.rangee->deleteLater();
                etat->lignes.clear();
                for (const ComposantPreparation& c : liste)
                    ajouterLigne(c.produitId, c.libelle, c.stock.value_or(0), decimalCourt(c.quantiteUnitaire));
                (*remplirAjout)();
                d->ajuster();
            },
            [this](std::exception_ptr e) { afficherMessageEcran(this, texteErreur(e), true); });
    });
    // Carries the new id from the saving action to the success handler; 0 means that no batch was
    // created.
    auto nouvelId = std::make_shared<qint64>(0);
    d->ouvrirEnregistrement(
        [=, this]() -> std::function<QString()> {
            // Returning an empty function after refuser means that there is nothing to run.
            if (!etat->plat) {
                d->refuser(traduire(QStringLiteral("Choisissez un plat ou un menu.")));
                return {};
            }
            // A quantity that gives no integer is sent as 0, whereas a missing time stays without
            // a value.
            const qint64 q = entierOuNull(quantite->texte().trimmed()).value_or(0);
            const std::optional<qint64> t = entierOuNull(temps->texte().trimmed());
            QList<QuantiteComposant> liste;
            // A decimal comma is accepted: "1,5" reaches lireDecimal as "1.5".
            for (const LigneComposant& l : etat->lignes)
                liste.append({l.id, lireDecimal(l.quantite->text().trimmed().replace(u',', u'.'))});
            // The action works on copies of the typed values, with nouvelId as the only state
            // shared with the form's handlers.
            return [s = service_, plat = *etat->plat, q, t, c = commentaire->texte().trimmed(), liste,
                    nouvelId]() mutable {
                *nouvelId = s.creerPreparation(plat, q, t, c, liste);
                return QStringLiteral("Préparation créée.");
            };
        },
        [this, nouvelId] {
            // The list is refreshed first, then the new batch opens in its detail dialog, ready to
            // be validated.
            recharger();
            if (*nouvelId)
                ouvrirPreparation(*nouvelId);
        });
    // Emitted last, once the fields and handlers are all in place, so a listener receives a
    // complete form.
    Q_EMIT formulaireOuvert(d);
}
