/*
 * Shows the accounting dashboard tab from one snapshot of figures held in donnees_. The
 * constructor registers a reading that fetches the snapshot and a receiver that stores it, then
 * starts the first load; construireContenu lays the page out from what was stored. The export
 * button reads the same member, so the exported table and the tiles come from the same load. The
 * static builders depend on their arguments alone, and the widgets they return have no parent
 * until a layout takes them.
 */
#include "accounting/ecrans/ecran_tableau_bord_comptable.h"

#include "accounting/ecrans/outils_ecrans_comptables.h"
#include "core/valeurs/formats_affichage.h"
#include "core/valeurs/contexte_devises.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/langue/traduction.h"
#include "kit/composants/bouton_export.h"
#include "kit/composants/mise_en_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Accents shared across the page: vert and rouge serve the tiles, the products and charges bars,
// and the credit and debit amounts, so changing one recolours all of them.
const QColor vert(0x2E, 0x7D, 0x32), orange(0xEF, 0x6C, 0x00), sarcelle(0x00, 0x89, 0x7B), rouge(0xC6, 0x28, 0x28),
    bleu(0x15, 0x65, 0xC0), indigo(0x39, 0x49, 0xAB), violet(0x8E, 0x24, 0xAA), violetFonce(0x5E, 0x35, 0xB1),
    ambre(0xFF, 0xA0, 0x00), brun(0x6D, 0x4C, 0x41);

// Six columns: the amount in small text, the bar, the short month name.
class Graphique : public QWidget {
public:
    Graphique(QStringList mois, QList<double> valeurs) : mois_(std::move(mois)), valeurs_(std::move(valeurs))
    {
        setObjectName(QStringLiteral("graphiqueVentes"));
        // The painting uses absolute positions, which this height must hold: the highest amount
        // text starts at y = 14 and the month names end at y = 186.
        setFixedHeight(190);
    }
    // Height in pixels, scaled so that the largest value gives 122 and a zero month still shows a
    // 2 px foot: with a maximum of 1000, 500 gives 62. When the maximum is 0 each bar gets 2,
    // which also avoids a division by zero.
    static double hauteur(double v, double max) { return max > 0 ? v / max * 120.0 + 2.0 : 2.0; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Starting from 0 rather than from the first value keeps the maximum at 0 when no month
        // has sales, the case hauteur handles apart.
        double max = 0;
        for (double v : valeurs_)
            max = std::max(max, v);
        const int n = int(valeurs_.size());
        // An empty list stops here, before the width is divided by n.
        if (n == 0)
            return;
        // Each value gets an equal column and its bar the middle half of it: at 600 px for 6
        // months a column is 100 px wide and the first bar runs from 25 to 75.
        const double largeur = double(width()) / n;
        QFont petit = font();
        petit.setPixelSize(11);
        for (int i = 0; i < n; ++i) {
            const double h = hauteur(valeurs_.at(i), max);
            const double x = i * largeur + largeur * 0.25;
            // The y axis points down, so the bar hangs from its top to stand on the line y = 160:
            // a height of 62 puts the top at 98.
            const QRectF barre(x, 160 - h, largeur * 0.5, h);
            p.setPen(Qt::NoPen);
            p.setBrush(paletteCorvelle().primaire);
            p.drawRoundedRect(barre, 4, 4);
            p.setPen(paletteCorvelle().surSurface);
            p.setFont(petit);
            // The amount sits in a 20 px box ending 4 px above the bar and aligned to its bottom:
            // for a height of 62 the box runs from 74 to 94 and the bar starts at 98.
            p.drawText(QRectF(i * largeur, 140 - h - 4, largeur, 20), Qt::AlignHCenter | Qt::AlignBottom,
                       ContexteDevises::instance().formater(valeurs_.at(i)));
            // Back to the widget's own font for the month name; the small one is for the amount
            // and is set again on the next turn.
            p.setFont(font());
            // value() gives an empty text past the end of the list, so a missing month name leaves
            // its bar unlabelled, where at() would need a valid index.
            p.drawText(QRectF(i * largeur, 164, largeur, 22), Qt::AlignCenter, mois_.value(i));
        }
    }

private:
    // Read in parallel with valeurs_ by index; the number of columns follows valeurs_.
    QStringList mois_;
    QList<double> valeurs_;
};

