#include "settings/outils_reglages.h"

#include "core/etat_session.h"
#include "core/lecture_valeurs.h"

namespace reglages {

void refuserDroit()
{
    throw ErreurMetier(QStringLiteral("Vous n'avez pas le droit d'effectuer cette action."));
}

void exigerDroit(const QString& droit)
{
    if (!aLeDroitCourant(droit))
        refuserDroit();
}

void exigerGroupeSysteme()
{
    const std::optional<UtilisateurConnecte> u = EtatSession::instance().utilisateur();
    if (!u || !(u->estGroupeSysteme() || u->profil == profilSuperAdmin))
        refuserDroit();
}

std::optional<qint64> entierColonne(const Ligne& l, QStringView colonne)
{
    const auto v = l.valeur(colonne);
    if (!v)
        return std::nullopt;
    return lireEntier(*v);
}

std::optional<QString> videEnNull(const QString& texte)
{
    if (texte.isEmpty())
        return std::nullopt;
    return texte;
}

qsizetype longueur(const QString& texte)
{
    qsizetype n = 0;
    for (qsizetype i = 0; i < texte.size(); ++i) {
        if (texte.at(i).isHighSurrogate() && i + 1 < texte.size() && texte.at(i + 1).isLowSurrogate())
            ++i;
        ++n;
    }
    return n;
}

void verifierLongueur(const QString& texte, qsizetype max, const QString& message)
{
    if (longueur(texte) > max)
        throw ErreurMetier(message);
}

std::optional<double> lireNombreSaisi(const QString& texte)
{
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

QVariant parametre(const std::optional<QString>& v)
{
    return v ? QVariant(*v) : QVariant();
}

QVariant parametre(const std::optional<qint64>& v)
{
    return v ? QVariant::fromValue(*v) : QVariant();
}

bool estDoublon(const ErreurBaseDonnees& e)
{
    return e.code() == 1062;
}

bool estParentAbsent(const ErreurBaseDonnees& e)
{
    return e.code() == 1452;
}

} // namespace reglages
