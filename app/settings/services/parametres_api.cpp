/*
 * Keeps one workstation's API settings: turns them into JSON text and back, picks the address and
 * key of the active environment, and checks typed values before they are stored.
 * DepotParametresApi carries the record to and from the secure store, reading through depuisJson
 * and writing through versTexteJson, which share one set of member names. Saving from the settings
 * screen validates first, then loads the stored record, replaces its FNE fields and writes the
 * whole record back.
 */
#include "settings/services/parametres_api.h"

#include "core/donnees/erreur_metier.h"
#include "settings/outils_reglages.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QUrl>
#include <stdexcept>

namespace {

// These names are the stored format. Renaming one makes the value already saved under the old name
// read as missing, hence as empty or as the default.
const QString cleEnvironnement = QStringLiteral("fne_environnement");
const QString cleMode = QStringLiteral("fne_mode_declenchement");
const QString cleUrlTest = QStringLiteral("fne_api_url_test");
const QString cleCleTest = QStringLiteral("fne_api_key_test");
const QString cleUrlProduction = QStringLiteral("fne_api_url_production");
const QString cleCleProduction = QStringLiteral("fne_api_key_production");
const QString cleUrlCommande = QStringLiteral("url_commande_client");

// Missing and null both give a null string, which depuisJson then treats as empty or as the
// default choice. A number or an object throws instead, and charger answers that with a wholly
// default record, not just one default member.
QString lireMembre(const QJsonObject& o, const QString& cle)
{
    const QJsonValue v = o.value(cle);
    if (v.isUndefined() || v.isNull())
        return QString();
    if (!v.isString())
        throw std::invalid_argument("membre " + cle.toStdString() + " : texte attendu");
    return v.toString();
}

// QJsonDocument writes only an array or an object at top level, so the text is wrapped in a
// one-element array and the two brackets are cut off. Qt thus does the escaping: a"b becomes
// ["a\"b"], then "a\"b".
QString texteJson(const QString& s)
{
    const QByteArray tableau = QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(tableau.mid(1, tableau.size() - 2));
}

} // namespace

bool ParametresApi::estProduction() const
{
    return environnement == u"production";
}

std::optional<QString> ParametresApi::urlActive() const
{
    // Trimming comes first, so that a space after the final slash does not hide it: "h/api/ "
    // gives "h/api". Only one slash is removed, and "/" alone ends up empty, which counts as no
    // address.
    QString u = (estProduction() ? urlProduction : urlTest).trimmed();
    if (u.endsWith(u'/'))
        u.chop(1);
    if (u.isEmpty())
        return std::nullopt;
    return u;
}

std::optional<QString> ParametresApi::cleActive() const
{
    const QString c = (estProduction() ? cleProduction : cleTest).trimmed();
    if (c.isEmpty())
        return std::nullopt;
    return c;
}

// Both parts must belong to the active environment: a complete test pair does not count while
// production is selected.
bool ParametresApi::estConfiguree() const
{
    return urlActive().has_value() && cleActive().has_value();
}

ParametresApi ParametresApi::depuisJson(const QJsonObject& o)
{
    ParametresApi p;
    // Any text other than the exact word "production" means test, so a missing or misspelt value
    // cannot switch the workstation to production. The trigger mode falls back to "auto" in the
    // same way.
    p.environnement = lireMembre(o, cleEnvironnement) == u"production" ? QStringLiteral("production")
                                                                        : QStringLiteral("test");
    p.modeDeclenchement = lireMembre(o, cleMode) == u"manuel" ? QStringLiteral("manuel") : QStringLiteral("auto");
    p.urlTest = lireMembre(o, cleUrlTest);
    p.cleTest = lireMembre(o, cleCleTest);
    p.urlProduction = lireMembre(o, cleUrlProduction);
    p.cleProduction = lireMembre(o, cleCleProduction);
    p.urlCommandeClient = lireMembre(o, cleUrlCommande);
    return p;
}

