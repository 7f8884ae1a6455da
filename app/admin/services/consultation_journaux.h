#pragma once

#include "core/donnees/option_choix.h"
#include "core/donnees/service_journal.h"
#include "kit/documents/tableau_export.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <exception>
#include <optional>

// The data side of the audit-log viewer and of the session-journal screen.

struct FiltresJournalSession {
    std::optional<qint64> idUtilisateur{};
    QString premierJour{}; // AAAA-MM-JJ, empty: no bound
    QString dernierJour{};
};

// What one load of the session-journal screen reads.
struct DonneesJournalSession {
    QList<EntreeJournalSession> sessions; // newest first, at most 1000
    std::optional<QList<PaireIdLibelle>> utilisateurs; // read only when asked for
    ReglagesJournalSession reglages;
};

// ServiceJournal for the journal screens, behind the right audit.view of the
// logged-in user. Blocking: run it off the UI thread.
class ServiceConsultationJournaux {
public:
    explicit ServiceConsultationJournaux(BaseDonnees& base) : journal_(base) {}

    // The days must read AAAA-MM-JJ ("La date doit être au format AAAA-MM-JJ.").
    ResultatRechercheAudit rechercherAudit(const FiltresAudit& filtres);
    // The sessions, the settings (the row is created on first use) and, when
    // `avecUtilisateurs`, the users of the filter.
    DonneesJournalSession chargerJournalSession(const FiltresJournalSession& filtres, bool avecUtilisateurs);
    // `texteJours`: the days field as typed, read as a whole number once trimmed.
    QString enregistrerReglages(const QString& texteJours, bool purgeAutomatique);
    QString purgerJournalSession();
    QString viderJournalSession();

private:
    ServiceJournal journal_;
};

// "Lecture impossible : " and the error's text.
QString messageLectureImpossible(std::exception_ptr erreur);

// ------------------------------------------------------------ audit-log viewer

enum class AffichageJournal { chargement, erreur, vide, liste };

// The viewer's state, without widgets.
struct EtatJournalAudit {
    static constexpr int lignesParPage = 30;
    static const QStringList titresFiltre; // "date", "module", "action", "sujet", "utilisateur", "motif"
    static const QString indicationFiltre;
    static const QString texteVide;        // "Aucune entrée dans le journal d'audit."

    QString filtreTexte;
    QList<EntreeAudit> entrees;
    QStringList modules;
    QStringList actions;
    QList<PaireIdLibelle> utilisateurs;
    QString module;                       // empty: "Tous"
    QString action;
    std::optional<qint64> idUtilisateur;
    QString du;                           // AAAA-MM-JJ, empty: no bound
    QString au;
    bool chargement = true;
    std::optional<QString> erreur;

    // The database filters of the next load (at most 1000 entries).
    FiltresAudit filtres() const;
    void marquerChargementEnCours() { chargement = true; }
    // Entries and the three choice lists at once; clears the error, not the loading flag.
    void appliquerResultatsAudit(const ResultatRechercheAudit& resultat);
    void memoriserErreurLecture(std::exception_ptr erreur) { this->erreur = messageLectureImpossible(erreur); }
    void marquerChargementTermine() { chargement = false; }

    // The loaded entries left by the smart filter, in order.
    QList<EntreeAudit> entreesFiltrees() const;
    AffichageJournal affichage() const;
};

// The eight cells the smart filter reads: date, module, action, subject, user, reason, before, after.
QStringList cellulesAudit(const EntreeAudit& e);
// List row: module, "  —  ", action.
QString titreLigneAudit(const EntreeAudit& e);
// List row: date, "  •  ", user, then the subject and the reason when not empty.
QString sousTitreLigneAudit(const EntreeAudit& e);
// Detail dialog: its title (module " — " action) and first line (date, user, subject).
QString titreDetailAudit(const EntreeAudit& e);
QString enteteDetailAudit(const EntreeAudit& e);
// "—" for an empty text.
QString texteOuTiret(const QString& texte);
// "Journal d'audit": the entries given (those left by the filter), line breaks
// of the before and after texts written " ; ".
TableauExport exporterJournalAudit(const QList<EntreeAudit>& entrees);

// ------------------------------------------------------------ date filter

// Year without leading zeros, month and day on 2 digits: 2025-03-05.
QString formaterJourIso(const QDate& jour);
// The date picker's start: the value read as AAAA-MM-JJ, else today, kept
// between premierJourFiltre and dernierJourFiltre.
QDate jourInitialFiltre(const QString& valeur);
inline const QDate premierJourFiltre{2020, 1, 1};
inline const QDate dernierJourFiltre{2100, 1, 1};
// The button's text: the label, and a blank and the value when there is one.
QString libelleFiltreDate(const QString& libelle, const QString& valeur);

// ------------------------------------------------------------ session journal

struct EtatJournalSession {
    static constexpr int lignesParPage = 30;
    static const QString texteVide; // "Aucune session enregistrée."

    QString champJours;
    QList<EntreeJournalSession> sessions;
    QList<PaireIdLibelle> utilisateurs;
    std::optional<qint64> idUtilisateur;
    QString du;
    QString au;
    bool purgeAutomatique = false;
    bool chargement = true;
    std::optional<QString> erreur;

    FiltresJournalSession filtres() const;
    // Whether the next load must read the users list.
    bool utilisateursAVenir() const { return utilisateurs.isEmpty(); }
    // Stores the sessions and the users read, sets the switch from the saved
    // settings, fills the days field only while it is empty, clears the error.
    void appliquerDonneesJournalSession(const DonneesJournalSession& donnees);
    void memoriserErreurLecture(std::exception_ptr erreur) { this->erreur = messageLectureImpossible(erreur); }
    void marquerChargementTermine() { chargement = false; }
    AffichageJournal affichage() const;
};

// "—" for none; "45 s", "1 min 00 s", "59 min 59 s", "1 h 00 min", "25 h 01 min".
QString formaterDuree(std::optional<qint64> secondes);
// "Connexion " and the time, then "  •  en cours" or "  •  Déconnexion " and the time.
QString sousTitreLigneSession(const EntreeJournalSession& e);
inline bool estSessionOuverte(const EntreeJournalSession& e) { return !e.deconnecteA.has_value(); }
// "Journal session": user, connection, disconnection (empty while open), duration.
TableauExport exporterJournalSession(const QList<EntreeJournalSession>& sessions);
