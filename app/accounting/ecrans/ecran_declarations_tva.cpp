/*
 * Shows the VAT returns one page at a time under a fiscal-year summary, and lets the user create a
 * return, declare it and pay it. charger registers a read that copies the filter and the page; its
 * result lands in donnees_, from which construireContenu builds the widgets. A change of filter or
 * page therefore goes through charger, while an action on a return only needs the registered read
 * to run again. The creation dialog keeps its period in properties of a button, and
 * calculerPeriode finds that button and the two amount fields by object name.
 */
#include "accounting/ecrans/ecran_declarations_tva.h"

#include "accounting/ecrans/outils_ecrans_comptables.h"
#include "core/donnees/async.h"
#include "core/valeurs/contexte_devises.h"
#include "core/valeurs/dates_iso.h"
#include "core/valeurs/formats_affichage.h"
#include "core/donnees/erreur_metier.h"
#include "core/session/etat_session.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/langue/traduction.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/plage_dates.h"
#include "kit/code_libelle.h"
#include "kit/composants/dialogue_saisie.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Singular label for the status of one return; the filter has its own plural labels. A code
// outside the three known ones comes back as it is, so a row with another status still shows
// something.
QString libelleStatut(const QString& s)
{
    if (s == u"brouillon")
        return traduire(QStringLiteral("Brouillon"));
    if (s == u"declare")
        return traduire(QStringLiteral("Déclarée"));
    if (s == u"paye")
        return traduire(QStringLiteral("Payée"));
    return s;
}

} // namespace

EcranDeclarationsTva::EcranDeclarationsTva(BaseDonnees& base, QWidget* parent) : OngletParametres(parent), service_(base)
{
    setObjectName(QStringLiteral("ecranDeclarationsTva"));
    charger(true);
}

// Registers the read with the present filter and page, then starts it, in that order. The lambda
// holds copies of service_, statut_ and page_, so a later change to these members has no effect
// until charger runs again. premiere is true only in the constructor.
void EcranDeclarationsTva::charger(bool premiere)
{
    definirLecture(
        [service = service_, statut = statut_, page = page_]() mutable {
            Donnees d;
            d.synthese = service.syntheseExercice();
            std::tie(d.lignes, d.total) = service.listerPage(statut, page);
            return d;
        },
        [this](Donnees d) { donnees_ = std::move(d); });
    if (premiere)
        demarrer();
    else
        recharger();
}

void EcranDeclarationsTva::choisirStatut(const QString& statut)
{
    statut_ = statut;
    // Page numbers belong to one filter: keeping page 4 when the new status fills a single page
    // would ask for rows that do not exist.
    page_ = 0;
    charger(false);
}

void EcranDeclarationsTva::allerPage(int page)
{
    // The lower bound is enforced here, so -1 becomes 0. The upper bound rests on the next button,
    // which is enabled only while page_ + 1 < pages.
    page_ = std::max(page, 0);
    charger(false);
}

