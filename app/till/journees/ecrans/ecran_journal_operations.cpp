/*
 * Lets the user search money operations by period, text fields and drop-down choices, then shows
 * the matches twenty at a time. A search copies the filter values out of the widgets, hands them
 * to the service through lecture_, stores the whole result in operations_ and redraws. Turning a
 * page redraws from that same list without another query. The period and the Rechercher button put
 * page_ back to zero before loading, because the new result may have fewer pages than the old one.
 * The constructor starts the first reads itself, so the widgets they use have to exist by then.
 */
#include "till/journees/ecrans/ecran_journal_operations.h"

#include "core/valeurs/formats_affichage.h"
#include "core/donnees/async.h"
#include "core/valeurs/contexte_devises.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/langue/traduction.h"
#include "kit/composants/choix_jour.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/pages_etat.h"
#include "kit/composants/style_application.h"
#include "kit/composants/boutons.h"
#include "kit/composants/listes_cartes.h"
#include "till/journees/ecrans/lecture_ecran.h"
#include "till/journees/services/filtre_periode.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The label is both placeholder and tooltip: once text is typed the placeholder disappears, and
// the tooltip still tells which field this is. The widget has no parent until a layout takes it.
QLineEdit* champ(const QString& libelle, const char* nom)
{
    auto* c = new QLineEdit;
    c->setObjectName(QString::fromLatin1(nom));
    c->setPlaceholderText(libelle);
    c->setToolTip(libelle);
    c->setFixedWidth(150);
    return c;
}

// Division rounded up, with a floor of one page so that an empty result still reads "1/1". For 0
// rows 19/20 gives 0, raised to 1; 20 rows give 39/20 = 1; 21 rows give 40/20 = 2.
int nombrePages(qsizetype n) { return int(std::max<qsizetype>(1, (n + EcranJournalOperations::taillePage - 1) / EcranJournalOperations::taillePage)); }

} // namespace

EcranJournalOperations::EcranJournalOperations(QWidget* parent) : EcranJournalOperations(BaseDonnees::instance(), parent) {}

EcranJournalOperations::EcranJournalOperations(BaseDonnees& base, QWidget* parent)
    : QWidget(parent), service_(std::make_shared<ServiceBrouillardCaisse>(base))
{
    setObjectName(QStringLiteral("ecranJournalOperations"));
    const QDate aujourdhui = QDate::currentDate();
    // The default range runs from the first of the current month to today, so a screen opened on
    // the 17th covers 17 days.
    debut_ = QDate(aujourdhui.year(), aujourdhui.month(), 1);
    fin_ = aujourdhui;
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(16, 16, 16, 16);
    v->setSpacing(12);
    // The bar on two lines (spacing 12, line spacing 8).
    auto* barre = new QWidget;
    auto* lignesBarre = new QVBoxLayout(barre);
    lignesBarre->setContentsMargins(0, 0, 0, 0);
    lignesBarre->setSpacing(8);
    auto* h = new QHBoxLayout;
    h->setSpacing(12);
    auto* h2 = new QHBoxLayout;
    h2->setSpacing(12);
    lignesBarre->addLayout(h);
    lignesBarre->addLayout(h2);
    periode_ = new QPushButton(iconeKit(IconeKit::Calendrier), QString());
    periode_->setObjectName(QStringLiteral("periode"));
    definirRoleBouton(periode_, RoleBouton::Contour);
    connect(periode_, &QPushButton::clicked, this, [this] {
        // The picker calls back later, when this screen may already be gone. The QPointer becomes
        // null on destruction, so the callback then does nothing instead of using a dangling
        // pointer.
        QPointer<EcranJournalOperations> garde(this);
        choisirPlageJours(window(), traduire(QStringLiteral("Période")), debut_, fin_, [garde](const QDate& d, const QDate& f) {
            if (garde)
                garde->definirPeriode(d, f);
        });
    });
    h->addWidget(periode_);
    operation_ = new QComboBox;
    operation_->setObjectName(QStringLiteral("operation"));
    operation_->setFixedWidth(200);
    // An invalid QVariant as item data means "no filter"; chargerOperations turns it into nullopt.
    // The other items carry the code given to the service, which stays the same whatever language
    // the label is shown in.
    operation_->addItem(traduire(QStringLiteral("Toutes")), QVariant());
    operation_->addItem(traduire(QStringLiteral("Ventes")), QStringLiteral("vente"));
    operation_->addItem(traduire(QStringLiteral("Encaissements clients")), QStringLiteral("encaissement_client"));
    operation_->addItem(traduire(QStringLiteral("Paiements fournisseurs")), QStringLiteral("paiement_fournisseur"));
    operation_->addItem(traduire(QStringLiteral("Versements")), QStringLiteral("versement"));
    operation_->addItem(traduire(QStringLiteral("Remboursements")), QStringLiteral("remboursement"));
    h->addWidget(operation_);
    reference_ = champ(traduire(QStringLiteral("Référence")), "reference");
    tiers_ = champ(traduire(QStringLiteral("Tiers")), "tiers");
    mode_ = champ(traduire(QStringLiteral("Mode exact")), "modeExact");
    h->addWidget(reference_);
    h->addWidget(tiers_);
    h->addWidget(mode_);
    utilisateur_ = new QComboBox;
    utilisateur_->setObjectName(QStringLiteral("utilisateur"));
    utilisateur_->setFixedWidth(190);
    utilisateur_->addItem(traduire(QStringLiteral("Tous")), QVariant());
    h->addStretch(1);
    h2->addWidget(utilisateur_);
    caisse_ = new QComboBox;
    caisse_->setObjectName(QStringLiteral("caisse"));
    caisse_->setFixedWidth(150);
    caisse_->addItem(traduire(QStringLiteral("Toutes")), QVariant());
    caisse_->addItem(traduire(QStringLiteral("Standard")), QStringLiteral("caisse"));
    caisse_->addItem(traduire(QStringLiteral("Resto")), QStringLiteral("resto"));
    h2->addWidget(caisse_);
    auto* rechercher = bouton(traduire(QStringLiteral("Rechercher")), RoleBouton::Plein, [this] {
        page_ = 0;
        chargerOperations();
    }, iconeKit(IconeKit::Recherche, paletteCorvelle().surPrimaire));
    rechercher->setObjectName(QStringLiteral("rechercher"));
    h2->addWidget(rechercher);
    h2->addStretch(1);
    v->addWidget(barre);
    defile_ = lecture_.ajouterDefilement();
    v->addWidget(carte(lecture_.pile()), 1);
    const BarrePages pages = barrePages(this, [this](int sens) { allerPage(page_ + sens); });
    pied_ = pages.pied;
    precedente_ = pages.precedent;
    suivante_ = pages.suivant;
    v->addLayout(pages.ligne);
    // Started last because the answers touch the drop-downs, the pager and the scroll area built
    // above. The two reads are independent: the list does not wait for the user names, since
    // "Tous" is already selected.
    chargerUtilisateursFiltre();
    chargerOperations();
}

