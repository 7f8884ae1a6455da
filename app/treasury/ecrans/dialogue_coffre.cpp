/*
 * Shows one safe with its pending transfers, the counter reports to approve, its counters and its
 * latest movements, and starts the operations on them. One reading fills the member lists, and the
 * drawing code uses those lists and the user's rights to decide which rows and buttons exist.
 * Buttons either run a service call directly or open a form whose typed values reach the service
 * as text. Callbacks carry ids or copies rather than references into the lists, since a new
 * reading replaces them.
 */
#include "treasury/ecrans/dialogue_coffre.h"

#include "core/donnees/erreur_metier.h"
#include "core/session/etat_session.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/langue/traduction.h"
#include "kit/composants/boutons_confirmes.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/boutons.h"
#include "treasury/ecrans/dialogue_guichet.h"

#include <QHBoxLayout>
#include <QRegularExpression>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Result of one reading, built whole before the dialog's members change, so a reading that throws
// halfway leaves no mix of old and new lists.
struct EtatCoffre {
    CoffreFort coffre;
    QList<Guichet> guichets;
    QList<LigneMouvementTresorerie> mouvements;
    QList<SessionGuichet> points;
    QList<TresorerieTransfert> transferts;
    bool peutValider = false;
};

// Tests presence, not value: an amount of 0 is still written as an amount, and only a missing one
// gives the dash.
QString ouTiret(const std::optional<double>& v)
{
    return v ? montantTresorerie(*v) : QStringLiteral("—");
}

// Blanks dropped, as every treasury amount is read.
QString sansBlancs(QString t)
{
    // "1 500" becomes "1500"; the parameter is a copy, so the caller's text keeps its blanks.
    t.remove(QRegularExpression(QStringLiteral("\\s")));
    return t;
}

QLabel* secondaire(const QString& texte)
{
    auto* l = new QLabel(texte);
    definirRoleTexte(l, "secondaire");
    return l;
}

} // namespace

DialogueCoffre::DialogueCoffre(BaseDonnees& base, qint64 coffreId, QWidget* parent)
    : DialoguePorteur(base, QStringLiteral("dialogueCoffre"), QStringLiteral("Coffre-fort"), QSize(900, 560), parent), base_(base),
      coffreId_(coffreId)
{
    // Draws once with no safe loaded, so the dialog has a body while the reading started next is
    // under way.
    afficher();
    charger();
}

void DialogueCoffre::charger()
{
    lire<EtatCoffre>(
        [id = coffreId_](ServiceTresorerie& s) {
            EtatCoffre e;
            e.coffre = s.chargerCoffre(id);
            e.guichets = s.listerGuichets(id);
            // At most the first 30 movements are kept, in the service's order; a shorter list is
            // kept whole.
            e.mouvements = s.listerMouvementsPorteur({QStringLiteral("coffre"), id}).first.mid(0, 30);
            e.points = s.listerPointsEnAttenteCoffre(id);
            e.transferts = s.listerTransferts(std::nullopt, id);
            e.peutValider = s.estValidateurCoffre(id);
            return e;
        },
        [this](EtatCoffre e) {
            coffre_ = std::move(e.coffre);
            guichets_ = std::move(e.guichets);
            mouvements_ = std::move(e.mouvements);
            points_ = std::move(e.points);
            // Both lists are refilled by appending, so without these clears each reload would show
            // the same transfers again.
            receptions_.clear();
            demandes_.clear();
            for (const TresorerieTransfert& t : e.transferts) {
                // A reception must pass all three tests: in transit, destination label starting
                // with "Coffre", and sent from the central till to a safe. A transfer in transit
                // between two safes therefore gets no reception card.
                if (t.statut == QStringLiteral("en_transit") && t.libelleDestination.startsWith(QStringLiteral("Coffre"))
                    && t.type == QStringLiteral("caisse_centrale_vers_coffre"))
                    receptions_.append(t);
                // Pending requests are kept whatever their type or direction, so this safe may be
                // their source or their destination.
                if (t.statut == QStringLiteral("en_attente"))
                    demandes_.append(t);
            }
            // Either being a validator of this safe or managing the treasury is enough; the result
            // governs the buttons on the counter reports, while transfer requests have their own
            // right.
            peutValider_ = e.peutValider || peutGererTresorerie();
        });
}

