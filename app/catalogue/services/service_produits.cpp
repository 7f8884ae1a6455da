/*
 * Keeps the product catalogue: paged search, creation, editing, activation and deletion of
 * products, their pictures and generated barcodes, and the categories they belong to. A save
 * checks the right, validates the input without touching a row, writes the picture file, then does
 * its database work in a replayable transaction. Creations draw their number from a counter row
 * inside that transaction. Deletions go through a shared routine that hands over what still refers
 * to the record, and the callbacks here turn that into a refusal. The opening stock functions also
 * serve the spreadsheet import.
 */
#include "catalogue/services/service_produits.h"

#include "catalogue/services/ecriture_mouvements_stock.h"
#include "catalogue/services/numerotation_catalogue.h"
#include "catalogue/services/tva_ligne.h"
#include "core/valeurs/arrondi.h"
#include "core/donnees/nombre_saisi.h"
#include "core/donnees/dossier_fichiers.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/garde.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/numero_document.h"
#include "core/donnees/outils_service.h"
#include "core/donnees/references.h"
#include "core/session/verrou_session.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>
#include <future>

namespace {

const QString introuvable = QStringLiteral("Produit introuvable.");
// The product form opens to create one or to edit one.
const QString droitsFormulaire = QStringLiteral("products.create|products.edit");
// Used both by the explicit duplicate check in creerProduit and by refuserDoublon around the
// writes, so the user reads the same sentence whichever of them catches it.
const QString existeDeja = QStringLiteral("Ce produit existe déjà (même libellé ou même code-barres).");

std::optional<double> decimalColonne(const Ligne& l, QStringView c)
{
    return decimalOuNull(l.valeur(c));
}

// An absent number is written as NULL, which keeps "not given" apart from a real 0. For tva the
// difference counts: without a rate the default one applies.
QVariant nombre(const std::optional<double>& v)
{
    return v ? QVariant(*v) : QVariant();
}

// A missing unit and one made of blanks are treated alike.
QVariant mesure(const std::optional<QString>& v)
{
    return texteOuNul(v.value_or(QString()).trimmed());
}

// Blanks around the value and its case are ignored, so " AC " is active; a missing status is not.
bool estActifStatut(const std::optional<QString>& statut)
{
    return statut.value_or(QString()).trimmed().toLower() == QStringLiteral("ac");
}

// The tax-free sale price stored: the TTC price's part at the product's rate (none: the default rate), as every till sells it.
double prixVenteHtEnregistre(ConnexionTransaction& cx, const SaisieProduit& s)
{
    return prixHorsTaxeLigne(s.prixVenteTtc, tauxTvaLigne(s.tva, lireTauxTvaDefaut(cx)));
}

// Parameters shared by the insert and the update of a product.
QVariantMap parametresProduit(const SaisieProduit& s, qint64 categorieId, const std::optional<QString>& image)
{
    // An empty barcode becomes NULL instead of an empty string. Both callers test for that NULL
    // afterwards to generate a code. They also replace "pvh" with the computed price and add the
    // parameters only their own statement has.
    const std::optional<QString> code = s.codeBarre ? texteOuNull(*s.codeBarre) : std::nullopt;
    return {{"cb", parametre(code)},
            {"lib", s.libelle.trimmed()},
            {"type", s.typeProduit},
            {"univ", s.universVente},
            {"codecat", s.codeCategorie},
            {"cat", categorieId},
            {"four", parametre(s.fournisseurId)},
            {"pah", nombre(s.prixAchatHt)},
            {"pat", nombre(s.prixAchatTtc)},
            {"tva", nombre(s.tva)},
            {"pvh", s.prixVenteHt},
            {"pvt", s.prixVenteTtc},
            {"psur", nombre(s.prixSurplus)},
            {"red", nombre(s.reduction)},
            {"seuil", nombre(s.quantiteSeuil)},
            {"alerte", nombre(s.quantiteAlerte)},
            {"gs", s.gestionStock},
            {"prep", parametre(s.tempsPreparation)},
            {"img", parametre(image)},
            {"fam", mesure(s.familleUnite)},
            {"unite", mesure(s.unite)}};
}

// Turns the category code from the form into its id, and refuses a code that matches no live
// category. It has to run in the transaction that writes the product, since the second read is
// what ties the category to that write.
qint64 idCategorie(ConnexionTransaction& cx, const QString& code)
{
    const Lignes l = cx.executer(QStringLiteral("SELECT id FROM categories WHERE codeCategorie = :c AND deleted_at IS NULL LIMIT 1"),
                                 {{"c", code}})
                         .lignes;
    if (l.isEmpty())
        throw ErreurMetier(QStringLiteral("Code catégorie invalide."));
    // Read again behind its guard: a category gone to the bin meanwhile names no product.
    const qint64 id = lireEntier(l.first().valeur(u"id"));
    exigerReference(cx, QStringLiteral("categories"), id, QStringLiteral("Code catégorie invalide."));
    return id;
}

// "n label" of each usage naming a record, then the count of the others that still name it (restants: every one but
// what goes with the record).
using UsageNomme = std::pair<QStringList, const char*>;
// Builds the parts of a refusal message. With 7 records left, 4 of them movements and 1 an order
// line, it gives "4 mouvement(s) de stock", "1 ligne(s) de commande fournisseur" and "2 autre(s)
// enregistrement(s) lié(s)". An empty list means nothing stands in the way of the deletion.
QStringList usagesRestants(const Dependances& d, std::initializer_list<UsageNomme> usages)
{
    QStringList r;
    // Starts from all remaining records and loses those that get their own label, so a table the
    // caller did not name still blocks the deletion through the last line.
    qint64 autres = d.restants();
    for (const UsageNomme& u : usages) {
        qint64 n = 0;
        // Several columns can share one label; their counts are added up.
        for (const QString& c : u.first)
            n += d.n(c);
        autres -= n;
        if (n > 0)
            r << QString::number(n) + u' ' + QString::fromUtf8(u.second);
    }
    if (autres > 0)
        r << QString::number(autres) + QStringLiteral(" autre(s) enregistrement(s) lié(s)");
    return r;
}

} // namespace