QWidget* EcranDeclarationsTva::construireContenu()
{
    auto* page = new QWidget();
    QVBoxLayout* colonne = colonnePage(page, 12);
    if (const auto& s = donnees_.synthese) {
        auto* ligne = new QWidget();
        auto* h = new QHBoxLayout(ligne);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(24);
        h->addWidget(new QLabel(traduire(QStringLiteral("Exercice : ")) + libelleExercice(s->libelle)));
        h->addWidget(new QLabel(traduire(QStringLiteral("TVA collectée : ")) + formaterMontantAvecCode(s->tvaCollectee)));
        h->addWidget(new QLabel(traduire(QStringLiteral("TVA déductible : ")) + formaterMontantAvecCode(s->tvaDeductible)));
        auto* aPayer = new QLabel(traduire(QStringLiteral("TVA à payer : ")) + formaterMontantAvecCode(s->tvaCollectee - s->tvaDeductible));
        aPayer->setObjectName(QStringLiteral("tvaAPayer"));
        aPayer->setStyleSheet(QStringLiteral("font-weight: 600;"));
        h->addWidget(aPayer);
        h->addStretch(1);
        colonne->addWidget(carte(ligne));
    }
    // The first entry has an empty code, which matches the initial statut_ and goes to listerPage
    // unchanged.
    const QList<CodeLibelle> statuts{{QString(), traduire(QStringLiteral("Tous les statuts"))},
                                     {QStringLiteral("brouillon"), traduire(QStringLiteral("Brouillons"))},
                                     {QStringLiteral("declare"), traduire(QStringLiteral("Déclarées"))},
                                     {QStringLiteral("paye"), traduire(QStringLiteral("Payées"))}};
    auto* filtre = new ChoixSaisie(traduire(QStringLiteral("Statut")), statuts, statut_);
    filtre->setObjectName(QStringLiteral("filtreStatut"));
    filtre->siChoisi([this](const QString& code) { choisirStatut(code); });
    auto* nouvelle = bouton(QStringLiteral("Nouvelle déclaration"), RoleBouton::Plein, [this] {
        // The date is read at the click, so a tab left open past the end of a month proposes the
        // new month. In February 2024 the period is 2024-02-01 to 2024-02-29. The members not
        // listed keep the defaults of Saisie, such as a credit of 0.
        const QDate j = QDate::currentDate();
        nouvelleDeclaration({formaterDateIso(QDate(j.year(), j.month(), 1)),
                             formaterDateIso(QDate(j.year(), j.month(), j.daysInMonth()))});
    }, iconeKit(IconeKit::Ajouter, paletteCorvelle().surPrimaire));
    nouvelle->setObjectName(QStringLiteral("nouvelleDeclaration"));
    nouvelle->setEnabled(droitCourant(QStringLiteral("tva.create")));
    colonne->addWidget(rangee({filtre, nouvelle}, {3, 1}));
    const bool modifier = droitCourant(QStringLiteral("tva.edit"));
    colonne->addWidget(
        carteListe(int(donnees_.lignes.size()),
                   [this, modifier](int i) -> QWidget* {
                       // A copy, because the payment button's lambda keeps it after this function
                       // returns, when donnees_ may already hold another load.
                       const LigneDeclarationTva d = donnees_.lignes.at(i);
                       const QString titre = d.numero + QStringLiteral("  •  ") + formaterMoment(d.periodeDebut) + QStringLiteral(" → ") +
                                             formaterMoment(d.periodeFin) + QStringLiteral("  •  ") + libelleStatut(d.statut);
                       QString sous = traduire(QStringLiteral("collectée ")) + formaterMontantAvecCode(d.tvaCollectee) +
                                      traduire(QStringLiteral("  •  déductible ")) + formaterMontantAvecCode(d.tvaDeductible) +
                                      traduire(QStringLiteral("  •  nette ")) + formaterMontantAvecCode(d.tvaNette);
                       if (d.notes)
                           sous += QStringLiteral("  •  ") + *d.notes;
                       QList<QWidget*> actions;
                       // The status decides the single action of a row: a draft can be declared, a
                       // declared return can be paid, and any other status, such as paye, gets no
                       // button.
                       if (d.statut == u"brouillon") {
                           auto* b = bouton(QStringLiteral("Déclarer"), RoleBouton::Texte, [this, id = d.id] {
                               executerEtRecharger([service = service_, id]() mutable {
                                   service.declarer(id);
                                   return QStringLiteral("Déclaration effectuée.");
                               });
                           });
                           b->setObjectName(QStringLiteral("declarer"));
                           b->setEnabled(modifier);
                           actions << b;
                       } else if (d.statut == u"declare") {
                           auto* b = bouton(QStringLiteral("Marquer payée"), RoleBouton::Texte, [this, d] { payer(d); });
                           b->setObjectName(QStringLiteral("marquerPayee"));
                           b->setEnabled(modifier);
                           actions << b;
                       }
                       return ligneReglage(iconeTete(iconeKit(IconeKit::Fichier)), titre, sous, actions);
                   },
                   traduire(QStringLiteral("Aucune déclaration de TVA.")), 1000),
        1);
    // page_ counts from 0 and the bar shows it from 1. With 3 pages and page_ at 2 it reads 3/3,
    // previous is enabled (2 >= 1) and next is not (3 < 3 is false).
    const int pages = nombrePages(donnees_.total, ServiceDeclarationsTva::taillePage);
    colonne->addWidget(piedPagination(QString::number(donnees_.total) + traduire(QStringLiteral(" déclaration(s)  •  page ")) +
                                          QString::number(page_ + 1) + u'/' + QString::number(pages),
                                      page_ >= 1, page_ + 1 < pages, [this] { allerPage(page_ - 1); },
                                      [this] { allerPage(page_ + 1); }));
    return page;
}

