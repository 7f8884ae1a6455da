#include "settings/services/service_societe.h"

#include "core/donnees/erreur_metier.h"
#include "core/donnees/references.h"
#include "settings/outils_reglages.h"

using namespace reglages;

namespace {

QList<PaireIdLibelle> lirePaires(const Lignes& lignes, QStringView colonne)
{
    QList<PaireIdLibelle> paires;
    for (const Ligne& l : lignes)
        paires.append({lireEntier(l.valeur(u"id")), l.texte(colonne)});
    return paires;
}

[[noreturn]] void refuser(const QString& message)
{
    throw ErreurMetier(message);
}

} // namespace

const QRegularExpression& motifEmail()
{
    static const QRegularExpression motif(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    return motif;
}

const QList<CodeLibelle>& libellesChampsSociete()
{
    static const QList<CodeLibelle> table{
        {QStringLiteral("code"), QStringLiteral("Code *")},
        {QStringLiteral("nom"), QStringLiteral("Raison sociale *")},
        {QStringLiteral("email"), QStringLiteral("E-mail")},
        {QStringLiteral("telephone"), QStringLiteral("Téléphone")},
        {QStringLiteral("adresse"), QStringLiteral("Adresse")},
        {QStringLiteral("capital"), QStringLiteral("Capital")},
        {QStringLiteral("siteWeb"), QStringLiteral("Site internet")},
        {QStringLiteral("cnps"), QStringLiteral("N° CNPS employeur")},
        {QStringLiteral("contribuable"), QStringLiteral("N° contribuable")},
        {QStringLiteral("rc"), QStringLiteral("Registre de commerce")},
        {QStringLiteral("banqueNom"), QStringLiteral("Banque")},
        {QStringLiteral("banqueCompte"), QStringLiteral("N° de compte bancaire")},
        {QStringLiteral("banqueSwift"), QStringLiteral("SWIFT")},
        {QStringLiteral("delai"), QStringLiteral("Verrouillage automatique des caisses après (minutes)")},
        {QStringLiteral("carte"), QStringLiteral("Texte au verso de la carte de fidélité")},
    };
    return table;
}

Societe Societe::depuisLigne(const Ligne& l)
{
    Societe s;
    s.id = lireEntier(l.valeur(u"id"));
    s.code = l.texte(u"code");
    s.nom = l.texte(u"nom");
    s.secteurActiviteId = entierColonne(l, u"secteur_activite_id");
    s.email = l.valeur(u"email");
    s.telephone = l.valeur(u"telephone");
    s.adresse = l.valeur(u"adresse");
    s.capital = l.valeur(u"capital");
    s.siteWeb = l.valeur(u"siteWeb");
    s.numeroCnpsEmployeur = l.valeur(u"numero_cnps_employeur");
    s.numeroContribuable = l.valeur(u"numero_contribuable");
    s.registreCommerce = l.valeur(u"registre_commerce");
    s.banqueNom = l.valeur(u"banque_nom");
    s.banqueNumeroCompte = l.valeur(u"banque_numero_compte");
    s.banqueSwift = l.valeur(u"banque_swift");
    s.langueDefaut = l.valeur(u"langue_defaut").value_or(QStringLiteral("fr"));
    s.delaiInactiviteCaisseMinutes = lireEntier(l.valeur(u"delai_inactivite_caisse_minutes"));
    s.paysId = entierColonne(l, u"pays_id");
    s.modeleEtatFinancierId = entierColonne(l, u"modele_etat_financier_id");
    s.carteFideliteVersoTexte = l.valeur(u"carte_fidelite_verso_texte");
    return s;
}

// ouvert: l'en-tête de la société (nom, adresse) que chaque document imprime
std::optional<Societe> ServiceSociete::charger()
{
    const Lignes l = base_.requete(QStringLiteral("SELECT * FROM societes ORDER BY id LIMIT 1"));
    if (l.isEmpty())
        return std::nullopt;
    return Societe::depuisLigne(l.first());
}

QList<PaireIdLibelle> ServiceSociete::listerSecteurs()
{
    exigerDroit(QStringLiteral("societe.view"));
    return lirePaires(
        base_.requete(QStringLiteral("SELECT id, libelle FROM secteurs_activite WHERE actif = 1 ORDER BY ordre, libelle")),
        u"libelle");
}

QList<PaireIdLibelle> ServiceSociete::listerPays()
{
    exigerDroit(QStringLiteral("societe.view"));
    return lirePaires(base_.requete(QStringLiteral("SELECT id, nom FROM rh_pays WHERE actif = 1 ORDER BY nom")), u"nom");
}

QList<PaireIdLibelle> ServiceSociete::listerModelesEtats()
{
    exigerDroit(QStringLiteral("societe.view"));
    return lirePaires(base_.requete(QStringLiteral("SELECT id, libelle FROM modeles_etats_financiers ORDER BY libelle")),
                      u"libelle");
}

QString ServiceSociete::enregistrerSociete(const Societe& societe, const SaisieSociete& s)
{
    exigerDroit(QStringLiteral("societe.edit"));
    const QString code = s.code.trimmed().toUpper();
    if (code.isEmpty())
        refuser(QStringLiteral("Le code de la société est obligatoire."));
    verifierLongueur(code, 50, QStringLiteral("Le code de la société est trop long (50 caractères maximum)."));
    if (s.nom.trimmed().isEmpty())
        refuser(QStringLiteral("Le nom de la société est obligatoire."));
    verifierLongueur(s.nom, 255, QStringLiteral("Le nom de la société est trop long."));
    if (!s.secteurId)
        refuser(QStringLiteral("Le secteur d'activité est obligatoire."));
    const std::optional<QString> email = texteOuNull(s.email);
    if (email && !motifEmail().match(*email).hasMatch())
        refuser(QStringLiteral("L'adresse e-mail n'est pas valide."));
    if (email)
        verifierLongueur(*email, 255, QStringLiteral("L'adresse e-mail est trop longue (255 caractères maximum)."));
    verifierLongueur(s.telephone, 30, QStringLiteral("Le téléphone est trop long (30 caractères maximum)."));
    const std::optional<QString> capital = texteOuNull(s.capital);
    if (capital) {
        const std::optional<double> montant = lireNombreSaisi(*capital);
        if (!montant)
            refuser(QStringLiteral("Le capital doit être un nombre."));
        if (*montant < 0)
            refuser(QStringLiteral("Le capital ne peut pas être négatif."));
        verifierLongueur(*capital, 255, QStringLiteral("Le capital est trop long (255 caractères maximum)."));
    }
    // Columns of 255 characters that the form does not bound otherwise.
    verifierLongueur(s.siteWeb.trimmed(), 255, QStringLiteral("Le site internet est trop long (255 caractères maximum)."));
    verifierLongueur(s.cnps.trimmed(), 255, QStringLiteral("Le N° CNPS employeur est trop long (255 caractères maximum)."));
    verifierLongueur(s.contribuable.trimmed(), 255,
                     QStringLiteral("Le N° contribuable est trop long (255 caractères maximum)."));
    verifierLongueur(s.rc, 100, QStringLiteral("Le registre de commerce est trop long (100 caractères maximum)."));
    if (longueur(s.banqueNom) > 150 || longueur(s.banqueCompte) > 60 || longueur(s.banqueSwift) > 20)
        refuser(QStringLiteral("Une information bancaire est trop longue."));
    if (s.langue != u"fr" && s.langue != u"en")
        refuser(QStringLiteral("Langue invalide."));
    const std::optional<qint64> delai = entierOuNull(s.delai.trimmed());
    if (!delai || *delai < 1 || *delai > 1440)
        refuser(QStringLiteral("Le délai d'inactivité doit être un entier entre 1 et 1440 minutes."));
    verifierLongueur(s.carte, 2000,
                     QStringLiteral("Le texte du verso de la carte de fidélité est trop long (2000 caractères maximum)."));

    const QString codeUtilise = QStringLiteral("Ce code de société est déjà utilisé.");
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        auto existe = [&](const QString& sql, qint64 id) {
            return !cx.executer(sql, {{"i", id}}).lignes.isEmpty();
        };
        // Behind their guards, which their deletions write too.
        verifierReferenceExiste(cx, QStringLiteral("rh_pays"), s.paysId, QStringLiteral("Pays"));
        verifierReferenceExiste(cx, QStringLiteral("modeles_etats_financiers"), s.modeleEtatFinancierId,
                                QStringLiteral("Modèle d'état financier"));
        verifierReferenceExiste(cx, QStringLiteral("secteurs_activite"), s.secteurId, QStringLiteral("Secteur d'activité"));
        if (!cx.executer(QStringLiteral("SELECT id FROM societes WHERE code = :c AND id <> :id LIMIT 1"),
                         {{"c", code}, {"id", societe.id}})
                 .lignes.isEmpty())
            refuser(codeUtilise);
        const QVariantMap p{{"code", code},
                            {"nom", s.nom.trimmed()},
                            {"sec", *s.secteurId},
                            {"e", parametre(email)},
                            {"tel", parametre(texteOuNull(s.telephone))},
                            {"a", parametre(texteOuNull(s.adresse))},
                            {"cap", parametre(capital)},
                            {"w", parametre(texteOuNull(s.siteWeb))},
                            {"cnps", parametre(texteOuNull(s.cnps))},
                            {"cont", parametre(texteOuNull(s.contribuable))},
                            {"rc", parametre(texteOuNull(s.rc))},
                            {"bn", parametre(texteOuNull(s.banqueNom))},
                            {"bc", parametre(texteOuNull(s.banqueCompte))},
                            {"bs", parametre(texteOuNull(s.banqueSwift))},
                            {"l", s.langue},
                            {"d", *delai},
                            {"pays", parametre(s.paysId)},
                            {"modele", parametre(s.modeleEtatFinancierId)},
                            {"carte", parametre(texteOuNull(s.carte))},
                            {"id", societe.id}};
        const qint64 n = refuserDoublon(codeUtilise, [&] {
            return cx.executer(
                        QStringLiteral(
                            "UPDATE societes SET code = :code, nom = :nom, secteur_activite_id = :sec, email = :e, "
                            "telephone = :tel, adresse = :a, capital = :cap, siteWeb = :w, numero_cnps_employeur = :cnps, "
                            "numero_contribuable = :cont, registre_commerce = :rc, banque_nom = :bn, banque_numero_compte = "
                            ":bc, banque_swift = :bs, langue_defaut = :l, delai_inactivite_caisse_minutes = :d, pays_id = "
                            ":pays, modele_etat_financier_id = :modele, carte_fidelite_verso_texte = :carte, updated_at = "
                            "NOW() WHERE id = :id"),
                        p)
                .lignesAffectees;
        });
        if (n == 0 && !existe(QStringLiteral("SELECT id FROM societes WHERE id = :i"), societe.id))
            refuser(QStringLiteral("Société introuvable."));
    });
    return QStringLiteral("Informations de la société mises à jour.");
}
