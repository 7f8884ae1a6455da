/*
 * Lists, checks and changes currencies, and keeps the active one in step with the currency of a
 * store. Create, update, delete and the three switches first check the right comptabilite.config,
 * then do their work in one transactionRejouable. A row handed over by the screen may be out of
 * date, so operations on an existing currency take its id and read the stored row again before
 * deciding. Creation and the choice of an active currency can both lead to activerDevise, which
 * works inside the caller's transaction. Rates set at creation, or changed by an update, also go
 * to devise_taux_historiques.
 */
#include "settings/services/service_societe.h"

#include "core/donnees/erreur_metier.h"
#include "core/donnees/references.h"
#include "settings/outils_reglages.h"

using namespace reglages;

namespace {

const QString deviseIntrouvable = QStringLiteral("Devise introuvable.");
const QString symboleUtilise = QStringLiteral("Ce symbole de devise est déjà utilisé.");
const QString droitConfigDevises = QStringLiteral("comptabilite.config");
// tauxConversion is DECIMAL(20,8).
constexpr double tauxMax = 1e12;

// Being [[noreturn]], it lets a caller use the value it has just tested on the next line, without
// an else branch.
[[noreturn]] void refuserDevise(const QString& message)
{
    throw ErreurMetier(message);
}

// The values written by create and update, but for the rate and the selector flag.
QVariantMap valeursDevise(const SaisieDevise& s)
{
    // Relies on validerDevise having passed: the text is then blank or an integer from 0 to 4. A
    // blank gives an empty QVariant, so "not filled in" stays distinct from 0 decimals.
    const QString decimales = s.decimales.trimmed();
    // The separators are not trimmed, because a space is a valid one and trimming would empty it.
    // An empty one becomes "," for decimals and a space for thousands, the same defaults that
    // depuisLigne uses for NULL columns.
    return {{"s", s.symbole.trimmed()},
            {"n", parametre(texteOuNull(s.nom))},
            {"iso", texteOuNul(s.codeIso)},
            {"dec", decimales.isEmpty() ? QVariant() : QVariant(lireEntier(decimales))},
            {"sd", s.separateurDecimal.isEmpty() ? QStringLiteral(",") : s.separateurDecimal},
            {"sm", s.separateurMilliers.isEmpty() ? QStringLiteral(" ") : s.separateurMilliers}};
}

// Adds a dated rate and leaves the earlier ones in place. It runs on the caller's connection so
// that the history row and the currency row are committed or rolled back together.
void ecrireHistorique(ConnexionTransaction& cx, qint64 id, double taux)
{
    cx.executer(QStringLiteral("INSERT INTO devise_taux_historiques (devise_id, taux, date_effective, created_at, updated_at) "
                               "VALUES (:d, :t, NOW(), NOW(), NOW())"),
                {{"d", id}, {"t", taux}});
}

// The currency's row as stored now, locked until the end of the transaction.
Ligne lireDevise(ConnexionTransaction& cx, qint64 id)
{
    // FOR UPDATE makes the caller's checks hold until its write: no other session can change actif
    // or the rate in between. A deleted currency counts as missing.
    const Lignes l = cx.executer(QStringLiteral("SELECT * FROM devises WHERE id = :id AND deleted_at IS NULL FOR UPDATE"), {{"id", id}}).lignes;
    if (l.isEmpty())
        refuserDevise(deviseIntrouvable);
    return l.first();
}

} // namespace

FicheDevise FicheDevise::depuisLigne(const Ligne& l)
{
    FicheDevise d;
    d.id = lireEntier(l.valeur(u"id"));
    d.symbole = l.texte(u"symbole");
    d.nom = l.valeur(u"nom");
    d.taux = lireDecimal(l.valeur(u"tauxConversion"));
    // A flag is true for the stored text "1"; NULL or another text reads as false.
    d.actif = l.valeur(u"actif") == QStringLiteral("1");
    d.disponible = l.valeur(u"disponible") == QStringLiteral("1");
    d.codeIso = l.valeur(u"code_iso");
    d.decimales = entierColonne(l, u"decimales");
    // value_or replaces NULL, not an empty text: a separator stored as an empty text is kept as it
    // is.
    d.separateurDecimal = l.valeur(u"separateur_decimal").value_or(QStringLiteral(","));
    d.separateurMilliers = l.valeur(u"separateur_milliers").value_or(QStringLiteral(" "));
    return d;
}

