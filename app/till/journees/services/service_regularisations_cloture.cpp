/*
 * Corrects the amount declared when a till session was closed, while leaving the sessionventes row
 * as it is. A correction starts as 'demandee'; its requester can modify or cancel it, and another
 * user approves or refuses it. Each step locks a row, checks status and input, then writes the
 * correction, a history line and an audit entry on one connection, so that they stand or fall
 * together. declarationEffective gives the amount in force: the latest approved correction, or
 * else the original declaration. The history puts that original first and feeds the CSV export.
 */
#include "till/journees/services/service_regularisations_cloture.h"

#include "core/donnees/erreur_metier.h"
#include "core/donnees/journal_audit.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/outils_service.h"
#include "kit/documents/tableau_export.h"

#include <cmath>

namespace {

const QString droitDemander = QStringLiteral("caisse.regularisation.demander");
const QString droitApprouver = QStringLiteral("caisse.regularisation.approuver");
// Needed on top of droitApprouver, and just to approve a correction that estHorsPlafondOuDelai
// flags.
const QString droitSuperieur = QStringLiteral("caisse.regularisation.approuver_superieur");
const QString dejaTraitee = QStringLiteral("Cette correction a déjà été traitée.");
const QString correctionIntrouvable = QStringLiteral("Correction introuvable.");
const QString motifCourt = QStringLiteral("Le motif est obligatoire (5 caractères minimum).");

// Measured against the change, not the amount itself: going from 500000 to 550000 is a change of
// 50000 and stays within it.
constexpr double plafond = 100000.0;
constexpr double montantMaximum = 1000000000.0;

// The length is taken on the trimmed text, so "  ab  " counts 2 and is refused, while " oubli "
// counts 5 and passes.
void verifierMotif(const QString& motif)
{
    if (longueur(motif.trimmed()) < 5)
        throw ErreurMetier(motifCourt);
    verifierLongueur(motif.trimmed(), 1000, QStringLiteral("Le motif est trop long (1000 caractères maximum)."));
}

// Zero and the maximum itself pass. The isfinite test is needed because NaN compares false with
// both bounds and would get past them.
void verifierMontant(double montant)
{
    if (!std::isfinite(montant) || montant < 0 || montant > montantMaximum)
        throw ErreurMetier(QStringLiteral("Montant invalide."));
}

// Amounts are doubles, so "identical" means less than half a hundredth apart: 100.00 against
// 100.004 is refused, 100.00 against 100.01 is a change.
void verifierDifferent(double montant, double reference)
{
    if (std::abs(montant - reference) < 0.005)
        throw ErreurMetier(QStringLiteral("Le montant corrigé est identique au montant déclaré."));
}

QVariant nombre(const std::optional<double>& v) { return v ? QVariant(*v) : QVariant(); }

// The effective declaration on the caller's connection; a failed read fails the caller.
DeclarationEffective declarationEffective(ConnexionTransaction& cx, qint64 sessionId)
{
    const Lignes s = cx.executer(QStringLiteral("SELECT montantDeclare, ecart FROM sessionventes WHERE id = :id"),
                                 {{"id", sessionId}}).lignes;
    if (s.isEmpty())
        throw ErreurMetier(QStringLiteral("Session introuvable."));
    const double declare = lireDecimal(s.first().valeur(u"montantDeclare"));
    const double ecart = lireDecimal(s.first().valeur(u"ecart"));
    // Pending, refused and cancelled corrections are left out. NOW() sets decide_le to the second,
    // so the id settles two approvals made within the same second.
    const Lignes a = cx.executer(QStringLiteral("SELECT montant_corrige FROM regularisations_cloture WHERE session_id = :s "
                                                "AND statut = 'approuvee' ORDER BY decide_le DESC, id DESC LIMIT 1"),
                                 {{"s", sessionId}}).lignes;
    if (a.isEmpty())
        return {false, declare, ecart};
    const double montant = lireDecimal(a.first().valeur(u"montant_corrige"));
    // The expected amount is the declared one minus its gap, and a correction does not move it.
    // Declared 50000 with a gap of -2000 means 52000 expected, so a correction to 51500 leaves
    // 51500 - 52000 = -500.
    return {true, montant, montant - (declare - ecart)};
}

// Callers fill this by position, amount then gap, before then after, whereas the INSERT lists both
// amounts first. The four numbers share one type, so swapping two of them would compile and put
// values in the wrong columns.
struct LigneHistorique {
    qint64 session;
    QString uuid;
    QString action;
    std::optional<double> montantAvant, ecartAvant, montantApres, ecartApres;
    std::optional<QString> motif;
    const UtilisateurActuel& auteur;
};

// Runs on the caller's connection, so the line is kept or dropped together with the change it
// records. An absent amount is passed as an invalid QVariant, which keeps it distinct from 0.
void ecrireHistoriqueRegularisation(ConnexionTransaction& cx, const LigneHistorique& h)
{
    cx.executer(QStringLiteral("INSERT INTO regularisations_historique (uuid, session_id, regularisation_uuid, action, montant_avant, "
                               "montant_apres, ecart_avant, ecart_apres, motif, user_id, auteur, origine, appareil, created_at) "
                               "VALUES (UUID(), :s, :r, :a, :ma, :mp, :ea, :ep, :m, :u, :n, 'desktop', 'Bureau', NOW())"),
                {{"s", h.session}, {"r", h.uuid}, {"a", h.action}, {"ma", nombre(h.montantAvant)}, {"mp", nombre(h.montantApres)},
                 {"ea", nombre(h.ecartAvant)}, {"ep", nombre(h.ecartApres)}, {"m", h.motif ? QVariant(*h.motif) : QVariant()},
                 {"u", h.auteur.id}, {"n", h.auteur.nom}});
}

void auditer(ConnexionTransaction& cx, const QString& action, qint64 session, const UtilisateurActuel& auteur, QVariantMap apres,
             const std::optional<QString>& motif)
{
    OptionsAudit o;
    o.typeModele = QStringLiteral("App\\Models\\Session");
    // The entry is attached to the session, not to the correction, so the steps of a session's
    // successive corrections share one id.
    o.idModele = session;
    o.apres = std::move(apres);
    o.motif = motif;
    journaliserAudit(cx, action, QStringLiteral("brouillard_caisse"), auteur, o);
}

// The first space becomes the T of the ISO form: "2024-05-03 18:20:00" is read as
// "2024-05-03T18:20:00". An empty or unreadable text gives no date.
std::optional<QDateTime> dateFermeture(const QString& texte)
{
    QString t = texte;
    const qsizetype blanc = t.indexOf(u' ');
    if (blanc >= 0)
        t[blanc] = u'T';
    const QDateTime d = QDateTime::fromString(t, Qt::ISODate);
    return d.isValid() ? std::optional(d) : std::nullopt;
}

// Takes the present from the database server, so the till's own clock has no say in the seven-day
// limit. The format has the shape that dateFermeture parses, without a time zone.
QDateTime maintenantServeur(ConnexionTransaction& cx)
{
    return QDateTime::fromString(cx.executer(QStringLiteral("SELECT DATE_FORMAT(NOW(), '%Y-%m-%dT%H:%i:%s') AS n")).lignes.first().texte(u"n"),
                                 Qt::ISODate);
}

RegularisationCloture depuisLigne(const Ligne& l)
{
    RegularisationCloture r;
    r.id = lireEntier(l.valeur(u"id"));
    r.montantAvant = lireDecimal(l.valeur(u"montant_avant"));
    r.montantCorrige = lireDecimal(l.valeur(u"montant_corrige"));
    r.ecartAvant = lireDecimal(l.valeur(u"ecart_avant"));
    r.ecartApres = lireDecimal(l.valeur(u"ecart_apres"));
    r.motif = l.texte(u"motif");
    r.statut = l.texte(u"statut");
    r.demandePar = lireEntier(l.valeur(u"demande_par"));
    return r;
}

} // namespace

