#pragma once

#include "accounting/services/role_comptable.h"
#include "core/donnees/base_donnees.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct EtatRoleComptable {
    RoleComptable role;
    QString numeroCompte;
    bool estConfigure = false;
    bool existe = false;
    bool estActif = false;
    std::optional<QString> libelleCompte;

    bool estPret() const { return existe && estActif; }
};

struct OperationEnAttente {
    QString type; // "achat" or "depense"
    qint64 id = 0;
    QString libelle;
    QString date;
    double montant = 0;
};

struct VenteEnErreur {
    qint64 id = 0;
    QString numero;
    QString dateValidation;
    double total = 0;
    QString erreur;
};

struct BilanComptabilisation {
    int nombreReussis = 0;
    QStringList echecs;
};

// The error text of a failed sale posting kept in its comment, and the comment without the mark.
QString erreurComptabilisation(const std::optional<QString>& commentaire);
std::optional<QString> commentaireSansMarque(const std::optional<QString>& commentaire);

// The accounts set-up: which account each role uses, assignment and creation,
// and the postings left behind. Changes need comptabilite.config; the lists
// need comptabilite.config or comptabilite.view.
class ServiceComptesComptables {
public:
    explicit ServiceComptesComptables(BaseDonnees& base) : base_(base) {}

    QList<EtatRoleComptable> listerEtatsRoles();
    void affecterCompte(const QString& cle, const QString& numeroCompte);
    void creerEtAffecterCompte(const QString& cle, const QString& libelle, const QString& numeroCompte);
    int creerComptesManquants();

    QList<OperationEnAttente> listerOperationsEnAttente();
    void comptabiliserOperation(const OperationEnAttente& operation);
    BilanComptabilisation comptabiliserOperationsEnAttente();
    QList<VenteEnErreur> listerVentesEnErreur();
    // True when the sale's entries exist afterwards (its mark is then removed);
    // false when automatic posting of sales is off (the mark stays).
    bool recomptabiliserVente(qint64 venteId);
    BilanComptabilisation recomptabiliserVentesEnErreur();

    static const QString refusPostageInactif;

private:
    BaseDonnees& base_;
};
