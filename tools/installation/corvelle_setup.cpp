// corvelle_setup: sets up the suite's database on a MariaDB/MySQL server.
// Passwords come from the environment, a file or a prompt, never from the command line.
#include "admin/services/installation_base.h"
#include "core/donnees/base_donnees.h"
#include "core/donnees/erreur_metier.h"
#include "core/session/stockage_securise.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <iostream>
#include <string>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <termios.h>
#include <unistd.h>
#endif

namespace {

// Prompts on stderr, so stdout carries only the progress text, then reads one line from stdin with
// echo turned off and restores the earlier console mode before returning. The result has no line
// ending; at end of input it is an empty string, which callers can't tell from an empty answer.
QString lireSansEcho(const char* invite)
{
    std::fputs(invite, stderr);
    std::fflush(stderr);
    std::string s;
#ifdef Q_OS_WIN
    HANDLE h = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    GetConsoleMode(h, &mode);
    SetConsoleMode(h, mode & ~ENABLE_ECHO_INPUT);
    std::getline(std::cin, s);
    SetConsoleMode(h, mode);
#else
    termios ancien{};
    // tcgetattr fails when stdin is a pipe or a file. There is then no mode to change or restore,
    // and the line is read as it comes.
    const bool terminal = tcgetattr(STDIN_FILENO, &ancien) == 0;
    if (terminal) {
        termios sansEcho = ancien;
        // Only the ECHO bit is cleared, and in a copy: ancien must stay untouched because it is
        // what gets restored after the read.
        sansEcho.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &sansEcho);
    }
    std::getline(std::cin, s);
    if (terminal)
        tcsetattr(STDIN_FILENO, TCSANOW, &ancien);
#endif
    // The Enter key was not echoed either, so the line break is written by hand; otherwise the
    // next message would follow the prompt on the same line.
    std::fputs("\n", stderr);
    return QString::fromStdString(s);
}

// Tells main whether somebody can answer a prompt. Both calls succeed only when stdin is a real
// console, so a scripted run with redirected input is not asked for passwords.
bool entreeInteractive()
{
#ifdef Q_OS_WIN
    DWORD mode;
    return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode);
#else
    return isatty(STDIN_FILENO);
#endif
}

// Declared ahead of its definition because secret() reports warnings through it.
void erreur(const QString& s);

// A secret from a file (first line), else from an environment variable.
std::optional<QString> secret(const QString& fichier, const char* variable)
{
    // A named file takes precedence: whatever lireFichierSecret yields is returned, and the
    // environment variable is not consulted as a second choice.
    if (!fichier.isEmpty()) {
        const SecretLu lu = lireFichierSecret(fichier);
        if (!lu.avertissement.isEmpty())
            erreur(lu.avertissement);
        return lu.valeur;
    }
    // A variable that is set but empty still counts as an answer: the caller receives an empty
    // string, not nullopt, and therefore does not prompt.
    if (qEnvironmentVariableIsSet(variable))
        return qEnvironmentVariable(variable);
    // nullopt means that no source was given, which is what lets main fall back to the console.
    return std::nullopt;
}

// Flushed after each line so that progress appears at once even when stdout is redirected to a
// pipe or a file.
void ecrire(const QString& s) { std::fprintf(stdout, "%s\n", s.toUtf8().constData()); std::fflush(stdout); }
void erreur(const QString& s) { std::fprintf(stderr, "%s\n", s.toUtf8().constData()); }

} // namespace

