/*
 * Declares the recruitment service and the row types it hands to its callers. Offers are listed
 * first, and the id of one then selects its applications, which carry their interviews with them.
 * The status tables are shared by validation and display.
 */
#pragma once

#include "core/donnees/base_donnees.h"

#include <QList>
#include <QString>
#include <optional>

struct StatutRecrutement {
    QString valeur;
    QString libelle;
};
const QList<StatutRecrutement>& statutsOffre();
const QList<StatutRecrutement>& statutsCandidature();
QString libelleStatutRecrutement(const QList<StatutRecrutement>& table, const QString& valeur);

struct OffreEmploi {
    qint64 id = 0;
    QString titre;
    // Empty when the offer isn't tied to a post; posteTitre is then empty too, as it comes from
    // the joined post.
    std::optional<qint64> posteId;
    std::optional<QString> posteTitre, description;
    qint64 nombrePostes = 0;
    std::optional<QString> datePublication, dateCloture;
    QString statut;
    // Counted by the listing query, not a stored column, so it reflects the moment of the read.
    qint64 nombreCandidatures = 0;
};

struct CandidatureRh {
    qint64 id = 0;
    QString nomComplet;
    std::optional<QString> email, telephone;
    QString statut;
    std::optional<QString> notes;
    // Raw database rows of rh_entretiens in id order, each with the recruiter's name under unom.
    Lignes entretiens;
};

// Job offers, their applications and the interviews held.
class ServiceRecrutement {
public:
    // Stores only a reference: the database object must outlive the service.
    explicit ServiceRecrutement(BaseDonnees& base) : base_(base) {}

    QList<OffreEmploi> listerOffres();
    QList<CandidatureRh> listerCandidatures(qint64 offreId);
    // Static, so a form can check its input without a service or a connection; enregistrerOffre
    // runs it again before writing.
    static void validerOffre(const QString& titre, std::optional<qint64> nombrePostes, const QString& publication,
                             const QString& cloture, const QString& statut);
    QString enregistrerOffre(std::optional<qint64> id, const QString& titre, std::optional<qint64> posteId,
                             const QString& description, std::optional<qint64> nombrePostes, const QString& publication,
                             const QString& cloture, const QString& statut);
    QString supprimerOffre(qint64 id);
    QString ajouterCandidature(qint64 offreId, const QString& nom, const QString& prenom, const QString& email,
                               const QString& telephone);
    QString changerStatutCandidature(qint64 id, const QString& statut, const QString& notes);
    QString ajouterEntretien(qint64 candidatureId, const QString& date, std::optional<double> note, const QString& commentaire);

private:
    BaseDonnees& base_;
};
