/*
 * Shows invoiced restaurant sales and the credit notes already issued, in two tabs, and lets the
 * user issue a credit note for one article of a sale. One background read fills both lists, and
 * the content is built from those stored lists. Opening a sale loads its articles into a dialog;
 * choosing an article closes it and leads to a second dialog that asks for the reason. Confirming
 * there sends the request, and the screen then reloads on success and on failure. The search text
 * and the current tab are kept in members so that rebuilt content can restore them.
 */
#include "restaurant/ecrans/ecran_avoirs_resto.h"

#include "core/valeurs/formats_affichage.h"
#include "core/donnees/async.h"
#include "core/valeurs/contexte_devises.h"
#include "core/donnees/erreur_metier.h"
#include "core/session/etat_session.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/langue/traduction.h"
#include "kit/composants/dialogue_alerte.h"
#include "kit/composants/icones_kit.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Adds the base currency code to the formatted amount. Places that call formaterMontant directly
// show the number without a currency.
QString montant(double v)
{
    return formaterMontant(v) + u' ' + ContexteDevises::instance().codeBase();
}

} // namespace

EcranAvoirsResto::EcranAvoirsResto(QWidget* parent, BaseDonnees& base) : OngletParametres(parent), service_(base)
{
    setObjectName(QStringLiteral("ecranAvoirsResto"));
    // The read has to be defined before demarrer is called, so that there is something to run when
    // the screen starts.
    lireSelonRecherche();
    demarrer();
}

// The read works on copies of the service and the search text, not on the widget's members. The
// search text is therefore frozen when the read is defined: changing recherche_ later has no
// effect until this method runs again.
void EcranAvoirsResto::lireSelonRecherche()
{
    definirLecture(
        [s = service_, r = recherche_]() mutable { return Donnees{s.listerVentesFacturees(r), s.listerAvoirs()}; },
        [this](Donnees d) {
            // Both lists come from the same read and are replaced together. They are moved, since
            // the received data is not used afterwards.
            ventes_ = std::move(d.ventes);
            avoirs_ = std::move(d.avoirs);
        });
}

void EcranAvoirsResto::rechercher(const QString& texte)
{
    // The order matters: the text is stored, the read is redefined with it, and only then is the
    // reload requested. Reloading without the middle step would repeat the previous search.
    recherche_ = texte;
    lireSelonRecherche();
    recharger();
}