std::optional<double> lireTauxConversionSaisi(const QString& texte)
{
    QString t = texte.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // "655,957" becomes "655.957" before parsing, so both notations give the same rate.
    t.replace(u',', u'.');
    return decimalOuNull(t);
}

QList<FicheDevise> ServiceSociete::listerDevises()
{
    // The currencies' tab, and the stores' tab for its currency choice.
    exigerDroit(QStringLiteral("societe.view|comptabilite.config"));
    QList<FicheDevise> devises;
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT * FROM devises WHERE deleted_at IS NULL ORDER BY actif DESC, symbole")))
        devises << FicheDevise::depuisLigne(l);
    return devises;
}

// Works on the form alone, without the database, so create and update can call it before opening a
// transaction. The first failing field throws. Once it has passed, valeursDevise and
// lireTauxConversionSaisi can read the texts without checking them again. A symbol already in use
// is not detected here.
void ServiceSociete::validerDevise(const SaisieDevise& s)
{
    const QString symbole = s.symbole.trimmed();
    if (symbole.isEmpty())
        refuserDevise(QStringLiteral("Le symbole est obligatoire."));
    verifierLongueur(symbole, 20, QStringLiteral("Le symbole est trop long (20 caractères maximum)."));
    verifierLongueur(s.nom.trimmed(), 100, QStringLiteral("Le nom est trop long (100 caractères maximum)."));
    // A blank rate is accepted: creation then uses 1, and an update keeps the stored rate.
    if (!s.taux.trimmed().isEmpty()) {
        const std::optional<double> taux = lireTauxConversionSaisi(s.taux);
        if (!taux)
            refuserDevise(QStringLiteral("Le taux de conversion doit être un nombre."));
        // The column keeps eight decimals, so a much smaller rate would be rounded to zero;
        // 0.000001 is still held, as 0.00000100.
        if (*taux < 0.000001)
            refuserDevise(QStringLiteral("Le taux de conversion doit être supérieur ou égal à 0,000001."));
        // Twenty digits with eight after the point leave twelve before it: 999999999999 fits and
        // 1000000000000 does not, hence >= and not >.
        if (*taux >= tauxMax)
            refuserDevise(QStringLiteral("Le taux de conversion est trop élevé."));
    }
    verifierLongueur(s.codeIso, 3, QStringLiteral("Le code ISO ne peut pas dépasser 3 caractères."));
    const QString decimales = s.decimales.trimmed();
    if (!decimales.isEmpty()) {
        // "abc" gives no value, "-1" and "5" are out of range, and all three get the same refusal;
        // "0" and "4" pass.
        const std::optional<qint64> d = entierOuNull(decimales);
        if (!d || *d < 0 || *d > 4)
            refuserDevise(QStringLiteral("Les décimales doivent être un entier entre 0 et 4."));
    }
    // An empty separator is allowed, since valeursDevise puts the default in its place.
    if (longueur(s.separateurDecimal) > 1 || longueur(s.separateurMilliers) > 1)
        refuserDevise(QStringLiteral("Un séparateur ne peut avoir qu'un caractère."));
}

