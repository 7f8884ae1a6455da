#include "core/valeurs/formats_affichage.h"

#include "core/langue/traduction.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>

QString formaterNombre(double valeur, int decimales)
{
    QString t = QString::number(std::abs(valeur), 'f', qMax(0, decimales));
    const qsizetype point = t.indexOf(u'.');
    QString entier = point < 0 ? t : t.left(point);
    const QString fraction = point < 0 ? QString() : t.mid(point + 1);
    const bool anglais = estAnglais();
    const QChar milliers = anglais ? QChar(u',') : QChar(0x202F);
    for (qsizetype i = entier.size() - 3; i > 0; i -= 3)
        entier.insert(i, milliers);
    QString r = entier;
    if (!fraction.isEmpty())
        r += (anglais ? u'.' : u',') + fraction;
    const bool nul = QString(r).remove(QRegularExpression(QStringLiteral("[^1-9]"))).isEmpty();
    return valeur < 0 && !nul ? u'-' + r : r;
}

QString formaterOctets(qint64 octets)
{
    const bool anglais = estAnglais();
    if (octets < 1024)
        return QString::number(octets) + (anglais ? QStringLiteral(" B") : QStringLiteral(" o"));
    static const char* const fr[] = {"Ko", "Mo", "Go", "To"};
    static const char* const en[] = {"KB", "MB", "GB", "TB"};
    double v = double(octets) / 1024.0;
    int u = 0;
    while (v >= 1024.0 && u < 3) {
        v /= 1024.0;
        ++u;
    }
    return formaterNombre(v, 1) + u' ' + QString::fromLatin1(anglais ? en[u] : fr[u]);
}

QString formaterMoment(const QString& iso)
{
    const QString t = iso.trimmed();
    if (t.size() == 10) {
        const QDate d = QDate::fromString(t, Qt::ISODate);
        return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : iso;
    }
    QString normal = t.left(19);
    normal.replace(u'T', u' ');
    const QDateTime m = QDateTime::fromString(normal, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (m.isValid())
        return m.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    const QDateTime court = QDateTime::fromString(normal.left(16), QStringLiteral("yyyy-MM-dd HH:mm"));
    return court.isValid() ? court.toString(QStringLiteral("dd/MM/yyyy HH:mm")) : iso;
}

QString libelleActionAudit(const QString& code)
{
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
    QString mots = code;
    mots.replace(u'_', u' ');
    if (!mots.isEmpty())
        mots[0] = mots.at(0).toUpper();
    return mots;
}

namespace {

QString nomMoisLocal(int mois, QLocale::FormatType format)
{
    const QLocale locale = estAnglais() ? QLocale(QLocale::English, QLocale::UnitedStates) : QLocale(QLocale::French, QLocale::France);
    QString nom = locale.standaloneMonthName(mois, format);
    if (!nom.isEmpty())
        nom[0] = nom[0].toUpper();
    return nom;
}

} // namespace

QString nomMois(int mois) { return nomMoisLocal(mois, QLocale::LongFormat); }

QString nomMoisCourt(int mois) { return nomMoisLocal(mois, QLocale::ShortFormat); }