QString libelleActionRegularisation(const QString& action)
{
    static const QHash<QString, QString> libelles{
        {QStringLiteral("declaration"), QStringLiteral("Déclaration d'origine")},
        {QStringLiteral("demande"), QStringLiteral("Demande de correction")},
        {QStringLiteral("modification"), QStringLiteral("Modification de la demande")},
        {QStringLiteral("approbation"), QStringLiteral("Approbation")},
        {QStringLiteral("refus"), QStringLiteral("Refus")},
        {QStringLiteral("annulation"), QStringLiteral("Annulation de la demande")},
    };
    // An action without a label is shown under its own code instead of a blank.
    return libelles.value(action, action);
}

bool estHorsPlafondOuDelai(const std::optional<QDateTime>& fermeture, double difference, const QDateTime& maintenant)
{
    if (std::abs(difference) > plafond)
        return true;
    return fermeture && fermeture->addDays(7) < maintenant;
}

DeclarationEffective ServiceRegularisationsCloture::lireDeclarationEffective(qint64 sessionId)
{
    exigerDroit(QStringLiteral("caisse.regularisation.view|caisse.regularisation.demander|caisse.regularisation.approuver"));
    return base_.transaction([&](ConnexionTransaction& cx) { return declarationEffective(cx, sessionId); });
}

