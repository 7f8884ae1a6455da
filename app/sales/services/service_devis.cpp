/*
 * Keeps quotes in the tables devis and devis_details, from the paged list and creation to edits of
 * the header or lines and deletion. Most public methods check a right with exigerDroit first; the
 * writing ones then refuse bad input and do their SQL inside transactionRejouable. The three
 * methods that change lines share one sequence: verrouillerDevis, the change itself, then
 * recalculerTotaux. The amounts stored on a quote are therefore derived from its lines, and a new
 * way of changing lines must follow the same sequence. Refusals are thrown as ErreurMetier with a
 * French message.
 */
#include "sales/services/service_devis.h"

#include "core/valeurs/arrondi.h"
#include "core/valeurs/dates_iso.h"
#include "core/donnees/nombre_saisi.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/garde.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "core/donnees/references.h"

#include <QRegularExpression>
#include <cmath>

namespace {

const QString introuvable = QStringLiteral("Devis introuvable");
const QString prixNegatif = QStringLiteral("Le prix ne peut pas être négatif.");

// An absent value becomes an invalid QVariant, bound as SQL NULL. A present one is trimmed before
// texteOuNul judges it, so a field holding only spaces is treated like an empty one.
QVariant nulSiVide(const std::optional<QString>& t) { return t ? texteOuNul(t->trimmed()) : QVariant(); }
// An absent id is bound as NULL rather than 0, which would point at no row.
QVariant param(std::optional<qint64> v) { return v ? QVariant(*v) : QVariant(); }
QString occasionnel(const QString& nom) { return nom.isEmpty() ? QStringLiteral("Client occasionnel") : nom; }

// The quote locked, and its guard written: on a cluster two edits of its lines from two nodes conflict even when
// the totals they write are the ones already stored (an update that changes nothing certifies nothing).
void verrouillerDevis(ConnexionTransaction& cx, qint64 id)
{
    // The first result belongs to the SELECT and tells whether the quote exists. The row lock
    // lasts until the transaction ends, so a second edit of the same quote waits and then computes
    // its totals from the lines the first one left.
    const QList<ResultatRequete> r = cx.executerEnSuite(
        {{QStringLiteral("SELECT id FROM devis WHERE id = :id FOR UPDATE"), {{"id", id}}}, instructionGarde(QStringLiteral("devis"), QString::number(id))});
    if (r.first().lignes.isEmpty())
        throw ErreurMetier(introuvable);
}

// The next DEV number from its counter row, seeded on first use from the
// highest numeric suffix ever given: a deleted quote's number never comes back.
QString numeroDevis(ConnexionTransaction& cx)
{
    // FOR UPDATE holds the counter row until the transaction ends. A concurrent creation waits
    // here and reads the value already advanced, so two quotes cannot take the same number.
    const QString lecture = QStringLiteral("SELECT valeur FROM compteurs_documents WHERE table_numerotee = 'devis' AND cle = 'DEV' FOR UPDATE");
    Lignes compteur = cx.executer(lecture).lignes;
    if (compteur.isEmpty()) {
        // INSERT IGNORE turns a duplicate key into a no-op, so a row created meanwhile by another
        // transaction is kept. The locking read is then repeated to take the value really stored.
        cx.executer(QStringLiteral("INSERT IGNORE INTO compteurs_documents (table_numerotee, cle, valeur, created_at, updated_at) "
                                   "VALUES ('devis', 'DEV', 0, NOW(), NOW())"));
        compteur = cx.executer(lecture).lignes;
    }
    // Zero stands for a counter not yet seeded, whether its row was just created or could not be
    // read.
    qint64 n = compteur.isEmpty() ? 0 : lireEntier(compteur.first().texte(u"valeur"));
    if (n == 0) {
        // Only the digits at the end count, compared as numbers: DEV-000041 gives 41, and 1000000
        // ranks above 999999, which a text comparison would reverse.
        const Lignes l = cx.executer(QStringLiteral("SELECT MAX(CAST(REGEXP_SUBSTR(numDevis, '[0-9]+$') AS UNSIGNED)) AS n FROM devis")).lignes;
        n = l.isEmpty() ? 0 : lireEntier(l.first().texte(u"n"));
    }
    // The stored value is the last number given, not the next one. With 41 in the row, 42 is
    // written back and DEV-000042 is returned.
    ++n;
    cx.executer(QStringLiteral("UPDATE compteurs_documents SET valeur = :v, updated_at = NOW() WHERE table_numerotee = 'devis' AND cle = 'DEV'"),
                {{"v", n}});
    // Six digits is a minimum width: rightJustified does not cut here, so number 1000000 gives
    // DEV-1000000.
    return QStringLiteral("DEV-") + QString::number(n).rightJustified(6, u'0');
}

// Builds the bindings shared by the INSERT of creerDevis and the UPDATE of modifierEntete. The
// keys must match the placeholders of both statements, and each caller adds the ones only it
// needs.
QVariantMap colonnesClient(const EnteteDevis& e)
{
    // A registered customer clears the four free-text fields to NULL, even if the form filled
    // them, so the quote holds no second copy that could disagree with the customer file.
    const bool inscrit = e.clientId.has_value();
    return {{"c", param(e.clientId)},
            {"cn", inscrit ? QVariant() : nulSiVide(e.clientNom)},
            {"ct", inscrit ? QVariant() : nulSiVide(e.clientTelephone)},
            {"ce", inscrit ? QVariant() : nulSiVide(e.clientEmail)},
            {"ca", inscrit ? QVariant() : nulSiVide(e.clientAdresse)},
            {"com", nulSiVide(e.commentaire)},
            {"d", e.dateDevis.trimmed()}};
}

} // namespace