QWidget* EcranAvoirsResto::construireContenu()
{
    auto* onglets = new QTabWidget();
    onglets->setObjectName(QStringLiteral("onglets"));

    auto* pageVentes = new QWidget();
    auto* colonne = colonnePage(pageVentes, 10);
    // The field starts with the stored search text, so it still shows the active filter after the
    // content is rebuilt.
    auto* recherche = champSaisie(traduire(QStringLiteral("N° de ticket ou de vente")), recherche_);
    recherche->setObjectName(QStringLiteral("recherche"));
    recherche->setMaximumWidth(260);
    // The search starts when Enter is pressed, not at each keystroke, so typing alone triggers no
    // read.
    connect(recherche->ligne(), &QLineEdit::returnPressed, this, [this, recherche] { rechercher(recherche->texte()); });
    colonne->addWidget(recherche);
    colonne->addWidget(carteListe(int(ventes_.size()), [this](int i) -> QWidget* {
        // The sale is copied, and the button's handler keeps its own copy, so a click does not
        // depend on the index still being valid in ventes_.
        const VenteFacturee v = ventes_.at(i);
        // A sale with no table number is shown as takeaway. The value is dereferenced only in the
        // branch where it is present.
        QString sous = formaterMoment(v.dateValidation) + (v.numeroTable ? QStringLiteral(" • Table ") + *v.numeroTable
                                                         : QStringLiteral(" • ") + traduire(QStringLiteral("À emporter")));
        if (v.avoirs > 0)
            sous += QStringLiteral(" • ") + traduire(QStringLiteral("Avoirs : ")) + formaterMontant(v.avoirs);
        auto* ouvrir = boutonIcone(iconeKit(IconeKit::Suivant), traduire(QStringLiteral("Ouvrir")), [this, v] { ouvrirVenteFacturee(v); });
        ouvrir->setObjectName(QStringLiteral("ouvrirVente"));
        return ligneReglage(iconeTete(iconeKit(IconeKit::Fichier)), v.numTicket + QStringLiteral(" — ") + montant(v.totalVente), sous,
                            {ouvrir});
    }, traduire(QStringLiteral("Aucune vente facturée."))), 1);
    onglets->addTab(pageVentes, traduire(QStringLiteral("Ventes facturées")));

    auto* pageAvoirs = new QWidget();
    auto* c2 = colonnePage(pageAvoirs, 10);
    c2->addWidget(carteListe(int(avoirs_.size()), [this](int i) -> QWidget* {
        // The ticket number is optional on a credit note; the sale id takes its place when it is
        // missing, and a missing author leaves an empty text.
        const AvoirResto a = avoirs_.at(i);
        return ligneReglage(iconeTete(iconeKit(IconeKit::Fichier)),
                            traduire(QStringLiteral("Vente ")) + a.numTicket.value_or(QString::number(a.venteId)) + QStringLiteral(" — ")
                                + montant(a.montant),
                            formaterMoment(a.date) + QStringLiteral(" • ") + a.motif + QStringLiteral(" • ") + a.auteur.value_or(QString()), {});
    }, traduire(QStringLiteral("Aucun avoir émis."))), 1);
    onglets->addTab(pageAvoirs, traduire(QStringLiteral("Avoirs émis")));
    // The saved tab can be selected only once both pages exist. The signal is connected last
    // because adding the first page to a QTabWidget already changes the current index; connected
    // earlier, it would reset onglet_ to 0.
    onglets->setCurrentIndex(onglet_);
    connect(onglets, &QTabWidget::currentChanged, this, [this](int i) { onglet_ = i; });
    return onglets;
}

// The dialog is built only once the articles have arrived, so a failed read shows a message and
// opens nothing.
void EcranAvoirsResto::ouvrirVenteFacturee(const VenteFacturee& vente)
{
    executerAsync(
        this, [s = service_, id = vente.id]() mutable { return s.listerArticles(id); },
        [this, vente](const QList<ArticleVendu>& articles) {
            auto* d = new DialogueAlerte(this);
            d->setObjectName(QStringLiteral("dialogueVenteFacturee"));
            // The dialog is opened without blocking and outlives this function, so it deletes
            // itself on closing.
            d->setAttribute(Qt::WA_DeleteOnClose);
            d->definirTitre(traduire(QStringLiteral("Vente ")) + vente.numTicket);
            auto* corps = new QWidget();
            corps->setMinimumSize(480, 320);
            auto* l = new QVBoxLayout(corps);
            // The permission is read once and applies to every article in the dialog.
            const bool droit = aLeDroitCourant(QStringLiteral("resto.ventes.generer_avoir"));
            for (const ArticleVendu& a : articles) {
                // The article dialog closes before the reason is asked for, so the two are not
                // stacked. The handler holds copies of the sale and the article, which remain
                // valid after the dialog is gone.
                auto* avoir = bouton(traduire(QStringLiteral("Avoir")), RoleBouton::Tonal, [this, d, vente, a] {
                    d->accept();
                    demanderAvoir(vente, a);
                });
                avoir->setObjectName(QStringLiteral("boutonAvoir"));
                // The button stays visible but disabled without the permission, or when the
                // article's total is zero or negative, as there is then no amount to credit.
                avoir->setEnabled(droit && a.total > 0);
                l->addWidget(ligneReglage(nullptr, a.libelle,
                                          formaterMontant(a.quantite) + QStringLiteral(" × — ") + montant(a.total), {avoir}));
            }
            l->addStretch(1);
            d->definirContenu(corps);
            d->definirActions({bouton(traduire(QStringLiteral("Fermer")), RoleBouton::Texte, [d] { d->reject(); })});
            d->open();
        },
        [this](std::exception_ptr e) { afficherMessageEcran(this, texteErreur(e), true); });
}