// The text is shown as given, so callers pass it already translated.
QLabel* titreSection(const QString& t)
{
    auto* l = new QLabel(t);
    l->setStyleSheet(QStringLiteral("font-weight: 600; font-size: 15px;"));
    return l;
}

} // namespace

// Copies the indicators into rows of a label and a raw number. The amounts stay doubles, not
// formatted texts, and the labels do not go through traduire, so the table reads the same in each
// interface language.
TableauExport exporterTableauBordComptable(const DonneesTableauBordComptable& d)
{
    const IndicateursComptables& i = d.indicateurs;
    TableauExport t;
    t.titre = QStringLiteral("Tableau de bord comptable");
    // Without a fiscal year there is no label, and the subtitle is left empty.
    t.sousTitre = d.libelle.value_or(QString());
    t.entetes = {QStringLiteral("Indicateur"), QStringLiteral("Montant")};
    // The VAT to pay is not a stored figure: it is collected minus deductible, computed here and
    // again in construireContenu, so both must change together. It goes below zero when more is
    // deductible than collected: 100 collected and 150 deductible give -50.
    const std::pair<const char*, double> lignes[] = {
        {"Chiffre d'affaires", i.ca},       {"Achats", i.achats},
        {"Résultat", i.resultat},           {"Marge (%)", i.marge},
        {"Trésorerie", i.tresorerie},       {"Valeur du stock", i.stock},
        {"TVA collectée", i.tvaCollectee},  {"TVA déductible", i.tvaDeductible},
        {"TVA à payer", i.tvaCollectee - i.tvaDeductible}, {"Créances clients", i.creances},
        {"Dettes fournisseurs", i.dettes}};
    // The labels are plain char texts with accents, hence the explicit UTF-8 decoding.
    for (const auto& [texte, valeur] : lignes)
        t.lignes.append(QVariantList{QString::fromUtf8(texte), valeur});
    return t;
}

EcranTableauBordComptable::EcranTableauBordComptable(BaseDonnees& base, std::function<QWidget*()> accesRapide, QWidget* parent)
    : OngletParametres(parent), service_(base), accesRapide_(std::move(accesRapide))
{
    // The reading works on its own copy of the service and does not touch the screen; only the
    // receiver captures this. mutable is there because a captured copy is const otherwise.
    definirLecture([service = service_]() mutable { return service.chargerTableauBordComptable(); },
                   [this](DonneesTableauBordComptable d) { donnees_ = std::move(d); });
    // Comes last: the reading, its receiver and accesRapide_ must be in place before the first
    // load.
    demarrer();
}

// The title, value and second line are shown as received: translation, currency and rounding are
// the caller's work. The accent colours the icon and, faintly, the disc behind it.
QWidget* EcranTableauBordComptable::tuileIndicateur(IconeKit icone, const QString& titre, const QString& valeur,
                                                    const QColor& accent, const QString& secondeLigne)
{
    auto* corps = new QWidget();
    corps->setObjectName(QStringLiteral("tuileIndicateur"));
    corps->setFixedWidth(250);
    auto* h = new QHBoxLayout(corps);
    auto* rond = new QLabel();
    // A copy of the accent at 12 % opacity, so the icon drawn in the full accent stands out on its
    // own tint.
    QColor fond = accent;
    fond.setAlphaF(0.12);
    // A 44 px square with the 22 px radius set below makes a full circle; the two numbers go
    // together.
    rond->setFixedSize(44, 44);
    rond->setAlignment(Qt::AlignCenter);
    rond->setPixmap(iconeKit(icone, accent).pixmap(24, 24));
    // HexArgb keeps the opacity in the style sheet: the default name() writes red, green and blue
    // only, and the disc would be as solid as the icon.
    rond->setStyleSheet(QStringLiteral("background: %1; border-radius: 22px;").arg(fond.name(QColor::HexArgb)));
    h->addWidget(rond);
    auto* v = new QVBoxLayout();
    auto* t = new QLabel(titre);
    t->setObjectName(QStringLiteral("titreTuile"));
    auto* val = new QLabel(valeur);
    val->setObjectName(QStringLiteral("valeurTuile"));
    val->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 15px;"));
    v->addWidget(t);
    v->addWidget(val);
    // The label is created only when there is a second line, so the other tiles keep no empty row
    // under their value.
    if (!secondeLigne.isEmpty()) {
        auto* s = new QLabel(secondeLigne);
        s->setObjectName(QStringLiteral("secondeLigneTuile"));
        v->addWidget(s);
    }
    h->addLayout(v, 1);
    return carte(corps);
}

