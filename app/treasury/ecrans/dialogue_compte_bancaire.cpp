/*
 * Shows one bank account and passes the user's operations on it to the treasury service. Loading
 * has two halves: a first lambda reads everything through the service into one value, and a second
 * moves that value into the members, from which afficher then builds the body. The buttons lead to
 * forms or direct service calls, and the lambdas that receive the service capture ids and texts by
 * value, so they need nothing from the dialog. Which buttons appear depends on the rights of the
 * current user.
 */
#include "treasury/ecrans/dialogue_compte_bancaire.h"

#include "core/donnees/erreur_metier.h"
#include "core/session/etat_session.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/langue/traduction.h"
#include "kit/composants/style_application.h"
#include "kit/composants/boutons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Carries the result of one load from the reading lambda to the one that fills the members. If any
// of the four reads throws, no value is returned, so the members are never filled from half a
// load.
struct EtatCompte {
    CompteBancaire compte;
    QList<LigneMouvementTresorerie> mouvements;
    ServiceTresorerie::SoldesPorteur soldes;
    QList<TresorerieTransfert> transferts;
};

// An absent part becomes an empty string and keeps its place between the separators. With "A",
// nothing and "B", the list holds three items and the result still has two bullets.
QString joindre(const QList<std::optional<QString>>& parts)
{
    QStringList l;
    for (const auto& p : parts)
        l << p.value_or(QString());
    return l.join(QStringLiteral("  •  "));
}

} // namespace

DialogueCompteBancaire::DialogueCompteBancaire(BaseDonnees& base, qint64 compteId, QWidget* parent)
    : DialoguePorteur(base, QStringLiteral("dialogueCompteBancaire"), QStringLiteral("Compte bancaire"), QSize(880, 540), parent),
      compteId_(compteId)
{
    // Drawing comes first, while compte_ is still empty, so afficher stops after
    // preparerCorps(false) and the dialog has a body before any data arrives. Both calls are
    // virtual, but inside the constructor they run the versions of this class.
    afficher();
    charger();
}

bool DialogueCompteBancaire::ecart() const
{
    // The margin absorbs the rounding noise of doubles: 100.005 against 100 is no gap, while
    // 100.01 against 100 is one. The sign does not matter, so a journal above or below the stored
    // balance counts alike.
    const double d = recalcule_ - enregistre_;
    return d != 0 && std::abs(d) > 0.009;
}

void DialogueCompteBancaire::charger()
{
    lire<EtatCompte>(
        [id = compteId_](ServiceTresorerie& s) {
            EtatCompte e;
            e.compte = s.chargerCompteBancaire(id);
            // Keeps the first 30 rows in the order the service returns them; a shorter list is
            // kept whole.
            e.mouvements = s.listerMouvementsPorteur({QStringLiteral("banque"), id}).first.mid(0, 30);
            e.soldes = s.comparerSoldes({QStringLiteral("banque"), id});
            e.transferts = s.listerTransfertsCompteBancaire(id, 200);
            return e;
        },
        [this](EtatCompte e) {
            // The state is received by value, so its parts can be moved into the members instead
            // of copied.
            compte_ = std::move(e.compte);
            mouvements_ = std::move(e.mouvements);
            enregistre_ = e.soldes.enregistre;
            recalcule_ = e.soldes.recalcule;
            // charger can run again on the same dialog, and the loop below only appends. Without
            // these two clears, each reload would show the same transfers once more.
            receptions_.clear();
            demandes_.clear();
            for (const TresorerieTransfert& t : e.transferts) {
                // Both lists come from the same read. A transfer in transit is kept only when it
                // goes from a safe to the bank, whereas a pending one is kept whatever its type.
                // Since statut holds one value, no transfer lands in both lists.
                if (t.statut == QStringLiteral("en_transit") && t.type == QStringLiteral("coffre_vers_banque"))
                    receptions_.append(t);
                if (t.statut == QStringLiteral("en_attente"))
                    demandes_.append(t);
            }
        });
}

