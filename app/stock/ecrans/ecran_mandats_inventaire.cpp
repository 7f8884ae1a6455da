/*
 * Shows stock-taking mandates on two pages: pending requests with the active mandates, and the
 * history with its multiple selection. Both pages follow the same cycle: charger() reads
 * asynchronously and stores the result, then afficher() throws away the content widget and builds
 * a new one from the members. Actions go through rapporter(), or an equivalent call for the
 * grouped deletion, and reload only on success. As the rows are rebuilt each time, lasting state
 * such as the ticked ids must live in members, not in widgets.
 */
#include "stock/ecrans/ecran_mandats_inventaire.h"

#include "core/valeurs/formats_affichage.h"
#include "core/donnees/async.h"
#include "core/donnees/erreur_metier.h"
#include "core/session/etat_session.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/langue/traduction.h"
#include "kit/composants/boutons_confirmes.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/pages_etat.h"
#include "kit/composants/style_application.h"
#include "kit/composants/boutons.h"
#include "kit/composants/listes_cartes.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

// Returns the French label without translating it, so the caller passes it through traduire(). An
// unknown code comes back unchanged and stays visible instead of turning into an empty text.
QString libelleStatutMandat(const QString& statut)
{
    if (statut == u"en_attente")
        return QStringLiteral("En attente");
    if (statut == u"valide")
        return QStringLiteral("Actif");
    if (statut == u"cloture")
        return QStringLiteral("Clôturé");
    if (statut == u"annule")
        return QStringLiteral("Annulé");
    return statut;
}

// With 3 deleted and 2 ignored it gives "3 mandat(s) supprimé(s), 2 ignoré(s) (en attente ou
// actif)."; with none ignored, the second part is dropped.
QString messageSuppressionMandats(int supprimes, int ignores)
{
    QString m = QString::number(supprimes) + traduire(QStringLiteral(" mandat(s) supprimé(s)"));
    if (ignores > 0)
        m += QStringLiteral(", ") + QString::number(ignores) + traduire(QStringLiteral(" ignoré(s) (en attente ou actif)"));
    return m + u'.';
}

namespace {

QString appareil(const MandatInventaire& m)
{
    return m.appareil.isEmpty() ? traduire(QStringLiteral("Appareil inconnu")) : m.appareil;
}

// Rounds to the nearest integer, halves away from zero: 1250.5 gives "1251" and -2.5 gives "-3". A
// missing amount is shown as a dash, so it is not confused with 0.
QString montantArrondi(const std::optional<double>& v)
{
    return v ? QString::number(qint64(std::llround(*v))) : QStringLiteral("—");
}

// Replaces the content widget. The pointer is taken by reference, so the caller's member refers to
// the new widget on return.
void viderColonne(QVBoxLayout* colonne, QWidget*& contenu)
{
    if (contenu) {
        colonne->removeWidget(contenu);
        contenu->hide();
        // Deletion is deferred because a redraw can start from a click on a widget inside this
        // content, as with the history's checkboxes; deleting at once would destroy the sender
        // while its signal is still running. Until then the old content is out of the layout and
        // hidden.
        contenu->deleteLater();
    }
    contenu = new QWidget();
    colonne->addWidget(contenu, 1);
}

// The tab's outcome: 8 s toasts; a refusal does not reload.
void rapporter(QWidget* ecran, std::function<QString()> action, std::function<void(bool)> apres)
{
    // apres runs in both cases, after the message, and receives true only on success, which lets
    // each page decide what to reload.
    executerAsync(
        ecran, std::move(action),
        [ecran, apres](const QString& texte) {
            afficherMessageLong(ecran, texte);
            apres(true);
        },
        [ecran, apres](std::exception_ptr e) {
            afficherMessageLong(ecran, texteErreur(e), true);
            apres(false);
        });
}

} // namespace

EcranMandatsInventaire::EcranMandatsInventaire(QWidget* parent, BaseDonnees& base) : QWidget(parent), service_(base)
{
    setObjectName(QStringLiteral("ecranMandatsInventaire"));
    colonne_ = new QVBoxLayout(this);
    colonne_->setContentsMargins(16, 16, 16, 16);
    // Drawn once before the load, so that the page has its content widget while the data is being
    // read.
    afficher();
    charger();
}

// Reads both lists in a single call: the pending requests come first in the pair, the active
// mandates second.
void EcranMandatsInventaire::charger()
{
    executerAsync(
        this, [s = service_]() mutable { return s.listerMandats(); },
        [this](const std::pair<QList<MandatInventaire>, QList<MandatInventaire>>& l) {
            demandes_ = l.first;
            actifs_ = l.second;
            chargement_ = false;
            afficher();
            Q_EMIT charge();
        },
        [this](std::exception_ptr e) {
            // On failure the two lists keep their earlier content and are drawn again; charge is
            // emitted all the same, so waiting code is released.
            afficherMessageLong(this, traduire(QStringLiteral("Lecture impossible : ")) + texteBrutErreur(e), true);
            chargement_ = false;
            afficher();
            Q_EMIT charge();
        });
}

