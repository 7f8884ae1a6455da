#pragma once

#include "till/journees/services/service_journees.h"
#include "till/journees/services/service_sessions_caisse.h"

#include <QList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

// Counted-cash entry of a session closing: the field's text without blanks,
// when it reads as a decimal ≥ 0 with "." as the decimal mark.
std::optional<double> lireMontantCompte(const QString& texte);
// The float as typed: an integer ≥ 0, no blanks, no decimal mark.
std::optional<qint64> lireFondCaisse(const QString& texte);

// The page where the sales day is opened and closed and each seller opens and
// closes his own session of the standard till.
class PanneauJourneeSession : public QWidget {
    Q_OBJECT
public:
    explicit PanneauJourneeSession(QWidget* parent = nullptr);
    PanneauJourneeSession(BaseDonnees& base, QWidget* parent = nullptr);

    void charger();
    bool chargement() const { return chargement_; }
    bool occupe() const { return occupe_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    struct Donnees {
        std::optional<JourneeVente> journee;
        std::optional<SessionCaisse> session;
        QList<JourneeVente> dernieres;
    };
    void executerActionPanneau(std::function<QString()> action);
    void ouvrirMaSession();
    void fermerMaSession();
    void apresFermeture(const ResultatFermetureSession& resultat);
    void construire();
    void definirOccupe(bool occupe);

    BaseDonnees& base_;
    std::shared_ptr<ServiceJournees> journees_;
    std::shared_ptr<ServiceSessionsCaisse> sessions_;
    QString fond_ = QStringLiteral("0");
    Donnees donnees_;
    bool chargement_ = true;
    bool occupe_ = false;
    QStackedWidget* pile_ = nullptr;
    QWidget* contenu_ = nullptr;
    QList<QPushButton*> boutons_;
};