// Expects the columns of produits plus the joined libelleCategorie and fournisseur_nom, as
// pageProduits selects them. Optional fields keep NULL apart from 0; the main prices and the stock
// are plain numbers.
Produit Produit::depuisLigne(const Ligne& l)
{
    Produit p;
    p.id = lireEntier(l.valeur(u"id"));
    p.numProduit = l.valeur(u"numproduit");
    p.codeBarre = l.valeur(u"codebarre");
    p.libelle = l.texte(u"libelle");
    p.typeProduit = l.valeur(u"type_produit");
    p.universVente = l.valeur(u"univers_vente");
    p.codeCategorie = l.valeur(u"codeCategorie");
    p.libelleCategorie = l.valeur(u"libelleCategorie");
    p.fournisseurId = entierOuNull(l.valeur(u"fournisseur_id"));
    p.fournisseurNom = l.valeur(u"fournisseur_nom");
    p.prixAchatHt = lireDecimal(l.valeur(u"prixachatht"));
    p.prixAchatTtc = lireDecimal(l.valeur(u"prixachatttc"));
    p.tva = decimalColonne(l, u"tva");
    p.prixVenteHt = lireDecimal(l.valeur(u"prixdeventeht"));
    p.prixVenteTtc = lireDecimal(l.valeur(u"prixdeventettc"));
    p.prixSurplus = decimalColonne(l, u"prixsurplus");
    p.reduction = decimalColonne(l, u"reduction");
    p.quantiteSeuil = decimalColonne(l, u"quantiteseuil");
    p.quantiteAlerte = decimalColonne(l, u"quantitealerte");
    p.quantiteStock = lireDecimal(l.valeur(u"quantitestock"));
    // Only a stored "0" switches stock keeping off; NULL leaves it on.
    p.gestionStock = l.valeur(u"gestion_stock") != QStringLiteral("0");
    p.tempsPreparationMinutes = entierOuNull(l.valeur(u"temps_preparation_minutes"));
    p.statut = l.valeur(u"statut");
    p.image = l.valeur(u"image");
    p.familleUnite = l.valeur(u"famille_unite");
    p.unite = l.valeur(u"unite");
    return p;
}

bool Produit::estActif() const
{
    return estActifStatut(statut);
}

// Builds a 13-digit code: a leading 2, the number padded to 11 digits, then the check digit. For
// 42 the body is 200000000042; its weighted sum is 2 + 4 + 2 × 3 = 12, so the check digit is 8 and
// the code 2000000000428. The same number always gives the same code.
QString genererEan13(qint64 n)
{
    // Beyond 11 digits right(12) would keep the end of the number and lose the leading 2, so
    // callers should stay below 100000000000. The sign is ignored.
    const QString corps = (QStringLiteral("2") + QString::number(n < 0 ? -n : n).rightJustified(11, u'0')).right(12);
    int somme = 0;
    // Weights alternate 1 and 3 from the left, as EAN-13 asks.
    for (int i = 0; i < 12; ++i)
        somme += corps.at(i).digitValue() * (i % 2 == 1 ? 3 : 1);
    // The outer modulo turns 10 into 0 when the sum is already a multiple of ten, which keeps the
    // check to one digit.
    return corps + QString::number((10 - somme % 10) % 10);
}

// Gives a product a barcode derived from its id, and returns nothing when the update touched no
// row, either because the product is gone or because it already has a code. The clash that matters
// is the one on the unique barcode index, named here for ecrireAvecCodeTire.
std::optional<QString> ecrireCodeBarreGenere(ConnexionTransaction& cx, qint64 produitId)
{
    // Lives outside the lambda so that each call moves on to another code: product 42 tries the
    // numbers 42, 100042, 200042 and so on.
    qint64 k = 0;
    return ecrireAvecCodeTire(
        cx, QStringLiteral("produits_codebarre_unique"),
        [&]() -> std::optional<QString> {
            const QString code = genererEan13(produitId + k++ * 100000);
            // The condition on an empty barcode sits in the UPDATE itself, so a code entered by
            // someone else in the meantime is never overwritten.
            if (cx.executer(QStringLiteral("UPDATE produits SET codebarre = :c, updated_at = NOW() WHERE id = :i AND "
                                           "(codebarre IS NULL OR TRIM(codebarre) = '')"),
                            {{"c", code}, {"i", produitId}})
                    .lignesAffectees
                == 1)
                return code;
            return std::nullopt;
        },
        10);
}