// Shared path of the three mandate actions. actionTerminee reports the action itself and does not
// wait for the reload, whose end is announced by charge.
void EcranMandatsInventaire::executer(std::function<QString()> action)
{
    rapporter(this, std::move(action), [this](bool ok) {
        if (ok)
            charger();
        Q_EMIT actionTerminee(ok);
    });
}

void EcranMandatsInventaire::valider(qint64 id)
{
    // The action owns a copy of the service and the id, so it no longer depends on the row that
    // was clicked, which the reload will destroy.
    executer([s = service_, id]() mutable { return s.validerDemande(id); });
}

void EcranMandatsInventaire::rejeter(qint64 id)
{
    executer([s = service_, id]() mutable { return s.rejeterDemande(id); });
}

void EcranMandatsInventaire::cloturer(qint64 id)
{
    executer([s = service_, id]() mutable { return s.cloturerMandat(id); });
}

void EcranMandatsInventaire::copierCode(const QString& code)
{
    QApplication::clipboard()->setText(code);
}

void EcranMandatsInventaire::afficher()
{
    viderColonne(colonne_, contenu_);
    auto* v = new QVBoxLayout(contenu_);
    v->setContentsMargins(0, 0, 0, 0);
    // While the first load is running, only the waiting page is placed in the new content.
    if (chargement_) {
        v->addWidget(creerPageAttente(contenu_));
        return;
    }
    // Builds one row for either section. An active mandate shows its code with copy and close
    // buttons, a pending one has validate and reject; the validator and the validation date are
    // added only when a validator is known.
    auto ligne = [this](const MandatInventaire& m, bool actif) -> QWidget* {
        QString sous = traduire(QStringLiteral("Demandé par ")) + (m.demandeur.isEmpty() ? QStringLiteral("—") : m.demandeur)
                       + QStringLiteral("  •  ") + formaterMoment(m.date);
        if (!m.valideur.isEmpty())
            sous += traduire(QStringLiteral("  •  validé par ")) + m.valideur + traduire(QStringLiteral(" le ")) + formaterMoment(m.date_validation);
        sous += QStringLiteral("  •  ") + QString::number(m.n) + traduire(QStringLiteral(" inventaire(s)"));
        QList<QWidget*> actions;
        if (actif) {
            auto* code = new QLabel(traduire(QStringLiteral("Code : ")) + m.code);
            code->setObjectName(QStringLiteral("code"));
            QFont f = code->font();
            f.setBold(true);
            // Bold type and two extra pixels between characters make the code easier to read out
            // or retype.
            f.setLetterSpacing(QFont::AbsoluteSpacing, 2);
            code->setFont(f);
            auto* copier = boutonIcone(iconeKit(IconeKit::Copier), traduire(QStringLiteral("Copier le code")),
                                       [this, c = m.code] { copierCode(c); });
            copier->setObjectName(QStringLiteral("copier"));
            // Here and below, this-> reaches the method, because the local button has the same
            // name.
            auto* cloturer = new BoutonContourConfirme(QStringLiteral("Clôturer"), [this, id = m.id] { this->cloturer(id); });
            cloturer->setObjectName(QStringLiteral("cloturer"));
            actions << code << copier << cloturer;
        } else {
            auto* valider = new BoutonPleinConfirme(QStringLiteral("Valider"), [this, id = m.id] { this->valider(id); });
            valider->setObjectName(QStringLiteral("valider"));
            auto* rejeter = new BoutonContourConfirme(QStringLiteral("Rejeter"), [this, id = m.id] { this->rejeter(id); });
            rejeter->setObjectName(QStringLiteral("rejeter"));
            actions << valider << rejeter;
        }
        return ligneReglage(iconeTete(iconeKit(IconeKit::Fichier)), appareil(m), sous, actions);
    };
    // Adds a title with the count, for example "Mandats actifs (3)", and then the card of rows, or
    // the given text for an empty list.
    auto section = [&](const QString& titre, const QList<MandatInventaire>& liste, const QString& vide, bool actif) {
        auto* t = new QLabel(traduire(titre) + QStringLiteral(" (") + QString::number(liste.size()) + u')');
        definirRoleTexte(t, "gras");
        v->addWidget(t);
        // The row builder captures by value, so it holds its own copies of the list and of the row
        // function and stays usable after section() returns. The equal stretch shares the height
        // between the two cards.
        v->addWidget(carteListe(int(liste.size()), [=](int i) { return ligne(liste.at(i), actif); }, traduire(vide)), 1);
    };
    section(QStringLiteral("Demandes en attente"), demandes_, QStringLiteral("Aucune demande en attente."), false);
    section(QStringLiteral("Mandats actifs"), actifs_, QStringLiteral("Aucun mandat actif."), true);
}

