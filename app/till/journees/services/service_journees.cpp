/*
 * Opens, closes and lists the sales days kept in the journees table. Opening and closing each
 * check the user's right, then run in a transaction that first takes the same named lock, so the
 * state they test is read after the lock is held. Unique indexes back up that lock when two
 * openings meet all the same. A closing whose commit outcome is unknown is settled by reading the
 * day's row again, from the id noted before the commit.
 */
#include "till/journees/services/service_journees.h"

#include "core/donnees/erreur_metier.h"
#include "core/donnees/garde.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "core/donnees/numero_document.h"
#include "till/journees/services/verrous_nommes.h"

namespace {

const QString dejaOuverte = QStringLiteral("Une journée est déjà ouverte.");
const QString journeeFermee = QStringLiteral("Journée fermée avec succès.");

qint64 compter(ConnexionTransaction& cx, const QString& sql)
{
    const Lignes l = cx.executer(sql).lignes;
    return l.isEmpty() ? 0 : lireEntier(l.first().valeur(u"n"));
}

} // namespace

JourneeVente JourneeVente::depuisLigne(const Ligne& l)
{
    JourneeVente j;
    j.id = lireEntier(l.valeur(u"id"));
    j.numero = l.valeur(u"numero");
    // Keeps the text before the first space: "2024-05-03 00:00:00" gives "2024-05-03", and a text
    // without a space stays whole.
    j.dateJournee = l.texte(u"dateJournee").section(u' ', 0, 0);
    j.statut = l.texte(u"statut");
    j.createur = l.valeur(u"createur");
    return j;
}

qint64 creerJournee(ConnexionTransaction& connexion, const UtilisateurActuel& createur)
{
    const CodesSocieteMagasin codes = lireCodesSocieteMagasin(connexion);
    // The number is drawn on the caller's connection, so it belongs to the same transaction as the
    // insert below.
    const QString numero = numeroDocument(connexion, codes.codeMagasin, QStringLiteral("JOU"), QStringLiteral("journees"));
    return connexion.executer(QStringLiteral(
        "INSERT INTO journees (code_societe, code_magasin, numero, createur, dateJournee, heureOuverture, statut, "
        "created_at, updated_at) VALUES (:cs, :cm, :num, :createur, CURDATE(), CURTIME(), 'Ouvert', NOW(), NOW())"),
        {{"cs", codes.codeSociete}, {"cm", codes.codeMagasin}, {"num", numero}, {"createur", createur.nom}})
        .dernierIdInsere;
}

// ouvert: la journée ouverte, que la caisse affiche avant toute vente
std::optional<JourneeVente> ServiceJournees::journeeOuverte()
{
    // There is no filter on the date: a day opened on 3 May and left open is still the one
    // returned on 4 May.
    const Lignes l = base_.requete(QStringLiteral("SELECT * FROM journees WHERE statut = 'Ouvert' ORDER BY id LIMIT 1"));
    if (l.isEmpty())
        return std::nullopt;
    return JourneeVente::depuisLigne(l.first());
}

QList<JourneeVente> ServiceJournees::dernieresJournees()
{
    // The list of the "Journée & session" page; the open day and session are read by the till too.
    exigerDroit(QStringLiteral("journee.view|session.view"));
    QList<JourneeVente> r;
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT * FROM journees ORDER BY id DESC LIMIT 15")))
        r << JourneeVente::depuisLigne(l);
    return r;
}

QString ServiceJournees::ouvrirJournee()
{
    const UtilisateurActuel createur = exigerDroit(QStringLiteral("journee.open"));
    try {
        return transactionRejouable(base_, [&](ConnexionTransaction& cx) -> QString {
            // The lock has to come before the two reads below; otherwise two openings could both
            // find no open day and both insert one.
            if (!prendreVerrouNomme(cx, verrouJournee))
                throw ErreurMetier(QStringLiteral("Une ouverture de journée est déjà en cours, réessayez."));
            if (compter(cx, QStringLiteral("SELECT COUNT(*) AS n FROM journees WHERE statut = 'Ouvert'")) > 0)
                return dejaOuverte;
            // Open days were ruled out just above, so a row dated today can only be a closed one,
            // as the message says. With the two checks swapped, a day still open would be reported
            // as closed.
            if (!cx.executer(QStringLiteral("SELECT id FROM journees WHERE dateJournee = CURDATE() LIMIT 1")).lignes.isEmpty())
                throw ErreurMetier(QStringLiteral("Une journée existe déjà pour aujourd'hui (déjà clôturée)."));
            creerJournee(cx, createur);
            return QStringLiteral("Journée ouverte avec succès.");
        });
    } catch (const ErreurBaseDonnees& e) {
        // Another server of the cluster opened the day at the same moment.
        if (indexEnDouble(e) == QLatin1String("journees_ouverte_unique"))
            return dejaOuverte;
        if (indexEnDouble(e) == QLatin1String("journees_datejournee_unique"))
            throw ErreurMetier(QStringLiteral("Une journée existe déjà pour aujourd'hui (déjà clôturée)."));
        throw;
    }
}

