/*
 * Shows documents filtered in two stages: the two combo boxes choose what the service reads, and
 * the text bar then narrows the rows already held in memory. A combo change goes through
 * charger(), which reads asynchronously, stores the rows in lignes_ and calls afficherListe(); a
 * text change calls afficherListe() alone, with no new read. Clicking a row calls the free
 * function imprimerFactureImmo(), which loads that document by its id, builds a PDF and opens the
 * preview.
 */
#include "realestate/ecrans/ecran_factures_immo.h"

#include "core/donnees/async.h"
#include "core/valeurs/formats_affichage.h"
#include "core/valeurs/contexte_devises.h"
#include "core/donnees/erreur_metier.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/langue/traduction.h"
#include "kit/composants/barre_filtre.h"
#include "kit/composants/filtre_lignes.h"
#include "kit/composants/pages_etat.h"
#include "realestate/ecrans/outils_ecrans_immo.h"
#include "realestate/services/statuts_immo.h"
#include "kit/documents/apercu_pdf.h"
#include "kit/composants/listes_cartes.h"
#include "kit/composants/mise_en_page.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

const QStringList titresFiltre{"Numero", "Type", "Statut", "Client"};

// The first entry, "Tous", carries an empty string as its data. The constructor's handler turns
// that into nullopt, and definirFiltres() finds the same entry by searching for an empty string,
// so both depend on it.
QComboBox* filtreChoix(QWidget* parent, const QString& nom, const TableValeurs& valeurs)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(nom);
    c->setFixedWidth(180);
    c->addItem(traduire(QStringLiteral("Tous")), QString());
    for (const auto& [v, l] : valeurs)
        c->addItem(traduire(l), v);
    return c;
}

} // namespace

EcranFacturesImmo::EcranFacturesImmo(QWidget* parent, BaseDonnees& base) : QWidget(parent), base_(base), service_(base)
{
    // The order of the addWidget calls on pile_ fixes the page numbers used in charger(): 0 is the
    // waiting page, 1 the error text, 2 the list. Inserting a page between them would shift those
    // numbers.
    pile_ = new QStackedLayout(this);
    pile_->addWidget(creerPageAttente(this));
    texteErreur_ = creerTexteErreurCentre(this, QStringLiteral("erreurFactures"));
    pile_->addWidget(texteErreur_);
    auto* page = new QWidget(this);
    auto* colonne = colonnePage(page, 12);
    choixType_ = filtreChoix(page, QStringLiteral("filtreType"), typesFactureImmo());
    choixStatut_ = filtreChoix(page, QStringLiteral("filtreStatut"), statutsFactureImmo());
    auto choisir = [this](int) {
        auto valeur = [](QComboBox* c) {
            const QString v = c->currentData().toString();
            return v.isEmpty() ? std::nullopt : std::optional<QString>(v);
        };
        type_ = valeur(choixType_);
        statut_ = valeur(choixStatut_);
        charger();
    };
    // activated is emitted for a choice made by the user and not for setCurrentIndex(), so
    // definirFiltres() can move both boxes without starting extra loads.
    connect(choixType_, &QComboBox::activated, this, choisir);
    connect(choixStatut_, &QComboBox::activated, this, choisir);
    auto* outils = new QHBoxLayout();
    outils->setSpacing(10);
    outils->addWidget(new QLabel(traduire(QStringLiteral("Type")), page));
    outils->addWidget(choixType_);
    outils->addWidget(new QLabel(traduire(QStringLiteral("Statut")), page));
    outils->addWidget(choixStatut_);
    outils->addStretch();
    colonne->addLayout(outils);
    filtre_ = new BarreFiltre(QStringLiteral("Filtrer… ex. tarvel  statut:actif  >1000  -annule"), page);
    connect(filtre_, &BarreFiltre::changement, this, [this] { afficherListe(); });
    colonne->addWidget(filtre_);
    auto* hote = new QWidget(page);
    zoneListe_ = new QVBoxLayout(hote);
    zoneListe_->setContentsMargins(0, 0, 0, 0);
    colonne->addWidget(hote, 1);
    pile_->addWidget(page);
    // Comes last because the callbacks of charger() use filtre_, zoneListe_ and the third page of
    // pile_.
    charger();
}

// Sets both filters from code, moves the boxes to match and loads once. Nullopt means no
// restriction.
void EcranFacturesImmo::definirFiltres(const std::optional<QString>& type, const std::optional<QString>& statut)
{
    type_ = type;
    statut_ = statut;
    // findData() returns -1 for a value that is not in the box; qMax turns that into 0, so "Tous"
    // is shown instead of a blank box.
    choixType_->setCurrentIndex(qMax(0, choixType_->findData(type.value_or(QString()))));
    choixStatut_->setCurrentIndex(qMax(0, choixStatut_->findData(statut.value_or(QString()))));
    charger();
}