// Checks the form without touching the database, so it can run before a transaction opens. Absent
// fields count as empty and pass; only the date is mandatory. Name, address and phone are measured
// as typed, with their outer spaces, whereas the date and e-mail are trimmed first.
void ServiceDevis::validerEntete(const EnteteDevis& e)
{
    if (!estDateIsoValide(e.dateDevis.trimmed()))
        throw ErreurMetier(QStringLiteral("La date du devis est invalide (AAAA-MM-JJ)."));
    if (e.clientNom.value_or(QString()).size() > 255 || e.clientAdresse.value_or(QString()).size() > 255)
        throw ErreurMetier(QStringLiteral("Le nom ou l'adresse du client est trop long (255 caractères maximum)."));
    if (e.clientTelephone.value_or(QString()).size() > 50)
        throw ErreurMetier(QStringLiteral("Le téléphone est trop long (50 caractères maximum)."));
    const QString email = e.clientEmail.value_or(QString()).trimmed();
    static const QRegularExpression motif(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    if (!email.isEmpty() && (email.size() > 255 || !motif.match(email).hasMatch()))
        throw ErreurMetier(QStringLiteral("L'adresse e-mail est invalide."));
}

void ServiceDevis::verifierClient(ConnexionTransaction& cx, std::optional<qint64> clientId)
{
    // No id means a walk-in customer, for whom there is nothing to look up.
    if (clientId)
        exigerReference(cx, QStringLiteral("clients"), *clientId, QStringLiteral("Ce client est introuvable."));
}

// Adds up the stored lines again instead of applying a difference, so it must run after the line
// change and in the same transaction. Line totals include tax, and the net amount is worked back
// from them. Lines of 118 at 18 % and 50 at 0 % give 168 with tax, 118 / 1.18 + 50 = 150 net and
// 18 of tax. A quote with no line left goes back to zero.
void ServiceDevis::recalculerTotaux(ConnexionTransaction& cx, qint64 devisId)
{
    double ttc = 0, ht = 0;
    for (const Ligne& l : cx.executer(QStringLiteral("SELECT totalLigne, tva FROM devis_details WHERE devis_id = :d"), {{"d", devisId}}).lignes) {
        const double total = lireDecimal(l.texte(u"totalLigne"));
        const double taux = lireDecimal(l.texte(u"tva"));
        ttc += total;
        // Each line is divided by its own rate, since one quote can mix rates. A zero rate adds
        // the same amount to both sums.
        ht += taux > 0 ? total / (1 + taux / 100) : total;
    }
    // Rounding waits until the sums are complete, so the cents lost on single lines do not pile
    // up. The tax is rounded from the unrounded difference.
    cx.executer(QStringLiteral("UPDATE devis SET montantTTC = :ttc, montantHT = :ht, valeurTVA = :tva, updated_at = NOW() WHERE id = :id"),
                {{"ttc", arrondirCentimes(ttc)}, {"ht", arrondirCentimes(ht)}, {"tva", arrondirCentimes(ttc - ht)}, {"id", devisId}});
}

// Gives one page of 20 quotes, counted from page 0, with the number of quotes matching the search
// over all pages. The count and the rows share the same joins and condition, so the two agree on
// what matches.
PageDevis ServiceDevis::listerDevis(int page, const QString& recherche)
{
    exigerDroit(QStringLiteral("devis.view"));
    QString condition;
    QVariantMap p;
    const QString t = recherche.trimmed();
    if (!t.isEmpty()) {
        // Both name columns are searched because a quote fills only one of them: client_nom for a
        // walk-in, clients.nom through client_id for a registered customer.
        condition = QStringLiteral(" WHERE d.numDevis LIKE :q OR d.client_nom LIKE :q OR c.nom LIKE :q");
        p.insert(QStringLiteral("q"), motifContient(t));
    }
    // LEFT JOIN keeps a quote that has no registered customer, author or currency; an inner join
    // would drop it from the list and from the count.
    const QString jointures = QStringLiteral(" FROM devis d LEFT JOIN clients c ON c.id = d.client_id LEFT JOIN users u ON u.id = d.createur "
                                             "LEFT JOIN devises dv ON dv.id = d.devise_id");
    PageDevis r;
    // Runs before the offset is added to p, so the map holds just the parameters this statement
    // names.
    const Lignes n = base_.requete(QStringLiteral("SELECT COUNT(*) AS n") + jointures + condition, p);
    r.total = n.isEmpty() ? 0 : lireEntier(n.first().texte(u"n"));
    // A negative page is read as the first one; page 2 starts at offset 40. The id in the ORDER BY
    // settles quotes created in the same second, so a row does not jump between pages.
    p.insert(QStringLiteral("o"), qMax(0, page) * 20);
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT d.*, COALESCE(c.nom, d.client_nom) AS nom_affiche, u.name AS nom_createur, "
                                                       "dv.symbole") +
                                            jointures + condition + QStringLiteral(" ORDER BY d.created_at DESC, d.id DESC LIMIT 20 OFFSET :o"),
                                        p)) {
        ResumeDevis d;
        d.id = lireEntier(l.texte(u"id"));
        d.numero = l.texte(u"numDevis");
        // Keeps the text before the first space, which drops a time part if the column returns
        // one.
        d.date = l.texte(u"dateDevis").section(u' ', 0, 0);
        d.client = occasionnel(l.texte(u"nom_affiche"));
        d.montantTtc = lireDecimal(l.texte(u"montantTTC"));
        // A quote without a currency, or whose currency row is gone, is shown in FCFA.
        d.devise = l.valeur(u"symbole").value_or(QStringLiteral("FCFA"));
        d.statut = l.texte(u"statut");
        d.createur = l.valeur(u"nom_createur");
        r.lignes << d;
    }
    return r;
}

