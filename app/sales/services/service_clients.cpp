/*
 * Lists, creates, edits and deletes customers, with a permission check at the start of each of
 * these operations. Creation and editing validate the input first, then open a transaction that
 * checks the session and uniqueness before writing. Uniqueness is guarded twice: a read gives a
 * clear message in the ordinary case, and the database keys catch a concurrent write, whose error
 * is turned into the same message. Deletion hands the row to a shared helper and decides through a
 * callback whether linked records forbid it.
 */
#include "sales/services/service_clients.h"

#include "core/donnees/erreur_metier.h"
#include "core/donnees/references.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "core/session/verrou_session.h"
#include "sales/services/codes_clients.h"

#include <QRegularExpression>

namespace {

const QString clientIntrouvable = QStringLiteral("Client introuvable.");
const QString emailPris = QStringLiteral("Cet e-mail est déjà utilisé par un autre client.");
const QString nomPris = QStringLiteral("Un client porte déjà ce nom.");

// Trimming comes first so that a field of spaces counts as empty.
QVariant facultatifClient(const QString& t) { return texteOuNul(t.trimmed()); }

QVariantMap parametres(const SaisieClient& s)
{
    // The keys are the placeholders shared by the INSERT and the UPDATE; each caller adds the ones
    // its own statement needs. An empty status becomes "ac", the value depuisLigne also gives to a
    // null one.
    return {{"nom", s.nom},
            {"tel", facultatifClient(s.telephone)},
            {"email", facultatifClient(s.email)},
            {"adr", facultatifClient(s.adresse)},
            {"cpt", facultatifClient(s.numeroCompte)},
            {"type", facultatifClient(s.typeClient)},
            {"st", s.statut.isEmpty() ? QStringLiteral("ac") : s.statut}};
}

// The unique keys back the checks when two workstations write at once.
template <class F> decltype(auto) refuserDoublons(F&& f)
{
    try {
        return f();
    } catch (const ErreurBaseDonnees& e) {
        // The name of the violated index tells which field clashed; any other database error goes
        // on unchanged.
        const QString index = indexEnDouble(e);
        if (index == QLatin1String("clients_email_unique"))
            throw ErreurMetier(emailPris);
        if (index == QLatin1String("clients_nom_unique"))
            throw ErreurMetier(nomPris);
        throw;
    }
}

// After the row lock of an update the reads lock too (a plain read sees the
// snapshot from before the wait); a creation locks nothing and relies on the keys.
void verifierUnicite(ConnexionTransaction& cx, const SaisieClient& s, qint64 idExclu)
{
    // An idExclu of 0 stands for a creation; an edit passes the customer's own id, so keeping
    // one's name or e-mail is not a duplicate.
    const QString verrou = idExclu ? QStringLiteral(" LOCK IN SHARE MODE") : QString();
    const QString email = s.email.trimmed();
    // An empty e-mail is not compared, so several customers may have none.
    if (!email.isEmpty() &&
        !cx.executer(QStringLiteral("SELECT id FROM clients WHERE email IS NOT NULL AND email <> '' AND email = :e AND id <> :id LIMIT 1") + verrou,
                     {{"e", email}, {"id", idExclu}})
             .lignes.isEmpty())
        throw ErreurMetier(emailPris);
    if (!cx.executer(QStringLiteral("SELECT id FROM clients WHERE nom = :n AND id <> :id LIMIT 1") + verrou,
                     {{"n", s.nom}, {"id", idExclu}})
             .lignes.isEmpty())
        throw ErreurMetier(nomPris);
}

} // namespace

