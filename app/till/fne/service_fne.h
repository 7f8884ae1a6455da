#pragma once

// Certification of validated sales by the tax authority's e-invoice service (FNE).

#include "core/donnees/base_donnees.h"
#include "core/donnees/json_ordonne.h"
#include "core/session/utilisateur_connecte.h"
#include "settings/services/parametres_api.h"
#include "till/fne/envoi_json_fne.h"

#include <QList>
#include <QString>
#include <optional>

// One stored attempt, as the tills and the certification dialog read it.
struct CertificationFne {
    QString invoiceType;
    QString environnement;
    std::optional<QString> reference;
    QString statut; // "succes" or "erreur"
    std::optional<QString> codeErreur;
    std::optional<QString> messageErreur;
    QString createdAt;

    static CertificationFne depuisLigne(const Ligne& l);
};

struct ResultatCertificationFne {
    CertificationFne certification;
    bool reussie = false;
};

// Details of an attempt to store.
struct DetailsCertificationFne {
    std::optional<QString> fneInvoiceId;
    std::optional<QString> reference;
    std::optional<QString> token;
    bool warning = false;
    std::optional<qint64> balanceSticker;
    std::optional<QString> codeErreur;
    std::optional<QString> messageErreur;
    std::optional<ValeurJson> requete;
    std::optional<ValeurJson> reponse;
};

inline const QString messageFneNonConfiguree =
    QStringLiteral("L'API FNE n'est pas configurée (URL ou clé API manquante).");
inline const QString messageFneProductionHttps = QStringLiteral("L'adresse FNE de production doit être en https.");
inline const QString messageFneEnCours = QStringLiteral("Une certification de cette vente est déjà en cours.");
inline const QString suffixeFneIncertaine = QStringLiteral(" : la facture a pu être certifiée, vérifiez avant de réessayer.");
inline const QString cheminFneSignature = QStringLiteral("/external/invoices/sign");

// Built fresh for each use with the settings just loaded. Every attempt is
// one row of fne_certifications, never updated; one attempt per sale at a
// time, under a named lock, and a certified sale is never sent again.
class ServiceFne {
public:
    ServiceFne(BaseDonnees& base, ParametresApi parametres, EnvoiJsonFne envoi = envoiJsonFne());

    // After a checkout of the logged-in user's own sale (another's needs the
    // sales page's right): certifies when the trigger mode is "auto", the settings are
    // there and the sale has no success yet; none otherwise or on any failure, and
    // without settings nothing is sent to the server. Never throws.
    std::optional<CertificationFne> certifierSiAuto(qint64 venteId);
    // Right reports.ventes or annuler.vente: certifies whatever the trigger mode; an existing
    // success is returned, not sent again. Throws ErreurMetier "Vente introuvable." or
    // messageFneEnCours; database failures pass.
    ResultatCertificationFne certifierVente(qint64 venteId);

    ValeurJson construireFacture(qint64 venteId);
    QString codePaiementFne(const std::optional<QString>& modePaiement);
    std::optional<CertificationFne> lireCertification(qint64 id);
    std::optional<CertificationFne> derniereCertificationReussie(qint64 venteId);
    // Right reports.ventes or annuler.vente.
    QList<CertificationFne> listerCertifications(qint64 venteId);

    // Name of the lock that serialises the attempts of one sale (scoped to
    // the database by prendreVerrouNomme).
    static QString nomVerrouCertification(qint64 venteId);

    // A request under way is taken over after this long: its workstation stopped during the call.
    static constexpr int delaiDemandeAbandonneeS = 300;

private:
    ResultatCertificationFne certifier(const UtilisateurActuel& acteur, qint64 venteId);
    ResultatCertificationFne certifierSousVerrou(const UtilisateurActuel& acteur, qint64 venteId);
    ResultatCertificationFne certifierDemandeReservee(const UtilisateurActuel& acteur, qint64 venteId);
    CertificationFne enregistrerCertification(const QString& statut, const UtilisateurActuel& acteur, qint64 venteId,
                                              const DetailsCertificationFne& details = {});
    // Notes, in a committed row seen by every node, that this workstation sends the sale: the id of
    // an existing success instead, or messageFneEnCours while another request is under way.
    std::optional<qint64> reserverDemande(qint64 venteId);
    void libererDemande(qint64 venteId);

    BaseDonnees& base_;
    ParametresApi parametres_;
    EnvoiJsonFne envoi_;
};