// Checks a picture and copies it under the uploads folder, returning the relative path that goes
// into the image column. It works on the disk only and takes no part in any transaction.
QString enregistrerImageProduit(const QString& cheminSource, const QString& libelle)
{
    const int point = cheminSource.lastIndexOf(u'.');
    // Only the text after the last dot counts; a path without a dot is compared whole, and so
    // refused.
    const QString extension = (point < 0 ? cheminSource : cheminSource.mid(point + 1)).toLower();
    if (extension != QStringLiteral("jpg") && extension != QStringLiteral("jpeg") && extension != QStringLiteral("png"))
        throw ErreurMetier(QStringLiteral("L'image doit être au format jpg, jpeg ou png."));
    QFile source(cheminSource);
    if (!QFileInfo(cheminSource).isFile())
        throw ErreurMetier(QStringLiteral("Fichier introuvable."));
    // Refuses a large file from its size alone, before any of it is loaded.
    if (QFileInfo(cheminSource).size() > 2097152)
        throw ErreurMetier(QStringLiteral("L'image ne doit pas dépasser 2 Mo."));
    if (!source.open(QIODevice::ReadOnly))
        throw ErreurMetier(QStringLiteral("Fichier introuvable."));
    // Reads one byte more than the limit: if that byte arrives, the file has grown since its size
    // was looked at and is refused too.
    const QByteArray octets = source.read(2097153);
    if (octets.size() > 2097152)
        throw ErreurMetier(QStringLiteral("L'image ne doit pas dépasser 2 Mo."));
    // The extension proves nothing, so the first bytes have to be those of a PNG or a JPEG.
    const bool png = octets.size() > 4 && quint8(octets[0]) == 0x89 && quint8(octets[1]) == 0x50;
    const bool jpeg = octets.size() > 3 && quint8(octets[0]) == 0xFF && quint8(octets[1]) == 0xD8;
    if (!png && !jpeg)
        throw ErreurMetier(QStringLiteral("Ce fichier n'est pas une image valide."));

    static const QRegularExpression horsAlnum(QStringLiteral("[^a-z0-9]+"));
    // Each run of other characters becomes a single dash, accented letters included: "Café Crème"
    // gives "caf-cr-me". Dashes at the ends are then removed, and a label with nothing left is
    // named "produit".
    QString nom = libelle.toLower().replace(horsAlnum, QStringLiteral("-"));
    while (nom.startsWith(u'-'))
        nom.remove(0, 1);
    while (nom.endsWith(u'-'))
        nom.chop(1);
    if (nom.isEmpty())
        nom = QStringLiteral("produit");
    const QString base = QString::number(QDateTime::currentSecsSinceEpoch()) + u'_' + nom;
    // Taken from the content, not from the source name: a PNG called photo.jpg is saved with the
    // extension png.
    const QString ext = png ? QStringLiteral("png") : QStringLiteral("jpg");

    QDir dossier(dossierFichiers());
    if (!dossier.mkpath(QStringLiteral("uploads/produits")) || !dossier.cd(QStringLiteral("uploads/produits")))
        throw std::runtime_error("Création du dossier des images impossible.");
    // A second picture of the same product in the same second gets "_2".
    QString fichier = base + u'.' + ext;
    for (int i = 2; QFileInfo::exists(dossier.filePath(fichier)); ++i)
        fichier = base + u'_' + QString::number(i) + u'.' + ext;
    QFile cible(dossier.filePath(fichier));
    // NewOnly makes the opening fail if the name was taken after the loop tested it, so another
    // product's picture is never overwritten. A short write counts as a failure too.
    if (!cible.open(QIODevice::NewOnly | QIODevice::WriteOnly) || cible.write(octets) != octets.size())
        throw std::runtime_error(("Écriture de l'image impossible : " + cible.errorString()).toStdString());
    cible.close();
    return QStringLiteral("uploads/produits/") + fichier;
}

