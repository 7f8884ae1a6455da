/*
 * Builds a paged, filterable list of client or supplier settlements, with a receipt, a
 * cancellation and an export. The filters and the page number live in members; the controls change
 * them and then call charger(), which reads one page through the service, stores its rows, sum and
 * count, and redraws through afficher(). A cancellation passes through a confirmation dialog and
 * ends in the same reading, so rows, total and footer come from the service and are not adjusted
 * locally.
 */
#include "treasury/ecrans/ecran_reglements.h"

#include "core/valeurs/formats_affichage.h"
#include "core/donnees/async.h"
#include "core/valeurs/contexte_devises.h"
#include "core/donnees/executer_action.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/langue/traduction.h"
#include "kit/composants/bouton_export.h"
#include "kit/composants/boutons_confirmes.h"
#include "kit/composants/choix_jour.h"
#include "kit/composants/dialogue_alerte.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/pages_etat.h"
#include "kit/composants/plage_dates.h"
#include "kit/composants/style_application.h"
#include "kit/composants/boutons.h"
#include "treasury/ecrans/apercu_recu_reglement.h"
#include "treasury/ecrans/outils_ecrans_tresorerie.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

// The widgets must exist before the first charger(), because afficher() writes to total_,
// periode_, the footer and the arrows without testing them for null.
EcranReglements::EcranReglements(bool estClient, bool peutRegler, QWidget* parent, BaseDonnees& base)
    : QWidget(parent), estClient_(estClient), peutRegler_(peutRegler), base_(base), service_(base)
{
    setObjectName(estClient ? QStringLiteral("ecranReglementsClients") : QStringLiteral("ecranReglementsFournisseurs"));
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(16, 16, 16, 16);
    auto* barre = new QHBoxLayout();
    mode_ = new QComboBox();
    mode_->setObjectName(QStringLiteral("mode"));
    mode_->setFixedWidth(220);
    mode_->setToolTip(traduire(QStringLiteral("Mode de paiement")));
    mode_->addItem(traduire(QStringLiteral("Tous les modes")), QVariant());
    // activated is emitted when the user picks an entry, not when code adds one, so filling the
    // box later starts no reading. The first entry carries an invalid QVariant, which becomes
    // nullopt: no filter on the mode.
    connect(mode_, &QComboBox::activated, this, [this] {
        const QVariant v = mode_->currentData();
        filtre_ = v.isValid() ? std::optional<QString>(v.toString()) : std::nullopt;
        page_ = 0;
        charger();
    });
    barre->addWidget(mode_);
    periode_ = bouton(traduire(QStringLiteral("Période")), RoleBouton::Contour, [this] {
        choisirPlageDates(this, premierJourChoix, dernierJourChoix, QDate::currentDate(), QDate::currentDate(),
                          [this](const QDate& debut, const QDate& fin) {
                              // Both bounds are set together and cleared together, which is why
                              // afficher() can test du_ alone to know whether a period is active.
                              // The page returns to 0 because page 4 of the former selection may
                              // not exist in the new one.
                              du_ = debut.toString(QStringLiteral("yyyy-MM-dd"));
                              au_ = fin.toString(QStringLiteral("yyyy-MM-dd"));
                              page_ = 0;
                              charger();
                          });
    }, iconeKit(IconeKit::Calendrier));
    periode_->setObjectName(QStringLiteral("periode"));
    barre->addWidget(periode_);
    effacerPeriode_ = boutonIcone(iconeKit(IconeKit::Effacer), traduire(QStringLiteral("Effacer")), [this] {
        du_.reset();
        au_.reset();
        page_ = 0;
        charger();
    });
    effacerPeriode_->hide();
    barre->addWidget(effacerPeriode_);
    barre->addWidget(new BoutonExport([this] { return exporter(); }));
    barre->addStretch(1);
    total_ = new QLabel();
    total_->setObjectName(QStringLiteral("total"));
    QFont f = total_->font();
    f.setBold(true);
    total_->setFont(f);
    barre->addWidget(total_);
    colonne->addLayout(barre);

    // No bounds are tested here; afficher() disables the arrow at either end of the pages instead.
    const CorpsPagine corps = ajouterCorpsPagine(lecture_, this, colonne, [this](int sens) {
        page_ += sens;
        charger();
    });
    colonneLignes_ = corps.lignes;
    pied_ = corps.pages.pied;
    precedent_ = corps.pages.precedent;
    suivant_ = corps.pages.suivant;

    // The modes are read apart from the settlements, so neither waits for the other. If this
    // reading fails the error is dropped and the box offers just "Tous les modes". The name is
    // translated for display, while the code is the value sent as the filter.
    executerAsync(
        this, [s = service_]() mutable { return s.listerModesPaiement(); },
        [this](const QList<ModeReglement>& modes) {
            for (const ModeReglement& m : modes)
                mode_->addItem(traduire(m.nom), m.code);
        },
        [](std::exception_ptr) {});
    charger();
}