// Offers choices only. A customer can be deleted between this read and the save, which is why
// verifierClient looks again inside the write's transaction.
QList<ChoixClient> ServiceDevis::listerClientsActifs()
{
    exigerDroit(QStringLiteral("devis.view"));
    QList<ChoixClient> r;
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT id, nom FROM clients WHERE statut = 'ac' AND deleted_at IS NULL ORDER BY nom")))
        r << ChoixClient{lireEntier(l.texte(u"id")), l.texte(u"nom")};
    return r;
}

// Only currencies marked available are offered, whereas creerDevis can also fall back on the
// store's currency without looking at that mark.
QList<ChoixDevise> ServiceDevis::listerDevisesDisponibles()
{
    exigerDroit(QStringLiteral("devis.view"));
    QList<ChoixDevise> r;
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT id, symbole FROM devises WHERE disponible = 1 ORDER BY symbole")))
        r << ChoixDevise{lireEntier(l.texte(u"id")), l.texte(u"symbole")};
    return r;
}

// Creates a quote without lines and returns its id. Lines are added afterwards by ajouterProduit,
// which also brings the totals up from zero.
qint64 ServiceDevis::creerDevis(const EnteteDevis& e)
{
    const UtilisateurActuel auteur = exigerDroit(QStringLiteral("devis.create"));
    validerEntete(e);
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        verifierClient(cx, e.clientId);
        std::optional<qint64> devise = e.deviseId;
        // A currency picked by the user must exist or the creation is refused. The default one is
        // best effort: the code of an active store, else FCFA, is looked up in devises.symbole,
        // and when nothing matches the quote is stored with a NULL currency.
        if (devise) {
            exigerReference(cx, QStringLiteral("devises"), *devise, QStringLiteral("Cette devise est introuvable."));
        } else {
            const Lignes m = cx.executer(QStringLiteral("SELECT devise FROM magasins WHERE statut = 'ac' AND devise IS NOT NULL "
                                                        "AND devise <> '' LIMIT 1"))
                                 .lignes;
            const QString code = m.isEmpty() ? QStringLiteral("FCFA") : m.first().texte(u"devise");
            const Lignes d = cx.executer(QStringLiteral("SELECT id FROM devises WHERE symbole = :s ORDER BY id LIMIT 1"), {{"s", code}}).lignes;
            // The store's currency, read again behind its guard: one deleted meanwhile is not stored.
            if (!d.isEmpty() && lireReference(cx, QStringLiteral("devises"), lireEntier(d.first().texte(u"id"))))
                devise = lireEntier(d.first().texte(u"id"));
        }
        QVariantMap p = colonnesClient(e);
        // Taken after the customer and currency checks, so a refused quote never reaches the
        // counter and the row that all creations share is locked late.
        p.insert(QStringLiteral("n"), numeroDevis(cx));
        p.insert(QStringLiteral("u"), auteur.id);
        p.insert(QStringLiteral("dv"), param(devise));
        return cx.executer(QStringLiteral("INSERT INTO devis (numDevis, dateDevis, client_id, client_nom, client_telephone, client_email, "
                                          "client_adresse, commentaire, statut, createur, devise_id, montantHT, valeurTVA, montantTTC, "
                                          "created_at, updated_at) VALUES (:n, :d, :c, :cn, :ct, :ce, :ca, :com, 'valide', :u, :dv, 0, 0, 0, "
                                          "NOW(), NOW())"),
                           p)
            .dernierIdInsere;
    });
}