QWidget* EcranTableauBordComptable::graphiqueVentes(const DonneesTableauBordComptable& d)
{
    return new Graphique(d.libellesMois, d.ventesMois);
}

// Compares products and charges as shares of their sum, not of the sales: 300 of products and 100
// of charges give 75 % and 25 %. When both are zero the two shares are 0 and nothing is divided.
QWidget* EcranTableauBordComptable::repartition(const DonneesTableauBordComptable& d)
{
    auto* w = new QWidget();
    auto* v = new QVBoxLayout(w);
    const double total = d.totalProduits + d.totalCharges;
    auto ligne = [&](const QString& libelle, double valeur, const QColor& couleur, const char* nom) {
        // Rounds to one decimal by working in thousandths: one third gives 333 and then 33.3.
        const double pct = total > 0 ? std::round(valeur / total * 1000.0) / 10.0 : 0.0;
        auto* t = new QLabel(libelle + QStringLiteral(" — ") + formaterMontantAvecCode(valeur) + QStringLiteral("  (")
                             + formaterNombre(pct, 1) + QStringLiteral(" %)"));
        t->setObjectName(QString::fromLatin1(nom));
        v->addWidget(t);
        auto* barre = new QProgressBar();
        barre->setTextVisible(false);
        barre->setFixedHeight(12);
        // A range in thousandths matches the one decimal of the text: 33.3 % fills 333 of 1000,
        // where a range of 100 would round it to 33.
        barre->setRange(0, 1000);
        barre->setValue(total > 0 ? int(std::lround(valeur / total * 1000.0)) : 0);
        barre->setStyleSheet(QStringLiteral("QProgressBar { border: none; border-radius: 6px; background: %1; } "
                                            "QProgressBar::chunk { border-radius: 6px; background: %2; }")
                                 .arg(paletteCorvelle().surfaceConteneurHaut.name(), couleur.name()));
        v->addWidget(barre);
    };
    ligne(traduire(QStringLiteral("Produits (ventes)")), d.totalProduits, vert, "produits");
    ligne(traduire(QStringLiteral("Charges (achats)")), d.totalCharges, rouge, "charges");
    return w;
}