// For callers already in a transaction: it reads on their connection, sees what they have written
// so far, and leaves the check of rights to them.
DeclarationEffective ServiceRegularisationsCloture::lireDeclarationEffective(ConnexionTransaction& cx, qint64 sessionId)
{
    return declarationEffective(cx, sessionId);
}

// The original declaration has no line of its own in the history table, so it is built from the
// session row and put first; the stored lines follow by id. NULL amounts stay absent instead of
// reading as 0.
QList<EntreeHistoriqueRegularisation> ServiceRegularisationsCloture::lireHistorique(qint64 sessionId)
{
    exigerDroit(QStringLiteral("caisse.regularisation.view|caisse.regularisation.demander|caisse.regularisation.approuver"));
    const Lignes s = base_.requete(QStringLiteral("SELECT montantDeclare, ecart, dateHeureFermeture, fermerPar FROM sessionventes "
                                                  "WHERE id = :id"), {{"id", sessionId}});
    if (s.isEmpty())
        throw ErreurMetier(QStringLiteral("Session introuvable."));
    QList<EntreeHistoriqueRegularisation> r;
    EntreeHistoriqueRegularisation d;
    d.action = QStringLiteral("declaration");
    d.date = s.first().texte(u"dateHeureFermeture");
    d.auteur = s.first().texte(u"fermerPar");
    d.montantApres = decimalOuNull(s.first().valeur(u"montantDeclare"));
    d.ecartApres = decimalOuNull(s.first().valeur(u"ecart"));
    d.origine = QStringLiteral("origine");
    r << d;
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT * FROM regularisations_historique WHERE session_id = :s ORDER BY id"),
                                        {{"s", sessionId}})) {
        EntreeHistoriqueRegularisation e;
        e.action = l.texte(u"action");
        e.date = l.texte(u"created_at");
        e.auteur = l.texte(u"auteur");
        e.montantAvant = decimalOuNull(l.valeur(u"montant_avant"));
        e.montantApres = decimalOuNull(l.valeur(u"montant_apres"));
        e.ecartAvant = decimalOuNull(l.valeur(u"ecart_avant"));
        e.ecartApres = decimalOuNull(l.valeur(u"ecart_apres"));
        e.motif = l.valeur(u"motif");
        e.origine = l.valeur(u"origine");
        e.appareil = l.valeur(u"appareil");
        r << e;
    }
    return r;
}

// Returns the corrections whatever their status; an unknown session gives an empty list, where
// lireHistorique throws.
QList<RegularisationCloture> ServiceRegularisationsCloture::listerRegularisations(qint64 sessionId)
{
    exigerDroit(QStringLiteral("caisse.regularisation.view|caisse.regularisation.demander|caisse.regularisation.approuver"));
    QList<RegularisationCloture> r;
    for (const Ligne& l : base_.requete(QStringLiteral("SELECT * FROM regularisations_cloture WHERE session_id = :s ORDER BY id"),
                                        {{"s", sessionId}}))
        r << depuisLigne(l);
    return r;
}

