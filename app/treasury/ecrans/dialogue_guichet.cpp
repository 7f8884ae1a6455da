/*
 * Shows one counter and runs its cash operations, its sessions and the decision on its point.
 * Loading gathers the counter, its movements, sessions and incoming transfers, and afficher
 * derives the available actions from two ids on the counter: the open session and the pending
 * point. Closing a session goes through a count, a calculation by the service and a second form
 * that submits the point. A pending point blocks cash operations, and a user allowed to decide can
 * then validate or reject it. Service calls capture their ids and values by copy.
 */
#include "treasury/ecrans/dialogue_guichet.h"

#include "core/donnees/async.h"
#include "core/valeurs/contexte_devises.h"
#include "core/donnees/erreur_metier.h"
#include "core/session/etat_session.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/langue/traduction.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/pages_etat.h"
#include "kit/composants/style_application.h"
#include "kit/composants/boutons.h"
#include "core/valeurs/formats_affichage.h"
#include "treasury/services/outils_tresorerie.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Groups one load so that the members are replaced together, after all the reads have succeeded.
// An exception in any of them leaves the lambda before this value is returned.
struct EtatGuichet {
    Guichet guichet;
    QList<LigneMouvementTresorerie> mouvements;
    QList<SessionGuichet> sessions;
    QList<TresorerieTransfert> receptions;
    bool peutValider = false;
};

QString montantGuichet(double v)
{
    return montantTresorerie(v);
}

QLabel* secondaireGuichet(const QString& texte)
{
    auto* l = new QLabel(texte);
    definirRoleTexte(l, "secondaire");
    return l;
}

} // namespace

DialogueGuichet::DialogueGuichet(BaseDonnees& base, qint64 guichetId, QWidget* parent)
    : DialoguePorteur(base, QStringLiteral("dialogueGuichet"), QStringLiteral("Guichet"), QSize(860, 520), parent), guichetId_(guichetId)
{
    // The first drawing happens with guichet_ empty and stops early in afficher; charger then
    // fetches the data. Swapping the two would start the load before the dialog has been drawn
    // once.
    afficher();
    charger();
}

// The first test makes the answer false until the counter is loaded and protects the dereferences
// after it. A manager may operate any counter, and so may everyone when it is not reserved. If it
// is reserved to user 7, user 9 is refused unless he has the management right.
bool DialogueGuichet::peutOperer() const
{
    return guichet_ && (peutGererTresorerie() || !guichet_->reserveAuResponsable || guichet_->responsableId == idUtilisateurCourant());
}

void DialogueGuichet::charger()
{
    lire<EtatGuichet>(
        [id = guichetId_](ServiceTresorerie& s) {
            EtatGuichet e;
            e.guichet = s.chargerGuichet(id);
            e.mouvements = s.listerMouvementsPorteur({QStringLiteral("guichet"), id}).first;
            e.sessions = s.listerSessionsGuichet(id);
            // The service call narrows the list to transfers in transit for this counter. The
            // removeIf then drops other types, so that only money sent by a safe is offered for
            // confirmation here.
            e.receptions = s.listerTransferts(QStringLiteral("en_transit"), std::nullopt, id);
            e.receptions.removeIf([](const TresorerieTransfert& t) { return t.type != QStringLiteral("coffre_vers_guichet"); });
            e.peutValider = s.peutDeciderPoint(id);
            return e;
        },
        [this](EtatGuichet e) {
            guichet_ = std::move(e.guichet);
            mouvements_ = std::move(e.mouvements);
            sessions_ = std::move(e.sessions);
            receptions_ = std::move(e.receptions);
            // Either source is enough: the service's answer for this particular counter, or the
            // general management right.
            peutValider_ = e.peutValider || peutGererTresorerie();
        });
}

