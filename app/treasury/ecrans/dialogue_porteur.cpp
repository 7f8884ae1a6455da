/*
 * Builds the body of a cash holder's dialog and runs its operations on the treasury service. The
 * body is emptied by preparerCorps, then refilled by the helpers here with action rows, cards and
 * movement rows. A click goes through formulaire or straight to executer, which sets occupe_,
 * redraws, runs the action on a copy of the service and then calls charger. Buttons read occupe_
 * when they are created, so a change of that flag shows at the next redraw.
 */
#include "treasury/ecrans/dialogue_porteur.h"

#include "core/valeurs/contexte_devises.h"
#include "core/valeurs/formats_affichage.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/executer_action.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/langue/traduction.h"
#include "kit/composants/barre_outils_tableau.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/pages_etat.h"
#include "kit/composants/boutons.h"
#include "treasury/ecrans/outils_ecrans_tresorerie.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <atomic>
#include <memory>

QString montantTresorerie(double v)
{
    return formaterMontantAvecCode(v);
}

ChampTresorerie champMontant(const QString& libelle)
{
    return {QStringLiteral("montant"), libelle, ChampTresorerie::Genre::Montant};
}

ChampTresorerie champMotif(const QString& libelle)
{
    return {QStringLiteral("motif"), libelle, ChampTresorerie::Genre::Zone};
}

DialoguePorteur::DialoguePorteur(BaseDonnees& base, const QString& nomObjet, const QString& titre, QSize taille, QWidget* parent)
    : DialogueAlerte(parent), service_(base)
{
    setObjectName(nomObjet);
    definirTitre(traduire(titre));
    auto* zone = new QScrollArea();
    zone->setWidgetResizable(true);
    zone->setFrameShape(QFrame::NoFrame);
    // The size is fixed on the scroll area, so a redraw with more rows scrolls instead of growing
    // the dialog.
    zone->setFixedSize(taille);
    corps_ = new QWidget();
    colonne_ = new QVBoxLayout(corps_);
    zone->setWidget(corps_);
    definirContenu(zone);
    definirActions({bouton(traduire(QStringLiteral("Fermer")), RoleBouton::Plein, [this] { accept(); })});
}

bool DialoguePorteur::preparerCorps(bool pret)
{
    viderColonne(colonne_);
    // The error is tested before pret, so a failed reload hides the content even when the caller
    // already holds loaded data.
    if (lecture_.erreur) {
        QLabel* l = creerTexteErreurCentre(corps_, QStringLiteral("erreur"));
        l->setText(*lecture_.erreur);
        colonne_->addWidget(l);
        return false;
    }
    if (!pret) {
        colonne_->addWidget(creerPageAttente(corps_));
        return false;
    }
    return true;
}

void DialoguePorteur::executer(std::function<QString(ServiceTresorerie&)> action, std::function<void()> siRefus)
{
    // Set before afficher, because ajouterBouton disables a button from this flag when it creates
    // it; in the other order the buttons would stay clickable during the action.
    occupe_ = true;
    afficher();
    // A request recorded but not executed is not typed again: its form does not come back.
    auto enregistree = std::make_shared<std::atomic_bool>(false);
    // The flag is shared by pointer because the action sets it and the completion callback reads
    // it, both possibly after this method has returned.
    executerAction(
        this,
        [s = service_, action, enregistree]() mutable {
            try {
                return traduire(action(s));
            } catch (const ErreurMetier& e) {
                // The case is recognised by the start of the message, so rewording it in the
                // service would bring the form back. The exception is rethrown so that the
                // completion still gets ok as false.
                if (e.message().startsWith(QStringLiteral("Demande enregistrée")))
                    *enregistree = true;
                throw;
            }
        },
        [this, siRefus, enregistree](bool ok) {
            // Cleared before charger, so the redraw after the read creates enabled buttons. The
            // reload is started after a failure too.
            occupe_ = false;
            charger();
            if (!ok && siRefus && !*enregistree)
                siRefus();
        });
}

