// Checks on the sources: every function a screen calls, in any class and
// wherever it is defined, asks its gate before it reaches the database
// (through its helpers too), or says on the line above why it is open; an
// open function never writes, and a write is never gated by a read right.
// A screen is any file that builds widgets, whatever its folder.

#include "core/analyse_sources.h"

#include <gtest/gtest.h>

namespace {

using namespace analyse_sources;

struct Arbre {
    QHash<QString, Fichier> fichiers; // path under app/ -> text
    QSet<QString> ecrans;
    QList<Fonction> fonctions; // defined outside the screens
    QMultiHash<QString, qsizetype> parNom;
};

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
