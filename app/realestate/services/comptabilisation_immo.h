#pragma once

// Postings of the real-estate money events. Each routine runs on the caller's
// posting transaction, writes one balanced piece at most once per document and
// returns its number, or nothing when it wrote nothing.

#include "accounting/services/contexte_comptable.h"

#include <functional>
#include <optional>

std::optional<QString> comptabiliserEncaissementImmo(const ContexteComptable& ctx, ConnexionTransaction& cx, const QString& date,
                                                     const QString& mode, qint64 paiementId, const QString& nature,
                                                     double montant, const UtilisateurActuel& auteur);
std::optional<QString> comptabiliserRemboursementImmo(const ContexteComptable& ctx, ConnexionTransaction& cx,
                                                      const QString& date, const QString& mode, qint64 paiementId,
                                                      const UtilisateurActuel& auteur, double partCaution = 0, double partLoyer = 0);
std::optional<QString> comptabiliserCommissionImmo(const ContexteComptable& ctx, ConnexionTransaction& cx, qint64 commissionId,
                                                   const QString& date, qint64 paiementId, const UtilisateurActuel& auteur,
                                                   double commission, double loyer, double net);
std::optional<QString> comptabiliserReversementImmo(const ContexteComptable& ctx, ConnexionTransaction& cx, const QString& date,
                                                    const QString& mode, qint64 proprietaireId, qint64 reversementId,
                                                    double montant, const UtilisateurActuel& auteur);
std::optional<QString> comptabiliserVenteImmo(const ContexteComptable& ctx, ConnexionTransaction& cx, const QString& date,
                                              const QString& modele, const QString& mode, const QString& referenceType,
                                              double prix, const UtilisateurActuel& auteur, qint64 venteId);

// Runs `poster` in a transaction of its own on a freshly loaded context; an
// empty text on success, else `prefixe` + the failure's text + ")".
QString posterOuNote(BaseDonnees& base, const QString& prefixe,
                     const std::function<void(const ContexteComptable&, ConnexionTransaction&)>& poster);
