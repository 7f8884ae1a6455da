// The home dashboard's dialogs: the detail frame and what each card, the
// header and the blocks open.

#include "dashboards/ecrans/ecran_tableau_bord.h"

#include "core/valeurs/arrondi.h"
#include "core/valeurs/contexte_devises.h"
#include "core/session/etat_session.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/langue/traduction.h"
#include "dashboards/ecrans/composants_tableau_bord.h"
#include "dashboards/ecrans/elements_tableau_bord.h"
#include "dashboards/ecrans/graphiques_ventes.h"
#include "dashboards/services/formats_tableau_bord.h"
#include "kit/composants/dialogue_alerte.h"
#include "kit/composants/icones_kit.h"
#include "kit/documents/resultat_rapport.h"
#include "kit/composants/style_application.h"

#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

// The percentage becomes an alpha on the 0 to 255 scale: 14 gives 14 * 2.55 = 35.7, rounded to 36.
// The colour's own alpha is dropped, so a tint depends on its red, green and blue alone.
QString teinte(const QColor& c, int pourcent)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(std::lround(pourcent * 2.55));
}

// The factor is relative to the font a fresh label gets, so texts keep their proportions when the
// application font changes. Wrapping makes the height depend on the width, which is why
// ouvrirDialogueDetail fixes the width before it measures.
QLabel* texte(const QString& t, double facteur, bool gras, QWidget* parent)
{
    auto* l = new QLabel(t, parent);
    l->setWordWrap(true);
    l->setFont(policeAgrandie(l->font(), facteur, gras));
    return l;
}

QFrame* trait(QWidget* parent)
{
    auto* f = new QFrame(parent);
    f->setFrameShape(QFrame::HLine);
    // A palette role rather than a fixed grey, so the line follows the active palette.
    f->setStyleSheet(QStringLiteral("color: palette(mid)"));
    return f;
}

// A plus is added above zero only: zero and negative changes keep whatever
// formaterPourcentageVariation writes.
QString signe(double x) { return (x > 0 ? QStringLiteral("+") : QString()) + formaterPourcentageVariation(x); }

