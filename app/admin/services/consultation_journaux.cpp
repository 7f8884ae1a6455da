/*
 * Supplies the audit-log viewer and the session-journal screen with their data, their display
 * state and their exports. The service methods check the right, then any days given, before they
 * call the journal. A screen state builds the filters for a load, takes in the result or the
 * error, and derives from its fields which of loading, error, empty or list to show. The remaining
 * functions turn entries into row texts and export tables without touching the database.
 */
#include "admin/services/consultation_journaux.h"

#include "core/valeurs/formats_affichage.h"
#include "core/donnees/outils_service.h"
#include "core/donnees/erreur_metier.h"
#include "core/langue/traduction.h"
#include "kit/composants/filtre_lignes.h"

#include <algorithm>


namespace {

// Called first in every public method of the service, so the right is tested before the input is
// looked at or the journal is called.
void exigerAudit()
{
    exigerDroit(QStringLiteral("audit.view"));
}

// An empty day passes, as it means no bound. Both tests count: "2025-3-05" has only 9 characters,
// and "2025-02-30" has 10 but is no real day.
void verifierJour(const QString& jour)
{
    if (jour.isEmpty())
        return;
    if (jour.size() != 10 || !QDate::fromString(jour, QStringLiteral("yyyy-MM-dd")).isValid())
        throw ErreurMetier(QStringLiteral("La date doit être au format AAAA-MM-JJ."));
}

// The pair \r\n must go first: replaced one character at a time, a single Windows line break would
// give two separators instead of one.
QString surUneLigneJournal(QString texte)
{
    texte.replace(QStringLiteral("\r\n"), QStringLiteral(" ; "));
    texte.replace(u'\n', QStringLiteral(" ; "));
    texte.replace(u'\r', QStringLiteral(" ; "));
    return texte;
}

const QString point = QStringLiteral("  •  ");

} // namespace

// ------------------------------------------------------------ service

ResultatRechercheAudit ServiceConsultationJournaux::rechercherAudit(const FiltresAudit& filtres)
{
    exigerAudit();
    verifierJour(filtres.premierJour);
    verifierJour(filtres.dernierJour);
    return journal_.rechercherAudit(filtres);
}

DonneesJournalSession ServiceConsultationJournaux::chargerJournalSession(const FiltresJournalSession& filtres,
                                                                         bool avecUtilisateurs)
{
    exigerAudit();
    verifierJour(filtres.premierJour);
    verifierJour(filtres.dernierJour);
    DonneesJournalSession d;
    d.sessions = journal_.rechercherSessions(filtres.premierJour, filtres.dernierJour, filtres.idUtilisateur);
    d.reglages = journal_.lireReglages();
    if (avecUtilisateurs) {
        // The users list comes as part of an audit search result, so a search is run for it alone;
        // the limit of 1 keeps down the entries read, which are dropped.
        FiltresAudit seulementUtilisateurs;
        seulementUtilisateurs.limite = 1;
        d.utilisateurs = journal_.rechercherAudit(seulementUtilisateurs).utilisateurs;
    }
    return d;
}

QString ServiceConsultationJournaux::enregistrerReglages(const QString& texteJours, bool purgeAutomatique)
{
    exigerAudit();
    bool ok = false;
    const qint64 jours = texteJours.trimmed().toLongLong(&ok);
    // Text that is not a whole number ("", "abc", "12.5") or that overflows 64 bits is passed on
    // as nullopt, not as 0. A negative number does parse and reaches the journal as it is.
    return journal_.enregistrerReglages(purgeAutomatique, ok ? std::optional<qint64>(jours) : std::nullopt);
}

QString ServiceConsultationJournaux::purgerJournalSession()
{
    exigerAudit();
    return journal_.purgerJournalSession();
}

QString ServiceConsultationJournaux::viderJournalSession()
{
    exigerAudit();
    return journal_.viderJournalSession();
}

// Both screen states store their read errors through this. An exception_ptr can be carried from
// the thread that caught the error to the one that shows it.
QString messageLectureImpossible(std::exception_ptr erreur)
{
    return traduire(QStringLiteral("Lecture impossible : ") + texteBrutErreur(erreur));
}

