/*
 * Reads, adds, edits and switches on or off the rows of `types_caisse`, turning each row into a
 * TypeCaisse. The four database operations start with exiger(), then check their input, then
 * write, and hand back a French sentence to show. Refusals of input leave as ErreurMetier, so a
 * caller gets either the success text or an exception. creer() and modifier() share
 * verifierChamps() and badgeOuDefaut(), which keeps both forms under the same limits.
 */
#include "settings/services/service_types_caisse.h"

#include "core/donnees/erreur_metier.h"
#include "core/session/etat_session.h"
#include "settings/outils_reglages.h"

#include <QRegularExpression>
#include <limits>

using namespace reglages;

namespace {

// Shared by the lookup before the insert and by refuserDoublon(), so a duplicate reads the same
// either way.
const QString codeExiste = QStringLiteral("Ce code existe déjà.");
const QString typeIntrouvable = QStringLiteral("Type de caisse introuvable.");

// A badge made of spaces counts as none: "  " gives "bg-secondary", " bg-info " gives "bg-info".
QString badgeOuDefaut(const QString& badge)
{
    const QString b = badge.trimmed();
    return b.isEmpty() ? QStringLiteral("bg-secondary") : b;
}

} // namespace

TypeCaisse TypeCaisse::depuisLigne(const Ligne& l)
{
    TypeCaisse t;
    t.id = lireEntier(l.valeur(u"id"));
    t.code = l.texte(u"code");
    t.libelle = l.texte(u"libelle");
    // Only a missing value takes the default; an empty string stored in the column is kept as it
    // is.
    t.badgeClass = l.valeur(u"badge_class").value_or(QStringLiteral("bg-secondary"));
    // Values arrive as text, so anything but "1", a missing value included, means inactive.
    t.actif = l.valeur(u"actif") == QStringLiteral("1");
    t.ordre = lireEntier(l.valeur(u"ordre"));
    return t;
}

void ServiceTypesCaisse::exiger()
{
    // The tab's own audience: the system group, SupperAdmin and holders of the right.
    const std::optional<UtilisateurActuel> u = EtatSession::instance().utilisateurAJour();
    // No current user is refused like a user without the right.
    if (!u || !(estGroupeSystemeExact(*u) || aLeDroit(*u, QStringLiteral("parametres.types_caisse.manage"))))
        refuserDroit();
}

QList<TypeCaisse> ServiceTypesCaisse::lister()
{
    exiger();
    QList<TypeCaisse> types;
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT * FROM types_caisse ORDER BY ordre, libelle")))
        types << TypeCaisse::depuisLigne(l);
    return types;
}

// Lengths are measured on the trimmed text, the same text that is later stored. No order at all
// passes, since each caller has its own fallback.
void ServiceTypesCaisse::verifierChamps(const QString& libelle, const QString& badge, std::optional<qint64> ordre)
{
    const QString l = libelle.trimmed();
    if (l.isEmpty())
        throw ErreurMetier(QStringLiteral("Le libellé est obligatoire."));
    verifierLongueur(l, 100, QStringLiteral("Le libellé est trop long (100 caractères maximum)."));
    verifierLongueur(badge.trimmed(), 40, QStringLiteral("La classe du badge est trop longue (40 caractères maximum)."));
    if (ordre && *ordre < 0)
        throw ErreurMetier(QStringLiteral("L'ordre ne peut pas être négatif."));
    // qint64 can carry more than an int: 2147483647 passes, 2147483648 is refused.
    if (ordre && *ordre > std::numeric_limits<int>::max())
        throw ErreurMetier(QStringLiteral("L'ordre est trop élevé."));
}