void DialogueGuichet::afficher()
{
    // The title carries the balance and the state, and any status other than "ouvert" reads as
    // closed.
    if (guichet_)
        definirTitre(guichet_->nom + QStringLiteral(" — ") + montantGuichet(guichet_->solde) + QStringLiteral(" (")
                     + traduire(guichet_->statut == QStringLiteral("ouvert") ? QStringLiteral("ouvert") : QStringLiteral("fermé")) + u')');
    if (!preparerCorps(bool(guichet_)))
        return;
    const Guichet& g = *guichet_;
    // A set id means that a point is waiting for a decision. It disables the three cash buttons
    // but leaves them visible, and it hides the buttons for opening a session or closing without
    // one.
    const bool point = bool(g.pointEnAttenteId);
    if (peutOperer()) {
        QLayout* h = ajouterRangActions();
        // Capturing by reference is fine for this helper, which is called only inside this block.
        // The actions handed to it run later, on a click, and therefore capture only this.
        auto ajouter = [&](const QString& nom, const QString& texte, RoleBouton role, std::function<void()> action, bool actif = true) {
            ajouterBouton(h, nom, texte, role, std::move(action), actif);
        };
        ajouter(QStringLiteral("entree"), QStringLiteral("Entrée"), RoleBouton::Plein, [this] { entreeOuSortie(QStringLiteral("entree")); }, !point);
        ajouter(QStringLiteral("sortie"), QStringLiteral("Sortie"), RoleBouton::Contour, [this] { entreeOuSortie(QStringLiteral("sortie")); }, !point);
        ajouter(QStringLiteral("retour"), QStringLiteral("Retour au coffre"), RoleBouton::Contour, [this] { retourAuCoffre(); }, !point);
        // With no session and no point, the user can open a session. With a session open, Fermer
        // (point) is offered instead. With a point pending and no session, neither button appears.
        if (!g.sessionOuverteId && !point)
            ajouter(QStringLiteral("ouvrirSession"), QStringLiteral("Ouvrir une session"), RoleBouton::Contour, [this] { ouvrirSession(); });
        if (g.sessionOuverteId)
            ajouter(QStringLiteral("fermerPoint"), QStringLiteral("Fermer (point)"), RoleBouton::Contour, [this] { fermerSession(); });
        // Covers a counter marked open although it has no session to count: it is closed directly,
        // without a form or a point.
        if (g.statut == QStringLiteral("ouvert") && !g.sessionOuverteId && !point)
            ajouter(QStringLiteral("fermerSansSession"), QStringLiteral("Fermer sans session"), RoleBouton::Texte, [this] {
                executer([id = guichetId_](ServiceTresorerie& s) { return s.fermerGuichetSansSession(id); });
            });
    }
    // This depends on its own right, outside the peutOperer block, so a user who cannot operate
    // the counter may still confirm a reception.
    if (peutReceptionnerTransferts())
        for (const TresorerieTransfert& t : receptions_)
            ajouterReception(t);
    if (point) {
        auto* ligne = new QWidget();
        ligne->setObjectName(QStringLiteral("cartepoint"));
        auto* h = new QHBoxLayout(ligne);
        h->addWidget(new QLabel(traduire(QStringLiteral("Point en attente de validation hiérarchique"))), 1);
        // Without the right to decide, the card still appears and tells the user that the point is
        // waiting, but has no buttons.
        if (peutValider_) {
            // Copied out because g refers into guichet_, which a reload may replace before the
            // user clicks. Both buttons then act on the point that was displayed.
            const qint64 session = *g.pointEnAttenteId;
            auto* valider = bouton(traduire(QStringLiteral("Valider")), RoleBouton::Plein, [this, session] {
                executer([session](ServiceTresorerie& s) { return s.validerPointGuichet(session); });
            });
            valider->setObjectName(QStringLiteral("validerPoint"));
            // These buttons are created directly, not through ajouterBouton, so their object name
            // and enabled state are set by hand. They are disabled when drawn while occupe_ is
            // true.
            valider->setEnabled(!occupe_);
            // Rejecting goes through a form because the service takes a reason with the session
            // id; validating needs only the id and runs at once.
            auto* rejeter = bouton(traduire(QStringLiteral("Rejeter")), RoleBouton::Contour, [this, session] {
                formulaire(traduire(QStringLiteral("Rejeter le point")), {{QStringLiteral("motif"), QStringLiteral("Motif *"), ChampTresorerie::Genre::Zone}},
                           [session](ServiceTresorerie& s, const ValeursTresorerie& v) { return s.rejeterPointGuichet(session, v.value("motif")); });
            });
            rejeter->setObjectName(QStringLiteral("rejeterPoint"));
            rejeter->setEnabled(!occupe_);
            h->addWidget(valider);
            h->addWidget(rejeter);
        }
        ajouterCarte(QColor(0xF5, 0x7C, 0x00), ligne);
    }
    colonne_->addSpacing(10);
    ajouterTitreSection(QStringLiteral("Sessions"));
    for (const SessionGuichet& s : sessions_) {
        auto* l = new QWidget();
        l->setObjectName(QStringLiteral("session"));
        auto* v = new QVBoxLayout(l);
        v->setContentsMargins(0, 2, 0, 2);
        v->addWidget(new QLabel(formaterMoment(s.ouverteLe) + QStringLiteral("  •  ") + traduire(libelleStatutTresorerie(s.statut)) + traduire(QStringLiteral("  •  ouverture "))
                                + montantGuichet(s.soldeOuverture)));
        QString second;
        // The counted amount and the gap are optional and each is written only when present, so a
        // gap of zero still appears while a missing one does not.
        if (s.soldeCompte)
            second += traduire(QStringLiteral("compté ")) + montantGuichet(*s.soldeCompte) + QStringLiteral("  •  ");
        if (s.ecart)
            second += traduire(QStringLiteral("écart ")) + montantGuichet(*s.ecart) + QStringLiteral("  •  ");
        // One reason at most is shown: that of the rejection if there is one, otherwise that of
        // the gap, otherwise nothing.
        second += s.motifRejet.value_or(s.ecartMotif.value_or(QString()));
        v->addWidget(secondaireGuichet(second));
        colonne_->addWidget(l);
    }
    ajouterMouvements(mouvements_, peutGererTresorerie());
    colonne_->addStretch(1);
}

