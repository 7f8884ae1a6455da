/*
 * Declares a dialog that keeps two lists in memory and reads both again after a change made
 * through it.
 */
#pragma once

#include "core/donnees/base_donnees.h"
#include "hr/services/service_redaction_contrat.h"
#include "kit/composants/dialogue_alerte.h"

class QScrollArea;

// The contract templates and the company's custom placeholders.
class DialoguePatronsContrat : public DialogueAlerte {
    Q_OBJECT
public:
    explicit DialoguePatronsContrat(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());
    bool chargement() const { return chargement_; }
    int lectures() const { return lectures_; }
    const Lignes& patrons() const { return patrons_; }
    const Lignes& variables() const { return variables_; }
    // `patron`: the row edited, none for a new template.
    void ouvrirFormulairePatron(const std::optional<Ligne>& patron);
    void ouvrirFormulaireVariable(const std::optional<Ligne>& variable);
    void supprimerPatron(qint64 id);
    void supprimerVariable(qint64 id);

Q_SIGNALS:
    // Emitted after each finished read, failed or not, once lectures_ has been raised.
    void lu();

private:
    void recharger();
    void afficher();

    ServiceRedactionContrat service_;
    Lignes patrons_, variables_;
    // True until the first read that succeeds, then false for good, later reloads included.
    bool chargement_ = true;
    // Counts finished reads, failed ones too.
    int lectures_ = 0;
    QScrollArea* zone_;
};
