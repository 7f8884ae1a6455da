/*
 * Lists, creates, edits and soft-deletes user groups, and converts their rights between the JSON
 * column and a list of keys. Each public operation on groups first requires its own right; the
 * writing ones then check the input and work inside a transaction, where a refusal thrown as
 * ErreurMetier cancels the whole change. Editing and deleting judge the group by its stored row,
 * not by the line the screen passes, which may be out of date. The catalogue of known rights is
 * loaded once and shared under a mutex.
 */
#include "admin/services/service_groupes.h"

#include "admin/services/droits_administration.h"
#include "core/donnees/outils_service.h"
#include "core/donnees/references.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/json_ordonne.h"
#include "core/donnees/lecture_valeurs.h"

#include <QSet>


namespace {

[[noreturn]] void refuser(const char* message)
{
    throw ErreurMetier(QString::fromUtf8(message));
}

// Keeps the first occurrence and the order: a, b, a gives a, b. The set only speeds up the lookup.
QStringList sansDoublons(const QStringList& droits)
{
    QStringList r;
    QSet<QString> vus;
    for (const QString& d : droits) {
        if (!vus.contains(d)) {
            vus.insert(d);
            r << d;
        }
    }
    return r;
}

// Expects a name already trimmed by the caller, so that one made of blanks counts as empty.
void verifierNom(const QString& nom)
{
    if (nom.isEmpty())
        refuser("Le nom est obligatoire.");
    if (longueur(nom) > ServiceGroupes::longueurMaxNom)
        refuser("Le nom est trop long.");
}

void verifierDescription(const QString& description)
{
    // The column's limit is in bytes, not characters: 40000 times "é" makes 80000 bytes in UTF-8
    // and is refused.
    if (description.toUtf8().size() > 65535) // TEXT column
        refuser("La description est trop longue (65535 octets maximum).");
}

// There is no filter on deleted_at, so a soft-deleted group counts as long as its row keeps the
// name. A new group passes 0 as saufId, which excludes no row.
bool nomPris(ConnexionTransaction& c, const QString& nom, qint64 saufId)
{
    return !c.executer(QStringLiteral("SELECT id FROM `groups` WHERE name = :n AND id != :id LIMIT 1"),
                       {{QStringLiteral("n"), nom}, {QStringLiteral("id"), saufId}}).lignes.isEmpty();
}

// Granting: `accordes` are the keys the group gains (all of them for a new
// group); `verifies` the keys the user must hold himself.
void verifierOctroi(const UtilisateurConnecte& u, const QStringList& accordes, const QStringList& verifies)
{
    if (estAdministrateurSysteme(u))
        return;
    // Looks at the keys gained only: a group that already has system.all may keep it, subject to
    // the loop below.
    if (accordes.contains(droitTousLesDroits))
        refuser("Seul un administrateur système peut accorder le droit system.all.");
    for (const QString& cle : verifies) {
        // system.all can reach this point only when the group already had it and is the user's
        // own. peutAccorderDroit would refuse that key to any non-administrator, so here it is
        // enough that he holds it himself.
        const bool detenu = cle == droitTousLesDroits ? u.droits.contains(cle) : peutAccorderDroit(u, cle);
        if (!detenu)
            refuser("Impossible d'ajouter une permission que vous ne possédez pas.");
    }
}

// nomPris alone cannot settle two simultaneous saves: both may find the name free. The unique
// index then rejects the second, and this wrapper turns that error into the same message; any
// other database error passes through unchanged.
template <class F> auto refuserNomEnDouble(F&& f)
{
    try {
        return f();
    } catch (const ErreurBaseDonnees& e) {
        if (indexEnDouble(e) == QLatin1String("groups_name_unique"))
            refuser("Un groupe porte déjà ce nom.");
        throw;
    }
}

struct GroupeStocke {
    QString nom;
    QStringList droits;
};

// Must run inside the transaction that writes: the row lock lasts until its end, so the rights
// compared are those the update replaces. A missing or soft-deleted group is refused.
GroupeStocke verrouillerGroupe(ConnexionTransaction& c, qint64 id)
{
    const Lignes l = c.executer(QStringLiteral("SELECT name, permissions FROM `groups` WHERE id = :id AND deleted_at IS NULL FOR UPDATE"),
                                {{QStringLiteral("id"), id}}).lignes;
    if (l.isEmpty())
        refuser("Groupe introuvable.");
    return {l.first().texte(u"name"), lireEnsembleDroits(l.first().valeur(u"permissions"))};
}

} // namespace

