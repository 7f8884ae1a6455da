/*
 * Prepares what reports need and writes a finished one as CSV: SQL conditions with their bound
 * values, checked dates, formatted amounts and quantities, and formula totals.
 * construireFiltreComptes reads its parameters through parametreRapport, and genererCsv sends each
 * field through entreGuillemets to celluleCsv, which holds the formula guard. Quantities take
 * their separators from the ContexteDevises singleton at each call, so the text follows the
 * currency then displayed.
 */
#include "kit/documents/resultat_rapport.h"

#include "core/valeurs/contexte_devises.h"
#include "core/valeurs/dates_iso.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/outils_service.h"
#include "kit/documents/tableau_export.h"

#include <QRegularExpression>
#include <cmath>

QString parametreRapport(const QVariantMap& p, const QString& cle) { return p.value(cle).toString().trimmed(); }

// The values travel only through the placeholders, so parameter text never enters the SQL string.
// A non-empty result starts with AND and therefore has to follow an existing condition, in a query
// that defines the alias p.
std::pair<QString, QVariantMap> construireFiltreComptes(const QVariantMap& parametres)
{
    QStringList conditions;
    QVariantMap valeurs;
    const QString debut = parametreRapport(parametres, QStringLiteral("compte_debut"));
    const QString fin = parametreRapport(parametres, QStringLiteral("compte_fin"));
    QString classe = parametreRapport(parametres, QStringLiteral("classe"));
    if (!debut.isEmpty()) {
        conditions << QStringLiteral("p.numero_compte >= :cd");
        valeurs.insert(QStringLiteral("cd"), debut);
    }
    if (!fin.isEmpty()) {
        conditions << QStringLiteral("p.numero_compte <= :cf");
        valeurs.insert(QStringLiteral("cf"), fin);
    }
    if (!classe.isEmpty()) {
        // Wildcards are removed first, otherwise a class such as "4%" or "4_" would widen the
        // LIKE.
        classe.remove(u'%').remove(u'_');
        conditions << QStringLiteral("p.numero_compte LIKE :cl");
        valeurs.insert(QStringLiteral("cl"), motifContient(classe).mid(1));
    }
    if (conditions.isEmpty())
        return {QString(), valeurs};
    return {QStringLiteral(" AND ") + conditions.join(QStringLiteral(" AND ")), valeurs};
}

std::optional<QString> lireDateOptionnelle(const QString& texte, const QString& libelle)
{
    const QString t = texte.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    if (!estDateIsoValide(t))
        throw ErreurMetier(libelle + QStringLiteral(" : date invalide (AAAA-MM-JJ)."));
    return t;
}

QString formaterMontantOuVide(double montant)
{
    if (montant == 0.0)
        return QString();
    return formaterMontant(montant);
}

double evaluerFormuleRubrique(const std::optional<QString>& formule, const QMap<QString, double>& montants)
{
    if (!formule || formule->trimmed().isEmpty())
        return 0.0;
    static const QRegularExpression motif(QStringLiteral("([+-])\\s*([A-Za-z0-9_]+)"));
    double total = 0.0;
    // The added plus gives the first code a sign: with 701 = 100, 702 = 50 and 601 = 30, "701 +
    // 702 - 601" gives 100 + 50 - 30 = 120. A formula that starts with a minus becomes "+-601",
    // where the plus matches nothing and the minus counts. A code absent from the map adds 0.
    auto it = motif.globalMatch(u'+' + formule->trimmed());
    while (it.hasNext()) {
        const auto m = it.next();
        const double signe = m.captured(1) == u"-" ? -1.0 : 1.0;
        total += signe * montants.value(m.captured(2), 0.0);
    }
    return total;
}

// A lambda, because default arguments are lost when a function is called through std::function.
const std::function<QString(double)> formaterMontantSimple = [](double m) { return formaterMontant(m); };

bool aPourIdentifiant(const Ligne& l, const QString& id) { return l.texte(u"id") == id; }
bool estLigneDuCompte(const Ligne& l, const QString& idCompte) { return l.texte(u"cid") == idCompte; }
bool comparerNumerosComptes(const QString& a, const QString& b) { return a < b; }
std::pair<QString, QString> lireCompteDeLigne(const Ligne& l) { return {l.texte(u"clibelle"), l.texte(u"numero_compte")}; }

QString ResultatRapport::entreGuillemets(const QString& texte) { return celluleCsv(texte, StyleCsv::rapport); }

QString ResultatRapport::genererCsv() const
{
    QString csv;
    auto ligne = [&csv](const QStringList& champs) {
        for (qsizetype i = 0; i < champs.size(); ++i) {
            if (i > 0)
                csv += u';';
            csv += entreGuillemets(champs.at(i));
        }
        csv += u'\n';
    };
    csv += QChar(0xFEFF);
    ligne({titre});
    for (const auto& [libelle, valeur] : resume)
        ligne({libelle, valeur});
    for (const TableauRapport& t : tableaux) {
        csv += u'\n';
        if (!t.titre.isEmpty())
            ligne({t.titre});
        ligne(t.entetes);
        for (const QStringList& l : t.lignes)
            ligne(l);
    }
    return csv;
}

QString formaterQuantiteAffichee(double quantite)
{
    if (!std::isfinite(quantite))
        return QString::number(quantite);
    const Devise d = ContexteDevises::instance().deviseAffichee();
    // Rounded before the sign is tested, so -0.0000001 gives "0" and not "-0".
    const double arrondi = std::round(quantite * 1e6) / 1e6;
    QString texte = QString::number(std::fabs(arrondi), 'f', 6);
    while (texte.endsWith(u'0'))
        texte.chop(1);
    if (texte.endsWith(u'.'))
        texte.chop(1);
    QString entiere = texte.section(u'.', 0, 0);
    const QString decimales = texte.section(u'.', 1, 1);
    // Inserted from the right, so the positions still to come do not shift: "1234567" is cut at 4,
    // then at 1, and gives 1|234|567 when the separator is "|".
    if (!d.separateurMilliers.isEmpty())
        for (qsizetype i = entiere.size() - 3; i > 0; i -= 3)
            entiere.insert(i, d.separateurMilliers);
    QString resultat = entiere;
    if (!decimales.isEmpty())
        resultat += d.separateurDecimal + decimales;
    if (arrondi < 0)
        resultat.prepend(u'-');
    return resultat;
}
