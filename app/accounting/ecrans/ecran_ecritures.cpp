/*
 * Lists the entry lines of the current fiscal year by journal and page, and records new entries
 * through two dialogs. charger captures journal_ and page_ in a read whose result fills donnees_;
 * construireContenu draws the page from it, and its filter and page buttons change those members
 * and call charger again. ouvrirSaisie works apart from donnees_: it first loads the accounts and
 * journals it needs, then builds the dialog, and on confirmation sends plain values to the service
 * and has the list reloaded.
 */
#include "accounting/ecrans/ecran_ecritures.h"

#include "accounting/ecrans/outils_ecrans_comptables.h"
#include "core/donnees/async.h"
#include "core/valeurs/contexte_devises.h"
#include "core/valeurs/dates_iso.h"
#include "core/valeurs/formats_affichage.h"
#include "core/session/etat_session.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/langue/traduction.h"
#include "kit/composants/champ_date.h"
#include "kit/composants/icones_kit.h"
#include "kit/code_libelle.h"
#include "kit/composants/dialogue_saisie.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

EcranEcritures::EcranEcritures(BaseDonnees& base, QWidget* parent) : OngletParametres(parent), service_(base)
{
    charger(true);
}

// The read works on copies of journal_ and page_, so a change to either must be followed by
// charger to reach the service. The default argument gives the reload; only the constructor passes
// true, for the first start.
void EcranEcritures::charger(bool premiere)
{
    definirLecture(
        [service = service_, j = journal_, p = page_]() mutable {
            Donnees d;
            d.journaux = service.listerJournaux(false);
            // Without a current fiscal year d.exercice stays empty and the page shows its fallback
            // text; rechercherEcritures is called in both cases.
            if (const std::optional<Ligne> ex = service.exerciceCourant())
                d.exercice = libelleExercice(ex->texte(u"libelle"));
            d.page = service.rechercherEcritures(j, p);
            return d;
        },
        [this](Donnees d) { donnees_ = std::move(d); });
    if (premiere)
        demarrer();
    else
        recharger();
}

