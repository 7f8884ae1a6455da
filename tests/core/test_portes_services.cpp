// Checks on the sources: every search pattern goes through motifContient, and
// every public service function a screen calls opens with its gate or says
// why it is open.

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

const QString racine = QStringLiteral(QT_TESTCASE_SOURCEDIR "/../app");

// The one-line reason of an open function, on the line just above its definition.
const QString marqueOuvert = QStringLiteral("// ouvert: ");

QString lire(const QString& chemin)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

struct Sources {
    QHash<QString, QString> ecrans;   // path under app/ -> text
    QHash<QString, QString> services; // every other .cpp (services, engines, helpers)
    QHash<QString, QString> entetes;  // .h of the services
};

bool estEcran(const QString& relatif) { return relatif.split(u'/').contains(QStringLiteral("ecrans")); }

Sources lireSources(const QString& dossier)
{
    Sources s;
    QDirIterator it(dossier, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString chemin = it.next();
        const QString relatif = QDir(dossier).relativeFilePath(chemin);
        if (estEcran(relatif) && relatif.endsWith(QStringLiteral(".cpp")))
            s.ecrans.insert(relatif, lire(chemin));
        else if (relatif.endsWith(QStringLiteral(".cpp")))
            s.services.insert(relatif, lire(chemin));
        else if (relatif.endsWith(QStringLiteral(".h")))
            s.entetes.insert(relatif, lire(chemin));
    }
    return s;
}

struct Fonction {
    QString classe; // empty for a free function
    QString nom;
    QString fichier;
    QString corps;
    bool marque = false;
    bool dansTransaction = false; // takes the caller's transaction: an inner step, never a screen's call
};

// The top-level function definitions of a source file, bodies included.
QList<Fonction> definitions(const QString& fichier, const QString& texte)
{
    static const QRegularExpression debut(QStringLiteral(R"(^[A-Za-z][^\n;{}()]*?\b(?:([A-Z]\w*)::)?([a-z]\w*)\s*\()"),
                                          QRegularExpression::MultilineOption);
    QList<Fonction> r;
    auto it = debut.globalMatch(texte);
    qsizetype fin = 0;
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (m.capturedStart() < fin)
            continue;
        const qsizetype accolade = texte.indexOf(u'{', m.capturedEnd());
        const qsizetype pointVirgule = texte.indexOf(u';', m.capturedEnd());
        if (accolade < 0 || (pointVirgule >= 0 && pointVirgule < accolade))
            continue;
        int profondeur = 0;
        qsizetype j = accolade;
        for (; j < texte.size(); ++j) {
            if (texte.at(j) == u'{')
                ++profondeur;
            else if (texte.at(j) == u'}' && --profondeur == 0)
                break;
        }
        fin = j;
        const qsizetype ligne = texte.lastIndexOf(u'\n', m.capturedStart());
        const qsizetype precedente = ligne > 0 ? texte.lastIndexOf(u'\n', ligne - 1) : -1;
        const QString dessus = ligne > 0 ? texte.mid(precedente + 1, ligne - precedente - 1).trimmed() : QString();
        r.append({m.captured(1), m.captured(2), fichier, texte.mid(accolade + 1, j - accolade - 1), dessus.startsWith(marqueOuvert),
                  texte.mid(m.capturedEnd(), accolade - m.capturedEnd()).contains(QStringLiteral("ConnexionTransaction&"))});
    }
    return r;
}

// The expression bound to `nom` in a parameter map of `corps` ({"nom", v},
// insert("nom", v), ["nom"] = v), or empty when there is none.
QStringList valeursLiees(const QString& corps, const QString& nom)
{
    const QString cle = QStringLiteral(R"((?:"%1"|QStringLiteral\(\s*"%1"\s*\)|u"%1"|QLatin1String\(\s*"%1"\s*\)))")
                            .arg(QRegularExpression::escape(nom));
    const QRegularExpression lien(QStringLiteral(R"((?:\{\s*%1\s*,|insert\(\s*%1\s*,|\[\s*%1\s*\]\s*=))").arg(cle));
    QStringList r;
    for (auto it = lien.globalMatch(corps); it.hasNext();) {
        const qsizetype debut = it.next().capturedEnd();
        int profondeur = 0;
        qsizetype j = debut;
        for (; j < corps.size(); ++j) {
            const QChar c = corps.at(j);
            if (c == u'"' || c == u'\'') {
                for (++j; j < corps.size() && corps.at(j) != c; j += corps.at(j) == u'\\' ? 2 : 1) {}
                continue;
            }
            if (c == u'(' || c == u'{' || c == u'[')
                ++profondeur;
            else if (c == u')' || c == u'}' || c == u']' || c == u';' || (c == u',' && profondeur == 0)) {
                if (profondeur-- == 0 || c == u';')
                    break;
            }
        }
        r << corps.mid(debut, j - debut).trimmed();
    }
    return r;
}

