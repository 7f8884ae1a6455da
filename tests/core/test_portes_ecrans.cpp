// Checks on the sources: every function a screen calls, in any class and
// wherever it is defined, asks its gate before it reaches the database
// (through its helpers too), or says on the line above why it is open; an
// open function never writes, and a write is never gated by a read right.
// A screen is any file that builds widgets, whatever its folder.

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

const QString racine = QStringLiteral(QT_TESTCASE_SOURCEDIR "/../app");
const QString marqueOuvert = QStringLiteral("// ouvert: ");

QString lire(const QString& chemin)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// The text with its comments and the insides of its literals blanked, same
// length and same lines: what the structure is read from.
QString nu(const QString& t)
{
    QString r = t;
    const qsizetype n = t.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = t.at(i);
        if (c == u'/' && i + 1 < n && t.at(i + 1) == u'/') {
            for (; i < n && t.at(i) != u'\n'; ++i)
                r[i] = u' ';
        } else if (c == u'/' && i + 1 < n && t.at(i + 1) == u'*') {
            const qsizetype fin = t.indexOf(QStringLiteral("*/"), i + 2);
            const qsizetype f = fin < 0 ? n : fin + 2;
            for (; i < f; ++i)
                if (t.at(i) != u'\n')
                    r[i] = u' ';
        } else if (c == u'R' && i + 1 < n && t.at(i + 1) == u'"' && (i == 0 || !(t.at(i - 1).isLetterOrNumber() || t.at(i - 1) == u'_'))) {
            const qsizetype ouvre = t.indexOf(u'(', i + 2);
            if (ouvre < 0) {
                ++i;
                continue;
            }
            const QString fin = u')' + t.mid(i + 2, ouvre - i - 2) + u'"';
            const qsizetype f = t.indexOf(fin, ouvre);
            const qsizetype j = f < 0 ? n : f + fin.size() - 1;
            for (qsizetype k = ouvre; k < j; ++k)
                if (t.at(k) != u'\n')
                    r[k] = u' ';
            i = j + 1;
        } else if (c == u'"' || (c == u'\'' && !(i > 0 && t.at(i - 1).isDigit()))) {
            qsizetype j = i + 1;
            for (; j < n && t.at(j) != c && t.at(j) != u'\n'; ++j) {
                if (t.at(j) == u'\\')
                    r[j++] = u' ';
                if (j < n)
                    r[j] = u' ';
            }
            i = j + 1;
        } else {
            ++i;
        }
    }
    return r;
}

struct Fonction {
    QString classe; // empty for a free function
    QString nom;
    QString fichier;
    qsizetype debut = 0; // the body, between its braces, in the file's text
    qsizetype fin = 0;
    bool publique = true;
    bool marque = false;          // "// ouvert: " on the line above
    bool dansTransaction = false; // takes the caller's transaction: an inner step
    bool avecActeur = false;      // takes the UtilisateurActuel its caller's gate returned
};

// What the class bodies declare: their public members, every member, and the
// classes whose objects are built from the gate's UtilisateurActuel.
struct Declarations {
    QHash<QString, QSet<QString>> publiques;
    QHash<QString, QSet<QString>> membres;
    QSet<QString> avecActeur;
};

struct Fichier {
    QString texte;
    QString nu;
};

struct Arbre {
    QHash<QString, Fichier> fichiers; // path under app/ -> text
    QSet<QString> ecrans;
    QList<Fonction> fonctions; // defined outside the screens
    QMultiHash<QString, qsizetype> parNom;
};

const QSet<QString>& motsCles()
{
    static const QSet<QString> m{QStringLiteral("if"),       QStringLiteral("for"),           QStringLiteral("while"),
                                 QStringLiteral("switch"),   QStringLiteral("catch"),         QStringLiteral("return"),
                                 QStringLiteral("sizeof"),   QStringLiteral("decltype"),      QStringLiteral("alignof"),
                                 QStringLiteral("static_assert"), QStringLiteral("noexcept"), QStringLiteral("requires"),
                                 QStringLiteral("do"),       QStringLiteral("else"),          QStringLiteral("operator"),
                                 QStringLiteral("Q_DECLARE_METATYPE"), QStringLiteral("alignas"), QStringLiteral("throw")};
    return m;
}

