/*
 * Reads an SQL dump line by line, cuts it into tokens and statements, and refuses the whole dump
 * at the first statement outside a short list of accepted forms. ajouterLigne carries the lexer
 * state from one call to the next; at each delimiter it has finirInstruction judge the tokens,
 * first against forbidden words (raisonInterdite), then against the accepted statement shapes
 * (raisonInstruction). An accepted statement moves from texte_ to sortie_, without its DEFINER
 * clause if it is a CREATE that has one. A refusal is kept in refus_ and makes later calls return
 * false. terminer must follow the last line, because only it detects an unfinished statement and
 * passes on the trailing text.
 */
#include "admin/services/analyseur_dump.h"

#include <QScopeGuard>

#include <cstring>

namespace {

using Jeton = AnalyseurDump::Jeton;
using Type = Jeton::Type;

constexpr qsizetype tailleInstructionMax = qsizetype(1) << 30; // the server's largest packet
// Characters of a statement quoted in a refusal.
constexpr qsizetype debutCite = 80;

bool caractereMot(char c)
{
    // char may be signed, so the cast is what makes the >= 0x80 test work. Those bytes count as
    // letters, which keeps an accented UTF-8 name in a single word.
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == '$' || u >= 0x80;
}

bool blanc(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Each reason is a verb phrase that finirInstruction inserts after "l'instruction de la ligne N («
// … »)". The functions below return an empty QString to accept, so a reason must not be empty.
const QString raisonBaseUtilisee = QStringLiteral("change de base de données (USE)");
const QString raisonBase = QStringLiteral("crée, modifie ou supprime une base de données");
const QString raisonComptes = QStringLiteral("touche aux comptes ou aux droits du serveur");
const QString raisonEvenement = QStringLiteral("crée ou modifie un événement planifié");
const QString raisonFichiers = QStringLiteral("lit ou écrit des fichiers, des extensions ou un autre serveur");
const QString raisonDynamique = QStringLiteral("exécute une instruction construite à la volée");
const QString raisonServeur = QStringLiteral("change un réglage ou l'état du serveur");
const QString raisonLecture = QStringLiteral("change la façon dont le serveur lit le fichier");
const QString raisonInconnue = QStringLiteral("n'est pas une instruction des sauvegardes de Corvelle");

// The statement's tokens; a word's text is read from the statement, the other tokens carry theirs.
class Lecture {
public:
    // Holds references only: the token positions are valid as long as the statement text is not
    // edited.
    Lecture(const QList<Jeton>& j, const QByteArray& instruction) : j_(j), instruction_(instruction) {}
    qsizetype taille() const { return j_.size(); }
    QByteArray texte(qsizetype k) const
    {
        const Jeton& t = j_[k];
        return t.type == Type::mot ? instruction_.mid(t.debut, t.fin - t.debut) : t.texte;
    }
    // A word in upper case; empty for any other token. Keywords are short: a longer word, or one opening with a
    // digit, is none.
    QByteArray mot(qsizetype k) const
    {
        // Out-of-range indexes give an empty word, so the rules can look at k - 1 or k + 2 without
        // testing bounds. texte and operator[] have no such test.
        if (k < 0 || k >= j_.size() || j_[k].type != Type::mot)
            return {};
        const Jeton& t = j_[k];
        const qsizetype n = t.fin - t.debut;
        const char premier = instruction_[t.debut];
        // Quoted names also give an empty word, so a column written `event` does not trigger the
        // keyword rules. A keyword of more than 16 characters would never match here; longer names
        // have to be compared through texte.
        return n > 16 || (premier >= '0' && premier <= '9') ? QByteArray() : instruction_.mid(t.debut, n).toUpper();
    }
    bool signe(qsizetype k, char c) const
    {
        return k >= 0 && k < j_.size() && j_[k].type == Type::signe && j_[k].caractere == c;
    }
    // A name: a bare word, a quoted name, or a double-quoted text (a name for a server in ANSI_QUOTES mode).
    bool nom(qsizetype k) const
    {
        if (k < 0 || k >= j_.size())
            return false;
        const Jeton& t = j_[k];
        // The caractere of a chaine token is its opening quote, which tells "x" from 'x'.
        return t.type == Type::mot || t.type == Type::identifiant || (t.type == Type::chaine && t.caractere == '"');
    }
    const Jeton& operator[](qsizetype k) const { return j_[k]; }

private:
    const QList<Jeton>& j_;
    const QByteArray& instruction_;
};

// Words and pairs of words refused wherever they stand, bodies of triggers and routines included.
QString raisonInterdite(const Lecture& l, const QSet<QString>& bases)
{
    static const QSet<QByteArray> avantObjet{"CREATE", "DROP", "ALTER", "RENAME", "REPLACE"};
    QByteArray avant;
    for (qsizetype k = 0; k < l.taille(); ++k) {
        const QByteArray m = l.mot(k);
        // Runs at the end of each turn, after the rules have read the previous word. Any other
        // token resets avant to empty, so a pair such as DROP USER matches only when its two words
        // are adjacent.
        const auto suite = qScopeGuard([&] { avant = m; });
        if (m == "GRANT" || m == "REVOKE" || m == "IDENTIFIED"
            || ((m == "USER" || m == "ROLE") && avantObjet.contains(avant))
            || ((m == "PASSWORD" || m == "ROLE") && avant == "SET") || (m == "DEFAULT" && avant == "SET" && l.mot(k + 1) == "ROLE"))
            return raisonComptes;
        if ((m == "DATABASE" || m == "SCHEMA") && avantObjet.contains(avant))
            return raisonBase;
        // USE INDEX and USE KEY are index hints inside a query, not a change of database.
        if (m == "USE" && l.mot(k + 1) != "INDEX" && l.mot(k + 1) != "KEY")
            return raisonBaseUtilisee;
        if (m == "EVENT")
            return raisonEvenement;
        if (m == "LOAD_FILE" || m == "OUTFILE" || m == "DUMPFILE" || m == "INFILE" || m == "INSTALL" || m == "UNINSTALL"
            || m == "SONAME" || m == "BINLOG" || m == "DIRECTORY" || (m == "SERVER" && avantObjet.contains(avant)))
            return raisonFichiers;
        if (m == "PREPARE" || m == "EXECUTE" || m == "DEALLOCATE")
            return raisonDynamique;
        if (m == "GLOBAL" || m == "SHUTDOWN" || m == "KILL" || m == "FLUSH" || m == "PURGE")
            return raisonServeur;
        // The restore's barrier is the running restore's own: no file drops or rewrites it.
        if (l.nom(k) && QString::fromUtf8(l.texte(k)).compare(QLatin1String("barriere_restauration"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("nomme la table barriere_restauration, propre à la restauration en cours");
        // A qualified name whose first part is a database; `@@session.x` is a variable, `1.5` a number.
        if (l.nom(k) && l.signe(k + 1, '.') && l.nom(k + 2) && !l.signe(k - 1, '.') && !l.signe(k - 1, '@')) {
            // `archives.clients` is refused if bases contains "archives", while `NEW.total` in a
            // trigger passes unless a database is called "new". The lookup uses the lower-cased
            // name, so bases must hold lower-case names.
            const QByteArray premier = l.texte(k);
            bool nombre = !premier.isEmpty();
            for (const char c : premier)
                nombre = nombre && c >= '0' && c <= '9';
            const QString nomBase = QString::fromUtf8(premier).toLower();
            if (!nombre && bases.contains(nomBase))
                return QStringLiteral("nomme une base de données (« %1 »)").arg(QString::fromUtf8(premier));
        }
    }
    return {};
}

bool jeuDeCaracteresSur(const QByteArray& valeur)
{
    // The prefix test serves both character sets and collations: "utf8mb4" and
    // "utf8mb4_unicode_ci" pass alike. The lexer reads bytes as ASCII, whereas in sets such as gbk
    // or sjis the second byte of a character can be a backslash.
    const QByteArray v = valeur.toLower();
    return v.startsWith("utf8") || v.startsWith("latin1") || v.startsWith("binary") || v.startsWith("ascii");
}

// SET of the session settings a dump writes, a user variable taking only a setting's value.
QString raisonReglage(const Lecture& l)
{
    static const QSet<QByteArray> reglages{"sql_mode", "time_zone", "foreign_key_checks", "unique_checks", "sql_notes",
                                           "character_set_client", "character_set_results", "collation_connection",
                                           "note_verbosity"};
    // These modes change the meaning of quotes or backslashes: under ANSI_QUOTES a double-quoted
    // text is a name, and under NO_BACKSLASH_ESCAPES a backslash no longer escapes. The lexer
    // below assumes the default reading; ANSI, ORACLE and the other combined modes include
    // ANSI_QUOTES.
    static const QSet<QByteArray> modesRefuses{"ANSI_QUOTES", "NO_BACKSLASH_ESCAPES", "ANSI", "ORACLE", "MSSQL", "DB2",
                                               "POSTGRESQL", "MAXDB"};
    // Example: SET @OLD=@@SQL_MODE, SQL_MODE='X' has SET as token 0. The first turn covers tokens
    // 1 to 6 and stops at the comma, token 7; the second covers 8 to 10. A comma inside quotes
    // belongs to its string token and does not split.
    qsizetype k = 1;
    while (k < l.taille()) {
        qsizetype fin = k;
        while (fin < l.taille() && !l.signe(fin, ','))
            ++fin;
        // [k, fin): one assignment.
        auto lireVariable = [&](qsizetype& i) -> QByteArray { // after "@@": [SESSION.]name
            if ((l.mot(i) == "SESSION" || l.mot(i) == "LOCAL") && l.signe(i + 1, '.'))
                i += 2;
            // Moves i past the name, or leaves it there and returns empty when no bare word stands
            // before fin. GLOBAL needs no case here, since raisonInterdite has already refused it.
            return i < fin && l[i].type == Type::mot ? l.texte(i++).toLower() : QByteArray();
        };
        qsizetype i = k;
        bool utilisateur = false;
        QByteArray nom;
        if (l.signe(i, '@') && l.signe(i + 1, '@')) {
            i += 2;
            nom = lireVariable(i);
        } else if (l.signe(i, '@')) {
            utilisateur = true;
            ++i;
            if (i < fin && (l[i].type == Type::mot || l[i].type == Type::identifiant))
                nom = l.texte(i++);
        } else {
            if (l.mot(i) == "SESSION" || l.mot(i) == "LOCAL")
                ++i;
            if (i < fin && l[i].type == Type::mot)
                nom = l.texte(i++).toLower();
        }
        // raisonInterdite sees PASSWORD and ROLE only right after SET; this also catches them in a
        // later assignment, as in SET sql_notes=0, PASSWORD=….
        if (nom == "password" || nom == "role" || nom == "default")
            return raisonComptes;
        if (nom.isEmpty())
            return raisonInconnue;
        // NAMES takes its value without an equals sign; the other settings accept = or :=.
        if (nom != "names") {
            if (l.signe(i, ':'))
                ++i;
            if (!l.signe(i, '='))
                return raisonInconnue;
            ++i;
        }
        const qsizetype nValeur = fin - i;
        const bool lectureReglage = nValeur >= 3 && l.signe(i, '@') && l.signe(i + 1, '@');
        if (lectureReglage) {
            qsizetype j = i + 2;
            // The value must be exactly one @@setting: anything left before fin, such as an added
            // operator, is refused.
            if (lireVariable(j).isEmpty() || j != fin)
                return raisonInconnue;
        }
        if (utilisateur) {
            // A literal is refused here because a later SET sql_mode=@OLD is accepted without its
            // value being known.
            if (!lectureReglage)
                return raisonInconnue;
        } else {
            if (nom != "names" && !reglages.contains(nom))
                return raisonServeur;
            const bool variable = nValeur == 2 && l.signe(i, '@') && l[i + 1].type != Type::signe;
            if (!variable && !lectureReglage) {
                // One word, number or string. An unquoted -1 makes two tokens and is refused,
                // whereas '+00:00' is one; an empty value has zero tokens and is refused too.
                const bool valeurSimple = nValeur == 1 && l[i].type != Type::signe && l[i].type != Type::identifiant;
                const bool avecCollation = nom == "names" && nValeur == 3 && l.mot(i + 1) == "COLLATE";
                if (!valeurSimple && !avecCollation)
                    return raisonInconnue;
                if (nom == "sql_mode") {
                    // Modes are compared one by one after trimming, so 'STRICT_TRANS_TABLES,
                    // ansi_quotes' is refused for its second item.
                    for (const QByteArray& mode : l.texte(i).toUpper().split(','))
                        if (modesRefuses.contains(mode.trimmed()))
                            return raisonLecture;
                }
                // With COLLATE, the value is three tokens: the character set at i and the
                // collation at i + 2, both tested.
                if ((nom == "names" || nom.startsWith("character_set") || nom == "collation_connection")
                    && (!jeuDeCaracteresSur(l.texte(i)) || (avecCollation && !jeuDeCaracteresSur(l.texte(i + 2)))))
                    return raisonLecture;
            }
        }
        k = fin + 1;
    }
    return {};
}

// What may open a statement, and how.
QString raisonInstruction(const Lecture& l)
{
    const QByteArray premier = l.mot(0);
    if (premier == "SET")
        return raisonReglage(l);
    if (premier == "INSERT")
        return l.mot(1) == "INTO" || (l.mot(1) == "IGNORE" && l.mot(2) == "INTO") ? QString() : raisonInconnue;
    if (premier == "LOCK" || premier == "UNLOCK")
        return l.mot(1) == "TABLES" ? QString() : raisonInconnue;
    if (premier == "COMMIT")
        return l.taille() == 1 ? QString() : raisonInconnue;
    if (premier == "ALTER")
        return l.taille() == 5 && l.mot(1) == "TABLE" && l.nom(2) && (l.mot(3) == "DISABLE" || l.mot(3) == "ENABLE")
                && l.mot(4) == "KEYS"
            ? QString()
            : raisonInconnue;
    static const QSet<QByteArray> objets{"TABLE", "VIEW", "TRIGGER", "PROCEDURE", "FUNCTION"};
    if (premier == "DROP") {
        const qsizetype k = l.mot(1) == "TEMPORARY" ? 2 : 1;
        return objets.contains(l.mot(k)) ? QString() : raisonInconnue;
    }
    if (premier != "CREATE")
        return raisonInconnue;
    qsizetype k = 1;
    if (l.mot(k) == "OR" && l.mot(k + 1) == "REPLACE")
        k += 2;
    // Skips the options before the object, in whatever order they come. For CREATE
    // ALGORITHM=UNDEFINED DEFINER=`a`@`h` SQL SECURITY DEFINER VIEW, k goes 1, 4, 9, 12 and stops
    // on VIEW. Running past the end is harmless: mot returns empty and the object is refused as
    // unknown.
    for (bool avance = true; avance;) {
        avance = true;
        if (l.mot(k) == "ALGORITHM" && l.signe(k + 1, '='))
            k += 3;
        else if (l.mot(k) == "DEFINER" && l.signe(k + 1, '=')) {
            k += 2;
            // CURRENT_USER is one token, or three with its parentheses; a user@host pair is three.
            if (l.mot(k) == "CURRENT_USER")
                k += l.signe(k + 1, '(') && l.signe(k + 2, ')') ? 3 : 1;
            else
                k += 3;
        } else if (l.mot(k) == "SQL" && l.mot(k + 1) == "SECURITY")
            k += 3;
        else if (l.mot(k) == "TEMPORARY" || l.mot(k) == "AGGREGATE")
            ++k;
        else
            avance = false;
    }
    const QByteArray objet = l.mot(k);
    if (!objets.contains(objet))
        return raisonInconnue;
    if (objet == "TABLE") {
        static const QSet<QByteArray> moteurs{"INNODB", "MYISAM", "ARIA", "MEMORY", "HEAP"};
        // Table options follow the column list, so the scan runs to the last token. A quoted
        // engine name reads as an empty word and is therefore refused.
        for (qsizetype i = k; i < l.taille(); ++i) {
            if (l.mot(i) == "ENGINE" && l.signe(i + 1, '=') && !moteurs.contains(l.mot(i + 2)))
                return raisonFichiers;
            if (l.mot(i) == "CONNECTION" && l.signe(i + 1, '='))
                return raisonFichiers;
        }
    }
    return {};
}

} // namespace

void AnalyseurDump::refuser(const QString& raison)
{
    // Keeps the first refusal, the one nearest the cause. The messages passed in say nothing was
    // modified, which holds only while no part of sortie_ has reached the server.
    if (refus_.isEmpty())
        refus_ = raison;
}

void AnalyseurDump::finirJeton(qsizetype position)
{
    // Only words are closed here; signs and quoted tokens receive their end where they are read.
    // While dansMot_ is true, the last token is that open word.
    if (!dansMot_)
        return;
    dansMot_ = false;
    jetons_.last().fin = position;
}

void AnalyseurDump::finirInstruction(qsizetype fin)
{
    // Only blanks and comments before the delimiter: there is nothing to judge, and the text is
    // passed on.
    if (jetons_.isEmpty())
        return;
    const Lecture l(jetons_, texte_);
    QString raison = raisonInterdite(l, bases_);
    if (raison.isEmpty())
        raison = raisonInstruction(l);
    if (!raison.isEmpty()) {
        const qsizetype premier = jetons_.first().debut;
        // A UTF-8 character takes at most 4 bytes, so 320 bytes are enough for 80 characters
        // without converting a statement that may be huge. Collapsing the blanks can leave fewer.
        QString debut = QString::fromUtf8(texte_.mid(premier, qMin<qsizetype>(4 * debutCite, fin - premier))).simplified();
        if (debut.size() > debutCite)
            debut = debut.left(debutCite) + QStringLiteral("…");
        // The statement and the reason go in through one two-argument arg call: chained calls
        // would replace a "%3" occurring in the quoted statement.
        QString message = QStringLiteral("Restauration refusée : l'instruction de la ligne %1 (« %2 ») %3. Seules les "
                                         "instructions des sauvegardes de Corvelle, sur la base choisie, sont acceptées.")
                              .arg(ligneDebut_)
                              .arg(debut, raison);
        if (raison == raisonBaseUtilisee || raison == raisonBase)
            message += QStringLiteral(" Une sauvegarde faite avec l'option --databases nomme sa propre base : refaites-la "
                                      "sans cette option.");
        refuser(message + QStringLiteral(" Rien n'a été modifié."));
        return;
    }
    // What the statement creates belongs to the account restoring it.
    if (l.mot(0) == "CREATE") {
        for (qsizetype k = 1; k + 1 < l.taille(); ++k) {
            // The equals sign sets the clause apart from SQL SECURITY DEFINER, which must stay in
            // the text.
            if (l.mot(k) != "DEFINER" || !l.signe(k + 1, '='))
                continue;
            // fin becomes the index of the clause's last token: for DEFINER=`a`@`h` with k = 4, it
            // goes from 6 to 8. A user without a host is refused, as the end of the clause could
            // not be told.
            qsizetype fin = k + 2;
            if (l.mot(fin) == "CURRENT_USER")
                fin += l.signe(fin + 1, '(') && l.signe(fin + 2, ')') ? 2 : 0;
            else if (l.nom(fin) || (fin < l.taille() && l[fin].type == Type::chaine)) {
                fin += 2;
                if (!l.signe(fin - 1, '@') || fin >= l.taille() || l[fin].type == Type::signe) {
                    refuser(QStringLiteral("Restauration refusée : l'instruction de la ligne %1 nomme un propriétaire "
                                           "illisible. Rien n'a été modifié.").arg(ligneDebut_));
                    return;
                }
            }
            if (fin >= l.taille())
                break;
            texte_.remove(jetons_[k].debut, jetons_[fin].fin - jetons_[k].debut);
            break;
        }
    }
}

bool AnalyseurDump::ajouterLigne(const QByteArray& ligne)
{
    // Expects one line per call, with its '\n': ligne_ counts calls, and a word still open at the
    // end of a piece without '\n' would continue into the next one.
    if (!refus_.isEmpty())
        return false;
    ++ligne_;
    // The client reads its commands at the start of a line, between statements.
    qsizetype premier = 0;
    while (premier < ligne.size() && blanc(ligne[premier]))
        ++premier;
    // A cheap filter: only lines beginning with d, D or / pay for the trimmed copy. Inside a
    // string, a comment or an executable comment, such a line is content, not a command.
    const char initiale = premier < ligne.size() ? ligne[premier] : '\0';
    if (etat_ == Etat::code && !dansExecutable_ && (initiale == 'd' || initiale == 'D' || initiale == '/')) {
        const QByteArray nette = ligne.trimmed();
        const bool commandeDelimiteur = nette.size() >= 9 && nette.left(9).toLower() == "delimiter"
            && (nette.size() == 9 || blanc(nette[9]));
        // The sandbox line opens the dumps of the recent clients, in either of its spellings.
        const bool sandbox = nette == "/*M!999999\\- enable the sandbox mode */" || nette == "/*!999999\\- enable the sandbox mode */";
        // Must come before the scan below, which would refuse the backslash of the sandbox line
        // and read DELIMITER as the first word of a statement.
        if (commandeDelimiteur || sandbox) {
            if (!jetons_.isEmpty()) {
                refuser(QStringLiteral("Restauration refusée : une commande du client, ligne %1, coupe une instruction. "
                                       "Rien n'a été modifié.").arg(ligne_));
                return false;
            }
            if (commandeDelimiteur) {
                // "DELIMITER ;;" gives ";;". The word alone gives an empty first item and is
                // refused; an empty delimiter would otherwise match at every position.
                const QList<QByteArray> mots = nette.mid(9).simplified().split(' ');
                if (mots.first().isEmpty() || mots.first().contains('\\')) {
                    refuser(QStringLiteral("Restauration refusée : la commande DELIMITER de la ligne %1 est illisible. "
                                           "Rien n'a été modifié.").arg(ligne_));
                    return false;
                }
                delimiteur_ = mots.first();
            }
            // With no token pending, texte_ holds only blanks and comments; it goes out first to
            // keep the order of the file.
            sortie_ += texte_ + ligne;
            texte_.clear();
            return true;
        }
    }

    // Scanning resumes at the new bytes, since the state of the earlier ones is already in etat_,
    // guillemet_, dansMot_ and jetons_.
    qsizetype i = texte_.size();
    texte_ += ligne;
    if (texte_.size() > tailleInstructionMax) {
        refuser(QStringLiteral("Restauration refusée : l'instruction de la ligne %1 est trop longue. Rien n'a été modifié.")
                    .arg(ligneDebut_));
        return false;
    }
    auto nouveauJeton = [&](Type type, qsizetype debut, char caractere = 0) {
        // Set at the first token, so that refusals give the line of the statement and not that of
        // a comment before it.
        if (jetons_.isEmpty())
            ligneDebut_ = ligne_;
        Jeton j;
        j.type = type;
        j.debut = debut;
        j.caractere = caractere;
        jetons_.append(j);
    };
    for (; i < texte_.size(); ++i) {
        const char c = texte_[i];
        const char suivant = i + 1 < texte_.size() ? texte_[i + 1] : '\0';
        if (etat_ == Etat::chaine) {
            // Skips the escaped byte, so the quote in 'a\'b' does not close the string; between
            // backquotes a backslash is an ordinary character. A doubled quote closes one token
            // and opens another: 'a''b' gives two, which a SET value does not accept.
            if (c == '\\' && guillemet_ != '`')
                ++i;
            else if (c == guillemet_) {
                etat_ = Etat::code;
                Jeton& j = jetons_.last();
                j.fin = i + 1;
                // A value in single quotes is read only in a SET: the rows' values are not copied.
                const Jeton& premier = jetons_.first();
                // Texts in double quotes or backquotes are copied in every statement, because
                // raisonInterdite compares names with the databases.
                if (c != '\'' || (premier.fin - premier.debut == 3 && premier.type == Type::mot
                                   && texte_.mid(premier.debut, 3).compare("SET", Qt::CaseInsensitive) == 0))
                    j.texte = texte_.mid(j.debut + 1, i - j.debut - 1);
            }
            continue;
        }
        if (etat_ == Etat::commentaire) {
            if (c == '*' && suivant == '/') {
                etat_ = Etat::code;
                ++i;
            }
            continue;
        }
        // Tested after strings and comments, where a delimiter does not count, and before words,
        // because a delimiter may consist of word characters: in END$$ the $ must close END rather
        // than extend it. With ";;", a single ; in a trigger body becomes an ordinary sign.
        if (texte_.size() - i >= delimiteur_.size() && std::memcmp(texte_.constData() + i, delimiteur_.constData(), size_t(delimiteur_.size())) == 0) {
            finirJeton(i);
            if (dansExecutable_) {
                refuser(QStringLiteral("Restauration refusée : un délimiteur coupe le commentaire exécutable de la ligne %1. "
                                       "Rien n'a été modifié.").arg(ligne_));
                return false;
            }
            const qsizetype longueurAvant = texte_.size();
            const qsizetype finInstruction = i + delimiteur_.size();
            finirInstruction(i);
            if (!refus_.isEmpty())
                return false;
            // finirInstruction may have shortened texte_. If the delimiter ends at 101 and a
            // 20-byte clause was removed, fin is 81, still including the delimiter.
            const qsizetype fin = finInstruction - (longueurAvant - texte_.size());
            sortie_ += texte_.left(fin);
            texte_.remove(0, fin);
            jetons_.clear();
            // The remainder now starts at 0, and the loop's ++i brings i back there.
            i = -1;
            continue;
        }
        if (caractereMot(c)) {
            if (!dansMot_) {
                nouveauJeton(Type::mot, i);
                dansMot_ = true;
            }
            continue;
        }
        finirJeton(i);
        if (blanc(c))
            continue;
        if (c == '\'' || c == '"' || c == '`') {
            nouveauJeton(c == '`' ? Type::identifiant : Type::chaine, i, c);
            etat_ = Etat::chaine;
            guillemet_ = c;
        } else if (c == '#' || (c == '-' && suivant == '-' && (i + 2 >= texte_.size() || blanc(texte_[i + 2])))) {
            // Skips to the line end, so quotes and delimiters in the comment are ignored. As for
            // the server, "--" opens a comment only before a blank or at the end of the text.
            const qsizetype n = texte_.indexOf('\n', i);
            i = n < 0 ? texte_.size() : n;
        } else if (c == '/' && suivant == '*') {
            const bool executable = (i + 2 < texte_.size() && texte_[i + 2] == '!')
                || (i + 3 < texte_.size() && texte_[i + 2] == 'M' && texte_[i + 3] == '!');
            if (!executable) {
                etat_ = Etat::commentaire;
                ++i;
                continue;
            }
            if (dansExecutable_) {
                refuser(QStringLiteral("Restauration refusée : commentaires exécutables imbriqués ligne %1. Rien n'a été "
                                       "modifié.").arg(ligne_));
                return false;
            }
            dansExecutable_ = true;
            i += texte_[i + 2] == '!' ? 2 : 3;
            while (i + 1 < texte_.size() && texte_[i + 1] >= '0' && texte_[i + 1] <= '9')
                ++i;
        } else if (c == '*' && suivant == '/' && dansExecutable_) {
            dansExecutable_ = false;
            ++i;
        } else if (c == '\\') {
            // Outside quotes, the mysql client takes a backslash as the start of one of its own
            // commands, which the statement rules do not cover.
            refuser(QStringLiteral("Restauration refusée : la ligne %1 contient une commande du client (« \\ »). Rien n'a été "
                                   "modifié.").arg(ligne_));
            return false;
        } else {
            nouveauJeton(Type::signe, i, c);
            jetons_.last().fin = i + 1;
        }
    }
    return true;
}

bool AnalyseurDump::terminer()
{
    // On false, sortie_ may still hold the statements accepted before the refusal; the result must
    // be checked before using them.
    if (!refus_.isEmpty())
        return false;
    finirJeton(texte_.size());
    // A last statement without its delimiter is refused even if it looks complete, since a
    // truncated file ends the same way. Trailing blanks and closed comments are accepted.
    if (etat_ != Etat::code || dansExecutable_ || !jetons_.isEmpty()) {
        // Without a token, as with an unclosed comment, ligneDebut_ does not refer to the pending
        // text, so the last line read is given instead.
        refuser(QStringLiteral("Restauration refusée : l'instruction de la ligne %1 n'est pas terminée. Rien n'a été modifié.")
                    .arg(jetons_.isEmpty() ? ligne_ : ligneDebut_));
        return false;
    }
    sortie_ += texte_;
    texte_.clear();
    return true;
}
