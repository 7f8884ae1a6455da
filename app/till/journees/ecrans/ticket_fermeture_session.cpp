/*
 * Builds the on-screen closing ticket of a till session and prints the same lines on a narrow
 * paper page. The dialog fills one vertical layout with rows made by ligneTicket and headings made
 * by titreSectionTicket, taking its figures from the report it keeps. When the print dialog is
 * accepted, imprimerTicket walks that layout again and turns its widgets back into text, so the
 * widget structure is the contract between display and print. A row is a widget with two direct
 * labels, and a heading is a bare label. Amounts on both sides come from formaterMontantTicket.
 */
#include "till/journees/ecrans/ticket_fermeture_session.h"

#include "core/valeurs/arrondi.h"
#include "core/valeurs/contexte_devises.h"
#include "core/langue/traduction.h"
#include "core/valeurs/formats_affichage.h"
#include "kit/libelles_paiement.h"
#include "kit/composants/style_application.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QLayout>
#include <QPageSize>
#include <QPageLayout>
#include <QPrinter>
#include <QPrintDialog>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The label must be created before the value, and both must stay direct children of the row:
// imprimerTicket reads them in that order as the left and right texts. The row's object name is
// its label as displayed, so it follows the interface language.
QWidget* ligneTicket(const QString& libelle, const QString& valeur, bool gras = false,
                     std::optional<QColor> couleur = std::nullopt)
{
    auto* w = new QWidget;
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 2, 0, 2);
    auto* l = new QLabel(libelle);
    auto* v = new QLabel(valeur);
    v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    v->setObjectName(QStringLiteral("valeur"));
    QFont fl = l->font(), fv = v->font();
    fv.setWeight(gras ? QFont::Bold : QFont::Medium);
    fl.setBold(gras);
    l->setFont(fl);
    v->setFont(fv);
    if (couleur)
        v->setStyleSheet(QStringLiteral("color: %1;").arg(couleur->name()));
    h->addWidget(l, 1);
    h->addWidget(v);
    w->setObjectName(libelle);
    return w;
}

// Returned as a bare label, not wrapped in a row, because imprimerTicket recognises headings by
// that. The upper case is in the text itself and therefore reaches the paper, unlike the colour
// and margins of the style sheet.
QLabel* titreSectionTicket(const QString& texte)
{
    auto* t = new QLabel(texte.toUpper());
    definirRoleTexte(t, "titre");
    t->setStyleSheet(QStringLiteral("color: %1; margin-top: 14px; margin-bottom: 4px;").arg(paletteCorvelle().primaire.name()));
    return t;
}

} // namespace

QString formaterMontantTicket(double montant)
{
    // Matches the empty places inside the number that have a multiple of three digits to their
    // right: 1234567 becomes "1 234 567". \B rules out the place between a minus sign and the
    // first digit, so -100000 gives "-100 000" and not "- 100 000".
    static const QRegularExpression milliers(QStringLiteral("\\B(?=(\\d{3})+(?!\\d))"));
    QString chiffres = QString::number(qint64(arrondir(montant, 0)));
    chiffres.replace(milliers, QStringLiteral(" "));
    return chiffres + u' ' + ContexteDevises::instance().codeBase();
}