// Heading row 42 high on a tinted surface, data rows 38 high, the table as tall as its rows.
QTableWidget* tableauDonnees(const QStringList& entetes, int lignes, const QList<int>& nombres, QWidget* parent)
{
    // `nombres` lists the columns whose headings go to the right. It does not reach the cells:
    // each caller must pass `droite` to cellule for the same columns, or headings and figures
    // drift apart.
    auto* t = new QTableWidget(lignes, int(entetes.size()), parent);
    t->setHorizontalHeaderLabels(entetes);
    t->verticalHeader()->hide();
    t->verticalHeader()->setDefaultSectionSize(38);
    t->horizontalHeader()->setFixedHeight(42);
    t->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { background: rgba(148,163,184,60); border: none; padding: 0 8px; "
                                                        "font-weight: 600; }"));
    // The mode for the whole header comes first, then the exception for column 0. In the other
    // order the general call would overwrite the stretch, and the first column would no longer
    // absorb the spare width.
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    t->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionMode(QAbstractItemView::NoSelection);
    t->setFocusPolicy(Qt::NoFocus);
    t->setShowGrid(false);
    t->setFrameShape(QFrame::NoFrame);
    // The table shows all its rows at once; when they exceed the dialog, the scroll area of
    // ouvrirDialogueDetail does the scrolling, so a second bar here would be redundant.
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Three rows give 42 + 38 * 3 + 4 = 160. The 42 and 38 must stay equal to the header height
    // and section size set above, or the last row is cut. Fixing the height also makes minimum and
    // maximum equal, the sign by which ouvrirDialogueDetail recognises a table.
    t->setFixedHeight(42 + 38 * lignes + 4);
    // Headings are aligned one by one because each column has its own side; the null check covers
    // a column without a heading item.
    for (int c = 0; c < entetes.size(); ++c)
        if (auto* h = t->horizontalHeaderItem(c))
            h->setTextAlignment((nombres.contains(c) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    return t;
}

// The item has no owner until setItem hands it to a table. Without `couleur` the foreground stays
// unset, so the text keeps the palette's colour.
QTableWidgetItem* cellule(const QString& t, bool droite = false, bool gras = false, std::optional<QColor> couleur = std::nullopt,
                          bool semiGras = false)
{
    auto* i = new QTableWidgetItem(t);
    i->setTextAlignment((droite ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    // `gras` wins when both flags are set; with neither, the item's font is left untouched and
    // follows the table's.
    if (gras || semiGras) {
        QFont f = i->font();
        f.setWeight(gras ? QFont::Bold : QFont::DemiBold);
        i->setFont(f);
    }
    if (couleur)
        i->setForeground(*couleur);
    return i;
}

// Puts a rounded label into a cell through a host widget, as a cell widget is stretched over the
// whole cell: the host takes the stretching, and the label keeps its own width at the left.
void poserPastille(QTableWidget* t, int ligne, int colonne, const QString& texte, const QColor& couleur)
{
    auto* hote = new QWidget(t);
    auto* l = new QHBoxLayout(hote);
    l->setContentsMargins(8, 0, 8, 0);
    l->addWidget(pastilleCouleur(texte, couleur, hote));
    l->addStretch(1);
    // The item set next to this widget has an empty display text, otherwise the table would paint
    // the words behind the label as well. They go under Qt::UserRole instead, so code reading this
    // column must ask for that role and not for text().
    t->setCellWidget(ligne, colonne, hote);
    // The item carries the text for tests and accessibility.
    t->setItem(ligne, colonne, cellule(QString()));
    t->item(ligne, colonne)->setData(Qt::UserRole, texte);
}

QWidget* boiteChiffre(const QString& libelle, const QString& valeur, const std::optional<std::pair<QString, QColor>>& bas, QWidget* parent)
{
    auto* f = new QFrame(parent);
    f->setObjectName(QStringLiteral("boiteChiffre"));
    // The rule is bound to the object name because style sheets cascade to children: a bare border
    // would also frame the labels inside. Renaming the object without the selector loses the
    // border.
    f->setStyleSheet(QStringLiteral("#boiteChiffre { border: 1px solid palette(mid); border-radius: 12px; }"));
    auto* col = new QVBoxLayout(f);
    col->setContentsMargins(12, 12, 12, 12);
    col->setSpacing(3);
    auto* l = texte(libelle, 0.92, false, f);
    definirRoleTexte(l, "secondaire");
    col->addWidget(l);
    col->addWidget(texte(valeur, 1.2, true, f));
    // Without `bas` no label is created at all, so the box is shorter and a lookup of "ligneBas"
    // finds nothing.
    if (bas) {
        auto* b = texte(bas->first, 0.92, true, f);
        b->setObjectName(QStringLiteral("ligneBas"));
        b->setStyleSheet(QStringLiteral("color: %1").arg(bas->second.name()));
        col->addWidget(b);
    }
    return f;
}

QLabel* titreSection(const QString& t, QWidget* parent) { return texte(t, 1.05, true, parent); }

} // namespace

// One row of a detail dialog. The caption has the stretch and wraps, while the value keeps its
// natural width at the right edge, so a long caption grows downwards instead of squeezing the
// amount. A row built without a parent gets one when its layout is attached to a widget.
QWidget* ligneValeur(const QString& libelle, const QString& valeur, bool gras, std::optional<QColor> couleur, QWidget* parent)
{
    auto* w = new QWidget(parent);
    w->setObjectName(QStringLiteral("ligneValeur"));
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 4, 0, 4);
    auto* g = new QLabel(libelle, w);
    g->setWordWrap(true);
    l->addWidget(g, 1);
    auto* v = new QLabel(valeur, w);
    v->setObjectName(QStringLiteral("valeur"));
    v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    v->setFont(policeAgrandie(v->font(), 1.0, gras));
    // Without a colour no style sheet is set, and the value keeps the palette's text colour.
    if (couleur)
        v->setStyleSheet(QStringLiteral("color: %1").arg(couleur->name()));
    l->addWidget(v);
    return w;
}

// The same colour serves twice: at 10 percent behind the block, at full strength for the amount.
// Callers can thus signal good or bad by passing one colour, as ouvrirObjectifBudget does for its
// gaps.
QWidget* caseMontant(const QString& libelle, const QString& montant, const QColor& couleur, QWidget* parent)
{
    auto* f = new QFrame(parent);
    f->setObjectName(QStringLiteral("caseMontant"));
    f->setStyleSheet(QStringLiteral("#caseMontant { background: %1; border-radius: 12px; }").arg(teinte(couleur, 10)));
    auto* col = new QVBoxLayout(f);
    col->setContentsMargins(12, 12, 12, 12);
    col->setSpacing(2);
    col->addWidget(texte(libelle, 0.96, false, f));
    auto* m = texte(montant, 1.3, true, f);
    m->setObjectName(QStringLiteral("montant"));
    m->setStyleSheet(QStringLiteral("color: %1").arg(couleur.name()));
    col->addWidget(m);
    return f;
}

QWidget* ligneRecommandation(const QString& icone, const QColor& couleur, const QString& titre, const std::optional<QString>& message,
                             QWidget* parent)
{
    auto* w = new QWidget(parent);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 7, 0, 7);
    l->setSpacing(12);
    auto* carre = new QLabel(w);
    carre->setFixedSize(34, 34);
    carre->setAlignment(Qt::AlignCenter);
    // The icon is 18 wide in a square of 34, which leaves 8 on each side for this tint to show.
    carre->setStyleSheet(QStringLiteral("background: %1; border-radius: 10px;").arg(teinte(couleur, 14)));
    carre->setPixmap(iconeTableauBord(icone, couleur).pixmap(18, 18));
    // Aligned to the top so that the square stays beside the title when the message wraps over
    // several lines; the default would centre it vertically.
    l->addWidget(carre, 0, Qt::AlignTop);
    auto* col = new QVBoxLayout;
    col->setSpacing(2);
    auto* t = new QLabel(titre, w);
    t->setObjectName(QStringLiteral("titre"));
    t->setWordWrap(true);
    QFont f = t->font();
    f.setWeight(QFont::DemiBold);
    t->setFont(f);
    col->addWidget(t);
    // Absence is what counts here, not emptiness: a present but empty message still adds a label
    // and its spacing.
    if (message) {
        auto* m = texte(*message, 0.96, false, w);
        definirRoleTexte(m, "secondaire");
        col->addWidget(m);
    }
    l->addLayout(col, 1);
    return w;
}

