#include "settings/services/service_moyens_paiement.h"

#include "core/donnees/erreur_metier.h"
#include "core/donnees/outils_service.h"
#include "settings/outils_reglages.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <limits>

using namespace reglages;

namespace {

const QString moyenIntrouvable = QStringLiteral("Moyen de paiement introuvable.");
const QString droitConfig = QStringLiteral("comptabilite.config");

QString iconeOuDefaut(const QString& icone)
{
    return icone.isEmpty() ? QStringLiteral("fa-credit-card") : icone;
}

QVariant fneOuNull(const std::optional<QString>& codeFne)
{
    return codeFne && !codeFne->isEmpty() ? QVariant(*codeFne) : QVariant();
}

// JSON string body as the tills write it: quotes, backslashes and control characters escaped.
QString echapperJson(const QString& s)
{
    const QByteArray t = QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(t.mid(2, t.size() - 4));
}

// The same with "/" and every non-ASCII character escaped, as other writers do by default.
QString echapperJsonAscii(const QString& s)
{
    QString r;
    for (QChar c : echapperJson(s)) {
        if (c == u'/')
            r += QStringLiteral("\\/");
        else if (c.unicode() > 0x7e)
            r += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar(u'0'));
        else
            r += c;
    }
    return r;
}

} // namespace

MoyenPaiement MoyenPaiement::depuisLigne(const Ligne& l)
{
    MoyenPaiement m;
    m.id = lireEntier(l.valeur(u"id"));
    m.nom = l.texte(u"nom");
    m.code = l.texte(u"code");
    m.codeFne = l.valeur(u"code_fne");
    m.icone = l.valeur(u"icone");
    m.actif = l.valeur(u"actif") == QStringLiteral("1");
    m.ordre = lireEntier(l.valeur(u"ordre"));
    return m;
}

const QStringList& codesFne()
{
    static const QStringList codes{QStringLiteral("cash"),         QStringLiteral("card"),
                                   QStringLiteral("check"),        QStringLiteral("mobile-money"),
                                   QStringLiteral("transfer"),     QStringLiteral("deferred")};
    return codes;
}

QString genererCodeMoyen(const QString& nom)
{
    static const QString accents = QStringLiteral("àáâãäåçèéêëìíîïñòóôõöùúûüýÿ");
    static const QString lettres = QStringLiteral("aaaaaaceeeeiiiinooooouuuuyy");
    QString r;
    bool tiret = false;
    for (QChar c : nom.toLower()) {
        const qsizetype i = accents.indexOf(c);
        if (i >= 0)
            c = lettres.at(i);
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')) {
            if (tiret && !r.isEmpty())
                r += u'-';
            tiret = false;
            r += c;
        } else {
            tiret = true;
        }
    }
    return r;
}

QList<MoyenPaiement> ServiceMoyensPaiement::lister()
{
    exigerDroit(droitConfig);
    QList<MoyenPaiement> moyens;
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT * FROM moyens_paiement ORDER BY ordre, nom")))
        moyens << MoyenPaiement::depuisLigne(l);
    return moyens;
}

void ServiceMoyensPaiement::verifierChamps(const QString& nom, const QString& icone, std::optional<qint64> ordre,
                                           const std::optional<QString>& codeFne)
{
    if (nom.trimmed().isEmpty())
        throw ErreurMetier(QStringLiteral("Le nom est obligatoire."));
    verifierLongueur(nom, 50, QStringLiteral("Le nom est trop long (50 caractères maximum)."));
    verifierLongueur(icone, 60, QStringLiteral("L'icône est trop longue (60 caractères maximum)."));
    if (ordre && *ordre < 0)
        throw ErreurMetier(QStringLiteral("L'ordre ne peut pas être négatif."));
    if (ordre && *ordre > std::numeric_limits<int>::max())
        throw ErreurMetier(QStringLiteral("L'ordre est trop élevé."));
    if (codeFne && !codeFne->isEmpty() && !codesFne().contains(*codeFne))
        throw ErreurMetier(QStringLiteral("Code FNE invalide."));
}

QString ServiceMoyensPaiement::creer(const std::optional<QString>& codeFne, const QString& icone, const QString& nom,
                                     std::optional<qint64> ordre)
{
    exigerDroit(droitConfig);
    verifierChamps(nom, icone, ordre, codeFne);
    QString base = genererCodeMoyen(nom);
    if (base.isEmpty())
        base = QStringLiteral("moyen");
    // The code is the program's: one another workstation takes meanwhile is drawn again.
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        int n = 1;
        ecrireAvecCodeTire(cx, QStringLiteral("moyens_paiement_code_unique"), [&] {
            QString code;
            do {
                code = n == 1 ? base : base + u'-' + QString::number(n);
                ++n;
            } while (!cx.executer(QStringLiteral("SELECT id FROM moyens_paiement WHERE code = :c LIMIT 1"), {{"c", code}})
                          .lignes.isEmpty());
            const auto m = cx.executer(QStringLiteral("SELECT COALESCE(MAX(ordre), 0) AS m FROM moyens_paiement"));
            const qint64 o = ordre ? *ordre : lireEntier(m.lignes.first().valeur(u"m")) + 1;
            return cx.executer(QStringLiteral("INSERT INTO moyens_paiement (nom, code, icone, actif, ordre, code_fne, created_at, "
                                              "updated_at) VALUES (:nom, :code, :ic, 1, :o, :fne, NOW(), NOW())"),
                               {{"nom", nom.trimmed()}, {"code", code}, {"ic", iconeOuDefaut(icone)}, {"o", o},
                                {"fne", fneOuNull(codeFne)}})
                .dernierIdInsere;
        });
    });
    return QStringLiteral("Moyen de paiement ajouté.");
}