// Returns one page of products, the number of matches for the whole filter, and the active and
// inactive counts. The page is read in one of three ways: without a search, a plain query and a
// separate count; with a search on a small range of ids, one query that also gives its count; with
// a search on a large range, four parallel reads that narrow the final query down to a list of
// ids.
PageProduits ServiceProduits::pageProduits(const std::optional<QString>& categorie, int pageIndex,
                                           const QString& recherche, const QString& statut, int taillePage)
{
    exigerDroit(QStringLiteral("products.view"));
    QStringList conditions;
    QVariantMap p;
    // "Trimmed and in lower case equals 'ac'", written so that most rows are told by one comparison
    // (the collation ignores case and trailing blanks; only leading blanks need the trim).
    const QString actif = QStringLiteral("COALESCE(p.statut = 'ac' OR (p.statut LIKE ' %' AND LOWER(TRIM(p.statut)) = 'ac'), FALSE)");
    // "inactif" and "tous" are the two special values; any other text lists the active products.
    if (statut == QStringLiteral("inactif"))
        conditions << QStringLiteral("p.statut IS NOT NULL AND NOT ") + actif; // NULL is neither, as in the counts
    else if (statut != QStringLiteral("tous"))
        conditions << actif;
    const bool recherchee = !recherche.trimmed().isEmpty();
    if (recherchee) {
        p.insert("q", motifContient(recherche.trimmed()));
        // Category and supplier names are searched once in their small tables, not once per product.
        auto ids = [](const Lignes& lignes, QStringView colonne) {
            QStringList r;
            for (const Ligne& l : lignes)
                r << QString::number(lireEntier(l.valeur(colonne)));
            return r;
        };
        // These names are looked up before the main query is built, and only their ids go into it.
        // Categories in the bin are left out, so their names find nothing.
        const QStringList categories = ids(base_.requete(QStringLiteral("SELECT id FROM categories WHERE deleted_at IS NULL AND "
                                                                        "libelleCategorie LIKE :q"),
                                                         p),
                                           u"id");
        const QStringList fournisseurs = ids(lignesSiTableExiste(base_, QStringLiteral("SELECT idFour FROM fournisseurs WHERE nom LIKE :q"), p),
                                             u"idFour");
        // The supplier and category parts are added only when there are ids, because an empty IN
        // () is not valid SQL.
        QString c = QStringLiteral("(p.libelle LIKE :q OR p.codebarre LIKE :q");
        // Integers read from the database, written by the code.
        if (!categories.isEmpty())
            c += QStringLiteral(" OR p.categorie_id IN (") + categories.join(u',') + u')';
        if (!fournisseurs.isEmpty())
            c += QStringLiteral(" OR p.fournisseur_id IN (") + fournisseurs.join(u',') + u')';
        conditions << c + u')';
    }
    if (categorie && !categorie->isEmpty()) {
        conditions << QStringLiteral("p.categorie_id IN (SELECT id FROM categories WHERE libelleCategorie = :cat AND deleted_at IS NULL)");
        p.insert("cat", *categorie);
    }
    const QString where = conditions.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conditions.join(u" AND ");
    PageProduits page;
    // The statuses' counts (a pass over their index) read beside the page.
    std::future<Lignes> statuts = std::async(std::launch::async, [this] {
        // If an error leaves the method before the result is fetched, the future's destructor
        // waits for this read to end, so `this` is not used after the call.
        return base_.requete(QStringLiteral("SELECT statut, COUNT(*) AS n FROM produits WHERE statut IS NOT NULL GROUP BY statut"));
    });
    p.insert("lim", taillePage);
    // Widened before the multiplication, which could overflow an int on a far page.
    p.insert("off", qint64(pageIndex) * taillePage);
    QString filtre = where;
    bool parTranches = false;
    if (recherchee) {
        // A search reads every row. Over a large table, the first pages come from four id slices read side by side,
        // each giving its count and its first matches in the list's order; the server then takes the page among
        // those, its collation ordering the labels.
        constexpr int tranches = 4;
        // The rows wanted may all lie in one slice, so each slice must return everything up to the
        // end of the page: for page index 2 with 50 rows, 150 from each.
        const qint64 premieres = qint64(pageIndex + 1) * taillePage;
        // The bounds cover the whole table without the filter, and both are NULL when it is empty.
        const Lignes bornes = base_.requete(QStringLiteral("SELECT MIN(id) AS a, MAX(id) AS b FROM produits"));
        const qint64 a = bornes.isEmpty() || bornes.first().estNul(u"a") ? 0 : lireEntier(bornes.first().texte(u"a"));
        const qint64 b = bornes.isEmpty() || bornes.first().estNul(u"b") ? 0 : lireEntier(bornes.first().texte(u"b"));
        // The test looks at the spread of ids, not at the number of rows. The limit of 1000 keeps
        // the final IN list to 4000 ids at most; further pages use the single query.
        if (b - a >= 20000 && premieres <= 1000) {
            // COUNT(*) OVER () is worked out before LIMIT applies, so each returned row carries
            // the full number of matches in its slice. Adding AND after `where` is possible
            // because a search always puts a condition there.
            const QString tranche = QStringLiteral("SELECT p.id, COUNT(*) OVER () AS x_n FROM produits p") + where
                                    + QStringLiteral(" AND p.id BETWEEN :ta AND :tb ORDER BY p.libelle, p.id LIMIT :k");
            std::vector<std::future<Lignes>> lectures;
            for (int i = 0; i < tranches; ++i) {
                QVariantMap v = p;
                // The slices touch without overlapping: for ids 1 to 40000 they are 1-10000,
                // 10001-20000, 20001-30000 and 30001-40000. An overlap would count rows twice in
                // the total, and a gap would lose them.
                v.insert(QStringLiteral("ta"), a + (b - a + 1) * i / tranches);
                v.insert(QStringLiteral("tb"), a + (b - a + 1) * (i + 1) / tranches - 1);
                v.insert(QStringLiteral("k"), premieres);
                // Each read gets its own copies of the statement and the parameters, since the
                // loop goes on while it runs.
                lectures.push_back(std::async(std::launch::async, [this, tranche, v] { return base_.requete(tranche, v); }));
            }
            // Gathers the candidates of all slices. The final query sorts them again and applies
            // the page's offset. When there are none, the list becomes IN (NULL), which is valid
            // and matches no row.
            QStringList ids;
            for (auto& l : lectures) {
                const Lignes lues = l.get();
                // A slice without matches returns no row to read the count from, and adds nothing
                // to the total.
                if (!lues.isEmpty())
                    page.total += lireEntier(lues.first().texte(u"x_n"));
                for (const Ligne& r : lues)
                    ids << QString::number(lireEntier(r.texte(u"id")));
            }
            // Integers read from the database, written by the code.
            filtre = QStringLiteral(" WHERE p.id IN (%1)").arg(ids.isEmpty() ? QStringLiteral("NULL") : ids.join(u','));
            parTranches = true;
        }
    }
    // One pass gives the page and its count (the label index would make a search read every row in label order).
    const bool trouverCompte = recherchee && !parTranches;
    // The filter is already part of this pattern when arg() fills in the four markers, so it must
    // not hold a percent sign followed by a digit. The search text and the category name stay out
    // of it because they are bound as :q and :cat.
    const QString lignes = QStringLiteral("SELECT %3 p.*, c.libelleCategorie, %1 AS fournisseur_nom FROM produits p %4 LEFT JOIN "
                                          "categories c ON c.id = p.categorie_id AND c.deleted_at IS NULL %2")
        + filtre + QStringLiteral(" ORDER BY p.libelle, p.id LIMIT :lim OFFSET :off");
    auto lire = [&](const QString& nom, const QString& jointure) {
        const QString sql = lignes.arg(nom, jointure, trouverCompte ? QStringLiteral("SQL_CALC_FOUND_ROWS") : QString(),
                                       trouverCompte ? QStringLiteral("IGNORE INDEX (produits_libelle_index)") : QString());
        if (!trouverCompte)
            return base_.requete(sql, p);
        // FOUND_ROWS() answers for the last query of its own connection, so both statements run in
        // one transaction to stay on the same one.
        return base_.transaction([&](ConnexionTransaction& cx) {
            Lignes l = cx.executer(sql, p).lignes;
            page.total = lireEntier(cx.executer(QStringLiteral("SELECT FOUND_ROWS() AS n")).lignes.first().valeur(u"n"));
            return l;
        });
    };
    // The suppliers belong to a later module: without their table, no supplier names.
    std::optional<Lignes> trouvees = siTableAbsente<std::optional<Lignes>>(std::nullopt, [&] {
        // If the suppliers table is missing this gives nothing, and the same query then runs
        // without the join, with NULL as the supplier's name.
        return std::optional(lire(QStringLiteral("f.nom"), QStringLiteral("LEFT JOIN fournisseurs f ON f.idFour = p.fournisseur_id")));
    });
    if (!trouvees)
        trouvees = lire(QStringLiteral("NULL"), QString());
    // A search already has its total, from the slices or from FOUND_ROWS(). This count uses
    // `where`, which holds the same condition as the page.
    if (!recherchee)
        page.total = lireEntier(base_.requete(QStringLiteral("SELECT COUNT(*) AS n FROM produits p") + where, p).first().valeur(u"n"));
    for (const Ligne& l : *trouvees)
        page.produits << Produit::depuisLigne(l);
    // Statuses as the database groups them (its collation ignores case and trailing blanks).
    for (const Ligne& l : statuts.get()) {
        // These counts cover the whole table and ignore the search, the category and the status
        // asked for. A NULL status was left out by the query.
        const QString s = l.texte(u"statut");
        if (s.trimmed().toLower() == QStringLiteral("ac")) {
            if (!s.startsWith(u' ')) // " ac" is neither: the database's 'ac' and the trimmed 'ac' differ
                page.actifs += lireEntier(l.valeur(u"n"));
        } else
            page.inactifs += lireEntier(l.valeur(u"n"));
    }
    return page;
}