// A value that is a motifContient(...) call (a prefix or suffix without its first
// or last '%'), or a variable the function assigns from one.
bool vientDeMotifContient(const QString& corps, const QString& valeur)
{
    static const QRegularExpression appel(QStringLiteral(R"(^motifContient\s*\((.*)\)$)"), QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression bout(QStringLiteral(R"(\s*\.\s*(?:mid|chopped)\(1\)$)"));
    if (const QRegularExpressionMatch m = appel.match(QString(valeur).remove(bout)); m.hasMatch()) {
        // One call, all of the value: not a pattern glued to another text.
        int profondeur = 0;
        for (const QChar c : m.captured(1)) {
            profondeur += c == u'(' ? 1 : c == u')' ? -1 : 0;
            if (profondeur < 0)
                return false;
        }
        return true;
    }
    static const QRegularExpression identifiant(QStringLiteral(R"(^[A-Za-z_]\w*$)"));
    if (corps.isEmpty() || !identifiant.match(valeur).hasMatch())
        return false;
    // Every value the variable is given is one call's, something gives it one, and nothing changes it after.
    const QString v = QStringLiteral(R"((?<![\w.>:])%1\s*)").arg(valeur);
    const QRegularExpression affectation(v + QStringLiteral(R"((?:=(?!=)\s*([^;]*)|\{([^;]*)\})\s*;)"));
    const QRegularExpression changement(v + QStringLiteral(R"((?:\+=|%=|\.\s*(?:append|prepend|insert|replace|push_back|push_front|fill|chop|truncate)\s*\())"));
    if (changement.match(corps).hasMatch())
        return false;
    bool une = false;
    for (auto it = affectation.globalMatch(corps); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (!vientDeMotifContient(QString(), (m.captured(1) + m.captured(2)).trimmed()))
            return false;
        une = true;
    }
    return une;
}

// "file:line" of each LIKE parameter whose bound value is not a motifContient(...)
// (arg(), '%' joined by + or %, QChar, prepend/append all build one by hand), and
// of each SQL text that builds a pattern itself (CONCAT with a '%').
QStringList motifsAssemblesALaMain(const QHash<QString, QString>& fichiers)
{
    static const QRegularExpression parametreLike(QStringLiteral(R"(\bLIKE\s+:(\w+))"));
    static const QRegularExpression concatSql(QStringLiteral(R"(\bCONCAT\s*\([^;]*'%'|\bLIKE\s+CONCAT\b)"));
    QStringList r;
    for (auto it = fichiers.begin(); it != fichiers.end(); ++it) {
        const QString& texte = it.value();
        const auto ligne = [&](qsizetype position) { return it.key() + u':' + QString::number(texte.left(position).count(u'\n') + 1); };
        for (auto m = concatSql.globalMatch(texte); m.hasNext();)
            r << ligne(m.next().capturedStart());
        for (const Fonction& f : definitions(it.key(), texte)) {
            const qsizetype debutCorps = texte.indexOf(f.corps);
            QSet<QString> vus;
            for (auto m = parametreLike.globalMatch(f.corps); m.hasNext();) {
                const QRegularExpressionMatch p = m.next();
                if (vus.contains(p.captured(1)))
                    continue;
                vus << p.captured(1);
                const QStringList valeurs = valeursLiees(f.corps, p.captured(1));
                if (valeurs.isEmpty() || !std::all_of(valeurs.cbegin(), valeurs.cend(), [&](const QString& v) { return vientDeMotifContient(f.corps, v); }))
                    r << ligne(debutCorps + p.capturedStart());
            }
        }
    }
    r.removeDuplicates();
    r.sort();
    return r;
}

// Public member functions of the Service* classes declared in the headers.
QHash<QString, QSet<QString>> fonctionsPubliques(const QHash<QString, QString>& entetes)
{
    static const QRegularExpression classe(QStringLiteral(R"(\bclass\s+(Service\w*)\b[^;{]*\{)"));
    static const QRegularExpression acces(QStringLiteral(R"(^\s*(public|private|protected)\s*:)"));
    static const QRegularExpression nom(QStringLiteral(R"(\b([a-z]\w*)\s*\()"));
    QHash<QString, QSet<QString>> r;
    for (const QString& texte : entetes) {
        auto it = classe.globalMatch(texte);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            int profondeur = 0;
            bool publique = false;
            QSet<QString>& noms = r[m.captured(1)];
            for (const QString& ligne : texte.mid(m.capturedEnd()).split(u'\n')) {
                if (profondeur == 0) {
                    if (const QRegularExpressionMatch a = acces.match(ligne); a.hasMatch()) {
                        publique = a.captured(1) == QLatin1String("public");
                        continue;
                    }
                    if (publique)
                        for (auto n = nom.globalMatch(ligne); n.hasNext();)
                            noms.insert(n.next().captured(1));
                }
                profondeur += int(ligne.count(u'{')) - int(ligne.count(u'}'));
                if (profondeur < 0)
                    break;
            }
        }
    }
    return r;
}