// Two barriers keep a single pending correction per session: the lock on the session row makes
// requests queue, and the unique key stops a duplicate that gets past it, reported with the same
// message as the check inside.
QString ServiceRegularisationsCloture::demanderRegularisation(qint64 sessionId, const QString& motif, double montant)
{
    const UtilisateurActuel u = exigerDroit(droitDemander);
    const QString m = motif.trimmed();
    return refuserDoublon(QStringLiteral("Une correction est déjà en attente pour cette session."), [&] {
        return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
            // verrou: clé unique regularisations_cloture.regularisations_cloture_session_en_attente_unique
            const Lignes s = cx.executer(QStringLiteral("SELECT statut, montantDeclare, ecart FROM sessionventes WHERE id = :id FOR UPDATE"),
                                         {{"id", sessionId}}).lignes;
            if (s.isEmpty())
                throw ErreurMetier(QStringLiteral("Session introuvable."));
            const bool enAttente = !cx.executer(QStringLiteral("SELECT id FROM regularisations_cloture WHERE session_id = :s "
                                                               "AND statut = 'demandee' LIMIT 1"), {{"s", sessionId}}).lignes.isEmpty();
            const DeclarationEffective eff = declarationEffective(cx, sessionId);
            if (s.first().texte(u"statut") != QLatin1String("Fermer"))
                throw ErreurMetier(QStringLiteral("Seule une session fermée (avec déclaration) peut être corrigée."));
            verifierMotif(m);
            verifierMontant(montant);
            if (enAttente)
                throw ErreurMetier(QStringLiteral("Une correction est déjà en attente pour cette session."));
            // Compared with the amount in force, not the original one: once 51500 is approved over
            // a declared 50000, asking for 50000 again is a real change.
            verifierDifferent(montant, eff.montant);
            // Starts from the session's own figures, which corrections leave alone, so successive
            // corrections share one expected amount. Declared 50000 with a gap of -2000 gives
            // 52000, and a correction to 52000 brings the gap to 0.
            const double attendu = lireDecimal(s.first().valeur(u"montantDeclare")) - lireDecimal(s.first().valeur(u"ecart"));
            const double ecartApres = montant - attendu;
            // Drawn before the INSERT because the history line needs the same uuid to point to the
            // correction.
            const QString uuid = cx.executer(QStringLiteral("SELECT UUID() AS u")).lignes.first().texte(u"u");
            // en_attente is 1 while the request waits and becomes NULL once it is decided or
            // cancelled. A MySQL unique key accepts repeated NULLs, so finished corrections can
            // pile up beside one pending request. montant_avant and ecart_avant freeze what was in
            // force at this moment.
            cx.executer(QStringLiteral("INSERT INTO regularisations_cloture (uuid, session_id, montant_avant, montant_corrige, difference, "
                                       "ecart_avant, ecart_apres, motif, statut, en_attente, demande_par, demande_le, origine, created_at, "
                                       "updated_at) VALUES (:uuid, :s, :ma, :mc, :d, :ea, :ep, :m, 'demandee', 1, :u, NOW(), 'desktop', "
                                       "NOW(), NOW())"),
                        {{"uuid", uuid}, {"s", sessionId}, {"ma", eff.montant}, {"mc", montant}, {"d", montant - eff.montant},
                         {"ea", eff.ecart}, {"ep", ecartApres}, {"m", m}, {"u", u.id}});
            ecrireHistoriqueRegularisation(cx, {sessionId, uuid, QStringLiteral("demande"), eff.montant, eff.ecart, montant, ecartApres, m, u});
            auditer(cx, QStringLiteral("regularisation_demandee"), sessionId, u,
                    {{"montant_corrige", montant}, {"ecart", ecartApres}, {"origine", QStringLiteral("desktop")}}, m);
            return QStringLiteral("Correction demandée : elle attend l'approbation d'un responsable.");
        });
    });
}

QString ServiceRegularisationsCloture::modifierRegularisation(qint64 id, const QString& motif, double montant)
{
    const UtilisateurActuel u = exigerDroit(droitDemander);
    const QString m = motif.trimmed();
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        // The lock makes a decision on the same request wait for this change; if the decision came
        // first, the status check below sees it and stops.
        const Lignes l = cx.executer(QStringLiteral("SELECT r.*, s.montantDeclare, s.ecart FROM regularisations_cloture r "
                                                    "JOIN sessionventes s ON s.id = r.session_id WHERE r.id = :id FOR UPDATE"),
                                     {{"id", id}}).lignes;
        if (l.isEmpty())
            throw ErreurMetier(correctionIntrouvable);
        const RegularisationCloture r = depuisLigne(l.first());
        if (r.statut != QLatin1String("demandee"))
            throw ErreurMetier(dejaTraitee);
        if (r.demandePar != u.id)
            throw ErreurMetier(QStringLiteral("Seul le demandeur peut modifier sa demande."));
        verifierMotif(m);
        verifierMontant(montant);
        // The reference is the amount frozen when the request was made, not the last proposal, so
        // a user can reword the reason and keep the amount.
        verifierDifferent(montant, r.montantAvant);
        const double ecartApres = montant - (lireDecimal(l.first().valeur(u"montantDeclare")) - lireDecimal(l.first().valeur(u"ecart")));
        // difference has to follow the amount, since deciderRegularisation tests the cap on that
        // column. With 50000 before, moving the proposal from 51500 to 160000 takes it from 1500
        // to 110000, beyond the cap.
        cx.executer(QStringLiteral("UPDATE regularisations_cloture SET montant_corrige = :mc, difference = :d, ecart_apres = :ep, "
                                   "motif = :m, updated_at = NOW() WHERE id = :id"),
                    {{"mc", montant}, {"d", montant - r.montantAvant}, {"ep", ecartApres}, {"m", m}, {"id", id}});
        const qint64 session = lireEntier(l.first().valeur(u"session_id"));
        // The before values are the previous proposal here, not the declaration. The UPDATE has
        // just overwritten it in the correction's row, so this line is what preserves it.
        ecrireHistoriqueRegularisation(cx, {session, l.first().texte(u"uuid"), QStringLiteral("modification"), r.montantCorrige,
                                            r.ecartApres, montant, ecartApres, m, u});
        auditer(cx, QStringLiteral("regularisation_modifiee"), session, u, {{"montant_corrige", montant}}, m);
        return QStringLiteral("Demande modifiée (l'ancienne version reste dans l'historique).");
    });
}

