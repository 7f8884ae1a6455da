/*
 * Gathers small steps that services share: checking rights, measuring text, turning optional
 * values into query parameters, building SQL fragments, sorting database errors by code and
 * pausing before a transaction is replayed. Refusals meant for the user leave as ErreurMetier, so
 * a caller that gets control back may go on. The replay counters are process-wide atomics, which
 * lets several threads update and read them at once.
 */
#include "core/donnees/outils_service.h"

#include <chrono>

#include "core/session/acteur.h"
#include "core/session/etat_session.h"
#include "core/donnees/lecture_valeurs.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>
#include <atomic>

void refuserDroit()
{
    throw ErreurMetier(QStringLiteral("Vous n'avez pas le droit d'effectuer cette action."));
}

UtilisateurActuel exigerDroit(const QString& droit)
{
    // Rights and account status as they are now, not as they were at login.
    std::optional<UtilisateurActuel> u = EtatSession::instance().utilisateurAJour();
    // A missing user is refused like a missing right. refuserDroit throws, so *u is reached only
    // when it is set.
    if (!u || !aLeDroit(*u, droit))
        refuserDroit();
    return std::move(*u);
}

qsizetype longueur(const QString& texte)
{
    qsizetype n = 0;
    for (qsizetype i = 0; i < texte.size(); ++i) {
        // A surrogate pair counts as one character, as MySQL counts it: a letter followed by an
        // emoji has size 3 but length 2. A lone surrogate counts as one.
        if (texte.at(i).isHighSurrogate() && i + 1 < texte.size() && texte.at(i + 1).isLowSurrogate())
            ++i;
        ++n;
    }
    return n;
}

void verifierLongueur(const QString& texte, qsizetype max, const QString& message)
{
    if (longueur(texte) > max)
        throw ErreurMetier(message);
}

std::optional<qint64> entierColonne(const Ligne& l, QStringView colonne)
{
    const auto v = l.valeur(colonne);
    if (!v)
        return std::nullopt;
    // Only NULL or an unknown column gives nothing; text that does not read as an integer gives 0.
    return lireEntier(*v);
}

QVariant parametre(const std::optional<QString>& v)
{
    // An empty text stays a text here, unlike in texteOuNul.
    return v ? QVariant(*v) : QVariant();
}

QVariant parametre(const std::optional<qint64>& v)
{
    return v ? QVariant::fromValue(*v) : QVariant();
}

QVariant texteOuNul(const QString& texte)
{
    return texte.isEmpty() ? QVariant() : QVariant(texte);
}

QVariant texteOuNul(const std::optional<QString>& texte)
{
    return texte ? texteOuNul(*texte) : QVariant();
}

QString listeIds(const QList<qint64>& ids)
{
    // An empty list gives an empty text, which MySQL refuses inside IN (), so a caller using it
    // there must handle that case first.
    QStringList l;
    for (const qint64 id : ids)
        l << QString::number(id);
    return l.join(u',');
}

QString motifContient(const QString& texte)
{
    QString r;
    r.reserve(texte.size() + 4);
    r += u'%';
    for (const QChar c : texte) {
        // 50%_a becomes %50\%\_a%. The backslash is escaped too, otherwise it would act on the
        // character after it.
        if (c == u'\\' || c == u'%' || c == u'_')
            r += u'\\';
        r += c;
    }
    r += u'%';
    return r;
}

bool estDoublon(const ErreurBaseDonnees& e)
{
    return e.code() == 1062;
}

QString indexEnDouble(const ErreurBaseDonnees& e)
{
    if (!estDoublon(e))
        return QString();
    // The pool's text names the index: "… (index « nom ») …".
    static const QRegularExpression cle(QStringLiteral("\\(index « ([^»]+) »\\)"));
    // Without a match captured(1) is a null string, the same answer as for an error that is not a
    // duplicate.
    return cle.match(QString::fromUtf8(e.what())).captured(1);
}

bool estParentAbsent(const ErreurBaseDonnees& e)
{
    return e.code() == 1452;
}

bool estTableAbsente(const ErreurBaseDonnees& e)
{
    return e.code() == 1146;
}

Lignes lignesSiTableExiste(BaseDonnees& base, const QString& sql, const QVariantMap& parametres)
{
    return siTableAbsente(Lignes(), [&] { return base.requete(sql, parametres); });
}

bool comptesTenus(BaseDonnees& base, const QString& table, const QStringList& declencheurs)
{
    // Filtered by table, the catalogue opens only that table's triggers.
    const Lignes l = base.requete(QStringLiteral("SELECT COUNT(*) AS n FROM information_schema.TRIGGERS WHERE EVENT_OBJECT_SCHEMA = DATABASE() "
                                                 "AND EVENT_OBJECT_TABLE = '")
                                  + table + QStringLiteral("' AND TRIGGER_NAME IN ('") + declencheurs.join(QStringLiteral("', '"))
                                  + QStringLiteral("')"));
    // COUNT(*) gives a row even when nothing matches. A name listed twice in declencheurs would be
    // counted once and miss this equality. When triggers are missing, a row in ventes_totaux_etat
    // is enough, and an absent table counts as no row.
    if (lireEntier(l.first().valeur(u"n")) == declencheurs.size())
        return true;
    return !lignesSiTableExiste(base, QStringLiteral("SELECT 1 FROM ventes_totaux_etat LIMIT 1")).isEmpty();
}

namespace {
std::atomic<qint64> rejeux{0};
std::atomic<qint64> serieMax{0};
} // namespace

void attendreAvantRejeu(int essai)
{
    ++rejeux;
    // Raises the maximum without a lock: a failed exchange reloads m, and the loop ends once the
    // stored value is at least essai.
    for (qint64 m = serieMax.load(); essai > m && !serieMax.compare_exchange_weak(m, essai);) {
    }
    // The bound doubles, then stops growing: 20, 40, then 80 from essai 3 on. The first replay
    // thus waits 2 to 21 ms, and the random part keeps transactions that collided from starting
    // again in step.
    const int plafond = 10 << qMin(essai, 3);
    QThread::msleep(2 + QRandomGenerator::global()->bounded(plafond));
}

qint64 nombreTransactionsRejouees() { return rejeux.load(); }
qint64 plusLongueSerieDeRejeux() { return serieMax.load(); }

qint64 horlogeRejeuxMs()
{
    // steady_clock does not follow changes to the system time, so the difference of two readings
    // is a true duration; one reading alone is not a date.
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
