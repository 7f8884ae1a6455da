/*
 * Builds the widgets and texts that the real-estate screens share: the list page, the detail
 * dialog's frame, text lines and drop-down options. The builders create the widgets, connect the
 * caller's callbacks and hand back raw pointers; ownership follows Qt, through the parent given or
 * the layout a widget is later added to. The list and detail zones come back empty for the caller
 * to fill, and viderZone empties them again. The text helpers turn stored codes into translated
 * labels and leave numbers and dates to the common formatters.
 */
#include "realestate/ecrans/outils_ecrans_immo.h"

#include "core/langue/traduction.h"
#include "core/valeurs/contexte_devises.h"
#include "core/valeurs/formats_affichage.h"
#include "kit/composants/barre_filtre.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/pages_etat.h"
#include "kit/composants/boutons.h"
#include "kit/composants/mise_en_page.h"

#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>

// Matches on the parsed integer, not on the text. When idCourant gives no integer, or its id is
// already offered, the options come back unchanged, so no id is added twice. With options 1 and 2,
// idCourant "7" and an empty label, a third option "#7" is appended.
QList<OptionChoix> optionsAvecCourant(const QList<PaireIdLibelle>& paires, const std::optional<QString>& idCourant,
                                      const QString& libelleCourant)
{
    QList<OptionChoix> options = versOptions(paires);
    const auto id = entierOuNull(idCourant);
    if (!id)
        return options;
    for (const OptionChoix& o : options)
        if (o.id == *id)
            return options;
    options.append({QString(), *id, libelleCourant.isEmpty() ? QStringLiteral("#%1").arg(*id) : libelleCourant});
    return options;
}

QString joindreParties(const QStringList& parties)
{
    QStringList l;
    for (const QString& p : parties)
        if (!p.isEmpty())
            l << p;
    return l.join(QStringLiteral(" • "));
}

ChampFormulaire champChoix(const QString& cle, const QString& libelle, const QList<OptionChoix>& options,
                           const std::optional<QString>& initial, bool requis)
{
    ChampFormulaire c = champTexte(cle, libelle, initial, requis);
    c.options = options;
    return c;
}

