#pragma once

// VAT returns: created as drafts, declared, then paid and posted.

#include "core/donnees/base_donnees.h"

#include <QList>
#include <QString>
#include <optional>
#include <utility>

struct LigneDeclarationTva {
    qint64 id = 0;
    QString numero;
    QString periodeDebut, periodeFin;
    double tvaCollectee = 0, tvaDeductible = 0, tvaNette = 0;
    QString statut;
    std::optional<QString> notes;
};

struct SyntheseTvaExercice {
    double tvaCollectee = 0, tvaDeductible = 0;
    QString libelle;
};

// A typed return whose net (collected − deductible) differs from the ledger's: its settlement clears the ledger's
// VAT accounts, so `compte` (VAT payable) keeps netGrandLivre − netDeclare once the declared net is paid.
struct EcartDeclarationTva {
    double netDeclare = 0, netGrandLivre = 0;
    QString compte;
};

// A typed VAT amount: blanks removed, "," as ".", rounded to cents; refused
// with `libelle` + " doit être un nombre." or " ne peut pas être négatif.".
double lireMontantTva(const QString& texte, const QString& libelle);

class ServiceDeclarationsTva {
public:
    static constexpr int taillePage = 15;
    explicit ServiceDeclarationsTva(BaseDonnees& base) : base_(base) {}

    std::pair<QList<LigneDeclarationTva>, qint64> listerPage(const QString& statut, int page);
    std::optional<SyntheseTvaExercice> syntheseExercice();
    std::pair<double, double> calculerPeriode(const QString& debut, const QString& fin);
    // Needs tva.create. With `ecart`, how the typed net differs from the ledger's (none when they agree).
    QString creerBrouillon(const QString& collectee, const QString& deductible, const QString& credit, const QString& debut,
                           const QString& fin, const QString& notes, std::optional<EcartDeclarationTva>* ecart = nullptr);
    // Need tva.edit.
    void declarer(qint64 id);
    QString payer(qint64 id, const QString& mode);

private:
    BaseDonnees& base_;
};