// Proposes a code for the form. Nothing is reserved: the code is free when it is read, and the
// unique index settles the matter when the product is saved.
QString ServiceProduits::genererCodeBarre()
{
    exigerDroit(droitsFormulaire);
    // The clock in milliseconds is cut below 90000000000, which stays within the 11 digits
    // genererEan13 keeps and leaves room for the steps added below.
    qint64 n = QDateTime::currentMSecsSinceEpoch() % 90000000000LL;
    if (n < 0)
        n = -n;
    QString candidat = genererEan13(n);
    // Tests up to eleven candidates, the first drawn from the clock alone.
    for (int j = 1; j <= 11; ++j) {
        if (base_.requete(QStringLiteral("SELECT id FROM produits WHERE codebarre = :c LIMIT 1"), {{"c", candidat}}).isEmpty())
            return candidat;
        // The step grows with each try and adds a random part from 0 to 999, so two workstations
        // that started from the same value soon part.
        n = n + j * 100000LL + QRandomGenerator::system()->bounded(1000);
        candidat = genererEan13(n);
    }
    throw ErreurMetier(QStringLiteral("Aucun code-barres libre n'a été trouvé : réessayez."));
}

QList<ChoixFournisseur> ServiceProduits::listerNomsFournisseurs()
{
    exigerDroit(QStringLiteral("products.view"));
    QList<ChoixFournisseur> r;
    // Sorted by name, without a filter on status; a missing table gives an empty list.
    for (const Ligne& l : lignesSiTableExiste(base_, QStringLiteral("SELECT idFour, nom FROM fournisseurs ORDER BY nom")))
        r << ChoixFournisseur{lireEntier(l.valeur(u"idFour")), l.texte(u"nom")};
    return r;
}

// Checks everything that can be judged without reading a product, and stops at the first problem
// by throwing. creerProduit and modifierProduit both call it before writing a picture or opening
// their transaction, so refused input leaves nothing behind.
void ServiceProduits::validerSaisie(const SaisieProduit& s)
{
    const QString libelle = s.libelle.trimmed();
    if (libelle.isEmpty())
        throw ErreurMetier(QStringLiteral("Le libellé est obligatoire."));
    verifierLongueur(libelle, 255, QStringLiteral("Le libellé est trop long (255 caractères maximum)."));
    verifierLongueur(s.codeBarre.value_or(QString()), 100,
                     QStringLiteral("Le code-barres est trop long (100 caractères maximum)."));
    static const QStringList types{QStringLiteral("Simple"), QStringLiteral("Plat"), QStringLiteral("Menu"),
                                   QStringLiteral("Composant")};
    if (!types.contains(s.typeProduit))
        throw ErreurMetier(QStringLiteral("Type de produit invalide."));
    if (s.codeCategorie.isEmpty())
        throw ErreurMetier(QStringLiteral("La catégorie est obligatoire."));
    // A Plat or a Menu may be saved without purchase prices; the two other types may not.
    if (s.typeProduit != QStringLiteral("Plat") && s.typeProduit != QStringLiteral("Menu")) {
        if (!s.prixAchatHt)
            throw ErreurMetier(QStringLiteral("Le prix d'achat HT est obligatoire."));
        if (!s.prixAchatTtc)
            throw ErreurMetier(QStringLiteral("Le prix d'achat TTC est obligatoire."));
    }
    // Ties each number to the label and the column used for its bounds, and to the message used
    // when it is negative. A new numeric field needs a row in the table below to be checked at
    // all.
    struct Nombre {
        std::optional<double> valeur;
        const char* libelle;
        const char* colonne;
        const char* negatif;
    };
    const Nombre nombres[] = {
        {s.prixAchatHt, "Le prix d'achat HT", "prixachatht", "Le prix d'achat HT ne peut pas être négatif."},
        {s.prixAchatTtc, "Le prix d'achat TTC", "prixachatttc", "Le prix d'achat TTC ne peut pas être négatif."},
        {s.tva, "La TVA", "tva", "La TVA ne peut pas être négatif."},
        {s.prixVenteHt, "Le prix de vente HT", "prixdeventeht", "Le prix de vente HT ne peut pas être négatif."},
        {s.prixVenteTtc, "Le prix de vente TTC", "prixdeventettc", "Le prix de vente TTC ne peut pas être négatif."},
        {s.prixSurplus, "Le prix surplus", "prixsurplus", "Le prix surplus ne peut pas être négatif."},
        {s.reduction, "La réduction", "reduction", "La réduction ne peut pas être négatif."},
        {s.quantiteSeuil, "Le seuil", "quantiteseuil", "Le seuil ne peut pas être négatif."},
        {s.quantiteAlerte, "La quantité d'alerte", "quantitealerte", "La quantité d'alerte ne peut pas être négatif."},
        {s.quantiteInitiale, "La quantité initiale", "quantitestock", "La quantité initiale ne peut pas être négative."}};
    for (const Nombre& n : nombres) {
        // Optional numbers left out are fine; the ones that are required were checked above.
        if (!n.valeur)
            continue;
        // The column's bounds come before the sign test, so a value beyond them gets the message
        // about its size.
        verifierNombre(*n.valeur, QString::fromUtf8(n.libelle), QStringLiteral("produits.") + QString::fromLatin1(n.colonne));
        if (*n.valeur < 0)
            throw ErreurMetier(QString::fromUtf8(n.negatif));
    }
    // Both ends are accepted: 0 and 600 pass, 601 does not.
    if (s.tempsPreparation && (*s.tempsPreparation < 0 || *s.tempsPreparation > 600))
        throw ErreurMetier(QStringLiteral("Le temps de préparation doit être compris entre 0 et 600 minutes."));
}

