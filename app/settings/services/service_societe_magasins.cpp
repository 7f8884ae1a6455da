/*
 * Lists, checks and saves stores. Create and update follow the same path inside one transaction:
 * validerMagasin, the values from valeursMagasin, the write, then activerDeviseDuMagasin, which
 * hands over to activerDevise. Saving a store therefore changes the currency table too, and
 * activerDevise writes the symbol to the first store in state 'ac', which may not be the one being
 * saved. The right societe.edit is checked before the transaction opens, not in the static
 * helpers.
 */
#include "settings/services/service_societe.h"

#include "core/donnees/erreur_metier.h"
#include "settings/outils_reglages.h"

#include <algorithm>

using namespace reglages;

namespace {

const QString codeUtilise = QStringLiteral("Ce code de magasin est déjà utilisé.");

[[noreturn]] void refuserMagasin(const QString& message)
{
    throw ErreurMetier(message);
}

// Must normalise as validerMagasin does: " mag1 " is both checked and stored as "MAG1". If the two
// differed, the search for a duplicate would look for another code than the one written. The
// currency is trimmed for the same reason, since it is looked up by symbol.
QVariantMap valeursMagasin(const SaisieMagasin& s)
{
    return {{"c", s.code.trimmed().toUpper()},
            {"n", s.nom.trimmed()},
            {"t", s.type},
            {"e", parametre(texteOuNull(s.email))},
            {"tel", parametre(texteOuNull(s.telephone))},
            {"g", s.gestionStock},
            {"d", s.devise.trimmed()},
            {"a", parametre(texteOuNull(s.adresse))},
            {"en", texteOuNul(s.entete)},
            {"p", texteOuNul(s.piedPage)},
            {"i", texteOuNul(s.information)}};
}

} // namespace

const QList<CodeLibelle>& typesMagasin()
{
    static const QList<CodeLibelle> table{{QStringLiteral("supermarche"), QStringLiteral("Supermarché")},
                                          {QStringLiteral("restaurant"), QStringLiteral("Restaurant")},
                                          {QStringLiteral("mixte"), QStringLiteral("Mixte")}};
    return table;
}

Magasin Magasin::depuisLigne(const Ligne& l)
{
    Magasin m;
    m.id = lireEntier(l.valeur(u"id"));
    m.code = l.texte(u"codeMagasin");
    m.nom = l.texte(u"NomMagasin");
    // A NULL type reads as "supermarche", which is also the starting value of the form.
    m.type = l.valeur(u"type_magasin").value_or(QStringLiteral("supermarche"));
    m.email = l.valeur(u"email");
    m.telephone = l.valeur(u"telephone");
    m.adresse = l.valeur(u"adresse");
    m.devise = l.valeur(u"devise");
    // Stock management is on unless the column holds "0", so NULL reads as on.
    m.gestionStock = l.valeur(u"gestionStock") != QStringLiteral("0");
    m.entete = l.valeur(u"entete");
    m.piedPage = l.valeur(u"piedPage");
    m.information = l.valeur(u"information");
    m.statut = l.valeur(u"statut");
    return m;
}

QList<Magasin> ServiceSociete::listerMagasins()
{
    exigerDroit(QStringLiteral("societe.view"));
    QList<Magasin> magasins;
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT * FROM magasins ORDER BY id")))
        magasins << Magasin::depuisLigne(l);
    return magasins;
}

// Throws at the first rule that fails, with the checks on the form ahead of the two queries.
// exclure is the id of the store being edited, so that its own code is not reported as taken; a
// creation passes none.
void ServiceSociete::validerMagasin(ConnexionTransaction& cx, const SaisieMagasin& s, std::optional<qint64> exclure)
{
    const QString code = s.code.trimmed().toUpper();
    if (code.isEmpty())
        refuserMagasin(QStringLiteral("Le code du magasin est obligatoire."));
    verifierLongueur(code, 50, QStringLiteral("Le code du magasin est trop long (50 caractères maximum)."));
    if (s.nom.trimmed().isEmpty())
        refuserMagasin(QStringLiteral("Le nom du magasin est obligatoire."));
    verifierLongueur(s.nom, 255, QStringLiteral("Le nom du magasin est trop long."));
    const std::optional<QString> email = texteOuNull(s.email);
    if (email && !motifEmail().match(*email).hasMatch())
        refuserMagasin(QStringLiteral("L'adresse e-mail n'est pas valide."));
    if (email)
        verifierLongueur(*email, 255, QStringLiteral("L'adresse e-mail est trop longue (255 caractères maximum)."));
    verifierLongueur(s.telephone, 30, QStringLiteral("Le téléphone est trop long (30 caractères maximum)."));
    const QString devise = s.devise.trimmed();
    if (devise.isEmpty())
        refuserMagasin(QStringLiteral("La devise est obligatoire."));
    if (longueur(s.entete) > 2000 || longueur(s.information) > 2000 || longueur(s.piedPage) > 2000)
        refuserMagasin(QStringLiteral("Un texte dépasse 2000 caractères."));
    // The comparison is exact and uses the code, not the label: "mixte" passes, "Mixte" does not.
    if (std::none_of(typesMagasin().begin(), typesMagasin().end(), [&](const CodeLibelle& t) { return t.code == s.type; }))
        refuserMagasin(QStringLiteral("Type de magasin invalide."));
    // A deleted currency is refused like an unknown one, so activerDeviseDuMagasin has a live row
    // to find after the save.
    if (cx.executer(QStringLiteral("SELECT id FROM devises WHERE symbole = :s AND deleted_at IS NULL LIMIT 1"), {{"s", devise}}).lignes.isEmpty())
        refuserMagasin(QStringLiteral("Cette devise n'existe pas : créez-la d'abord dans l'onglet Devises."));
    // For a creation the excluded id is 0, which generated ids do not use, so the search covers
    // all the stores.
    if (!cx.executer(QStringLiteral("SELECT id FROM magasins WHERE codeMagasin = :c AND id <> :id LIMIT 1"),
                     {{"c", code}, {"id", exclure.value_or(0)}})
             .lignes.isEmpty())
        refuserMagasin(codeUtilise);
}