// The categories for this sens are read first, and the form opens from the success callback, since
// its selector needs them. On failure the user gets a message and no form.
void DialogueGuichet::entreeOuSortie(const QString& sens)
{
    executerAsync(
        this, [s = service_, sens]() mutable { return s.listerCategoriesPourSens(sens); },
        [this, sens](const QList<CategorieMouvementTresorerie>& categories) {
            ChampTresorerie cat{QStringLiteral("cat"), QStringLiteral("Catégorie"), ChampTresorerie::Genre::Choix};
            // The empty key lets the user leave the category out; it is turned into nullopt on
            // submit, whereas "12" becomes 12.
            cat.choix.append({QString(), QStringLiteral("—")});
            for (const CategorieMouvementTresorerie& c : categories)
                cat.choix.append({QString::number(c.id), c.libelle});
            const bool gestion = peutGererTresorerie();
            Q_UNUSED(gestion);
            formulaire(traduire(sens == QStringLiteral("entree") ? QStringLiteral("Entrée d'espèces") : QStringLiteral("Sortie d'espèces")),
                       {{QStringLiteral("montant"), QStringLiteral("Montant *"), ChampTresorerie::Genre::Montant},
                        cat,
                        {QStringLiteral("motif"), QStringLiteral("Motif * (5 caractères minimum)"), ChampTresorerie::Genre::Zone},
                        {QStringLiteral("piece"), QStringLiteral("Pièce justificative")}},
                       [id = guichetId_, sens](ServiceTresorerie& s, const ValeursTresorerie& v) {
                           const QString c = v.value("cat");
                           return s.enregistrerOperationGuichet(id, c.isEmpty() ? std::nullopt : std::optional<qint64>(c.toLongLong()),
                                                                v.value("montant"), v.value("motif"), v.value("piece"), sens);
                       });
        },
        [this](std::exception_ptr e) { afficherMessage(this, texteErreur(e), true); });
}

