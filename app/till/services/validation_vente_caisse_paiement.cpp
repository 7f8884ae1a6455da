// The payment: what each mode accepts, the discount on the total, the details written on the sale.

#include "till/services/validation_vente_caisse.h"

#include "core/donnees/erreur_metier.h"
#include "core/valeurs/arrondi.h"
#include "core/valeurs/contexte_devises.h"
#include "till/services/validation_vente_caisse_outils.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

using namespace outils_validation_vente;

namespace outils_validation_vente {

bool estAutrePaiement(const LignePaiement& p)
{
    return p.moyen != QStringLiteral("Espèce") && p.moyen != QStringLiteral("Espèce (reste)");
}

namespace {

// Typed cash, in either mode that takes it: a number, not negative, within the bound, two decimals at most.
void verifierEspeceSaisie(const QString& texte, double montant)
{
    if (!estNombre(texte))
        throw ErreurMetier(QStringLiteral("Montant invalide !"));
    if (montant < 0)
        throw ErreurMetier(QStringLiteral("Le montant ne peut pas être négatif !"));
    if (montant > 1000000000.0)
        throw ErreurMetier(QStringLiteral("Montant trop élevé !"));
    static const QRegularExpression format(QStringLiteral("^\\d+(\\.\\d{1,2})?$"));
    if (!format.match(texte).hasMatch())
        throw ErreurMetier(QStringLiteral("Format invalide (2 décimales max)"));
}

} // namespace

// Payment checks of one mode; fills cash, change and amount paid.
void verifierPaiement(ContexteValidation& c)
{
    // A credit sale takes no money at the sale: cash or means typed before choosing it are dropped.
    if (c.mode == QLatin1String("Credit")) {
        c.montantTexte = QStringLiteral("0");
        c.paiements.clear();
    }
    const QString& texte = c.montantTexte;
    c.montantEspece = estNombre(texte) ? texte.toDouble() : 0;
    c.monnaie = c.montantEspece - c.totalNet;
    double autres = 0;
    for (const LignePaiement& p : c.paiements)
        if (estAutrePaiement(p))
            autres += p.montant;
    c.montantPaye = c.montantEspece + autres;
    if (c.mode == QLatin1String("Espece")) {
        verifierEspeceSaisie(texte, c.montantEspece);
        if (c.montantEspece < c.totalNet)
            throw ErreurMetier(QStringLiteral("Le montant saisi est inférieur au total !"));
    } else if (c.mode.contains(QLatin1String("Electronique"))) {
        // Cash typed beside the electronic payments is read as the cash-only mode reads it.
        if (!texte.trimmed().isEmpty())
            verifierEspeceSaisie(texte, c.montantEspece);
        const double reste = c.totalNet - autres;
        if (reste > 0) {
            if (c.montantEspece < reste)
                throw ErreurMetier(QStringLiteral("L'espèce saisie (%1 %2) est insuffisante. Reste à payer : %3 %2 !")
                                       .arg(formaterMontant(c.montantEspece), c.symbole, formaterMontant(reste)));
            c.monnaie = c.montantEspece - reste;
        } else {
            c.montantEspece = 0;
            c.monnaie = 0;
        }
    } else if (c.mode == QLatin1String("Credit")) {
        c.monnaie = 0;
    }
}

void fixerRemise(ContexteValidation& c, double total, double remise)
{
    double r = remise < 0 ? 0 : (remise > total ? total : arrondirCentimes(remise));
    c.remise = r;
    c.totalNet = arrondirCentimes(total - r);
}

} // namespace outils_validation_vente

QString ServiceValidationVenteCaisse::detailsPaiement(const QList<LignePaiement>& paiements)
{
    if (paiements.isEmpty())
        return {};
    QStringList objets;
    for (const LignePaiement& p : paiements) {
        QString montant = QString::number(p.montant, 'g', QLocale::FloatingPointShortest);
        if (!montant.contains(u'.') && !montant.contains(u'e'))
            montant += QStringLiteral(".0");
        objets << QStringLiteral("{\"moyen\":%1,\"montant\":%2}")
                      .arg(QString::fromUtf8(QJsonDocument(QJsonArray{p.moyen}).toJson(QJsonDocument::Compact)).mid(1).chopped(1),
                           montant);
    }
    return QStringLiteral("{\"paiements\":[") + objets.join(u',') + QStringLiteral("]}");
}
