/*
 * Gathers the small pieces the HR services share: turning optional values into SQL parameters,
 * checking texts, locking rows, finding contracts and testing rights. The functions that take a
 * ConnexionTransaction lock what they read and belong at the start of a write; those that take a
 * BaseDonnees read without a lock. Missing rows are reported by an exception from the locking
 * functions and by an empty optional from the contract searches, so callers must test the latter.
 */
#include "hr/services/outils_rh.h"

#include "core/donnees/erreur_metier.h"
#include "core/session/etat_session.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"

namespace rh {

QVariant nulSiVide(const QString& texte)
{
    return parametre(texteOuNull(texte));
}

QVariant nulSiVide(const std::optional<QString>& texte)
{
    return parametre(texteOuNull(texte));
}

QString texteDecimal(double valeur)
{
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 gives "0.3". A number written
    // with an exponent, such as "1e+15", is left without ".0", which would make it unreadable as a
    // number.
    QString t = QString::number(valeur, 'g', 15);
    if (!t.contains(u'.') && !t.contains(u'e'))
        t += QStringLiteral(".0");
    return t;
}

QString texteDecimalOuTiret(const std::optional<double>& valeur)
{
    return valeur ? texteDecimal(*valeur) : QStringLiteral("—");
}

std::optional<double> decimalColonne(const Ligne& l, QStringView colonne)
{
    // NULL is tested before the conversion so that a missing value stays distinct from a stored 0.
    if (l.estNul(colonne))
        return std::nullopt;
    return lireDecimal(l.valeur(colonne));
}

QVariant decimalParam(const std::optional<double>& v)
{
    return v ? QVariant(*v) : QVariant();
}

void verifierCodeLibelle(const QString& code, const QString& libelle)
{
    if (code.trimmed().isEmpty())
        throw ErreurMetier(QStringLiteral("Le code est requis."));
    // The length is counted without the outer spaces, so a 50-character code typed with a trailing
    // space passes.
    verifierLongueur(code.trimmed(), 50, QStringLiteral("Le code est trop long (50 caractères maximum)."));
    if (libelle.trimmed().isEmpty())
        throw ErreurMetier(QStringLiteral("Le libellé est requis."));
    verifierLongueur(libelle, 255, QStringLiteral("Le libellé est trop long (255 caractères maximum)."));
}

void verrouillerEmployeActif(ConnexionTransaction& cx, qint64 id)
{
    if (cx.executer(QStringLiteral("SELECT id FROM rh_employes WHERE id = :i AND deleted_at IS NULL FOR UPDATE"), {{"i", id}})
            .lignes.isEmpty())
        throw ErreurMetier(employeIntrouvable);
}

void verrouillerLigne(ConnexionTransaction& cx, const QString& table, qint64 id, const QString& introuvable)
{
    // A table name cannot be a bound parameter, so it is joined to the text: pass a fixed name,
    // not user input.
    if (cx.executer(QStringLiteral("SELECT id FROM ") + table + QStringLiteral(" WHERE id = :i FOR UPDATE"), {{"i", id}})
            .lignes.isEmpty())
        throw ErreurMetier(introuvable);
}

namespace {
// Shared by both overloads so that they pick the same contract. LIMIT stays last because the
// locking one appends FOR UPDATE, which must follow it.
const QString sqlContrat = QStringLiteral("SELECT * FROM rh_contrats WHERE employe_id = :e AND statut = 'actif' "
                                          "ORDER BY date_debut DESC, id DESC LIMIT 1");
}

std::optional<Ligne> contratCourant(ConnexionTransaction& cx, qint64 employeId)
{
    const Lignes l = cx.executer(sqlContrat + QStringLiteral(" FOR UPDATE"), {{"e", employeId}}).lignes;
    if (l.isEmpty())
        return std::nullopt;
    return l.first();
}

std::optional<Ligne> contratCourant(BaseDonnees& base, qint64 employeId)
{
    const Lignes l = base.requete(sqlContrat, {{"e", employeId}});
    if (l.isEmpty())
        return std::nullopt;
    return l.first();
}

std::optional<Ligne> contratDeLaPeriode(ConnexionTransaction& cx, qint64 employeId, const QString& debut, const QString& fin)
{
    // Two periods overlap when each starts no later than the other ends; a NULL end date means the
    // contract is still open. For March, a contract ended on the 10th and another started on the
    // 11th both match, and the second is returned.
    const Lignes l = cx.executer(QStringLiteral("SELECT * FROM rh_contrats WHERE employe_id = :e AND statut IN ('actif', "
                                                "'renouvele') AND date_debut <= :f AND (date_fin IS NULL OR date_fin >= :d) "
                                                "ORDER BY date_debut DESC, id DESC LIMIT 1 FOR UPDATE"),
                                 {{"e", employeId}, {"d", debut}, {"f", fin}})
                         .lignes;
    if (l.isEmpty())
        return std::nullopt;
    return l.first();
}

} // namespace rh

bool peutGererEmployes()
{
    return aLeDroitCourant(QStringLiteral("rh.employes.manage"));
}

bool peutValiderPaie()
{
    return aLeDroitCourant(droitValiderPaie);
}

bool peutSupprimerPaie()
{
    return aLeDroitCourant(droitSupprimerPaie);
}

namespace {
QList<PaireIdLibelle> paires(const Lignes& lignes)
{
    QList<PaireIdLibelle> r;
    // Expects the label under the alias "l", which both list queries below provide.
    for (const Ligne& l : lignes)
        r.append({lireEntier(l.valeur(u"id")), l.texte(u"l")});
    return r;
}
} // namespace

QList<PaireIdLibelle> listerEmployesPourChoix(BaseDonnees& base)
{
    exigerDroit(rh::droitChoixRh);
    // CONCAT returns NULL as soon as one part is NULL, so a missing first name is replaced by an
    // empty text.
    return paires(base.requete(QStringLiteral("SELECT id, CONCAT(nom, ' ', COALESCE(prenom, '')) AS l FROM rh_employes "
                                              "WHERE deleted_at IS NULL ORDER BY nom")));
}

QList<PaireIdLibelle> listerPostesPourChoix(BaseDonnees& base)
{
    exigerDroit(rh::droitChoixRh);
    return paires(base.requete(QStringLiteral("SELECT id, titre AS l FROM rh_postes ORDER BY titre")));
}

void rh::exigerDroitOuSoiMeme(BaseDonnees& base, const QString& droit, std::optional<qint64> employeId)
{
    // Without a session user, or without the right, control goes on to the self-service test
    // instead of refusing at once.
    if (const std::optional<UtilisateurActuel> u = EtatSession::instance().utilisateurAJour(); u && aLeDroit(*u, droit))
        return;
    const UtilisateurActuel soi = exigerDroit(droitEspaceEmploye);
    // An absent employee id is refused before the query, which would otherwise dereference an
    // empty optional. The file must be linked to this user and not be in the trash.
    if (!employeId || base.requete(QStringLiteral("SELECT id FROM rh_employes WHERE id = :e AND user_id = :u AND deleted_at IS NULL"),
                                   {{"e", *employeId}, {"u", soi.id}}).isEmpty())
        refuserDroit();
}
