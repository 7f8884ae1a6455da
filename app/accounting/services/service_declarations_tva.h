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
    // Needs tva.create.
    QString creerBrouillon(const QString& collectee, const QString& deductible, const QString& credit, const QString& debut,
                           const QString& fin, const QString& notes);
    // Need tva.edit.
    void declarer(qint64 id);
    QString payer(qint64 id, const QString& mode);

private:
    BaseDonnees& base_;
};