// The form asks for no destination: the service receives the counter id, the amount and the
// reason.
void DialogueGuichet::retourAuCoffre()
{
    formulaire(traduire(QStringLiteral("Retour de fonds au coffre")),
               {{QStringLiteral("montant"), QStringLiteral("Montant *"), ChampTresorerie::Genre::Montant},
                {QStringLiteral("motif"), QStringLiteral("Motif *"), ChampTresorerie::Genre::Zone}},
               [id = guichetId_](ServiceTresorerie& s, const ValeursTresorerie& v) {
                   return s.retournerFondsAuCoffre(id, v.value("montant"), v.value("motif"));
               });
}

// The help text shows the balance from the last load, to compare with the cash counted by hand.
// The service call takes the reason before the counted amount, the reverse of the field order in
// the form.
void DialogueGuichet::ouvrirSession()
{
    formulaire(traduire(QStringLiteral("Ouvrir une session")),
               {{QStringLiteral("compte"), QStringLiteral("Montant physiquement compté *"), ChampTresorerie::Genre::Montant},
                {QStringLiteral("motif"), QStringLiteral("Motif de l'écart éventuel"), ChampTresorerie::Genre::Zone}},
               [id = guichetId_](ServiceTresorerie& s, const ValeursTresorerie& v) {
                   return s.ouvrirSessionGuichet(id, v.value("motif"), v.value("compte"));
               },
               QStringLiteral("Valider"), traduire(QStringLiteral("Solde théorique : ")) + montantGuichet(guichet_ ? guichet_->solde : 0));
}

// Chains two forms. The first takes the counted cash, the service works out the point from it, and
// the second shows the result and submits it. Nothing is submitted before the second form is
// confirmed, so leaving at the first stage sends no point.
void DialogueGuichet::fermerSession()
{
    ouvrirFormulaireTresorerie(
        this, traduire(QStringLiteral("Fermer la session (comptage)")),
        {{QStringLiteral("compte"), QStringLiteral("Montant physiquement compté *"), ChampTresorerie::Genre::Montant}},
        [this](const ValeursTresorerie& v) {
            const QString compte = v.value("compte");
            // The counted text is captured and passed on unchanged to soumettrePointGuichet, so
            // the submitted point rests on the same count as the figures shown.
            executerAsync(
                this, [s = service_, id = guichetId_, compte]() mutable { return s.calculerPointGuichet(id, compte); },
                [this, compte](const PointGuichet& p) {
                    QString aide = traduire(QStringLiteral("Théorique : ")) + montantGuichet(p.theorique) + u'\n' + traduire(QStringLiteral("Compté : "))
                                   + montantGuichet(p.compte) + u'\n' + traduire(QStringLiteral("Écart : ")) + montantGuichet(p.ecart);
                    // The obligation is announced in the help text only; the amount field below is
                    // still an ordinary field with a starting value.
                    if (p.retourObligatoire)
                        aide += u'\n' + traduire(QStringLiteral("Retour intégral obligatoire."));
                    formulaire(traduire(QStringLiteral("Point du guichet")),
                               {{QStringLiteral("retour"), QStringLiteral("Montant à retourner au coffre"), ChampTresorerie::Genre::Montant, {},
                                 QString::number(qint64(std::llround(p.montantRetour)))},
                                {QStringLiteral("motif"), QStringLiteral("Motif de l'écart"), ChampTresorerie::Genre::Zone}},
                               [id = guichetId_, compte](ServiceTresorerie& s, const ValeursTresorerie& v) {
                                   return s.soumettrePointGuichet(id, v.value("motif"), v.value("retour"), compte);
                               },
                               QStringLiteral("Soumettre pour validation"), aide);
                },
                [this](std::exception_ptr e) {
                    bool metier = false;
                    const QString t = texteBrutErreur(e, &metier);
                    if (metier)
                        afficherMessage(this, t, true);
                });
        },
        traduire(QStringLiteral("Valider")));
    Q_EMIT formulaireAffiche();
}
