/*
 * Reads a spreadsheet of products and inserts one product for each new barcode, with an opening
 * stock movement when the row has stock. Cells are first turned into bounded numbers, digit-only
 * barcodes and normalised names by the small functions at the top. The import then runs in one
 * replayable transaction with a savepoint per row, so a bad row is noted in the report and the
 * others go on. Product and movement numbers are drawn once, counted up in memory, and written
 * back to their counters at the end of the same transaction.
 */
#include "catalogue/services/service_import.h"

#include "catalogue/services/numerotation_catalogue.h"
#include "catalogue/services/service_produits.h"
#include "catalogue/services/tva_ligne.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/nombre_saisi.h"
#include "core/donnees/numero_document.h"
#include "core/donnees/outils_service.h"
#include "kit/documents/lecture_tableur.h"

#include <QElapsedTimer>
#include <QSet>
#include <cmath>

namespace {

// Lets a file use any of several headings for one field: the first column in the given order with
// a non-empty cell wins, and a heading the file lacks simply reads as empty.
QString premiere(const EnregistrementImport& r, std::initializer_list<const char*> colonnes, const QString& defaut = {})
{
    for (const char* c : colonnes) {
        const QString v = r.value(QString::fromLatin1(c));
        if (!v.isEmpty())
            return v;
    }
    return defaut;
}

// Threshold-like cells: blank gives the default, else the decimal cut towards zero, within what the
// column `colonne` of produits holds (refused naming the row and the column by `libelle`).
qint64 entierImport(const QString& cellule, qint64 defaut, const QString& libelle, const QString& colonne)
{
    if (cellule.trimmed().isEmpty())
        return defaut;
    bool ok = false;
    // A comma is taken as the decimal sign: "12,7" becomes 12.7 and ends as 12.
    const double v = QString(cellule).replace(u',', u'.').trimmed().toDouble(&ok);
    // Text that is no number falls back to the default without an error, whereas a number too big
    // for the column is refused by verifierNombre below.
    if (!ok || !std::isfinite(v))
        return defaut;
    return qint64(std::trunc(verifierNombre(std::trunc(v), libelle, QStringLiteral("produits.") + colonne)));
}

// A price-like cell, within what the column `colonne` of produits holds.
double nombreImport(const EnregistrementImport& r, const QString& colonne, const QString& libelle)
{
    // An empty or unreadable cell counts as 0 here, because lireNombreImport never fails; the only
    // refusal comes from the column's bounds.
    return verifierNombre(lireNombreImport(r.value(colonne)), libelle, QStringLiteral("produits.") + colonne);
}

// One category or supplier held in memory for matching. cle is the normalised name that is
// compared; code stays empty for suppliers.
struct Reference {
    qint64 id = 0;
    QString code;
    QString cle;
};

// Returns the first row, in list order, whose key equals the wanted one or contains it or is
// contained in it, so a key "boisson" finds "boissons". The result points into `lignes`, which
// must stay unchanged while it is used. A name without a match is added once to `inconnus` and
// gives null; the product is then imported without that link.
const Reference* rechercherReferenceImport(const QList<Reference>& lignes, const QString& nom, QStringList& inconnus)
{
    const QString cle = cleReferenceImport(nom);
    // The emptiness tests matter because every string contains the empty one: without them a blank
    // key would match the first row.
    for (const Reference& r : lignes)
        if (r.cle == cle || (!r.cle.isEmpty() && !cle.isEmpty() && (r.cle.contains(cle) || cle.contains(r.cle))))
            return &r;
    if (!inconnus.contains(nom))
        inconnus << nom;
    return nullptr;
}

} // namespace

double lireNombreImport(const QString& cellule)
{
    const QString t = cellule.trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    // The plain reading comes first so that forms such as "1e3" keep their value of 1000; the
    // filter below would drop the "e" and read 13.
    double v = t.toDouble(&ok);
    if (ok && std::isfinite(v))
        return v;
    QString garde;
    // Keeps digits, signs and separators, so "1 234,50 F" becomes "1234.50". Two separators cannot
    // be read: "1.234,50" becomes "1.234.50" and gives 0.
    for (const QChar c : t)
        if (c.isDigit() || c == u'.' || c == u',' || c == u'-')
            garde += c == u',' ? QChar(u'.') : c;
    v = garde.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}