QLabel* texteLigneImmo(const QString& texte, bool gras)
{
    auto* l = new QLabel(texte);
    l->setWordWrap(true);
    // QLabel's default AutoText would render a text that looks like HTML as markup; PlainText
    // shows it as stored.
    l->setTextFormat(Qt::PlainText);
    if (gras) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

QFrame* separateurImmo()
{
    auto* s = new QFrame();
    s->setFrameShape(QFrame::HLine);
    s->setFrameShadow(QFrame::Sunken);
    return s;
}

// Taking an item out shifts the others down, so index 0 is read until it gives null. The widgets
// are deleted at once, not with deleteLater: do not call this from a signal handler of a widget
// inside the zone.
void viderZone(QLayout* zone)
{
    while (QLayoutItem* item = zone->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

PageListeImmo creerPageListeImmo(QWidget* parent, const TableValeurs& statuts, const QString& libelleNouveau,
                                 std::function<void(const std::optional<QString>&)> statutChoisi,
                                 std::function<void()> exporter, std::function<void()> nouveau,
                                 std::function<void()> filtreChange)
{
    PageListeImmo p;
    p.page = new QWidget(parent);
    auto* colonne = colonnePage(p.page, 12);
    QComboBox* choix = p.choixStatut = new QComboBox(p.page);
    choix->setObjectName(QStringLiteral("filtreStatut"));
    // "Tous" carries an empty string as its data. The handler below turns that into nullopt and
    // montrerStatut searches for it when there is no status, so the three must stay in step.
    choix->addItem(traduire(QStringLiteral("Tous")), QString());
    for (const auto& [v, l] : statuts)
        choix->addItem(traduire(l), v);
    // activated is emitted when the user picks an entry, not on setCurrentIndex, so montrerStatut
    // can change the selection without calling statutChoisi back.
    QObject::connect(choix, &QComboBox::activated, p.page, [choix, statutChoisi = std::move(statutChoisi)](int i) {
        const QString v = choix->itemData(i).toString();
        statutChoisi(v.isEmpty() ? std::nullopt : std::optional<QString>(v));
    });
    auto* excel = bouton(QStringLiteral("Excel"), RoleBouton::Contour, std::move(exporter), iconeKit(IconeKit::Telecharger));
    excel->setObjectName(QStringLiteral("excel"));
    p.nouveau = bouton(libelleNouveau, RoleBouton::Plein, std::move(nouveau), iconeKit(IconeKit::Ajouter, paletteCorvelle().surPrimaire));
    auto* outils = new QHBoxLayout();
    outils->addWidget(new QLabel(traduire(QStringLiteral("Statut")), p.page));
    outils->addWidget(choix);
    outils->addStretch();
    outils->addWidget(excel);
    outils->addWidget(p.nouveau);
    colonne->addLayout(outils);
    p.filtre = new BarreFiltre(QStringLiteral("Filtrer… ex. tarvel  statut:actif  >1000  -annule"), p.page);
    QObject::connect(p.filtre, &BarreFiltre::changement, p.page, std::move(filtreChange));
    colonne->addWidget(p.filtre);
    auto* hote = new QWidget(p.page);
    p.zoneListe = new QVBoxLayout(hote);
    p.zoneListe->setContentsMargins(0, 0, 0, 0);
    colonne->addWidget(hote, 1);
    return p;
}

// A status missing from the list makes findData give -1, which qMax turns into 0, "Tous"; passing
// -1 on would leave the drop-down blank.
void montrerStatut(QComboBox* choixStatut, const std::optional<QString>& statut)
{
    choixStatut->setCurrentIndex(qMax(0, choixStatut->findData(statut.value_or(QString()))));
}

// Page 0 is the waiting page, page 1 the scrolling column. The stack starts on page 0, so the
// dialog shows as loading until the caller switches to index 1.
QStackedLayout* cadreDialogueImmo(QDialog* dialogue, QSize minimum, QVBoxLayout*& zone, QWidget*& actions)
{
    auto* colonne = new QVBoxLayout(dialogue);
    auto* corps = new QWidget(dialogue);
    corps->setMinimumSize(minimum);
    auto* pile = new QStackedLayout(corps);
    pile->addWidget(creerPageAttente(corps));
    auto* contenu = new QWidget();
    zone = new QVBoxLayout(contenu);
    auto* defilement = new QScrollArea(corps);
    defilement->setWidgetResizable(true);
    defilement->setFrameShape(QFrame::NoFrame);
    defilement->setWidget(contenu);
    pile->addWidget(defilement);
    colonne->addWidget(corps, 1);
    actions = new QWidget(dialogue);
    // The constructor installs this layout on actions; callers reach it through actions->layout().
    new QHBoxLayout(actions);
    colonne->addWidget(actions);
    return pile;
}

QString libelleTraduit(const TableValeurs& table, const QString& valeur)
{
    return traduire(libelleValeur(table, valeur));
}

QString textePaiementImmo(const Ligne& p)
{
    return formaterMoment(p[u"date_paiement"]) + QStringLiteral(" — ") + libelleTraduit(typesPaiementImmo(), p[u"type"])
        + QStringLiteral(" (") + libelleTraduit(modesPaiementImmoLibelles(), p[u"mode"]) + QStringLiteral(") — ")
        + formaterMontant(lireDecimal(p[u"montant"]));
}

// Tested after trimming, so a text made of spaces also counts as no mileage.
QString texteKilometrage(const QString& kilometrage)
{
    if (kilometrage.trimmed().isEmpty())
        return QString();
    return formaterNombre(lireDecimal(kilometrage), 0) + QStringLiteral(" km");
}
