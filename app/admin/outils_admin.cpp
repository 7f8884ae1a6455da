#include "admin/outils_admin.h"

#include "core/erreur_metier.h"
#include "core/etat_session.h"

#include <QRegularExpression>

namespace administration {

UtilisateurConnecte exigerDroit(const QString& droit)
{
    std::optional<UtilisateurConnecte> u = EtatSession::instance().utilisateur();
    if (!u || !aLeDroit(*u, droit))
        throw ErreurMetier(QStringLiteral("Vous n'avez pas le droit d'effectuer cette action."));
    return std::move(*u);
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

QString indexEnDouble(const ErreurBaseDonnees& e)
{
    if (e.code() != 1062)
        return QString();
    // "Duplicate entry '…' for key 'nom'" (MySQL 8 writes 'table.nom'); the
    // entry may hold any text, so only the end of the message is read.
    static const QRegularExpression cle(QStringLiteral("for key '(?:[^'.]*\\.)?([^'.]*)'\\s*$"));
    const QRegularExpressionMatch m = cle.match(QString::fromUtf8(e.what()));
    return m.hasMatch() ? m.captured(1) : QString();
}

QVariant texteOuNul(const QString& texte)
{
    return texte.isEmpty() ? QVariant() : QVariant(texte);
}

QVariant texteOuNul(const std::optional<QString>& texte)
{
    return texte ? texteOuNul(*texte) : QVariant();
}

QString motifContient(const QString& texte)
{
    QString r;
    r.reserve(texte.size() + 4);
    r += u'%';
    for (const QChar c : texte) {
        if (c == u'\\' || c == u'%' || c == u'_')
            r += u'\\';
        r += c;
    }
    r += u'%';
    return r;
}

} // namespace administration