// Asks for the payment mode and sends it with the id of the return; the service answers with the
// entry number shown in the message. The amount is for display and is not sent.
DialogueSaisie* EcranDeclarationsTva::payer(const LigneDeclarationTva& d)
{
    auto* dialogue = new DialogueSaisie(traduire(QStringLiteral("Payer ")) + d.numero, 420, this,
                                        QStringLiteral("Payer et comptabiliser"));
    dialogue->setObjectName(QStringLiteral("dialoguePaiementTva"));
    dialogue->ajouter(new QLabel(traduire(QStringLiteral("Montant à décaisser : ")) + formaterMontant(d.tvaNette) + u' ' +
                                 ContexteDevises::instance().deviseAffichee().code));
    auto* mode = new ChoixSaisie(traduire(QStringLiteral("Mode de paiement")),
                                 {{QStringLiteral("virement"), traduire(QStringLiteral("Banque"))},
                                  {QStringLiteral("especes"), traduire(QStringLiteral("Espèces (caisse)"))}},
                                 QStringLiteral("virement"));
    mode->setObjectName(QStringLiteral("modePaiement"));
    dialogue->ajouter(mode);
    // Only the id is kept, since d is a reference that may be gone when the user confirms. The
    // mode is read before the work lambda is made, so that lambda holds no widget.
    dialogue->ouvrir([this, mode, id = d.id] {
        const QString m = mode->liste()->currentData().toString();
        executerEtRecharger([service = service_, id, m]() mutable {
            return QStringLiteral("Paiement enregistré (pièce ") + service.payer(id, m) + QStringLiteral(").");
        });
    });
    return dialogue;
}

