#pragma once

#include "core/ecrans/ecran_demarrage.h"
#include "shell/groupe_menu.h"
#include "shell/page_catalogue.h"
#include "kit/service_indicateurs.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class BarreSuperieure;
class CanauxNatifs;
class MenuLateral;
class PlanificateurSauvegarde;
class QLineEdit;
class QTimer;
class QVBoxLayout;
class StockageSecurise;

// One quick action of the top bar.
struct ActionRapide {
    QString droit; // right expression, "|" between alternatives
    QString cle;   // page opened
    QString icone;
    QString libelle;
    QString libelleAnglais;
};
const QList<ActionRapide>& actionsCreationRapide();
const QList<ActionRapide>& actionsGestion();
// With a user: aLeDroit of the action's right expression; without: never.
bool actionAutorisee(const ActionRapide& action, const std::optional<UtilisateurConnecte>& utilisateur);

// What one notification load reads.
struct Notifications {
    ChiffresDuJour chiffres;
    CompteursAlertes alertes;
};
// Blocking; runs on a worker thread.
using ChargeurNotifications = std::function<Notifications()>;

// What the host hands the shell besides the gate's context.
struct OptionsEcranPrincipal {
    // The host's channels, for the full-screen toggle (none: the top-level window).
    CanauxNatifs* canaux = nullptr;
    // The workstation's secure store, for the settings tabs that keep their values there.
    StockageSecurise* stockage = nullptr;
    // The notification load (default: ServiceIndicateurs on the shared database).
    ChargeurNotifications chargeur = {};
};

// The window content after login: side menu, top bar and the current page,
// built from a page key of the catalogue. The tills are shown alone.
class EcranPrincipal : public QWidget {
    Q_OBJECT
public:
    static constexpr int periodeNotificationsMs = 60000;

    EcranPrincipal(const ContexteEcranPrincipal& contexte, QWidget* parent = nullptr, OptionsEcranPrincipal options = {});
    ~EcranPrincipal() override;

    // The shell above `widget`, none outside it.
    static EcranPrincipal* de(const QWidget* widget);
    StockageSecurise* stockage() const { return stockage_; }
    CanauxNatifs* canaux() const { return canaux_; }

    // The one navigation: sets the page and tab, unfolds the page's group, rebuilds.
    void naviguerVers(const QString& cle, const std::optional<QString>& onglet = std::nullopt);
    bool estEntreeCourante(const EntreeMenu& entree) const;
    static bool entreeAccessible(const EntreeMenu& entree, const std::optional<UtilisateurConnecte>& utilisateur);
    static std::optional<QString> ongletParDefaut(const QString& cle);
    // The router: the page of a catalogue row (tests no right).
    static QWidget* construirePage(const PageCatalogue& ligne, QWidget* parent);

    // Reads the counts and today's figures off the UI thread; skipped while a
    // previous load still runs. Never fails: an error keeps the last values.
    void chargerNotifications();
    // The backup scheduler's messages: a 10 s error toast.
    void signalerEchecSauvegardeAuto(const QString& texte);

    // Applies the state: access check, page (afresh when its identity changed), menu and top bar.
    void reconstruire();

    // State, for the views and tests.
    const QString& cleCourante() const { return cle_; }
    const std::optional<QString>& ongletCourant() const { return onglet_; }
    const PageCatalogue& lignePageCourante() const;
    QWidget* pageCourante() const { return page_; }
    const QString& identitePage() const { return identite_; }
    bool menuReplie() const { return menuReplie_; }
    void basculerMenu();
    const std::optional<QString>& groupeOuvert() const { return groupeOuvert_; }
    void basculerGroupe(const QString& cle);
    QString texteRecherche() const;
    QLineEdit* champRecherche() const;
    const QList<GroupeMenu>& groupesAffiches() const { return groupes_; }
    std::optional<UtilisateurConnecte> utilisateur() const;
    const std::optional<CompteursAlertes>& compteurs() const { return compteurs_; }
    const std::optional<ChiffresDuJour>& chiffres() const { return chiffres_; }
    bool chargementEnCours() const { return chargementEnCours_; }
    QTimer* minuterieNotifications() const { return minuterie_; }
    PlanificateurSauvegarde* planificateur() const { return planificateur_; }
    MenuLateral* menuLateral() const { return menu_; }
    BarreSuperieure* barreSuperieure() const { return barre_; }
    // True while a till fills the window.
    bool modeCaisse() const { return modeCaisse_; }
    // "Changer de base de données" runs the gate's action.
    void changerBaseDonnees();
    void deconnecter();

Q_SIGNALS:
    void notificationsChargees();

private:
    void appliquerNotifications(const Notifications& n);

    const ContexteEcranPrincipal contexte_;
    ChargeurNotifications chargeur_;
    StockageSecurise* stockage_ = nullptr;
    CanauxNatifs* canaux_ = nullptr;
    PlanificateurSauvegarde* planificateur_ = nullptr;
    QString cle_ = QStringLiteral("dashboard");
    std::optional<QString> onglet_;
    bool menuReplie_ = false;
    std::optional<QString> groupeOuvert_;
    std::optional<ChiffresDuJour> chiffres_;
    std::optional<CompteursAlertes> compteurs_;
    QTimer* minuterie_ = nullptr;
    bool chargementEnCours_ = false;
    bool modeCaisse_ = false;

    QList<GroupeMenu> groupes_;
    QString identite_;
    QString signatureMenu_;
    MenuLateral* menu_ = nullptr;
    BarreSuperieure* barre_ = nullptr;
    QWidget* zonePage_ = nullptr;
    QPointer<QWidget> enveloppe_; // PorteeNavigation around PorteePage around the page
    QPointer<QWidget> page_;
    const PageCatalogue* ligne_ = nullptr;
};
