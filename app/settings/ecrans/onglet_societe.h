#pragma once

#include "core/donnees/base_donnees.h"
#include "kit/composants/onglet_parametres.h"
#include "settings/services/service_societe.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <optional>

// The "Société" tab: the company record (first `societes` row). Without
// `peutModifier` (the right societe.edit) the choices and the button are disabled.
class OngletSociete : public OngletParametres {
    Q_OBJECT
public:
    OngletSociete(bool peutModifier, QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());

    const std::optional<Societe>& societe() const { return societe_; }
    // The field of a key of libellesChampsSociete (null before the form shows).
    ChampSaisie* champ(const QString& cle) const { return champs_.value(cle); }
    void enregistrer();

protected:
    QWidget* construireContenu() override;

private:
    bool peutModifier_;
    ServiceSociete service_;
    std::optional<Societe> societe_;
    QList<PaireIdLibelle> secteurs_, pays_, modeles_;
    QHash<QString, QPointer<ChampSaisie>> champs_;
    std::optional<qint64> secteurId_;
    QString langue_ = QStringLiteral("fr");
    std::optional<qint64> paysId_;
    std::optional<qint64> modeleId_;
};
