/*
 * Writes numbers, sizes, dates, month and day names and audit codes as text for the interface. The
 * language is asked for at each call, so a text built after a language change follows it. Sizes go
 * through the number formatter, and month and day names through one locale chosen from the
 * interface language. Audit codes are first looked up whole in a table of French labels, which are
 * then translated; a code not found there is split into words and given its accents, without
 * translation.
 */
#include "core/valeurs/formats_affichage.h"

#include "core/langue/traduction.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>

QString formaterNombre(double valeur, int decimales)
{
    // The sign is left out until the rounded digits are known. A negative number of decimals
    // counts as 0.
    QString t = QString::number(std::abs(valeur), 'f', qMax(0, decimales));
    const qsizetype point = t.indexOf(u'.');
    QString entier = point < 0 ? t : t.left(point);
    const QString fraction = point < 0 ? QString() : t.mid(point + 1);
    const bool anglais = estAnglais();
    const QChar milliers = anglais ? QChar(u',') : QChar(0x202F);
    // Goes from right to left so that an insertion does not shift the positions still to come:
    // "1234567" takes a separator at 4, then at 1.
    for (qsizetype i = entier.size() - 3; i > 0; i -= 3)
        entier.insert(i, milliers);
    QString r = entier;
    if (!fraction.isEmpty())
        r += (anglais ? u'.' : u',') + fraction;
    // With no digit from 1 to 9 left, the rounded value is zero and the minus is dropped: -0.04
    // with one decimal gives "0,0" in French, not "-0,0".
    const bool nul = QString(r).remove(QRegularExpression(QStringLiteral("[^1-9]"))).isEmpty();
    return valeur < 0 && !nul ? u'-' + r : r;
}

QString formaterOctets(qint64 octets)
{
    const bool anglais = estAnglais();
    // Below 1024 the count is exact, so it is written whole, without a decimal.
    if (octets < 1024)
        return QString::number(octets) + (anglais ? QStringLiteral(" B") : QStringLiteral(" o"));
    static const char* const fr[] = {"Ko", "Mo", "Go", "To"};
    static const char* const en[] = {"KB", "MB", "GB", "TB"};
    double v = double(octets) / 1024.0;
    int u = 0;
    // Stops at the last unit of the tables, so u stays a valid index and larger sizes remain in
    // "To". 5368709120 bytes start as 5242880 Ko, become 5120 Mo, then 5 Go (u = 2).
    while (v >= 1024.0 && u < 3) {
        v /= 1024.0;
        ++u;
    }
    return formaterNombre(v, 1) + u' ' + QString::fromLatin1(anglais ? en[u] : fr[u]);
}

