/*
 * Holds the system-group check and the number helpers of the settings services.
 */
#include "settings/outils_reglages.h"

#include "core/session/etat_session.h"
#include "core/donnees/lecture_valeurs.h"

namespace reglages {

void exigerGroupeSysteme()
{
    const std::optional<UtilisateurActuel> u = EtatSession::instance().utilisateurAJour();
    // A missing user is refused as well; the test comes first because *u needs a value.
    if (!u || !(estGroupeSystemeExact(*u) || u->profil == profilSuperAdmin))
        refuserDroit();
}

std::optional<double> lireNombreSaisi(const QString& texte)
{
    // Blanks go before the comma is replaced: "1 234,5" becomes "1234.5". Text made only of blanks
    // gives none.
    QString t = texte.trimmed();
    t.remove(u' ');
    t.remove(QChar(0x00A0));
    t.remove(QChar(0x202F));
    t.replace(u',', u'.');
    if (t.isEmpty())
        return std::nullopt;
    return decimalOuNull(t);
}

QString texteHuitDecimales(double v)
{
    return QString::number(v, 'f', 8);
}

} // namespace reglages
