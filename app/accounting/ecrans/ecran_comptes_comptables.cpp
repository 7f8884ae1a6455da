/*
 * Shows the state of the account behind each accounting role, together with the sales and
 * operations that still have to be posted, and offers repairs for them one by one or in bulk. One
 * read fills the three lists of donnees_, and construireContenu() turns them into a status line,
 * two lists of postings and a card per role group. Repairs go through executerEtRecharger() with a
 * callable that works on its own copy of the service and returns the text to report.
 * ouvrirAffectation() first reads the active accounts, then opens a dialog that either creates an
 * account or picks an existing one.
 */
#include "accounting/ecrans/ecran_comptes_comptables.h"

#include "accounting/ecrans/outils_ecrans_comptables.h"
#include "accounting/services/service_comptabilite.h"
#include "core/valeurs/formats_affichage.h"
#include "core/valeurs/contexte_devises.h"
#include "core/donnees/async.h"
#include "core/donnees/erreur_metier.h"
#include "core/session/etat_session.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/langue/traduction.h"
#include "kit/composants/icones_kit.h"
#include "kit/code_libelle.h"
#include "kit/composants/dialogue_saisie.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>

EcranComptesComptables::EcranComptesComptables(BaseDonnees& base, QWidget* parent)
    : OngletParametres(parent), base_(base), service_(base)
{
    // The three lists travel in one Donnees and are replaced together, so the status line and the
    // cards come from the same read.
    definirLecture(
        [service = service_]() mutable {
            Donnees d;
            d.roles = service.listerEtatsRoles();
            d.ventes = service.listerVentesEnErreur();
            d.operations = service.listerOperationsEnAttente();
            return d;
        },
        [this](Donnees d) { donnees_ = std::move(d); });
    demarrer();
}

// Builds the report of a bulk posting, quoting only the first failure. With 3 successes, 2
// failures and " vente(s) comptabilisée(s)" it gives "3 vente(s) comptabilisée(s), 2 en échec : "
// and the first failure's text. The caller's wording must bring its own leading space. Being
// static, it can be called from lambdas that do not capture this.
QString EcranComptesComptables::texteBilan(const BilanComptabilisation& b, const QString& reussis)
{
    QString t = QString::number(b.nombreReussis) + reussis;
    if (!b.echecs.isEmpty())
        t += QStringLiteral(", ") + QString::number(b.echecs.size()) + QStringLiteral(" en échec : ") + b.echecs.first();
    return t;
}

namespace {

// The button may be null, which leaves a plain title. Inside this function the parameter hides the
// bouton() helper used in the rest of the file.
QWidget* titreCarte(const QString& titre, QWidget* bouton)
{
    auto* w = new QWidget();
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    auto* t = new QLabel(titre);
    t->setStyleSheet(QStringLiteral("font-weight: 600; font-size: 15px;"));
    h->addWidget(t);
    h->addStretch(1);
    if (bouton)
        h->addWidget(bouton);
    return w;
}

} // namespace