// Does nothing for a blank symbol or one with no live currency. Callers that have run
// validerMagasin on the same connection have already had both refused.
void ServiceSociete::activerDeviseDuMagasin(ConnexionTransaction& cx, const QString& devise)
{
    const QString symbole = devise.trimmed();
    if (symbole.isEmpty())
        return;
    const Lignes l = cx.executer(QStringLiteral("SELECT id FROM devises WHERE symbole = :s AND deleted_at IS NULL LIMIT 1"), {{"s", symbole}}).lignes;
    if (l.isEmpty())
        return;
    activerDevise(cx, lireEntier(l.first().valeur(u"id")), symbole);
}

QString ServiceSociete::creerMagasin(const SaisieMagasin& saisie)
{
    exigerDroit(QStringLiteral("societe.edit"));
    refuserDoublon(codeUtilise, [&] {
        transactionRejouable(base_, [&](ConnexionTransaction& cx) {
            validerMagasin(cx, saisie, std::nullopt);
            // The store is attached to the first company by id, the row that Societe stands for.
            // The check comes before the INSERT because societe_id is taken from it.
            const Lignes societe = cx.executer(QStringLiteral("SELECT id FROM societes ORDER BY id LIMIT 1")).lignes;
            if (societe.isEmpty())
                refuserMagasin(QStringLiteral("Aucune société n'est configurée : renseignez-la d'abord."));
            QVariantMap p = valeursMagasin(saisie);
            p.insert(QStringLiteral("soc"), lireEntier(societe.first().valeur(u"id")));
            cx.executer(QStringLiteral("INSERT INTO magasins (societe_id, codeMagasin, NomMagasin, type_magasin, email, "
                                       "telephone, gestionStock, devise, adresse, entete, piedPage, information, statut, "
                                       "created_at, updated_at) VALUES (:soc, :c, :n, :t, :e, :tel, :g, :d, :a, :en, :p, "
                                       ":i, 'ac', NOW(), NOW())"),
                        p);
            // Has to follow the INSERT: a first store, created in state 'ac', is then there for
            // activerDevise to find.
            activerDeviseDuMagasin(cx, saisie.devise);
        });
    });
    return QStringLiteral("Magasin ajouté.");
}

// The UPDATE leaves statut and societe_id out, so an edit neither changes a store's state nor
// moves it to another company.
QString ServiceSociete::modifierMagasin(const Magasin& magasin, const SaisieMagasin& saisie)
{
    exigerDroit(QStringLiteral("societe.edit"));
    refuserDoublon(codeUtilise, [&] {
        transactionRejouable(base_, [&](ConnexionTransaction& cx) {
            validerMagasin(cx, saisie, magasin.id);
            QVariantMap p = valeursMagasin(saisie);
            p.insert(QStringLiteral("id"), magasin.id);
            const qint64 n =
                cx.executer(QStringLiteral("UPDATE magasins SET codeMagasin = :c, NomMagasin = :n, type_magasin = :t, "
                                           "email = :e, telephone = :tel, gestionStock = :g, devise = :d, adresse = :a, "
                                           "entete = :en, piedPage = :p, information = :i, updated_at = NOW() WHERE id = :id"),
                            p)
                    .lignesAffectees;
            // Zero affected rows does not prove that the store is missing: MySQL can report zero
            // when the new values equal the stored ones. The second query tells the two cases
            // apart.
            if (n == 0
                && cx.executer(QStringLiteral("SELECT id FROM magasins WHERE id = :id"), {{"id", magasin.id}}).lignes.isEmpty())
                refuserMagasin(QStringLiteral("Magasin introuvable."));
            activerDeviseDuMagasin(cx, saisie.devise);
        });
    });
    return QStringLiteral("Magasin mis à jour.");
}