// Takes the raw column text, reads it as a decimal, then formats it either as a quantity or as an
// amount. The table builders use it for all their numeric cells, so that one column has one
// format.
QString formaterNombreTableau(const std::optional<QString>& texte, bool quantite)
{
    const double v = lireDecimal(texte);
    return quantite ? formaterQuantiteAffichee(v) : formaterMontant(v);
}

// An empty column shows a dash, which tells the reader that the value is missing rather than not
// yet loaded.
QString texteOuTiret(const Ligne& l, QStringView colonne)
{
    const QString t = l.texte(colonne);
    return t.isEmpty() ? QStringLiteral("-") : t;
}

// The sign and the decimal separator are handled apart: a text of "12.5" becomes "+12,5" in French
// and "+12.5" in English. Zero gets no plus, and a negative number keeps the minus already in its
// text. No percent sign is added; callers append it.
QString texteDecimalSigne(double x)
{
    QString t = texteDecimalPoint(x);
    if (!estAnglais())
        t.replace(u'.', u',');
    return (x > 0 ? QStringLiteral("+") : QString()) + t;
}

QTableWidget* tableauStockCritique(const Lignes& lignes, QWidget* parent)
{
    // The list {1, 2, 3} right-aligns the headings of stock, threshold and value; the cells of
    // these columns pass `droite` below to match.
    auto* t = tableauDonnees({selonLangue("Produit", "Product"), QStringLiteral("Stock"), selonLangue("Seuil", "Threshold"),
                              selonLangue("Valeur", "Value"), selonLangue("Statut", "Status")},
                             int(lignes.size()), {1, 2, 3}, parent);
    t->setObjectName(QStringLiteral("tableauStockCritique"));
    for (int i = 0; i < lignes.size(); ++i) {
        const Ligne& l = lignes.at(i);
        t->setItem(i, 0, cellule(l.texte(u"libelle"), false, false, std::nullopt, true));
        t->setItem(i, 1, cellule(formaterNombreTableau(l.valeur(u"quantitestock"), true), true));
        t->setItem(i, 2, cellule(formaterNombreTableau(l.valeur(u"quantitealerte"), true), true));
        t->setItem(i, 3, cellule(formaterNombreTableau(l.valeur(u"valeur"), false), true, true));
        // The badge is the same for each row: no stock is compared with its threshold here, so the
        // rows must already be the critical ones.
        poserPastille(t, i, 4, selonLangue("Critique", "Critical"), rouge);
    }
    return t;
}

QTableWidget* tableauLotsPeremption(const Lignes& lignes, QWidget* parent)
{
    auto* t = tableauDonnees({selonLangue("Produit", "Product"), selonLangue("Réf. BL", "DN ref."), selonLangue("Qté restante", "Qty left"),
                              selonLangue("Péremption", "Expiry"), selonLangue("Échéance", "Due")},
                             int(lignes.size()), {2}, parent);
    t->setObjectName(QStringLiteral("tableauLotsPeremption"));
    for (int i = 0; i < lignes.size(); ++i) {
        const Ligne& l = lignes.at(i);
        const QString date = l.texte(u"datePeremption");
        // Days left before expiry, negative once the date has passed. The number drives both the
        // label and the colour of the badge in the last column.
        const qint64 jours = lireEntier(l.valeur(u"jours"));
        t->setItem(i, 0, cellule(l.texte(u"produit"), false, false, std::nullopt, true));
        t->setItem(i, 1, cellule(texteOuTiret(l, u"codeBL")));
        t->setItem(i, 2, cellule(formaterNombreTableau(l.valeur(u"quantiteReste"), true), true));
        // A date text shorter than 10 characters, an empty one included, leaves the cell blank
        // instead of going through the formatter.
        t->setItem(i, 3, cellule(date.size() >= 10 ? formaterDateTableauBord(date) : QString()));
        // The limit is strict: -1 is red, while 0, a lot expiring today, is still amber.
        poserPastille(t, i, 4, libelleEcheance(jours), jours < 0 ? rouge : ambre);
    }
    return t;
}

