#pragma once

#include "admin/services/catalogue_droits.h"
#include "admin/services/service_groupes.h"
#include "kit/composants/dialogue_alerte.h"

#include <QList>
#include <QStringList>
#include <optional>

class QLabel;
class QLineEdit;
class QVBoxLayout;

// The rights editor of a group: its name, its description and its rights,
// ticked module by module over the catalogue. Creation when no row is given.
// The chosen rights keep the row's order, then the order of ticking; keys the
// catalogue lacks stay chosen (and counted) without a checkbox.
class DialogueGroupe : public DialogueAlerte {
    Q_OBJECT
public:
    DialogueGroupe(const CatalogueDroits& catalogue, const std::optional<LigneGroupe>& ligne, QWidget* parent = nullptr);

    bool estCreation() const { return !ligne_.has_value(); }
    const std::optional<LigneGroupe>& ligne() const { return ligne_; }
    // Trimmed.
    QString nom() const { return nom_; }
    QString description() const { return description_; }
    const QStringList& droits() const { return choisis_; }

    // What a checkbox and "Tout / rien" do.
    void basculerDroit(const QString& cle, bool choisi);
    void toutOuRien(int module);
    // "  (chosen/all)" of a module's title.
    QString titreModule(int module) const;
    QString texteTotal() const;
    void deplier(int module, bool ouvert);

protected:
    void done(int resultat) override;

private:
    struct Section;
    void construireDroits(int module);
    void actualiser();

    CatalogueDroits catalogue_;
    std::optional<LigneGroupe> ligne_;
    QStringList choisis_;
    QString nom_;
    QString description_;
    QLineEdit* champNom_;
    QLineEdit* champDescription_;
    QLabel* total_;
    QList<Section*> sections_;
};
