/*
 * Declares a service for HR promotions and lent equipment, with the plain row types its lists
 * return. The service keeps no data of its own, just a reference to the database given at
 * construction. Calls that write return a QString, while the listing calls return whole lists by
 * value.
 */
#pragma once

#include "core/donnees/base_donnees.h"
#include "core/donnees/option_choix.h"

#include <QList>
#include <QString>
#include <optional>

// An empty optional means no value and stays distinct from zero or empty text, so test it before
// reading a salary or a post.
struct LignePromotionRh {
    qint64 id = 0;
    QString employeNom;
    std::optional<QString> ancienPosteTitre;
    std::optional<qint64> nouveauPosteId;
    std::optional<QString> nouveauPosteTitre;
    std::optional<double> ancienSalaire, nouveauSalaire;
    QString dateEffet;
    std::optional<QString> commentaire;
};

struct StatutEquipement {
    QString valeur;
    QString libelle;
};
const QList<StatutEquipement>& statutsEquipement();
QString libelleStatutEquipement(const QString& statut);

struct EquipementRh {
    qint64 id = 0;
    std::optional<QString> code;
    std::optional<qint64> typeId;
    std::optional<QString> typeLibelle;
    QString libelle;
    std::optional<QString> numeroSerie, dateAchat;
    QString statut;
    // Identifies the loan, not the item: enregistrerRetourEquipement takes this number, whereas
    // supprimerEquipement takes an id.
    std::optional<qint64> affectationId;
    std::optional<QString> detenteur, dateRetourPrevue;
};

// Checks of a promotion that need no database; the first fault throws.
void validerPromotion(std::optional<qint64> posteId, const QString& dateEffet, std::optional<double> salaire,
                      const std::optional<QString>& commentaire);

// HR promotions (applied at once) and the equipment lent to employees.
class ServicePromotionsRh {
public:
    // Only the reference is kept, so the database object must outlive the service.
    explicit ServicePromotionsRh(BaseDonnees& base) : base_(base) {}

    QList<LignePromotionRh> lister();
    QString creer(const std::optional<QString>& commentaire, const QString& dateEffet, std::optional<qint64> employeId,
                  std::optional<qint64> posteId, std::optional<double> salaire);
    // Takes no employee, unlike creer, so a caller can't ask for a promotion to be moved to
    // someone else.
    QString modifier(qint64 id, const std::optional<QString>& commentaire, const QString& dateEffet,
                     std::optional<qint64> posteId, std::optional<double> salaire);
    QString supprimer(qint64 id);

    QList<EquipementRh> listerEquipements();
    QList<PaireIdLibelle> listerTypesEquipement();
    QString enregistrerEquipement(std::optional<qint64> id, const QString& libelle, std::optional<qint64> typeId,
                                  const QString& code, const QString& numeroSerie, const QString& dateAchat);
    QString creerTypeEquipement(const QString& code, const QString& libelle);
    QString remettreEquipement(qint64 id, std::optional<qint64> employeId, const QString& dateRetourPrevue);
    QString enregistrerRetourEquipement(qint64 affectationId, const QString& etat);
    QString supprimerEquipement(qint64 id);

private:
    BaseDonnees& base_;
};
