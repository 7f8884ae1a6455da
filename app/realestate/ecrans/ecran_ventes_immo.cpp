/*
 * Runs the sales screen for one nature of goods, chosen by the nature object given at
 * construction: approval steps awaiting a decision, the filtered list of sales, creation, detail,
 * cancellation and invoicing. The nature supplies the rights and labels and goes along with nearly
 * every service call, so the same code serves vehicles and other property. Each operation follows
 * one path: a form, an action on a copy of the service, then recharger(), which reads steps and
 * sales together and redraws both. Documents are printed after that reload has been started.
 */
#include "realestate/ecrans/ecran_ventes_immo.h"

#include "core/valeurs/formats_affichage.h"
#include "core/valeurs/contexte_devises.h"
#include "core/valeurs/dates_iso.h"
#include "core/session/etat_session.h"
#include "core/donnees/executer_action.h"
#include "core/langue/traduction.h"
#include "kit/circuit_approbation.h"
#include "kit/composants/boutons_confirmes.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/pages_etat.h"
#include "kit/composants/style_application.h"
#include "realestate/ecrans/ecran_factures_immo.h"
#include "realestate/ecrans/outils_ecrans_immo.h"
#include "realestate/services/service_factures_immo.h"
#include "kit/composants/boutons.h"
#include "kit/composants/listes_cartes.h"
#include "kit/composants/mise_en_page.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

// Gives the order of the filter entries after "Tous". These are the stored keys; the labels are
// derived from them, so a new status needs a label in libelleStatutVente.
const QStringList statutsFiltre{"brouillon", "validee", "annulee", "en_attente_approbation", "refusee"};
const QString droitFacturesVentes = QStringLiteral("immobilier.factures.manage");

QLabel* texteDetail(const QString& t, bool gras = false)
{
    auto* l = new QLabel(t);
    l->setWordWrap(true);
    // Notes and comments are typed by users; plain text shows them as written instead of reading
    // them as markup.
    l->setTextFormat(Qt::PlainText);
    if (gras) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

QFrame* trait()
{
    auto* s = new QFrame();
    s->setFrameShape(QFrame::HLine);
    s->setFrameShadow(QFrame::Sunken);
    return s;
}

double montantOuZeroVente(const Ligne& l, QStringView colonne)
{
    return lireDecimal(l.valeur(colonne));
}

// Shared by the list rows and the detail, so a sale carries the same title in both.
QString titreVente(const Ligne& v)
{
    return v[u"onom"] + QStringLiteral(" → ") + v[u"cnom"];
}

} // namespace

EcranVentesImmo::EcranVentesImmo(const NatureVente& nature, QWidget* parent, BaseDonnees& base)
    : QWidget(parent), nature_(nature), base_(base), service_(base)
{
    setObjectName(QStringLiteral("ventes_") + nature.nature);
    // recharger() selects pages by position: 0 waiting, 1 error text, 2 list. Keep the order of
    // the three addWidget calls.
    pile_ = new QStackedLayout(this);
    pile_->addWidget(creerPageAttente(this));
    texteErreur_ = creerTexteErreurCentre(this, QStringLiteral("erreurVentes"));
    pile_->addWidget(texteErreur_);

    auto* page = new QWidget(this);
    auto* colonne = colonnePage(page, 12);
    choixStatut_ = new QComboBox(page);
    choixStatut_->setObjectName(QStringLiteral("filtreStatut"));
    choixStatut_->setFixedWidth(220);
    // "Tous" carries an empty key, which the handler below turns into "no filter".
    choixStatut_->addItem(traduire(QStringLiteral("Tous")), QString());
    for (const QString& s : statutsFiltre)
        choixStatut_->addItem(traduire(libelleStatutVente(s)), s);
    // activated fires on a choice by the user, not on setCurrentIndex. definirFiltreStatut() can
    // therefore move the selection without being called again.
    connect(choixStatut_, &QComboBox::activated, this, [this](int i) {
        const QString v = choixStatut_->itemData(i).toString();
        definirFiltreStatut(v.isEmpty() ? std::nullopt : std::optional<QString>(v));
    });
    auto* nouvelle = bouton(QStringLiteral("Nouvelle vente"), RoleBouton::Plein, [this] { ouvrirNouvelleVente(); },
                            iconeKit(IconeKit::Ajouter, paletteCorvelle().surPrimaire));
    nouvelle->setObjectName(QStringLiteral("nouvelleVente"));
    // Checked when the screen is built; the button stays visible but disabled without the right.
    nouvelle->setEnabled(aLeDroitCourant(nature.droitGestion));
    auto* outils = new QHBoxLayout();
    outils->addWidget(new QLabel(traduire(QStringLiteral("Statut")), page));
    outils->addWidget(choixStatut_);
    outils->addStretch();
    outils->addWidget(nouvelle);
    colonne->addLayout(outils);
    auto* hote = new QWidget(page);
    zone_ = new QVBoxLayout(hote);
    zone_->setContentsMargins(0, 0, 0, 0);
    zone_->setSpacing(12);
    colonne->addWidget(hote, 1);
    pile_->addWidget(page);
    recharger();
}