void DialogueCompteBancaire::afficher()
{
    // Until the account is loaded, the title given to the constructor stays in place.
    if (compte_)
        definirTitre(compte_->libelle + QStringLiteral(" — ") + montantTresorerie(compte_->soldeActuel));
    // The code below dereferences compte_, so it must not be reached while the optional is empty.
    if (!preparerCorps(bool(compte_)))
        return;
    const CompteBancaire& c = *compte_;
    // A status other than the two known ones is shown untranslated rather than hidden.
    const QString statut = c.statut == u"actif" ? traduire(QStringLiteral("Actif")) : c.statut == u"inactif" ? traduire(QStringLiteral("Inactif")) : c.statut;
    colonne_->addWidget(new QLabel(joindre({c.banque, c.numCompte, c.iban, c.devise, statut})));
    auto* recalcul = new QLabel(traduire(QStringLiteral("Solde recalculé depuis le journal : ")) + montantTresorerie(recalcule_)
                                + (ecart() ? traduire(QStringLiteral("  ⚠ écart avec le solde enregistré")) : QString()));
    recalcul->setObjectName(QStringLiteral("soldeRecalcule"));
    definirRoleTexte(recalcul, "secondaire");
    colonne_->addWidget(recalcul);
    const bool gestion = peutGererTresorerie();
    // The management right implies the two narrower ones. A user holding only the modifier right
    // gets a row with that single button, and a user with none of the three gets no row.
    const bool modifier = gestion || aLeDroitCourant(QStringLiteral("tresorerie_generale.banques.modifier"));
    const bool supprimer = gestion || aLeDroitCourant(QStringLiteral("tresorerie_generale.banques.supprimer"));
    if (gestion || modifier || supprimer) {
        QLayout* h = ajouterRangActions();
        if (gestion) {
            ajouterBouton(h, QStringLiteral("initialiser"), QStringLiteral("Initialiser"), RoleBouton::Contour, [this] { initialiser(); });
            ajouterBouton(h, QStringLiteral("versement"), QStringLiteral("Versement"), RoleBouton::Plein, [this] { operation(QStringLiteral("entree")); });
            ajouterBouton(h, QStringLiteral("retrait"), QStringLiteral("Retrait"), RoleBouton::Contour, [this] { operation(QStringLiteral("sortie")); });
            ajouterBouton(h, QStringLiteral("depot"), QStringLiteral("Dépôt depuis un coffre"), RoleBouton::Contour,
                          [this] { transfert(QStringLiteral("depot"), QStringLiteral("Dépôt depuis un coffre")); });
            ajouterBouton(h, QStringLiteral("retraitCoffre"), QStringLiteral("Retrait vers un coffre"), RoleBouton::Contour,
                          [this] { transfert(QStringLiteral("retrait"), QStringLiteral("Retrait vers un coffre")); });
            ajouterBouton(h, QStringLiteral("versCentrale"), QStringLiteral("Vers la caisse centrale"), RoleBouton::Contour,
                          [this] { transfert(QStringLiteral("caisse_centrale"), QStringLiteral("Restitution à la caisse centrale")); });
        }
        // The local bool modifier hides the method of the same name, hence the explicit this-> in
        // the lambda.
        if (modifier)
            ajouterBouton(h, QStringLiteral("modifier"), QStringLiteral("Modifier"), RoleBouton::Contour, [this] { this->modifier(); });
        if (supprimer) {
            // The label names the change the click will make: "actif" offers Désactiver, any other
            // status offers Activer. The new status is not sent, since the service does the
            // toggling from the id alone.
            ajouterBouton(h, QStringLiteral("basculer"), c.statut == QStringLiteral("actif") ? QStringLiteral("Désactiver") : QStringLiteral("Activer"),
                          RoleBouton::Contour,
                          [this] { executer([id = compteId_](ServiceTresorerie& s) { return s.basculerStatutCompteBancaire(id); }); });
            ajouterBouton(h, QStringLiteral("supprimer"), QStringLiteral("Supprimer"), RoleBouton::Texte,
                          [this] { executer([id = compteId_](ServiceTresorerie& s) { return s.supprimerCompteBancaire(id); }); })
                ->setStyleSheet(QStringLiteral("color: %1;").arg(couleurErreur().name()));
        }
    }
    if (peutReceptionnerTransferts())
        for (const TresorerieTransfert& t : receptions_)
            ajouterReception(t);
    // Pending requests are listed for everyone who opens the dialog; only the button to validate
    // them depends on a right.
    for (const TresorerieTransfert& t : demandes_) {
        auto* ligne = new QWidget();
        ligne->setObjectName(QStringLiteral("demande"));
        auto* h = new QHBoxLayout(ligne);
        h->addWidget(new QLabel(traduire(QStringLiteral("Demande en attente : ")) + montantTresorerie(t.montant) + QStringLiteral("  ")
                                + t.libelleSource + QStringLiteral(" → ") + t.libelleDestination),
                     1);
        // The id is copied because the click comes later, when a reload may have rebuilt demandes_
        // and left a reference to t dangling.
        if (peutValiderTransferts())
            ajouterBouton(h, QStringLiteral("validerDemande"), QStringLiteral("Valider"), RoleBouton::Plein, [this, id = t.id] {
                executer([id](ServiceTresorerie& s) {
                    // The lambda must return the text to report, so it supplies its own once
                    // executerTransfert has come back without throwing.
                    s.executerTransfert(id);
                    return QStringLiteral("Transfert validé et exécuté avec succès.");
                });
            });
        ajouterCarte(QColor(0x90, 0xCA, 0xF9), ligne);
    }
    ajouterMouvements(mouvements_, gestion);
    colonne_->addStretch(1);
}

// The pair of "banque" and the id designates the account to the service, as it does for the
// movements and balances in charger.
void DialogueCompteBancaire::initialiser()
{
    formulaire(traduire(QStringLiteral("Initialiser le compte (fixe le solde)")), {champMontant(), champMotif()},
               [id = compteId_](ServiceTresorerie& s, const ValeursTresorerie& v) {
                   return s.initialiserSolde({QStringLiteral("banque"), id}, v.value("montant"), v.value("motif"));
               });
}