QWidget* EcranEcritures::construireContenu()
{
    auto* page = new QWidget();
    auto* colonne = new QVBoxLayout(page);
    colonne->setContentsMargins(16, 16, 16, 16);
    colonne->setSpacing(12);
    auto* barre = new QHBoxLayout();
    auto* exercice = new QLabel(traduire(QStringLiteral("Exercice : "))
                                + donnees_.exercice.value_or(traduire(QStringLiteral("aucun ne couvre la date du jour"))));
    exercice->setObjectName(QStringLiteral("exercice"));
    barre->addWidget(exercice);
    auto* journal = new QComboBox();
    journal->setObjectName(QStringLiteral("journal"));
    journal->addItem(traduire(QStringLiteral("Tous les journaux")));
    for (const JournalComptable& j : donnees_.journaux)
        journal->addItem(j.code + QStringLiteral(" — ") + j.libelle, j.code);
    // The combo is built anew with each page, so the choice is restored from journal_; entry 0
    // carries no code and stands for all journals. Selecting before the connection, and listening
    // to activated, which Qt emits only for a user's choice, keeps this line from starting another
    // load.
    journal->setCurrentIndex(journal_ ? std::max(0, journal->findData(*journal_)) : 0);
    connect(journal, &QComboBox::activated, this, [this, journal](int i) {
        journal_ = i == 0 ? std::nullopt : std::optional<QString>(journal->itemData(i).toString());
        page_ = 0;
        charger();
    });
    barre->addWidget(journal);
    barre->addStretch(1);
    const bool peutSaisir = droitCourant(QStringLiteral("ecritures.create"));
    auto* od = bouton(QStringLiteral("Opération diverse"), RoleBouton::Contour, [this] { ouvrirSaisie(true); },
                      iconeKit(IconeKit::Copier));
    od->setObjectName(QStringLiteral("operationDiverse"));
    od->setEnabled(peutSaisir);
    auto* nouvelle = bouton(QStringLiteral("Nouvelle écriture"), RoleBouton::Plein, [this] { ouvrirSaisie(false); },
                            iconeKit(IconeKit::Ajouter, paletteCorvelle().surPrimaire));
    nouvelle->setObjectName(QStringLiteral("nouvelleEcriture"));
    nouvelle->setEnabled(peutSaisir);
    barre->addWidget(od);
    barre->addWidget(nouvelle);
    colonne->addLayout(barre);

    const QList<LigneEcriture>& lignes = donnees_.page.lignes;
    colonne->addWidget(carteListe(
                           int(lignes.size()),
                           [&lignes](int i) -> QWidget* {
                               const LigneEcriture& l = lignes.at(i);
                               auto* code = new QLabel(l.journal);
                               code->setStyleSheet(QStringLiteral("font-weight: 700;"));
                               code->setMinimumWidth(40);
                               // Only the exact code credit gets the credit label and colour; any
                               // other value is shown as a debit.
                               const bool credit = l.sens == u"credit";
                               auto* montant = texteColore(
                                   traduire(credit ? QStringLiteral("Crédit") : QStringLiteral("Débit")) + QStringLiteral("  ")
                                       + formaterMontant(l.montant),
                                   credit ? QColor(0x00, 0x89, 0x7B) : paletteCorvelle().surSurface);
                               return ligneReglage(code,
                                                   l.numeroPiece + QStringLiteral("  •  ") + l.numeroCompte + u' '
                                                       + l.libelleCompte,
                                                   formaterMoment(l.date) + QStringLiteral("  •  ") + l.libelle, {montant});
                           },
                           traduire(QStringLiteral("Aucune écriture sur cet exercice.")), ServiceComptabilite::ecrituresParPage),
                       1);
    const int pages = nombrePages(donnees_.page.total, ServiceComptabilite::ecrituresParPage);
    // The two lambdas move page_ without testing it, so its range rests on the conditions passed
    // before them. With 3 pages, page_ at 2 shows 3/3 and the next button is off, since 3 < 3 is
    // false.
    colonne->addWidget(piedPagination(
        QString::number(donnees_.page.total) + traduire(QStringLiteral(" ligne(s)  •  page ")) + QString::number(page_ + 1)
            + u'/' + QString::number(pages),
        page_ > 0, page_ + 1 < pages,
        [this] {
            --page_;
            charger();
        },
        [this] {
            ++page_;
            charger();
        }));
    return page;
}

namespace {

// The widgets of one row of a miscellaneous operation. These are plain pointers: the widgets
// belong to rangee through Qt's parent chain, so an entry must leave the list before its rangee is
// deleted.
struct LigneSaisie {
    QWidget* rangee;
    QComboBox* compte;
    QComboBox* sens;
    QLineEdit* montant;
    QToolButton* retirer;
};

// The visible text joins number and label, while the item's data is the number alone, which is
// what gets sent. Index -1 leaves the list without a choice, so the first account is not taken by
// default.
QComboBox* listeComptes(const QList<CompteActif>& comptes)
{
    auto* c = new QComboBox();
    for (const CompteActif& a : comptes)
        c->addItem(a.numero + QStringLiteral(" — ") + a.libelle, a.numero);
    c->setCurrentIndex(-1);
    return c;
}

QWidget* avecLibelle(const QString& libelle, QWidget* champ)
{
    auto* w = new QWidget();
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(4);
    v->addWidget(new QLabel(libelle));
    v->addWidget(champ);
    return w;
}

} // namespace

