#include "till/journees/ecrans/panneau_journee_session.h"

#include "core/donnees/async.h"
#include "core/valeurs/contexte_devises.h"
#include "core/donnees/erreur_metier.h"
#include "core/session/etat_session.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/langue/traduction.h"
#include "core/valeurs/formats_affichage.h"
#include "kit/composants/champs_saisie.h"
#include "kit/composants/dialogue_saisie.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/pages_etat.h"
#include "kit/composants/style_application.h"
#include "kit/composants/boutons.h"
#include "kit/composants/listes_cartes.h"
#include "kit/composants/mise_en_page.h"
#include "till/journees/ecrans/ticket_fermeture_session.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

QIcon iconeSoleil(const QColor& c = {})
{
    return iconeTraces(R"(<circle cx="12" cy="12" r="4"/><path d="M12 3v2M12 19v2M3 12h2M19 12h2M5.6 5.6l1.4 1.4M17 17l1.4 1.4M5.6 18.4L7 17M17 7l1.4-1.4"/>)", c);
}
QIcon iconeLune(const QColor& c = {}) { return iconeTraces(R"(<path d="M19 14.5A7.5 7.5 0 0 1 9.5 5a7.5 7.5 0 1 0 9.5 9.5z"/>)", c); }
QIcon iconeCadenasOuvert(const QColor& c = {})
{
    return iconeTraces(R"(<rect x="5" y="11" width="14" height="9" rx="2"/><path d="M8 11V7.5a4 4 0 0 1 7.7-1.5"/>)", c);
}
QIcon iconeMarche(const QColor& c = {}) { return iconeTraces(R"(<path d="M12 3v8M7 6.3a7 7 0 1 0 10 0"/>)", c); }

QString devise() { return ContexteDevises::instance().codeBase(); }

} // namespace

std::optional<double> lireMontantCompte(const QString& texte)
{
    static const QRegularExpression blancs(QStringLiteral("\\s"));
    static const QRegularExpression decimal(QStringLiteral("^\\d+(\\.\\d+)?$|^\\.\\d+$|^\\d+\\.$"));
    QString t = texte.trimmed();
    t.remove(blancs);
    if (!decimal.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || v < 0 || v > montantCompteMaximum)
        return std::nullopt;
    return v;
}

std::optional<qint64> lireFondCaisse(const QString& texte)
{
    static const QRegularExpression entier(QStringLiteral("^\\d{1,10}$"));
    const QString t = texte.trimmed();
    if (!entier.match(t).hasMatch())
        return std::nullopt;
    const qint64 v = t.toLongLong();
    if (v > qint64(montantCompteMaximum))
        return std::nullopt;
    return v;
}

PanneauJourneeSession::PanneauJourneeSession(QWidget* parent) : PanneauJourneeSession(BaseDonnees::instance(), parent) {}