qsizetype parentheseFermante(const QString& t, qsizetype ouvrante)
{
    int p = 0;
    for (qsizetype j = ouvrante; j < t.size(); ++j) {
        if (t.at(j) == u'(')
            ++p;
        else if (t.at(j) == u')' && --p == 0)
            return j;
    }
    return -1;
}

// The function whose definition the head (from the last ; { } up to a '{') opens, if any.
std::optional<std::pair<QString, QString>> teteDeFonction(const QString& tete, bool* transaction, bool* acteur)
{
    static const QRegularExpression nom(QStringLiteral(R"((?:\b([A-Za-z_]\w*)\s*::\s*)?(~?\b[A-Za-z_]\w*)\s*\()"));
    static const QRegularExpression apres(
        QStringLiteral(R"(^\s*(?:(?:const|noexcept|override|final|mutable|&&|&)\s*|->\s*[\w:<>,\s*&]+)*(?::[^:][\s\S]*)?\s*$)"));
    for (auto it = nom.globalMatch(tete); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (motsCles().contains(m.captured(2)))
            continue;
        // An assignment before the name is a lambda or an initialiser, not a definition.
        if (tete.left(m.capturedStart()).contains(u'='))
            return std::nullopt;
        const qsizetype ferme = parentheseFermante(tete, m.capturedEnd() - 1);
        if (ferme < 0)
            return std::nullopt;
        if (!apres.match(tete.mid(ferme + 1)).hasMatch())
            return std::nullopt;
        const QString parametres = tete.mid(m.capturedEnd(), ferme - m.capturedEnd());
        *transaction = parametres.contains(QStringLiteral("ConnexionTransaction&"));
        *acteur = parametres.contains(QStringLiteral("UtilisateurActuel"));
        return std::make_pair(m.captured(1), m.captured(2));
    }
    return std::nullopt;
}