QString normaliserCodeBarreImport(const QString& cellule)
{
    QString t = cellule.trimmed();
    bool ok = false;
    // Spreadsheets may turn a long barcode into scientific notation: "1.23E+12" is expanded to
    // 1230000000000 before the digits are picked, which would otherwise give 12312. Ordinary text
    // containing an E fails the conversion and is left as it is.
    if (t.toUpper().contains(u'E')) {
        const double v = t.toDouble(&ok);
        // The 1e18 limit keeps the rounded value within what a qint64 can hold.
        if (ok && std::isfinite(v) && std::fabs(v) < 1e18)
            t = QString::number(qint64(std::llround(v)));
    }
    // Everything but the digits 0 to 9 goes, so "AB-12" gives "12" and a cell without digits gives
    // an empty code, which importerProduits skips.
    QString chiffres;
    for (const QChar c : t)
        if (c >= u'0' && c <= u'9')
            chiffres += c;
    return chiffres;
}

QString cleReferenceImport(const QString& nom)
{
    if (nom.isEmpty())
        return {};
    // Table names and file cells both pass through here, so both sides of the comparison in
    // rechercherReferenceImport are normalised alike. Underscores go first, so "a_b" and "ab"
    // share a key.
    return normaliserEntete(QString(nom).remove(u'_'));
}

TableauExport modeleImportProduits()
{
    TableauExport t;
    t.titre = QStringLiteral("modele_produits");
    // The star marks the two columns without which importerProduits skips a row.
    t.entetes = {QStringLiteral("codebarre*"),    QStringLiteral("libelle*"),       QStringLiteral("categorie"),
                 QStringLiteral("fournisseur"),   QStringLiteral("type_produit"),   QStringLiteral("famille_unite"),
                 QStringLiteral("unite"),         QStringLiteral("prixachatht"),    QStringLiteral("prixachatttc"),
                 QStringLiteral("tva"),           QStringLiteral("prixdeventeht"),  QStringLiteral("prixdeventettc"),
                 QStringLiteral("prixsurplus"),   QStringLiteral("reduction"),      QStringLiteral("quantiteseuil"),
                 QStringLiteral("quantitealerte"), QStringLiteral("quantitestock")};
    // Cells follow the order of the headings, one for each of the 17. The amounts agree with the
    // 18 % rate: 300 gives 354 and 400 gives 472.
    t.lignes = {{QStringLiteral("1234567890123"), QStringLiteral("Coca Cola 33cl"), QStringLiteral("Boissons"), QString(),
                 QStringLiteral("Simple"), QStringLiteral("Quantité"), QStringLiteral("PCS"), 300.0, 354.0, 18.0, 400.0, 472.0,
                 0.0, 0.0, 5.0, 2.0, 100.0}};
    return t;
}

QString BilanImportProduits::message() const
{
    // The duration is held in milliseconds and shown in seconds with two decimals: 1534 ms gives
    // "1.53". Rows without a label are not part of the ignored count; details() reports them.
    return QStringLiteral("Import terminé : %1 produit(s) importé(s), %2 ignoré(s), %3 mouvement(s) de stock créé(s) en %4 s.")
        .arg(importes)
        .arg(ignores)
        .arg(mouvementsCrees)
        .arg(QString::number(double(duree.count()) / 1000.0, 'f', 2));
}

QStringList BilanImportProduits::details() const
{
    QStringList d;
    if (!categoriesInconnues.isEmpty())
        d << QStringLiteral("Catégories non trouvées : ") + categoriesInconnues.join(QStringLiteral(", "));
    if (!fournisseursInconnus.isEmpty())
        d << QStringLiteral("Fournisseurs non trouvés : ") + fournisseursInconnus.join(QStringLiteral(", "));
    // The import stops collecting codes at 20, so a full list stands for 20 or more and gets the
    // dots.
    if (!codesExistants.isEmpty())
        d << QStringLiteral("Codes-barres déjà existants : ") + codesExistants.join(QStringLiteral(", "))
                 + (codesExistants.size() >= 20 ? QStringLiteral("...") : QString());
    if (lignesSansLibelle > 0)
        d << QString::number(lignesSansLibelle) + QStringLiteral(" ligne(s) ignorée(s) : libellé vide");
    // Only the first 10 errors are shown, though `erreurs` keeps them all.
    for (int i = 0; i < erreurs.size() && i < 10; ++i)
        d << QStringLiteral("Erreur : ") + erreurs.at(i);
    return d;
}