// Brings back a deleted row with the same symbol or inserts a new one, then records the rate. No
// query looks for a live currency with that symbol: such a clash has to come out of the write
// itself, and symboleUtilise is the message given to refuserDoublon for it.
QString ServiceSociete::creerDevise(const SaisieDevise& saisie)
{
    exigerDroit(droitConfigDevises);
    validerDevise(saisie);
    const QString symbole = saisie.symbole.trimmed();
    const double taux = lireTauxConversionSaisi(saisie.taux).value_or(1);
    refuserDoublon(symboleUtilise, [&] {
        transactionRejouable(base_, [&](ConnexionTransaction& cx) {
            QVariantMap p = valeursDevise(saisie);
            p.insert(QStringLiteral("t"), taux);
            p.insert(QStringLiteral("d"), saisie.disponible);
            // A deleted currency of that code comes back with its rate history.
            const Lignes supprimee = cx.executer(QStringLiteral("SELECT id FROM devises WHERE symbole = :s AND deleted_at IS NOT NULL "
                                                                "FOR UPDATE"),
                                                 {{"s", symbole}})
                                         .lignes;
            qint64 id = 0;
            if (!supprimee.isEmpty()) {
                id = lireEntier(supprimee.first().valeur(u"id"));
                p.insert(QStringLiteral("id"), id);
                // The row keeps its id, which is what ties the older history rows to it. actif is
                // set to 0 here, so the count further down decides on activation for both
                // branches.
                cx.executer(QStringLiteral("UPDATE devises SET symbole = :s, nom = :n, actif = 0, tauxConversion = :t, "
                                           "disponible = :d, code_iso = :iso, decimales = :dec, separateur_decimal = :sd, "
                                           "separateur_milliers = :sm, deleted_at = NULL, updated_at = NOW() WHERE id = :id"),
                            p);
            } else {
                id = cx.executer(QStringLiteral("INSERT INTO devises (symbole, nom, actif, tauxConversion, "
                                                "disponible, code_iso, decimales, separateur_decimal, "
                                                "separateur_milliers, created_at, updated_at) VALUES (:s, :n, 0, "
                                                ":t, :d, :iso, :dec, :sd, :sm, NOW(), NOW())"),
                                 p)
                         .dernierIdInsere;
            }
            // Needs the id produced by either branch, so it comes after the write.
            ecrireHistorique(cx, id, taux);
            const Lignes actives = cx.executer(QStringLiteral("SELECT COUNT(*) AS n FROM devises WHERE actif = 1")).lignes;
            // Covers the very first currency: with none active, the new one takes that place.
            // activerDevise then sets disponible to 1, whatever the form said.
            if (lireEntier(actives.first().valeur(u"n")) == 0)
                activerDevise(cx, id, symbole);
        });
    });
    return QStringLiteral("Devise « ") + symbole + QStringLiteral(" » ajoutée.");
}

// Takes only the id from the screen's row; the rate and the active flag come from the stored row,
// under lock. The UPDATE leaves actif alone, so an edit cannot change which currency is active.
QString ServiceSociete::modifierDevise(const FicheDevise& devise, const SaisieDevise& saisie)
{
    exigerDroit(droitConfigDevises);
    validerDevise(saisie);
    const QString symbole = saisie.symbole.trimmed();
    refuserDoublon(symboleUtilise, [&] {
        transactionRejouable(base_, [&](ConnexionTransaction& cx) {
            const Ligne stockee = lireDevise(cx, devise.id);
            const double actuel = lireDecimal(stockee.valeur(u"tauxConversion"));
            // Falling back on the stored rate lets the other fields be edited with the rate left
            // blank.
            const double taux = lireTauxConversionSaisi(saisie.taux).value_or(actuel);
            const bool active = stockee.valeur(u"actif") == QStringLiteral("1");
            QVariantMap p = valeursDevise(saisie);
            p.insert(QStringLiteral("t"), taux);
            // Keeps the active currency in the selector: when active is true, an unticked switch
            // still writes true.
            p.insert(QStringLiteral("d"), active || saisie.disponible);
            p.insert(QStringLiteral("id"), devise.id);
            cx.executer(QStringLiteral("UPDATE devises SET symbole = :s, nom = :n, tauxConversion = :t, disponible = :d, "
                                       "code_iso = :iso, decimales = :dec, separateur_decimal = :sd, separateur_milliers = "
                                       ":sm, updated_at = NOW() WHERE id = :id"),
                        p);
            // The rates are compared as texts from texteHuitDecimales and not as doubles, so a
            // tiny binary difference does not count as a change. With 655.957 stored, typing
            // "655,957" adds no history row, while "656" adds one.
            if (texteHuitDecimales(taux) != texteHuitDecimales(actuel))
                ecrireHistorique(cx, devise.id, taux);
        });
    });
    return QStringLiteral("Devise « ") + symbole + QStringLiteral(" » mise à jour.");
}