void EcranReglements::charger()
{
    // Service, filters and page are captured by value, so the reading works on a snapshot and a
    // filter changed meanwhile cannot alter it halfway.
    lecture_.lire(
        this,
        [s = service_, c = estClient_, du = du_, au = au_, m = filtre_, p = page_]() mutable {
            return s.listerReglements(c, du, au, m, p, taillePage);
        },
        [this](const PageReglements& p) {
            lignes_ = p.reglements;
            somme_ = p.somme;
            nombre_ = p.total;
        },
        [this] {
            afficher();
            Q_EMIT charge();
        });
}

void EcranReglements::afficher()
{
    // Total, period and footer are refreshed before the early return below, so they stay current
    // even when an empty result or an error takes the place of the rows.
    total_->setText(traduire(QStringLiteral("Total : ")) + formaterMontantAvecCode(somme_));
    periode_->setText(du_ ? formaterMoment(*du_) + QStringLiteral(" → ") + formaterMoment(au_.value_or(QString())) : traduire(QStringLiteral("Période")));
    effacerPeriode_->setVisible(bool(du_));
    // Division rounded up: 61 settlements at 30 a page give (61 + 29) / 30 = 3 pages. None at all
    // gives 29 / 30 = 0, raised to 1 so that the footer reads 1/1. page_ counts from zero, hence
    // the + 1 where it is shown or compared.
    const qint64 pages = std::max<qint64>(1, (nombre_ + taillePage - 1) / taillePage);
    pied_->setText(QString::number(nombre_) + traduire(QStringLiteral(" règlement(s)  •  page ")) + QString::number(page_ + 1) + u'/'
                   + QString::number(pages));
    precedent_->setEnabled(page_ > 0);
    suivant_->setEnabled(page_ + 1 < pages);
    if (lecture_.montrer(lecture_.etat().erreur || lignes_.isEmpty(), traduire(QStringLiteral("Aucun règlement."))))
        return;
    viderColonne(colonneLignes_);
    for (const LigneReglement& l : lignes_) {
        auto* ligne = new QWidget();
        ligne->setObjectName(QStringLiteral("ligneReglement"));
        auto* h = new QHBoxLayout(ligne);
        auto* textes = new QVBoxLayout();
        auto* titre = new QLabel(l.tiers + QStringLiteral("  —  ") + formaterMontantAvecCode(l.montant));
        QFont f = titre->font();
        f.setBold(true);
        titre->setFont(f);
        textes->addWidget(titre);
        QString sous = l.code + QStringLiteral("  •  ") + (estClient_ ? traduire(QStringLiteral("vente")) : QStringLiteral("BL")) + u' '
                       + l.piece + QStringLiteral("  •  ") + formaterMoment(l.datePaiement.value_or(QString())) + QStringLiteral("  •  ") + traduire(l.mode);
        // An absent or empty reference is left out together with its separator, whereas an absent
        // date or user leaves an empty place between separators.
        if (l.reference && !l.reference->isEmpty())
            sous += QStringLiteral("  •  ") + *l.reference;
        sous += QStringLiteral("  •  ") + l.utilisateur.value_or(QString());
        auto* sousTitre = new QLabel(sous);
        sousTitre->setObjectName(QStringLiteral("sousTitre"));
        definirRoleTexte(sousTitre, "secondaire");
        textes->addWidget(sousTitre);
        h->addLayout(textes, 1);
        auto* recu = boutonIcone(iconeKit(IconeKit::Fichier), traduire(QStringLiteral("Reçu")),
                                 [this, id = l.id] { afficherRecuReglement(this, base_, estClient_, id); });
        recu->setObjectName(QStringLiteral("recu"));
        h->addWidget(recu);
        // The whole settlement is copied into the callback, because a later reading replaces
        // lignes_ and a reference to its element would dangle.
        auto* annuler = new BoutonIconeConfirme(iconeKit(IconeKit::Actualiser, couleurErreur()), traduire(QStringLiteral("Annuler")),
                                                [this, l] { annulerReglement(l); });
        annuler->setObjectName(QStringLiteral("annuler"));
        annuler->setEnabled(peutRegler_);
        h->addWidget(annuler);
        colonneLignes_->addWidget(ligne);
        auto* trait = new QFrame();
        trait->setFrameShape(QFrame::HLine);
        colonneLignes_->addWidget(trait);
    }
    colonneLignes_->addStretch(1);
}