// "Classe::fonction" of the public service functions called by a screen that
// open with no gate, before their first use of the database, and carry no reason.
QStringList fonctionsSansPorte(const Sources& s)
{
    static const QRegularExpression appel(QStringLiteral(R"((?:\.|->)\s*([a-z]\w*)\s*\()"));
    static const QRegularExpression porte(QStringLiteral(R"(\b(?:exiger\w*|utilisateurActuel|utilisateurAJour|utilisateurSession\w*|refuserDroit|refusSansDroit)\s*\()"));
    static const QRegularExpression base(QStringLiteral(R"(\b(?:base_|base|cx)\b|\btransaction\w*\s*\()"));
    static const QRegularExpression nomAppele(QStringLiteral(R"(\b([a-z]\w*)\s*\()"));
    QSet<QString> appelees;
    for (const QString& texte : s.ecrans)
        for (auto it = appel.globalMatch(texte); it.hasNext();)
            appelees.insert(it.next().captured(1));
    QList<Fonction> toutes;
    for (auto it = s.services.begin(); it != s.services.end(); ++it)
        toutes += definitions(it.key(), it.value());
    const auto tete = [](const Fonction& f) {
        const QRegularExpressionMatch d = base.match(f.corps);
        return d.hasMatch() ? f.corps.left(d.capturedStart()) : f.corps;
    };
    // Gated: a gate before the database, or a call there to a gated function of its class or a gated free function.
    QSet<qsizetype> gardees;
    for (qsizetype i = 0; i < toutes.size(); ++i)
        if (toutes[i].marque || porte.match(tete(toutes[i])).hasMatch())
            gardees.insert(i);
    for (bool encore = true; encore;) {
        encore = false;
        for (qsizetype i = 0; i < toutes.size(); ++i) {
            if (gardees.contains(i))
                continue;
            QSet<QString> noms;
            for (auto n = nomAppele.globalMatch(tete(toutes[i])); n.hasNext();)
                noms.insert(n.next().captured(1));
            for (qsizetype g : std::as_const(gardees))
                if ((toutes[g].classe == toutes[i].classe || toutes[g].classe.isEmpty()) && g != i && noms.contains(toutes[g].nom)) {
                    gardees.insert(i);
                    encore = true;
                    break;
                }
        }
    }
    const QHash<QString, QSet<QString>> publiques = fonctionsPubliques(s.entetes);
    QStringList r;
    for (qsizetype i = 0; i < toutes.size(); ++i) {
        const Fonction& f = toutes[i];
        if (gardees.contains(i) || f.dansTransaction || !f.classe.startsWith(QStringLiteral("Service")) || !appelees.contains(f.nom)
            || !publiques.value(f.classe).contains(f.nom))
            continue;
        // Nothing of the database, nor another function of its class: a computation or the workstation's own state.
        bool touche = base.match(f.corps).hasMatch();
        for (auto n = nomAppele.globalMatch(f.corps); !touche && n.hasNext();) {
            const QString appele = n.next().captured(1);
            for (const Fonction& g : toutes)
                if (g.classe == f.classe && g.nom == appele && &g != &f) {
                    touche = true;
                    break;
                }
        }
        if (touche)
            r << f.fichier.section(u'/', 0, 0) + u' ' + f.classe + QStringLiteral("::") + f.nom;
    }
    r.removeDuplicates();
    r.sort();
    return r;
}