// Lays the page out from top to bottom out of donnees_. Widgets are created without a parent and
// owned once their layout belongs to the page; the order of the addWidget calls is the order on
// screen.
QWidget* EcranTableauBordComptable::construireContenu()
{
    const DonneesTableauBordComptable& d = donnees_;
    const IndicateursComptables& i = d.indicateurs;
    auto* page = new QWidget();
    auto* colonne = new QVBoxLayout(page);
    colonne->setContentsMargins(16, 16, 16, 16);
    colonne->setSpacing(14);

    auto* entete = new QHBoxLayout();
    // A missing label means that no fiscal year covers today: the notice then replaces the whole
    // title, dates and closed mark included.
    auto* titre = new QLabel(d.libelle ? libelleExercice(*d.libelle) + traduire(QStringLiteral(" — du ")) + formaterMoment(d.debut.value_or(QString()))
                                             + traduire(QStringLiteral(" au ")) + formaterMoment(d.fin.value_or(QString()))
                                             + (d.estCloture ? traduire(QStringLiteral(" (clôturé)")) : QString())
                                       : traduire(QStringLiteral("Aucun exercice comptable ne couvre la date du jour")));
    titre->setObjectName(QStringLiteral("titreTableauBord"));
    titre->setStyleSheet(QStringLiteral("font-weight: 600; font-size: 16px;"));
    entete->addWidget(titre);
    entete->addStretch(1);
    // The table is built at the click, from what donnees_ holds then.
    entete->addWidget(new BoutonExport([this] { return exporterTableauBordComptable(donnees_); }));
    auto* actualiser = boutonIcone(iconeKit(IconeKit::Actualiser), traduire(QStringLiteral("Actualiser")), [this] { recharger(); });
    actualiser->setObjectName(QStringLiteral("actualiser"));
    entete->addWidget(actualiser);
    colonne->addLayout(entete);

    auto* tuiles = new DispositionFluide(nullptr, 4);
    // Nothing to pay, or a VAT credit, shows green; only an amount above zero turns the tile red.
    const double aPayer = i.tvaCollectee - i.tvaDeductible;
    // The list order is the display order. A result of exactly 0 counts as good and takes the
    // sarcelle accent, and its tile alone has a second line, the margin.
    const QList<QWidget*> liste{
        tuileIndicateur(IconeKit::Devise, traduire(QStringLiteral("Chiffre d'affaires")), formaterMontantAvecCode(i.ca), vert),
        tuileIndicateur(IconeKit::Magasin, traduire(QStringLiteral("Achats")), formaterMontantAvecCode(i.achats), orange),
        tuileIndicateur(IconeKit::Etoile, traduire(QStringLiteral("Résultat")), formaterMontantAvecCode(i.resultat),
                        i.resultat >= 0 ? sarcelle : rouge,
                        traduire(QStringLiteral("Marge ")) + formaterNombre(i.marge, 1) + QStringLiteral(" %")),
        tuileIndicateur(IconeKit::Base, traduire(QStringLiteral("Trésorerie")), formaterMontantAvecCode(i.tresorerie), bleu),
        tuileIndicateur(IconeKit::Magasin, traduire(QStringLiteral("Valeur du stock")), formaterMontantAvecCode(i.stock), indigo),
        tuileIndicateur(IconeKit::Fichier, traduire(QStringLiteral("TVA collectée")), formaterMontantAvecCode(i.tvaCollectee),
                        violet),
        tuileIndicateur(IconeKit::Fichier, traduire(QStringLiteral("TVA déductible")), formaterMontantAvecCode(i.tvaDeductible),
                        violetFonce),
        tuileIndicateur(IconeKit::Avertissement, traduire(QStringLiteral("TVA à payer")), formaterMontantAvecCode(aPayer),
                        aPayer > 0 ? rouge : vert),
        tuileIndicateur(IconeKit::Groupe, traduire(QStringLiteral("Créances clients")), formaterMontantAvecCode(i.creances), ambre),
        tuileIndicateur(IconeKit::Groupe, traduire(QStringLiteral("Dettes fournisseurs")), formaterMontantAvecCode(i.dettes), brun),
    };
    for (QWidget* tuile : liste)
        tuiles->addWidget(tuile);
    colonne->addLayout(tuiles);

    colonne->addWidget(titreSection(traduire(QStringLiteral("Chiffre d'affaires des 6 derniers mois"))));
    colonne->addWidget(carte(graphiqueVentes(d)));
    colonne->addWidget(titreSection(traduire(QStringLiteral("Répartition charges / produits de l'exercice"))));
    colonne->addWidget(carte(repartition(d)));
    colonne->addWidget(titreSection(traduire(QStringLiteral("Dernières écritures"))));
    // The row builder reads through d, a reference to the member donnees_ and not to a local copy.
    colonne->addWidget(carteListe(int(d.dernieresEcritures.size()),
                                  [&d](int k) -> QWidget* {
                                      const Ligne& l = d.dernieresEcritures.at(k);
                                      // Only the exact text "debit" counts as a debit; any other
                                      // value is shown as a credit.
                                      const bool debit = l.texte(u"sens") == u"debit";
                                      auto* montant = texteColore(traduire(debit ? QStringLiteral("Débit") : QStringLiteral("Crédit"))
                                                                      + QStringLiteral("  ")
                                                                      + ContexteDevises::instance().formater(lireDecimal(l.texte(u"montant"))),
                                                                  debit ? rouge : vert);
                                      // The date is cut at its first space before formatting, so
                                      // "2026-03-05 00:00:00" is shown as a day without a time.
                                      return ligneReglage(nullptr, l.texte(u"numero_piece") + QStringLiteral(" — ") + l.texte(u"libelle"),
                                                          formaterMoment(l.texte(u"date_ecriture").section(u' ', 0, 0))
                                                              + traduire(QStringLiteral("  •  journal ")) + l.texte(u"journal")
                                                              + traduire(QStringLiteral("  •  compte ")) + l.texte(u"numero_compte"),
                                                          {montant});
                                  },
                                  traduire(QStringLiteral("Aucune écriture sur cet exercice.")), 5));
    // The function is optional, and calling an empty std::function would throw. It runs each time
    // the content is built, so it has to hand over a new widget at each call.
    if (accesRapide_)
        colonne->addWidget(accesRapide_());
    // The stretch takes the spare height, so a short page stays packed at the top.
    colonne->addStretch(1);
    return pageDefilante(page);
}