Client Client::depuisLigne(const Ligne& l)
{
    Client c;
    c.id = lireEntier(l.valeur(u"id"));
    c.codeClient = l.valeur(u"codeClient");
    c.nom = l.texte(u"nom");
    c.telephone = l.valeur(u"telephone");
    c.email = l.valeur(u"email");
    c.adresse = l.valeur(u"adresse");
    c.numeroCompte = l.valeur(u"numeroCompte");
    c.typeClient = l.valeur(u"typeClient");
    c.statut = l.valeur(u"statut").value_or(QStringLiteral("ac"));
    // Points are read as whole numbers, dropping any decimals: "12.50" gives 12.
    c.points_fidelite = lireEntier(l.texte(u"points_fidelite").section(u'.', 0, 0));
    return c;
}

PageClients ServiceClients::listerClients(int taillePage, int page, const QString& recherche)
{
    exigerDroit(QStringLiteral("clients.view|clients.create|clients.edit|clients.delete"));
    QString condition;
    QVariantMap p;
    const QString t = recherche.trimmed();
    if (!t.isEmpty()) {
        // The same condition serves the count and the page, so the total matches the filtered
        // list.
        condition = QStringLiteral(" WHERE codeClient LIKE :q OR nom LIKE :q OR telephone LIKE :q OR email LIKE :q OR numeroCompte LIKE :q");
        p.insert(QStringLiteral("q"), motifContient(t));
    }
    // A size below 1 would give an empty page, so it is raised to 1.
    const int taille = qMax(1, taillePage);
    PageClients r;
    const Lignes n = base_.requete(QStringLiteral("SELECT COUNT(*) AS n FROM clients") + condition, p);
    r.total = n.isEmpty() ? 0 : lireEntier(n.first().texte(u"n"));
    // The limit and offset are added only after the count, whose statement has no such
    // placeholders.
    p.insert(QStringLiteral("l"), taille);
    // Pages count from 0: page 2 of size 25 starts at offset 50. The product is computed in 64
    // bits so that a large page number does not overflow, and a negative page is read as the
    // first.
    p.insert(QStringLiteral("o"), static_cast<qint64>(qMax(0, page)) * taille);
    // The id breaks ties between customers created in the same second, so a row does not move from
    // one page to another between reads.
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT * FROM clients") + condition +
                                            QStringLiteral(" ORDER BY created_at DESC, id DESC LIMIT :l OFFSET :o"),
                                        p))
        r.lignes << Client::depuisLigne(l);
    return r;
}