// --- History ---

EcranHistoriqueMandats::EcranHistoriqueMandats(QWidget* parent, BaseDonnees& base) : QWidget(parent), service_(base)
{
    setObjectName(QStringLiteral("ecranHistoriqueMandats"));
    colonne_ = new QVBoxLayout(this);
    colonne_->setContentsMargins(16, 16, 16, 16);
    auto* barre = new QHBoxLayout();
    // The two selection widgets are created together or not at all. afficher() tests only
    // supprimerSelection_ before using tout_ as well, so this pairing must be kept.
    if (aLeDroitCourant(QStringLiteral("inventaire.supprimer_mandat"))) {
        tout_ = new QCheckBox(traduire(QStringLiteral("Tout sélectionner")));
        tout_->setObjectName(QStringLiteral("toutSelectionner"));
        // clicked fires for the user's action but not for setChecked(). With toggled, the update
        // of this box in afficher() would call toutSelectionner() again and could clear a partial
        // selection.
        connect(tout_, &QCheckBox::clicked, this, [this](bool c) { toutSelectionner(c); });
        barre->addWidget(tout_);
        supprimerSelection_ = new BoutonContourConfirme(QStringLiteral("Supprimer la sélection"), [this] { supprimerSelection(); });
        supprimerSelection_->setObjectName(QStringLiteral("supprimerSelection"));
        barre->addWidget(supprimerSelection_);
    }
    barre->addStretch(1);
    auto* actualiser = boutonIcone(iconeKit(IconeKit::Actualiser), traduire(QStringLiteral("Actualiser")), [this] { charger(); });
    actualiser->setObjectName(QStringLiteral("actualiser"));
    barre->addWidget(actualiser);
    // The bar is placed before the first afficher(), which appends the content below it; being
    // outside that content, it survives the redraws.
    colonne_->addLayout(barre);
    afficher();
    charger();
}

void EcranHistoriqueMandats::charger()
{
    executerAsync(
        this, [s = service_]() mutable { return s.listerHistorique(); },
        [this](const QList<MandatInventaire>& l) {
            mandats_ = l;
            // Keeps only the ticked ids that are still in the history, in the history's order:
            // with 4 and 7 ticked and a new list holding 7 and 9, only 7 remains. Otherwise the
            // count on the button would include mandates that are no longer shown.
            QList<qint64> gardes;
            for (const MandatInventaire& m : mandats_) {
                if (selection_.contains(m.id))
                    gardes << m.id;
            }
            selection_ = gardes;
            chargement_ = false;
            afficher();
            Q_EMIT charge();
        },
        [this](std::exception_ptr e) {
            afficherMessageLong(this, traduire(QStringLiteral("Lecture impossible : ")) + texteBrutErreur(e), true);
            chargement_ = false;
            afficher();
            Q_EMIT charge();
        });
}

// Removing the id before adding it keeps it unique, even if the same state is reported twice.
// afficher() relies on this when it compares the size of the selection with that of the history.
void EcranHistoriqueMandats::basculer(qint64 id, bool coche)
{
    selection_.removeAll(id);
    if (coche)
        selection_.append(id);
    afficher();
}

// Starts from an empty selection, then takes every loaded mandate whatever its status, or none
// when the box is unticked.
void EcranHistoriqueMandats::toutSelectionner(bool coche)
{
    selection_.clear();
    if (coche) {
        for (const MandatInventaire& m : std::as_const(mandats_))
            selection_ << m.id;
    }
    afficher();
}

// A failed action leaves the list and the selection as they are; only success starts a reload.
void EcranHistoriqueMandats::executer(std::function<QString()> action)
{
    rapporter(this, std::move(action), [this](bool ok) {
        if (ok)
            charger();
        Q_EMIT actionTerminee(ok);
    });
}

void EcranHistoriqueMandats::reactiver(qint64 id)
{
    executer([s = service_, id]() mutable { return s.reactiverMandat(id); });
}

void EcranHistoriqueMandats::supprimer(qint64 id)
{
    executer([s = service_, id]() mutable { return s.supprimerMandat(id); });
}