// Runs in a fixed order: options, MySQL password, administrator's password, installation, then the
// optional saving of the connection settings. Settings are saved only after installerBase has
// returned without throwing. Exit status is 0 on success and 1 after an exception caught below.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("corvelle_setup"));
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral(
        "Installe la base de données de Corvelle.\n"
        "Mot de passe du compte MySQL : CORVELLE_DB_PASSWORD ou --fichier-mot-de-passe.\n"
        "Mot de passe du premier administrateur : CORVELLE_ADMIN_PASSWORD, --fichier-mot-de-passe-admin ou saisie."));
    p.addHelpOption();
    const QCommandLineOption hote({QStringLiteral("host")}, QStringLiteral("Serveur MySQL."), QStringLiteral("hôte"), QStringLiteral("localhost"));
    const QCommandLineOption port({QStringLiteral("port")}, QStringLiteral("Port."), QStringLiteral("port"), QStringLiteral("3306"));
    const QCommandLineOption base({QStringLiteral("base")}, QStringLiteral("Base de données."), QStringLiteral("nom"), QStringLiteral("corvelle_erp"));
    const QCommandLineOption utilisateur({QStringLiteral("utilisateur")}, QStringLiteral("Compte MySQL."), QStringLiteral("compte"));
    const QCommandLineOption sansTls({QStringLiteral("sans-tls")}, QStringLiteral("Connexion non chiffrée."));
    const QCommandLineOption fichierCa({QStringLiteral("fichier-ca")}, QStringLiteral("Autorité de certification du serveur (fichier PEM) ; sinon celles du système."), QStringLiteral("fichier"));
    const QCommandLineOption empreinte({QStringLiteral("empreinte-certificat")}, QStringLiteral("Empreinte SHA-1 du certificat du serveur, à la place d'une autorité."), QStringLiteral("empreinte"));
    const QCommandLineOption fichierMdp({QStringLiteral("fichier-mot-de-passe")}, QStringLiteral("Fichier du mot de passe MySQL."), QStringLiteral("fichier"));
    const QCommandLineOption fichierAdmin({QStringLiteral("fichier-mot-de-passe-admin")}, QStringLiteral("Fichier du mot de passe de l'administrateur."), QStringLiteral("fichier"));
    const QCommandLineOption idAdmin({QStringLiteral("admin-identifiant")}, QStringLiteral("Identifiant de l'administrateur."), QStringLiteral("identifiant"), QStringLiteral("admin"));
    const QCommandLineOption nomAdmin({QStringLiteral("admin-nom")}, QStringLiteral("Nom de l'administrateur."), QStringLiteral("nom"), QStringLiteral("Administrateur"));
    const QCommandLineOption emailAdmin({QStringLiteral("admin-email")}, QStringLiteral("E-mail de l'administrateur."), QStringLiteral("email"));
    const QCommandLineOption poste({QStringLiteral("enregistrer-poste")}, QStringLiteral("Enregistre ces paramètres de connexion sur ce poste s'il n'en a pas."));
    p.addOptions({hote, port, base, utilisateur, sansTls, fichierCa, empreinte, fichierMdp, fichierAdmin, idAdmin, nomAdmin, emailAdmin, poste});
    // process() ends the program by itself for --help or an unknown option, so what follows runs
    // only with a valid command line.
    p.process(app);

    try {
        OptionsInstallation o;
        o.compte.host = p.value(hote);
        bool ok = false;
        o.compte.port = p.value(port).trimmed().toInt(&ok);
        // ok is false for text that is not a number or does not fit an int. The range test handles
        // the rest: "70000" converts correctly but is refused, as is "0".
        if (!ok || o.compte.port <= 0 || o.compte.port > 65535)
            throw ErreurMetier(QStringLiteral("Port invalide : ") + p.value(port));
        o.compte.database = p.value(base);
        o.compte.user = p.value(utilisateur).trimmed();
        // --utilisateur has no default, so leaving it out gives an empty string. It is refused
        // here, before any password is asked.
        if (o.compte.user.isEmpty())
            throw ErreurMetier(QStringLiteral("Utilisateur MySQL requis (--utilisateur)."));
        o.compte.secure = !p.isSet(sansTls);
        o.compte.fichierCa = p.value(fichierCa).trimmed();
        o.compte.empreinteCertificat = p.value(empreinte).trimmed();
        // Order of sources: file, environment, then console. With none of them, the password keeps
        // the value it has in a new OptionsInstallation. Unlike the other fields it is not
        // trimmed, since spaces may belong to it.
        if (auto mdp = secret(p.value(fichierMdp), "CORVELLE_DB_PASSWORD"))
            o.compte.password = *mdp;
        else if (entreeInteractive())
            o.compte.password = lireSansEcho("Mot de passe MySQL : ");
        o.identifiantAdministrateur = p.value(idAdmin).trimmed();
        o.nomAdministrateur = p.value(nomAdmin).trimmed();
        o.emailAdministrateur = p.value(emailAdmin).trimmed();

        // The administrator's password is asked only when one is needed.
        bool aCreer = true;
        // The check may throw, for instance when the server can't be reached. The exception is
        // dropped and aCreer stays true, so the password is collected anyway and installerBase is
        // still attempted.
        try {
            aCreer = !administrateurExiste(o.compte);
        } catch (...) {
        }
        if (aCreer) {
            // A password from a file or the environment is taken as it is; only a typed one, which
            // can't be seen, has to be entered twice.
            if (auto a = secret(p.value(fichierAdmin), "CORVELLE_ADMIN_PASSWORD")) {
                o.motDePasseAdministrateur = *a;
            } else if (entreeInteractive()) {
                const QString premier = lireSansEcho("Mot de passe du premier administrateur : ");
                // The comparison is exact, so a trailing space in one of the two entries is enough
                // to stop the installation before it starts.
                if (lireSansEcho("Confirmez-le : ") != premier)
                    throw ErreurMetier(QStringLiteral("Les deux mots de passe diffèrent."));
                o.motDePasseAdministrateur = premier;
            }
        }

        // Structure changes on a large base may take long; the workstation keeps the usual time-out.
        o.compte.delaiLectureS = 3600;
        // installerBase reports its steps through the callback while it works, and returns a
        // summary of what it changed.
        const BilanInstallation b = installerBase(o, [](const QString& m) { ecrire(m); });
        // Has to come before the settings are saved below, because the same o.compte is passed
        // there and would otherwise carry the 3600. A fresh ParametresConnexion supplies the
        // default.
        o.compte.delaiLectureS = ParametresConnexion().delaiLectureS;
        // Printed only if nothing at all was done: a single schema change, with the other results
        // at zero or false, is enough to suppress it.
        if (!b.baseCreee && b.modificationsSchema == 0 && b.donneesInitiales == 0 && !b.administrateurCree)
            ecrire(QStringLiteral("La base « %1 » est déjà à jour.").arg(o.compte.database));

        if (p.isSet(poste)) {
            StockageTrousseau stockage;
            // Settings already present on the workstation are never overwritten: enregistrer is
            // then false, and both the account check and the save are skipped.
            bool enregistrer = !lireParametresConnexion(stockage).has_value();
            if (enregistrer && compteToutPuissant(o.compte)) {
                erreur(QStringLiteral("Attention : le compte MySQL « %1 » a des droits sur tout le serveur ; enregistré sur ce poste, "
                                      "il les donne à chacun de ses utilisateurs. Préférez un compte limité à la base « %2 ».")
                           .arg(o.compte.user, o.compte.database));
                // Without a console there is nobody to ask: the warning is printed and enregistrer
                // keeps its value, true.
                if (entreeInteractive()) {
                    std::fputs("Enregistrer quand même ce compte sur ce poste ? (o/N) : ", stderr);
                    std::fflush(stderr);
                    std::string reponse;
                    std::getline(std::cin, reponse);
                    // Only an answer beginning with "o" or "O" accepts, so "Oui" saves while "n",
                    // an empty line or end of input declines.
                    enregistrer = QString::fromStdString(reponse).trimmed().toLower().startsWith(u'o');
                    if (!enregistrer)
                        ecrire(QStringLiteral("Paramètres de connexion non enregistrés sur ce poste."));
                }
            }
            if (enregistrer) {
                enregistrerParametresConnexion(stockage, o.compte);
                ecrire(stockage.enRepli()
                           ? QStringLiteral("Paramètres de connexion enregistrés dans %1 (aucun trousseau disponible).").arg(StockageTrousseau::cheminFichierRepli())
                           : QStringLiteral("Paramètres de connexion enregistrés dans le trousseau de l'utilisateur."));
            }
        }
        return 0;
    } catch (const ErreurMetier& e) {
        // The message is shown as it stands, since it is already worded for the user; other
        // exceptions get a prefix in the next handler. Both handlers then reach the final return
        // 1.
        erreur(e.message());
    } catch (const std::exception& e) {
        erreur(QStringLiteral("Erreur : ") + QString::fromUtf8(e.what()));
    }
    return 1;
}