QString ServiceRegularisationsCloture::annulerRegularisation(qint64 id, const std::optional<QString>& motif)
{
    const UtilisateurActuel u = exigerDroit(droitDemander);
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const Lignes l = cx.executer(QStringLiteral("SELECT * FROM regularisations_cloture WHERE id = :id FOR UPDATE"), {{"id", id}}).lignes;
        if (l.isEmpty())
            throw ErreurMetier(correctionIntrouvable);
        const RegularisationCloture r = depuisLigne(l.first());
        if (r.statut != QLatin1String("demandee"))
            throw ErreurMetier(dejaTraitee);
        if (r.demandePar != u.id)
            throw ErreurMetier(QStringLiteral("Seul le demandeur peut annuler sa demande."));
        // A cancellation needs no reason, so just the maximum length is checked, an absent reason
        // counting as empty.
        verifierLongueur(motif.value_or(QString()), 1000, QStringLiteral("Le motif est trop long (1000 caractères maximum)."));
        // Setting en_attente to NULL lets a new request be made for the session. The requester is
        // recorded as the one who ended this one.
        cx.executer(QStringLiteral("UPDATE regularisations_cloture SET statut = 'annulee', en_attente = NULL, decide_par = :u, "
                                   "decide_le = NOW(), motif_decision = :m, updated_at = NOW() WHERE id = :id"),
                    {{"u", u.id}, {"m", motif ? QVariant(*motif) : QVariant()}, {"id", id}});
        const qint64 session = lireEntier(l.first().valeur(u"session_id"));
        ecrireHistoriqueRegularisation(cx, {session, l.first().texte(u"uuid"), QStringLiteral("annulation"), r.montantCorrige,
                                            r.ecartApres, std::nullopt, std::nullopt, motif, u});
        auditer(cx, QStringLiteral("regularisation_annulee"), session, u, {}, motif);
        return QStringLiteral("Demande annulée.");
    });
}

