/*
 * Lists, adds, switches and deletes VAT and ARSI rates. Typed rates of both kinds go through
 * lireTauxSaisi, and stored rows of both through lireTaux, so the two share one form, a whole
 * percentage kept as text in libelle. Only VAT rates have an active flag and a check against
 * products. Adding and switching a VAT rate run in a transaction, while the ARSI changes are
 * single statements.
 */
#include "settings/services/service_societe.h"

#include "core/donnees/erreur_metier.h"
#include "settings/outils_reglages.h"

#include <cmath>

using namespace reglages;

namespace {

const QString tvaIntrouvable = QStringLiteral("Taux de TVA introuvable.");
const QString droitOngletTaxes = QStringLiteral("tva.view|societe.view");

// avecActif is false for ARSI, whose query selects no actif column; those rates are then reported
// as active without reading it.
QList<TauxTaxe> lireTaux(const Lignes& lignes, bool avecActif)
{
    QList<TauxTaxe> taux;
    for (const Ligne& l : lignes)
        taux.append({lireEntier(l.valeur(u"id")), lireEntier(l.valeur(u"libelle")),
                     !avecActif || l.valeur(u"actif") == QStringLiteral("1")});
    return taux;
}

} // namespace

// The checks run from coarse to fine, so the message names the first real problem: blank, not a
// number, out of range, not whole. Both 0 and 100 are accepted.
qint64 lireTauxSaisi(const QString& texte, const QString& type)
{
    QString t = texte.trimmed();
    t.replace(u',', u'.');
    const QString debut = QStringLiteral("Le taux de ") + type;
    if (t.isEmpty())
        throw ErreurMetier(debut + QStringLiteral(" est obligatoire."));
    const std::optional<double> v = decimalOuNull(t);
    if (!v)
        throw ErreurMetier(debut + QStringLiteral(" doit être un nombre."));
    if (*v < 0 || *v > 100)
        throw ErreurMetier(debut + QStringLiteral(" doit être compris entre 0 et 100."));
    // "19,5" is read as 19.5, is within range and stops here, since trunc gives 19. With no
    // fraction left, the conversion below loses nothing.
    if (*v != std::trunc(*v))
        throw ErreurMetier(debut + QStringLiteral(" doit être un nombre entier."));
    return qint64(*v);
}

QList<TauxTaxe> ServiceSociete::listerTva()
{
    exigerDroit(droitOngletTaxes);
    return lireTaux(base_.requete(QStringLiteral("SELECT id, libelle, actif FROM tvas ORDER BY id")), true);
}

QList<TauxTaxe> ServiceSociete::listerArsi()
{
    exigerDroit(droitOngletTaxes);
    return lireTaux(base_.requete(QStringLiteral("SELECT id, libelle FROM arsis ORDER BY id")), false);
}

QString ServiceSociete::ajouterTva(const QString& texte)
{
    exigerDroit(QStringLiteral("tva.create"));
    const qint64 taux = lireTauxSaisi(texte, QStringLiteral("TVA"));
    // The text is rebuilt from the number, not taken from the form, so " 20 " and "20" both give
    // the libelle "20" and the code "TVA20".
    const QString libelle = QString::number(taux);
    const QString existe = QStringLiteral("Ce taux de TVA existe déjà.");
    refuserDoublon(existe, [&] {
        transactionRejouable(base_, [&](ConnexionTransaction& cx) {
            // Finds an existing rate whether or not it is active. The same message goes to
            // refuserDoublon, so the user reads one wording however the duplicate comes to light.
            if (!cx.executer(QStringLiteral("SELECT id FROM tvas WHERE libelle = :l LIMIT 1"), {{"l", libelle}}).lignes.isEmpty())
                throw ErreurMetier(existe);
            cx.executer(QStringLiteral("INSERT INTO tvas (code, libelle, actif, created_at, updated_at) "
                                       "VALUES (:c, :l, 1, NOW(), NOW())"),
                        {{"c", QStringLiteral("TVA") + libelle}, {"l", libelle}});
        });
    });
    return QStringLiteral("Taux de TVA ajouté.");
}

QString ServiceSociete::basculerTva(const TauxTaxe& taux)
{
    exigerDroit(QStringLiteral("tva.edit"));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        cx.executer(QStringLiteral("UPDATE tvas SET actif = :a, updated_at = NOW() WHERE id = :id"),
                    {{"a", !taux.actif}, {"id", taux.id}});
        // This second read does two jobs: an empty result shows that the rate no longer exists,
        // and otherwise the message follows the value stored.
        const Lignes l = cx.executer(QStringLiteral("SELECT actif FROM tvas WHERE id = :id"), {{"id", taux.id}}).lignes;
        if (l.isEmpty())
            throw ErreurMetier(tvaIntrouvable);
        return l.first().valeur(u"actif") == QStringLiteral("1") ? QStringLiteral("Taux de TVA activé.")
                                                                 : QStringLiteral("Taux de TVA désactivé.");
    });
}

QString ServiceSociete::supprimerTva(const TauxTaxe& taux)
{
    exigerDroit(QStringLiteral("tva.delete"));
    if (base_.requete(QStringLiteral("SELECT id FROM tvas WHERE id = :id"), {{"id", taux.id}}).isEmpty())
        throw ErreurMetier(tvaIntrouvable);
    // Products hold the percentage itself, not the id of the rate: deleting 20 is refused as soon
    // as one product has tva = 20.
    if (!lignesSiTableExiste(base_, QStringLiteral("SELECT id FROM produits WHERE tva = :t LIMIT 1"), {{"t", taux.taux}})
             .isEmpty())
        throw ErreurMetier(QStringLiteral("Le taux de ") + QString::number(taux.taux)
                           + QStringLiteral(" % est déjà utilisé par des produits : désactivez-le au lieu de le supprimer."));
    // The rate may have gone since the first lookup; a count of zero then gives the same message
    // instead of a false success.
    if (base_.executer(QStringLiteral("DELETE FROM tvas WHERE id = :id"), {{"id", taux.id}}) == 0)
        throw ErreurMetier(tvaIntrouvable);
    return QStringLiteral("Taux de TVA supprimé.");
}

QString ServiceSociete::ajouterArsi(const QString& texte)
{
    exigerDroit(QStringLiteral("societe.edit"));
    const qint64 taux = lireTauxSaisi(texte, QStringLiteral("ARSI"));
    base_.executer(QStringLiteral("INSERT INTO arsis (libelle, created_at, updated_at) VALUES (:l, NOW(), NOW())"),
                   {{"l", QString::number(taux)}});
    return QStringLiteral("Taux ARSI ajouté.");
}

QString ServiceSociete::supprimerArsi(const TauxTaxe& taux)
{
    exigerDroit(QStringLiteral("societe.edit"));
    // The count of deleted rows serves as the existence check, so no query is needed beforehand.
    if (base_.executer(QStringLiteral("DELETE FROM arsis WHERE id = :id"), {{"id", taux.id}}) == 0)
        throw ErreurMetier(QStringLiteral("Taux ARSI introuvable."));
    return QStringLiteral("Taux ARSI supprimé.");
}
