#pragma once

// Payslips: the month's generation, validation with its posting, electronic
// signing, salary payments and reading.

#include "core/donnees/base_donnees.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

struct ResumeBulletin {
    qint64 id = 0;
    qint64 employeId = 0;
    QString employe;
    QString periode;
    double salaireBrut = 0;
    double totalPrimes = 0;
    double totalHeuresSup = 0;
    double totalAvantages = 0;
    double montantIts = 0;
    double montantCnpsEmploye = 0;
    double montantCnpsEmployeur = 0;
    double totalAutresRetenues = 0;
    double netAPayer = 0;
    QString statut;
};

struct DetailBulletin {
    ResumeBulletin resume;
    Lignes lignes;
    Lignes paiements;
};

struct BulletinAImprimer {
    ResumeBulletin resume;
    Lignes lignes;
    bool signe = false;
};

struct ModePaiementSalaire {
    QString code;
    QString nom;
};

// "Espèces", "Chèque", "Virement", else the payment means' name, else the code.
QString libelleModePaiementSalaire(const QString& code, const QString& nomMoyen);
// "Brouillon", "Validé", "Payé", else the stored value.
QString libelleStatutBulletin(const QString& statut);
// Refuses a period that is not AAAA-MM ("La période doit être au format AAAA-MM.").
void verifierPeriodePaie(const QString& periode);
// First and last day of an AAAA-MM period.
QPair<QString, QString> bornesPeriode(const QString& periode);

class ContexteComptable;
class UtilisateurActuel;

// The payroll entry of one payslip, written under `auteur`; the piece number, or nothing when nothing was posted.
std::optional<QString> comptabiliserBulletin(const ContexteComptable& contexte, ConnexionTransaction& cx, qint64 bulletinId,
                                             const QString& dateEcriture, const QString& libelle, const UtilisateurActuel& auteur,
                                             double autresRetenues, double brutTotal, double cotisationsEmploye,
                                             double cotisationsEmployeur, double its, double net);

class ServiceBulletins {
public:
    explicit ServiceBulletins(BaseDonnees& base) : base_(base) {}

    // The error texts (and the warnings of payslips computed without any scale) and the number generated.
    QPair<QStringList, int> genererMois(const QString& periode);
    // `sansBaremes`, when given, tells whether no payroll scale applied to the employee.
    qint64 genererBulletin(qint64 employeId, const QString& periode, const QString& debut, const QString& fin,
                           bool* sansBaremes = nullptr);

    QString validerBulletin(qint64 id);
    QString validerBulletins(const QList<qint64>& ids);
    QString signerBulletins(const QList<qint64>& ids);
    QString enregistrerPaiementSalaire(qint64 id, const QString& date, const QString& mode,
                                       const std::optional<QString>& reference, double montant);
    QList<ModePaiementSalaire> listerModesPaiement();

    QList<ResumeBulletin> listerPeriode(const QString& periode);
    DetailBulletin chargerDetail(qint64 id);

private:
    std::optional<Ligne> passerBulletinEnValide(qint64 id, const UtilisateurActuel& auteur);
    QString comptabiliserBulletinValide(qint64 id, const UtilisateurActuel& auteur);
    QList<ModePaiementSalaire> modesPaiement();

    BaseDonnees& base_;
};

// Reads one payslip row (with `employe`) into its summary.
ResumeBulletin lireResumeBulletin(const Ligne& l);
// The payslips' rights: generate, sign and pay; read and validate.
namespace rh {
inline const QString droitGererBulletins = QStringLiteral("rh.bulletins.manage");
inline const QString droitLectureBulletins = QStringLiteral("rh.bulletins.manage|rh.bulletins.valider");
} // namespace rh