QString ServiceTypesCaisse::creer(const QString& code, const QString& libelle, const QString& badge,
                                  std::optional<qint64> ordre)
{
    exiger();
    const QString c = code.trimmed();
    if (c.isEmpty())
        throw ErreurMetier(QStringLiteral("Le code est obligatoire."));
    verifierLongueur(c, 30, QStringLiteral("Le code est trop long (30 caractères maximum)."));
    // ASCII only, so "épicerie" or "caisse 1" is refused while "caisse_1" passes. Static, so the
    // pattern is built once.
    static const QRegularExpression motif(QStringLiteral("^[A-Za-z0-9_-]+$"));
    if (!motif.match(c).hasMatch())
        throw ErreurMetier(QStringLiteral("Le code ne peut contenir que des lettres, chiffres, tirets et underscores."));
    verifierChamps(libelle, badge, ordre);
    // Lower-cased before both the lookup and the insert, so "Resto" collides with a stored
    // "resto".
    const QString codeBas = c.toLower();
    refuserDoublon(codeExiste, [&] {
        // The lookup, the choice of the order and the insert share one transaction. The body
        // changes nothing outside itself, so it can run again from the start.
        transactionRejouable(base_, [&](ConnexionTransaction& cx) {
            if (!cx.executer(QStringLiteral("SELECT id FROM types_caisse WHERE code = :c"), {{"c", codeBas}}).lignes.isEmpty())
                throw ErreurMetier(codeExiste);
            qint64 o = 0;
            if (ordre) {
                o = *ordre;
            } else {
                // An aggregate without GROUP BY returns one row even on an empty table, so first()
                // has a row to read. COALESCE then gives 0 and the first type gets order 1; with a
                // largest order of 7 the new one gets 8.
                const auto m = cx.executer(QStringLiteral("SELECT COALESCE(MAX(ordre), 0) AS m FROM types_caisse"));
                o = lireEntier(m.lignes.first().valeur(u"m")) + 1;
            }
            cx.executer(QStringLiteral("INSERT INTO types_caisse (code, libelle, badge_class, actif, ordre, created_at, updated_at) "
                                       "VALUES (:c, :l, :b, 1, :o, NOW(), NOW())"),
                        {{"c", codeBas}, {"l", libelle.trimmed()}, {"b", badgeOuDefaut(badge)}, {"o", o}});
        });
    });
    return QStringLiteral("Type de caisse ajouté.");
}

QString ServiceTypesCaisse::modifier(const TypeCaisse& type, const QString& libelle, const QString& badge,
                                     std::optional<qint64> ordre)
{
    exiger();
    verifierChamps(libelle, badge, ordre);
    // Without a given order, the one in the caller's copy is written back; it is not read again
    // from the table.
    const QVariantMap p{{"l", libelle.trimmed()}, {"b", badgeOuDefaut(badge)}, {"o", ordre.value_or(type.ordre)},
                        {"i", type.id}};
    const qint64 n = base_.executer(QStringLiteral("UPDATE types_caisse SET libelle = :l, badge_class = :b, ordre = :o, "
                                                   "updated_at = NOW() WHERE id = :i"),
                                    p);
    // Zero affected rows does not prove the type is gone: some databases count only the rows whose
    // values really changed. The second query tells an unchanged row from a missing one.
    if (n == 0 && base_.requete(QStringLiteral("SELECT id FROM types_caisse WHERE id = :i"), {{"i", type.id}}).isEmpty())
        throw ErreurMetier(typeIntrouvable);
    return QStringLiteral("Type de caisse modifié.");
}

QString ServiceTypesCaisse::basculerActif(const TypeCaisse& type)
{
    exiger();
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // The flip is done in SQL on the stored value, so an outdated `type.actif` in the caller's
        // copy has no effect.
        cx.executer(QStringLiteral("UPDATE types_caisse SET actif = NOT actif, updated_at = NOW() WHERE id = :i"),
                    {{"i", type.id}});
        const Lignes l =
            cx.executer(QStringLiteral("SELECT libelle, actif FROM types_caisse WHERE id = :i"), {{"i", type.id}}).lignes;
        // On an unknown id the UPDATE touches nothing without failing; this read is what reveals
        // it.
        if (l.isEmpty())
            throw ErreurMetier(typeIntrouvable);
        const bool actif = l.first().valeur(u"actif") == QStringLiteral("1");
        return QStringLiteral("Type « ") + l.first().texte(u"libelle")
            + (actif ? QStringLiteral(" » activé.") : QStringLiteral(" » désactivé."));
    });
}