QWidget* EcranComptesComptables::construireContenu()
{
    auto* page = new QWidget();
    auto* colonne = new QVBoxLayout(page);
    colonne->setContentsMargins(16, 16, 16, 16);
    colonne->setSpacing(16);
    // 1. Status line.
    int nonPrets = 0;
    // Counts the roles whose estPret() is false; 2 such roles out of 10 give 2, which picks the
    // wording and colour of the status and decides whether the creation button exists.
    for (const EtatRoleComptable& e : donnees_.roles)
        nonPrets += e.estPret() ? 0 : 1;
    auto* statut = new QHBoxLayout();
    QLabel* etat = nonPrets > 0 ? texteColore(QString::number(nonPrets) + u' ' + traduire(QStringLiteral("compte(s) à créer ou corriger")),
                                              couleurErreur())
                                : texteColore(traduire(QStringLiteral("Tous les comptes sont prêts.")), couleurSucces());
    etat->setObjectName(QStringLiteral("statutComptes"));
    statut->addWidget(etat);
    statut->addStretch(1);
    // The button is left out rather than disabled when every role is ready, so a lookup of
    // "creerManquants" then finds nothing.
    if (nonPrets > 0) {
        auto* creer = bouton(QStringLiteral("Créer les comptes manquants"), RoleBouton::Plein, [this] {
            executerEtRecharger([service = service_]() mutable {
                return QString::number(service.creerComptesManquants()) + QStringLiteral(" compte(s) créé(s).");
            });
        }, iconeKit(IconeKit::Etoile, paletteCorvelle().surPrimaire));
        creer->setObjectName(QStringLiteral("creerManquants"));
        statut->addWidget(creer);
    }
    statut->addWidget(bouton(QStringLiteral("Actualiser"), RoleBouton::Contour, [this] { recharger(); },
                             iconeKit(IconeKit::Actualiser)));
    colonne->addLayout(statut);

    // 2. Sales to post again.
    QPushButton* toutes = nullptr;
    // With an empty list the pointer stays null, and titreCarte() then adds no bulk button beside
    // the title.
    if (!donnees_.ventes.isEmpty())
        toutes = bouton(QStringLiteral("Tout recomptabiliser"), RoleBouton::Plein, [this] {
            executerEtRecharger([service = service_]() mutable {
                return texteBilan(service.recomptabiliserVentesEnErreur(), QStringLiteral(" vente(s) comptabilisée(s)"));
            });
        }, iconeKit(IconeKit::Actualiser, paletteCorvelle().surPrimaire));
    colonne->addWidget(titreCarte(traduire(QStringLiteral("Ventes à recomptabiliser")), toutes));
    colonne->addWidget(carteListe(int(donnees_.ventes.size()),
                                  [this](int i) -> QWidget* {
                                      // Copied, since the click handler needs the sale's id and
                                      // number even after donnees_ has been replaced.
                                      const VenteEnErreur v = donnees_.ventes.at(i);
                                      auto* b = bouton(QStringLiteral("Recomptabiliser"), RoleBouton::Texte, [this, v] {
                                          executerEtRecharger([service = service_, v]() mutable {
                                              // With automatic posting off nothing is written: say so.
                                              if (!service.recomptabiliserVente(v.id))
                                                  throw ErreurMetier(ServiceComptesComptables::refusPostageInactif);
                                              // Reached only when the service returned true. A
                                              // false return leaves through the exception above,
                                              // so the success text is never given for a sale that
                                              // was not posted.
                                              return QStringLiteral("Vente ") + v.numero + QStringLiteral(" comptabilisée.");
                                          });
                                      });
                                      return ligneReglage(iconeTete(iconeKit(IconeKit::Avertissement, couleurAvertissement())),
                                                          v.numero + QStringLiteral("  •  ") + formaterMoment(v.dateValidation)
                                                              + QStringLiteral("  •  ") + formaterMontant(v.total),
                                                          v.erreur, {b});
                                  },
                                  traduire(QStringLiteral("Aucune vente en attente de comptabilisation.")), 50));

    // 3. Delivery notes and expenses left unposted.
    QPushButton* tout = nullptr;
    if (!donnees_.operations.isEmpty())
        tout = bouton(QStringLiteral("Tout comptabiliser"), RoleBouton::Plein, [this] {
            // The bulk action passes no list: the service decides what is pending when it runs,
            // which may differ from the rows on display.
            executerEtRecharger([service = service_]() mutable {
                return texteBilan(service.comptabiliserOperationsEnAttente(), QStringLiteral(" opération(s) comptabilisée(s)"));
            });
        }, iconeKit(IconeKit::Actualiser, paletteCorvelle().surPrimaire));
    colonne->addWidget(titreCarte(traduire(QStringLiteral("Achats et dépenses à comptabiliser")), tout));
    auto* note = new QLabel(traduire(QStringLiteral("Opérations validées de l'exercice courant dont l'écriture comptable est "
                                                    "absente (compte manquant au moment de la validation).")));
    note->setWordWrap(true);
    colonne->addWidget(note);
    colonne->addWidget(carteListe(int(donnees_.operations.size()),
                                  [this](int i) -> QWidget* {
                                      // The whole operation is kept, not just an identifier,
                                      // because comptabiliserOperation() takes the object itself.
                                      const OperationEnAttente o = donnees_.operations.at(i);
                                      auto* b = bouton(QStringLiteral("Comptabiliser"), RoleBouton::Texte, [this, o] {
                                          executerEtRecharger([service = service_, o]() mutable {
                                              service.comptabiliserOperation(o);
                                              return o.libelle + QStringLiteral(" comptabilisé.");
                                          });
                                      });
                                      // Only the exact type "achat" gets the shop icon; every
                                      // other type falls back to the currency icon.
                                      return ligneReglage(iconeTete(iconeKit(o.type == u"achat" ? IconeKit::Magasin : IconeKit::Devise,
                                                                             couleurAvertissement())),
                                                          o.libelle + QStringLiteral("  •  ") + formaterMoment(o.date) + QStringLiteral("  •  ")
                                                              + formaterMontant(o.montant),
                                                          QString(), {b});
                                  },
                                  traduire(QStringLiteral("Aucune opération en attente de comptabilisation.")), 50));

    // 4. One card per role group.
    QStringList groupes;
    // Groups keep the order in which they first appear among the roles: roles in groups A, B, A
    // give the cards A then B, with two rows under A.
    for (const EtatRoleComptable& e : donnees_.roles)
        if (!groupes.contains(e.role.groupe))
            groupes << e.role.groupe;
    for (const QString& g : groupes) {
        // The row index counts within this filtered list, not within donnees_.roles, so the row
        // builder must capture this copy.
        QList<EtatRoleComptable> roles;
        for (const EtatRoleComptable& e : donnees_.roles)
            if (e.role.groupe == g)
                roles << e;
        colonne->addWidget(titreCarte(traduire(g), nullptr));
        colonne->addWidget(carteListe(int(roles.size()),
                                      [this, roles](int i) -> QWidget* {
                                          const EtatRoleComptable e = roles.at(i);
                                          QString sous;
                                          // The order of the tests matters: without a number there
                                          // is nothing to look up, and an account that does not
                                          // exist must be reported as missing before its active
                                          // flag is considered. An existing, active account
                                          // numbered 512 that was not configured reads "512 — ",
                                          // its label, then "(par défaut)".
                                          if (e.numeroCompte.isEmpty())
                                              sous = traduire(QStringLiteral("Non utilisé (aucun compte)"));
                                          else if (!e.existe)
                                              sous = e.numeroCompte + QStringLiteral(" — ")
                                                  + traduire(QStringLiteral("n'existe pas dans le plan comptable"));
                                          else if (!e.estActif)
                                              sous = e.numeroCompte + QStringLiteral(" — ") + traduire(QStringLiteral("compte désactivé"));
                                          else
                                              sous = e.numeroCompte + QStringLiteral(" — ") + e.libelleCompte.value_or(QString())
                                                  + (e.estConfigure ? QString()
                                                                    : QStringLiteral("  (") + traduire(QStringLiteral("par défaut"))
                                                                          + u')');
                                          // The button's wording and the icon follow estPret(),
                                          // not the branches above; a change to the conditions
                                          // there does not alter them.
                                          auto* b = bouton(e.estPret() ? QStringLiteral("Changer") : QStringLiteral("Créer / affecter"),
                                                           RoleBouton::Texte, [this, e] { ouvrirAffectation(e); });
                                          auto* tete = iconeTete(e.estPret() ? iconeKit(IconeKit::Valide, couleurSucces())
                                                                             : iconeKit(IconeKit::Avertissement, couleurErreur()));
                                          return ligneReglage(tete, traduire(e.role.libelle), sous, {b});
                                      },
                                      QString(), 50));
    }
    colonne->addStretch(1);
    return pageDefilante(page);
}