DialogueSaisie* EcranDeclarationsTva::nouvelleDeclaration(const Saisie& saisie)
{
    auto* dialogue = new DialogueSaisie(traduire(QStringLiteral("Nouvelle déclaration de TVA")), 460, this);
    dialogue->setObjectName(QStringLiteral("dialogueNouvelleTva"));
    auto* periode = new QPushButton(iconeKit(IconeKit::Calendrier), QString());
    periode->setObjectName(QStringLiteral("periode"));
    // The button itself stores the period, as ISO strings in two dynamic properties. The label,
    // the calendar, calculerPeriode and the confirmation all read it from there, so the properties
    // must be set before afficherPeriode is called.
    periode->setProperty("debut", saisie.debut);
    periode->setProperty("fin", saisie.fin);
    auto afficherPeriode = [periode] {
        periode->setText(traduire(QStringLiteral("Période : ")) + formaterMoment(periode->property("debut").toString()) + QStringLiteral(" → ") +
                         formaterMoment(periode->property("fin").toString()));
    };
    afficherPeriode();
    dialogue->ajouter(periode);
    auto* calculer = bouton(QStringLiteral("Calculer depuis les ventes et achats"), RoleBouton::Contour,
                            [this, dialogue] { calculerPeriode(dialogue); });
    calculer->setObjectName(QStringLiteral("calculerPeriode"));
    dialogue->ajouter(calculer);
    auto* collectee = champSaisie(traduire(QStringLiteral("TVA collectée *")), saisie.collectee, {.numerique = true});
    collectee->setObjectName(QStringLiteral("tvaCollectee"));
    auto* deductible = champSaisie(traduire(QStringLiteral("TVA déductible *")), saisie.deductible, {.numerique = true});
    deductible->setObjectName(QStringLiteral("tvaDeductible"));
    auto* credit = champSaisie(traduire(QStringLiteral("Crédit de TVA antérieur")), saisie.credit, {.numerique = true});
    auto* notes = champSaisie(traduire(QStringLiteral("Notes")), saisie.notes, {.lignes = 2});
    for (QWidget* w : {static_cast<QWidget*>(collectee), static_cast<QWidget*>(deductible), static_cast<QWidget*>(credit),
                       static_cast<QWidget*>(notes)})
        dialogue->ajouter(w);
    connect(periode, &QPushButton::clicked, dialogue, [this, dialogue, periode, afficherPeriode] {
        choisirPlageDates(dialogue, QDate(2020, 1, 1), QDate(2100, 1, 1),
                          QDate::fromString(periode->property("debut").toString(), Qt::ISODate),
                          QDate::fromString(periode->property("fin").toString(), Qt::ISODate),
                          [this, dialogue, periode, afficherPeriode](const QDate& a, const QDate& b) {
                              // Both properties come first, because the label and calculerPeriode
                              // read them back. The recalculation replaces the amounts typed so
                              // far, so that they match the new period; the prior credit and the
                              // notes stay.
                              periode->setProperty("debut", formaterDateIso(a));
                              periode->setProperty("fin", formaterDateIso(b));
                              afficherPeriode();
                              calculerPeriode(dialogue);
                          });
    });
    dialogue->ouvrir([this, periode, collectee, deductible, credit, notes] {
        // Saisie is filled by position and all its members are strings, so a changed order would
        // compile and mix up the values. The copy serves twice: for the service call and for
        // reopening the form after a failure.
        const Saisie s{periode->property("debut").toString(), periode->property("fin").toString(), collectee->texte(),
                       deductible->texte(), credit->texte(), notes->texte()};
        executerAsync(
            this,
            [service = service_, s]() mutable {
                std::optional<EcartDeclarationTva> ecart;
                // The service takes the amounts before the dates, unlike Saisie. It can fill ecart
                // through the pointer; if ecart stays empty, the success message has no second
                // part.
                const QString numero = service.creerBrouillon(s.collectee, s.deductible, s.credit, s.debut, s.fin, s.notes, &ecart);
                return std::pair(numero, ecart);
            },
            [this](const std::pair<QString, std::optional<EcartDeclarationTva>>& r) {
                QString message = traduire(QStringLiteral("Déclaration ")) + r.first + traduire(QStringLiteral(" créée (brouillon)."));
                // The gap is the ledger's net less the declared net: 120 000 in the ledger against
                // 100 000 declared gives 20 000. The four values go into one arg call, so a
                // percent sign inside one of them is not taken for a placeholder.
                if (const auto& e = r.second)
                    message += u' '
                        + traduire(QStringLiteral("La TVA nette saisie (%1) diffère de celle du grand livre (%2) : la liquidation "
                                                  "solde le grand livre et l'écart de %3 reste au compte %4."))
                              .arg(formaterMontant(e->netDeclare), formaterMontant(e->netGrandLivre),
                                   formaterMontant(e->netGrandLivre - e->netDeclare), e->compte);
                afficherMessage(this, message);
                recharger();
            },
            [this, s](std::exception_ptr e) {
                afficherMessage(this, texteErreur(e), true);
                nouvelleDeclaration(s); // what was typed comes back
            });
    });
    return dialogue;
}

// Fetches the VAT of the period stored in the dialog and writes it over the two amount fields; a
// failure shows a message and leaves them as they were. The dialog must come from
// nouvelleDeclaration, whose object names are the only link: rename a widget there and findChild
// returns null here.
void EcranDeclarationsTva::calculerPeriode(DialogueSaisie* dialogue)
{
    auto* periode = dialogue->findChild<QPushButton*>(QStringLiteral("periode"));
    const QString debut = periode->property("debut").toString(), fin = periode->property("fin").toString();
    // The dialog, not the tab, is the context of the call, because the success callback writes
    // into the dialog's own fields.
    executerAsync(
        dialogue, [service = service_, debut, fin]() mutable { return service.calculerPeriode(debut, fin); },
        [dialogue](std::pair<double, double> r) {
            // llround rounds halves away from zero, so 1234.5 becomes 1235, and QString::number
            // writes plain digits without grouping.
            dialogue->findChild<ChampSaisie*>(QStringLiteral("tvaCollectee"))->definirTexte(QString::number(std::llround(r.first)));
            dialogue->findChild<ChampSaisie*>(QStringLiteral("tvaDeductible"))->definirTexte(QString::number(std::llround(r.second)));
        },
        [this](std::exception_ptr e) { afficherMessage(this, texteErreur(e), true); });
}