BilanImportProduits ServiceImport::importerProduits(const QByteArray& octets, const QString& nomFichier)
{
    // The products and their movements are written under the name of the user whose right is checked.
    const UtilisateurActuel acteur = exigerDroit(QStringLiteral("products.create"));
    QElapsedTimer chrono;
    chrono.start();
    // The file is read before the transaction opens, so a replay works on the same rows without
    // parsing again.
    const QList<EnregistrementImport> lignes = lireFichierImport(octets, nomFichier);
    if (lignes.isEmpty())
        throw ErreurMetier(QStringLiteral("Le fichier ne contient aucune ligne de données."));

    // Both lists are filled here and left alone afterwards, which keeps the pointers taken from
    // them in the loop valid. Their id order decides which row wins when several match a name.
    QList<Reference> categories, fournisseurs;
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT id, codeCategorie, libelleCategorie FROM categories "
                                                       "WHERE statut = 'ac' AND deleted_at IS NULL ORDER BY id")))
        categories << Reference{lireEntier(l.valeur(u"id")), l.texte(u"codeCategorie"),
                                cleReferenceImport(l.texte(u"libelleCategorie"))};
    // Without a suppliers table the list is empty, and each supplier named in the file is reported
    // as unknown.
    for (const Ligne& l : lignesSiTableExiste(base_, QStringLiteral("SELECT idFour, nom FROM fournisseurs WHERE statut = 'ac' ORDER BY idFour")))
        fournisseurs << Reference{lireEntier(l.valeur(u"idFour")), {}, cleReferenceImport(l.texte(u"nom"))};

    BilanImportProduits bilan;
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // The transaction may be replayed from the start, so the report is emptied each time;
        // otherwise rows of an abandoned attempt would be counted twice.
        bilan = BilanImportProduits{};
        // Holds the barcodes of every product whatever its status, then those met in the file, so
        // a barcode repeated in the file is caught by the same test as one already stored.
        QSet<QString> codes;
        for (const Ligne& l : cx.executer(QStringLiteral("SELECT codebarre FROM produits")).lignes)
            codes.insert(l.texte(u"codebarre"));
        const std::optional<QString> societe = codeSocieteCatalogue(cx, QStringLiteral("SOC001"));
        const CodesSocieteMagasin magasin = lireCodesSocieteMagasin(cx);
        const double tauxDefaut = lireTauxTvaDefaut(cx);
        // Product numbers: the counter row stays locked until the commit, so the next ones follow the first.
        qint64 numero = prochainNumeroCatalogue(cx, QStringLiteral("produit"), sqlNumeroProduitMax()) - 1;
        // Movement numbers: the first drawn under numeroDocument's lock, the next ones follow it.
        std::optional<qint64> prochainMouvement;
        int rang = 1; // the header's row
        for (const EnregistrementImport& r : lignes) {
            ++rang;
            // A row without a usable barcode is passed over before any counter is touched.
            const QString code = normaliserCodeBarreImport(premiere(r, {"codebarre", "code_barre", "code"}));
            if (code.isEmpty())
                continue;
            if (codes.contains(code)) {
                ++bilan.ignores;
                if (bilan.codesExistants.size() < 20)
                    bilan.codesExistants << code;
                continue;
            }
            const QString libelle = premiere(r, {"libelle", "nom", "designation", "produit"}).trimmed();
            if (libelle.isEmpty()) {
                ++bilan.lignesSansLibelle;
                continue;
            }
            // Reserved before the insert is tried: if this row fails, a later row with the same
            // barcode counts as already existing and is not tried in its place.
            codes.insert(code);
            // Two levels of try: the inner one undoes the row in the database, the outer one
            // decides whether the loop goes on. Errors raised before the savepoint, such as a
            // number out of bounds, reach only the outer one and have nothing to undo.
            try {
                const QString nomCategorie = premiere(r, {"categorie", "nom_categorie"}).trimmed();
                const Reference* categorie =
                    nomCategorie.isEmpty() ? nullptr : rechercherReferenceImport(categories, nomCategorie, bilan.categoriesInconnues);
                const QString nomFournisseur = premiere(r, {"fournisseur", "nom_fournisseur"}).trimmed();
                const Reference* fournisseur = nomFournisseur.isEmpty()
                    ? nullptr
                    : rechercherReferenceImport(fournisseurs, nomFournisseur, bilan.fournisseursInconnus);
                // Every number bounded by its column before it is converted or written.
                const auto nom = [rang](const char* libelle) {
                    return QStringLiteral("Ligne %1 : ").arg(rang) + QString::fromUtf8(libelle);
                };
                const qint64 stock = entierImport(premiere(r, {"quantitestock", "quantite_stock", "stock"}), 0,
                                                  nom("La quantité en stock"), QStringLiteral("quantitestock"));
                const qint64 seuil = entierImport(premiere(r, {"quantiteseuil", "quantite_seuil"}), 5, nom("Le seuil de stock"),
                                                  QStringLiteral("quantiteseuil"));
                const qint64 alerte = entierImport(premiere(r, {"quantitealerte", "quantite_alerte"}), 2, nom("Le seuil d'alerte"),
                                                   QStringLiteral("quantitealerte"));
                const double prixAchatHt = nombreImport(r, QStringLiteral("prixachatht"), nom("Le prix d'achat HT"));
                const double prixAchatTtc = nombreImport(r, QStringLiteral("prixachatttc"), nom("Le prix d'achat TTC"));
                // An empty rate is no rate (the default rate applies), never 0, which is exempt.
                const std::optional<double> tva = r.value(QStringLiteral("tva")).trimmed().isEmpty()
                    ? std::nullopt
                    : std::optional(nombreImport(r, QStringLiteral("tva"), nom("La TVA")));
                // When it is above 0 this price rules: 472 at 18 % stores 400 before tax, whatever
                // the prixdeventeht cell says. That cell is read only when there is no TTC price.
                const double prixVenteTtc = nombreImport(r, QStringLiteral("prixdeventettc"), nom("Le prix de vente TTC"));
                // A TTC price gives the tax-free one at the product's rate, as every till sells it.
                const double prixVenteHt = prixVenteTtc > 0
                    ? prixHorsTaxeLigne(prixVenteTtc, tauxTvaLigne(tva, tauxDefaut))
                    : nombreImport(r, QStringLiteral("prixdeventeht"), nom("Le prix de vente HT"));
                const double surplus = nombreImport(r, QStringLiteral("prixsurplus"), nom("Le prix du surplus"));
                const double reduction = nombreImport(r, QStringLiteral("reduction"), nom("La réduction"));
                // Product and movement stand or fall together.
                cx.executer(QStringLiteral("SAVEPOINT import_produit"));
                try {
                    // The counter starts one below the first number drawn, so this gives that
                    // number to the first row. It is not taken back when the insert fails, so a
                    // refused row leaves a gap. 7 is written "L0007"; 12345, already longer than
                    // four digits, is written "L12345".
                    ++numero;
                    // :pah is bound once and used twice, so the average cost (cmup) starts at the
                    // purchase price before tax.
                    const qint64 id = cx.executer(QStringLiteral(
                        "INSERT INTO produits (code_societe, codebarre, libelle, categorie_id, codeCategorie, fournisseur_id, "
                        "type_produit, famille_unite, unite, prixachatht, prixachatttc, tva, prixdeventeht, prixdeventettc, "
                        "prixsurplus, reduction, quantiteseuil, quantitealerte, quantitestock, cmup, statut, createur, numproduit, "
                        "created_at, updated_at) VALUES (:soc, :cb, :lib, :cat, :codecat, :four, :type, :fam, :unite, :pah, :pat, "
                        ":tva, :pvh, :pvt, :psur, :red, :seuil, :alerte, :stock, :pah, 'ac', :u, :num, NOW(), NOW())"),
                        {{"soc", parametre(societe)},
                         {"cb", code},
                         {"lib", libelle},
                         {"cat", categorie ? QVariant(categorie->id) : QVariant()},
                         {"codecat", categorie ? QVariant(categorie->code) : QVariant()},
                         {"four", fournisseur ? QVariant(fournisseur->id) : QVariant()},
                         {"type", premiere(r, {"type_produit", "type"}, QStringLiteral("Simple")).trimmed()},
                         {"fam", premiere(r, {"famille_unite", "famille_mesure"}, QStringLiteral("Quantité")).trimmed()},
                         {"unite", premiere(r, {"unite", "unite_mesure"}, QStringLiteral("PCS")).trimmed()},
                         {"pah", prixAchatHt},
                         {"pat", prixAchatTtc},
                         {"tva", tva ? QVariant(*tva) : QVariant()},
                         {"pvh", prixVenteHt},
                         {"pvt", prixVenteTtc},
                         {"psur", surplus},
                         {"red", reduction},
                         {"seuil", seuil},
                         {"alerte", alerte},
                         {"stock", stock},
                         {"u", acteur.id},
                         {"num", QStringLiteral("L") + QString::number(numero).rightJustified(4, u'0')}})
                                           .dernierIdInsere;
                    bool mouvement = false;
                    // `stock` is already cut to a whole number, so zero or a negative count writes
                    // the product without a movement.
                    if (stock >= 1) {
                        // Drawn only when the first movement is needed, so an import without stock
                        // takes no movement number. The three characters of the "MVT" prefix are
                        // cut off before the rest is read as a number.
                        if (!prochainMouvement)
                            prochainMouvement = lireEntier(numeroDocument(cx, magasin.codeMagasin, QStringLiteral("MVT"),
                                                                          QStringLiteral("mouvements"))
                                                               .mid(3));
                        insererStockInitial(cx, id, double(stock), prixAchatHt, acteur, *prochainMouvement, magasin);
                        // Advanced only once the movement is in, so a number whose insert failed
                        // is used by the next row.
                        ++*prochainMouvement;
                        mouvement = true;
                    }
                    cx.executer(QStringLiteral("RELEASE SAVEPOINT import_produit"));
                    // Counted after the savepoint is released, so a row that failed at any step is
                    // never reported as imported.
                    ++bilan.importes;
                    if (mouvement)
                        ++bilan.mouvementsCrees;
                } catch (const ErreurBaseDonnees& e) {
                    // After a lost connection or an ended transaction the savepoint no longer
                    // exists, and a rollback to it would raise a second error in place of the
                    // first.
                    if (!e.transactionTerminee() && !e.connexionPerdue())
                        cx.executer(QStringLiteral("ROLLBACK TO SAVEPOINT import_produit"));
                    throw;
                } catch (...) {
                    // Errors that do not come from the database leave the transaction usable, so
                    // the row can be undone without further tests.
                    cx.executer(QStringLiteral("ROLLBACK TO SAVEPOINT import_produit"));
                    throw;
                }
            } catch (const ErreurBaseDonnees& e) {
                // These must leave the loop: the earlier rows are gone with the transaction, and
                // going on would write the remaining ones outside it. The other database errors
                // concern this row alone and are only noted.
                if (e.transactionTerminee() || e.connexionPerdue())
                    throw;
                bilan.erreurs << QString::fromUtf8(e.what());
            } catch (const std::exception&) {
                bilan.erreurs << texteBrutErreur(std::current_exception());
            }
        }
        // The loop counted in memory, so the last number used is stored here for the next
        // creation. GREATEST keeps the counter from ever moving back.
        cx.executer(QStringLiteral("UPDATE compteurs_catalogue SET valeur = GREATEST(valeur, :v) WHERE cle = 'produit'"),
                    {{"v", numero}});
        // prochainMouvement is the next free number, hence the minus one to store the last one
        // used.
        if (prochainMouvement)
            avancerNumeroDocument(cx, magasin.codeMagasin, QStringLiteral("MVT"), QStringLiteral("mouvements"),
                                  *prochainMouvement - 1);
    });
    // Set after the transaction because each run empties the report; it covers parsing the file
    // and any replay.
    bilan.duree = std::chrono::milliseconds(chrono.elapsed());
    return bilan;
}