// Checks measure names against their tables. Blank names pass. A type must exist, and a unit given
// with a type must belong to that type, while a unit given alone only has to exist.
void ServiceProduits::verifierMesures(const SaisieProduit& s)
{
    const QString type = s.familleUnite.value_or(QString()).trimmed();
    const QString unite = s.unite.value_or(QString()).trimmed();
    if (!type.isEmpty()
        && base_.requete(QStringLiteral("SELECT id FROM types_mesure WHERE libelle = :t LIMIT 1"), {{"t", type}}).isEmpty())
        throw ErreurMetier(QStringLiteral("Le type de mesure sélectionné est invalide."));
    if (unite.isEmpty())
        return;
    const Lignes l = type.isEmpty()
        ? base_.requete(QStringLiteral("SELECT id FROM unites_mesure WHERE libelle = :u LIMIT 1"), {{"u", unite}})
        : base_.requete(QStringLiteral("SELECT u.id FROM unites_mesure u JOIN types_mesure t ON t.id = u.type_mesure_id "
                                       "WHERE u.libelle = :u AND t.libelle = :t LIMIT 1"),
                        {{"u", unite}, {"t", type}});
    if (l.isEmpty())
        throw ErreurMetier(QStringLiteral("L'unité de mesure sélectionnée est invalide."));
}

// Creates the product, its barcode if none was typed, and its opening stock movement in one
// transaction, so either all of them exist or none does.
QString ServiceProduits::creerProduit(const SaisieProduit& s)
{
    const UtilisateurActuel acteur = exigerDroit(QStringLiteral("products.create"));
    validerSaisie(s);
    verifierMesures(s);
    // Saved before the transaction, so a replay reuses the same file instead of writing another
    // copy. The path is then bound like any other value.
    const std::optional<QString> image = s.imageSource ? std::optional(enregistrerImageProduit(*s.imageSource, s.libelle.trimmed()))
                                                       : std::nullopt;
    refuserDoublon(existeDeja, [&] {
        transactionRejouable(base_, [&](ConnexionTransaction& cx) {
            // Repeated in the transaction, because the session may have been locked after the
            // right was checked above.
            verifierSessionNonVerrouillee(cx, acteur);
            // The counter row serialises creations: the duplicate check below cannot race.
            const qint64 numero = prochainNumeroCatalogue(cx, QStringLiteral("produit"), sqlNumeroProduitMax());
            const std::optional<QString> code = s.codeBarre ? texteOuNull(*s.codeBarre) : std::nullopt;
            // Without a barcode only the label is compared. No condition on status is set, so an
            // inactive product still holds its label and its code.
            const Lignes doublon = code
                ? cx.executer(QStringLiteral("SELECT id FROM produits WHERE libelle = :l OR codebarre = :c LIMIT 1"),
                              {{"l", s.libelle.trimmed()}, {"c", *code}})
                      .lignes
                : cx.executer(QStringLiteral("SELECT id FROM produits WHERE libelle = :l LIMIT 1"), {{"l", s.libelle.trimmed()}})
                      .lignes;
            if (!doublon.isEmpty())
                throw ErreurMetier(existeDeja);
            QVariantMap p = parametresProduit(s, idCategorie(cx, s.codeCategorie), image);
            // Replaces the tax-free price from the form, which parametresProduit had put there,
            // with the one computed from the TTC price.
            p.insert("pvh", prixVenteHtEnregistre(cx, s));
            p.insert("soc", parametre(codeSocieteCatalogue(cx, QStringLiteral("SOC001"))));
            p.insert("num", QStringLiteral("L") + QString::number(numero).rightJustified(4, u'0'));
            p.insert("qte", s.quantiteInitiale.value_or(0));
            // The average cost starts at the purchase price, or at NULL when a Plat or a Menu has
            // none.
            p.insert("cmup", nombre(s.prixAchatHt));
            p.insert("u", acteur.id);
            const qint64 id = cx.executer(QStringLiteral(
                "INSERT INTO produits (code_societe, codebarre, libelle, type_produit, univers_vente, codeCategorie, "
                "categorie_id, fournisseur_id, prixachatht, prixachatttc, tva, prixdeventeht, prixdeventettc, prixsurplus, "
                "reduction, quantiteseuil, quantitealerte, quantitestock, gestion_stock, cmup, temps_preparation_minutes, "
                "image, famille_unite, unite, statut, createur, numproduit, created_at, updated_at) VALUES (:soc, :cb, :lib, "
                ":type, :univ, :codecat, :cat, :four, :pah, :pat, :tva, :pvh, :pvt, :psur, :red, :seuil, :alerte, :qte, :gs, "
                ":cmup, :prep, :img, :fam, :unite, 'ac', :u, :num, NOW(), NOW())"),
                                          p)
                                   .dernierIdInsere;
            // The till finds a product by its barcode: one saved without gets one.
            if (!code)
                ecrireCodeBarreGenere(cx, id);
            // The quantity is already in the product's row; this records where it came from, as a
            // movement from 0 to that quantity. Zero or no quantity leaves no movement.
            if (s.quantiteInitiale && *s.quantiteInitiale > 0)
                insererStockInitial(cx, id, *s.quantiteInitiale, s.prixAchatHt.value_or(0), acteur);
        });
    });
    return QStringLiteral("Produit ajouté avec succès.");
}

namespace {

// Shared by both forms of insererStockInitial, so an imported product and one typed by hand get
// the same movement context. The price is rounded to a whole number: 299.6 becomes 300.
ContexteMouvementStock contexteStockInitial(qint64 idProduit, double prixAchatHt, const UtilisateurActuel& acteur,
                                            const CodesSocieteMagasin& codes)
{
    return {codes.codeSociete, codes.codeMagasin, QString::number(idProduit), acteur.id, arrondir(prixAchatHt, 0), std::nullopt,
            std::nullopt, QString()};
}

} // namespace

// For runs of many products: the caller supplies the movement number and the codes, read once. It
// must draw the first number under its lock, go up by one per movement and store the last one, as
// the import does.
void insererStockInitial(ConnexionTransaction& cx, qint64 idProduit, double quantite, double prixAchatHt,
                         const UtilisateurActuel& acteur, qint64 numero, const CodesSocieteMagasin& codes)
{
    cx.executerEnSuite(instructionsMouvementsStock(cx, contexteStockInitial(idProduit, prixAchatHt, acteur, codes),
                                                   {{QStringLiteral("stock initial"), idProduit, 0, quantite, quantite}}, numero));
}

