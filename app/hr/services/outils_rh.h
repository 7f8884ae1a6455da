#pragma once

// Rights, pick lists and small readers shared by the HR services and screens.

#include "core/donnees/base_donnees.h"
#include "core/donnees/option_choix.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace rh {

// Rights of the HR screens (keys joined by "|", as aLeDroit takes them).
inline const QString droitLectureEmployes = QStringLiteral("rh.employes.view|rh.employes.manage");
inline const QString droitGererEmployes = QStringLiteral("rh.employes.manage");
inline const QString droitLectureDeveloppement =
    QStringLiteral("rh.evaluations.manage|rh.evaluations.valider|rh.evaluations.supprimer|rh.formations.manage|"
                   "rh.formations.supprimer");
inline const QString droitLecturePaie = QStringLiteral("rh.paie.manage|rh.paie.valider|rh.paie.supprimer");
inline const QString droitLectureRecrutement =
    QStringLiteral("rh.recrutement.manage|rh.recrutement.valider|rh.recrutement.supprimer");
// Whoever reaches one of the HR forms may read the names of its pick lists.
inline const QString droitChoixRh = droitLectureEmployes + u'|' + droitLectureDeveloppement + u'|' + droitLecturePaie
    + u'|' + droitLectureRecrutement;

// "Employé introuvable." and the other shared refusals.
inline const QString employeIntrouvable = QStringLiteral("Employé introuvable.");
inline const QString employeRequis = QStringLiteral("L'employé est requis.");

// The binding of optional texts: NULL when blank, else the trimmed text.
QVariant nulSiVide(const QString& texte);
QVariant nulSiVide(const std::optional<QString>& texte);

// The shortest decimal text that keeps one decimal: 4 → "4.0", 3.75 → "3.75".
QString texteDecimal(double valeur);
QString texteDecimalOuTiret(const std::optional<double>& valeur);

// Null when the column is NULL, else its decimal value.
std::optional<double> decimalColonne(const Ligne& l, QStringView colonne);
// Decimal parameter, NULL when absent.
QVariant decimalParam(const std::optional<double>& v);

// The code (trimmed, 50 characters) and label (255 characters) of an HR reference type, both required.
void verifierCodeLibelle(const QString& code, const QString& libelle);

// Locks the employee row (not in the trash); "Employé introuvable." without it.
void verrouillerEmployeActif(ConnexionTransaction& cx, qint64 id);
// "SELECT id FROM <table> WHERE id = :i FOR UPDATE"; `introuvable` without a row.
void verrouillerLigne(ConnexionTransaction& cx, const QString& table, qint64 id, const QString& introuvable);

// The current contract: latest 'actif' start, then highest id; no row without one.
std::optional<Ligne> contratCourant(ConnexionTransaction& cx, qint64 employeId);
std::optional<Ligne> contratCourant(BaseDonnees& base, qint64 employeId);

// The contract in force during debut…fin ('actif', or 'renouvele' until its end): started by the
// period's end and not ended before its start; the latest start, then the highest id.
std::optional<Ligne> contratDeLaPeriode(ConnexionTransaction& cx, qint64 employeId, const QString& debut, const QString& fin);

// `droit`, or the self-service right when `employeId` is the logged-in user's own file.
void exigerDroitOuSoiMeme(BaseDonnees& base, const QString& droit, std::optional<qint64> employeId);
inline const QString droitEspaceEmploye = QStringLiteral("rh.self.view");

} // namespace rh

// The logged-in user's rights tests of the HR screens; services refuse with
// exigerDroit on the keys below.
inline const QString droitValiderPaie = QStringLiteral("rh.paie.manage|rh.paie.valider");
inline const QString droitSupprimerPaie = QStringLiteral("rh.paie.manage|rh.paie.supprimer");
bool peutGererEmployes();
bool peutValiderPaie();
bool peutSupprimerPaie();

// The employee pick list of every HR form: employees not in the trash, by name.
QList<PaireIdLibelle> listerEmployesPourChoix(BaseDonnees& base);
// Every position, by title.
QList<PaireIdLibelle> listerPostesPourChoix(BaseDonnees& base);