void DialogueCoffre::afficher()
{
    if (coffre_)
        definirTitre(coffre_->nom + QStringLiteral(" — ") + montantTresorerie(coffre_->solde));
    // `coffre_` is dereferenced just below, so drawing must stop here as long as no safe has been
    // read.
    if (!preparerCorps(bool(coffre_)))
        return;
    // This reference serves the drawing only. The button callbacks must not capture it, because a
    // reload assigns a new value to `coffre_` while they may still be waiting for a click.
    const CoffreFort& c = *coffre_;
    const bool gestion = peutGererTresorerie();
    if (gestion) {
        QLayout* h = ajouterRangActions();
        ajouterBouton(h, QStringLiteral("initialiser"), QStringLiteral("Initialiser"), RoleBouton::Contour, [this] {
            demanderMontant(traduire(QStringLiteral("Initialiser le coffre (fixe le solde)")), [id = coffreId_](ServiceTresorerie& s, const ValeursTresorerie& v) {
                return s.initialiserSolde({QStringLiteral("coffre"), id}, v.value("montant"), v.value("motif"));
            });
        });
        ajouterBouton(h, QStringLiteral("approvisionner"), QStringLiteral("Approvisionner"), RoleBouton::Plein, [this] {
            demanderMontant(traduire(QStringLiteral("Approvisionner le coffre")), [id = coffreId_](ServiceTresorerie& s, const ValeursTresorerie& v) {
                return s.approvisionnerCoffre(id, v.value("montant"), v.value("motif"));
            });
        });
        // The return to the central till is offered only when the safe is linked to one.
        if (c.caisseCentraleId)
            ajouterBouton(h, QStringLiteral("versCentrale"), QStringLiteral("Vers la caisse centrale"), RoleBouton::Contour, [this] {
                demanderMontant(traduire(QStringLiteral("Restituer à la caisse centrale")), [id = coffreId_](ServiceTresorerie& s, const ValeursTresorerie& v) {
                    return s.restituerCaisseCentrale(id, sansBlancs(v.value("montant")), v.value("motif"));
                });
            });
        ajouterBouton(h, QStringLiteral("versCoffre"), QStringLiteral("Vers un coffre"), RoleBouton::Contour, [this] { versUnCoffre(); });
        // Any status other than "actif" counts as inactive and offers "Activer". The label depends
        // on the status read, but both labels run the same toggle in the service.
        const bool actif = c.statut == QStringLiteral("actif");
        ajouterBouton(h, QStringLiteral("basculer"), actif ? QStringLiteral("Désactiver") : QStringLiteral("Activer"), RoleBouton::Contour,
                      [this] { executer([id = coffreId_](ServiceTresorerie& s) { return s.basculerStatutCoffre(id); }); });
        ajouterBouton(h, QStringLiteral("supprimer"), QStringLiteral("Supprimer"), RoleBouton::Texte, [this] { supprimer(); })
            ->setStyleSheet(QStringLiteral("color: %1;").arg(couleurErreur().name()));
    }
    if (peutReceptionnerTransferts())
        for (const TresorerieTransfert& t : receptions_)
            ajouterReception(t);
    for (const TresorerieTransfert& t : demandes_) {
        auto* ligne = new QWidget();
        ligne->setObjectName(QStringLiteral("demande"));
        auto* h = new QHBoxLayout(ligne);
        auto* v = new QVBoxLayout();
        v->addWidget(new QLabel(traduire(QStringLiteral("Demande en attente : ")) + montantTresorerie(t.montant) + QStringLiteral("  ")
                                + t.libelleSource + QStringLiteral(" → ") + t.libelleDestination));
        v->addWidget(secondaire(t.motif));
        h->addLayout(v, 1);
        // Without this right the request still shows its amount, route and reason, only without
        // the two buttons.
        if (peutValiderTransferts()) {
            ajouterBouton(h, QStringLiteral("validerDemande"), QStringLiteral("Valider"), RoleBouton::Plein, [this, id = t.id] {
                // The service call comes first: if it throws, the success text is never returned.
                executer([id](ServiceTresorerie& s) {
                    s.executerTransfert(id);
                    return QStringLiteral("Transfert validé et exécuté avec succès.");
                });
            });
            ajouterBouton(h, QStringLiteral("refuserDemande"), QStringLiteral("Refuser"), RoleBouton::Contour, [this, id = t.id] {
                formulaire(traduire(QStringLiteral("Refuser")), {{QStringLiteral("c"), QStringLiteral("Commentaire *"), ChampTresorerie::Genre::Zone}},
                           [id](ServiceTresorerie& s, const ValeursTresorerie& v) {
                               // "c" is the key given to the comment field just above; the two
                               // must stay the same for the typed text to reach the service.
                               s.refuserTransfert(id, v.value("c"));
                               return QStringLiteral("Demande de transfert refusée.");
                           });
            });
        }
        ajouterCarte(QColor(0x90, 0xCA, 0xF9), ligne);
    }
    for (const SessionGuichet& p : points_) {
        auto* ligne = new QWidget();
        ligne->setObjectName(QStringLiteral("point"));
        auto* h = new QHBoxLayout(ligne);
        auto* v = new QVBoxLayout();
        // The counter by its name; its number when the safe no longer lists it.
        const auto guichet = std::find_if(guichets_.cbegin(), guichets_.cend(), [&p](const Guichet& g) { return g.id == p.guichetId; });
        v->addWidget(new QLabel((guichet != guichets_.cend() ? traduire(QStringLiteral("Point en attente : guichet ")) + guichet->nom
                                                              : traduire(QStringLiteral("Point en attente : guichet #")) + QString::number(p.guichetId))
                                + traduire(QStringLiteral("  •  compté ")) + ouTiret(p.soldeCompte) + traduire(QStringLiteral("  •  écart "))
                                + ouTiret(p.ecart)));
        v->addWidget(secondaire(traduire(QStringLiteral("Retour proposé : ")) + ouTiret(p.montantRetourPropose)));
        h->addLayout(v, 1);
        if (peutValider_) {
            ajouterBouton(h, QStringLiteral("validerPoint"), QStringLiteral("Valider"), RoleBouton::Plein, [this, id = p.id] {
                executer([id](ServiceTresorerie& s) { return s.validerPointGuichet(id); });
            });
            // Built here rather than through `ajouterBouton`, so its object name, its disabled
            // state while the dialog is busy and its place in the row are all set by hand.
            auto* rejeter = new BoutonContourConfirme(traduire(QStringLiteral("Rejeter")), [this, id = p.id] {
                formulaire(traduire(QStringLiteral("Rejeter le point")), {champMotif()},
                           [id](ServiceTresorerie& s, const ValeursTresorerie& v) { return s.rejeterPointGuichet(id, v.value("motif")); });
            });
            rejeter->setObjectName(QStringLiteral("rejeterPoint"));
            rejeter->setEnabled(!occupe_);
            h->addWidget(rejeter);
        }
        ajouterCarte(QColor(0xF5, 0x7C, 0x00), ligne);
    }
    colonne_->addSpacing(8);
    auto* enTete = new QWidget();
    auto* tete = new QHBoxLayout(enTete);
    tete->setContentsMargins(0, 0, 0, 0);
    auto* titre = new QLabel(traduire(QStringLiteral("Guichets")));
    definirRoleTexte(titre, "titre");
    tete->addWidget(titre, 1);
    // Creating a counter has a right of its own, so a user who doesn't manage the treasury may see
    // this button without the safe's other actions.
    if (gestion || aLeDroitCourant(QStringLiteral("tresorerie_generale.guichets.creer")))
        ajouterBouton(tete, QStringLiteral("nouveauGuichet"), QStringLiteral("Guichet"), RoleBouton::Contour, [this] { nouveauGuichet(); })
            ->setIcon(iconeKit(IconeKit::Ajouter));
    colonne_->addWidget(enTete);
    for (const Guichet& g : guichets_) {
        auto* ligne = new QWidget();
        ligne->setObjectName(QStringLiteral("guichet"));
        auto* h = new QHBoxLayout(ligne);
        h->setContentsMargins(0, 2, 0, 2);
        const bool ouvert = g.statut == QStringLiteral("ouvert");
        auto* icone = new QLabel();
        icone->setPixmap(iconeKit(IconeKit::Cadenas, ouvert ? couleurSucces() : QColor(Qt::gray)).pixmap(20, 20));
        h->addWidget(icone);
        auto* v = new QVBoxLayout();
        v->addWidget(new QLabel(g.nom + QStringLiteral("  —  ") + montantTresorerie(g.solde)));
        // The stored status shows as its label.
        const QString statut = ouvert ? traduire(QStringLiteral("Ouvert")) : g.statut == u"ferme" ? traduire(QStringLiteral("Fermé")) : g.statut;
        v->addWidget(secondaire(statut + (g.responsableNom ? QStringLiteral("  •  ") + *g.responsableNom : QString())));
        h->addLayout(v, 1);
        // The counter is captured by copy: `g` refers to an element of `guichets_`, which a reload
        // replaces while the button's callback still exists.
        if (gestion)
            ajouterBouton(h, QStringLiteral("approvisionnerGuichet"), QStringLiteral("Approvisionner"), RoleBouton::Texte,
                          [this, g] { approvisionnerGuichet(g); });
        ajouterBouton(h, QStringLiteral("ouvrirGuichet"), QStringLiteral("Ouvrir"), RoleBouton::Texte, [this, id = g.id] { ouvrirGuichet(id); });
        colonne_->addWidget(ligne);
    }
    ajouterMouvements(mouvements_, gestion);
    // Takes up the spare height so that the rows stay packed at the top.
    colonne_->addStretch(1);
}