// ------------------------------------------------------------ audit-log viewer

const QStringList EtatJournalAudit::titresFiltre = {QStringLiteral("date"), QStringLiteral("module"), QStringLiteral("action"),
                                                    QStringLiteral("sujet"), QStringLiteral("utilisateur"), QStringLiteral("motif")};
const QString EtatJournalAudit::indicationFiltre = QStringLiteral("Filtrer… ex. module:resto  annulation  utilisateur:kouassi");
const QString EtatJournalAudit::texteVide = QStringLiteral("Aucune entrée dans le journal d'audit.");

// filtreTexte is left out on purpose of the database search: it is applied in memory by
// entreesFiltrees, so typing in it needs no new load.
FiltresAudit EtatJournalAudit::filtres() const
{
    FiltresAudit f;
    f.module = module;
    f.action = action;
    f.idUtilisateur = idUtilisateur;
    f.premierJour = du;
    f.dernierJour = au;
    return f;
}

// Replaces the choice lists but leaves the chosen module, action, user and days as they were.
void EtatJournalAudit::appliquerResultatsAudit(const ResultatRechercheAudit& resultat)
{
    entrees = resultat.entrees;
    modules = resultat.modules;
    actions = resultat.actions;
    utilisateurs = resultat.utilisateurs;
    erreur.reset();
}

QList<EntreeAudit> EtatJournalAudit::entreesFiltrees() const
{
    return filtrerLignes(titresFiltre, cellulesAudit, filtreTexte, entrees);
}

// The order of the tests decides. Loading shows only while there are no entries, so a reload keeps
// the current list visible; an error hides entries loaded earlier until a load succeeds. The empty
// state also covers entries that the text filter has all removed.
AffichageJournal EtatJournalAudit::affichage() const
{
    if (chargement && entrees.isEmpty())
        return AffichageJournal::chargement;
    if (erreur)
        return AffichageJournal::erreur;
    return entreesFiltrees().isEmpty() ? AffichageJournal::vide : AffichageJournal::liste;
}

// The first six cells follow the order of titresFiltre, so a change in one must be made in the
// other; the before and after texts come last and have no title there.
QStringList cellulesAudit(const EntreeAudit& e)
{
    return {e.date, e.module, e.action, e.sujet, e.utilisateur, e.motif, e.avant, e.apres};
}

QString titreLigneAudit(const EntreeAudit& e)
{
    return e.module + QStringLiteral("  —  ") + e.action;
}

QString sousTitreLigneAudit(const EntreeAudit& e)
{
    QString t = formaterMoment(e.date) + point + e.utilisateur;
    if (!e.sujet.isEmpty())
        t += point + e.sujet;
    if (!e.motif.isEmpty())
        t += point + e.motif;
    return t;
}

// Uses the display labels of the module and action, where the list row shows the stored values.
QString titreDetailAudit(const EntreeAudit& e)
{
    return libelleModuleAudit(e.module) + QStringLiteral(" — ") + libelleActionAudit(e.action);
}

QString enteteDetailAudit(const EntreeAudit& e)
{
    QString t = formaterMoment(e.date) + point + e.utilisateur;
    if (!e.sujet.isEmpty())
        t += point + e.sujet;
    return t;
}

QString texteOuTiret(const QString& texte)
{
    return texte.isEmpty() ? QStringLiteral("—") : texte;
}

TableauExport exporterJournalAudit(const QList<EntreeAudit>& entrees)
{
    TableauExport t;
    t.titre = QStringLiteral("Journal d'audit");
    t.entetes = QStringList{QStringLiteral("Date"), QStringLiteral("Module"), QStringLiteral("Action"), QStringLiteral("Sujet"),
                            QStringLiteral("Utilisateur"), QStringLiteral("Motif"), QStringLiteral("Avant"), QStringLiteral("Après")};
    // Cells must stay in the order of the headings above. The date is exported as stored, not
    // through formaterMoment.
    for (const EntreeAudit& e : entrees) {
        t.lignes << QVariantList{e.date, e.module, e.action, e.sujet, e.utilisateur, e.motif, surUneLigneJournal(e.avant),
                                 surUneLigneJournal(e.apres)};
    }
    return t;
}