// "module fichier.h fonction" of each function declared in a header outside the
// screens that takes the acting user's id from its caller.
QStringList fonctionsAvecIdActeur(const QHash<QString, QString>& entetes)
{
    // Constructors too: an engine built with the actor's id acts as him.
    static const QRegularExpression nom(QStringLiteral(R"(\b([A-Za-z]\w*)\s*\()"));
    static const QRegularExpression acteur(
        QStringLiteral(R"(\bqint64>?\s+(?:userId|utilisateurId|idUtilisateur|createurId|idCreateur|auteurId|idAuteur|acteurId|idActeur)\b)"));
    QStringList r;
    for (auto it = entetes.begin(); it != entetes.end(); ++it) {
        if (estEcran(it.key()))
            continue;
        const QString& texte = it.value();
        for (auto m = nom.globalMatch(texte); m.hasNext();) {
            const QRegularExpressionMatch n = m.next();
            int profondeur = 1;
            qsizetype j = n.capturedEnd();
            for (; j < texte.size() && profondeur > 0; ++j)
                profondeur += texte.at(j) == u'(' ? 1 : texte.at(j) == u')' ? -1 : 0;
            if (acteur.match(texte.mid(n.capturedEnd(), j - n.capturedEnd())).hasMatch())
                r << it.key().section(u'/', 0, 0) + u' ' + it.key().section(u'/', -1) + u' ' + n.captured(1);
        }
    }
    r.removeDuplicates();
    r.sort();
    return r;
}

TEST(PortesServices, AucunMotifLikeAssembleALaMain)
{
    const Sources s = lireSources(racine);
    ASSERT_GT(s.services.size(), 100) << racine.toStdString();
    QHash<QString, QString> fichiers = s.services;
    fichiers.insert(s.entetes);
    const QStringList motifs = motifsAssemblesALaMain(fichiers);
    EXPECT_TRUE(motifs.isEmpty()) << "a value bound to LIKE is motifContient(...), or a variable assigned from it:\n"
                                  << motifs.join(u'\n').toStdString();
}

// Every way of building a pattern by hand is found; motifContient's value, itself or through a variable, is not.
TEST(PortesServices, LesMotifsLikeFaitsALaMainSontTrouves)
{
    struct Cas {
        const char* nom;
        const char* corps;
        bool faute;
    };
    const Cas cas[] = {
        {"motifContient", R"c(return base_.requete("SELECT 1 WHERE a LIKE :q", {{"q", motifContient(t)}});)c", false},
        {"une variable qui en vient", R"c(const QString m = motifContient(t.trimmed());
    return base_.requete(QStringLiteral("SELECT 1 WHERE a LIKE :m OR b LIKE :m"), {{QStringLiteral("m"), m}});)c", false},
        {"un préfixe", R"c(return base_.requete("SELECT 1 WHERE a LIKE :p", {{"p", motifContient(t).mid(1)}});)c", false},
        {"une carte remplie par insert", R"c(QVariantMap v;
    v.insert(QStringLiteral("q"), motifContient(t));
    return base_.requete("SELECT 1 WHERE a LIKE :q", v);)c", false},
        {"des '%' joints par +", R"c(return base_.requete("SELECT 1 WHERE a LIKE :q", {{"q", u'%' + t + u'%'}});)c", true},
        {"arg()", R"c(return base_.requete("SELECT 1 WHERE a LIKE :q", {{"q", QStringLiteral("%%1%").arg(t)}});)c", true},
        {"QStringBuilder %", R"c(return base_.requete("SELECT 1 WHERE a LIKE :q", {{"q", QString(u'%' % t % u'%')}});)c", true},
        {"QChar", R"c(const QString m = QChar(u'%') + t + QChar(37);
    return base_.requete("SELECT 1 WHERE a LIKE :q", {{"q", m}});)c", true},
        {"prepend et append", R"c(QString m = t;
    m.prepend(u'%');
    m.append(u'%');
    return base_.requete("SELECT 1 WHERE a LIKE :q", {{"q", m}});)c", true},
        {"motifContient changé après", R"c(QString m = motifContient(t);
    m += u'_';
    return base_.requete("SELECT 1 WHERE a LIKE :q", {{"q", m}});)c", true},
        {"motifContient joint à un texte", R"c(return base_.requete("SELECT 1 WHERE a LIKE :q", {{"q", motifContient(t) + u'%'}});)c", true},
        {"une variable affectée deux fois", R"c(QString m = motifContient(t);
    if (t.isEmpty())
        m = t;
    return base_.requete("SELECT 1 WHERE a LIKE :q", {{"q", m}});)c", true},
        {"CONCAT('%' en SQL", R"c(return base_.requete("SELECT 1 WHERE a LIKE CONCAT('%', :q, '%')", {{"q", motifContient(t)}});)c", true},
        {"liée ailleurs", R"c(return base_.requete("SELECT 1 WHERE a LIKE :q", parametres);)c", true},
    };
    for (const Cas& c : cas) {
        const QHash<QString, QString> fichiers{
            {QStringLiteral("x/services/service_x.cpp"),
             QStringLiteral("Lignes ServiceX::chercher(const QString& t)\n{\n    %1\n}\n").arg(QString::fromUtf8(c.corps))}};
        const QStringList trouves = motifsAssemblesALaMain(fichiers);
        EXPECT_EQ(!trouves.isEmpty(), c.faute) << c.nom << " : " << trouves.join(u' ').toStdString();
    }
}

