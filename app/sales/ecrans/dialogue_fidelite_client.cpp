/*
 * Shows one customer's loyalty data in a three-page stack: a busy bar, an error message and the
 * content. The constructor builds the stack and starts charger(), which reads the data
 * asynchronously and then selects a page. On success the result is kept in fidelite_ and
 * construire() builds the content from it. After that, changing the type list or the search text
 * only filters the movements already in memory and redraws their rows, without another read.
 */
#include "sales/ecrans/dialogue_fidelite_client.h"

#include "core/valeurs/formats_affichage.h"
#include "core/donnees/async.h"
#include "core/donnees/erreur_metier.h"
#include "core/langue/traduction.h"
#include "kit/composants/barre_filtre.h"
#include "kit/composants/filtre_lignes.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/style_application.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

QString titreMouvement(const QString& type)
{
    // Any type other than "gain" is titled as a reversal, so a new movement type would need its
    // own case here.
    return traduire(type == QLatin1String("gain") ? QStringLiteral("Gain") : QStringLiteral("Reprise (annulation)"));
}

QLabel* titreSection(const QString& francais)
{
    auto* l = new QLabel(traduire(francais));
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

DialogueFideliteClient::DialogueFideliteClient(BaseDonnees& base, qint64 clientId, QWidget* parent)
    : QDialog(parent), base_(base), clientId_(clientId)
{
    setObjectName(QStringLiteral("dialogueFideliteClient"));
    // The dialog frees itself when closed, so callers can create it with new, call open() and keep
    // no pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(traduire(QStringLiteral("Fidélité")));
    auto* col = new QVBoxLayout(this);
    pile_ = new QStackedWidget(this);
    pile_->setMinimumSize(680, 520);
    auto* attente = new QProgressBar();
    // A range of 0 to 0 makes Qt show a moving busy indicator instead of a percentage.
    attente->setRange(0, 0);
    auto* page0 = new QWidget();
    auto* c0 = new QVBoxLayout(page0);
    c0->addStretch();
    c0->addWidget(attente);
    c0->addStretch();
    message_ = new QLabel();
    message_->setObjectName(QStringLiteral("erreur"));
    message_->setAlignment(Qt::AlignCenter);
    message_->setWordWrap(true);
    contenu_ = new QWidget();
    // The order of these three calls fixes the page numbers used in charger(): 0 while waiting, 1
    // for the error, 2 for the content.
    pile_->addWidget(page0);
    pile_->addWidget(message_);
    pile_->addWidget(contenu_);
    col->addWidget(pile_);
    auto* boutons = new QDialogButtonBox();
    auto* fermer = boutons->addButton(traduire(QStringLiteral("Fermer")), QDialogButtonBox::RejectRole);
    fermer->setObjectName(QStringLiteral("fermer"));
    connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    col->addWidget(boutons);
    // The two filters are created before the read so that filtreType() and barreFiltre() return
    // real widgets at once. They join a layout only in construire().
    type_ = new QComboBox();
    type_->setObjectName(QStringLiteral("filtreType"));
    filtre_ = new BarreFiltre(QStringLiteral("N° de ticket..."));
    charger();
}

void DialogueFideliteClient::charger()
{
    // The reading function captures the database pointer and the id by value and leaves the
    // dialog's own fields alone. Only the two result functions touch the widgets.
    BaseDonnees* base = &base_;
    const qint64 id = clientId_;
    executerAsync(
        this, [base, id] { return ServiceFidelite(*base).chargerFideliteClient(id); },
        [this](const FideliteClient& f) {
            // The result is stored first because construire() dereferences fidelite_. The page is
            // switched last, once its content exists.
            fidelite_ = f;
            setWindowTitle(traduire(QStringLiteral("Fidélité de ")) + f.nom);
            construire();
            pile_->setCurrentIndex(2);
            Q_EMIT charge();
        },
        [this](std::exception_ptr e) {
            erreur_ = traduire(QStringLiteral("Lecture impossible : ")) + texteBrutErreur(e);
            message_->setText(erreur_);
            pile_->setCurrentIndex(1);
            // The signal is sent after a failure too, so whoever waits for the end of the read is
            // released either way. texteErreur() then holds the message.
            Q_EMIT charge();
        });
}

void DialogueFideliteClient::construire()
{
    auto* col = new QVBoxLayout(contenu_);
    col->setContentsMargins(0, 0, 0, 0);
    auto* chips = new QHBoxLayout();
    auto* solde = new QLabel(traduire(QStringLiteral("Solde de points")) + QStringLiteral(" : ") + QString::number(fidelite_->solde));
    solde->setObjectName(QStringLiteral("solde"));
    QFont gras = solde->font();
    gras.setBold(true);
    solde->setFont(gras);
    auto* etoile = new QLabel();
    etoile->setPixmap(iconeKit(IconeKit::Etoile).pixmap(18, 18));
    chips->addWidget(etoile);
    chips->addWidget(solde);
    chips->addSpacing(16);
    if (!fidelite_->codeClient.isEmpty())
        chips->addWidget(new QLabel(traduire(QStringLiteral("Code")) + QStringLiteral(" : ") + fidelite_->codeClient));
    chips->addStretch();
    col->addLayout(chips);

    // Goes through the rewards twice, first for those still available and then for those used, so
    // each section keeps the order in which the rewards were read. The counter n tells when a
    // section stayed empty and needs its placeholder line.
    for (const bool disponibles : {true, false}) {
        col->addWidget(titreSection(disponibles ? QStringLiteral("Récompenses disponibles") : QStringLiteral("Récompenses utilisées")));
        int n = 0;
        for (const RecompenseClient& r : fidelite_->recompenses) {
            if (r.disponible != disponibles)
                continue;
            ++n;
            const QString date = disponibles ? traduire(QStringLiteral("Obtenue le")) + u' ' + formaterMoment(r.dateObtention)
                                             : traduire(QStringLiteral("Utilisée le")) + u' ' + formaterMoment(r.dateUtilisation.value_or(QString()));
            col->addWidget(new QLabel(QStringLiteral("•  ") + libelleRecompense(r) + QStringLiteral("  (") + date + u')'));
        }
        if (n == 0)
            col->addWidget(new QLabel(traduire(QStringLiteral("Aucune récompense pour le moment."))));
    }

    auto* entete = new QHBoxLayout();
    entete->addWidget(titreSection(QStringLiteral("Historique des points")));
    entete->addStretch();
    entete->addWidget(new QLabel(traduire(QStringLiteral("Type"))));
    // The item's data carries the raw type that the filter compares, and the visible text is only
    // its translation. Empty data stands for all types.
    type_->addItem(traduire(QStringLiteral("Tous les types")), QString());
    type_->addItem(titreMouvement(QStringLiteral("gain")), QStringLiteral("gain"));
    type_->addItem(titreMouvement(QStringLiteral("reprise_annulation")), QStringLiteral("reprise_annulation"));
    type_->setFixedWidth(200);
    entete->addWidget(type_);
    col->addLayout(entete);
    col->addWidget(filtre_);
    auto* zone = new QScrollArea();
    zone->setWidgetResizable(true);
    zone->setFrameShape(QFrame::NoFrame);
    auto* liste = new QWidget();
    listeMouvements_ = new QVBoxLayout(liste);
    listeMouvements_->setContentsMargins(0, 0, 0, 0);
    zone->setWidget(liste);
    col->addWidget(zone, 1);
    // Connected only now because adding the first item to an empty combo box already changes its
    // index. An earlier connection would call afficherMouvements() before listeMouvements_ exists.
    connect(type_, &QComboBox::currentIndexChanged, this, &DialogueFideliteClient::afficherMouvements);
    connect(filtre_, &BarreFiltre::changement, this, &DialogueFideliteClient::afficherMouvements);
    // Nothing has triggered the new connections yet, so the first display is asked for explicitly.
    afficherMouvements();
}

QList<MouvementPointsFidelite> DialogueFideliteClient::mouvementsAffiches() const
{
    // Before a successful read there is nothing to filter, and the type list may still have no
    // items.
    if (!fidelite_)
        return {};
    const QString type = type_->currentData().toString();
    QList<MouvementPointsFidelite> base;
    // The type filter is applied first, and the text filter then works on what is left.
    for (const MouvementPointsFidelite& m : fidelite_->mouvements)
        if (type.isEmpty() || m.type == type)
            base << m;
    const QStringList titres{QStringLiteral("date"), QStringLiteral("ticket"), QStringLiteral("type"), QStringLiteral("points"),
                             QStringLiteral("solde")};
    return filtrerLignes(
        titres,
        [](const MouvementPointsFidelite& m) {
            // The cells follow the order of titres. The type cell holds the displayed title, not
            // the raw type, while the date cell holds the value as read, not the formatted one
            // shown in the row.
            return QStringList{m.date, m.ticket, titreMouvement(m.type), QString::number(m.points), QString::number(m.pointsApres)};
        },
        filtre_->texte(), base);
}

void DialogueFideliteClient::afficherMouvements()
{
    // Empties the layout completely, the final stretch included. For a stretch widget() is null
    // and deleting null does nothing; for a row, deleting the widget also deletes the labels
    // inside it.
    while (QLayoutItem* i = listeMouvements_->takeAt(0)) {
        delete i->widget();
        delete i;
    }
    const QList<MouvementPointsFidelite> affiches = mouvementsAffiches();
    // Gives the number shown, then the number read: 3 and 40 when the filters keep 3 of 40
    // movements.
    filtre_->definirCompteurs(int(affiches.size()), int(fidelite_->mouvements.size()));
    if (affiches.isEmpty())
        listeMouvements_->addWidget(new QLabel(traduire(QStringLiteral("Aucun mouvement de points enregistré."))));
    for (const MouvementPointsFidelite& m : affiches) {
        auto* ligne = new QWidget();
        ligne->setObjectName(QStringLiteral("mouvement"));
        auto* h = new QHBoxLayout(ligne);
        auto* textes = new QVBoxLayout();
        textes->addWidget(new QLabel(titreMouvement(m.type) + (m.ticket.isEmpty() ? QString() : QStringLiteral("  •  ") + m.ticket)));
        auto* date = new QLabel(formaterMoment(m.date));
        definirRoleTexte(date, "secondaire");
        textes->addWidget(date);
        h->addLayout(textes, 1);
        // Only a gain needs an explicit plus sign, since a negative number brings its own minus. A
        // gain of 5 that leads to a balance of 25 reads "+5   →   25".
        auto* points = new QLabel((m.points >= 1 ? QStringLiteral("+") : QString()) + QString::number(m.points) +
                                  QStringLiteral("   →   ") + QString::number(m.pointsApres));
        points->setObjectName(QStringLiteral("points"));
        points->setStyleSheet(m.points < 0 ? QStringLiteral("font-weight: bold; color: #F44336;")
                                           : QStringLiteral("font-weight: bold; color: #4CAF50;"));
        h->addWidget(points);
        listeMouvements_->addWidget(ligne);
        auto* trait = new QFrame();
        trait->setFrameShape(QFrame::HLine);
        trait->setProperty("role", QStringLiteral("separateurLigne"));
        listeMouvements_->addWidget(trait);
    }
    // The stretch takes up the spare height, so a few rows stay at the top instead of spreading
    // out.
    listeMouvements_->addStretch();
}