// The functions defined in one file: members out of line or inline in their
// class (at any indentation), free functions; those of an anonymous namespace
// or `static` are not callable from another file.
void lireDefinitions(const QString& chemin, const Fichier& f, QList<Fonction>& r, Declarations& d)
{
    static const QRegularExpression declaration(QStringLiteral(R"(\b(~?[A-Za-z_]\w*)\s*\()"));
    static const QRegularExpression classe(QStringLiteral(R"(\b(class|struct)\s+(?:\[\[[^\]]*\]\]\s*)?([A-Za-z_]\w*)[^;{()]*$)"));
    static const QRegularExpression acces(QStringLiteral(R"(\b(public|private|protected)\s*:(?!:))"));
    struct Niveau {
        enum Genre { espace, anonyme, classe_, fonction, autre } genre;
        QString classe;
        bool publique = true;
    };
    QList<Niveau> pile;
    const QString& t = f.nu;
    qsizetype debutTete = 0;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c == u';') {
            if (!pile.isEmpty() && pile.last().genre == Niveau::classe_) {
                const QString tete = t.mid(debutTete, i - debutTete);
                for (auto m = declaration.globalMatch(tete); m.hasNext();) {
                    const QRegularExpressionMatch n = m.next();
                    if (motsCles().contains(n.captured(1)))
                        continue;
                    const QString& classe = pile.last().classe;
                    d.membres[classe].insert(n.captured(1));
                    if (pile.last().publique)
                        d.publiques[classe].insert(n.captured(1));
                    if (n.captured(1) == classe && tete.contains(QStringLiteral("UtilisateurActuel")))
                        d.avecActeur.insert(classe);
                    break;
                }
            }
            debutTete = i + 1;
            continue;
        }
        if (c == u'}') {
            if (!pile.isEmpty())
                pile.removeLast();
            debutTete = i + 1;
            continue;
        }
        if (c == u':' && !pile.isEmpty() && pile.last().genre == Niveau::classe_) {
            const QRegularExpressionMatch a = acces.match(t.mid(debutTete, i + 1 - debutTete));
            if (a.hasMatch() && a.capturedEnd() == i + 1 - debutTete) {
                pile.last().publique = a.captured(1) == QLatin1String("public");
                debutTete = i + 1;
            }
            continue;
        }
        if (c != u'{')
            continue;
        const QString tete = t.mid(debutTete, i - debutTete);
        if (tete.count(u'(') > tete.count(u')')) {
            // Braces inside parentheses (a default argument `= {}`): part of the head.
            int p = 0;
            for (; i < t.size(); ++i) {
                if (t.at(i) == u'{')
                    ++p;
                else if (t.at(i) == u'}' && --p == 0)
                    break;
            }
            continue;
        }
        debutTete = i + 1;
        const bool dansFonction = std::any_of(pile.cbegin(), pile.cend(), [](const Niveau& n) { return n.genre == Niveau::fonction || n.genre == Niveau::autre; });
        if (dansFonction) {
            pile.append({Niveau::autre, {}, true});
            continue;
        }
        if (const QRegularExpressionMatch m = classe.match(tete); m.hasMatch() && !tete.contains(u'(')) {
            pile.append({Niveau::classe_, m.captured(2), m.captured(1) == QLatin1String("struct")});
            continue;
        }
        if (QRegularExpression(QStringLiteral(R"(\bnamespace\s*$)")).match(tete).hasMatch()) {
            pile.append({Niveau::anonyme, {}, false});
            continue;
        }
        if (QRegularExpression(QStringLiteral(R"(\bnamespace\b|extern\s*$)")).match(tete).hasMatch()) {
            pile.append({Niveau::espace, {}, true});
            continue;
        }
        bool transaction = false;
        bool acteur = false;
        const auto def = teteDeFonction(tete, &transaction, &acteur);
        if (!def) {
            pile.append({Niveau::autre, {}, true});
            continue;
        }
        Fonction fn;
        fn.nom = def->second;
        fn.classe = def->first;
        fn.fichier = chemin;
        fn.debut = i + 1;
        fn.dansTransaction = transaction;
        fn.avecActeur = acteur;
        const bool anonyme = std::any_of(pile.cbegin(), pile.cend(), [](const Niveau& n) { return n.genre == Niveau::anonyme; });
        fn.publique = !anonyme && !QRegularExpression(QStringLiteral(R"(^\s*static\b|\n\s*static\b)")).match(tete).hasMatch();
        for (auto n = pile.crbegin(); n != pile.crend(); ++n)
            if (n->genre == Niveau::classe_) {
                if (fn.classe.isEmpty())
                    fn.classe = n->classe;
                fn.publique = fn.publique && n->publique;
                d.membres[fn.classe].insert(fn.nom);
                if (n->publique)
                    d.publiques[fn.classe].insert(fn.nom);
                if (fn.nom == fn.classe && acteur)
                    d.avecActeur.insert(fn.classe);
                break;
            }
        // The line just above the head's first line.
        // (past blank lines, blanked comments and preprocessor lines)
        qsizetype premier = debutTete - 1 - tete.size();
        for (;;) {
            while (premier < i && t.at(premier).isSpace())
                ++premier;
            if (premier >= i || t.at(premier) != u'#')
                break;
            const qsizetype finLigne = t.indexOf(u'\n', premier);
            premier = finLigne < 0 || finLigne > i ? i : finLigne;
        }
        const qsizetype ligne = f.texte.lastIndexOf(u'\n', premier);
        const qsizetype precedente = ligne > 0 ? f.texte.lastIndexOf(u'\n', ligne - 1) : -1;
        fn.marque = ligne > 0 && f.texte.mid(precedente + 1, ligne - precedente - 1).trimmed().startsWith(marqueOuvert);
        r.append(fn);
        pile.append({Niveau::fonction, {}, true});
        // The body's end.
        int profondeur = 0;
        qsizetype j = i;
        for (; j < t.size(); ++j) {
            if (t.at(j) == u'{')
                ++profondeur;
            else if (t.at(j) == u'}' && --profondeur == 0)
                break;
        }
        r.last().fin = j;
        pile.removeLast();
        i = j;
        debutTete = j + 1;
    }
}

// The headers of Qt's widgets module: a file that includes one, or includes a
// file of ours that does, builds widgets.
QSet<QString> entetesWidgets()
{
    QSet<QString> r;
    QDirIterator it(QLibraryInfo::path(QLibraryInfo::HeadersPath) + QStringLiteral("/QtWidgets"), QDir::Files);
    while (it.hasNext())
        r.insert(QFileInfo(it.next()).fileName());
    return r;
}