// Wraps `contenu` in a title row, a scroll area and a row of buttons, opens the dialog without
// waiting for it to close, and returns it so that callers can name it and connect their buttons.
// `largeur` is the width of the content alone; the scroll bar and margins come on top. The height
// follows the content, within the limits of the screen.
DialogueAlerte* EcranTableauBord::ouvrirDialogueDetail(const QString& titre, QWidget* contenu, const QColor& couleur, const QString& icone,
                                                       int largeur, const QList<QWidget*>& actions)
{
    auto* dlg = new DialogueAlerte(this);
    // The dialog deletes itself on closing, so the returned pointer must not be kept beyond that
    // moment.
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    dlg->setWindowTitle(titre);
    auto* cadre = new QWidget;
    auto* col = new QVBoxLayout(cadre);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    auto* ligneTitre = new QHBoxLayout;
    ligneTitre->setSpacing(10);
    auto* ic = new QLabel(cadre);
    ic->setPixmap(iconeTableauBord(icone, couleur).pixmap(24, 24));
    ligneTitre->addWidget(ic);
    auto* t = texte(titre, 1.25, true, cadre);
    t->setObjectName(QStringLiteral("titreDetail"));
    t->setStyleSheet(QStringLiteral("font-weight: 800"));
    ligneTitre->addWidget(t, 1);
    col->addLayout(ligneTitre);

    auto* defilement = new QScrollArea(cadre);
    defilement->setObjectName(QStringLiteral("defilementDetail"));
    defilement->setFrameShape(QFrame::NoFrame);
    defilement->setWidgetResizable(true);
    defilement->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Width first, height second: wrapped labels need to know their width before they can tell how
    // tall they are.
    contenu->setFixedWidth(largeur);
    // Forces the pending layout pass, so that the height read next reflects the rows just added
    // and not a stale hint. A table or a plain label has no layout of its own, hence the test.
    if (contenu->layout())
        contenu->layout()->activate();
    // A table is as tall as its rows (fixed); other contents as their layout asks.
    const int hauteur = contenu->minimumHeight() == contenu->maximumHeight() ? contenu->maximumHeight()
                        : contenu->hasHeightForWidth()                       ? contenu->heightForWidth(largeur)
                                                                             : contenu->sizeHint().height();
    // The scroll area takes ownership of the content here, and deletes it along with the dialog's
    // frame.
    defilement->setWidget(contenu);
    // Room for the vertical bar is reserved beside the content even if none appears; otherwise the
    // bar would cover the right edge, where the amounts stand, with horizontal scrolling switched
    // off.
    const int barre = defilement->verticalScrollBar()->sizeHint().width();
    defilement->setFixedWidth(largeur + barre);
    // At most 560, less on a low screen, where 220 is kept for the title, buttons and window
    // frame: 768 available gives 548. Without a screen, 1080 is assumed.
    const int hauteurMax = std::min(560, (screen() ? screen()->availableGeometry().height() : 1080) - 220);
    // A table of 160 gives 162, a content of 10 is raised to 42, and one of 900 stops at the
    // maximum. The floor of 200 applies to that maximum, so a very low screen still leaves a
    // usable area.
    defilement->setFixedHeight(std::min(std::max(hauteur, 40) + 2, std::max(hauteurMax, 200)));
    col->addWidget(defilement, 1);
    dlg->definirContenu(cadre);

    // A copy, since `actions` is const; the close button goes after the caller's own, and is there
    // even when the caller passes none.
    QList<QWidget*> boutons = actions;
    auto* fermer = new QPushButton(selonLangue("Fermer", "Close"));
    fermer->setObjectName(QStringLiteral("fermer"));
    definirRoleBouton(fermer, RoleBouton::Tonal);
    connect(fermer, &QPushButton::clicked, dlg, &QDialog::accept);
    boutons.append(fermer);
    dlg->definirActions(boutons);
    // The frame's own minimum width would let the window shrink below its content.
    const QRect ecran = screen() ? screen()->availableGeometry() : QRect(0, 0, 1920, 1080);
    // Read after definirContenu and definirActions, and needs the dialog to have a layout by then.
    const int marges = dlg->layout()->contentsMargins().left() + dlg->layout()->contentsMargins().right();
    // Content of 820 with a bar of 15 and margins of 48 needs 835: it fits on a screen 1920 wide,
    // but at 800 the area is cut to 800 - 48 - 40 = 712.
    const int visible = std::min(largeur + barre, ecran.width() - marges - 40);
    defilement->setFixedWidth(visible);
    // Horizontal scrolling comes back just for the case where the screen cut the width; the
    // content keeps its fixed width and would otherwise be unreachable on the right.
    if (visible < largeur + barre)
        defilement->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    dlg->setMinimumWidth(visible + marges);
    // open() returns at once, so the callers' setObjectName and connect calls run while the dialog
    // is already on display.
    dlg->open();
    // The hint is raised to the minimum, then cut to the screen last, so the size requested does
    // not exceed the available area.
    dlg->resize(dlg->sizeHint().expandedTo(dlg->minimumSize()).boundedTo(ecran.size()));
    return dlg;
}