PanneauJourneeSession::PanneauJourneeSession(BaseDonnees& base, QWidget* parent)
    : QWidget(parent), base_(base), journees_(std::make_shared<ServiceJournees>(base))
{
    setObjectName(QStringLiteral("panneauJourneeSession"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    pile_ = new QStackedWidget(this);
    pile_->addWidget(creerPageAttente(pile_));
    v->addWidget(pile_);
}

void PanneauJourneeSession::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    charger();
}

void PanneauJourneeSession::charger()
{
    const std::optional<UtilisateurConnecte> connecte = EtatSession::instance().utilisateur();
    if (!connecte)
        return; // logged out: the shell goes back to the login screen
    chargement_ = true;
    if (!sessions_)
        sessions_ = std::make_shared<ServiceSessionsCaisse>(base_, *journees_);
    auto journees = journees_;
    auto sessions = sessions_;
    executerAsync(
        this,
        [journees, sessions] {
            Donnees d;
            d.journee = journees->journeeOuverte();
            d.session = sessions->sessionOuverte();
            d.dernieres = journees->dernieresJournees();
            return d;
        },
        [this](Donnees d) {
            donnees_ = std::move(d);
            chargement_ = false;
            construire();
        },
        [this](std::exception_ptr e) {
            afficherMessage(this, traduire(QStringLiteral("Lecture impossible : ")) + texteBrutErreur(e), true);
            chargement_ = false;
            construire();
        });
}

void PanneauJourneeSession::construire()
{
    boutons_.clear();
    if (contenu_) {
        pile_->removeWidget(contenu_);
        contenu_->deleteLater();
    }
    auto* page = new QWidget;
    auto* col = colonnePage(page, 16);
    const QString code = devise();

    // The day.
    auto* carteJour = new QWidget;
    auto* cj = new QVBoxLayout(carteJour);
    auto* tj = new QLabel(traduire(QStringLiteral("Journée")));
    definirRoleTexte(tj, "titre");
    cj->addWidget(tj);
    const auto& j = donnees_.journee;
    auto* etatJour = new QLabel(j ? j->numero.value_or(QString()) + QStringLiteral(" — ") + formaterMoment(j->dateJournee)
                                        + traduire(QStringLiteral(" — ouverte par ")) + j->createur.value_or(QString())
                                  : traduire(QStringLiteral("Aucune journée ouverte.")));
    etatJour->setObjectName(QStringLiteral("etatJournee"));
    cj->addWidget(etatJour);
    auto* ouvrirJour = bouton(traduire(QStringLiteral("Ouvrir la journée")), RoleBouton::Plein, [this] {
        auto journees = journees_;
        executerActionPanneau([journees] { return journees->ouvrirJournee(); });
    }, iconeSoleil(paletteCorvelle().surPrimaire));
    ouvrirJour->setObjectName(QStringLiteral("ouvrirJournee"));
    ouvrirJour->setProperty("actif", !j && aLeDroitCourant(QStringLiteral("journee.open")));
    auto* fermerJour = bouton(traduire(QStringLiteral("Fermer la journée")), RoleBouton::Contour, [this] {
        auto journees = journees_;
        executerActionPanneau([journees] { return journees->fermerJournee(); });
    }, iconeLune());
    fermerJour->setObjectName(QStringLiteral("fermerJournee"));
    fermerJour->setProperty("actif", bool(j) && aLeDroitCourant(QStringLiteral("journee.close")));
    cj->addWidget(rangee({ouvrirJour, fermerJour}));
    boutons_ << ouvrirJour << fermerJour;
    col->addWidget(carte(carteJour));

    // My session.
    auto* carteSession = new QWidget;
    auto* cs = new QVBoxLayout(carteSession);
    auto* ts = new QLabel(traduire(QStringLiteral("Ma session de caisse")));
    definirRoleTexte(ts, "titre");
    cs->addWidget(ts);
    if (const auto& s = donnees_.session) {
        auto* etat = new QLabel(s->numero.value_or(QString()) + traduire(QStringLiteral(" — fond de caisse : "))
                                + formaterMontantBase(double(s->fondCaisse)) + u' ' + code
                                + (s->verrouillee ? traduire(QStringLiteral(" — verrouillée")) : QString()));
        etat->setObjectName(QStringLiteral("etatSession"));
        cs->addWidget(etat);
        auto* fermer = bouton(traduire(QStringLiteral("Fermer ma session")), RoleBouton::Plein, [this] { fermerMaSession(); },
                              iconeMarche(paletteCorvelle().surErreur));
        definirDestructif(fermer, true);
        fermer->setObjectName(QStringLiteral("fermerSession"));
        fermer->setProperty("actif", aLeDroitCourant(QStringLiteral("session.close")));
        cs->addWidget(rangee({fermer}));
        boutons_ << fermer;
    } else {
        auto* etat = new QLabel(traduire(QStringLiteral("Aucune session ouverte pour vous.")));
        etat->setObjectName(QStringLiteral("etatSession"));
        cs->addWidget(etat);
        cs->addWidget(new QLabel(traduire(QStringLiteral("Fond de caisse (FCFA)")).replace(QStringLiteral("FCFA"), code)));
        auto* champ = new QLineEdit(fond_);
        champ->setObjectName(QStringLiteral("fondCaisse"));
        champ->setInputMethodHints(Qt::ImhDigitsOnly);
        connect(champ, &QLineEdit::textChanged, this, [this](const QString& t) { fond_ = t; });
        auto* ouvrir = bouton(traduire(QStringLiteral("Ouvrir la session")), RoleBouton::Plein, [this] { ouvrirMaSession(); },
                              iconeCadenasOuvert(paletteCorvelle().surPrimaire));
        ouvrir->setObjectName(QStringLiteral("ouvrirSession"));
        ouvrir->setProperty("actif", aLeDroitCourant(QStringLiteral("session.open")));
        // Enter in the float opens the session, as the button does (and not while it is disabled).
        connect(champ, &QLineEdit::returnPressed, ouvrir, [ouvrir] {
            if (ouvrir->isEnabled())
                ouvrir->click();
        });
        cs->addWidget(rangee({champ, ouvrir}, {2, 1}));
        boutons_ << ouvrir;
    }
    col->addWidget(carte(carteSession));

    // The last days.
    auto* td = new QLabel(traduire(QStringLiteral("Dernières journées")));
    definirRoleTexte(td, "titre");
    col->addWidget(td);
    auto* liste = new QWidget;
    liste->setObjectName(QStringLiteral("dernieresJournees"));
    auto* lv = new QVBoxLayout(liste);
    if (donnees_.dernieres.isEmpty()) {
        auto* vide = new QLabel(traduire(QStringLiteral("Aucune journée pour l'instant : ouvrez la journée ci-dessus pour commencer à vendre.")));
        vide->setObjectName(QStringLiteral("aucuneJournee"));
        vide->setWordWrap(true);
        definirRoleTexte(vide, "secondaire");
        lv->addWidget(vide);
    }
    for (const JourneeVente& d : donnees_.dernieres) {
        auto* ligne = new QWidget;
        auto* h = new QHBoxLayout(ligne);
        h->setContentsMargins(0, 4, 0, 4);
        h->addWidget(new QLabel(d.numero.value_or(QString()) + QStringLiteral(" — ") + formaterMoment(d.dateJournee)), 1);
        auto* statut = new QLabel(traduire(libelleStatutJournee(d.statut)));
        QFont f = statut->font();
        f.setBold(true);
        statut->setFont(f);
        if (d.statut == QLatin1String("Ouvert"))
            statut->setStyleSheet(QStringLiteral("color: %1;").arg(couleurSucces().name()));
        h->addWidget(statut);
        lv->addWidget(ligne);
    }
    col->addWidget(carte(liste));
    col->addStretch(1);

    contenu_ = pageDefilante(page);
    pile_->addWidget(contenu_);
    pile_->setCurrentWidget(contenu_);
    definirOccupe(occupe_);
}

void PanneauJourneeSession::definirOccupe(bool occupe)
{
    occupe_ = occupe;
    for (QPushButton* b : std::as_const(boutons_))
        b->setEnabled(!occupe_ && b->property("actif").toBool());
}

void PanneauJourneeSession::executerActionPanneau(std::function<QString()> action)
{
    if (occupe_)
        return;
    definirOccupe(true);
    const MessagerToast messager = MessagerToast::depuisContexte(this);
    executerAsync(
        this, std::move(action),
        [this, messager](const QString& message) {
            messager.afficher({message});
            definirOccupe(false);
            charger();
        },
        [this, messager](std::exception_ptr e) {
            messager.afficher({texteErreur(e), messager.couleurErreur()});
            definirOccupe(false);
            charger();
        });
}

void PanneauJourneeSession::ouvrirMaSession()
{
    const QString texte = fond_;
    auto sessions = sessions_;
    executerActionPanneau([texte, sessions] {
        const std::optional<qint64> fond = lireFondCaisse(texte);
        if (!fond)
            throw ErreurMetier(QStringLiteral("Montant du fond de caisse invalide."));
        const ResultatOuvertureSession r = sessions->ouvrirSession(*fond);
        return r.avertissement ? r.message + u'\n' + *r.avertissement : r.message;
    });
}

void PanneauJourneeSession::fermerMaSession()
{
    if (!donnees_.session || occupe_)
        return;
    const qint64 id = donnees_.session->id;
    // The counted cash: a refused amount stays typed, the refusal under it.
    auto* dialogue = new DialogueSaisie(QStringLiteral("Fermer la session"), 380, this, QStringLiteral("Fermer la session"));
    dialogue->setObjectName(QStringLiteral("dialogueFermerSession"));
    auto* texte = new QLabel(traduire(QStringLiteral("Saisissez le montant total en espèces compté dans le tiroir-caisse.")));
    texte->setWordWrap(true);
    dialogue->ajouter(texte);
    auto* champ = champSaisie(traduire(QStringLiteral("Montant compté (FCFA)")).replace(QStringLiteral("FCFA"), devise()), {},
                              {.focus = true});
    champ->ligne()->setObjectName(QStringLiteral("montantCompte"));
    champ->ligne()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    declarerChamp(champ->ligne(),
                  {.nom = nomDepuisLibelle(champ->libelle()),
                   .requis = true,
                   .controle = [](const QString& t) -> std::optional<QString> {
                       if (lireMontantCompte(t))
                           return std::nullopt;
                       return traduire(QStringLiteral("Montant compté invalide."));
                   }},
                  champ->message());
    dialogue->ajouter(champ);
    dialogue->boutonConfirmer()->setObjectName(QStringLiteral("valider"));
    // A refused closing (a parked sale) keeps the dialog open with the count typed.
    auto resultat = std::make_shared<std::optional<ResultatFermetureSession>>();
    QPointer<PanneauJourneeSession> garde(this);
    dialogue->ouvrirEnregistrement(
        [sessions = sessions_, id, champ, resultat]() -> std::function<QString()> {
            const std::optional<double> montant = lireMontantCompte(champ->texte());
            if (!montant)
                return {};
            return [sessions, id, m = *montant, resultat] {
                *resultat = sessions->fermerSession(id, m);
                return (*resultat)->sansVente ? (*resultat)->message : QString();
            };
        },
        [garde, resultat] {
            if (garde && *resultat)
                garde->apresFermeture(**resultat);
        });
}

void PanneauJourneeSession::apresFermeture(const ResultatFermetureSession& r)
{
    if (r.sansVente) {
        EtatSession::instance().deconnecter();
        return;
    }
    definirOccupe(true);
    auto* ticket = new TicketFermetureSession(*r.rapport, this);
    ticket->setAttribute(Qt::WA_DeleteOnClose);
    connect(ticket, &QDialog::finished, this, [this] {
        definirOccupe(false);
        charger();
    });
    ticket->open();
}