DetailDevis ServiceDevis::chargerDevis(qint64 id)
{
    exigerDroit(QStringLiteral("devis.view"));
    // The customer join does not look at deleted_at, so a quote still shows a customer who was
    // soft-deleted after it was made.
    const Lignes l = base_.requete(QStringLiteral("SELECT d.*, c.nom AS c_nom, c.telephone AS c_tel, c.email AS c_email, c.adresse AS c_adr, "
                                                  "u.name AS nom_createur, dv.symbole FROM devis d LEFT JOIN clients c ON c.id = d.client_id "
                                                  "LEFT JOIN users u ON u.id = d.createur LEFT JOIN devises dv ON dv.id = d.devise_id "
                                                  "WHERE d.id = :id"),
                                   {{"id", id}});
    if (l.isEmpty())
        throw ErreurMetier(introuvable);
    const Ligne& r = l.first();
    DetailDevis d;
    d.entete.id = id;
    d.entete.clientId = entierColonne(r, u"client_id");
    d.entete.clientNom = r.valeur(u"client_nom");
    d.entete.clientTelephone = r.valeur(u"client_telephone");
    d.entete.clientEmail = r.valeur(u"client_email");
    d.entete.clientAdresse = r.valeur(u"client_adresse");
    d.entete.dateDevis = r.texte(u"dateDevis").section(u' ', 0, 0);
    d.entete.commentaire = r.valeur(u"commentaire");
    d.entete.deviseId = entierColonne(r, u"devise_id");
    d.numero = r.texte(u"numDevis");
    d.statut = r.texte(u"statut");
    // A registered customer's details come from his file as it is now, so a new phone number also
    // appears on his older quotes. A walk-in's come from the quote itself.
    if (d.entete.clientId) {
        d.client = r.texte(u"c_nom");
        d.telephone = r.valeur(u"c_tel");
        d.email = r.valeur(u"c_email");
        d.adresse = r.valeur(u"c_adr");
    } else {
        d.client = occasionnel(r.texte(u"client_nom"));
        d.telephone = d.entete.clientTelephone;
        d.email = d.entete.clientEmail;
        d.adresse = d.entete.clientAdresse;
    }
    d.montantHt = lireDecimal(r.texte(u"montantHT"));
    d.valeurTva = lireDecimal(r.texte(u"valeurTVA"));
    d.montantTtc = lireDecimal(r.texte(u"montantTTC"));
    d.devise = r.valeur(u"symbole").value_or(QStringLiteral("FCFA"));
    d.createur = r.valeur(u"nom_createur");
    // Sorted by id, lines keep the order in which they were added. These ids are the ones
    // enregistrerLignes and retirerLigne take.
    for (const Ligne& x : base_.requete(QStringLiteral("SELECT * FROM devis_details WHERE devis_id = :id ORDER BY id"), {{"id", id}}))
        d.lignes << LigneDevis{lireEntier(x.texte(u"id")), x.texte(u"libelle"), lireDecimal(x.texte(u"quantite")),
                               lireDecimal(x.texte(u"prixUnitaire")), lireDecimal(x.texte(u"tva")), lireDecimal(x.texte(u"totalLigne"))};
    return d;
}