TEST(PortesServices, ChaqueFonctionAppeleeParUnEcranOuvreSurSaPorte)
{
    const Sources s = lireSources(racine);
    ASSERT_GT(s.ecrans.size(), 100) << racine.toStdString();
    const QStringList sansPorte = fonctionsSansPorte(s);
    EXPECT_TRUE(sansPorte.isEmpty()) << "open with exigerDroit/utilisateurActuel, or a line \"// ouvert: <raison>\" above:\n"
                                     << sansPorte.join(u'\n').toStdString();
}

// The acting user comes from the session (exigerDroit, utilisateurActuel), never from an id the caller hands in.
TEST(PortesServices, AucuneFonctionNePrendLIdDeLActeur)
{
    const Sources s = lireSources(racine);
    const QStringList avecId = fonctionsAvecIdActeur(s.entetes);
    EXPECT_TRUE(avecId.isEmpty()) << "take the actor from the session:\n" << avecId.join(u'\n').toStdString();
    QHash<QString, QString> essai{{QStringLiteral("x/services/service_x.h"),
                                   QStringLiteral("class ServiceX {\npublic:\n    void lire(qint64 clientId);\n"
                                                  "    QString ecrire(const QString& t,\n                   qint64 userId);\n};\n")}};
    EXPECT_EQ(fonctionsAvecIdActeur(essai).join(u' ').toStdString(), "x service_x.h ecrire");
}

// The checks themselves: a hand-built pattern and an ungated screen call are found.
TEST(PortesServices, LesVerificationsTrouventUnAjout)
{
    QHash<QString, QString> services{
        {QStringLiteral("x/services/service_x.cpp"),
         QStringLiteral("Lignes ServiceX::chercher(const QString& t)\n{\n    return base_.requete(\"SELECT 1 WHERE a LIKE :q\", "
                        "{{\"q\", u'%' + t + u'%'}});\n}\n")}};
    EXPECT_EQ(motifsAssemblesALaMain(services).join(u' ').toStdString(), "x/services/service_x.cpp:3");
    Sources s;
    s.ecrans.insert(QStringLiteral("x/ecrans/ecran_x.cpp"), QStringLiteral("void f() { service.chercher(t); service.voir(); s.libre(); }"));
    s.entetes.insert(QStringLiteral("x/services/service_x.h"),
                     QStringLiteral("class ServiceX {\npublic:\n    Lignes chercher(const QString& t);\n    Lignes voir();\n"
                                    "    Lignes libre();\nprivate:\n    BaseDonnees& base_;\n};\n"));
    s.services.insert(QStringLiteral("x/services/service_x.cpp"),
                      services.value(QStringLiteral("x/services/service_x.cpp"))
                          + QStringLiteral("\nLignes ServiceX::voir()\n{\n    exigerDroit(QStringLiteral(\"x.view\"));\n    return "
                                           "base_.requete(\"SELECT 1\");\n}\n\n// ouvert: liste de choix\nLignes ServiceX::libre()\n{\n"
                                           "    return base_.requete(\"SELECT 2\");\n}\n"));
    EXPECT_EQ(fonctionsSansPorte(s).join(u' ').toStdString(), "x ServiceX::chercher");
}

} // namespace
