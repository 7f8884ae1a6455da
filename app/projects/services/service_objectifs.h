#pragma once

#include "core/donnees/base_donnees.h"
#include "kit/circuit_approbation.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

// First and last day of an objective's period; a year of 0 is the current
// year, a month missing or 0 the current month.
std::pair<QString, QString> calculerPeriodeObjectif(const QString& periode, int annee, std::optional<int> mois,
                                                    const QDate& aujourdhui = QDate::currentDate());

const QList<std::pair<QString, QString>>& typesObjectif();
const QList<std::pair<QString, QString>>& periodesObjectif();
const QList<std::pair<QString, QString>>& statutsApprobationObjectif();
const QList<std::pair<QString, QString>>& statutsObjectif();
QString libelleDans(const QList<std::pair<QString, QString>>& table, const QString& cle);
const DescriptionCircuit& circuitObjectifs();

struct SaisieObjectif {
    QString libelle;
    QString type;
    QString periode;
    std::optional<qint64> annee;
    double montantObjectif = 0;
    std::optional<qint64> mois;
    std::optional<double> seuilAlerte;
    std::optional<QString> description;
    std::optional<qint64> departementId, projetId;
    std::optional<QString> statut;
};

// The named parameters lib, type, per, mois, an, mt, seuil (80 when none), desc, dep, prj.
QVariantMap construireParametresObjectif(const SaisieObjectif& s);

struct Objectif {
    qint64 id = 0;
    std::optional<qint64> departementId, projetId;
    QString libelle, type, periode;
    std::optional<int> mois;
    int annee = 0;
    double montantObjectif = 0, realise = 0, taux = 0, seuilAlerte = 80;
    QString statut, statutApprobation;
    std::optional<QString> departement, projet;
};

// Objectives, their achieved figures and their approval circuit. Writes
// check the logged-in user's rights themselves.
class ServiceObjectifs {
public:
    explicit ServiceObjectifs(BaseDonnees& base) : base_(base) {}

    QList<Objectif> lister(std::optional<qint64> departement = std::nullopt, std::optional<qint64> projet = std::nullopt);
    double calculerRealise(const QString& type, const QString& periode, int annee, std::optional<int> mois);
    qint64 creer(const SaisieObjectif& s);
    QString modifier(qint64 id, const SaisieObjectif& s);
    QString supprimer(qint64 id);

    QString soumettre(qint64 id);
    QString demanderAjustement(qint64 id, const QString& commentaire);
    QList<EtapeApprobation> listerEtapesADecider();
    QString deciderEtape(qint64 idEtape, bool valider, const QString& commentaire);

private:
    void verifierSaisie(ConnexionTransaction& cx, const SaisieObjectif& s);
    double sommer(const QString& sql, const QVariantMap& p);
    BaseDonnees& base_;
};