// Puts the caller's own fields first, then the amount and the reason. Actions passed here can
// therefore rely on the keys "montant" and "motif", as well as those of their extra fields.
void DialogueCoffre::demanderMontant(const QString& titre, Action action, QList<ChampTresorerie> extra)
{
    extra.append(champMontant());
    extra.append(champMotif(QStringLiteral("Motif * (5 caractères minimum)")));
    formulaire(titre, extra, std::move(action));
}

void DialogueCoffre::versUnCoffre()
{
    // The safes are listed before the form opens because its choice field needs them; if the
    // listing fails, no form appears and the error is shown. The task works on its own copy of the
    // service.
    executerAsync(
        this, [s = service_]() mutable { return s.listerCoffres(); },
        [this](const QList<CoffreFort>& coffres) {
            ChampTresorerie dest{QStringLiteral("dest"), QStringLiteral("Coffre destinataire *"), ChampTresorerie::Genre::Choix};
            for (const CoffreFort& c : coffres)
                if (c.id != coffreId_)
                    dest.choix.append({QString::number(c.id), c.nom});
            demanderMontant(traduire(QStringLiteral("Transfert vers un autre coffre")),
                            [id = coffreId_](ServiceTresorerie& s, const ValeursTresorerie& v) {
                                const QString d = v.value("dest");
                                // The choice holds the id as text: "12" is sent as 12, while an
                                // empty choice is sent as no destination instead of the 0 that
                                // `toLongLong` would give.
                                return s.transfererVersCoffre(id, d.isEmpty() ? std::nullopt : std::optional<qint64>(d.toLongLong()),
                                                              sansBlancs(v.value("montant")), v.value("motif"));
                            },
                            {dest});
        },
        [this](std::exception_ptr e) { afficherMessage(this, texteErreur(e), true); });
}

