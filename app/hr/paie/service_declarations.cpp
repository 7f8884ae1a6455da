/*
 * Computes the month's CNPS and ITS declarations from payslips, records them and marks them paid.
 * The payslip query feeds both calculations, which add up its columns; declarer picks one of them
 * by type and stores its figures as a row in 'declare', and marquerPayee later moves that row to
 * 'paye'. The stored amounts are a copy taken at declaration time, so reading a declaration back
 * does not recompute it from the payslips. Rights are checked in the methods that touch the
 * database, and business refusals are thrown as ErreurMetier.
 */
#include "hr/paie/service_declarations.h"

#include "core/valeurs/arrondi.h"
#include "core/session/etat_session.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "hr/paie/service_bulletins.h"
#include "hr/services/outils_rh.h"

namespace {

const QString droitLectureDeclarations = QStringLiteral("rh.declarations.view|rh.declarations.gerer");
const QString droitGererDeclarations = QStringLiteral("rh.declarations.gerer");

// Keeps a NULL column apart from an empty text, so an unpaid declaration has no payment date
// rather than a blank one.
std::optional<QString> optionnel(const Ligne& l, QStringView c)
{
    return l.estNul(c) ? std::nullopt : std::optional<QString>(l.texte(c));
}

} // namespace

QString libelleTypeDeclaration(const QString& type)
{
    // An unknown code is returned as it stands, so a list still shows something for it.
    return type == u"cnps" ? QStringLiteral("CNPS") : type == u"its" ? QStringLiteral("ITS") : type;
}

QString libelleStatutDeclaration(const QString& statut)
{
    return statut == u"declare" ? QStringLiteral("Déclarée") : statut == u"paye" ? QStringLiteral("Payée") : statut;
}

double sommeColonne(const Lignes& lignes, QStringView colonne)
{
    double t = 0;
    for (const Ligne& l : lignes)
        t += lireDecimal(l.texte(colonne));
    // Rounding comes last, to clear the residue of binary addition: three times 0.1 adds up to
    // 0.30000000000000004, returned as 0.3. No lines gives 0.
    return arrondirCentimes(t);
}

void ServiceDeclarations::verifierPeriode(const QString& periode)
{
    verifierPeriodePaie(periode);
}

// Lists 'valide' and 'paye' payslips, with both CNPS amounts reduced by the contributions whose
// compte_organisme is filled in. With 5000 on the employee's side, of which 1000 has such an
// account, montant_cnps_employe comes out as 4000. The subquery groups by payslip before the join;
// joining the contribution rows directly would repeat a payslip and inflate the sums. A payslip
// without such a row gets NULL from the LEFT JOIN, which COALESCE turns into 0.
Lignes ServiceDeclarations::listerBulletinsDeclarables(const QString& periode)
{
    exigerDroit(droitLectureDeclarations);
    // A contribution paid to a body of its own (an employer's tax on salaries) is not the social security's.
    return base_.requete(QStringLiteral("SELECT b.id, b.salaire_brut, b.montant_cnps_employe - COALESCE(x.pe, 0) AS "
                                        "montant_cnps_employe, b.montant_cnps_employeur - COALESCE(x.pp, 0) AS montant_cnps_employeur, "
                                        "b.montant_its, CONCAT(COALESCE(e.nom, ''), ' ', COALESCE(e.prenom, '')) AS employe, e.matricule, "
                                        "e.numero_cnps FROM rh_bulletins_paie b LEFT JOIN rh_employes e ON e.id = b.employe_id LEFT JOIN "
                                        "(SELECT bulletin_paie_id, SUM(part_employe) AS pe, SUM(part_employeur) AS pp FROM "
                                        "rh_bulletin_paie_cotisations WHERE TRIM(compte_organisme) <> '' GROUP BY bulletin_paie_id) x ON "
                                        "x.bulletin_paie_id = b.id WHERE b.periode = :p AND b.statut IN ('valide', 'paye') ORDER BY "
                                        "b.employe_id"),
                         {{"p", periode}});
}

CalculDeclaration ServiceDeclarations::calculerCnps(const QString& periode)
{
    verifierPeriode(periode);
    // Brace initialisation follows the field order of CalculDeclaration: type, periode, lignes.
    // Reordering the struct's fields would break this line. The read right is checked inside
    // listerBulletinsDeclarables.
    CalculDeclaration c{QStringLiteral("cnps"), periode, listerBulletinsDeclarables(periode)};
    c.montantSalarial = sommeColonne(c.lignes, u"montant_cnps_employe");
    c.montantPatronal = sommeColonne(c.lignes, u"montant_cnps_employeur");
    c.nombreBulletins = c.lignes.size();
    return c;
}

CalculDeclaration ServiceDeclarations::calculerIts(const QString& periode)
{
    verifierPeriode(periode);
    CalculDeclaration c{QStringLiteral("its"), periode, listerBulletinsDeclarables(periode)};
    // ITS has no employer's side here: montantPatronal keeps its initial 0, and declarer stores
    // that 0.
    c.montantSalarial = sommeColonne(c.lignes, u"montant_its");
    c.nombreBulletins = c.lignes.size();
    return c;
}