QString ServiceSociete::supprimerDevise(const FicheDevise& devise)
{
    exigerDroit(droitConfigDevises);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // The row and its rates stay: amounts of past dates still read their rate.
        supprimerReference(
            cx, QStringLiteral("devises"), devise.id, deviseIntrouvable,
            [&](const Ligne& stockee, const Dependances&) {
                // The second test catches a currency that was activated after the screen loaded
                // its list.
                if (devise.actif || stockee.valeur(u"actif") == QStringLiteral("1"))
                    refuserDevise(QStringLiteral("Impossible de supprimer la devise active : activez d'abord une autre devise."));
                const QString symbole = stockee.texte(u"symbole");
                // Stores refer to a currency by symbol, not by id. statut is not filtered, so a
                // store that is not in state 'ac' blocks the deletion too. One match is enough and
                // supplies the name for the message.
                const Lignes magasin = cx.executer(QStringLiteral("SELECT NomMagasin FROM magasins WHERE devise = :s ORDER BY id "
                                                                  "LIMIT 1 FOR UPDATE"),
                                                   {{"s", symbole}})
                                           .lignes;
                if (!magasin.isEmpty())
                    refuserDevise(QStringLiteral("La devise « ") + symbole + QStringLiteral(" » est celle du magasin « ")
                                  + magasin.first().texte(u"NomMagasin")
                                  + QStringLiteral(" » : choisissez d'abord une autre devise pour ce magasin."));
            },
            Suppression::Douce);
        // Takes the currency out of the selector as well. The count in creerDevise reads actif
        // without looking at deleted_at, so a deleted row must not carry actif = 1.
        cx.executer(QStringLiteral("UPDATE devises SET actif = 0, disponible = 0 WHERE id = :id"), {{"id", devise.id}});
    });
    return QStringLiteral("Devise supprimée.");
}

QString ServiceSociete::basculerSelecteurDevise(const FicheDevise& devise)
{
    exigerDroit(droitConfigDevises);
    const QString refusActive = QStringLiteral("La devise active ne peut pas être retirée du sélecteur d'affichage.");
    // A quick refusal on the flag shown; the same test is repeated below on the locked row, and
    // that one decides.
    if (devise.actif)
        refuserDevise(refusActive);
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        if (lireDevise(cx, devise.id).valeur(u"actif") == QStringLiteral("1"))
            refuserDevise(refusActive);
        // Writes the opposite of what the user saw instead of flipping the stored value. If two
        // users both see the currency in the selector and click, the second click writes 0 again
        // rather than putting it back.
        cx.executer(QStringLiteral("UPDATE devises SET disponible = :v, updated_at = NOW() WHERE id = :id"),
                    {{"v", devise.disponible ? 0 : 1}, {"id", devise.id}});
        // Read again after the write, so the message gives the stored state and the current
        // symbol.
        const Ligne l = lireDevise(cx, devise.id);
        const QString debut = QStringLiteral("Devise « ") + l.texte(u"symbole");
        return l.valeur(u"disponible") == QStringLiteral("1") ? debut + QStringLiteral(" » ajoutée au sélecteur.")
                                                                : debut + QStringLiteral(" » retirée du sélecteur.");
    });
}