// Works in two steps, because the category list depends on sens and must be there before the form
// can be built. If that read fails, a message is shown and no form opens. The value "entree" gives
// the deposit title and any other value the withdrawal title, while sens itself goes to the
// service unchanged.
void DialogueCompteBancaire::operation(const QString& sens)
{
    executerAsync(
        this, [s = service_, sens]() mutable { return s.listerCategoriesPourSens(sens); },
        [this, sens](const QList<CategorieMouvementTresorerie>& categories) {
            ChampTresorerie cat{QStringLiteral("cat"), QStringLiteral("Catégorie"), ChampTresorerie::Genre::Choix};
            // The first choice has an empty key and means no category. On submit it becomes
            // nullopt, while a key such as "7" becomes the number 7.
            cat.choix.append({QString(), QStringLiteral("—")});
            for (const CategorieMouvementTresorerie& c : categories)
                cat.choix.append({QString::number(c.id), c.libelle});
            formulaire(traduire(sens == QStringLiteral("entree") ? QStringLiteral("Versement bancaire") : QStringLiteral("Retrait bancaire")),
                       {champMontant(), cat, champMotif(), {QStringLiteral("piece"), QStringLiteral("Pièce justificative")}},
                       [id = compteId_, sens](ServiceTresorerie& s, const ValeursTresorerie& v) {
                           const QString c = v.value("cat");
                           return s.enregistrerOperationBancaire(id, c.isEmpty() ? std::nullopt : std::optional<qint64>(c.toLongLong()),
                                                                 v.value("montant"), v.value("motif"), v.value("piece"), sens);
                       });
        },
        [this](std::exception_ptr e) { afficherMessage(this, texteErreur(e), true); });
}

void DialogueCompteBancaire::transfert(const QString& nature, const QString& titre)
{
    // Builds and opens the form for both paths below, so the fields and the submit step are
    // written once. The safe selector is added for each nature except "caisse_centrale", which has
    // no safe to choose.
    auto ouvrir = [this, nature, titre](const QList<CoffreFort>& coffres) {
        QList<ChampTresorerie> champs;
        if (nature != QStringLiteral("caisse_centrale")) {
            ChampTresorerie coffre{QStringLiteral("coffre"), QStringLiteral("Coffre *"), ChampTresorerie::Genre::Choix};
            for (const CoffreFort& c : coffres)
                if (c.statut == QStringLiteral("actif"))
                    coffre.choix.append({QString::number(c.id), c.nom});
            champs.append(coffre);
        }
        champs.append(champMontant());
        champs.append(champMotif(QStringLiteral("Motif * (5 caractères minimum)")));
        formulaire(traduire(titre), champs, [id = compteId_, nature](ServiceTresorerie& s, const ValeursTresorerie& v) {
            const QString c = v.value("coffre");
            return s.transfererAvecBanque(id, c.isEmpty() ? std::nullopt : std::optional<qint64>(c.toLongLong()), v.value("montant"),
                                          v.value("motif"), nature);
        });
    };
    // No safe is needed here, so the form opens at once with an empty list and the read of the
    // safes is skipped.
    if (nature == QStringLiteral("caisse_centrale")) {
        ouvrir({});
        return;
    }
    executerAsync(
        this, [s = service_]() mutable { return s.listerCoffres(); }, ouvrir,
        [this](std::exception_ptr e) { afficherMessage(this, texteErreur(e), true); });
}

void DialogueCompteBancaire::modifier()
{
    if (!compte_)
        return;
    const CompteBancaire& c = *compte_;
    // Labels are decoded as UTF-8 because some hold accented letters, which Latin-1 decoding would
    // garble; the keys are plain ASCII. An absent value fills its field with an empty text.
    auto champ = [](const char* cle, const char* libelle, const std::optional<QString>& valeur) {
        return ChampTresorerie{QString::fromLatin1(cle), QString::fromUtf8(libelle), ChampTresorerie::Genre::Ligne, {}, valeur.value_or(QString())};
    };
    formulaire(traduire(QStringLiteral("Modifier le compte")),
               {champ("libelle", "Libellé *", c.libelle), champ("banque", "Banque", c.banque), champ("num", "N° de compte", c.numCompte),
                champ("iban", "IBAN", c.iban), champ("swift", "SWIFT", c.swift), champ("devise", "Devise", c.devise)},
               [id = compteId_](ServiceTresorerie& s, const ValeursTresorerie& v) {
                   // All six fields are sent back, including those the user left alone, which is
                   // why the form starts from the current values. The arguments are positional, so
                   // keep their order when adding a field.
                   return s.modifierCompteBancaire(id, v.value("libelle"), v.value("banque"), v.value("num"), v.value("iban"), v.value("swift"),
                                                   v.value("devise"));
               });
}