QList<std::pair<QString, QString>> ParametresApi::versJson() const
{
    return {{cleEnvironnement, environnement}, {cleMode, modeDeclenchement},
            {cleUrlTest, urlTest},             {cleCleTest, cleTest},
            {cleUrlProduction, urlProduction}, {cleCleProduction, cleProduction},
            {cleUrlCommande, urlCommandeClient}};
}

QString ParametresApi::versTexteJson() const
{
    // A QJsonObject would sort its members by name; joining them by hand keeps the order of
    // versJson.
    QStringList membres;
    for (const auto& [cle, valeur] : versJson())
        membres << texteJson(cle) + u':' + texteJson(valeur);
    return u'{' + membres.join(u',') + u'}';
}

ParametresApi ParametresApi::avecUrlCommandeClient(const QString& adresse) const
{
    ParametresApi p = *this;
    p.urlCommandeClient = adresse;
    return p;
}

ParametresApi DepotParametresApi::charger() const
{
    try {
        const std::optional<QString> texte = stockage_.lire(cleParametresApi);
        if (!texte)
            return {};
        QJsonParseError erreur;
        const QJsonDocument doc = QJsonDocument::fromJson(texte->toUtf8(), &erreur);
        if (erreur.error != QJsonParseError::NoError || !doc.isObject())
            return {};
        return ParametresApi::depuisJson(doc.object());
    } catch (...) {
        // This also covers a failure of the store itself and the exception from lireMembre, so
        // callers get a usable record in each case.
        return {};
    }
}

void DepotParametresApi::enregistrerParametresApi(const ParametresApi& parametres)
{
    stockage_.ecrire(cleParametresApi, parametres.versTexteJson());
}

std::optional<QString> verifierUrlApi(const QString& adresse)
{
    const QString t = adresse.trimmed();
    // An empty address is allowed so that one environment can be left unset; urlActive then gives
    // none for it.
    if (t.isEmpty())
        return std::nullopt;
    const QUrl url(t, QUrl::StrictMode);
    const QString schema = url.scheme().toLower();
    // isValid alone is not enough: "serveur/api" is a valid relative URL, but has neither scheme
    // nor host.
    if (!url.isValid() || (schema != u"https" && schema != u"http") || url.host().isEmpty())
        return QStringLiteral("URL invalide (https://...)");
    return std::nullopt;
}

QString enregistrerParametresFne(DepotParametresApi& depot, const ParametresApi& saisie)
{
    reglages::exigerGroupeSysteme();
    // Both addresses are checked whichever environment is chosen, so a malformed test address also
    // blocks saving in production.
    for (const QString* adresse : {&saisie.urlTest, &saisie.urlProduction})
        if (const auto refus = verifierUrlApi(*adresse))
            throw ErreurMetier(*refus);
    const bool production = saisie.environnement == u"production";
    const QString urlProduction = saisie.urlProduction.trimmed();
    // The scheme as parsed, whatever its case: only https reaches production.
    if (production && !urlProduction.isEmpty()
        && QUrl(urlProduction, QUrl::StrictMode).scheme().toLower() != u"https")
        throw ErreurMetier(QStringLiteral("La production doit utiliser https."));

    ParametresApi p = depot.charger();
    p.environnement = production ? QStringLiteral("production") : QStringLiteral("test");
    p.modeDeclenchement = saisie.modeDeclenchement == u"manuel" ? QStringLiteral("manuel") : QStringLiteral("auto");
    p.urlTest = saisie.urlTest.trimmed();
    p.cleTest = saisie.cleTest.trimmed();
    p.urlProduction = urlProduction;
    p.cleProduction = saisie.cleProduction.trimmed();
    depot.enregistrerParametresApi(p);
    return QStringLiteral("Paramètres FNE enregistrés sur ce poste.");
}

QString masquerCle(const QString& cle)
{
    return QString(longueur(cle), QChar(0x2022));
}