// ------------------------------------------------------------ date filter

QString formaterJourIso(const QDate& jour)
{
    // Width 2 with a '0' fill turns month 3 into "03". For years of four digits, as in the
    // picker's range, the result has the 10 characters verifierJour requires.
    return QStringLiteral("%1-%2-%3").arg(jour.year()).arg(jour.month(), 2, 10, QLatin1Char('0')).arg(jour.day(), 2, 10, QLatin1Char('0'));
}

QDate jourInitialFiltre(const QString& valeur)
{
    QDate d = QDate::fromString(valeur, QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        d = QDate::currentDate();
    // Today's date is clamped too, not just a value read: "2019-12-31" gives 2020-01-01.
    return std::clamp(d, premierJourFiltre, dernierJourFiltre);
}

QString libelleFiltreDate(const QString& libelle, const QString& valeur)
{
    return valeur.isEmpty() ? libelle : libelle + u' ' + formaterMoment(valeur);
}

// ------------------------------------------------------------ session journal

const QString EtatJournalSession::texteVide = QStringLiteral("Aucune session enregistrée.");

FiltresJournalSession EtatJournalSession::filtres() const
{
    // Filled by position: user, first day, last day. The two days have the same type, so swapping
    // them would still compile.
    return {idUtilisateur, du, au};
}

void EtatJournalSession::appliquerDonneesJournalSession(const DonneesJournalSession& d)
{
    sessions = d.sessions;
    // No list means the users were not asked for, and those already held are kept. An empty list
    // leaves utilisateursAVenir true, so the next load asks again.
    if (d.utilisateurs)
        utilisateurs = *d.utilisateurs;
    purgeAutomatique = d.reglages.purgeAutomatique;
    // Days already typed survive a reload, whereas the purge switch is set again from the saved
    // settings each time.
    if (champJours.isEmpty())
        champJours = QString::number(d.reglages.purgeApresJours);
    erreur.reset();
}

AffichageJournal EtatJournalSession::affichage() const
{
    // Unlike the audit viewer, any load in progress hides the sessions already held.
    if (chargement)
        return AffichageJournal::chargement;
    if (erreur)
        return AffichageJournal::erreur;
    return sessions.isEmpty() ? AffichageJournal::vide : AffichageJournal::liste;
}

QString formaterDuree(std::optional<qint64> secondes)
{
    if (!secondes)
        return QStringLiteral("—");
    const qint64 s = *secondes;
    const qint64 h = s / 3600, m = (s % 3600) / 60;
    // Hours are tested first because m is also 0 just after a full hour: 3605 s must give "1 h 00
    // min", not "3605 s". From one hour on the seconds are dropped: 90061 s gives h = 25 and m =
    // 1, so "25 h 01 min".
    if (h >= 1)
        return QStringLiteral("%1 h %2 min").arg(h).arg(m, 2, 10, QLatin1Char('0'));
    if (m == 0)
        return QStringLiteral("%1 s").arg(s);
    return QStringLiteral("%1 min %2 s").arg(m).arg(s % 60, 2, 10, QLatin1Char('0'));
}

QString sousTitreLigneSession(const EntreeJournalSession& e)
{
    const QString connexion = formaterMoment(e.connecteA);
    // The end time is dereferenced only in the branch where it is set.
    return traduire(e.deconnecteA ? QStringLiteral("Connexion %1  •  Déconnexion %2").arg(connexion, formaterMoment(*e.deconnecteA))
                                  : QStringLiteral("Connexion %1  •  en cours").arg(connexion));
}

TableauExport exporterJournalSession(const QList<EntreeJournalSession>& sessions)
{
    TableauExport t;
    t.titre = QStringLiteral("Journal session");
    t.entetes = QStringList{QStringLiteral("Utilisateur"), QStringLiteral("Connexion"), QStringLiteral("Déconnexion"),
                            QStringLiteral("Durée")};
    for (const EntreeJournalSession& e : sessions)
        t.lignes << QVariantList{e.utilisateur, e.connecteA, e.deconnecteA.value_or(QString()), formaterDuree(e.dureeSecondes)};
    return t;
}