void DialogueCoffre::nouveauGuichet()
{
    executerAsync(
        this, [s = service_]() mutable { return s.listerChoixUtilisateurs(); },
        [this](const QList<QPair<QString, QString>>& utilisateurs) {
            ChampTresorerie parent{QStringLiteral("parent"), QStringLiteral("Guichet principal (sous-guichet)"), ChampTresorerie::Genre::Choix};
            // The empty key stands for no parent and is turned into a null id when the form is
            // sent.
            parent.choix.append({QString(), QStringLiteral("— aucun —")});
            for (const Guichet& g : guichets_)
                if (!g.parentId)
                    parent.choix.append({QString::number(g.id), g.nom});
            formulaire(traduire(QStringLiteral("Nouveau guichet")),
                       {{QStringLiteral("nom"), QStringLiteral("Nom *")},
                        {QStringLiteral("resp"), QStringLiteral("Responsable *"), ChampTresorerie::Genre::Choix, utilisateurs},
                        {QStringLiteral("restr"), QStringLiteral("Réservé à son responsable"), ChampTresorerie::Genre::Interrupteur},
                        parent},
                       [id = coffreId_](ServiceTresorerie& s, const ValeursTresorerie& v) {
                           // Shared by the two id fields: "7" gives 7 and an empty text gives no
                           // value, so "— aucun —" doesn't become counter 0.
                           auto entier = [&](const char* cle) {
                               const QString t = v.value(QString::fromLatin1(cle));
                               return t.isEmpty() ? std::nullopt : std::optional<qint64>(t.toLongLong());
                           };
                           // The switch is read as text, and only "1" reserves the counter for its
                           // manager.
                           return s.creerGuichet(id, v.value("nom"), entier("parent"), entier("resp"), v.value("restr") == QStringLiteral("1"));
                       });
        },
        [this](std::exception_ptr e) { afficherMessage(this, texteErreur(e), true); });
}