// Rewrites quantity and price of the given lines; lines not listed keep their values but still
// count in the new totals. The whole list is checked before the transaction opens, so one bad line
// stops the save before anything is written.
void ServiceDevis::enregistrerLignes(qint64 devisId, const QList<std::pair<qint64, std::pair<double, double>>>& lignes)
{
    exigerDroit(QStringLiteral("devis.edit"));
    for (const auto& [id, v] : lignes) {
        // Zero is allowed. The isfinite test is needed because NaN < 0 is false, so a NaN would
        // pass the sign test alone.
        if (v.first < 0 || !std::isfinite(v.first))
            throw ErreurMetier(QStringLiteral("La quantité ne peut pas être négative."));
        if (v.second < 0 || !std::isfinite(v.second))
            throw ErreurMetier(prixNegatif);
        verifierNombre(v.first, QStringLiteral("La quantité"), QStringLiteral("devis_details.quantite"));
        verifierNombre(v.second, QStringLiteral("Le prix"), QStringLiteral("devis_details.prixUnitaire"));
        // The product is checked against its own column, since two accepted factors can still
        // multiply into a total too large for it.
        verifierNombre(v.first * v.second, QStringLiteral("Le total de la ligne"), QStringLiteral("devis_details.totalLigne"));
    }
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        verrouillerDevis(cx, devisId);
        // The devis_id condition ties each line to the locked quote: an id from another quote
        // matches no row and is passed over silently. If an id appears twice, the later pair wins.
        // Quantity 2.5 at 1000 stores a line total of 2500.
        for (const auto& [id, v] : lignes)
            cx.executer(QStringLiteral("UPDATE devis_details SET quantite = :q, prixUnitaire = :p, totalLigne = :t, updated_at = NOW() "
                                       "WHERE id = :id AND devis_id = :d"),
                        {{"q", v.first}, {"p", v.second}, {"t", arrondirCentimes(v.first * v.second)}, {"id", id}, {"d", devisId}});
        recalculerTotaux(cx, devisId);
    });
}

double ServiceDevis::tauxTvaParDefaut()
{
    const Lignes l = base_.requete(QStringLiteral("SELECT libelle FROM tvas WHERE actif = 1 ORDER BY id LIMIT 1"));
    if (l.isEmpty())
        return 18;
    bool ok = false;
    const double t = l.first().texte(u"libelle").trimmed().toDouble(&ok);
    return ok && std::isfinite(t) ? t : 18;
}

// Adds one unit of a product at the price given by the caller, not at the product's own price.
// Adding the same product twice makes two separate lines.
QString ServiceDevis::ajouterProduit(qint64 devisId, qint64 produitId, double prixUnitaire)
{
    exigerDroit(QStringLiteral("devis.edit"));
    if (prixUnitaire < 0 || !std::isfinite(prixUnitaire))
        throw ErreurMetier(prixNegatif);
    verifierNombre(prixUnitaire, QStringLiteral("Le prix"), QStringLiteral("devis_details.prixUnitaire"));
    const double defaut = tauxTvaParDefaut();
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        verrouillerDevis(cx, devisId);
        const Ligne p = exigerReference(cx, QStringLiteral("produits"), produitId, QStringLiteral("Produit introuvable"));
        // Label and rate are copied into the line, so renaming the product or changing its tax
        // later does not alter the quote.
        const QString libelle = p.texte(u"libelle");
        // Only a NULL rate takes the default. A stored 0 is a real rate and keeps the line free of
        // tax.
        const double taux = p.estNul(u"tva") ? defaut : lireDecimal(p.texte(u"tva"));
        // With a quantity of 1, the line total is simply the rounded unit price.
        cx.executer(QStringLiteral("INSERT INTO devis_details (devis_id, produit_id, libelle, quantite, prixUnitaire, tva, totalLigne, "
                                   "created_at, updated_at) VALUES (:d, :p, :l, 1, :pu, :t, :tl, NOW(), NOW())"),
                    {{"d", devisId}, {"p", produitId}, {"l", libelle}, {"pu", prixUnitaire}, {"t", taux},
                     {"tl", arrondirCentimes(prixUnitaire)}});
        recalculerTotaux(cx, devisId);
        return QStringLiteral("'%1' ajouté au devis.").arg(libelle);
    });
}