// Reads the sales and the steps to decide in one go, so both blocks of the page are replaced
// together. The page on display stays until the answer arrives.
void EcranVentesImmo::recharger()
{
    struct Donnees {
        Lignes ventes;
        QList<EtapeVenteADecider> etapes;
    };
    // The service and the filter are copied, but the nature is passed by address: nature_ has to
    // stay valid until the read is over.
    executerAsync(
        this,
        [s = service_, n = &nature_, statut = statut_]() mutable {
            Donnees d;
            d.ventes = s.listerVentes(*n, statut);
            d.etapes = s.etapesADecider(*n);
            return d;
        },
        [this](const Donnees& d) {
            // The members are set before afficher(), which draws from them, and charge() comes
            // last, once the page is in place.
            ventes_ = d.ventes;
            etapes_ = d.etapes;
            erreur_.reset();
            chargement_ = false;
            ++chargementsTermines_;
            afficher();
            pile_->setCurrentIndex(2);
            Q_EMIT charge();
        },
        [this](std::exception_ptr e) {
            erreur_ = QStringLiteral("Lecture impossible : ") + texteBrutErreur(e);
            chargement_ = false;
            // Counts failed reads as well as successful ones, so the counter tells that a read has
            // ended, not that it worked. ventes_ and etapes_ keep their previous content here.
            ++chargementsTermines_;
            texteErreur_->setText(*erreur_);
            pile_->setCurrentIndex(1);
            Q_EMIT charge();
        });
}

void EcranVentesImmo::definirFiltreStatut(const std::optional<QString>& statut)
{
    statut_ = statut;
    // findData gives -1 for a key that is not in the list, and qMax turns that into entry 0,
    // "Tous". With "validee" it gives 2, since "Tous" is 0 and "brouillon" is 1.
    choixStatut_->setCurrentIndex(qMax(0, choixStatut_->findData(statut.value_or(QString()))));
    recharger();
}