QString ServiceRegularisationsCloture::deciderRegularisation(qint64 id, bool approuver, const std::optional<QString>& motif)
{
    const UtilisateurActuel u = exigerDroit(droitApprouver);
    const bool superieur = aLeDroit(u, droitSuperieur);
    return transactionRejouable(base_, [&](ConnexionTransaction& cx) {
        const Lignes l = cx.executer(QStringLiteral("SELECT r.*, s.dateHeureFermeture FROM regularisations_cloture r "
                                                    "JOIN sessionventes s ON s.id = r.session_id WHERE r.id = :id FOR UPDATE"),
                                     {{"id", id}}).lignes;
        if (l.isEmpty())
            throw ErreurMetier(correctionIntrouvable);
        const RegularisationCloture r = depuisLigne(l.first());
        const bool horsPlafond = estHorsPlafondOuDelai(dateFermeture(l.first().texte(u"dateHeureFermeture")),
                                                       lireDecimal(l.first().valeur(u"difference")), maintenantServeur(cx));
        // Tested before the status, so a refusal without a reason gets this message even when the
        // request has already been handled.
        if (!approuver && longueur(motif.value_or(QString()).trimmed()) < 5)
            throw ErreurMetier(QStringLiteral("Un refus doit être motivé."));
        // Read from the locked row: of two simultaneous decisions, the second waits, finds another
        // status and stops instead of overwriting the first.
        if (r.statut != QLatin1String("demandee"))
            throw ErreurMetier(dejaTraitee);
        // This covers refusals as well; a requester withdraws a request through
        // annulerRegularisation.
        if (r.demandePar == u.id)
            throw ErreurMetier(QStringLiteral("Vous ne pouvez pas approuver votre propre demande."));
        // A refusal beyond the limits needs no higher right, as it leaves the amount in force
        // unchanged.
        if (approuver && horsPlafond && !superieur)
            throw ErreurMetier(QStringLiteral("Montant ou délai hors plafond : approbation du plus haut niveau requise."));
        // A reason sent with an approval is dropped: the history and the audit then carry the
        // reason of the request itself.
        const std::optional<QString> decision = approuver ? std::nullopt : motif;
        if (decision)
            verifierLongueur(*decision, 1000, QStringLiteral("Le motif est trop long (1000 caractères maximum)."));
        // An approval takes effect through this write alone: declarationEffective finds the row by
        // its new status and decide_le.
        cx.executer(QStringLiteral("UPDATE regularisations_cloture SET statut = :st, en_attente = NULL, decide_par = :u, decide_le = NOW(), "
                                   "motif_decision = :m, updated_at = NOW() WHERE id = :id"),
                    {{"st", approuver ? QStringLiteral("approuvee") : QStringLiteral("refusee")}, {"u", u.id},
                     {"m", decision ? QVariant(*decision) : QVariant()}, {"id", id}});
        const qint64 session = lireEntier(l.first().valeur(u"session_id"));
        const std::optional<QString> raison = decision ? decision : std::optional(r.motif);
        // The before values are those in force when the request was made. A refusal has no after
        // values, since it changes nothing.
        ecrireHistoriqueRegularisation(cx, {session, l.first().texte(u"uuid"),
                                            approuver ? QStringLiteral("approbation") : QStringLiteral("refus"), r.montantAvant,
                                            r.ecartAvant, approuver ? std::optional(r.montantCorrige) : std::nullopt,
                                            approuver ? std::optional(r.ecartApres) : std::nullopt, raison, u});
        auditer(cx, approuver ? QStringLiteral("regularisation_approuvee") : QStringLiteral("regularisation_refusee"), session, u,
                {{"montant_corrige", r.montantCorrige}, {"ecart", r.ecartApres}}, raison);
        return approuver ? QStringLiteral("Correction approuvée.") : QStringLiteral("Correction refusée.");
    });
}

QString ServiceRegularisationsCloture::exporterHistoriqueCsv(qint64 sessionId)
{
    exigerDroit(QStringLiteral("caisse.regularisation.view|caisse.regularisation.demander|caisse.regularisation.approuver"));
    // Gives each field its quotes: a cell that celluleCsv returns with an opening quote is kept as
    // it is, another is wrapped, and an absent value becomes an empty quoted field.
    auto champ = [](const QVariant& v) {
        const QString c = v.isValid() ? celluleCsv(v) : QString();
        return c.startsWith(u'"') ? c : u'"' + c + u'"';
    };
    // The text opens with a byte order mark, by which spreadsheet programs recognise UTF-8 and
    // show accented letters properly.
    QString csv = QString(QChar(0xFEFF))
        + QStringLiteral("Date;Auteur;Action;Montant avant;Montant apres;Ecart avant;Ecart apres;Motif;Origine;Appareil\n");
    for (const EntreeHistoriqueRegularisation& e : lireHistorique(sessionId)) {
        // The order has to match the header line above, as nothing else ties a value to its
        // column.
        const QVariantList cellules{e.date, e.auteur, libelleActionRegularisation(e.action), nombre(e.montantAvant),
                                    nombre(e.montantApres), nombre(e.ecartAvant), nombre(e.ecartApres),
                                    e.motif ? QVariant(*e.motif) : QVariant(), e.origine ? QVariant(*e.origine) : QVariant(),
                                    e.appareil ? QVariant(*e.appareil) : QVariant()};
        QStringList champs;
        for (const QVariant& c : cellules)
            champs << champ(c);
        csv += champs.join(u';') + u'\n';
    }
    return csv;
}
