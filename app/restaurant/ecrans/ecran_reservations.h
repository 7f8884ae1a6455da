/*
 * Declares the reservations page, its detail dialog and the colour of each status. Both classes
 * keep the last result read in fields, expose it through read-only accessors and redraw from it.
 * Each holds its own service object, which its jobs copy. Their signals hand over a dialog as soon
 * as it is open, and the counters of finished loads tell when an asynchronous read has ended.
 */
#pragma once

#include "kit/composants/lecture_ecran.h"
#include "restaurant/ecrans/outils_ecrans_resto.h"
#include "restaurant/services/service_reservations.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <functional>

class ChampDate;
class DialogueSaisie;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

// One reservation: deposit situation, payments, status chips and actions.
class DetailReservation : public QDialog {
    Q_OBJECT
public:
    DetailReservation(qint64 id, ServiceReservations service, std::function<void()> modifier, QWidget* parent = nullptr);

    void charger();
    void executerAvecMessage(std::function<QString()> action);
    DialogueSaisie* ouvrirDialogueAcompte(bool remboursement);
    // Empty until a first read succeeds; a later failed read keeps the last value.
    const std::optional<Reservation>& reservation() const { return reservation_; }
    const std::optional<QString>& message() const { return message_; }
    int chargementsTermines() const { return charges_; }

Q_SIGNALS:
    void dialogueOuvert(DialogueSaisie* dialogue);

private:
    void afficher();

    qint64 id_;
    ServiceReservations service_;
    // Called after the dialog has closed; it may be empty, in which case the edit button just
    // closes.
    std::function<void()> modifier_;
    std::optional<Reservation> reservation_;
    QList<PaiementReservation> paiements_;
    std::optional<QString> message_;
    int charges_ = 0;
    QWidget* corps_ = nullptr;
};

// The page "reservations": counters, filters, pages of 20, form and detail.
class EcranReservations : public QWidget {
    Q_OBJECT
public:
    explicit EcranReservations(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());

    void charger();
    void ouvrirFormulaire(std::optional<qint64> id);
    DetailReservation* ouvrirDetail(qint64 id);
    void changerPage(int delta);
    bool chargement() const { return lecture_.enCours(); }
    int chargementsTermines() const { return charges_; }
    const QList<Reservation>& reservations() const { return lignes_; }
    const std::optional<QString>& message() const { return message_; }
    const std::optional<CompteursReservations>& compteurs() const { return compteurs_; }
    int page() const { return page_; }

Q_SIGNALS:
    void formulaireOuvert(DialogueSaisie* dialogue);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void afficher();
    void depuisDebut();

    // Copied into each job, so a job never reaches into the page to use it.
    ServiceReservations service_;
    QList<Reservation> lignes_;
    qint64 total_ = 0;
    std::optional<CompteursReservations> compteurs_;
    // Counted from 0 and never negative.
    int page_ = 0;
    LectureEcran lecture_;
    // True until the first show, which starts the first read.
    bool premier_ = true;
    int charges_ = 0;
    // Error of the last read or refusal of the date filter; a successful read empties it.
    std::optional<QString> message_;
    QLineEdit* recherche_;
    ChampDate* date_;
    QComboBox* statut_;
    QWidget* zoneCompteurs_;
    QLabel* messageLabel_;
    QWidget* liste_;
    PiedPagesResto pied_;
};

QColor couleurStatutReservation(const QString& statut);