void imprimerTicket(QWidget* ticket, QPrinter& imprimante)
{
    // The ticket's lines as text on an 80 mm page: titles, then label and value.
    struct Ligne {
        QString gauche, droite;
        bool titre;
    };
    QList<Ligne> lignes;
    QLayout* disposition = ticket->layout();
    // A ticket without a layout gives no lines. Items that hold no widget, such as the final
    // stretch, are passed over.
    for (int i = 0; disposition && i < disposition->count(); ++i) {
        QWidget* w = disposition->itemAt(i)->widget();
        if (auto* l = qobject_cast<QLabel*>(w)) {
            lignes.append({l->text(), QString(), true});
        } else if (w) {
            const QList<QLabel*> textes = w->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
            // A row with any other number of direct labels is left out of the print, so a new kind
            // of row needs its own case here.
            if (textes.size() == 2)
                lignes.append({textes.at(0)->text(), textes.at(1)->text(), false});
        }
    }
    constexpr double largeur = 226.7716535433071; // 80 mm in points
    constexpr double marge = 11.338582677165356;  // 4 mm
    constexpr double pas = 13;
    // At 72 dots per inch one device unit is one point, which lets the widths, margins and line
    // step above serve directly as painter coordinates.
    imprimante.setResolution(72);
    imprimante.setFullPage(true);
    // The page is as long as its text: 20 lines give 2 × 11.34 + 13 × 21, about 296 points. The
    // spare step and the lower margin absorb the 4 points that each heading adds below; the
    // dialog's four headings take 16 of about 24. This layout replaces the paper chosen in the
    // print dialog, and it must be set before the painter starts.
    imprimante.setPageLayout(QPageLayout(QPageSize(QSizeF(largeur, 2 * marge + pas * (lignes.size() + 1)), QPageSize::Point),
                                         QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point));
    QPainter p(&imprimante);
    QFont normal = p.font();
    normal.setPointSizeF(8);
    QFont gras = normal;
    gras.setBold(true);
    double y = marge;
    for (const Ligne& l : lignes) {
        const QRectF zone(marge, y, largeur - 2 * marge, pas);
        p.setFont(l.titre ? gras : normal);
        if (l.titre) {
            // The zone was computed before y moves, so the heading itself is shifted by
            // translated() and the lines after it by y.
            y += l.gauche.isEmpty() ? 0 : 4;
            p.drawText(zone.translated(0, 4), Qt::AlignLeft | Qt::AlignVCenter, l.gauche);
        } else {
            p.drawText(zone, Qt::AlignLeft | Qt::AlignVCenter, l.gauche);
            p.drawText(zone, Qt::AlignRight | Qt::AlignVCenter, l.droite);
        }
        y += pas;
    }
}