// Like the other dialogs fed by `donnees_`, this does nothing until the data has arrived.
void EcranTableauBord::ouvrirCaJour()
{
    if (!donnees_)
        return;
    // Periods are read by position throughout this code: 0 is the day, 1 the week, 2 the current
    // month. Changing their order in the data would put wrong figures under these captions without
    // any error.
    const ChiffresPeriode& j = donnees_->periodes.at(0);
    auto* corps = new QWidget;
    auto* col = new QVBoxLayout(corps);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(ligneValeur(selonLangue("CA aujourd'hui", "Revenue today"), formaterMontantDevise(j.montant)));
    col->addWidget(ligneValeur(selonLangue("CA hier", "Revenue yesterday"), formaterMontantDevise(j.montantPrecedent)));
    col->addWidget(trait(corps));
    // Sign and colour come from the same number: a rise shows a plus in green, a fall is red, and
    // zero has neither plus nor green but slate.
    col->addWidget(ligneValeur(selonLangue("Évolution", "Change"), signe(j.evolution), true, couleurVariation(j.evolution)));
    col->addWidget(ligneValeur(selonLangue("Sessions ouvertes (CA)", "Open sessions (revenue)"), formaterMontantDevise(donnees_->caSessionsOuvertes)));
    ouvrirDialogueDetail(selonLangue("CA du jour", "Today's revenue"), corps, bleu, QStringLiteral("paiements"), 400)
        ->setObjectName(QStringLiteral("dialogueCaJour"));
}

void EcranTableauBord::ouvrirSynthesePeriodes()
{
    if (!donnees_)
        return;
    const auto& periodes = donnees_->periodes;
    auto* t = tableauDonnees({selonLangue("Période", "Period"), QStringLiteral("CA"), selonLangue("Période précédente", "Previous period"),
                              selonLangue("Évolution", "Change")},
                             int(periodes.size()), {1, 2, 3}, nullptr);
    // Replaces the modes set by tableauDonnees: the four columns share the width equally instead
    // of the first one taking what is left.
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    for (int i = 0; i < periodes.size(); ++i) {
        const ChiffresPeriode& p = periodes.at(i);
        t->setItem(i, 0, cellule(p.libelle));
        t->setItem(i, 1, cellule(formaterMontantDevise(p.montant), true, true));
        t->setItem(i, 2, cellule(formaterMontantDevise(p.montantPrecedent), true));
        t->setItem(i, 3, cellule(signe(p.evolution), true, true, couleurVariation(p.evolution)));
    }
    // The table itself is the content, with no wrapper, so its fixed height sets the height of the
    // dialog: header plus one row per period.
    ouvrirDialogueDetail(selonLangue("Synthèse par période", "Summary by period"), t, vert, QStringLiteral("plageDates"), 760)
        ->setObjectName(QStringLiteral("dialogueSynthese"));
}

