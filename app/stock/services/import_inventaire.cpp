/*
 * Turns a counted-stock file into one inventory in progress, with one detail row per product. File
 * rows are matched against the active products, read once into two lookup tables by barcode and by
 * product number, and their quantities add up per product in memory. A transaction opens only when
 * at least one product was counted, and it writes the inventory header first because the detail
 * rows carry its id. Bad rows do not stop the import: they are counted and reported in the result.
 * The products table is read but not written, so stock stays as it was.
 */
#include "catalogue/services/service_import.h"

#include "core/donnees/erreur_metier.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/nombre_saisi.h"
#include "core/donnees/numero_document.h"
#include "core/donnees/outils_service.h"
#include "core/session/verrou_session.h"
#include "kit/documents/lecture_tableur.h"

#include <QDateTime>
#include <QHash>

namespace {
// Stock and cmup as read before counting starts; the gaps and amounts of the detail rows are
// computed from this copy, not from a second read.
struct ProduitCompte {
    qint64 id = 0;
    double stock = 0;
    double cmup = 0;
};
} // namespace

ResultatImportInventaire ServiceImport::importerInventaire(const QByteArray& octets, const QString& nomFichier)
{
    const UtilisateurActuel u = exigerDroit(QStringLiteral("inventaire.create"));
    const QList<EnregistrementImport> lignes = lireFichierImport(octets, nomFichier);
    if (lignes.isEmpty())
        throw ErreurMetier(QStringLiteral("Le fichier ne contient aucune ligne de données."));
    QHash<QString, ProduitCompte> parCode;
    QHash<QString, ProduitCompte> parNumero;
    QSet<QString> numerosAmbigus;
    for (const Ligne& l :
         base_.requete(QStringLiteral("SELECT id, codebarre, numproduit, quantitestock, cmup FROM produits WHERE statut = 'ac' ORDER BY id"))) {
        const ProduitCompte p{lireEntier(l.valeur(u"id")), lireDecimal(l.valeur(u"quantitestock")), lireDecimal(l.valeur(u"cmup"))};
        // The query runs by ascending id, so of two products with the same barcode the higher id
        // stays. An empty barcode lands under the empty key, which the lookup further down
        // excludes.
        parCode.insert(l.texte(u"codebarre"), p);
        const QString n = l.texte(u"numproduit");
        if (n.isEmpty())
            continue;
        // Shared numbers are only noted here and removed after the loop: removing one at once
        // would let a third holder be inserted as if it were unique.
        if (parNumero.contains(n))
            numerosAmbigus.insert(n);
        parNumero.insert(n, p);
    }
    for (const QString& n : numerosAmbigus)
        parNumero.remove(n);

    ResultatImportInventaire r;
    // One line per product: the rows of one product add up.
    QList<qint64> ordre;
    QHash<qint64, std::pair<ProduitCompte, double>> comptes;
    const QString colonneCompte = QStringLiteral("inventaire_details.quantiteInventaire");
    const QString libelleCompte = QStringLiteral("La quantité comptée");
    auto refuser = [&r](qsizetype ligne, const QString& message) {
        ++r.lignesIgnorees;
        if (r.erreurs.size() < 20)
            r.erreurs << QStringLiteral("Ligne %1 : %2").arg(ligne).arg(message);
    };
    for (qsizetype n = 0; n < lignes.size(); ++n) {
        const EnregistrementImport& e = lignes[n];
        // Row 1 of the file holds the headers.
        const qsizetype ligneFichier = n + 2;
        const QString code = e.value(QStringLiteral("codebarre")).trimmed();
        const QString numero = e.value(QStringLiteral("numproduit")).trimmed();
        std::optional<ProduitCompte> p;
        // The barcode goes first; the number serves when the barcode is empty or unknown.
        if (!code.isEmpty() && parCode.contains(code))
            p = parCode.value(code);
        else if (!numero.isEmpty() && parNumero.contains(numero))
            p = parNumero.value(numero);
        if (!p) {
            // A row with neither identifier is passed over without counting as ignored.
            if (code.isEmpty() && numero.isEmpty())
                continue;
            ++r.lignesIgnorees;
            if (r.codesInconnus.size() < 20)
                r.codesInconnus << (code.isEmpty() ? numero : code);
            continue;
        }
        // A decimal comma is accepted: "12,5" is read as 12.5. When no value comes out, the
        // recorded stock stands in as the count, so a lone row for a product with stock 8 gives a
        // gap of 0.
        const std::optional<double> q = decimalOuNull(e.value(QStringLiteral("quantite_inventaire")).replace(u',', u'.'));
        const double compte = q.value_or(p->stock);
        if (q && *q < 0) {
            refuser(ligneFichier, QStringLiteral("La quantité comptée ne peut pas être négative."));
            continue;
        }
        // The sum is checked before it is added, so a row that would push the total out of range
        // is refused alone and the product keeps what its earlier rows counted.
        try {
            verifierNombre(compte, libelleCompte, colonneCompte);
            if (comptes.contains(p->id))
                verifierNombre(comptes[p->id].second + compte, libelleCompte, colonneCompte);
        } catch (const ErreurMetier& refus) {
            refuser(ligneFichier, refus.message());
            continue;
        }
        // A QHash has no stable order, so ordre keeps the products as they first appear in the
        // file.
        if (!comptes.contains(p->id)) {
            ordre.append(p->id);
            comptes.insert(p->id, {*p, 0.0});
        }
        comptes[p->id].second += compte;
    }
    if (ordre.isEmpty())
        return r;
    r.inventaireId = transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        verifierSessionNonVerrouillee(cx, u);
        const CodesSocieteMagasin codes = lireCodesSocieteMagasin(cx);
        const QDateTime maintenant = QDateTime::currentDateTime();
        const qint64 id =
            cx.executer(QStringLiteral("INSERT INTO inventaires (code_societe, code_magasin, numero, designation, createur, statut, "
                                       "dateInventaire, categorie_id, created_at, updated_at) VALUES (:cs, :cm, :n, :d, :u, 'encours', "
                                       ":date, NULL, NOW(), NOW())"),
                        {{"cs", codes.codeSociete},
                         {"cm", codes.codeMagasin},
                         {"n", numeroDocument(cx, codes.codeMagasin, QStringLiteral("INV"), QStringLiteral("inventaires"))},
                         {"d", QStringLiteral("Inventaire importé du ") + maintenant.toString(QStringLiteral("dd/MM/yyyy HH:mm"))},
                         {"u", u.id},
                         {"date", maintenant.date().toString(Qt::ISODate)}})
                .dernierIdInsere;
        // Rows go out in slices: 2500 products make statements of 1000, 1000 and 500 rows.
        for (qsizetype debut = 0; debut < ordre.size(); debut += 1000) {
            QStringList valeurs;
            QVariantMap p{{"i", id}, {"u", u.id}};
            for (qsizetype k = debut; k < std::min<qsizetype>(ordre.size(), debut + 1000); ++k) {
                const auto& [produit, compte] = comptes.value(ordre[k]);
                const double ecart = compte - produit.stock;
                valeurs << QStringLiteral("(:i, %1, :s%2, :q%2, :c%2, :ep%2, :en%2, :m%2, :m%2, :u, 'encours', NOW(), NOW())")
                               .arg(produit.id)
                               .arg(k);
                p.insert(QStringLiteral("s%1").arg(k), produit.stock);
                p.insert(QStringLiteral("q%1").arg(k), compte);
                p.insert(QStringLiteral("c%1").arg(k), produit.cmup);
                // With stock 10, count 7 and cmup 500 the gap is -3: EcartPositif is 0,
                // EcartNegatif is -1500 (the sign is kept) and montant is 3500.
                p.insert(QStringLiteral("ep%1").arg(k), ecart > 0 ? ecart * produit.cmup : 0.0);
                p.insert(QStringLiteral("en%1").arg(k), ecart < 0 ? ecart * produit.cmup : 0.0);
                p.insert(QStringLiteral("m%1").arg(k), compte * produit.cmup);
            }
            cx.executer(QStringLiteral("INSERT INTO inventaire_details (inventaire_id, produit_id, quantiteStock, quantiteInventaire, cmup, "
                                       "EcartPositif, EcartNegatif, montant, valeurStock, createur, statut, created_at, updated_at) "
                                       "VALUES ") +
                            valeurs.join(QStringLiteral(", ")),
                        p);
        }
        return id;
    });
    // Counts products, not file rows: three rows of one product add 1.
    r.lignesAjoutees = int(ordre.size());
    return r;
}