// open() returns at once, so the cancellation itself runs in the accepted handler. That handler
// captures the id and not `ligne`, a reference that may no longer be valid when the user answers.
// The list is read again whatever boolean the action reports.
void EcranReglements::annulerReglement(const LigneReglement& ligne)
{
    auto* d = new DialogueAlerte(this);
    d->setObjectName(QStringLiteral("confirmationAnnulationReglement"));
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->definirTitre(traduire(QStringLiteral("Annuler ce règlement ?")));
    auto* texte = new QLabel(ligne.code + QStringLiteral(" — ") + formaterMontantAvecCode(ligne.montant) + u'\n'
                             + traduire(QStringLiteral("Le montant sera rendu à la pièce et l'écriture comptable contre-passée.")));
    texte->setWordWrap(true);
    d->definirContenu(texte);
    d->definirActions({bouton(traduire(QStringLiteral("Non")), RoleBouton::Texte, [d] { d->reject(); }),
                       bouton(traduire(QStringLiteral("Annuler le règlement")), RoleBouton::Plein, [d] { d->accept(); })});
    connect(d, &QDialog::accepted, this, [this, id = ligne.id] {
        executerAction(
            this, [s = service_, id, c = estClient_]() mutable { return c ? s.annulerPaiementClient(id) : s.annulerPaiementFournisseur(id); },
            [this](bool) { charger(); });
    });
    dialogue_ = d;
    d->open();
}

// Takes the rows held in lignes_, so at most the page last read and not the whole selection. The
// cells must follow the order of the headings; the amount is passed unformatted and absent
// optional values become empty text.
TableauExport EcranReglements::exporter() const
{
    TableauExport t;
    t.titre = estClient_ ? QStringLiteral("Règlements clients") : QStringLiteral("Règlements fournisseurs");
    t.entetes = {QStringLiteral("Code"), estClient_ ? QStringLiteral("Client") : QStringLiteral("Fournisseur"),
                 QStringLiteral("Pièce"), QStringLiteral("Mode"), QStringLiteral("Référence"), QStringLiteral("Montant"),
                 QStringLiteral("Date"), QStringLiteral("Utilisateur")};
    for (const LigneReglement& l : lignes_)
        t.lignes.append({l.code, l.tiers, l.piece, l.mode, l.reference.value_or(QString()), l.montant,
                         l.datePaiement.value_or(QString()), l.utilisateur.value_or(QString())});
    return t;
}