// Health and recommendations are shown to everybody, while the figures between them depend on the
// current user's rights. The spacing is added inside each conditional block, so a hidden block
// leaves no gap.
void EcranTableauBord::ouvrirResumeIntelligent()
{
    if (!donnees_)
        return;
    const DonneesTableauBord& d = *donnees_;
    const int score = scoreSanteBusiness(d);
    const NiveauSante n = niveauSanteBusiness(d);
    auto* corps = new QWidget;
    auto* col = new QVBoxLayout(corps);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    auto* sante = new QFrame(corps);
    sante->setObjectName(QStringLiteral("santeResume"));
    sante->setStyleSheet(QStringLiteral("#santeResume { background: %1; border-radius: 14px; }").arg(teinte(n.couleur, 10)));
    auto* colSante = new QVBoxLayout(sante);
    colSante->setContentsMargins(14, 14, 14, 14);
    // The score is appended if the level carries a note: with 72 the title ends in " — 72/100".
    // Otherwise the level's label stands alone.
    auto* niveau = texte(n.libelle + (n.note ? QStringLiteral(" — ") + QString::number(score) + QStringLiteral("/100") : QString()), 1.1,
                         true, sante);
    niveau->setObjectName(QStringLiteral("niveauResume"));
    niveau->setStyleSheet(QStringLiteral("color: %1").arg(n.couleur.name()));
    colSante->addWidget(niveau);
    colSante->addWidget(texte(n.description, 1.0, false, sante));
    col->addWidget(sante);

    const auto& p = d.periodes;
    if (aLeDroitCourant(QStringLiteral("dashboard.stats"))) {
        col->addSpacing(12);
        // Day and week show the change of their own period, but the month box uses the comparison
        // with the same month of the previous year. The fourth box has no change to show, so its
        // lower line gives the alert threshold in the normal text colour.
        const QList<QWidget*> boites{
            boiteChiffre(selonLangue("CA du jour", "Today's revenue"), formaterMontantDevise(p.at(0).montant),
                         std::pair{texteDecimalSigne(p.at(0).evolution) + QStringLiteral(" % ") + selonLangue("vs hier", "vs yesterday"),
                                   couleurVariation(p.at(0).evolution)},
                         corps),
            boiteChiffre(selonLangue("CA de la semaine", "Week revenue"), formaterMontantDevise(p.at(1).montant),
                         std::pair{texteDecimalSigne(p.at(1).evolution) + QStringLiteral(" %"), couleurVariation(p.at(1).evolution)}, corps),
            boiteChiffre(selonLangue("CA du mois en cours", "Current month revenue"), formaterMontantDevise(p.at(2).montant),
                         std::pair{texteDecimalSigne(d.evolutionAnneePrecedente) + QStringLiteral(" % vs N-1"), couleurVariation(d.evolutionAnneePrecedente)},
                         corps),
            boiteChiffre(selonLangue("Objectif atteint", "Target reached"), formaterTauxObjectif(d.tauxObjectif) + QStringLiteral(" %"),
                         std::pair{selonLangue("Seuil : ", "Threshold: ") + formaterEntierGroupe(d.seuilAlerteObjectif) + QStringLiteral(" %"),
                                   palette().color(QPalette::WindowText)},
                         corps)};
        // In a content width of 640, two columns need 2 * 220 + 12 = 452 and fit, so the four
        // boxes form two rows of two. The cap of 2 keeps that shape if the dialog is widened.
        auto* grille = new GrilleIndicateurs(boites, 220, 12, 2, corps);
        grille->setObjectName(QStringLiteral("grilleResume"));
        col->addWidget(grille);
    }

    if (aLeDroitCourant(QStringLiteral("dashboard.commerciale"))) {
        const double mois = p.at(2).montant;
        col->addSpacing(14);
        col->addWidget(titreSection(selonLangue("Analyse financière", "Financial analysis"), corps));
        col->addSpacing(4);
        col->addWidget(ligneValeur(selonLangue("Objectif mensuel", "Monthly target"), formaterMontantDevise(d.objectifMensuel), false));
        col->addWidget(ligneValeur(selonLangue("Budget mensuel", "Monthly budget"), formaterMontantDevise(d.budgetMensuel), false));
        // Actual minus planned, so a positive gap means the plan is exceeded: 12000 against 10000
        // gives 2000 in green. A gap of exactly 0 counts as reached and is green too, unlike
        // couleurVariation, which shows 0 in slate.
        const double ecartObjectif = mois - d.objectifMensuel, ecartBudget = mois - d.budgetMensuel;
        col->addWidget(ligneValeur(selonLangue("Écart objectif", "Target gap"), formaterMontantDevise(ecartObjectif), true, ecartObjectif >= 0 ? vert : rouge));
        col->addWidget(ligneValeur(selonLangue("Écart budget", "Budget gap"), formaterMontantDevise(ecartBudget), true, ecartBudget >= 0 ? vert : rouge));
        // Either right is enough for the stock value, but the line sits inside the
        // "dashboard.commerciale" block and needs that right as well.
        if (aLeDroitCourant(QStringLiteral("stocks.view")) || aLeDroitCourant(QStringLiteral("dashboard.val_stock")))
            col->addWidget(ligneValeur(selonLangue("Valeur du stock", "Stock value"), formaterMontantDevise(d.valeurStock), false));
    }

    col->addSpacing(14);
    col->addWidget(titreSection(selonLangue("Recommandations", "Recommendations"), corps));
    col->addSpacing(4);
    // Each suggestion is a pair, of which the text alone is used here; the bullet is part of the
    // label, so wrapped lines begin under it.
    for (const auto& s : suggestionsRapides(d, true)) {
        auto* l = new QLabel(QStringLiteral("•  ") + s.first, corps);
        l->setObjectName(QStringLiteral("suggestionResume"));
        l->setWordWrap(true);
        l->setContentsMargins(0, 3, 0, 3);
        col->addWidget(l);
    }
    ouvrirDialogueDetail(selonLangue("Résumé intelligent complet", "Full smart summary"), corps, ambre, QStringLiteral("etincelle"), 640)
        ->setObjectName(QStringLiteral("dialogueResume"));
}