// Opens the dialog that gives a role its account. The list of active accounts is read first and
// the dialog is built in the result callback; if the read fails, the error is shown and no dialog
// opens. The role's state is copied into the callback, so the caller's reference need not last.
void EcranComptesComptables::ouvrirAffectation(const EtatRoleComptable& etat)
{
    // Only the address of the database object is captured and the service is created inside the
    // read, so that object must outlive the call.
    executerAsync(
        this, [base = &base_]() { return ServiceComptabilite(*base).listerComptesActifs(); },
        [this, etat](QList<CompteActif> comptes) {
            auto* d = new DialogueSaisie(etat.role.libelle, 480, this, QStringLiteral("Affecter"));
            d->setObjectName(QStringLiteral("affectationRole"));
            if (!etat.role.usage.isEmpty())
                d->ajouter(new QLabel(traduire(QStringLiteral("Utilisé par")) + QStringLiteral(" : ") + etat.role.usage));
            auto* choix = new QWidget();
            auto* h = new QHBoxLayout(choix);
            h->setContentsMargins(0, 0, 0, 0);
            auto* existant = new QRadioButton(traduire(QStringLiteral("Compte existant")));
            auto* creation = new QRadioButton(traduire(QStringLiteral("Créer un compte")));
            existant->setObjectName(QStringLiteral("modeExistant"));
            creation->setObjectName(QStringLiteral("modeCreation"));
            auto* groupe = new QButtonGroup(choix);
            groupe->addButton(existant);
            groupe->addButton(creation);
            h->addWidget(existant);
            h->addWidget(creation);
            h->addStretch(1);
            d->ajouter(choix);
            // Both fields start from what the role already knows, so for a missing account with a
            // number the user can often just confirm.
            auto* numero = champSaisie(traduire(QStringLiteral("Numéro du nouveau compte")), etat.numeroCompte);
            auto* libelle = champSaisie(traduire(QStringLiteral("Libellé")), etat.role.libelle);
            QList<CodeLibelle> elements;
            for (const CompteActif& c : comptes)
                elements.append({c.numero, c.numero + QStringLiteral(" — ") + c.libelle});
            // The current number is preselected only if that account exists; otherwise the list
            // receives no initial choice.
            auto* compte = new ChoixSaisie(traduire(QStringLiteral("Compte du plan comptable")), elements,
                                           etat.existe ? std::optional<QString>(etat.numeroCompte) : std::nullopt);
            d->ajouter(numero);
            d->ajouter(libelle);
            d->ajouter(compte);
            // Switches the dialog between its two modes: true shows the number and label fields,
            // false shows the account list. The size is adjusted last, once the visible fields and
            // the button's text are settled.
            auto mode = [=](bool creer) {
                numero->setVisible(creer);
                libelle->setVisible(creer);
                compte->setVisible(!creer);
                d->boutonConfirmer()->setText(creer ? QStringLiteral("Créer et affecter") : QStringLiteral("Affecter"));
                d->ajuster();
            };
            // One connection is enough: the two radio buttons exclude each other, so this signal
            // fires with true when creation is chosen and with false when the user goes back to
            // the existing account.
            connect(creation, &QRadioButton::toggled, d, mode);
            (etat.existe ? existant : creation)->setChecked(true);
            // Needed for the opening state. If the account exists, checking the first radio button
            // leaves the second one unchecked as before, so its toggled signal does not fire and
            // nothing else would hide the creation fields.
            mode(!etat.existe);
            // Runs on confirmation and reads the widgets here; the actions below receive only
            // copied strings and a copy of the service.
            d->ouvrir([=, this] {
                const QString cle = etat.role.cle;
                if (creation->isChecked()) {
                    executerEtRecharger([service = service_, cle, l = libelle->texte(), n = numero->texte()]() mutable {
                        service.creerEtAffecterCompte(cle, l, n);
                        return QStringLiteral("Compte ") + n + QStringLiteral(" créé et affecté.");
                    });
                } else {
                    // No selection becomes an empty number, which the action below turns into an
                    // error.
                    const QString n = compte->liste()->currentIndex() < 0 ? QString() : compte->liste()->currentData().toString();
                    executerEtRecharger([service = service_, cle, n]() mutable {
                        // Refusing inside the action sends a missing choice down the same error
                        // path as a failure of the service, and affecterCompte() is not called.
                        if (n.isEmpty())
                            throw ErreurMetier(QStringLiteral("Choisissez un compte."));
                        service.affecterCompte(cle, n);
                        return QStringLiteral("Compte ") + n + QStringLiteral(" affecté.");
                    });
                }
            });
        },
        [this](std::exception_ptr e) { afficherMessage(this, texteErreur(e), true); });
}
