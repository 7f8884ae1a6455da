#pragma once

#include <QWidget>

class BoutonOccupe;
class EtatSession;
class QAction;
class QLabel;
class QLineEdit;
class QTimer;

// The login screen: identifier (e-mail, user name or name) and password.
class EcranConnexion : public QWidget {
    Q_OBJECT
public:
    explicit EcranConnexion(EtatSession& session, QWidget* parent = nullptr);

    // The button "Se connecter" and Enter in the password field.
    void soumettre();
    // Seconds left before a new login may be tried (0: none).
    int secondesVerrouillage() const { return reste_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void definirErreur(const QString& erreur);
    void definirOccupe(bool occupe);
    void basculerVisibilite();
    void verrouiller(int secondes);
    void decompter();

    EtatSession& session_;
    QLineEdit* identifiant_;
    QLineEdit* motDePasse_;
    QAction* oeil_;
    QLabel* erreur_;
    BoutonOccupe* bouton_;
    bool occupe_ = false;
    bool motDePasseVisible_ = false;
    QTimer* decompte_;
    int reste_ = 0;
};