// The dialog is built in the success callback because its combos need the accounts and journals at
// creation; if that load fails, only a message appears. One flag picks between two forms that
// share the journal, date and label fields.
void EcranEcritures::ouvrirSaisie(bool operationDiverse)
{
    struct Avant {
        QList<CompteActif> comptes;
        QList<JournalComptable> journaux;
    };
    executerAsync(
        this, [service = service_]() mutable { return Avant{service.listerComptesSaisie(), service.listerJournaux()}; },
        [this, operationDiverse](Avant avant) {
            auto* d = new DialogueSaisie(traduire(operationDiverse ? QStringLiteral("Opération diverse")
                                                                   : QStringLiteral("Nouvelle écriture")),
                                         620, this);
            d->setObjectName(QStringLiteral("saisieEcriture"));
            QList<CodeLibelle> journaux;
            // OD is preselected only if the service returned a journal with that code; otherwise,
            // and for a two-account entry, no journal code is preselected.
            bool od = false;
            for (const JournalComptable& j : avant.journaux) {
                journaux.append({j.code, j.code + QStringLiteral(" — ") + j.libelle});
                od = od || j.code == u"OD";
            }
            auto* journal = new ChoixSaisie(traduire(QStringLiteral("Journal *")), journaux,
                                            operationDiverse && od ? std::optional<QString>(QStringLiteral("OD")) : std::nullopt);
            journal->setObjectName(QStringLiteral("journalSaisie"));
            auto* date = new ChampDate(dateDuJourIso(), false);
            date->setObjectName(QStringLiteral("date"));
            date->setDateRange(QDate(2000, 1, 1), QDate(2100, 1, 1));
            auto* libelle = champSaisie(traduire(QStringLiteral("Libellé *")), QString(), {.focus = true});
            d->ajouter(journal);
            d->ajouter(avecLibelle(traduire(QStringLiteral("Date *")), date));
            d->ajouter(libelle);
            // These stay null for a miscellaneous operation, while lignes stays empty for a
            // two-account entry. The confirmation tests the same flag before it uses either set.
            QComboBox* debit = nullptr;
            QComboBox* credit = nullptr;
            ChampSaisie* montant = nullptr;
            // Shared ownership, because the add button, the remove buttons and the confirmation
            // must see the same list after this function has returned.
            auto lignes = std::make_shared<QList<LigneSaisie>>();
            if (!operationDiverse) {
                debit = listeComptes(avant.comptes);
                debit->setObjectName(QStringLiteral("compteDebit"));
                credit = listeComptes(avant.comptes);
                credit->setObjectName(QStringLiteral("compteCredit"));
                montant = champSaisie(traduire(QStringLiteral("Montant *")), QString(), {.numerique = true});
                d->ajouter(avecLibelle(traduire(QStringLiteral("Compte à débiter *")), debit));
                d->ajouter(avecLibelle(traduire(QStringLiteral("Compte à créditer *")), credit));
                d->ajouter(montant);
            } else {
                auto* zone = new QWidget();
                auto* liste = new QVBoxLayout(zone);
                liste->setContentsMargins(0, 0, 0, 0);
                // A row can be removed only while there are at least three, so two remain: with 3
                // rows the remove buttons are on, and after one removal the other two go off.
                auto actualiser = [lignes] {
                    for (const LigneSaisie& l : *lignes)
                        l.retirer->setEnabled(lignes->size() >= 3);
                };
                // Held by a shared pointer since the add button calls it long after this block
                // ends. The two starting rows go through the same function, one as debit and one
                // as credit.
                auto ajouter = std::make_shared<std::function<void(const QString&)>>();
                *ajouter = [=, comptes = avant.comptes](const QString& sens) {
                    auto* rangee = new QWidget();
                    auto* h = new QHBoxLayout(rangee);
                    h->setContentsMargins(0, 0, 0, 0);
                    LigneSaisie l{rangee, listeComptes(comptes), new QComboBox(), new QLineEdit(), nullptr};
                    l.compte->setObjectName(QStringLiteral("compteLigne"));
                    l.sens->addItem(traduire(QStringLiteral("Débit")), QStringLiteral("debit"));
                    l.sens->addItem(traduire(QStringLiteral("Crédit")), QStringLiteral("credit"));
                    l.sens->setCurrentIndex(l.sens->findData(sens));
                    l.sens->setObjectName(QStringLiteral("sensLigne"));
                    l.montant->setPlaceholderText(traduire(QStringLiteral("Montant")));
                    l.montant->setObjectName(QStringLiteral("montantLigne"));
                    l.retirer = boutonIcone(iconeKit(IconeKit::Supprimer), traduire(QStringLiteral("Retirer la ligne")),
                                            [lignes, rangee, actualiser] {
                                                // The entry leaves the list first, so the
                                                // confirmation cannot read a row that is going away.
                                                // deleteLater is used, not delete, because this code
                                                // runs inside the click of a button that is itself a
                                                // child of rangee.
                                                lignes->removeIf([rangee](const LigneSaisie& x) { return x.rangee == rangee; });
                                                rangee->deleteLater();
                                                actualiser();
                                            });
                    l.retirer->setObjectName(QStringLiteral("retirerLigne"));
                    h->addWidget(avecLibelle(traduire(QStringLiteral("Compte")), l.compte), 3);
                    h->addWidget(l.sens, 1);
                    h->addWidget(l.montant, 1);
                    h->addWidget(l.retirer);
                    liste->addWidget(rangee);
                    // append copies the struct, so it has to follow the assignment of retirer:
                    // actualiser would otherwise call setEnabled through a null pointer. It also
                    // comes before actualiser, so that the new row is counted.
                    lignes->append(l);
                    actualiser();
                };
                (*ajouter)(QStringLiteral("debit"));
                (*ajouter)(QStringLiteral("credit"));
                d->ajouter(zone);
                auto* plus = bouton(QStringLiteral("Ajouter une ligne"), RoleBouton::Texte, [ajouter, d] {
                    (*ajouter)(QStringLiteral("debit"));
                    d->ajuster();
                }, iconeKit(IconeKit::Ajouter));
                plus->setObjectName(QStringLiteral("ajouterLigne"));
                d->ajouter(plus);
            }
            // The widgets are read here, and the work lambdas get only copied values. Amounts
            // travel as the text typed and are not converted on this side.
            d->ouvrir([=, this] {
                const QString j = journal->liste()->currentData().toString();
                const QString jour = formaterDateIso(date->date());
                const QString l = libelle->texte();
                if (operationDiverse) {
                    QList<LignePieceSaisie> saisies;
                    // A row with no account chosen sends an empty string, since currentData is
                    // then an invalid QVariant. The second value is the code debit or credit, not
                    // its translated label.
                    for (const LigneSaisie& x : *lignes)
                        saisies.append({x.compte->currentData().toString(), x.sens->currentData().toString(), x.montant->text()});
                    executerEtRecharger([service = service_, jour, j, l, saisies]() mutable {
                        return QStringLiteral("Pièce ") + service.creerOperationDiverse(jour, j, l, saisies)
                            + QStringLiteral(" enregistrée.");
                    });
                } else {
                    // Here a missing account becomes nullopt instead, so the service can tell no
                    // choice from an account number.
                    auto choisi = [](QComboBox* c) {
                        return c->currentIndex() < 0 ? std::nullopt : std::optional<QString>(c->currentData().toString());
                    };
                    const std::optional<QString> deb = choisi(debit), cre = choisi(credit);
                    const QString m = montant->texte();
                    // The debit account comes first and the credit account second. Both have the
                    // same type, so a swap would compile and reverse the entry.
                    executerEtRecharger([service = service_, deb, cre, jour, j, l, m]() mutable {
                        return QStringLiteral("Pièce ") + service.creerEcritureManuelle(deb, cre, jour, j, l, m)
                            + QStringLiteral(" enregistrée.");
                    });
                }
            });
        },
        [this](std::exception_ptr e) { afficherMessage(this, texteErreur(e), true); });
}