// Anything that is not a JSON array (null, empty text, malformed JSON, an object) yields no rights
// rather than an error, so a damaged column takes rights away and a list of groups still loads.
QStringList lireEnsembleDroits(const std::optional<QString>& permissions)
{
    if (!permissions || permissions->isEmpty())
        return {};
    ValeurJson v;
    try {
        v = lireJsonOrdonne(QStringView(*permissions));
    } catch (const ErreurJson&) {
        return {};
    }
    if (!v.estTableau())
        return {};
    QStringList r;
    for (int i = 0; i < v.taille(); ++i)
        r << v.element(i).enTexte();
    return sansDoublons(r);
}

// The reverse of lireEnsembleDroits. Duplicates are dropped here too, and an empty list is written
// as an empty array, not as NULL.
QString ecrireEnsembleDroits(const QStringList& droits)
{
    std::vector<ValeurJson> elements;
    for (const QString& d : sansDoublons(droits))
        elements.push_back(ValeurJson::texte(d));
    return ValeurJson::tableau(std::move(elements)).versJsonCompact();
}

QList<LigneGroupe> ServiceGroupes::lister()
{
    exigerDroit(QStringLiteral("groups.view"));
    QList<LigneGroupe> r;
    // The number of members counts every user row attached to the group, whatever its status.
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT g.id, g.name, g.description, g.permissions, "
                                                       "(SELECT COUNT(*) FROM users u WHERE u.group_id = g.id) AS nb "
                                                       "FROM `groups` g WHERE g.deleted_at IS NULL ORDER BY g.id"))) {
        r << LigneGroupe{lireEntier(l.valeur(u"id")), l.texte(u"name"), l.valeur(u"description"),
                         lireEnsembleDroits(l.valeur(u"permissions")), lireEntier(l.valeur(u"nb"))};
    }
    return r;
}

CatalogueDroits ServiceGroupes::chargerCatalogueDroits()
{
    // Held during the load, so that concurrent first calls load the catalogue once. If loading
    // throws, catalogue_ stays empty and the next call tries again.
    QMutexLocker verrou(&mutex_);
    // The leading :: picks the free function; without it the name would find this method, which
    // would call itself with the mutex already held.
    if (!catalogue_)
        catalogue_ = ::chargerCatalogueDroits();
    // Returned by value, so the caller can use it after the lock is released.
    return *catalogue_;
}

bool ServiceGroupes::contientDroitsHorsCatalogue(const QStringList& droits)
{
    // Nothing to check, so the catalogue need not be loaded.
    if (droits.isEmpty())
        return false;
    const QSet<QString> cles = chargerCatalogueDroits().ensembleCles();
    for (const QString& d : droits) {
        if (!cles.contains(d))
            return true;
    }
    return false;
}

QString ServiceGroupes::supprimer(const LigneGroupe& ligne)
{
    exigerDroit(QStringLiteral("groups.delete"));
    transactionRejouable(base_, [&](ConnexionTransaction& c) {
        // The callback gets the stored row and the counts of what refers to it, and throws to
        // prevent the deletion.
        supprimerReference(c, QStringLiteral("groups"), ligne.id, QStringLiteral("Groupe introuvable."),
                           [](const Ligne& g, const Dependances& n) {
                               if (estNomReserveSysteme(g.texte(u"name")))
                                   refuser("Le groupe système ne peut pas être supprimé.");
                               // Tested before the general count, to tell the user what he can do
                               // about it.
                               if (n.n(QStringLiteral("users.group_id")) > 0)
                                   refuser("Ce groupe contient des utilisateurs : supprimez-les ou changez leur groupe d'abord.");
                               // A safe whose points it validates keeps it.
                               if (n.restants() > 0)
                                   throw ErreurMetier(
                                       QStringLiteral("Suppression impossible : %1 autre(s) enregistrement(s) y font référence.")
                                           .arg(n.restants()));
                           },
                           Suppression::Douce);
    });
    return QStringLiteral("Groupe supprimé.");
}