void DialogueCoffre::approvisionnerGuichet(const Guichet& g)
{
    // The counter's id is copied into the action, since `g` may be gone by the time the form is
    // submitted.
    formulaire(traduire(QStringLiteral("Approvisionner ")) + g.nom, {champMontant(), champMotif()},
               [id = coffreId_, gid = g.id](ServiceTresorerie& s, const ValeursTresorerie& v) {
                   return s.approvisionnerGuichet(id, gid, v.value("montant"), v.value("motif"));
               });
}

void DialogueCoffre::supprimer()
{
    auto* q = new DialogueAlerte(this);
    q->setObjectName(QStringLiteral("confirmerSuppressionCoffre"));
    // The question is opened without blocking, so it outlives this method and must free itself
    // once closed.
    q->setAttribute(Qt::WA_DeleteOnClose);
    q->definirTitre(traduire(QStringLiteral("Supprimer ce coffre ?")));
    q->definirContenu(new QLabel(traduire(QStringLiteral("Possible seulement si son solde est nul et sans guichet."))));
    q->definirActions({bouton(traduire(QStringLiteral("Non")), RoleBouton::Texte, [q] { q->reject(); }),
                       bouton(traduire(QStringLiteral("Oui")), RoleBouton::Plein, [q] { q->accept(); })});
    connect(q, &QDialog::accepted, this, [this] {
        // After the deletion the reload fails; the dialog then closes itself.
        connect(this, &DialoguePorteur::charge, this, [this] {
            if (lecture_.erreur)
                executerAsync(
                    this, [s = service_]() mutable { return s.listerCoffres(); },
                    [this](const QList<CoffreFort>& coffres) {
                        // A reload can fail for other reasons, so the dialog closes only if a
                        // fresh list of safes no longer holds this id.
                        if (std::none_of(coffres.begin(), coffres.end(), [this](const CoffreFort& c) { return c.id == coffreId_; }))
                            accept();
                    },
                    [](std::exception_ptr) {});
        }, Qt::SingleShotConnection);
        executer([id = coffreId_](ServiceTresorerie& s) { return s.supprimerCoffre(id); });
    });
    q->open();
}

DialogueGuichet* DialogueCoffre::ouvrirGuichet(qint64 guichetId)
{
    auto* d = new DialogueGuichet(base_, guichetId, this);
    d->setAttribute(Qt::WA_DeleteOnClose);
    // Operations made in the counter's dialog can change what is shown here, so the safe is read
    // again however that dialog ends.
    connect(d, &QDialog::finished, this, [this] { charger(); });
    d->open();
    // The returned dialog deletes itself once closed; a caller must not keep the pointer beyond
    // that.
    return d;
}