// A refusal reopens the form from a copy of the fields holding the typed values: 500 typed in
// montant comes back as that field's valeur, and a second refusal starts from that copy. titre is
// used as given, so callers translate it first; confirmer is translated at each opening, so the
// recursive call passes it on untranslated.
void ouvrirFormulaireRepris(QWidget* parent, const QString& titre, QList<ChampTresorerie> champs,
                            std::function<void(const ValeursTresorerie&, std::function<void()>)> valide, const QString& confirmer,
                            const QString& aide)
{
    // The parent may be destroyed before the refusal arrives; the QPointer is then null and
    // nothing reopens.
    QPointer<QWidget> garde(parent);
    ouvrirFormulaireTresorerie(
        parent, titre, champs,
        [garde, titre, champs, valide, confirmer, aide](const ValeursTresorerie& v) {
            QList<ChampTresorerie> repris = champs;
            for (ChampTresorerie& c : repris)
                c.valeur = v.value(c.cle);
            valide(v, [garde, titre, repris, valide, confirmer, aide] {
                if (garde)
                    ouvrirFormulaireRepris(garde, titre, repris, valide, confirmer, aide);
            });
        },
        traduire(confirmer), aide);
}

void DialoguePorteur::formulaire(const QString& titre, QList<ChampTresorerie> champs, Action action, const QString& confirmer,
                                 const QString& aide)
{
    // A reopening after a refusal goes straight through ouvrirFormulaireRepris, so it does not
    // emit formulaireAffiche again.
    ouvrirFormulaireRepris(
        this, titre, std::move(champs),
        [this, action](const ValeursTresorerie& v, std::function<void()> reprendre) {
            executer([action, v](ServiceTresorerie& s) { return action(s, v); }, reprendre);
        },
        confirmer, aide);
    Q_EMIT formulaireAffiche();
}

// The returned layout is the rang to give to ajouterBouton. Use it within the same redraw, since
// the next preparerCorps empties the column that holds it.
QLayout* DialoguePorteur::ajouterRangActions()
{
    auto* rang = new QWidget();
    rang->setObjectName(QStringLiteral("actions"));
    auto* h = new DispositionFlux(rang, 8, 8, Qt::AlignLeft);
    h->setContentsMargins(0, 0, 0, 0);
    colonne_->addWidget(rang);
    return h;
}

QPushButton* DialoguePorteur::ajouterBouton(QLayout* rang, const QString& nom, const QString& texte, RoleBouton role,
                                            std::function<void()> action, bool actif)
{
    auto* b = bouton(traduire(texte), role, std::move(action));
    b->setObjectName(nom);
    b->setEnabled(actif && !occupe_);
    rang->addWidget(b);
    return b;
}

void DialoguePorteur::ajouterCarte(const QColor& couleur, QWidget* contenu)
{
    colonne_->addWidget(carteColoree(couleur, contenu));
}

QFrame* carteColoree(const QColor& couleur, QWidget* contenu)
{
    auto* c = new QFrame();
    c->setObjectName(QStringLiteral("carteAlerte"));
    // QLabel is itself a QFrame, so a bare QFrame rule would also style the labels inside contenu;
    // the object name limits the tint to the card.
    c->setStyleSheet(QStringLiteral("QFrame#carteAlerte { background: %1; border-radius: 8px; }").arg(couleur.lighter(170).name()));
    auto* v = new QVBoxLayout(c);
    v->addWidget(contenu);
    return c;
}

void DialoguePorteur::ajouterReception(const TresorerieTransfert& t)
{
    auto* ligne = new QWidget();
    auto* h = new QHBoxLayout(ligne);
    h->addWidget(new QLabel(traduire(QStringLiteral("Réception à confirmer : ")) + montantTresorerie(t.montant)
                            + traduire(QStringLiteral(" depuis ")) + t.libelleSource),
                 1);
    // The id is copied because t refers to a list element that may be replaced before the click.
    ajouterBouton(h, QStringLiteral("confirmerReception"), QStringLiteral("Confirmer"), RoleBouton::Plein, [this, id = t.id] {
        executer([id](ServiceTresorerie& s) {
            s.receptionnerTransfert(id);
            return QStringLiteral("Réception confirmée avec succès.");
        });
    });
    ajouterCarte(couleurAvertissement(), ligne);
}