// Receives only the line's id, so the quote it belongs to must be read before it can be locked.
void ServiceDevis::retirerLigne(qint64 ligneId)
{
    exigerDroit(QStringLiteral("devis.edit"));
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const Lignes l = cx.executer(QStringLiteral("SELECT devis_id FROM devis_details WHERE id = :id"), {{"id", ligneId}}).lignes;
        if (l.isEmpty())
            throw ErreurMetier(QStringLiteral("Article introuvable"));
        const qint64 devisId = lireEntier(l.first().texte(u"devis_id"));
        // The quote first, as every other change of its lines takes it: no stale totals.
        verrouillerDevis(cx, devisId);
        // The line was found before the lock was held, so another edit may have removed it in
        // between. Zero rows deleted reveals that case.
        if (cx.executer(QStringLiteral("DELETE FROM devis_details WHERE id = :id"), {{"id", ligneId}}).lignesAffectees == 0)
            throw ErreurMetier(QStringLiteral("Article introuvable"));
        recalculerTotaux(cx, devisId);
    });
}

// Replaces the date, customer and comment together, so an absent optional field erases what was
// stored. Number, status, currency and amounts are not written, and deviseId is ignored here.
void ServiceDevis::modifierEntete(const EnteteDevis& e)
{
    exigerDroit(QStringLiteral("devis.edit"));
    // The id is optional because creation uses the same structure.
    if (!e.id)
        throw ErreurMetier(introuvable);
    validerEntete(e);
    QVariantMap p = colonnesClient(e);
    p.insert(QStringLiteral("id"), *e.id);
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        verifierClient(cx, e.clientId);
        const qint64 n = cx.executer(QStringLiteral("UPDATE devis SET dateDevis = :d, client_id = :c, client_nom = :cn, client_telephone = :ct, "
                                                    "client_email = :ce, client_adresse = :ca, commentaire = :com, updated_at = NOW() "
                                                    "WHERE id = :id"),
                                     p)
                             .lignesAffectees;
        // MySQL can report zero rows for an update that changes nothing, such as the same header
        // saved twice within one second. The extra SELECT separates that case from a missing
        // quote.
        if (n == 0 && cx.executer(QStringLiteral("SELECT id FROM devis WHERE id = :id"), {{"id", *e.id}}).lignes.isEmpty())
            throw ErreurMetier(introuvable);
    });
}

// The callback passed to supprimerReference is empty, so this service adds no ground for refusal
// of its own. The counter is not touched: after DEV-000042 is deleted, the next quote is still
// DEV-000043.
void ServiceDevis::supprimerDevis(qint64 devisId)
{
    exigerDroit(QStringLiteral("devis.delete"));
    transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // Its lines go with it.
        supprimerReference(cx, QStringLiteral("devis"), devisId, introuvable, [](const Ligne&, const Dependances&) {},
                           Suppression::Definitive, {QStringLiteral("devis_details.devis_id")});
    });
}

// An empty text lists the first 60 active products by label; otherwise the text is looked for in
// the label and the barcode.
QList<ProduitDevis> ServiceDevis::rechercherProduits(const QString& texte)
{
    exigerDroit(QStringLiteral("devis.view"));
    QString sql = QStringLiteral("SELECT id, libelle, prixdeventettc, tva FROM produits WHERE statut = 'ac'");
    QVariantMap p;
    const QString t = texte.trimmed();
    if (!t.isEmpty()) {
        // The parentheses matter: AND binds tighter than OR, so without them a barcode match would
        // also bring back inactive products.
        sql += QStringLiteral(" AND (libelle LIKE :q OR codebarre LIKE :q)");
        p.insert(QStringLiteral("q"), motifContient(t));
    }
    QList<ProduitDevis> r;
    for (const Ligne& l : base_.requete(sql + QStringLiteral(" ORDER BY libelle LIMIT 60"), p))
        r << ProduitDevis{lireEntier(l.texte(u"id")), l.texte(u"libelle"), lireDecimal(l.texte(u"prixdeventettc")),
                          decimalOuNull(l.valeur(u"tva"))};
    return r;
}