// Fills the user filter after its "Tous" entry. If the read fails the error is dropped and the
// filter simply keeps that single entry, without disturbing the list of operations.
void EcranJournalOperations::chargerUtilisateursFiltre()
{
    // The job holds a plain reference to the database and not the service, so the database object
    // has to outlive the read.
    BaseDonnees& base = service_->base();
    executerAsync(
        this, [&base] { return base.requete(QStringLiteral("SELECT id, name, username FROM users ORDER BY name")); },
        [this](Lignes lignes) {
            for (const Ligne& l : lignes) {
                const qint64 id = lireEntier(l.valeur(u"id"));
                // The label falls back from name to username to the id: user 7 with both texts
                // empty appears as "#7". The id is the item data, so the shortened label has no
                // effect on the filter.
                QString libelle = l.texte(u"name");
                if (libelle.isEmpty())
                    libelle = l.texte(u"username");
                if (libelle.isEmpty())
                    libelle = u'#' + QString::number(id);
                utilisateur_->addItem(utilisateur_->fontMetrics().elidedText(libelle, Qt::ElideRight, 160), id);
            }
        },
        [](std::exception_ptr) {});
}

void EcranJournalOperations::definirPeriode(const QDate& debut, const QDate& fin)
{
    debut_ = debut;
    fin_ = fin;
    page_ = 0;
    chargerOperations();
}

void EcranJournalOperations::allerPage(int page)
{
    // Refuses pages outside the list, which lets the pager buttons pass page_ plus or minus one
    // unchecked. With 45 operations there are 3 pages, so 0 to 2 are accepted and 3 is ignored.
    if (page < 0 || page >= nombrePages(operations_.size()))
        return;
    page_ = page;
    afficher();
}