// Checks the input alone, without the database, so bad input is refused before a transaction
// opens. It stops at the first fault.
void ServiceClients::verifierSaisie(const SaisieClient& s)
{
    if (s.nom.trimmed().isEmpty())
        throw ErreurMetier(QStringLiteral("Le nom est obligatoire."));
    if (s.nom.size() > 150)
        throw ErreurMetier(QStringLiteral("Le nom est trop long (150 caractères maximum)."));
    // The e-mail is judged trimmed, which is also how it is stored; the other lengths are measured
    // on the text as typed, spaces included.
    const QString email = s.email.trimmed();
    if (!email.isEmpty()) {
        if (email.size() > 150)
            throw ErreurMetier(QStringLiteral("L'adresse e-mail est trop longue."));
        static const QRegularExpression motif(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
        if (!motif.match(email).hasMatch())
            throw ErreurMetier(QStringLiteral("L'adresse e-mail n'est pas valide."));
    }
    if (s.telephone.size() > 30)
        throw ErreurMetier(QStringLiteral("Le téléphone est trop long (30 caractères maximum)."));
    if (s.numeroCompte.size() > 50)
        throw ErreurMetier(QStringLiteral("Le numéro de compte est trop long (50 caractères maximum)."));
    if (s.typeClient.size() > 50)
        throw ErreurMetier(QStringLiteral("Le type de client est trop long (50 caractères maximum)."));
}

QString ServiceClients::creerClient(const SaisieClient& s)
{
    const UtilisateurActuel acteur = exigerDroit(QStringLiteral("clients.create"));
    verifierSaisie(s);
    // The translation of duplicate keys wraps the whole transaction, so the business error is
    // thrown once the transaction has been left.
    refuserDoublons([&] {
        transactionRejouable(base_, [&](ConnexionTransaction& cx) {
            // Checked on the transaction's own connection, before anything is read or written for
            // the customer.
            verifierSessionNonVerrouillee(cx, acteur);
            verifierUnicite(cx, s, 0);
            QVariantMap p = parametres(s);
            // The new customer is attached to the company with the lowest id, or to a default code
            // when the table is empty.
            const Lignes soc = cx.executer(QStringLiteral("SELECT code FROM societes ORDER BY id LIMIT 1")).lignes;
            p.insert(QStringLiteral("soc"), soc.isEmpty() ? QStringLiteral("SOC001") : soc.first().texte(u"code"));
            // The :code placeholder is not in p; the called function draws it and adds it to its
            // own copy.
            insererClientAvecCode(cx,
                                  QStringLiteral("INSERT INTO clients (code_societe, nom, codeClient, telephone, email, adresse, "
                                                 "numeroCompte, typeClient, statut, created_at, updated_at) VALUES (:soc, :nom, "
                                                 ":code, :tel, :email, :adr, :cpt, :type, :st, NOW(), NOW())"),
                                  p);
        });
    });
    return QStringLiteral("Client créé avec succès.");
}

QString ServiceClients::modifierClient(qint64 id, const SaisieClient& s)
{
    const UtilisateurActuel acteur = exigerDroit(QStringLiteral("clients.edit"));
    verifierSaisie(s);
    refuserDoublons([&] {
        transactionRejouable(base_, [&](ConnexionTransaction& cx) {
            verifierSessionNonVerrouillee(cx, acteur);
            // The lock comes before the uniqueness reads and also proves that the customer exists,
            // since an UPDATE on a missing id would change nothing without an error.
            if (cx.executer(QStringLiteral("SELECT id FROM clients WHERE id = :id FOR UPDATE"), {{"id", id}}).lignes.isEmpty())
                throw ErreurMetier(clientIntrouvable);
            verifierUnicite(cx, s, id);
            QVariantMap p = parametres(s);
            p.insert(QStringLiteral("id"), id);
            // The customer's code and company are left out, so an edit cannot change them.
            cx.executer(QStringLiteral("UPDATE clients SET nom = :nom, telephone = :tel, email = :email, adresse = :adr, "
                                       "numeroCompte = :cpt, typeClient = :type, statut = :st, updated_at = NOW() WHERE id = :id"),
                        p);
        });
    });
    return QStringLiteral("Client mis à jour.");
}

QString ServiceClients::supprimerClient(qint64 id)
{
    exigerDroit(QStringLiteral("clients.delete"));
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // The callback refuses by throwing, which leaves the transaction before it can complete.
        const Ligne client = supprimerReference(
            cx, QStringLiteral("clients"), id, clientIntrouvable, [](const Ligne& c, const Dependances& d) {
                const qint64 ventes = d.n(QStringLiteral("ventes.client_id"));
                const qint64 paiements = d.tous(QStringLiteral("paiements_clients.client_id"));
                // Sales and payments are tested first so that the message can give both counts;
                // other links get the general message below.
                if (ventes > 0 || paiements > 0)
                    throw ErreurMetier(QStringLiteral("Impossible de supprimer « %1 » : %2 vente(s) et %3 paiement(s) y sont liés.")
                                           .arg(c.texte(u"nom"))
                                           .arg(ventes)
                                           .arg(paiements));
                if (d.restants() > 0)
                    throw ErreurMetier(QStringLiteral("Impossible de supprimer « %1 » : %2 autre(s) enregistrement(s) y sont liés.")
                                           .arg(c.texte(u"nom"))
                                           .arg(d.restants()));
            });
        // The name comes from the row handed back by the helper, as the customer can no longer be
        // read from the table.
        return QStringLiteral("Client « %1 » supprimé.").arg(client.texte(u"nom"));
    });
}
