#pragma once

#include "core/donnees/parametres_connexion.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class BaseDonnees;
class EtatSession;
class LangueInterface;
class StockageSecurise;

// What the main page receives from the gate.
struct ContexteEcranPrincipal {
    EtatSession& session;
    // The change of database (close the pool, forget the settings, log out,
    // show the settings form); offered to the "SupperAdmin" profile.
    std::function<void()> changerBaseDonnees;
};

// Builds the page shown once a user is logged in. The application's shell
// registers its own at start-up; until then an empty page with the logout.
using FabriqueEcranPrincipal = std::function<QWidget*(const ContexteEcranPrincipal& contexte, QWidget* parent)>;
void definirFabriqueEcranPrincipal(FabriqueEcranPrincipal fabrique);
QWidget* creerEcranPrincipal(const ContexteEcranPrincipal& contexte, QWidget* parent);

// The start-up gate: shows, after each change, the progress page while the
// connection is checked, the settings form without an open pool, the login
// screen while nobody is logged in, else the main page.
class EcranDemarrage : public QWidget {
    Q_OBJECT
public:
    enum class Vue { verification, parametres, connexion, principal };

    EcranDemarrage(StockageSecurise& stockage, EtatSession& session, BaseDonnees& base, QWidget* parent = nullptr);

    // Reads the saved settings and connects with them (on a worker thread).
    void verifierConnexionBase();
    // Shows the settings form with the current values over the page, which
    // stays: "Annuler" goes back to it; once new settings work, this login's
    // journal row is closed, the pool and the stored settings are replaced and
    // the user is logged out.
    void changerBaseDonnees();

    Vue vue() const { return vue_; }
    QWidget* ecranCourant() const { return courant_; }

private:
    void reconstruire();

    StockageSecurise& stockage_;
    EtatSession& session_;
    BaseDonnees& base_;
    bool verificationEnCours_ = true;
    std::optional<QString> erreur_;
    std::optional<ParametresConnexion> parametres_;
    Vue vue_ = Vue::verification;
    QPointer<QWidget> courant_;
    bool changement_ = false;
    QPointer<QWidget> principal_; // kept, hidden, while the database is being changed
};

// Start-up reads of the secure store; a failed read is not reported.
// `dossier_fichiers`, trimmed, into the files-folder setting (nothing when absent or unreadable).
void lireDossierFichiers(StockageSecurise& stockage);
// `langue`, when it is "fr" or "en", set without notifying and without writing it back.
void lireLangueEnregistree(StockageSecurise& stockage, LangueInterface& langue);