// For a single product: it reads the company and shop codes itself and passes no movement number,
// so the caller has nothing to advance afterwards.
void insererStockInitial(ConnexionTransaction& cx, qint64 idProduit, double quantite, double prixAchatHt,
                         const UtilisateurActuel& acteur)
{
    enregistrerMouvementStock(cx, QStringLiteral("stock initial"), idProduit,
                              contexteStockInitial(idProduit, prixAchatHt, acteur, lireCodesSocieteMagasin(cx)), 0, quantite, quantite);
}

// Follows the same steps as creerProduit, but leaves the stock quantity, the average cost, the
// status and the product number alone: quantiteInitiale is validated and then not written.
QString ServiceProduits::modifierProduit(qint64 id, const SaisieProduit& s)
{
    const UtilisateurActuel acteur = exigerDroit(QStringLiteral("products.edit"));
    validerSaisie(s);
    verifierMesures(s);
    const std::optional<QString> image = s.imageSource ? std::optional(enregistrerImageProduit(*s.imageSource, s.libelle.trimmed()))
                                                       : std::nullopt;
    refuserDoublon(existeDeja, [&] {
        transactionRejouable(base_, [&](ConnexionTransaction& cx) {
            verifierSessionNonVerrouillee(cx, acteur);
            // Locks the row until the commit, so an edit and a deletion of the same product wait
            // for each other. It also gives a clear refusal when the product is gone, where the
            // UPDATE would just touch no row.
            if (cx.executer(QStringLiteral("SELECT id FROM produits WHERE id = :i FOR UPDATE"), {{"i", id}}).lignes.isEmpty())
                throw ErreurMetier(introuvable);
            QVariantMap p = parametresProduit(s, idCategorie(cx, s.codeCategorie), image);
            p.insert("pvh", prixVenteHtEnregistre(cx, s));
            p.insert("i", id);
            p.insert("u", acteur.id);
            // COALESCE keeps the stored picture when no new one was chosen. The other fields are
            // written as given, so an empty one clears its column.
            cx.executer(QStringLiteral(
                            "UPDATE produits SET codebarre = :cb, libelle = :lib, type_produit = :type, univers_vente = :univ, "
                            "codeCategorie = :codecat, categorie_id = :cat, fournisseur_id = :four, prixachatht = :pah, "
                            "prixachatttc = :pat, tva = :tva, prixdeventeht = :pvh, prixdeventettc = :pvt, prixsurplus = :psur, "
                            "reduction = :red, quantiteseuil = :seuil, quantitealerte = :alerte, gestion_stock = :gs, "
                            "temps_preparation_minutes = :prep, image = COALESCE(:img, image), famille_unite = :fam, "
                            "unite = :unite, modificateur = :u, updated_at = NOW() WHERE id = :i"),
                        p);
            // A product never stays without a barcode after an edit: clearing the field, or saving
            // an old product that had none, produces one from its id.
            if (p.value("cb").isNull())
                ecrireCodeBarreGenere(cx, id);
        });
    });
    return QStringLiteral("Produit modifié avec succès.");
}

// Flips the status from what the row holds at that moment, not from what the screen showed, so two
// calls in a row bring it back.
QString ServiceProduits::basculerStatut(qint64 id)
{
    const UtilisateurActuel acteur = exigerDroit(QStringLiteral("products.edit"));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const Ligne l = exigerReference(cx, QStringLiteral("produits"), id, introuvable);
        // Anything but exactly "ac", NULL included, is switched to active.
        const bool activer = l.valeur(u"statut") != QStringLiteral("ac");
        cx.executer(QStringLiteral("UPDATE produits SET statut = :s, modificateur = :u, updated_at = NOW() WHERE id = :i"),
                    {{"s", activer ? QStringLiteral("ac") : QStringLiteral("inactif")}, {"u", acteur.id}, {"i", id}});
        return QStringLiteral("Produit '") + l.texte(u"libelle") + (activer ? QStringLiteral("' activé.") : QStringLiteral("' désactivé."));
    });
}

QString ServiceProduits::supprimerProduit(qint64 id)
{
    exigerDroit(QStringLiteral("products.delete"));
    // What names a product comes from the schema; these have their own label, in this order. Its latest-sale row,
    // kept by a trigger, goes with it.
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // The callback runs with what still refers to the product, and throwing from it is how the
        // deletion is refused. Suppression::Definitive is passed here, where supprimerCategorie
        // passes Suppression::Douce.
        supprimerReference(cx, QStringLiteral("produits"), id, introuvable, [&](const Ligne&, const Dependances& d) {
            // Entries with two columns are added together: a product that is the parent in 2
            // compositions and a component in 3 shows "5 composition(s) plat/menu". References not
            // listed here still block, under the general label at the end.
            const QStringList restants = usagesRestants(
                d, {{{QStringLiteral("mouvements.produit_id")}, "mouvement(s) de stock"},
                    {{QStringLiteral("ventedetails.produit_id")}, "vente(s) validee(s)"},
                    {{QStringLiteral("ventedetailtemps.produit_id"), QStringLiteral("caisse_resto_temps.produit_id")}, "vente(s) en cours"},
                    {{QStringLiteral("compositions.parent_id"), QStringLiteral("compositions.enfant_id")}, "composition(s) plat/menu"},
                    {{QStringLiteral("commande_details.produit_id")}, "ligne(s) de commande fournisseur"},
                    {{QStringLiteral("achats.produit_id")}, "achat(s)/bon(s) de livraison"}});
            if (!restants.isEmpty())
                throw ErreurMetier(QStringLiteral("Impossible de supprimer ce produit : ") + restants.join(QStringLiteral(", ")) + u'.');
        }, Suppression::Definitive, {QStringLiteral("produits_dernieres_ventes_noeuds.produit_id")});
    });
    return QStringLiteral("Produit supprimé avec succès.");
}