// The trimmed length picks the reading: 10 characters for a day, 7 for a month, other lengths for
// a date and time. A text that does not read comes back as received, outer blanks included.
QString formaterMoment(const QString& iso)
{
    // The interface language's order of day and month, as the date field writes it.
    const QString jour = estAnglais() ? QStringLiteral("MM/dd/yyyy") : QStringLiteral("dd/MM/yyyy");
    const QString t = iso.trimmed();
    if (t.size() == 10) {
        const QDate d = QDate::fromString(t, Qt::ISODate);
        return d.isValid() ? d.toString(jour) : iso;
    }
    if (t.size() == 7) {
        const QDate d = QDate::fromString(t, QStringLiteral("yyyy-MM"));
        return d.isValid() ? d.toString(QStringLiteral("MM/yyyy")) : iso;
    }
    // Nineteen characters hold the date and the time to the second; a fraction or a zone suffix is
    // cut off. No zone conversion takes place: "2026-12-26T17:04:05Z" shows 17:04.
    QString normal = t.left(19);
    normal.replace(u'T', u' ');
    const QDateTime m = QDateTime::fromString(normal, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (m.isValid())
        return m.toString(jour + QStringLiteral(" HH:mm"));
    // Second try for a time without seconds: "2026-12-26 17:04" fails the pattern above and fits
    // this one.
    const QDateTime court = QDateTime::fromString(normal.left(16), QStringLiteral("yyyy-MM-dd HH:mm"));
    return court.isValid() ? court.toString(jour + QStringLiteral(" HH:mm")) : iso;
}

namespace {

// A stored code in words, with the accents codes leave out ("ecriture_manuelle_creee" → "Écriture manuelle créée").
QString motsDuCode(const QString& code)
{
    // Keys are single lower-case words matched exactly, so each inflected form needs its own entry
    // ("annule", "annulee"). A word spelled the same with and without accents needs none.
    static const QHash<QString, QString> accents = {
        {QStringLiteral("actualise"), QStringLiteral("actualisé")}, {QStringLiteral("affecte"), QStringLiteral("affecté")},
        {QStringLiteral("ajoute"), QStringLiteral("ajouté")}, {QStringLiteral("ajoutee"), QStringLiteral("ajoutée")},
        {QStringLiteral("annule"), QStringLiteral("annulé")}, {QStringLiteral("annulee"), QStringLiteral("annulée")},
        {QStringLiteral("apres"), QStringLiteral("après")}, {QStringLiteral("approvisionne"), QStringLiteral("approvisionné")},
        {QStringLiteral("cedee"), QStringLiteral("cédée")}, {QStringLiteral("cloture"), QStringLiteral("clôture")},
        {QStringLiteral("cloturee"), QStringLiteral("clôturée")}, {QStringLiteral("complement"), QStringLiteral("complément")},
        {QStringLiteral("comptabilisee"), QStringLiteral("comptabilisée")},
        {QStringLiteral("comptabilisees"), QStringLiteral("comptabilisées")},
        {QStringLiteral("comptabilite"), QStringLiteral("comptabilité")}, {QStringLiteral("conserve"), QStringLiteral("conservé")},
        {QStringLiteral("couts"), QStringLiteral("coûts")}, {QStringLiteral("cree"), QStringLiteral("créé")},
        {QStringLiteral("creee"), QStringLiteral("créée")}, {QStringLiteral("creation"), QStringLiteral("création")},
        {QStringLiteral("debloque"), QStringLiteral("débloqué")}, {QStringLiteral("declaration"), QStringLiteral("déclaration")},
        {QStringLiteral("declaree"), QStringLiteral("déclarée")}, {QStringLiteral("demande"), QStringLiteral("demandé")},
        {QStringLiteral("depense"), QStringLiteral("dépense")}, {QStringLiteral("desactive"), QStringLiteral("désactivé")},
        {QStringLiteral("ecart"), QStringLiteral("écart")}, {QStringLiteral("echouee"), QStringLiteral("échouée")},
        {QStringLiteral("ecriture"), QStringLiteral("écriture")}, {QStringLiteral("effectue"), QStringLiteral("effectué")},
        {QStringLiteral("encaisse"), QStringLiteral("encaissé")}, {QStringLiteral("encaissee"), QStringLiteral("encaissée")},
        {QStringLiteral("enregistre"), QStringLiteral("enregistré")}, {QStringLiteral("enregistree"), QStringLiteral("enregistrée")},
        {QStringLiteral("enregistres"), QStringLiteral("enregistrés")}, {QStringLiteral("equipe"), QStringLiteral("équipe")},
        {QStringLiteral("expirees"), QStringLiteral("expirées")}, {QStringLiteral("generale"), QStringLiteral("générale")},
        {QStringLiteral("genere"), QStringLiteral("généré")}, {QStringLiteral("groupee"), QStringLiteral("groupée")},
        {QStringLiteral("meme"), QStringLiteral("même")}, {QStringLiteral("modele"), QStringLiteral("modèle")},
        {QStringLiteral("modeles"), QStringLiteral("modèles")}, {QStringLiteral("modifie"), QStringLiteral("modifié")},
        {QStringLiteral("modifiee"), QStringLiteral("modifiée")}, {QStringLiteral("operation"), QStringLiteral("opération")},
        {QStringLiteral("payee"), QStringLiteral("payée")}, {QStringLiteral("planifiee"), QStringLiteral("planifiée")},
        {QStringLiteral("preparation"), QStringLiteral("préparation")},
        {QStringLiteral("proprietaire"), QStringLiteral("propriétaire")}, {QStringLiteral("reactive"), QStringLiteral("réactivé")},
        {QStringLiteral("receptionne"), QStringLiteral("réceptionné")}, {QStringLiteral("recrees"), QStringLiteral("recréés")},
        {QStringLiteral("refuse"), QStringLiteral("refusé")}, {QStringLiteral("refusee"), QStringLiteral("refusée")},
        {QStringLiteral("reinitialises"), QStringLiteral("réinitialisés")}, {QStringLiteral("rejete"), QStringLiteral("rejeté")},
        {QStringLiteral("resiliee"), QStringLiteral("résiliée")}, {QStringLiteral("restituee"), QStringLiteral("restituée")},
        {QStringLiteral("retire"), QStringLiteral("retiré")}, {QStringLiteral("reunion"), QStringLiteral("réunion")},
        {QStringLiteral("separation"), QStringLiteral("séparation")}, {QStringLiteral("supprime"), QStringLiteral("supprimé")},
        {QStringLiteral("supprimee"), QStringLiteral("supprimée")}, {QStringLiteral("tache"), QStringLiteral("tâche")},
        {QStringLiteral("tresorerie"), QStringLiteral("trésorerie")}, {QStringLiteral("valide"), QStringLiteral("validé")},
        {QStringLiteral("validee"), QStringLiteral("validée")}, {QStringLiteral("valides"), QStringLiteral("validés")},
        {QStringLiteral("versee"), QStringLiteral("versée")},
    };
    // Empty parts are skipped so that a doubled, leading or trailing underscore adds no extra
    // blank.
    QStringList mots = code.split(u'_', Qt::SkipEmptyParts);
    for (QString& m : mots)
        m = accents.value(m, m);
    QString texte = mots.join(u' ');
    // A code that is empty or made of underscores gives an empty text, which has no first letter
    // to raise.
    if (!texte.isEmpty())
        texte[0] = texte.at(0).toUpper();
    return texte;
}

} // namespace

QString libelleActionAudit(const QString& code)
{
    // Whole codes come first because words alone would lose the small linking words:
    // "creation_configuration" would read "Création configuration". The table keeps the French
    // text and traduire runs at each call, so the table does not depend on the language in force
    // when it was built.
    static const QHash<QString, QString> libelles = {
        {QStringLiteral("creation"), QStringLiteral("Création")},
        {QStringLiteral("modification"), QStringLiteral("Modification")},
        {QStringLiteral("suppression"), QStringLiteral("Suppression")},
        {QStringLiteral("creation_configuration"), QStringLiteral("Création de la configuration")},
        {QStringLiteral("modification_configuration"), QStringLiteral("Modification de la configuration")},
        {QStringLiteral("restauration"), QStringLiteral("Restauration")},
        {QStringLiteral("restauration_echouee"), QStringLiteral("Restauration échouée")},
    };
    if (const auto i = libelles.constFind(code); i != libelles.cend())
        return traduire(i.value());
    return motsDuCode(code);
}

const QHash<QString, QString>& libellesModulesAudit()
{
    // Built at the first call and constant afterwards, so the returned reference, and the
    // iterators libelleModuleAudit takes from two separate calls, belong to the same table.
    static const QHash<QString, QString> libelles = {
        {QStringLiteral("comptabilite"), QStringLiteral("Comptabilité")},
        {QStringLiteral("resto"), QStringLiteral("Restaurant")},
        {QStringLiteral("immobilier"), QStringLiteral("Immobilier")},
        {QStringLiteral("paie"), QStringLiteral("Paie")},
        {QStringLiteral("caisse"), QStringLiteral("Caisse")},
        {QStringLiteral("budgets"), QStringLiteral("Budgets")},
        {QStringLiteral("objectifs"), QStringLiteral("Objectifs")},
        {QStringLiteral("versements"), QStringLiteral("Versements")},
        {QStringLiteral("backups"), QStringLiteral("Sauvegardes")},
        {QStringLiteral("moteur_prix"), QStringLiteral("Moteur de prix")},
        {QStringLiteral("centres_couts"), QStringLiteral("Centres de coûts")},
        {QStringLiteral("brouillard_caisse"), QStringLiteral("Brouillard de caisse")},
        {QStringLiteral("tresorerie_generale"), QStringLiteral("Trésorerie générale")},
    };
    return libelles;
}

QString libelleModuleAudit(const QString& code)
{
    if (const auto i = libellesModulesAudit().constFind(code); i != libellesModulesAudit().cend())
        return traduire(i.value());
    return motsDuCode(code);
}

namespace {

// Chosen from the interface language rather than the system's locale, so names match the rest of
// the screen on a workstation set to another language.
QLocale localeInterface()
{
    return estAnglais() ? QLocale(QLocale::English, QLocale::UnitedStates) : QLocale(QLocale::French, QLocale::France);
}

QString capitalise(QString nom)
{
    // An empty name is possible: QLocale returns one for a month or day number out of range.
    if (!nom.isEmpty())
        nom[0] = nom[0].toUpper();
    return nom;
}

QString nomMoisLocal(int mois, QLocale::FormatType format)
{
    // The standalone form is the one for a name shown by itself; formaterMoisEnLettres uses
    // monthName, the form meant to stand within a date, and leaves its capitals as the locale has
    // them.
    return capitalise(localeInterface().standaloneMonthName(mois, format));
}

} // namespace

QString nomJourCourt(int jour)
{
    QString nom = capitalise(localeInterface().standaloneDayName(jour, QLocale::ShortFormat));
    // French short day names come with a dot ("lun."), removed here; short month names keep
    // theirs.
    if (nom.endsWith(u'.'))
        nom.chop(1);
    return nom;
}

QString nomMois(int mois) { return nomMoisLocal(mois, QLocale::LongFormat); }

QString formaterMoisEnLettres(const QString& iso)
{
    const QString t = iso.trimmed();
    // Any other length gives an invalid date, which makes the next line return the text as
    // received.
    const QDate d = t.size() == 7 ? QDate::fromString(t, QStringLiteral("yyyy-MM")) : QDate();
    return d.isValid() ? localeInterface().monthName(d.month(), QLocale::LongFormat) + u' ' + QString::number(d.year()) : iso;
}

QString nomMoisCourt(int mois) { return nomMoisLocal(mois, QLocale::ShortFormat); }