QSet<QString> ecransDe(const QHash<QString, Fichier>& fichiers, const QSet<QString>& widgets)
{
    static const QRegularExpression inclusion(QStringLiteral(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])"), QRegularExpression::MultilineOption);
    QHash<QString, QStringList> inclus;
    QSet<QString> r;
    for (auto it = fichiers.begin(); it != fichiers.end(); ++it)
        for (auto m = inclusion.globalMatch(it.value().texte); m.hasNext();) {
            const QRegularExpressionMatch i = m.next();
            const QString nom = i.captured(2);
            if (i.captured(1) == u'<' && (widgets.contains(nom) || nom.startsWith(QStringLiteral("QtWidgets/"))))
                r.insert(it.key());
            else if (i.captured(1) == u'"')
                inclus[it.key()] << nom;
        }
    for (bool encore = true; encore;) {
        encore = false;
        for (auto it = inclus.begin(); it != inclus.end(); ++it)
            if (!r.contains(it.key()))
                for (const QString& n : std::as_const(it.value()))
                    if (r.contains(n)) {
                        r.insert(it.key());
                        encore = true;
                        break;
                    }
    }
    return r;
}

Arbre construire(const QHash<QString, QString>& sources, const QSet<QString>& widgets)
{
    Arbre a;
    for (auto it = sources.begin(); it != sources.end(); ++it)
        a.fichiers.insert(it.key(), {it.value(), nu(it.value())});
    a.ecrans = ecransDe(a.fichiers, widgets);
    Declarations d;
    for (auto it = a.fichiers.begin(); it != a.fichiers.end(); ++it)
        if (!a.ecrans.contains(it.key()))
            lireDefinitions(it.key(), it.value(), a.fonctions, d);
    // A member defined out of line is as public as its declaration; one of an object built from the gate is gated.
    for (Fonction& f : a.fonctions) {
        if (f.classe.isEmpty())
            continue;
        if (d.membres.value(f.classe).contains(f.nom))
            f.publique = f.publique && d.publiques.value(f.classe).contains(f.nom);
        f.avecActeur = f.avecActeur || d.avecActeur.contains(f.classe);
    }
    for (qsizetype i = 0; i < a.fonctions.size(); ++i)
        a.parNom.insert(a.fonctions[i].nom, i);
    return a;
}

// What a function meets first: its gate, the database, or neither.
enum class Premier { rien, porte, base };

struct Analyse {
    explicit Analyse(const Arbre& arbre) : a(arbre) {}
    const Arbre& a;
    QHash<qsizetype, Premier> premiers;
    QHash<qsizetype, bool> ecritures;
    QHash<qsizetype, QString> droits; // the right literal of its own exigerDroit, when that is what it meets first
    QSet<qsizetype> enCours;

    // The session's own gates, and what reaches the server.
    static const QSet<QString>& portes()
    {
        static const QSet<QString> p{QStringLiteral("exigerDroit"), QStringLiteral("utilisateurActuel"), QStringLiteral("utilisateurAJour"),
                                     QStringLiteral("refuserDroit"), QStringLiteral("refusSansDroit"), QStringLiteral("exigerDroitOuSoiMeme"),
                                     QStringLiteral("utilisateurConnecte")};
        return p;
    }
    static const QSet<QString>& primitives()
    {
        static const QSet<QString> p{QStringLiteral("requete"), QStringLiteral("executer"), QStringLiteral("executerEnSuite"),
                                     QStringLiteral("executerEtValider"), QStringLiteral("executerEnSuiteEtValider"),
                                     QStringLiteral("executerEnSuiteSaufAnnulation"), QStringLiteral("envoyerAvecValidation"),
                                     QStringLiteral("lireAvecValidation"), QStringLiteral("transaction"),
                                     QStringLiteral("transactionRejouable"), QStringLiteral("executerTransaction")};
        return p;
    }