QString ServiceJournees::fermerJournee()
{
    const UtilisateurActuel modificateur = exigerDroit(QStringLiteral("journee.close"));
    qint64 fermee = 0; // the day its last attempt closed: read back when its COMMIT is lost
    try {
        return fermerJourneeUneFois(modificateur, fermee);
    } catch (const ErreurValidationIncertaine& e) {
        const QString inconnue = QStringLiteral("La connexion au serveur a été perdue pendant la fermeture : on ne sait pas si la "
                                                "journée a été fermée. Vérifiez son statut dans « Dernières journées », une fois "
                                                "le serveur joignable, avant de la fermer de nouveau.");
        // 0 means that no attempt got past its UPDATE, so there is no row to read back.
        if (fermee == 0)
            throw ErreurMetier(inconnue);
        return base_.relireIssue<QString>(
            e,
            [&](ConnexionUnique& c) -> std::optional<QString> {
                // Looks the day up by id, not by status, since another day may have been opened
                // meanwhile. Only 'Fermer' confirms the closing; a missing row or another status
                // gives nullopt.
                const Lignes l = c.executer(QStringLiteral("SELECT statut FROM journees WHERE id = :id"), {{"id", fermee}}).lignes;
                if (l.isEmpty() || l.first().texte(u"statut") != u"Fermer")
                    return std::nullopt;
                return journeeFermee;
            },
            {QStringLiteral("La connexion au serveur a été perdue pendant la fermeture : la journée n'a pas été fermée, elle est "
                            "toujours ouverte. Recommencez la fermeture."),
             inconnue});
    }
}

QString ServiceJournees::fermerJourneeUneFois(const UtilisateurActuel& modificateur, qint64& fermee)
{
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        if (!prendreVerrouNomme(cx, verrouJournee))
            throw ErreurMetier(QStringLiteral("Une opération sur la journée est déjà en cours, réessayez."));
        const Lignes jour = cx.executer(QStringLiteral(
            "SELECT id FROM journees WHERE statut = 'Ouvert' ORDER BY id LIMIT 1 FOR UPDATE")).lignes;
        // The day's guard, which every session opening in it writes too: no session opens unseen on another node.
        if (!jour.isEmpty())
            ecrireGarde(cx, QStringLiteral("journees"), lireEntier(jour.first().valeur(u"id")));
        // Counted after the guard is written, so that a competing session opening either shows up
        // here or conflicts on the guard. This test also precedes the one for a missing day, so
        // its message wins when both apply.
        if (compter(cx, QStringLiteral("SELECT COUNT(*) AS n FROM sessionventes WHERE statut = 'Ouvert'")) > 0)
            throw ErreurMetier(QStringLiteral("Fermez toutes les sessions avant de fermer la journée."));
        if (jour.isEmpty())
            throw ErreurMetier(QStringLiteral("Aucune journée ouverte."));
        cx.executer(QStringLiteral("UPDATE journees SET modificateur = :m, dateFermeture = CURDATE(), heureFermeture = CURTIME(), "
                                   "dateHeureFermeture = NOW(), statut = 'Fermer', updated_at = NOW() WHERE id = :id"),
                    {{"m", modificateur.nom}, {"id", lireEntier(jour.first().valeur(u"id"))}});
        // Set before the COMMIT, because a commit whose answer is lost throws and returns nothing;
        // this id is then what fermerJournee has to go on.
        fermee = lireEntier(jour.first().valeur(u"id"));
        return journeeFermee;
    });
}