// ouvert: liste de choix des catégories des formulaires de produit
QList<Categorie> ServiceProduits::listerCategories()
{
    QList<Categorie> r;
    // The LEFT JOIN keeps categories that have no family. The id settles the order between equal
    // labels, so the list does not shuffle from one call to the next.
    for (const Ligne& l : base_.requete(QStringLiteral(
             "SELECT c.id, c.codeCategorie, c.libelleCategorie, c.famille_id, f.libelle AS famille_libelle FROM categories c "
             "LEFT JOIN familles f ON f.id = c.famille_id WHERE c.deleted_at IS NULL ORDER BY c.libelleCategorie, c.id")))
        r << Categorie{lireEntier(l.valeur(u"id")), l.texte(u"codeCategorie"), l.texte(u"libelleCategorie"),
                       entierOuNull(l.valeur(u"famille_id")), l.valeur(u"famille_libelle")};
    return r;
}

// ouvert: liste de choix des familles (noms seulement)
QList<ChoixFamille> ServiceProduits::listerFamillesChoix()
{
    QList<ChoixFamille> r;
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT id, libelle FROM familles ORDER BY libelle, id")))
        r << ChoixFamille{lireEntier(l.valeur(u"id")), l.texte(u"libelle")};
    return r;
}

// Adds a category under the next free code, 7 giving "L0007". The label must differ from those of
// the live categories only; one in the bin does not hold its name.
QString ServiceProduits::ajouterCategorie(const QString& libelle, std::optional<qint64> familleId)
{
    const UtilisateurActuel acteur = exigerDroit(QStringLiteral("products.categories"));
    const QString l = libelle.trimmed();
    if (l.isEmpty())
        throw ErreurMetier(QStringLiteral("Le libellé est obligatoire."));
    verifierLongueur(l, 255, QStringLiteral("Le libellé est trop long (255 caractères maximum)."));
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Checked in the transaction as in creerProduit, before any number is drawn.
        verifierSessionNonVerrouillee(cx, acteur);
        // Numbers span deleted categories too, so a code is never given twice.
        const qint64 n = prochainNumeroCatalogue(
            cx, QStringLiteral("categorie"),
            QStringLiteral("SELECT COALESCE(MAX(CAST(SUBSTRING(codeCategorie, 2) AS UNSIGNED)), 0) AS m FROM categories "
                           "WHERE codeCategorie REGEXP '^L[0-9]+$'"));
        // Has to come after the number is drawn: the counter row makes creations wait for each
        // other, so two workstations adding the same label cannot both find it free.
        if (!cx.executer(QStringLiteral("SELECT id FROM categories WHERE libelleCategorie = :l AND deleted_at IS NULL LIMIT 1"),
                         {{"l", l}})
                 .lignes.isEmpty())
            throw ErreurMetier(QStringLiteral("Cette catégorie existe déjà."));
        cx.executer(QStringLiteral("INSERT INTO categories (code_societe, libelleCategorie, famille_id, codeCategorie, statut, "
                                   "createur, created_at, updated_at) VALUES (:s, :l, :f, :c, 'ac', :u, NOW(), NOW())"),
                    {{"s", parametre(codeSocieteCatalogue(cx, QStringLiteral("SOC001")))},
                     {"l", l},
                     {"f", parametre(familleId)},
                     {"c", QStringLiteral("L") + QString::number(n).rightJustified(4, u'0')},
                     {"u", acteur.id}});
    });
    return QStringLiteral("Catégorie ajoutée avec succès.");
}

// Changes the label and the family in a single statement, so no explicit transaction is opened.
// Giving no family clears the one stored, and the code never changes.
QString ServiceProduits::modifierCategorie(qint64 id, const QString& libelle, std::optional<qint64> familleId)
{
    const UtilisateurActuel acteur = exigerDroit(QStringLiteral("products.categorie_edit"));
    const QString l = libelle.trimmed();
    if (l.isEmpty())
        throw ErreurMetier(QStringLiteral("Le libellé est obligatoire."));
    verifierLongueur(l, 255, QStringLiteral("Le libellé est trop long (255 caractères maximum)."));
    // The condition on deleted_at keeps a category in the bin from being edited; it is then
    // reported as not found.
    const qint64 n = base_.executer(QStringLiteral("UPDATE categories SET libelleCategorie = :l, famille_id = :f, modificateur = :u, "
                                                   "updated_at = NOW() WHERE id = :i AND deleted_at IS NULL"),
                                    {{"l", l}, {"f", parametre(familleId)}, {"u", acteur.id}, {"i", id}});
    // An UPDATE writing identical values counts 0: tell that from a missing row.
    if (n == 0
        && base_.requete(QStringLiteral("SELECT id FROM categories WHERE id = :i AND deleted_at IS NULL"), {{"i", id}}).isEmpty())
        throw ErreurMetier(QStringLiteral("Catégorie introuvable."));
    return QStringLiteral("Catégorie mise à jour.");
}

QString ServiceProduits::supprimerCategorie(qint64 id)
{
    exigerDroit(QStringLiteral("products.categorie_delete"));
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        supprimerReference(
            cx, QStringLiteral("categories"), id, QStringLiteral("Catégorie introuvable."),
            [](const Ligne&, const Dependances& n) {
                // Products are checked first because they have their own message, without a count;
                // the remaining uses are counted and listed together.
                if (n.n(QStringLiteral("produits.categorie_id")) > 0)
                    throw ErreurMetier(QStringLiteral("Impossible de supprimer cette catégorie : des produits y sont rattachés."));
                // What still works with the category: a live promotion or price rule on it, an open cart's line.
                const QStringList restants = usagesRestants(
                    n, {{{QStringLiteral("promotions.categorie_id")}, "promotion(s)"},
                        {{QStringLiteral("surcharges_contexte_vente.categorie_id")}, "règle(s) de contexte de vente"},
                        {{QStringLiteral("ventedetailtemps.categorie_id"), QStringLiteral("caisse_resto_temps.categorie_id")},
                         "vente(s) en cours"}});
                if (!restants.isEmpty())
                    throw ErreurMetier(QStringLiteral("Impossible de supprimer cette catégorie : ") + restants.join(QStringLiteral(", ")) + u'.');
            },
            // A validated sale's line and a stock count keep naming it as history: the row stays in the bin for them.
            Suppression::Douce, {QStringLiteral("ventedetails.categorie_id"), QStringLiteral("inventaires.categorie_id")});
    });
    return QStringLiteral("Catégorie supprimée.");
}