    QString corps(const Fonction& f) const { return a.fichiers.find(f.fichier)->nu.mid(f.debut, f.fin - f.debut); }
    QString texte(const Fonction& f) const { return a.fichiers.find(f.fichier)->texte.mid(f.debut, f.fin - f.debut); }

    // The functions a call in `f` may reach: a member of its own class first, then a free function, then any member.
    QList<qsizetype> cibles(const Fonction& f, const QString& nom, const QString& qualifiant, bool membre) const
    {
        const QList<qsizetype> tous = a.parNom.values(nom);
        QList<qsizetype> r;
        if (!qualifiant.isEmpty()) {
            const QString classe = qualifiant == QLatin1String("::") ? QString() : qualifiant;
            for (qsizetype i : tous)
                if (a.fonctions[i].classe == classe)
                    r << i;
            return r;
        }
        if (!membre) {
            for (qsizetype i : tous)
                if (a.fonctions[i].classe == f.classe && !f.classe.isEmpty())
                    r << i;
            if (r.isEmpty())
                for (qsizetype i : tous)
                    if (a.fonctions[i].classe.isEmpty() && (a.fonctions[i].publique || a.fonctions[i].fichier == f.fichier))
                        r << i;
            return r;
        }
        for (qsizetype i : tous)
            if (!a.fonctions[i].classe.isEmpty() && a.fonctions[i].publique)
                r << i;
        return r;
    }

    struct Appel {
        QString nom;
        QString qualifiant;
        bool membre;
        qsizetype position;
        qsizetype fin;
    };
    static QList<Appel> appels(const QString& corps, bool horsLambdas = true)
    {
        static const QRegularExpression appel(QStringLiteral(R"((\.|->|::)?\s*\b([A-Za-z_]\w*)\s*\()"));
        static const QRegularExpression qualifiant(QStringLiteral(R"(\b([A-Za-z_]\w*)\s*::\s*$)"));
        // A lambda handed to a call runs when its receiver calls it: its body is the receiver's business.
        static const QRegularExpression lambda(QStringLiteral(R"(\]\s*(\()?)"));
        QList<std::pair<qsizetype, qsizetype>> lambdas;
        for (auto it = lambda.globalMatch(corps); horsLambdas && it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            qsizetype j = m.capturedEnd();
            if (m.capturedLength(1) > 0) {
                j = parentheseFermante(corps, m.capturedStart(1));
                if (j < 0)
                    continue;
                ++j;
            }
            static const QRegularExpression suite(QStringLiteral(R"(^\s*(?:mutable\s*)?(?:->\s*[\w:<>,\s*&]+?)?\s*\{)"));
            const QRegularExpressionMatch a = suite.match(corps.mid(j, 200));
            if (!a.hasMatch())
                continue;
            const qsizetype ouvre = j + a.capturedEnd() - 1;
            int p = 0;
            qsizetype k = ouvre;
            for (; k < corps.size(); ++k) {
                if (corps.at(k) == u'{')
                    ++p;
                else if (corps.at(k) == u'}' && --p == 0)
                    break;
            }
            lambdas.append({ouvre, k});
        }
        QList<Appel> r;
        for (auto it = appel.globalMatch(corps); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            if (motsCles().contains(m.captured(2)))
                continue;
            if (std::any_of(lambdas.cbegin(), lambdas.cend(),
                            [&](const auto& l) { return m.capturedStart(2) > l.first && m.capturedStart(2) < l.second; }))
                continue;
            QString q;
            if (m.captured(1) == QLatin1String("::")) {
                q = qualifiant.match(corps.left(m.capturedStart(2))).captured(1);
                if (q.isEmpty())
                    q = QStringLiteral("::"); // the global namespace: a free function
            }
            // A call runs once its arguments have: in the order its parenthesis closes.
            const qsizetype ferme = parentheseFermante(corps, m.capturedEnd() - 1);
            r.append({m.captured(2), q, m.captured(1) == u'.' || m.captured(1) == QLatin1String("->"), m.capturedStart(2),
                      ferme < 0 ? corps.size() : ferme});
        }
        std::stable_sort(r.begin(), r.end(), [](const Appel& x, const Appel& y) { return x.fin < y.fin; });
        return r;
    }