void EcranJournalOperations::chargerOperations()
{
    auto service = service_;
    // Everything the query needs is copied into locals here, on the interface thread, because
    // widgets must not be read from another one. The [=] lambda uses these copies alone, and its
    // shared_ptr keeps the service alive until the query ends.
    const QDate d = debut_, f = fin_;
    const QString mode = mode_->text().trimmed(), ref = reference_->text().trimmed(), tiers = tiers_->text().trimmed();
    // Gives nullopt for an entry without data and the entry's code otherwise.
    auto choix = [](QComboBox* c) {
        const QVariant v = c->currentData();
        return v.isValid() ? std::optional(v.toString()) : std::nullopt;
    };
    const auto type = choix(caisse_);
    const auto op = choix(operation_);
    const QVariant u = utilisateur_->currentData();
    // Handled apart from choix because the user filter is a numeric id and not a text code.
    const std::optional<qint64> utilisateur = u.isValid() ? std::optional(u.toLongLong()) : std::nullopt;
    lecture_.lire(
        this, [=] { return service->rechercherOperations(d, f, mode, ref, tiers, type, op, utilisateur); },
        [this](QList<MouvementCaisse> r) {
            operations_ = std::move(r);
        },
        [this] { afficher(); });
}

void EcranJournalOperations::afficher()
{
    periode_->setText(formaterMoment(debut_.toString(Qt::ISODate)) + QStringLiteral(" → ") + formaterMoment(fin_.toString(Qt::ISODate)));
    const int pages = nombrePages(operations_.size());
    // The count, page number and arrows are set before the state test below, so they are up to
    // date even when no rows are drawn; an empty result shows page 1/1 with both arrows disabled.
    pied_->setText(QString::number(operations_.size()) + traduire(QStringLiteral(" mouvement(s)  •  page ")) + QString::number(page_ + 1)
                   + u'/' + QString::number(pages));
    precedente_->setEnabled(page_ >= 1);
    suivante_->setEnabled(page_ + 1 < pages);
    // A true result means a state page has taken the place of the rows, so there is nothing to
    // build.
    if (lecture_.montrer(lecture_.etat().erreur || operations_.isEmpty(), traduire(QStringLiteral("Aucun mouvement."))))
        return;
    auto* contenu = new QWidget;
    contenu->setObjectName(QStringLiteral("lignes"));
    auto* lv = new QVBoxLayout(contenu);
    lv->setSpacing(0);
    // The last page may be short: with 45 operations and page_ at 2, the loop runs from 40 to
    // min(45, 60), drawing 5 rows.
    const qsizetype fin = std::min<qsizetype>(operations_.size(), qsizetype(page_ + 1) * taillePage);
    for (qsizetype i = qsizetype(page_) * taillePage; i < fin; ++i) {
        const MouvementCaisse& m = operations_[i];
        // The line goes before each row except the first of the page, so none hangs at the top or
        // bottom.
        if (i > qsizetype(page_) * taillePage) {
            auto* trait = new QFrame;
            trait->setProperty("role", "separateurLigne");
            lv->addWidget(trait);
        }
        // Only "encaissement" counts as money in, with a plus sign and the success colour. Any
        // other value is drawn as money out, with a minus sign and the error colour.
        const bool entree = m.sens == QLatin1String("encaissement");
        const QColor couleur = entree ? couleurSucces() : couleurErreur();
        auto* ligne = new QWidget;
        ligne->setProperty("operation", true);
        auto* h = new QHBoxLayout(ligne);
        h->setContentsMargins(12, 6, 12, 6);
        auto* icone = new QLabel;
        icone->setPixmap(iconeTraces(entree ? QByteArray(R"(<path d="M17 7L7 17M7 9v8h8"/>)")
                                            : QByteArray(R"(<path d="M7 17L17 7M9 7h8v8"/>)"), couleur).pixmap(20, 20));
        h->addWidget(icone);
        auto* textes = new QVBoxLayout;
        textes->addWidget(new QLabel(traduire(m.libelle) + u' ' + m.reference + QStringLiteral("  —  ") + traduire(m.tiers)));
        auto* sous = new QLabel(formaterMoment(m.date.value_or(QString())) + QStringLiteral("  •  ") + texteModesMouvement(m)
                                + QStringLiteral("  •  ") + m.utilisateur);
        definirRoleTexte(sous, "secondaire");
        textes->addWidget(sous);
        h->addLayout(textes, 1);
        auto* montant = new QLabel((entree ? u'+' : u'-') + formaterMontant(m.montant));
        montant->setStyleSheet(QStringLiteral("font-weight: bold; color: %1;").arg(couleur.name()));
        h->addWidget(montant);
        lv->addWidget(ligne);
    }
    // Takes up the spare height, so a short page keeps its rows at the top.
    lv->addStretch(1);
    // QScrollArea takes ownership and deletes the widget it held before, which frees the rows of
    // the previous page.
    defile_->setWidget(contenu);
}