// Does not use executer(), because a success must also empty the selection before the reload.
void EcranHistoriqueMandats::supprimerSelection()
{
    // This copy fixes what will be deleted, even if the user ticks other rows while the task runs.
    const QList<qint64> ids = selection_;
    executerAsync(
        this,
        [s = service_, ids]() mutable {
            // The service returns the ignored count first and the deleted count second, while the
            // message function takes them in the opposite order; swapping either one would
            // exchange the two figures without a compile error.
            const auto [ignores, supprimes] = s.supprimerMandats(ids);
            return messageSuppressionMandats(supprimes, ignores);
        },
        [this](const QString& texte) {
            afficherMessageLong(this, texte);
            // Ignored mandates are unticked too. After an error, by contrast, the selection is
            // kept so that the user can try again.
            selection_.clear();
            charger();
            Q_EMIT actionTerminee(true);
        },
        [this](std::exception_ptr e) {
            afficherMessageLong(this, texteErreur(e), true);
            Q_EMIT actionTerminee(false);
        });
}

// Brings the bar in line with the selection, then rebuilds the rows. It runs after each tick as
// well as after each load.
void EcranHistoriqueMandats::afficher()
{
    // Read on each redraw, whereas the presence of the selection bar was settled once in the
    // constructor.
    const bool gestion = aLeDroitCourant(QStringLiteral("inventaire.supprimer_mandat"));
    const bool reactivation = aLeDroitCourant(QStringLiteral("inventaire.reactiver_mandat"));
    if (supprimerSelection_) {
        supprimerSelection_->setText(traduire(QStringLiteral("Supprimer la sélection")) + QStringLiteral(" (") + QString::number(selection_.size())
                                     + u')');
        supprimerSelection_->setEnabled(!selection_.isEmpty());
        // Ticked only when the whole history is selected. The test for an empty history is needed
        // because 0 selected out of 0 would otherwise count as everything.
        tout_->setChecked(!mandats_.isEmpty() && selection_.size() == mandats_.size());
    }
    viderColonne(colonne_, contenu_);
    auto* v = new QVBoxLayout(contenu_);
    v->setContentsMargins(0, 0, 0, 0);
    if (chargement_) {
        v->addWidget(creerPageAttente(contenu_));
        return;
    }
    v->addWidget(carteListe(
                     int(mandats_.size()),
                     [=, this](int i) -> QWidget* {
                         // The row works on its own copy of the mandate, and its buttons capture
                         // only the id.
                         const MandatInventaire m = mandats_.at(i);
                         QString sous = formaterMoment(m.date) + QStringLiteral("  •  ") + m.demandeur;
                         if (!m.date_fin.isEmpty())
                             sous += traduire(QStringLiteral("  •  clôturé le ")) + formaterMoment(m.date_fin);
                         // A value of 1250.4 with differences of 30 and none reads "Valeur 1250  •
                         // Écarts +30 / —". The plus sign belongs to the fixed text, while the
                         // second amount brings its own sign if it has one.
                         sous += traduire(QStringLiteral("  •  Valeur ")) + montantArrondi(m.valeur_stock) + traduire(QStringLiteral("  •  Écarts +"))
                                 + montantArrondi(m.ecart_positif) + QStringLiteral(" / ") + montantArrondi(m.ecart_negatif);
                         QList<QWidget*> actions;
                         // Only a closed mandate can be reactivated, so a cancelled one does not
                         // get this button even if the user has the right.
                         if (m.statut == QLatin1String("cloture") && reactivation) {
                             auto* r = new BoutonContourConfirme(QStringLiteral("Réactiver"), [this, id = m.id] { reactiver(id); });
                             r->setObjectName(QStringLiteral("reactiver"));
                             actions << r;
                         }
                         QWidget* tete = nullptr;
                         // One right governs both the delete button and the checkbox; without it
                         // the row has no head widget and tete stays null.
                         if (gestion) {
                             auto* s = new BoutonIconeConfirme(iconeKit(IconeKit::Supprimer, couleurErreur()), QStringLiteral("Supprimer"),
                                                               [this, id = m.id] { supprimer(id); });
                             s->setObjectName(QStringLiteral("supprimer"));
                             actions << s;
                             auto* c = new QCheckBox();
                             c->setObjectName(QStringLiteral("selection"));
                             // The box is new at each redraw, so its state is restored from
                             // selection_.
                             c->setChecked(selection_.contains(m.id));
                             connect(c, &QCheckBox::clicked, this, [this, id = m.id](bool coche) { basculer(id, coche); });
                             tete = c;
                         }
                         return ligneReglage(tete, appareil(m) + QStringLiteral("  —  ") + traduire(libelleStatutMandat(m.statut)), sous,
                                             actions);
                     },
                     traduire(QStringLiteral("Aucun mandat dans l'historique."))),
                 1);
}
