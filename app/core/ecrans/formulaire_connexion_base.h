#pragma once

#include "core/donnees/parametres_connexion.h"

#include <QWidget>
#include <exception>
#include <functional>
#include <optional>

class BaseDonnees;
class BoutonOccupe;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class StockageSecurise;

// Where a workstation is pointed at the shared database: the typed settings
// are tried, and saved only once the connection works; then `apresEnregistrement` runs.
class FormulaireConnexionBase : public QWidget {
    Q_OBJECT
public:
    FormulaireConnexionBase(StockageSecurise& stockage, BaseDonnees& base, std::function<void()> apresEnregistrement,
                            const std::optional<ParametresConnexion>& parametres, const std::optional<QString>& erreur,
                            QWidget* parent = nullptr);

    // The change of database: "Annuler" runs `annuler`; the typed settings are
    // first tried on a connection of their own, then `avantRemplacement` runs
    // (worker thread) before the pool and the stored settings are replaced.
    void definirChangement(std::function<void()> annuler, std::function<void()> avantRemplacement);

    // The action of "Tester et enregistrer".
    void testerEtEnregistrerConnexion();

private:
    void definirErreur(const std::optional<QString>& erreur);
    void definirOccupe(bool occupe);

    StockageSecurise& stockage_;
    BaseDonnees& base_;
    std::function<void()> apresEnregistrement_;
    ParametresConnexion initiaux_;
    QLineEdit* serveur_;
    QLineEdit* port_;
    QLineEdit* baseDeDonnees_;
    QLineEdit* utilisateur_;
    QLineEdit* motDePasse_;
    QCheckBox* secure_;
    QLineEdit* fichierCa_;
    QLineEdit* empreinte_;
    QLabel* erreur_;
    BoutonOccupe* bouton_;
    QPushButton* annuler_;
    std::function<void()> avantRemplacement_;
    bool occupe_ = false;
};

// The failure of a connection in French: what went wrong, then the server's
// own text as a detail.
QString texteErreurConnexion(std::exception_ptr erreur);

// A centred card of at most `largeurMax` on a page that scrolls on a small
// window; returns the card, whose layout the caller fills.
QWidget* creerPageCarte(QWidget* page, int largeurMax);
// The application logo at the given height (nothing when the asset is missing).
QWidget* creerLogo(QWidget* parent, int hauteur);
// An error line in the theme's error colour, hidden until it has a text.
QLabel* creerLigneErreur(QWidget* parent);