void EcranAvoirsResto::demanderAvoir(const VenteFacturee& vente, const ArticleVendu& article)
{
    executerAsync(
        this, [s = service_]() mutable { return s.listerMotifsAnnulation(); },
        [this, vente, article](const QList<MotifAnnulationResto>& motifs) {
            // A credit note needs a reason, so with an empty list no dialog opens. The code below
            // relies on this when it reads the first reason.
            if (motifs.isEmpty())
                return;
            auto* d = new DialogueAlerte(this);
            d->setObjectName(QStringLiteral("dialogueAvoir"));
            d->setAttribute(Qt::WA_DeleteOnClose);
            d->definirTitre(traduire(QStringLiteral("Avoir sur « ")) + article.libelle + QStringLiteral(" » (") + montant(article.total)
                            + QStringLiteral(")"));
            auto* corps = new QWidget();
            corps->setMinimumWidth(380);
            auto* l = new QVBoxLayout(corps);
            // The remaining amount is the sale total less the credit notes already issued, never
            // below zero: 100 with 30 credited shows 70, and 100 with 120 credited shows 0. It is
            // for display; the amount requested further down is the article's total.
            l->addWidget(new QLabel(traduire(QStringLiteral("Vente ")) + vente.numTicket + traduire(QStringLiteral(" — reste avoirable : "))
                                    + montant(std::max(vente.totalVente - vente.avoirs, 0.0))));
            auto* liste = new QComboBox();
            liste->setObjectName(QStringLiteral("motif"));
            for (const MotifAnnulationResto& m : motifs)
                liste->addItem(m.libelle, m.id);
            l->addWidget(new QLabel(traduire(QStringLiteral("Motif *"))));
            l->addWidget(liste);
            auto* detail = champSaisie(traduire(QStringLiteral("Précisez le motif")));
            detail->setObjectName(QStringLiteral("detail"));
            // The box selects its first entry while being filled, before the signal below is
            // connected, so the initial visibility of the detail field has to be set by hand.
            detail->setVisible(motifs.first().estAutre);
            l->addWidget(detail);
            // The index is -1 when nothing is selected, hence the test before the lookup. The
            // handler keeps its own copy of the reasons because the list received here does not
            // outlive this callback.
            connect(liste, &QComboBox::currentIndexChanged, detail,
                    [detail, motifs](int i) { detail->setVisible(i >= 0 && motifs.at(i).estAutre); });
            d->definirContenu(corps);
            auto* generer = bouton(traduire(QStringLiteral("Générer l'avoir")), RoleBouton::Plein, [this, d, liste, detail, vente, article] {
                // The text and the reason id are read before the dialog is accepted, since closing
                // it leads to the deletion of these fields. The background call then uses only
                // copied values.
                const QString texte = detail->texte();
                const qint64 motif = liste->currentData().toLongLong();
                d->accept();
                executerAsync(
                    this,
                    [s = service_, texte, motif, vente, article]() mutable {
                        return s.genererAvoir(texte, motif, vente.id, article.total);
                    },
                    [this](qint64) {
                        afficherMessageEcran(this, traduire(QStringLiteral("Avoir généré pour cet article.")));
                        recharger();
                    },
                    [this](std::exception_ptr e) {
                        afficherMessageEcran(this, texteErreur(e), true);
                        // A failure also reloads the lists, so the screen shows what is actually
                        // stored after the attempt.
                        recharger();
                    });
            });
            d->definirActions({bouton(traduire(QStringLiteral("Annuler")), RoleBouton::Texte, [d] { d->reject(); }), generer});
            d->open();
        },
        [this](std::exception_ptr e) { afficherMessageEcran(this, texteErreur(e), true); });
}
