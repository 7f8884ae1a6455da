/*
 * Turns the JSON rights catalogue into modules and rights kept in file order, and answers which
 * keys it holds. chargerCatalogueDroits hands the asset's bytes to lireCatalogueDroits, which
 * checks while it builds and throws at the first problem, so a caller gets a whole catalogue or
 * none. The lookups walk the nested lists again on each call and keep no index.
 */
#include "admin/services/catalogue_droits.h"

#include "core/ecrans/assets.h"
#include "core/donnees/json_ordonne.h"

#include <QFile>
#include <QHash>

bool CatalogueDroits::contient(const QString& cle) const
{
    for (const ModuleDroits& m : modules)
        for (const DroitCatalogue& d : m.droits)
            if (d.cle == cle)
                return true;
    return false;
}

QStringList CatalogueDroits::cles() const
{
    QStringList l;
    for (const ModuleDroits& m : modules)
        for (const DroitCatalogue& d : m.droits)
            l.append(d.cle);
    return l;
}

QSet<QString> CatalogueDroits::ensembleCles() const
{
    const QStringList l = cles();
    // The order is lost here; a catalogue from lireCatalogueDroits loses no key, as duplicates
    // were refused.
    return QSet<QString>(l.cbegin(), l.cend());
}

namespace {

// Being noreturn, it ends the reading where it is called: the checks below need no return after
// it.
[[noreturn]] void invalide(const QString& raison)
{
    throw std::runtime_error(QStringLiteral("Catalogue des droits invalide : %1").arg(raison).toStdString());
}

} // namespace

CatalogueDroits lireCatalogueDroits(const QByteArray& json)
{
    ValeurJson racine;
    try {
        racine = lireJsonOrdonne(json);
    } catch (const ErreurJson& e) {
        invalide(QString::fromUtf8(e.what()));
    }
    if (!racine.estObjet())
        invalide(QStringLiteral("un objet de modules est attendu."));

    CatalogueDroits catalogue;
    QSet<QString> nomsModules;
    QHash<QString, QString> moduleDeCle;
    for (int i = 0; i < racine.taille(); ++i) {
        const QString& nom = racine.cles().at(i);
        const ValeurJson& droits = racine.element(i);
        if (!droits.estObjet())
            invalide(QStringLiteral("le module « %1 » n'est pas un objet.").arg(nom));
        if (nomsModules.contains(nom))
            invalide(QStringLiteral("le module « %1 » figure deux fois.").arg(nom));
        nomsModules.insert(nom);

        ModuleDroits module{nom, {}};
        for (int j = 0; j < droits.taille(); ++j) {
            const QString& cle = droits.cles().at(j);
            const auto deja = moduleDeCle.constFind(cle);
            // The map spans all modules: a key under "ventes" and again under "stock" is refused
            // with both names, twice under "ventes" with one. The arg call given several texts
            // fills the places in one pass, so a key containing %2 stays as written.
            if (deja != moduleDeCle.cend())
                invalide(deja.value() == nom
                             ? QStringLiteral("le droit « %1 » figure deux fois dans « %2 ».").arg(cle, nom)
                             : QStringLiteral("le droit « %1 » figure dans « %2 » et dans « %3 ».").arg(cle, deja.value(), nom));
            moduleDeCle.insert(cle, nom);
            module.droits.append({cle, droits.element(j).enTexte()});
        }
        catalogue.modules.append(module);
    }
    return catalogue;
}

CatalogueDroits chargerCatalogueDroits()
{
    QFile f(cheminAsset(QStringLiteral("assets/permissions.json")));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Catalogue des droits introuvable : %1").arg(f.fileName()).toStdString());
    return lireCatalogueDroits(f.readAll());
}