    static bool primitive(const Appel& x)
    {
        return primitives().contains(x.nom) && x.qualifiant.isEmpty() && (x.membre || x.nom == QLatin1String("transactionRejouable"));
    }

    Premier premier(qsizetype i)
    {
        if (const auto p = premiers.constFind(i); p != premiers.cend())
            return *p;
        const Fonction& f = a.fonctions[i];
        if (f.marque || f.avecActeur)
            return premiers[i] = Premier::porte;
        if (enCours.contains(i))
            return Premier::rien;
        enCours.insert(i);
        Premier r = Premier::rien;
        const QString c = corps(f);
        for (const Appel& x : appels(c)) {
            if (portes().contains(x.nom)) {
                r = Premier::porte;
                if (x.nom == QLatin1String("exigerDroit"))
                    droits[i] = texte(f).mid(x.position).section(u'"', 1, 1);
                break;
            }
            if (primitive(x)) {
                r = Premier::base;
                break;
            }
            // A helper of its class, a free or a qualified one that reaches the database ungated decides; a
            // member of an object of unknown type decides only when every function of that name agrees.
            const QList<qsizetype> cs = cibles(f, x.nom, x.qualifiant, x.membre);
            const bool sur = !x.membre || x.qualifiant.size() > 0;
            bool base = !sur && !cs.isEmpty();
            bool porte = !cs.isEmpty();
            for (qsizetype k : cs) {
                const Premier p = premier(k);
                base = sur ? base || p == Premier::base : base && p == Premier::base;
                porte = porte && p == Premier::porte;
            }
            if (base) {
                r = Premier::base;
                break;
            }
            if (porte) {
                r = Premier::porte;
                break;
            }
        }
        enCours.remove(i);
        return premiers[i] = r;
    }

