// Checks on the sources: every search pattern goes through motifContient, no
// function takes the actor's id, and every actor written comes from the session.
// (The gates of what screens call: test_portes_ecrans.cpp.)

#include "admin/services/service_schema.h"
#include "core/analyse_sources.h"

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

const QString racine = QStringLiteral(QT_TESTCASE_SOURCEDIR "/../app");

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
    QString parametres;           // the text between its parentheses
};

// The function definitions of a source file, bodies included: out of line, inline in their class, indented.
QList<Fonction> definitions(const QString& fichier, const QString& texte)
{
    QList<Fonction> r;
    for (const analyse_sources::Definition& d : analyse_sources::definitionsDuFichier(fichier, texte))
        r.append({d.f.classe, d.f.nom, fichier, d.corps, d.f.marque, d.f.dansTransaction, d.f.parametres});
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

// The columns that record who acted, by their names in the schema's reference.
QSet<QString> colonnesActeur(const QJsonObject& schema)
{
    static const QRegularExpression nom(
        QStringLiteral(R"(^(?:user_id\w*|\w*_user_id|auteur\w*|createur|modificateur|valideur\w*|demandeur\w*|\w+_par(?:_id)?|\w+_by|\w+Par)$)"));
    QSet<QString> r;
    for (const QJsonValue& t : schema.value(QStringLiteral("tables")).toObject())
        for (const QJsonValue& c : t.toObject().value(QStringLiteral("colonnes")).toArray())
            if (const QString n = c.toObject().value(QStringLiteral("nom")).toString(); nom.match(n).hasMatch())
                r << n.toLower();
    return r;
}

// The marker of a column that holds the object of the action, not who acts.
const QString marqueObjet = QStringLiteral("// objet: ");

// "file:line fonction colonne" of each actor column written with a value that is
// not the session's user (a UtilisateurActuel's id, the gate's or a caller's),
// unless the statement says the column holds the action's object.
QStringList acteursHorsSession(const QHash<QString, QString>& fichiers, const QSet<QString>& colonnes)
{
    // Names that hold a session user: declared as one, or given a gate's answer.
    static const QRegularExpression declaration(
        QStringLiteral(R"(\bUtilisateurActuel\s*>?\s*[&*]?\s*(\w+)|\b(\w+)\s*=\s*(?:exigerDroit\w*|utilisateurActuel|exiger\w*)\s*\()"));
    QSet<QString> session;
    for (const QString& texte : fichiers)
        for (auto m = declaration.globalMatch(texte); m.hasNext();) {
            const QRegularExpressionMatch d = m.next();
            session << d.captured(1) + d.captured(2);
        }
    // Its id or its name (a column that keeps who acted by name).
    static const QRegularExpression idSession(
        QStringLiteral(R"(^\(?\s*\*?\s*(?:\w+\s*(?:\.|->)\s*)*(\w+)\s*\)?\s*(?:\.|->)\s*(?:value\(\)\s*\.\s*)?(?:id|nom|nomComplet\(\))$)"));
    static const QRegularExpression appelSession(
        QStringLiteral(R"(^(?:exigerDroit\w*|utilisateurActuel|exiger\w*)\s*\(.*\)\s*\.\s*(?:id|nom|nomComplet\(\))$)"));
    // No one: a write that no user made.
    static const QRegularExpression personne(QStringLiteral(R"(^(?:0|QVariant\(\)|QString\(\)|std::nullopt|nullptr)$)"));
    static const QRegularExpression alternative(QStringLiteral(R"(^[^?]+\?\s*(.+?)\s*:\s*(.+)$)"));
    static const QRegularExpression enveloppe(QStringLiteral(R"(^(?:QString::number|QVariant|parametre)\s*\((.*)\)$)"));
    std::function<bool(QString)> idDeLaSession = [&](QString valeur) {
        for (QRegularExpressionMatch e = enveloppe.match(valeur); e.hasMatch(); e = enveloppe.match(valeur))
            valeur = e.captured(1).trimmed();
        if (const QRegularExpressionMatch a = alternative.match(valeur); a.hasMatch()) {
            const QStringList branches{a.captured(1), a.captured(2)};
            return std::all_of(branches.cbegin(), branches.cend(),
                               [&](const QString& b) { return personne.match(b).hasMatch() || idDeLaSession(b); });
        }
        const QRegularExpressionMatch m = idSession.match(valeur);
        return (m.hasMatch() && session.contains(m.captured(1))) || appelSession.match(valeur).hasMatch();
    };
    // The session's id, or a variable of the function given it.
    const auto deLaSession = [&](const QString& corps, const QString& valeur) {
        if (idDeLaSession(valeur))
            return true;
        const QRegularExpression alias(QStringLiteral(R"(\b(?:const\s+)?(?:qint64|auto|QVariant)\s+%1\s*=\s*([^;]*);)").arg(QRegularExpression::escape(valeur)));
        const QRegularExpressionMatch a = alias.match(corps);
        return a.hasMatch() && idDeLaSession(a.captured(1).trimmed());
    };
    static const QRegularExpression jointure(QStringLiteral(R"("\s*")"));
    static const QRegularExpression insertion(
        QStringLiteral(R"(\b(?:INSERT|REPLACE)(?:\s+IGNORE)?\s+INTO\s+`?\w+`?\s*\(([^()]*)\)\s*VALUES\s*\(((?:[^()]|\([^()]*\))*)\))"));
    static const QRegularExpression miseAJour(QStringLiteral(R"(\bUPDATE\s+`?\w+`?[^;]*?\bSET\b)"));
    static const QRegularExpression affectation(QStringLiteral(R"(`?(\w+)`?\s*=\s*:(\w+))"));
    QStringList r;
    for (auto it = fichiers.begin(); it != fichiers.end(); ++it) {
        const QString& texte = it.value();
        for (const Fonction& f : definitions(it.key(), texte)) {
            // The statement's literals joined, at their places, so that a statement reads as one.
            QString sql = f.corps;
            for (auto j = jointure.globalMatch(f.corps); j.hasNext();) {
                const QRegularExpressionMatch m = j.next();
                sql[m.capturedStart()] = u' ';
                sql[m.capturedEnd() - 1] = u' ';
            }
            QList<std::pair<qsizetype, std::pair<QString, QString>>> ecrits; // position, column, parameter
            for (auto m = insertion.globalMatch(sql); m.hasNext();) {
                const QRegularExpressionMatch i = m.next();
                const QStringList cols = i.captured(1).split(u',');
                QStringList vals;
                int profondeur = 0;
                QString v;
                for (const QChar c : i.captured(2)) {
                    profondeur += c == u'(' ? 1 : c == u')' ? -1 : 0;
                    if (c == u',' && profondeur == 0) {
                        vals << v;
                        v.clear();
                    } else {
                        v += c;
                    }
                }
                vals << v;
                for (qsizetype k = 0; k < cols.size() && k < vals.size(); ++k) {
                    const QString valeur = vals.at(k).trimmed();
                    if (valeur.startsWith(u':'))
                        ecrits.append({i.capturedStart(), {cols.at(k).trimmed().remove(u'`').toLower(), valeur.mid(1)}});
                }
            }
            for (auto m = miseAJour.globalMatch(sql); m.hasNext();) {
                const QRegularExpressionMatch u = m.next();
                qsizetype fin = sql.indexOf(QStringLiteral("WHERE"), u.capturedEnd());
                const qsizetype pointVirgule = sql.indexOf(u';', u.capturedEnd());
                fin = fin < 0 || (pointVirgule >= 0 && pointVirgule < fin) ? pointVirgule : fin;
                for (auto a = affectation.globalMatch(sql.mid(u.capturedEnd(), fin - u.capturedEnd())); a.hasNext();) {
                    const QRegularExpressionMatch x = a.next();
                    ecrits.append({u.capturedStart(), {x.captured(1).toLower(), x.captured(2)}});
                }
            }
            for (const auto& [position, ecrit] : ecrits) {
                const auto& [colonne, parametre] = ecrit;
                if (!colonnes.contains(colonne))
                    continue;
                // The statement's own binding: the first one after it, else the last one before it (a map filled first).
                const QStringList suivants = valeursLiees(f.corps.mid(position), parametre);
                const QStringList precedents = valeursLiees(f.corps.left(position), parametre);
                if (!suivants.isEmpty() ? deLaSession(f.corps, suivants.first())
                                        : !precedents.isEmpty() && deLaSession(f.corps, precedents.last()))
                    continue;
                // The marker on the statement's lines, from the line above it to its parameters' binding.
                const qsizetype avant = f.corps.lastIndexOf(u'\n', f.corps.lastIndexOf(u'\n', position) - 1);
                const qsizetype lien = f.corps.indexOf(QRegularExpression(QStringLiteral(R"("%1")").arg(parametre)), position);
                if (f.corps.mid(avant + 1, (lien < 0 ? position : lien) - avant).contains(marqueObjet))
                    continue;
                const qsizetype debut = texte.indexOf(f.corps);
                r << QStringLiteral("%1:%2 %3 %4").arg(it.key()).arg(texte.left(debut + position).count(u'\n') + 1).arg(f.nom, colonne);
            }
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

// Whatever the parameter's name, an actor column takes the session's user.
TEST(PortesServices, ChaqueActeurEcritVientDeLaSession)
{
    const QSet<QString> colonnes = colonnesActeur(lireSchemaReference());
    ASSERT_TRUE(colonnes.contains(QStringLiteral("user_id")) && colonnes.contains(QStringLiteral("valide_par_id")));
    Sources s = lireSources(racine);
    QHash<QString, QString> fichiers = s.services;
    fichiers.insert(s.entetes);
    const QStringList fautes = acteursHorsSession(fichiers, colonnes);
    EXPECT_TRUE(fautes.isEmpty()) << "write the id of the UtilisateurActuel the gate returned, or say \"// objet: <raison>\" "
                                     "where the column holds the action's object:\n"
                                  << fautes.join(u'\n').toStdString();
}

// The ways around: an actor handed in under any name, as a field, or by name; what the session gives is not one.
TEST(PortesServices, LesActeursHorsSessionSontTrouves)
{
    const QSet<QString> colonnes{QStringLiteral("user_id"), QStringLiteral("auteur"), QStringLiteral("valide_par_id")};
    struct Cas {
        const char* nom;
        const char* fonction;
        bool faute;
    };
    const Cas cas[] = {
        {"la porte", R"c(void ServiceX::creer(const QString& t)
{
    const UtilisateurActuel acteur = exigerDroit(QStringLiteral("x.create"));
    base_.executer(QStringLiteral("INSERT INTO x (libelle, user_id, created_at) VALUES (:l, :u, NOW())"), {{"l", t}, {"u", acteur.id}});
})c", false},
        {"l'appelant, par la session", R"c(void ecrire(ConnexionTransaction& cx, const UtilisateurActuel* auteur)
{
    cx.executer(QStringLiteral("INSERT INTO x (user_id, auteur) VALUES (:u, :n)"),
                {{"u", auteur ? QVariant(auteur->id) : QVariant()}, {"n", auteur ? auteur->nom : QString()}});
})c", false},
        {"un alias de la porte", R"c(void ServiceX::creer()
{
    const qint64 u = exigerDroit(QStringLiteral("x.create")).id;
    base_.executer(QStringLiteral("INSERT INTO x (user_id) "
                                  "VALUES (:u)"), {{"u", u}});
})c", false},
        {"un id de vendeur", R"c(void ServiceX::creer(qint64 idVendeur)
{
    exigerDroit(QStringLiteral("x.create"));
    base_.executer(QStringLiteral("INSERT INTO x (user_id) VALUES (:u)"), {{"u", idVendeur}});
})c", true},
        {"un nom d'auteur", R"c(void ServiceX::fermer(const QString& auteur, qint64 id)
{
    exigerDroit(QStringLiteral("x.close"));
    base_.executer(QStringLiteral("UPDATE x SET statut = 'ferme', auteur = :a WHERE id = :i"), {{"a", auteur}, {"i", id}});
})c", true},
        {"un champ d'une structure", R"c(void ecrire(ConnexionTransaction& cx, const Ligne& h)
{
    cx.executer(QStringLiteral("UPDATE x SET valide_par_id = :v WHERE id = :i"), {{"v", h.utilisateur}, {"i", h.id}});
})c", true},
        {"une carte remplie avant", R"c(void ServiceX::creer(qint64 valideur)
{
    exigerDroit(QStringLiteral("x.create"));
    QVariantMap p;
    p.insert("v", valideur);
    base_.executer(QStringLiteral("UPDATE x SET valide_par_id = :v"), p);
})c", true},
        {"l'objet de l'action, dit", R"c(void ServiceX::affecter(qint64 employe)
{
    exigerDroit(QStringLiteral("x.edit"));
    // objet: l'employé affecté, choisi dans le formulaire
    base_.executer(QStringLiteral("UPDATE x SET user_id = :u"), {{"u", employe}});
})c", false},
    };
    for (const Cas& c : cas) {
        const QHash<QString, QString> fichiers{{QStringLiteral("x/services/service_x.cpp"), QString::fromUtf8(c.fonction)}};
        const QStringList trouves = acteursHorsSession(fichiers, colonnes);
        EXPECT_EQ(!trouves.isEmpty(), c.faute) << c.nom << " : " << trouves.join(u' ').toStdString();
    }
}

// The check itself: a hand-built pattern is found.
TEST(PortesServices, LesVerificationsTrouventUnAjout)
{
    QHash<QString, QString> services{
        {QStringLiteral("x/services/service_x.cpp"),
         QStringLiteral("Lignes ServiceX::chercher(const QString& t)\n{\n    return base_.requete(\"SELECT 1 WHERE a LIKE :q\", "
                        "{{\"q\", u'%' + t + u'%'}});\n}\n")}};
    EXPECT_EQ(motifsAssemblesALaMain(services).join(u' ').toStdString(), "x/services/service_x.cpp:3");
}

} // namespace
