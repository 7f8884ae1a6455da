#pragma once

#include "accounting/services/service_modeles_etats_financiers.h"
#include "kit/composants/onglet_parametres.h"

#include <functional>

class DialogueAlerte;
class DialogueSaisie;

// The tab "États financiers": statement models, their headings and the
// account prefixes of each heading.
class EcranModelesEtatsFinanciers : public OngletParametres {
    Q_OBJECT
public:
    explicit EcranModelesEtatsFinanciers(BaseDonnees& base, QWidget* parent = nullptr);

    void choisirModele(std::optional<qint64> id);
    const std::optional<ModeleEtatFinancier>& modeleChoisi() const { return selection_; }
    struct SaisieModele {
        QString code, libelle, colonne = QStringLiteral("Code"), description;
        bool actif = true;
    };
    struct SaisieRubrique {
        QString section, code, libelle, ordre = QStringLiteral("0");
        std::optional<qint64> parent;
        bool sousTotal = false, resultat = false, negatif = false;
    };
    DialogueSaisie* dialogueModele(bool nouveau, const SaisieModele& s);
    DialogueSaisie* dialogueRubrique(std::optional<qint64> id, const SaisieRubrique& s);
    DialogueSaisie* dialoguePrefixe(const RubriqueModele& r, const QString& prefixe = {});
    DialogueAlerte* confirmerModeles(const QString& titre, const QString& message, std::function<void()> oui);
    // The group key of a heading: its section, "note n°" + note, or "(sans section)".
    static QString cleGroupe(const RubriqueModele& r);

protected:
    QWidget* construireContenu() override;

private:
    void charger(bool premiere);
    // Runs `action`; a refusal reopens the form through `reouvrir`.
    void executerFormulaire(std::function<QString()> action, std::function<void()> reouvrir);
    struct Donnees {
        QList<ModeleEtatFinancier> modeles;
        QList<qint64> orphelins;
        std::optional<ModeleEtatFinancier> selection;
        QList<RubriqueModele> rubriques;
    };
    ServiceModelesEtatsFinanciers service_;
    Donnees donnees_;
    std::optional<ModeleEtatFinancier> selection_;
};