void EcranTableauBord::ouvrirObjectifBudget()
{
    if (!donnees_)
        return;
    const DonneesTableauBord& d = *donnees_;
    const double mois = d.periodes.at(2).montant;
    const QString taux = formaterTauxObjectif(d.tauxObjectif);
    auto* corps = new QWidget;
    auto* col = new QVBoxLayout(corps);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    // The same differences as in ouvrirResumeIntelligent; keep the two in step, or the dialogs
    // will disagree on the same month.
    const double ecartObjectif = mois - d.objectifMensuel, ecartBudget = mois - d.budgetMensuel;
    col->addWidget(caseMontant(selonLangue("Objectif de vente prévu", "Planned sales target"), formaterMontantDevise(d.objectifMensuel), vert, corps));
    col->addWidget(caseMontant(selonLangue("Budget de vente prévu", "Planned sales budget"), formaterMontantDevise(d.budgetMensuel), bleu, corps));
    // The caption is assembled around the rate, so the parenthesis opens in the first translated
    // piece and closes in the second, in both languages.
    col->addWidget(caseMontant(selonLangue("CA du mois (", "Month revenue (") + taux + selonLangue(" % de l'objectif)", " % of the target)"),
                               formaterMontantDevise(mois), cyan, corps));
    col->addWidget(caseMontant(selonLangue("Écart par rapport à l'objectif", "Gap to target"), formaterMontantDevise(ecartObjectif),
                               ecartObjectif >= 0 ? vert : rouge, corps));
    col->addWidget(caseMontant(selonLangue("Écart par rapport au budget", "Gap to budget"), formaterMontantDevise(ecartBudget), ecartBudget >= 0 ? vert : rouge,
                               corps));
    // A layout of its own with no spacing keeps these two rows close together, while the coloured
    // blocks above stay 10 apart.
    auto* lignes = new QVBoxLayout;
    lignes->setSpacing(0);
    lignes->addWidget(ligneValeur(selonLangue("Seuil d'alerte de l'objectif", "Target alert threshold"),
                                  formaterEntierGroupe(d.seuilAlerteObjectif) + QStringLiteral(" %"), false));
    lignes->addWidget(ligneValeur(selonLangue("CA du mois vs même mois N-1", "Month revenue vs same month last year"),
                                  texteDecimalSigne(d.evolutionAnneePrecedente) + QStringLiteral(" %"), true,
                                  couleurVariation(d.evolutionAnneePrecedente)));
    // The rows were created without a parent; attaching their layout to the column is what makes
    // them children of `corps`.
    col->addLayout(lignes);
    ouvrirDialogueDetail(selonLangue("Objectif et budget", "Target and budget"), corps, ambre, QStringLiteral("cible"), 460)
        ->setObjectName(QStringLiteral("dialogueObjectif"));
}

// A chart has a fixed size and its own close button in the title row, so it is shown in a plain
// dialog instead of going through ouvrirDialogueDetail. `mensuel` selects both the title and the
// chart.
void EcranTableauBord::ouvrirGraphique(bool mensuel)
{
    if (!donnees_)
        return;
    const DonneesTableauBord& d = *donnees_;
    auto* dlg = new QDialog(this);
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    dlg->setModal(true);
    dlg->setObjectName(QStringLiteral("dialogueGraphique"));
    const QString titre = mensuel ? selonLangue("Analyse mensuelle du chiffre d'affaires", "Monthly revenue analysis")
                                  : selonLangue("Analyse journalière du chiffre d'affaires", "Daily revenue analysis");
    dlg->setWindowTitle(titre);
    auto* col = new QVBoxLayout(dlg);
    col->setContentsMargins(18, 18, 18, 18);
    col->setSpacing(10);
    auto* ligneTitre = new QHBoxLayout;
    auto* t = texte(titre, 1.35, true, dlg);
    t->setObjectName(QStringLiteral("titreGraphique"));
    ligneTitre->addWidget(t, 1);
    auto* fermer = new QToolButton(dlg);
    fermer->setObjectName(QStringLiteral("fermerGraphique"));
    fermer->setIcon(iconeTableauBord(QStringLiteral("fermer"), palette().color(QPalette::WindowText)));
    fermer->setAutoRaise(true);
    fermer->setToolTip(selonLangue("Fermer", "Close"));
    connect(fermer, &QToolButton::clicked, dlg, &QDialog::accept);
    ligneTitre->addWidget(fermer);
    col->addLayout(ligneTitre);
    // The cast gives the two branches a common type: the chart classes differ, and the conditional
    // operator would not find QWidget* by itself.
    QWidget* graphique = mensuel ? static_cast<QWidget*>(new GraphiqueVentesMensuelles(d.libellesMois, d.ventesMois, d.ventesMoisAnneePrecedente,
                                                                                       d.objectifsMois, d.budgetsMois, 380, dlg))
                                 : new GraphiqueVentesJournalieres(d.libellesJours, d.ventesJours, d.ventesJoursSemainePrecedente, 360, dlg);
    // With margins of 18 on both sides, the dialog cannot be narrower than 1036.
    graphique->setFixedWidth(1000);
    col->addWidget(graphique);
    dlg->open();
}