TicketFermetureSession::TicketFermetureSession(RapportFermetureSession rapport, QWidget* parent)
    : QDialog(parent), rapport_(std::move(rapport))
{
    setObjectName(QStringLiteral("ticketFermetureSession"));
    // Bound to the member, since the constructor's parameter has already been moved from.
    const RapportFermetureSession& r = rapport_;
    setWindowTitle(traduire(QStringLiteral("Ticket X — session ")) + r.numero.value_or(QString::number(r.sessionId)));
    setFixedWidth(420);
    auto* corps = new QWidget;
    auto* c = new QVBoxLayout(corps);
    c->setContentsMargins(16, 12, 16, 12);
    c->setSpacing(0);
    // The title is repeated inside the body because printing reads the body and not the window's
    // title bar.
    auto* titre = new QLabel(windowTitle());
    definirRoleTexte(titre, "titreDialogue");
    c->addWidget(titre);
    c->addWidget(ligneTicket(traduire(QStringLiteral("Caissier")), r.vendeur));
    c->addWidget(ligneTicket(traduire(QStringLiteral("Ouverture")), formaterMoment(r.ouverture)));
    c->addWidget(ligneTicket(traduire(QStringLiteral("Fermeture")), formaterMoment(r.fermeture)));
    c->addWidget(ligneTicket(traduire(QStringLiteral("Nombre de ventes")), QString::number(r.nombreVentes)));
    c->addWidget(titreSectionTicket(traduire(QStringLiteral("Ventes par catégorie"))));
    for (const auto& [libelle, total] : r.totauxParCategorie)
        c->addWidget(ligneTicket(libelle, formaterMontantTicket(total)));
    c->addWidget(titreSectionTicket(traduire(QStringLiteral("Ventes par mode de paiement"))));
    // Stored payment modes show as their labels.
    for (const auto& [mode, total] : r.totauxParMode)
        c->addWidget(ligneTicket(libelleModePaiement(mode), formaterMontantTicket(total)));
    c->addWidget(titreSectionTicket(traduire(QStringLiteral("Caisse"))));
    c->addWidget(ligneTicket(traduire(QStringLiteral("Chiffre d'affaires")), formaterMontantTicket(r.chiffreAffaires), true));
    c->addWidget(ligneTicket(traduire(QStringLiteral("Ventes en espèces")), formaterMontantTicket(r.especesNettes)));
    // A credit sale brought in no money: the evening count looks for it on its own line, as the session detail does.
    c->addWidget(ligneTicket(traduire(QStringLiteral("Ventes électroniques")), formaterMontantTicket(r.ventesHorsEspeces - r.ventesCredit)));
    // Credit has been taken out of the line above, so the two add up to the non-cash sales: 30 000
    // with 10 000 on credit shows 20 000 and then 10 000.
    if (r.ventesCredit != 0)
        c->addWidget(ligneTicket(traduire(QStringLiteral("Ventes à crédit")), formaterMontantTicket(r.ventesCredit)));
    c->addWidget(ligneTicket(traduire(QStringLiteral("Fond de caisse initial")), formaterMontantTicket(double(r.fondCaisse))));
    // The drawer's other movements, shown when the session had some: the expected cash counts them.
    const std::pair<const char*, double> mouvements[] = {{"Créances encaissées (espèces)", r.creancesEspeces},
                                                         {"Fournisseurs payés (espèces)", -r.fournisseursEspeces},
                                                         {"Versements", -r.versements},
                                                         {"Remboursements (espèces)", -r.remboursements},
                                                         {"Paiements fournisseurs annulés (espèces)", r.retoursFournisseurs}};
    // The table already carries the signs, outgoing cash being negated, so a deposit of 5 000
    // reads "-5 000". Its labels are UTF-8 literals and are translated here, row by row.
    for (const auto& [libelle, montant] : mouvements)
        if (montant != 0)
            c->addWidget(ligneTicket(traduire(QString::fromUtf8(libelle)), formaterMontantTicket(montant)));
    c->addWidget(ligneTicket(traduire(QStringLiteral("Total théorique en caisse")), formaterMontantTicket(r.especesAttendues), true));
    c->addWidget(ligneTicket(traduire(QStringLiteral("Montant déclaré")), formaterMontantTicket(r.montantDeclare), true));
    // A surplus is shown as a warning and a shortage as an error; exactly 0 is needed for the
    // success colour.
    const QColor couleur = r.ecart == 0 ? couleurSucces() : r.ecart > 0 ? couleurAvertissement() : couleurErreur();
    auto* ecart = ligneTicket(traduire(QStringLiteral("Écart")), formaterMontantTicket(r.ecart), true, couleur);
    // Replaces the translated label as object name, giving this row a name that does not depend on
    // the language.
    ecart->setObjectName(QStringLiteral("ecart"));
    ecart->setProperty("couleurEcart", couleur);
    c->addWidget(ecart);
    c->addStretch(1);

    auto* defile = new QScrollArea;
    defile->setWidgetResizable(true);
    defile->setFrameShape(QFrame::NoFrame);
    defile->setWidget(corps);
    auto* fermer = new QPushButton(traduire(QStringLiteral("Fermer")));
    definirRoleBouton(fermer, RoleBouton::Plein);
    connect(fermer, &QPushButton::clicked, this, &QDialog::accept);
    auto* imprimer = new QPushButton(traduire(QStringLiteral("Imprimer")));
    imprimer->setObjectName(QStringLiteral("imprimerTicket"));
    definirRoleBouton(imprimer, RoleBouton::Contour);
    // The body belongs to the scroll area and so to this dialog, which keeps the captured pointer
    // valid for as long as the button can be clicked.
    connect(imprimer, &QPushButton::clicked, this, [this, corps] {
        QPrinter imprimante(QPrinter::HighResolution);
        imprimante.setDocName(windowTitle());
        QPrintDialog choix(&imprimante, this);
        if (choix.exec() == QDialog::Accepted)
            imprimerTicket(corps, imprimante);
    });
    auto* boutons = new QDialogButtonBox;
    boutons->addButton(imprimer, QDialogButtonBox::ActionRole);
    boutons->addButton(fermer, QDialogButtonBox::AcceptRole);
    auto* v = new QVBoxLayout(this);
    v->addWidget(defile, 1);
    v->addWidget(boutons);
    resize(420, 600);
}
