/*
 * Declares three list tabs built on the same base class. Each tab owns its own ServiceNotesFrais,
 * built by value, and the list of rows it exposes, so no data is shared between the tabs. Each one
 * overrides construireContenu to supply its page and takes the database as a constructor argument,
 * with the common instance as the default.
 */
#pragma once

#include "core/donnees/base_donnees.h"
#include "hr/ecrans/onglets/onglet_liste_rh.h"
#include "hr/services/service_notes_frais.h"

// The three tabs of the expense notes page: notes, approval inbox, types.
class OngletNotesFrais : public OngletListeRh {
    Q_OBJECT
public:
    explicit OngletNotesFrais(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());
    // Gives a reference to the tab's own member, not a copy, so it must not be kept beyond the
    // life of the tab.
    const QList<NoteFrais>& notes() const { return liste_; }
    void ouvrirFormulaire(const std::optional<NoteFrais>& note);

protected:
    QWidget* construireContenu() override;

private:
    ServiceNotesFrais service_;
    QList<NoteFrais> liste_;
};

class OngletValidationNotesFrais : public OngletListeRh {
    Q_OBJECT
public:
    explicit OngletValidationNotesFrais(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());
    const QList<EtapeNoteFraisAValider>& etapes() const { return liste_; }
    void decider(qint64 idEtape, bool valider);

protected:
    QWidget* construireContenu() override;

private:
    ServiceNotesFrais service_;
    QList<EtapeNoteFraisAValider> liste_;
};

class OngletTypesNoteFrais : public OngletListeRh {
    Q_OBJECT
public:
    explicit OngletTypesNoteFrais(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());
    const QList<PaireIdLibelle>& types() const { return liste_; }
    void ouvrirNouveauType();

protected:
    QWidget* construireContenu() override;

private:
    ServiceNotesFrais service_;
    QList<PaireIdLibelle> liste_;
};