// The service and both filters are copied into the read, so it does not touch the members while it
// runs. On success the list is rebuilt before page 2 is shown; on failure lignes_ keeps its
// earlier rows and page 1 shows the message. charge() is emitted last in both cases, once the
// state is complete.
void EcranFacturesImmo::charger()
{
    executerAsync(
        this, [s = service_, statut = statut_, type = type_]() mutable { return s.listerFactures(statut, type); },
        [this](const Lignes& l) {
            lignes_ = l;
            erreur_.reset();
            chargement_ = false;
            afficherListe();
            pile_->setCurrentIndex(2);
            Q_EMIT charge();
        },
        [this](std::exception_ptr e) {
            erreur_ = QStringLiteral("Lecture impossible : ") + texteBrutErreur(e);
            chargement_ = false;
            texteErreur_->setText(*erreur_);
            pile_->setCurrentIndex(1);
            Q_EMIT charge();
        });
}

// Each row becomes a list of cells in column order. A null value becomes an empty string and is
// not skipped, because skipping it would move every later cell one place to the left.
Lignes EcranFacturesImmo::lignesFiltrees() const
{
    return filtrerLignes(
        titresFiltre,
        [](const Ligne& l) {
            QStringList c;
            for (int i = 0; i < l.taille(); ++i)
                c << l.valeurA(i).value_or(QString());
            return c;
        },
        filtre_->texte(), lignes_);
}

void EcranFacturesImmo::afficherListe()
{
    // A layout item does not own its widget, so the widget is deleted first and the item after it;
    // deleting only the item would leave the old card on screen. takeAt(0) returns null once the
    // layout is empty, which ends the loop.
    while (QLayoutItem* item = zoneListe_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const Lignes lignes = lignesFiltrees();
    filtre_->definirCompteurs(int(lignes.size()), int(lignes_.size()));
    // The row builder captures its own copy of the filtered rows, so index i still means the same
    // row after lignes_ is replaced.
    zoneListe_->addWidget(carteListe(int(lignes.size()),
                                     [this, lignes](int i) -> QWidget* {
                                         const Ligne& l = lignes.at(i);
                                         auto* montant = new QLabel(formaterMontant(lireDecimal(l[u"montant_ttc"])));
                                         QFont f = montant->font();
                                         f.setBold(true);
                                         montant->setFont(f);
                                         QString sous = formaterMoment(l[u"date_emission"]) + QStringLiteral(" • ")
                                             + traduire(libelleValeur(statutsFactureImmo(), l[u"statut"]));
                                         if (!l[u"rnum"].isEmpty())
                                             sous += traduire(QStringLiteral(" • réservation ")) + l[u"rnum"];
                                         // The id is taken out as a plain number because the click
                                         // handler runs long after this call and needs nothing
                                         // else from the row.
                                         const qint64 id = lireEntier(l[u"id"]);
                                         return new LigneCliquable(
                                             ligneReglage(nullptr,
                                                          traduire(libelleValeur(typesFactureImmo(), l[u"type"])) + u' ' + l[u"numero"]
                                                              + QStringLiteral(" — ") + l[u"cnom"],
                                                          sous, {montant}),
                                             [this, id] { imprimerFactureImmo(this, id, base_); });
                                     },
                                     traduire(QStringLiteral("Aucun document.")), 50),
                          1);
}

void imprimerFactureImmo(QWidget* ecran, qint64 factureId, BaseDonnees& base)
{
    // The screen may be destroyed while the PDF is being built. QPointer then becomes null, and
    // both callbacks test it before using the screen as a parent.
    QPointer<QWidget> garde(ecran);
    // Carries the finished result from the load to the callback: plain text and bytes, so the
    // widget is created only in the callback.
    struct Impression {
        QString titre, fichier;
        QByteArray pdf;
    };
    executerAsync(
        ecran,
        [&base, factureId]() {
            const auto [f, lignes] = ServiceFacturesImmo(base).chargerFacture(factureId);
            const QString type = f[u"type"];
            // A type missing from the known list is titled "Facture". With number F-12, the title
            // is then "Facture F-12" and the file name "F-12.pdf".
            const QString libelle = contientValeur(typesFactureImmo(), type) ? libelleTypeFactureImmo(type) : QStringLiteral("Facture");
            return Impression{libelle + u' ' + f[u"numero"], f[u"numero"] + QStringLiteral(".pdf"),
                              construirePdfFactureImmo(f, lignes, chargerEnteteSociete(base))};
        },
        [garde](const Impression& i) {
            if (!garde)
                return;
            auto* d = new ApercuPdf(garde, i.titre, i.fichier, i.pdf, QSize(680, 640));
            d->setObjectName(QStringLiteral("apercuFactureImmo"));
            d->open();
        },
        [garde](std::exception_ptr e) {
            if (garde)
                afficherMessage(garde, traduire(QStringLiteral("Impression impossible : ")) + texteBrutErreur(e), true);
        });
}