void DialoguePorteur::ajouterTitreSection(const QString& texte)
{
    auto* l = new QLabel(traduire(texte));
    definirRoleTexte(l, "titre");
    colonne_->addWidget(l);
}

void DialoguePorteur::ajouterMouvements(const QList<LigneMouvementTresorerie>& mouvements, bool annulables)
{
    auto* trait = new QFrame();
    trait->setFrameShape(QFrame::HLine);
    colonne_->addWidget(trait);
    ajouterTitreSection(QStringLiteral("Mouvements"));
    for (const LigneMouvementTresorerie& m : mouvements) {
        QWidget* l = creerLigneMouvement(m, true);
        // Relies on creerLigneMouvement giving its row a QHBoxLayout; with another layout type
        // there, this cast would be invalid.
        auto* h = static_cast<QHBoxLayout*>(l->layout());
        // A row already cancelled has the status annule and gets no button, nor does a valid row
        // of type espece_annulee.
        if (annulables && m.statut == QStringLiteral("valide") && m.type != QStringLiteral("espece_annulee")) {
            auto* annuler = boutonIcone(iconeKit(IconeKit::Actualiser, couleurErreur()), traduire(QStringLiteral("Annuler ce mouvement")), [this, id = m.id] {
                formulaire(traduire(QStringLiteral("Annuler le mouvement")), {champMotif()},
                           [id](ServiceTresorerie& s, const ValeursTresorerie& v) { return s.annulerMouvement(id, v.value("motif")); });
            });
            annuler->setObjectName(QStringLiteral("annulerMouvement"));
            annuler->setEnabled(!occupe_);
            h->addWidget(annuler);
        }
        colonne_->addWidget(l);
    }
}

QWidget* creerLigneMouvement(const LigneMouvementTresorerie& m, bool complet)
{
    const bool entree = m.sens == QStringLiteral("entree");
    const bool annule = m.statut == QStringLiteral("annule");
    auto* l = new QWidget();
    l->setObjectName(QStringLiteral("mouvement"));
    auto* h = new QHBoxLayout(l);
    h->setContentsMargins(0, 2, 0, 2);
    auto* fleche = new QLabel(entree ? QStringLiteral("↙") : QStringLiteral("↗"));
    // Grey applies only to the complete form: a cancelled entry is grey when complet is true, but
    // keeps the success colour when it is false, where the "(annulé)" suffix alone marks it.
    fleche->setStyleSheet(QStringLiteral("color: %1; font-size: 18px;")
                              .arg((annule && complet ? QColor(Qt::gray) : entree ? couleurSucces() : couleurErreur()).name()));
    h->addWidget(fleche);
    auto* v = new QVBoxLayout();
    // The sign comes from sens, not from the amount: 500 reads with + for entree and with - for
    // any other value.
    v->addWidget(new QLabel(traduire(libelleTypeMouvementTresorerie(m.type)) + (complet && m.categorie ? QStringLiteral(" — ") + *m.categorie : QString()) + QStringLiteral("  ")
                            + (entree ? u'+' : u'-') + montantTresorerie(m.montant)
                            + (annule ? traduire(QStringLiteral("  (annulé)")) : QString())));
    QString texte = formaterMoment(m.creeLe.value_or(QString())) + QStringLiteral("  •  ") + m.motif.value_or(QString())
                    + traduire(QStringLiteral("  •  solde ")) + montantTresorerie(m.soldeApres);
    if (complet)
        texte += QStringLiteral("  •  ") + m.utilisateur.value_or(QString());
    auto* second = new QLabel(texte);
    definirRoleTexte(second, "secondaire");
    v->addWidget(second);
    h->addLayout(v, 1);
    return l;
}