QString ServiceGroupes::creer(const QString& nomSaisi, const QString& descriptionSaisie, const QStringList& droitsChoisis)
{
    const UtilisateurActuel u = exigerDroit(QStringLiteral("groups.create"));
    const QString nom = nomSaisi.trimmed(), description = descriptionSaisie.trimmed();
    const QStringList droits = sansDoublons(droitsChoisis);
    // Unlike modifier, this refuses a reserved name to everybody, system administrators included.
    if (estNomReserveSysteme(nom))
        refuser("Ce nom est réservé au système.");
    verifierNom(nom);
    verifierDescription(description);
    refuserNomEnDouble([&] {
        base_.transaction([&](ConnexionTransaction& c) {
            if (nomPris(c, nom, 0))
                refuser("Un groupe porte déjà ce nom.");
            if (contientDroitsHorsCatalogue(droits))
                refuser("Certaines permissions ne sont pas autorisées.");
            // A new group gains every key it is given, so the same list serves as gained and as to
            // be held.
            verifierOctroi(u, droits, droits);
            c.executer(QStringLiteral("INSERT INTO `groups` (name, description, permissions, source_creation, created_at, updated_at) "
                                      "VALUES (:n, :d, :p, 'local', NOW(), NOW())"),
                       {{QStringLiteral("n"), nom},
                        {QStringLiteral("d"), texteOuNul(description)},
                        {QStringLiteral("p"), ecrireEnsembleDroits(droits)}});
        });
    });
    return QStringLiteral("Groupe créé avec succès.");
}

QString ServiceGroupes::modifier(const LigneGroupe& ligne, const QString& nomSaisi, const QString& descriptionSaisie,
                                 const QStringList& droitsChoisis)
{
    const UtilisateurActuel u = exigerDroit(QStringLiteral("groups.edit"));
    const QString nom = nomSaisi.trimmed(), description = descriptionSaisie.trimmed();
    const QStringList droits = sansDoublons(droitsChoisis);
    refuserNomEnDouble([&] {
        base_.transaction([&](ConnexionTransaction& c) {
            const GroupeStocke g = verrouillerGroupe(c, ligne.id);
            // Judged on the stored name, so typing another name does not lift the protection.
            const bool groupeSysteme = estNomReserveSysteme(g.nom);
            if (groupeSysteme && !estAdministrateurSysteme(u))
                refuser("Seul un administrateur système peut modifier ce groupe.");
            // A system group skips this test because the name typed for it is ignored by the
            // update below.
            if (!groupeSysteme && estNomReserveSysteme(nom))
                refuser("Ce nom est réservé au système.");
            verifierNom(nom);
            verifierDescription(description);
            if (nomPris(c, nom, ligne.id))
                refuser("Un groupe porte déjà ce nom.");
            if (contientDroitsHorsCatalogue(droits))
                refuser("Certaines permissions ne sont pas autorisées.");
            const bool sonGroupe = u.groupeId == ligne.id;
            // Otherwise the user could shut himself out of the very screen that would undo it.
            if (droits.isEmpty() && sonGroupe)
                refuser("Impossible de retirer toutes les permissions de votre propre groupe.");
            // Only additions are collected. From a, b to b, c the group gains c: for another group
            // the user must hold c, for his own both b and c. Removing a asks for nothing.
            QStringList ajoutes;
            for (const QString& d : droits) {
                if (!g.droits.contains(d))
                    ajoutes << d;
            }
            // His own group must stay within his own rights; another group may keep what it had.
            verifierOctroi(u, ajoutes, sonGroupe ? droits : ajoutes);
            // A system group keeps its stored name whatever was typed, since its members' power
            // depends on that name; its description and rights do change.
            c.executer(QStringLiteral("UPDATE `groups` SET name = :n, description = :d, permissions = :p, updated_at = NOW() "
                                      "WHERE id = :id"),
                       {{QStringLiteral("n"), groupeSysteme ? g.nom : nom},
                        {QStringLiteral("d"), texteOuNul(description)},
                        {QStringLiteral("p"), ecrireEnsembleDroits(droits)},
                        {QStringLiteral("id"), ligne.id}});
        });
    });
    return QStringLiteral("Groupe mis à jour.");
}