// Both entry points share one path: true stands for critical stock, false for lots close to
// expiry. The same value is stored when the request has to wait.
void EcranTableauBord::ouvrirStockCritique() { ouvrirDialogueStock(true); }
void EcranTableauBord::ouvrirPeremptions() { ouvrirDialogueStock(false); }

void EcranTableauBord::ouvrirDialogueStock(bool critique)
{
    // The alerts are loaded on demand: the first request starts the loading if nothing has done
    // so. The error and the result are tested afterwards, so they reflect the state left by this
    // call.
    if (!generationStock_)
        demarrerAlertesStock();
    if (erreurStock_)
        return;
    // There is room for one waiting request: asking for the other list before the alerts arrive
    // replaces the first choice, and one dialog opens.
    if (!alertesStock_) {
        // Opened when the pending stock alerts arrive, if the page is still shown.
        dialogueStockAttendu_ = critique;
        return;
    }
    const AlertesStock& a = *alertesStock_;
    const Lignes& lignes = critique ? a.produitsCritiques : a.lotsPeremption;
    QWidget* contenu = nullptr;
    // An empty list still opens the dialog, with a sentence in place of the table; the buttons
    // below are offered just the same.
    if (lignes.isEmpty()) {
        auto* l = new QLabel(critique ? selonLangue("Aucun produit en alerte.", "No product in alert.")
                                      : selonLangue("Aucun produit proche de la péremption.", "No product close to expiry."));
        l->setAlignment(Qt::AlignCenter);
        l->setContentsMargins(20, 20, 20, 20);
        contenu = l;
    } else {
        contenu = critique ? tableauStockCritique(lignes) : tableauLotsPeremption(lignes);
    }
    QList<QWidget*> actions;
    QList<std::pair<QPushButton*, std::pair<QString, std::optional<QString>>>> liens;
    // Creates a button and notes its destination without connecting it: the click must close the
    // dialog, which does not exist until ouvrirDialogueDetail has received these very buttons. The
    // connections are therefore made at the end, from `liens`.
    const auto lien = [&](const QString& nom, const QIcon& icone, const QString& libelle, const QString& cle, const std::optional<QString>& onglet) {
        auto* b = new QPushButton(icone, libelle);
        b->setObjectName(nom);
        actions.append(b);
        liens.append({b, {cle, onglet}});
    };
    const QColor couleur = critique ? rouge : ambre;
    if (critique) {
        if (aLeDroitCourant(QStringLiteral("commandes.create")))
            lien(QStringLiteral("nouvelleCommande"), iconeTableauBord(QStringLiteral("chariot"), couleur), selonLangue("Nouvelle commande", "New order"),
                 QStringLiteral("commandes"), std::nullopt);
        if (aLeDroitCourant(QStringLiteral("inventaire.create")))
            lien(QStringLiteral("inventaire"), iconeTableauBord(QStringLiteral("entrepot"), couleur), selonLangue("Inventaire", "Inventory"),
                 QStringLiteral("stock"), std::nullopt);
    } else if (aLeDroitCourant(QStringLiteral("demarque.create")) || aLeDroitCourant(QStringLiteral("livraisons.view"))) {
        // The label is translated but the tab name is passed as it stands in both languages,
        // because it serves as a key for allerVers and not as a text to display.
        lien(QStringLiteral("demarquer"), iconeTableauBord(QStringLiteral("retirer"), couleur), selonLangue("Gérer / démarquer", "Manage / write off"),
             QStringLiteral("demarques"), QStringLiteral("Péremptions"));
    }
    DialogueAlerte* dlg = critique ? ouvrirDialogueDetail(selonLangue("Stock critique", "Critical stock"), contenu, rouge,
                                                          QStringLiteral("avertissement"), 820, actions)
                                   : ouvrirDialogueDetail(selonLangue("Produits proches de la péremption", "Products close to expiry"), contenu, ambre,
                                                          QStringLiteral("sablier"), 820, actions);
    dlg->setObjectName(critique ? QStringLiteral("dialogueStockCritique") : QStringLiteral("dialoguePeremptions"));
    // `dlg` and the destination are captured by value, since `liens` is gone when the click comes.
    // With `this` as context, the connection ends with the screen.
    for (const auto& [bouton, cible] : liens)
        connect(bouton, &QPushButton::clicked, this, [this, dlg, cible] {
            // Closed first; outside the shell nothing else happens.
            dlg->accept();
            // The first value is the destination's key, the second an optional tab: the two order
            // and inventory buttons pass none, the expiry button names one.
            allerVers(cible.first, cible.second);
        });
}
