/*
 * Declares three tabs that each own a ServicePresences and the list last stored by their read.
 * Only the clock-in tab carries more state, the day on show, which its read shares. The other two
 * list their records without a parameter.
 */
#pragma once

#include "core/donnees/base_donnees.h"
#include "hr/ecrans/onglets/onglet_liste_rh.h"
#include "hr/services/service_presences.h"

#include <memory>

// The three tabs of the attendance page: clock-ins of a day, absences, absence types.
class OngletPointages : public OngletListeRh {
    Q_OBJECT
public:
    explicit OngletPointages(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());
    QString jour() const { return jour_->lire(); }
    // Moves by delta days, negative for the past, then reloads; the list keeps the previous day's
    // rows until the new read has been stored.
    void changerJour(int delta);
    const QList<Pointage>& pointages() const { return liste_; }
    void ouvrirFormulaire(const std::optional<Pointage>& pointage);

protected:
    QWidget* construireContenu() override;

private:
    ServicePresences service_;
    // Shared with the read closure made in the constructor, which keeps the value alive for as
    // long as it holds its own pointer.
    std::shared_ptr<ValeurPartagee<QString>> jour_ = std::make_shared<ValeurPartagee<QString>>();
    QList<Pointage> liste_;
};

class OngletAbsences : public OngletListeRh {
    Q_OBJECT
public:
    explicit OngletAbsences(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());
    const QList<Absence>& absences() const { return liste_; }
    void ouvrirFormulaire(const std::optional<Absence>& absence);

protected:
    QWidget* construireContenu() override;

private:
    ServicePresences service_;
    QList<Absence> liste_;
};

class OngletTypesAbsence : public OngletListeRh {
    Q_OBJECT
public:
    explicit OngletTypesAbsence(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());
    const QList<TypeAbsence>& types() const { return liste_; }
    void ouvrirNouveauType();

protected:
    QWidget* construireContenu() override;

private:
    ServicePresences service_;
    QList<TypeAbsence> liste_;
};