// Empties the zone and rebuilds it from ventes_ and etapes_. The approval card comes first and
// exists only when a step is waiting, while the sales list is built even when empty, with its own
// message.
void EcranVentesImmo::afficher()
{
    while (QLayoutItem* item = zone_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (!etapes_.isEmpty()) {
        auto* contenu = new QWidget();
        contenu->setObjectName(QStringLiteral("aValider"));
        auto* lignes = new QVBoxLayout(contenu);
        lignes->addWidget(texteDetail(traduire(QStringLiteral("À valider")), true));
        for (const EtapeVenteADecider& e : etapes_) {
            const QString role = libelleRoleCircuit(e.roleAttendu, QStringLiteral("sans rôle"));
            // Reads for example "object — amount (niveau 2, role)"; a step without an expected
            // role shows the fallback "sans rôle".
            auto* texte = texteDetail(e.objet + QStringLiteral(" — ") + formaterMontant(e.prixVente) + QStringLiteral(" (")
                                      + traduire(QStringLiteral("niveau")) + u' ' + QString::number(e.niveau) + QStringLiteral(", ") + role
                                      + u')');
            texte->setObjectName(QStringLiteral("etapeAValider"));
            // Both buttons keep a copy of the step, because the next reload replaces etapes_.
            // Refusing goes through a confirming button before the comment form, approving goes to
            // the form directly.
            auto* valider = bouton(QStringLiteral("Valider"), RoleBouton::Plein, [this, e] { decider(e, true); });
            auto* refuser = new BoutonContourConfirme(QStringLiteral("Refuser"), [this, e] { decider(e, false); });
            auto* rangeeEtape = new QHBoxLayout();
            rangeeEtape->addWidget(texte, 1);
            rangeeEtape->addWidget(valider);
            rangeeEtape->addWidget(refuser);
            lignes->addLayout(rangeeEtape);
        }
        zone_->addWidget(carte(contenu));
    }
    zone_->addWidget(
        carteListe(int(ventes_.size()),
                   [this](int i) -> QWidget* {
                       const Ligne& v = ventes_.at(i);
                       auto* prix = new QLabel(formaterMontant(montantOuZeroVente(v, u"prix_vente")));
                       QFont f = prix->font();
                       f.setBold(true);
                       prix->setFont(f);
                       // The callback keeps the id and not the row, which is a reference into
                       // ventes_ and would not survive a reload.
                       const qint64 id = lireEntier(v[u"id"]);
                       auto* ouvrir = bouton(QStringLiteral("Ouvrir"), RoleBouton::Texte, [this, id] { ouvrirDetail(id); });
                       ouvrir->setObjectName(QStringLiteral("ouvrirVente"));
                       return ligneReglage(nullptr, titreVente(v),
                                           formaterMoment(v[u"date_vente"]) + QStringLiteral(" • ") + traduire(libelleStatutVente(v[u"statut"]))
                                               + QStringLiteral(" • ") + v[u"mode_paiement"],
                                           {prix, ouvrir});
                   },
                   traduire(QStringLiteral("Aucune vente.")), 50),
        1);
}

// The outcome is ignored on purpose of the reload: after a failure too, the list must show the
// actual state of the sales.
void EcranVentesImmo::apresAction(bool) { recharger(); }

// Reads the choices first, then shows the form, whose submit callback creates the sale. Once the
// form closes with a result, the list is reloaded and the document, if there is one, is printed.
void EcranVentesImmo::ouvrirNouvelleVente()
{
    struct Listes {
        QList<PaireIdLibelle> objets, clients, chauffeurs;
        double seuil = 0;
    };
    lirePuis(
        this,
        [s = service_, n = &nature_]() mutable {
            Listes l;
            l.objets = s.optionsObjetsVendables(*n);
            l.clients = s.optionsClients();
            // Drivers are read for vehicles alone; for another nature the list stays empty and the
            // form has no driver field.
            if (n->nature == u"vehicule")
                l.chauffeurs = s.optionsChauffeursDisponibles();
            l.seuil = s.lireSeuilApprobation(*n);
            return l;
        },
        [this](const Listes& l) {
            // The same test as in the read above; the two must agree, or the driver field would
            // appear without choices.
            const bool vehicule = nature_.nature == u"vehicule";
            QList<ChampFormulaire> champs{champChoix("objet", vehicule ? "Véhicule" : "Bien", versOptions(l.objets), {}, true),
                                          champChoix("client", "Client", versOptions(l.clients), {}, true)};
            if (vehicule)
                champs.append(champChoix("chauffeur", "Chauffeur", versOptions(l.chauffeurs)));
            champs << champTexte("prix", "Prix de vente", QString(), true)
                   << champDate("date", "Date", dateDuJourIso(), true)
                   << champTexte("mode", "Mode (especes / carte / mobile_money / virement / cheque / credit)", QStringLiteral("especes"), true)
                   << champTexte("notes", "Notes", QString(), false, 2);
            // The submit callback can return just a message, so the full result leaves through
            // this shared object. Being shared, it is the same one even if the callback is copied.
            auto resultat = std::make_shared<ResultatCreationVente>();
            // The threshold is shown in the title for information; nothing here compares the price
            // with it. The outcome comes from creerVente.
            const auto r = ouvrirFormulaire(this,
                                            // French, translated by the form as a whole.
                                            QStringLiteral("Nouvelle vente de ") + nature_.libelle + QStringLiteral(" (approbation dès ")
                                                + formaterMontant(l.seuil) + u')',
                                            champs, [s = service_, n = &nature_, resultat](const ValeursFormulaire& v) mutable {
                                                *resultat = s.creerVente(*n, v);
                                                return resultat->message;
                                            });
            if (!r)
                return;
            recharger();
            // The invoice id is optional: a sale created without a document skips the printing.
            if (resultat->factureId)
                imprimerFactureImmo(this, *resultat->factureId, base_);
        });
}

// Serves approval and refusal alike: valider changes the form's title and is passed to the
// service. The comment is optional, and dismissing the form leaves the step undecided.
void EcranVentesImmo::decider(const EtapeVenteADecider& etape, bool valider)
{
    const auto r = ouvrirFormulaire(this, valider ? QStringLiteral("Valider la vente") : QStringLiteral("Refuser la vente"),
                                    {champTexte("c", "Commentaire", QString(), false, 2)});
    if (!r)
        return;
    // The id is copied out of etape, so the action does not depend on the reference received.
    executerAction(
        this,
        [s = service_, n = &nature_, id = etape.id, valider, c = valeurTexte(*r, "c")]() mutable { return s.deciderEtape(*n, id, valider, c); },
        [this](bool ok) { apresAction(ok); });
}

// The sale is read again by its id rather than taken from the list, since the detail also needs
// its steps and documents.
void EcranVentesImmo::ouvrirDetail(qint64 venteId)
{
    lirePuis(
        this, [s = service_, n = &nature_, venteId]() mutable { return s.chargerVente(*n, venteId); },
        [this](const DetailVente& d) {
            QDialog* dialogue = creerDialogueDetail(d);
            dialogue->exec();
            // The dialog is a child of this screen; without this delete, each opening would leave
            // one more hidden dialog until the screen itself is destroyed.
            delete dialogue;
        });
}

// Builds the dialog without showing it; the caller runs and deletes it. The callbacks capture ids
// by value, because detail is a reference that need not outlive this call.
QDialog* EcranVentesImmo::creerDialogueDetail(const DetailVente& detail)
{
    const Ligne& v = detail.vente;
    const qint64 id = lireEntier(v[u"id"]);
    const QString statut = v[u"statut"];
    auto* d = new QDialog(this);
    d->setObjectName(QStringLiteral("dialogueVente"));
    d->setWindowTitle(traduire(QStringLiteral("Vente n°")) + QString::number(id) + QStringLiteral(" — ")
                      + traduire(libelleStatutVente(statut)));
    d->setMinimumSize(560, 360);
    auto* colonne = new QVBoxLayout(d);
    auto* contenu = new QWidget();
    auto* corps = new QVBoxLayout(contenu);
    corps->addWidget(texteDetail(titreVente(v), true));
    corps->addWidget(texteDetail(formaterMoment(v[u"date_vente"]) + QStringLiteral(" • ") + formaterMontant(montantOuZeroVente(v, u"prix_vente"))
                                 + QStringLiteral(" • ") + v[u"mode_paiement"]));
    if (!v[u"notes"].isEmpty())
        corps->addWidget(texteDetail(v[u"notes"]));
    // The approval and document sections appear only when they have rows, so there is no separator
    // line above an empty section.
    if (!detail.etapes.isEmpty()) {
        corps->addWidget(trait());
        corps->addWidget(texteDetail(traduire(QStringLiteral("Approbation")), true));
        for (const Ligne& e : detail.etapes) {
            // Gives for example "Niveau 1 (role) : status", followed by " — comment" when the step
            // has one.
            QString t = traduire(QStringLiteral("Niveau ")) + e[u"niveau"] + QStringLiteral(" (")
                + libelleRoleCircuit(e.valeur(u"role_attendu")) + QStringLiteral(") : ")
                + libelleStatutEtape(e[u"statut"]);
            if (!e[u"commentaire"].isEmpty())
                t += QStringLiteral(" — ") + e[u"commentaire"];
            corps->addWidget(texteDetail(t));
        }
    }
    if (!detail.factures.isEmpty()) {
        corps->addWidget(trait());
        corps->addWidget(texteDetail(traduire(QStringLiteral("Documents")), true));
        for (const Ligne& f : detail.factures) {
            const qint64 facture = lireEntier(f[u"id"]);
            // The print call takes the dialog as its parent, not the screen, because the dialog is
            // still open and modal at that point.
            auto* b = bouton(traduire(libelleTypeFactureImmo(f[u"type"])) + u' ' + f[u"numero"], RoleBouton::Texte,
                             [this, d, facture] { imprimerFactureImmo(d, facture, base_); });
            b->setObjectName(QStringLiteral("documentVente"));
            auto* ligne = new QHBoxLayout();
            ligne->addWidget(b);
            ligne->addStretch();
            corps->addLayout(ligne);
        }
    }
    corps->addStretch();
    auto* defilement = new QScrollArea(d);
    defilement->setWidgetResizable(true);
    defilement->setFrameShape(QFrame::NoFrame);
    // The scroll area takes ownership of the content, which is handed over once its layout is
    // filled.
    defilement->setWidget(contenu);
    colonne->addWidget(defilement, 1);

    auto* barre = new QHBoxLayout();
    // Cancelling is offered for a validated sale and no other status. Without the right the button
    // is shown disabled, whereas "Facturer" below is left out altogether.
    if (statut == u"validee") {
        auto* annulerBouton = bouton(QStringLiteral("Annuler la vente"), RoleBouton::Texte, [this, d, id] {
            // accept() hides the dialog, but exec() in ouvrirDetail() returns only after this
            // callback ends. The dialog object therefore still exists while the cancellation form
            // is open, and is deleted afterwards.
            d->accept();
            annuler(id);
        });
        annulerBouton->setObjectName(QStringLiteral("annulerVente"));
        annulerBouton->setEnabled(aLeDroitCourant(nature_.droitAnnulation));
        barre->addWidget(annulerBouton);
    }
    if (aLeDroitCourant(droitFacturesVentes)) {
        auto* facturerBouton = bouton(QStringLiteral("Facturer"), RoleBouton::Texte, [this, d, id] {
            d->accept();
            facturer(id);
        });
        facturerBouton->setObjectName(QStringLiteral("facturerVente"));
        barre->addWidget(facturerBouton);
    }
    barre->addStretch();
    // Closing by reject() or by accept() makes no difference to ouvrirDetail(), which does not
    // look at the result.
    barre->addWidget(bouton(QStringLiteral("Fermer"), RoleBouton::Texte, [d] { d->reject(); }));
    colonne->addLayout(barre);
    return d;
}

// The reason is a required field, unlike the comment of an approval decision. Dismissing the form
// leaves the sale as it is.
void EcranVentesImmo::annuler(qint64 venteId)
{
    const auto r = ouvrirFormulaire(this, QStringLiteral("Annuler la vente"), {champTexte("m", "Motif d'annulation", QString(), true, 2)});
    if (!r)
        return;
    executerAction(
        this, [s = service_, n = &nature_, venteId, m = valeurTexte(*r, "m")]() mutable { return s.annulerVente(*n, venteId, m); },
        [this](bool ok) { apresAction(ok); });
}

void EcranVentesImmo::facturer(qint64 venteId)
{
    // The type is typed as text, with "facture" filled in; it is trimmed below, so " recu "
    // reaches the service as "recu".
    const auto r = ouvrirFormulaire(this, QStringLiteral("Facturer"), {champTexte("t", "Type (facture / recu)", QStringLiteral("facture"), true)});
    if (!r)
        return;
    // The action returns the message for the user, so the new document's id travels through this
    // shared value. It stays 0 if facturerVente throws.
    auto facture = std::make_shared<qint64>(0);
    executerAction(
        this,
        [s = service_, n = &nature_, venteId, t = valeurTexte(*r, "t").trimmed(), facture]() mutable {
            *facture = s.facturerVente(*n, venteId, t);
            return QStringLiteral("Document généré.");
        },
        [this, facture](bool ok) {
            // The reload happens on success and failure alike; printing needs both a successful
            // action and an id above 0.
            recharger();
            if (ok && *facture > 0)
                imprimerFactureImmo(this, *facture, base_);
        });
}