    // Whether a function writes: an SQL text of a write in it or in what it calls.
    bool ecrit(qsizetype i)
    {
        static const QRegularExpression sql(QStringLiteral(R"(["(]\s*(?:INSERT|UPDATE|DELETE|REPLACE|TRUNCATE|DROP|ALTER|CREATE)\s)"));
        if (const auto e = ecritures.constFind(i); e != ecritures.cend())
            return *e;
        if (enCours.contains(i))
            return false;
        const Fonction& f = a.fonctions[i];
        enCours.insert(i);
        bool r = sql.match(texte(f)).hasMatch();
        for (const Appel& x : appels(corps(f))) {
            if (r)
                break;
            if (portes().contains(x.nom) || primitives().contains(x.nom))
                continue;
            // A member of an object of unknown type writes when every function of that name does.
            const QList<qsizetype> cs = cibles(f, x.nom, x.qualifiant, x.membre);
            const bool sur = !x.membre || !x.qualifiant.isEmpty();
            bool tous = !cs.isEmpty();
            for (qsizetype k : cs) {
                const bool e = ecrit(k);
                tous = tous && e;
                if (e && sur) {
                    r = true;
                    break;
                }
            }
            r = r || (!sur && tous);
        }
        enCours.remove(i);
        return ecritures[i] = r;
    }

    bool toucheBase(qsizetype i)
    {
        // A function that meets neither may still reach the database later, after a computation.
        const Fonction& f = a.fonctions[i];
        for (const Appel& x : appels(corps(f)))
            if (primitive(x))
                return true;
        return false;
    }
};

// The session's own class makes the gates (the login, the lock), and the database layer is what a gate
// stands before: they are the sources, not callers.
bool sourceDesPortes(const Fonction& f)
{
    // SchemaInstallation is the set-up's synchronisation, run before any account exists (screens use ServiceSchema).
    static const QSet<QString> classes{QStringLiteral("EtatSession"), QStringLiteral("SchemaInstallation"), QStringLiteral("BaseDonnees"), QStringLiteral("ConnexionTransaction"),
                                       QStringLiteral("ConnexionMysql"), QStringLiteral("ConnexionUnique"), QStringLiteral("Pool")};
    return classes.contains(f.classe);
}

struct Constats {
    QStringList sansPorte;     // reaches the database before any gate
    QStringList ouvertEcrit;   // "// ouvert:" above a function that writes
    QStringList lectureEcrit;  // a write behind a read right
};

bool droitDeLecture(const QString& droits)
{
    if (droits.isEmpty())
        return false;
    for (const QString& d : droits.split(u'|'))
        if (!d.endsWith(QStringLiteral(".view")) && !d.endsWith(QStringLiteral(".voir")))
            return false;
    return true;
}

Constats verifier(const Arbre& a)
{
    // What the screens call: member calls on any object, qualified and free calls.
    QSet<QString> membres;
    QSet<QString> libres;
    QSet<QString> qualifiees;
    for (const QString& e : a.ecrans)
        for (const Analyse::Appel& x : Analyse::appels(a.fichiers.find(e)->nu, false)) {
            if (x.membre)
                membres.insert(x.nom);
            else if (!x.qualifiant.isEmpty())
                qualifiees.insert(x.qualifiant + QStringLiteral("::") + x.nom);
            else
                libres.insert(x.nom);
        }
    Analyse an(a);
    Constats c;
    for (qsizetype i = 0; i < a.fonctions.size(); ++i) {
        const Fonction& f = a.fonctions[i];
        if (f.dansTransaction || !f.publique || sourceDesPortes(f))
            continue;
        const bool appelee = f.classe.isEmpty() ? libres.contains(f.nom)
                                                : membres.contains(f.nom) || qualifiees.contains(f.classe + QStringLiteral("::") + f.nom);
        if (!appelee)
            continue;
        const QString nom = f.fichier.section(u'/', 0, 0) + u' ' + (f.classe.isEmpty() ? QString() : f.classe + QStringLiteral("::")) + f.nom;
        if (f.marque) {
            if (an.ecrit(i))
                c.ouvertEcrit << nom;
            continue;
        }
        const Premier p = an.premier(i);
        if (p == Premier::base || (p == Premier::rien && an.toucheBase(i)))
            c.sansPorte << nom;
        else if (p == Premier::porte && droitDeLecture(an.droits.value(i)) && an.ecrit(i))
            c.lectureEcrit << nom;
    }
    for (QStringList* l : {&c.sansPorte, &c.ouvertEcrit, &c.lectureEcrit}) {
        l->removeDuplicates();
        l->sort();
    }
    return c;
}

QHash<QString, QString> sourcesApp()
{
    QHash<QString, QString> r;
    QDirIterator it(racine, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString chemin = it.next();
        r.insert(QDir(racine).relativeFilePath(chemin), lire(chemin));
    }
    return r;
}

TEST(PortesEcrans, ChaqueFonctionAppeleeParUnEcranOuvreSurSaPorte)
{
    const QSet<QString> widgets = entetesWidgets();
    ASSERT_TRUE(widgets.contains(QStringLiteral("QWidget"))) << "Qt's widget headers not found";
    const Arbre a = construire(sourcesApp(), widgets);
    ASSERT_GT(a.ecrans.size(), 200);
    ASSERT_TRUE(a.ecrans.contains(QStringLiteral("shell/ecran_principal.cpp")));
    ASSERT_FALSE(a.ecrans.contains(QStringLiteral("kit/service_indicateurs.cpp")));
    const Constats c = verifier(a);
    EXPECT_TRUE(c.sansPorte.isEmpty()) << "open with exigerDroit/utilisateurActuel, or a line \"// ouvert: <raison>\" above:\n"
                                       << c.sansPorte.join(u'\n').toStdString();
    EXPECT_TRUE(c.ouvertEcrit.isEmpty()) << "a function that writes opens with its gate, never with \"// ouvert:\":\n"
                                         << c.ouvertEcrit.join(u'\n').toStdString();
    EXPECT_TRUE(c.lectureEcrit.isEmpty()) << "a write is gated by a right to act, not to look:\n"
                                          << c.lectureEcrit.join(u'\n').toStdString();
}

// Each way around the check is found: the gate asked through a helper after the database, a helper of
// any kind reaching the database first, an inline or indented definition, a class not named Service,
// a screen outside a screens folder, an open function that writes, a write behind a read right.
TEST(PortesEcrans, LesVerificationsTrouventChaqueContournement)
{
    const QSet<QString> widgets{QStringLiteral("QWidget"), QStringLiteral("QPushButton")};
    const QString entete = QStringLiteral(
        "#pragma once\nclass Lecteur {\npublic:\n    Lignes enLigne() { return base_.requete(\"SELECT 1\"); }\n"
        "        Lignes indente()\n        {\n            return base_.requete(\"SELECT 2\");\n        }\n"
        "    Lignes garde() { exigerDroit(\"x.view\"); return base_.requete(\"SELECT 3\"); }\nprivate:\n"
        "    Lignes cache() { return base_.requete(\"SELECT 4\"); }\n};\n");
    const QString service = QStringLiteral(
        "#include \"x/lecteur.h\"\nnamespace {\nLignes lireTout(BaseDonnees& b) { return b.requete(\"SELECT 5\"); }\n"
        "void verifier() { exigerDroit(\"x.edit\"); }\n}\n"
        "Lignes lireDefaut(BaseDonnees& b, const QVariantMap& p = {}) { return b.requete(\"SELECT 9\", p); }\n"
        "Lignes certifier(const UtilisateurActuel& u, int n) { return base_.requete(\"SELECT 10\"); }\n"
        "Lignes Outil::parAide() { return lireTout(base_); }\n"
        "Lignes Outil::parDefaut() { return lireDefaut(base_); }\n"
        "Lignes Outil::porteEnArgument() { return certifier(exigerDroit(QStringLiteral(\"x.edit\")), 1); }\n"
        "Lignes Outil::porteTardive() { const Lignes l = base_.requete(\"SELECT 6\"); verifier(); return l; }\n"
        "Lignes Outil::parAideGardee() { verifier(); return lireTout(base_); }\n"
        "Lignes Outil::viaMembre() { return connexion_.requete(\"SELECT 7\"); }\n"
        "// ouvert: liste de choix\nvoid Outil::ouvertQuiEcrit() { base_.executer(\"UPDATE t SET a = 1\"); }\n"
        "// ouvert: liste de choix\nLignes Outil::ouvertQuiLit() { return base_.requete(\"SELECT 8\"); }\n"
        "void Outil::lectureQuiEcrit() { exigerDroit(QStringLiteral(\"x.view\")); base_.executer(\"DELETE FROM t\"); }\n"
        "void Outil::ecritureGardee() { exigerDroit(QStringLiteral(\"x.view|x.edit\")); base_.executer(\"DELETE FROM t\"); }\n"
        "void Outil::calcul() { }\n");
    const QString ecran = QStringLiteral(
        "#include <QPushButton>\n#include \"x/lecteur.h\"\nvoid Page::charger() {\n"
        "    l.enLigne(); l.indente(); l.garde(); l.cache(); o.parAide(); o.porteTardive(); o.parAideGardee();\n"
        "    o.parDefaut(); o.porteEnArgument();\n"
        "    o.viaMembre(); o.ouvertQuiEcrit(); o.ouvertQuiLit(); o.lectureQuiEcrit(); o.ecritureGardee(); o.calcul();\n}\n");
    const QHash<QString, QString> sources{
        {QStringLiteral("x/lecteur.h"), entete},
        {QStringLiteral("x/outil.cpp"), service},
        {QStringLiteral("shell/barre.h"), QStringLiteral("#pragma once\n#include <QWidget>\nclass Barre : public QWidget {};\n")},
        {QStringLiteral("shell/page.cpp"), QStringLiteral("#include \"shell/barre.h\"\n") + ecran.section(u'\n', 1)},
    };
    const Arbre a = construire(sources, widgets);
    EXPECT_TRUE(a.ecrans.contains(QStringLiteral("shell/page.cpp")));
    EXPECT_FALSE(a.ecrans.contains(QStringLiteral("x/outil.cpp")));
    const Constats c = verifier(a);
    EXPECT_EQ(c.sansPorte.join(u' ').toStdString(),
              "x Lecteur::enLigne x Lecteur::indente x Outil::parAide x Outil::parDefaut x Outil::porteTardive x Outil::viaMembre");
    EXPECT_EQ(c.ouvertEcrit.join(u' ').toStdString(), "x Outil::ouvertQuiEcrit");
    EXPECT_EQ(c.lectureEcrit.join(u' ').toStdString(), "x Outil::lectureQuiEcrit");
}

} // namespace