QString ServiceMoyensPaiement::modifier(const MoyenPaiement& moyen, const std::optional<QString>& codeFne,
                                        const QString& icone, const QString& nom, std::optional<qint64> ordre)
{
    exigerDroit(droitConfig);
    verifierChamps(nom, icone, ordre, codeFne);
    const qint64 n = base_.executer(QStringLiteral("UPDATE moyens_paiement SET nom = :nom, icone = :ic, ordre = :o, "
                                                   "code_fne = :fne, updated_at = NOW() WHERE id = :id"),
                                    {{"nom", nom.trimmed()}, {"ic", iconeOuDefaut(icone)}, {"o", ordre.value_or(moyen.ordre)},
                                     {"fne", fneOuNull(codeFne)}, {"id", moyen.id}});
    if (n == 0 && base_.requete(QStringLiteral("SELECT id FROM moyens_paiement WHERE id = :id"), {{"id", moyen.id}}).isEmpty())
        throw ErreurMetier(moyenIntrouvable);
    return QStringLiteral("Moyen de paiement « ") + nom.trimmed() + QStringLiteral(" » mis à jour.");
}

QString ServiceMoyensPaiement::basculerActif(const MoyenPaiement& moyen)
{
    exigerDroit(droitConfig);
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        cx.executer(QStringLiteral("UPDATE moyens_paiement SET actif = :a, updated_at = NOW() WHERE id = :id"),
                    {{"a", moyen.actif ? 0 : 1}, {"id", moyen.id}});
        const Lignes l =
            cx.executer(QStringLiteral("SELECT nom, actif FROM moyens_paiement WHERE id = :id"), {{"id", moyen.id}}).lignes;
        if (l.isEmpty())
            throw ErreurMetier(moyenIntrouvable);
        const bool actif = l.first().valeur(u"actif") == QStringLiteral("1");
        return QStringLiteral("Moyen « ") + l.first().texte(u"nom")
            + (actif ? QStringLiteral(" » activé.") : QStringLiteral(" » désactivé."));
    });
}

bool ServiceMoyensPaiement::nomUtilise(const QStringList& noms)
{
    QStringList formes;
    for (const QString& nom : noms) {
        for (const QString& f : {echapperJson(nom), echapperJsonAscii(nom)})
            if (!formes.contains(f))
                formes << f;
    }
    for (const QString& f : formes) {
        const Lignes l = lignesSiTableExiste(
            base_, QStringLiteral("SELECT id FROM ventes WHERE details_paiement LIKE :a OR details_paiement LIKE :b LIMIT 1"),
            {{"a", motifContient(QStringLiteral("\"moyen\": \"") + f + u'"')},
             {"b", motifContient(QStringLiteral("\"moyen\":\"") + f + u'"')}});
        if (!l.isEmpty())
            return true;
    }
    return false;
}

bool ServiceMoyensPaiement::estUtiliseDansVentes(const MoyenPaiement& moyen)
{
    QStringList noms{moyen.nom};
    if (!moyen.code.isEmpty()) {
        const QString code = moyen.code.at(0).toUpper() + moyen.code.mid(1);
        if (!noms.contains(code))
            noms << code;
    }
    return nomUtilise(noms);
}

QString ServiceMoyensPaiement::supprimer(const MoyenPaiement& moyen)
{
    exigerDroit(droitConfig);
    const Lignes l =
        base_.requete(QStringLiteral("SELECT nom, code FROM moyens_paiement WHERE id = :id"), {{"id", moyen.id}});
    if (l.isEmpty())
        throw ErreurMetier(moyenIntrouvable);
    // The names as stored now and as shown: any of them found in a sale keeps the means.
    MoyenPaiement stocke = moyen;
    stocke.nom = l.first().texte(u"nom");
    stocke.code = l.first().texte(u"code");
    if (estUtiliseDansVentes(stocke) || (moyen.nom != stocke.nom && estUtiliseDansVentes(moyen)))
        throw ErreurMetier(QStringLiteral("« ") + moyen.nom
                           + QStringLiteral(" » a déjà servi dans une vente : désactivez-le au lieu de le supprimer."));
    if (base_.executer(QStringLiteral("DELETE FROM moyens_paiement WHERE id = :id"), {{"id", moyen.id}}) == 0)
        throw ErreurMetier(moyenIntrouvable);
    return QStringLiteral("Moyen de paiement supprimé.");
}