QString ServiceSociete::definirDeviseActive(const FicheDevise& devise)
{
    exigerDroit(droitConfigDevises);
    const QString dejaActive = QStringLiteral("Cette devise est déjà la devise active.");
    if (devise.actif)
        refuserDevise(dejaActive);
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const Ligne l = lireDevise(cx, devise.id);
        if (l.valeur(u"actif") == QStringLiteral("1"))
            refuserDevise(dejaActive);
        // The symbol comes from the stored row because activerDevise copies it into a store; the
        // one on the screen could predate a renaming.
        const QString symbole = l.texte(u"symbole");
        activerDevise(cx, devise.id, symbole);
        return QStringLiteral("Devise « ") + symbole + QStringLiteral(" » activée.");
    });
}

// Checks no right and opens no transaction: both are up to the caller. The refusal below comes
// after every currency has been cleared, so the exception must reach the caller's transaction for
// that to be undone.
void ServiceSociete::activerDevise(ConnexionTransaction& cx, qint64 id, const QString& symbole)
{
    cx.executer(QStringLiteral("UPDATE devises SET actif = 0"));
    // Because of the clearing just before, a live row goes from 0 to 1 here even if it was already
    // active. Zero affected rows therefore means missing or deleted, not unchanged.
    if (cx.executer(QStringLiteral("UPDATE devises SET actif = 1, disponible = 1, updated_at = NOW() WHERE id = :id AND deleted_at IS NULL"),
                    {{"id", id}})
            .lignesAffectees
        == 0)
        refuserDevise(deviseIntrouvable);
    // If store 1 is not in state 'ac' but stores 2 and 3 are, store 2 is taken; if none is, store
    // 1. With no store at all, only the currency flags change.
    Lignes magasin = cx.executer(QStringLiteral("SELECT id FROM magasins WHERE statut = 'ac' ORDER BY id LIMIT 1")).lignes;
    if (magasin.isEmpty())
        magasin = cx.executer(QStringLiteral("SELECT id FROM magasins ORDER BY id LIMIT 1")).lignes;
    if (!magasin.isEmpty())
        cx.executer(QStringLiteral("UPDATE magasins SET devise = :s, updated_at = NOW() WHERE id = :id"),
                    {{"s", symbole}, {"id", lireEntier(magasin.first().valeur(u"id"))}});
}

QString ServiceSociete::definirDeviseAffichageDefaut(const FicheDevise& devise)
{
    exigerDroit(droitConfigDevises);
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Behind the currency's guard: a deletion meanwhile is seen, never stored as the default.
        const Ligne l = exigerReference(cx, QStringLiteral("devises"), devise.id, deviseIntrouvable);
        const bool active = l.valeur(u"actif") == QStringLiteral("1");
        // The active currency passes whatever its disponible flag says; another one must already
        // be in the selector.
        if (!active && l.valeur(u"disponible") != QStringLiteral("1"))
            refuserDevise(QStringLiteral("Ajoutez d'abord cette devise au sélecteur d'affichage."));
        const QString symbole = l.texte(u"symbole");
        // For the active currency no symbol is stored, so the setting is not tied to that one
        // currency; the message is chosen by the same blank value.
        const QString valeur = active ? QString() : symbole;
        // The setting is a single row found by its cle: the first choice inserts it and later ones
        // update its value.
        if (cx.executer(QStringLiteral("SELECT id FROM configurations_comptables WHERE cle = 'devise_affichage_defaut' LIMIT 1"))
                .lignes.isEmpty())
            cx.executer(QStringLiteral("INSERT INTO configurations_comptables (cle, valeur, type, categorie, description, "
                                       "created_at, updated_at) VALUES ('devise_affichage_defaut', :v, 'texte', 'general', :d, "
                                       "NOW(), NOW())"),
                        {{"v", valeur}, {"d", QStringLiteral("Devise d'affichage par défaut")}});
        else
            cx.executer(QStringLiteral("UPDATE configurations_comptables SET valeur = :v, updated_at = NOW() WHERE cle = "
                                       "'devise_affichage_defaut'"),
                        {{"v", valeur}});
        return valeur.isEmpty() ? QStringLiteral("Affichage par défaut : devise active.")
                                : QStringLiteral("Devise d'affichage par défaut : ") + symbole + u'.';
    });
}