QList<DeclarationSociale> ServiceDeclarations::lister(const std::optional<QString>& type, const std::optional<QString>& statut,
                                                      const std::optional<QString>& periode)
{
    exigerDroit(droitLectureDeclarations);
    // The condition that is always true lets the filters below be appended as " AND ..." in
    // whatever combination is given. Their values travel as bound parameters, not in the SQL text.
    QString sql = QStringLiteral("SELECT d.*, u.name AS nom_utilisateur FROM rh_declarations_sociales d LEFT JOIN users u ON u.id = d.user_id "
                                 "WHERE 1 = 1");
    QVariantMap p;
    if (type) {
        sql += QStringLiteral(" AND d.type = :t");
        p.insert("t", *type);
    }
    if (statut) {
        sql += QStringLiteral(" AND d.statut = :s");
        p.insert("s", *statut);
    }
    if (periode) {
        sql += QStringLiteral(" AND d.periode = :p");
        p.insert("p", *periode);
    }
    sql += QStringLiteral(" ORDER BY d.date_declaration DESC, d.id DESC");
    QList<DeclarationSociale> r;
    for (const Ligne& l : base_.requete(sql, p))
        r.append({lireEntier(l.texte(u"id")), l.texte(u"type"), l.texte(u"periode"), lireEntier(l.texte(u"nombre_bulletins")),
                  lireDecimal(l.texte(u"montant_salarial")), lireDecimal(l.texte(u"montant_patronal")), l.texte(u"statut"),
                  l.texte(u"date_declaration"), optionnel(l, u"date_paiement"), optionnel(l, u"reference_paiement"),
                  optionnel(l, u"nom_utilisateur")});
    return r;
}

// Looks up a declaration whatever its status, since no status is passed on. Should several rows
// match, lister's order puts the most recent first and that one is returned.
std::optional<DeclarationSociale> ServiceDeclarations::trouver(const QString& type, const QString& periode)
{
    const QList<DeclarationSociale> l = lister(type, std::nullopt, periode);
    return l.isEmpty() ? std::nullopt : std::optional<DeclarationSociale>(l.first());
}

QString ServiceDeclarations::declarer(const QString& type, const QString& periode)
{
    const UtilisateurActuel u = exigerDroit(droitGererDeclarations);
    if (type != u"cnps" && type != u"its")
        throw ErreurMetier(QStringLiteral("Le type de déclaration est invalide."));
    verifierPeriode(periode);
    // A type other than the two codes has been refused above, so the else branch can only mean
    // ITS.
    const CalculDeclaration c = type == u"cnps" ? calculerCnps(periode) : calculerIts(periode);
    const QString dejaFaite = QStringLiteral("Cette déclaration a déjà été effectuée pour ce mois.");
    refuserDoublon(dejaFaite, [&] {
        transactionRejouable(base_, [&](ConnexionTransaction& cx) {
            // This check comes before the count, so a month already declared gets that message
            // even when no payslip is left to declare. The same text goes to refuserDoublon around
            // the transaction.
            if (!cx.executer(QStringLiteral("SELECT id FROM rh_declarations_sociales WHERE type = :t AND periode = :p FOR UPDATE"),
                             {{"t", type}, {"p", periode}}).lignes.isEmpty())
                throw ErreurMetier(dejaFaite);
            if (c.nombreBulletins == 0)
                throw ErreurMetier(QStringLiteral("Aucun bulletin validé ou payé pour cette période : déclaration impossible."));
            cx.executer(QStringLiteral("INSERT INTO rh_declarations_sociales (type, periode, nombre_bulletins, montant_salarial, montant_patronal, "
                                       "statut, date_declaration, user_id, created_at, updated_at) VALUES (:t, :p, :n, :s, :pa, 'declare', "
                                       "NOW(), :u, NOW(), NOW())"),
                        {{"t", type}, {"p", periode}, {"n", c.nombreBulletins}, {"s", c.montantSalarial}, {"pa", c.montantPatronal},
                         {"u", u.id}});
        });
    });
    return QStringLiteral("Déclaration ") + libelleTypeDeclaration(type) + QStringLiteral(" de ") + periode + QStringLiteral(" effectuée.");
}

QString ServiceDeclarations::marquerPayee(qint64 id, const std::optional<QString>& reference)
{
    exigerDroit(droitGererDeclarations);
    verifierLongueur(reference.value_or(QString()), 255, QStringLiteral("La référence est trop longue (255 caractères maximum)."));
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // The row stays locked until the transaction ends, so of two simultaneous calls the second
        // reads the status left by the first and is refused.
        const Lignes l = cx.executer(QStringLiteral("SELECT statut FROM rh_declarations_sociales WHERE id = :i FOR UPDATE"), {{"i", id}}).lignes;
        if (l.isEmpty())
            throw ErreurMetier(QStringLiteral("Déclaration introuvable."));
        // Paying starts from 'declare' and nothing else; a second call would otherwise replace the
        // payment date and reference already recorded.
        if (l.first().texte(u"statut") != u"declare")
            throw ErreurMetier(QStringLiteral("Cette déclaration est déjà payée."));
        cx.executer(QStringLiteral("UPDATE rh_declarations_sociales SET statut = 'paye', date_paiement = NOW(), reference_paiement = :r, "
                                   "updated_at = NOW() WHERE id = :i"), {{"r", rh::nulSiVide(reference)}, {"i", id}});
    });
    return QStringLiteral("Déclaration marquée payée.");
}
