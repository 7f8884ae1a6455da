/*
 * Declares the records that the staff and organisation screens exchange, and the service that
 * reads and writes them through one shared BaseDonnees reference. Lists travel as short summaries,
 * while a single employee is loaded and saved as a whole FicheEmploye. The checks on a record are
 * split in two: a static part that works on the record alone, and a private part that is handed
 * the open transaction. Departments, services and posts have list, save and delete calls in the
 * same pattern.
 */
#pragma once

#include "core/donnees/base_donnees.h"
#include "core/donnees/option_choix.h"

#include <QList>
#include <QString>
#include <optional>

// The record of the employee form.
struct FicheEmploye {
    // May be empty, as may the links below, so test it before dereferencing.
    std::optional<qint64> id;
    // Dates are held as text like the rest; the record itself converts and checks nothing.
    QString matricule, numeroCnps, nom, prenom, sexe, dateNaissance, lieuNaissance, nationalite, situationMatrimoniale,
        adresse, telephone, email, personneAPrevenir, contactUrgence, fonction, dateEmbauche, dateDepart, banque,
        numeroCompte, mobileMoney;
    qint64 nombreEnfants = 0;
    std::optional<qint64> societeId, magasinId, departementId, serviceId, posteId, responsableId, paysId, deviseId, userId;
    QString statut = QStringLiteral("actif");
};

struct EmployeResume {
    qint64 id = 0;
    QString matricule;
    QString nomComplet;
    // Empty optionals let a row stand for an employee who has no department, service or post.
    std::optional<QString> departement, service, poste;
    QString statut;
    std::optional<QString> telephone;
};

struct PageEmployes {
    QList<EmployeResume> lignes;
    // Kept apart from lignes.size(), because lignes holds one page only.
    qint64 total = 0;
};

struct DepartementRh {
    qint64 id = 0;
    QString nom;
    std::optional<QString> description;
    std::optional<qint64> responsableId;
    std::optional<QString> responsableNom;
    qint64 nbEmployes = 0;
    qint64 nbServices = 0;
};

struct ServiceRh {
    qint64 id = 0;
    qint64 departementId = 0;
    std::optional<QString> departementNom;
    QString nom;
    std::optional<QString> description;
};

struct PosteRh {
    qint64 id = 0;
    // Optional here, whereas a ServiceRh carries a plain departementId: a post can stand without a
    // service.
    std::optional<qint64> serviceId;
    std::optional<QString> serviceNom;
    QString titre;
    std::optional<QString> description, missions, competencesRequises, conditionsTravail;
};

// Key and label of the fixed choices of the employee form.
struct CleLibelleRh {
    QString cle;
    QString libelle;
};
// These three return references, so the tables behind them must outlive the call; a local list
// would dangle.
const QList<CleLibelleRh>& statutsEmploye();
const QList<CleLibelleRh>& sexesEmploye();
const QList<CleLibelleRh>& situationsMatrimoniales();
// The label of a key, or the key itself when it is none.
QString libelleCle(const QList<CleLibelleRh>& table, const QString& cle);

// The staff register (trash included) and the organisation.
class ServiceEmployes {
public:
    // Rows per page: 41 employees need 3 pages, the last one holding a single row.
    static constexpr int taillePage = 20;
    // Only a reference is kept, so the database object must outlive this service.
    explicit ServiceEmployes(BaseDonnees& base) : base_(base) {}

    PageEmployes listerEmployes(bool corbeille, int page, const QString& recherche);
    FicheEmploye chargerFiche(qint64 id);
    // Pick list of a fixed table of the form: (id, label) ordered by label.
    enum class Liste { Societes, Magasins, Departements, Services, Postes, Pays, Devises, Utilisateurs };
    QList<PaireIdLibelle> listerOptions(Liste liste);
    QList<PaireIdLibelle> listerResponsables();
    QString enregistrerFiche(const FicheEmploye& fiche);
    // Checks that need no database, in order; the first fault throws.
    static void validerFiche(const FicheEmploye& fiche);
    QString supprimerEmploye(qint64 id);
    QString restaurerEmploye(qint64 id);

    QList<DepartementRh> listerDepartements();
    QList<ServiceRh> listerServices();
    QList<PosteRh> listerPostes();
    // Leaving out responsableId passes nullopt, which the method can't tell from an explicit "no
    // manager".
    QString enregistrerDepartement(std::optional<qint64> id, const QString& nom, const QString& description,
                                   std::optional<qint64> responsableId = std::nullopt);
    QString enregistrerService(std::optional<qint64> id, std::optional<qint64> departementId, const QString& nom,
                               const QString& description);
    QString enregistrerPoste(std::optional<qint64> id, std::optional<qint64> serviceId, const QString& titre,
                             const QString& description, const QString& missions, const QString& competences,
                             const QString& conditions);
    QString supprimerDepartement(qint64 id);
    QString supprimerService(qint64 id);
    QString supprimerPoste(qint64 id);
    // Static, so it can only judge the text it is given and has no access to the database.
    static void verifierNom(const QString& nom, const QString& mots);
    // "il est encore rattaché à 3 employé(s), 2 service(s)" without the kinds
    // counted 0; none when every count is 0.
    static std::optional<QString> decrireRattachements(const QList<QPair<QString, qint64>>& comptes);

private:
    // Takes the caller's transaction, so the insert stands or falls with the caller's other
    // statements.
    QString creerEmploye(ConnexionTransaction& cx, const FicheEmploye& fiche);
    void verifierDansTransaction(ConnexionTransaction& cx, const FicheEmploye& fiche);
    // One deletion path for several tables: the caller supplies the table name, the messages and
    // the counts to make.
    QString supprimerElement(const QString& table, qint64 id, const QString& introuvable, const QString& prefixe,
                             const QList<QPair<QString, QStringList>>& comptes, const QString& succes);
    BaseDonnees& base_;
};
