#include "core/donnees/connexion_mysql.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/erreurs_base_donnees.h"
#include "core/donnees/instructions_sql.h"
#include "core/donnees/pool_connexions.h"
#include "core/donnees/usages_base.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>
#include <cstdlib>
#include <errmsg.h>

namespace {

bool connexionPerdue(std::exception_ptr e)
{
    try {
        std::rethrow_exception(e);
    } catch (const ErreurBaseDonnees& x) {
        return x.connexionPerdue();
    } catch (...) {
        return false;
    }
}


constexpr const char* debutTransaction = "START TRANSACTION";
constexpr const char* validation = "COMMIT";

// Sent right after the START TRANSACTION, in its message: the barrier row read under a shared lock, then the
// restore's named lock looked at, then the restore's state kept in the row. A restore holds the named lock before it
// writes that row, and its write waits for every transaction that read it; one started later stops here, and the rest
// of its message is not run. The state outlives the restore's connection: a restore cut short still stops the writers
// until its workstation puts the previous state back. The lock and the wait hold on one server only.
const char* barriereRestauration()
{
    // verrou: barrière barriere_restauration écrite par ServiceSauvegardes::arreterEcritures
    return "BEGIN NOT ATOMIC DECLARE p VARCHAR(64) DEFAULT NULL; DECLARE m VARCHAR(128); "
           "DECLARE CONTINUE HANDLER FOR 1146, 1054 SET p = NULL; "
           "SELECT MAX(poste) INTO p FROM barriere_restauration WHERE id = 1 LOCK IN SHARE MODE; "
           "IF IS_USED_LOCK(CONCAT('corvelle_restauration:', DATABASE())) IS NOT NULL THEN "
           "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'corvelle_restauration_en_cours'; END IF; "
           "IF p IS NOT NULL THEN SET m = CONCAT('corvelle_restauration_interrompue:', p, ':'); "
           "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = m; END IF; END";
}

// The barrier's refusal, in French. A Galera node does not see another node's named lock: there the state alone
// cannot tell a restore under way from one cut short.
void signalerRestauration(const ErreurBaseDonnees& e, bool noeudGalera)
{
    if (e.code() != 1644)
        return;
    const QString texte = QString::fromUtf8(e.what());
    if (texte.contains(QLatin1String("corvelle_restauration_en_cours")))
        throw ErreurMetier(QStringLiteral("Une restauration de la base est en cours sur un autre poste : l'opération n'a "
                                          "pas été enregistrée. Réessayez dans quelques instants."));
    static const QRegularExpression interrompue(QStringLiteral("corvelle_restauration_interrompue:([^:]*):"));
    const QRegularExpressionMatch m = interrompue.match(texte);
    if (!m.hasMatch())
        return;
    if (noeudGalera)
        throw ErreurMetier(QStringLiteral("Une restauration de la base commencée sur le poste %1 est en cours ou a été "
                                          "interrompue : l'opération n'a pas été enregistrée. Réessayez dans quelques "
                                          "instants ; une restauration interrompue doit être terminée sur ce poste.")
                               .arg(m.captured(1)));
    throw ErreurMetier(QStringLiteral("Une restauration de la base commencée sur le poste %1 a été interrompue : "
                                      "l'opération n'a pas été enregistrée. La restauration doit être terminée sur "
                                      "ce poste, qui remettra la base dans son état précédent.")
                           .arg(m.captured(1)));
}

// A loss after the message that carries the COMMIT left, before its answer: the server may have committed. An error
// the server sent stopped the message there, COMMIT not run. A transaction that only read wrote nothing either way.
void signalerSiValidationIncertaine(const ErreurBaseDonnees& e, const ConnexionMysql& c, bool ecrit)
{
    if (!ecrit || c.rienEnvoye || e.code() < CR_MIN_ERROR || e.code() > CR_MAX_ERROR)
        return;
    ErreurValidationIncertaine::Session s;
    s.serveur = c.serveur;
    s.adresse = c.hote + u':' + QString::number(c.port);
    s.demarrage = c.demarrage;
    s.uuidGalera = c.uuidGalera;
    s.id = mysql_thread_id(c.mysql);
    s.galera = c.noeudGalera;
    s.noeuds = c.noeudsCluster;
    throw ErreurValidationIncertaine(e, std::move(s));
}

} // namespace

ErreurValidationIncertaine::ErreurValidationIncertaine(const ErreurBaseDonnees& perte, Session s)
    : ErreurBaseDonnees(perte.code(),
                        QStringLiteral("La connexion au serveur a été perdue pendant l'enregistrement : on ne sait pas si "
                                       "l'opération a été enregistrée. Vérifiez-la avant de la refaire. (%1)")
                            .arg(QString::fromUtf8(perte.what()))),
      session_(std::move(s))
{
}

ResultatRequete ConnexionTransaction::executer(const QString& sql, const QVariantMap& parametres)
{
    // A savepoint answers nothing: it goes with the next statement (or is dropped by the COMMIT).
    static const QRegularExpression pointSauvegarde(QStringLiteral("^SAVEPOINT [A-Za-z_][A-Za-z0-9_]*$"));
    if (!validee_ && parametres.isEmpty() && pointSauvegarde.match(sql).hasMatch()) {
        enAttente_ << sql.toLatin1();
        return {};
    }
    return envoyer({{sql, parametres}}, false).value(0);
}

QList<ResultatRequete> ConnexionTransaction::executerEnSuite(const QList<std::pair<QString, QVariantMap>>& instructions)
{
    for (qsizetype i = 0; i + 1 < instructions.size(); ++i)
        if (appelDeProcedure(instructions[i].first))
            throw std::logic_error("Un CALL ne peut venir qu'en dernier dans une suite de requêtes.");
    return envoyer(instructions, false);
}

bool ConnexionTransaction::executerEnSuiteSaufAnnulation(const QList<std::pair<QString, QVariantMap>>& instructions,
                                                         QList<ResultatRequete>& resultats)
{
    resultats = executerEnSuite(instructions);
    // The server says whether a transaction is still open in its answer's status.
    if (commencee_ && (c_->mysql->server_status & SERVER_STATUS_IN_TRANS) == 0) {
        annulee_ = true;
        validee_ = true;
        verrousLiberes_ = true;
    }
    return annulee_;
}

QString ConnexionTransaction::annulationSi(const QString& condition)
{
    // Autocommit back on, as after any ROLLBACK on a Galera node (a value it already has elsewhere).
    return QStringLiteral("BEGIN NOT ATOMIC IF %1 ").arg(condition) + QLatin1String(ConnexionMysql::finAnnulation);
}

ResultatRequete ConnexionTransaction::executerEtValider(const QString& sql, const QVariantMap& parametres)
{
    return executerEnSuiteEtValider({{sql, parametres}}).value(0);
}

QList<ResultatRequete> ConnexionTransaction::executerEnSuiteEtValider(const QList<std::pair<QString, QVariantMap>>& instructions)
{
    for (qsizetype i = 0; i + 1 < instructions.size(); ++i)
        if (appelDeProcedure(instructions[i].first))
            throw std::logic_error("Un CALL ne peut venir qu'en dernier dans une suite de requêtes.");
    // A procedure may answer with several result sets: its COMMIT goes on its own.
    if (!instructions.isEmpty() && appelDeProcedure(instructions.last().first)) {
        QList<ResultatRequete> r = envoyer(instructions, false);
        travauxAvantValidation();
        valider();
        return r;
    }
    // Work to run before the COMMIT: these statements go in front of its first message.
    if (!avantValidation_.empty() && !instructions.isEmpty()) {
        QList<ResultatRequete> r;
        differees_ = instructions;
        differeesReponses_ = &r;
        try {
            travauxAvantValidation();
            valider();
        } catch (...) {
            differees_.clear();
            differeesReponses_ = nullptr;
            throw;
        }
        return r;
    }
    if (!avantValidation_.empty()) {
        travauxAvantValidation();
        valider();
        return {};
    }
    return envoyer(instructions, true);
}

void ConnexionTransaction::travauxAvantValidation()
{
    // Work may note more work: it runs too, each once.
    for (std::size_t i = 0; i < avantValidation_.size(); ++i) {
        const auto travail = avantValidation_[i].travail;
        travail(*this);
    }
}

bool ConnexionTransaction::noeudGalera() const
{
    return c_->noeudGalera;
}

QList<ResultatRequete> ConnexionTransaction::envoyer(const QList<std::pair<QString, QVariantMap>>& instructions, bool valider)
{
    if (validee_)
        throw std::logic_error("Transaction déjà validée : aucune requête après sa dernière.");
    // Statements held back by executerEnSuiteEtValider go first; their answers go to its caller.
    const QList<std::pair<QString, QVariantMap>> differees = std::exchange(differees_, {});
    QList<ResultatRequete>* const differeesReponses = std::exchange(differeesReponses_, nullptr);
    // A read: a SELECT without a named lock or a variable set by it.
    static const QRegularExpression lecture(QStringLiteral("^\\s*SELECT\\b(?!.*(?:GET_LOCK|INTO|:=))"),
                                            QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    for (const auto& [sql, p] : differees + instructions) {
        if (!verrousNommes_ && sql.contains(QLatin1String("GET_LOCK"), Qt::CaseInsensitive))
            verrousNommes_ = true;
        if (!ecrit_ && !lecture.match(sql).hasMatch())
            ecrit_ = true;
    }
    for (int essai = 0;; ++essai) {
        QByteArrayList textes;
        if (!commencee_ && c_->noeudGalera)
            textes << ConnexionMysql::debutTransactionGalera[0] << ConnexionMysql::debutTransactionGalera[1]
                   << ConnexionMysql::debutTransactionGalera[2];
        else if (!commencee_)
            textes << debutTransaction;
        // A session with no database has no restore to wait for, and could not name the barrier's table.
        if (!commencee_ && !c_->base.isEmpty())
            textes << barriereRestauration();
        textes << enAttente_;
        const int avantDifferees = int(textes.size());
        for (const auto& [sql, p] : differees)
            textes << c_->texteUnique(sql, p);
        const int avant = int(textes.size());
        for (const auto& [sql, p] : instructions)
            textes << c_->texteUnique(sql, p);
        // Reads sent with the COMMIT, just before it.
        const int avantLectures = int(textes.size());
        if (valider)
            for (const auto& [sql, p] : lecturesValidation_)
                textes << c_->texteUnique(sql, p);
        const int principal = int(textes.size());
        if (valider) {
            textes << (c_->noeudGalera ? ConnexionMysql::validationGalera : validation);
            if (c_->noeudGalera)
                textes << ConnexionMysql::retourAutocommit;
            if (verrousNommes_)
                textes << "SELECT RELEASE_ALL_LOCKS()";
        }
        int reussies = 0;
        const auto noter = [&] {
            if (reussies > 0)
                commencee_ = true;
            if (reussies >= avantDifferees)
                enAttente_.clear();
            if (valider && reussies > principal) {
                validee_ = true;
                verrousLiberes_ = verrousNommes_ && !c_->douteuse;
            }
        };
        try {
            QList<ResultatRequete> r = c_->envoyer(textes, &reussies, principal + 1,
                                                   valider ? principal + 1 : int(textes.size()));
            noter();
            if (differeesReponses)
                *differeesReponses = r.mid(avantDifferees, differees.size());
            if (valider && !lecturesValidation_.isEmpty()) {
                if (lecturesValidationReponses_)
                    *lecturesValidationReponses_ = r.mid(avantLectures, lecturesValidation_.size());
                lecturesValidation_.clear();
                lecturesValidationReponses_ = nullptr;
            }
            return r.mid(avant, instructions.size());
        } catch (const ErreurBaseDonnees& e) {
            noter();
            if (valider && reussies <= principal)
                signalerSiValidationIncertaine(e, *c_, ecrit_);
            signalerRestauration(e, c_->noeudGalera);
            // A savepoint the server no longer knows while no transaction is open: the
            // transaction was ended under it (on a Galera node, aborted by a replicated
            // write). That is the conflict it stands for, and it is replayed as one.
            if (e.code() == 1305 && commencee_ && !transactionOuverte())
                throw ErreurBaseDonnees(1213, messageServeur(1213, QString()));
            // Nothing reached the server: the transaction starts again on another connection.
            if (essai > 0 || commencee_ || !e.connexionPerdue() || !c_->rienEnvoye || !reprendre_)
                throw;
            c_ = &reprendre_();
        }
    }
}

bool ConnexionTransaction::transactionOuverte()
{
    const Lignes l = c_->executer(QStringLiteral("SELECT @@in_transaction AS t"), {}).lignes;
    return !l.isEmpty() && l.first().texte(u"t") == u"1";
}

namespace {
// What may go with the COMMIT: statements of a transaction not yet committed, no CALL among them.
void verifierAvecValidation(bool validee, const QList<std::pair<QString, QVariantMap>>& instructions)
{
    if (validee)
        throw std::logic_error("Transaction déjà validée : aucune requête après sa dernière.");
    for (const auto& i : instructions)
        if (appelDeProcedure(i.first))
            throw std::logic_error("Un CALL ne part pas avec la validation.");
}
} // namespace

void ConnexionTransaction::envoyerAvecValidation(const QList<std::pair<QString, QVariantMap>>& instructions)
{
    verifierAvecValidation(validee_, instructions);
    avecValidation_ << instructions;
}

void ConnexionTransaction::lireAvecValidation(const QList<std::pair<QString, QVariantMap>>& lectures,
                                              QList<ResultatRequete>* reponses)
{
    verifierAvecValidation(validee_, lectures);
    if (!lecturesValidation_.isEmpty())
        throw std::logic_error("Une seule suite de lectures part avec la validation.");
    lecturesValidation_ = lectures;
    lecturesValidationReponses_ = reponses;
}

void ConnexionTransaction::valider()
{
    if (!avecValidation_.isEmpty() || !differees_.isEmpty() || !lecturesValidation_.isEmpty()) {
        envoyer(std::exchange(avecValidation_, {}), true);
        return;
    }
    QByteArrayList textes{c_->noeudGalera ? ConnexionMysql::validationGalera : validation};
    if (c_->noeudGalera)
        textes << ConnexionMysql::retourAutocommit;
    if (verrousNommes_)
        textes << "SELECT RELEASE_ALL_LOCKS()";
    int reussies = 0;
    try {
        c_->envoyer(textes, &reussies, 1);
    } catch (const ErreurBaseDonnees& e) {
        signalerSiValidationIncertaine(e, *c_, ecrit_);
        throw;
    }
    validee_ = true;
    verrousLiberes_ = verrousNommes_ && !c_->douteuse;
}

void BaseDonnees::executerTransaction(const std::function<void(ConnexionTransaction&)>& f)
{
    std::exception_ptr erreur;
    {
        Emprunt e(poolOuvert());
        ConnexionTransaction tx(*e, [&e]() -> ConnexionMysql& { return e.remplacer(); });
        try {
            f(tx);
            // A COMMIT is never sent twice; a transaction that sent nothing, or that the server rolled back, has none to send.
            if ((tx.commencee_ || !tx.avecValidation_.isEmpty() || !tx.lecturesValidation_.isEmpty()) && !tx.validee_) {
                tx.travauxAvantValidation();
                e.executer([&](ConnexionMysql&) { tx.valider(); return 0; }, false);
            }
        } catch (...) {
            erreur = std::current_exception();
            if (!e.active() || connexionPerdue(erreur)) {
                e.jeter(); // the server rolls back what a lost connection left
            } else if (tx.commencee_ && !tx.annulee_) {
                try {
                    // The release of its named locks goes in the same message.
                    // And autocommit back on, on a Galera node.
                    QByteArrayList annulation{"ROLLBACK"};
                    if ((*e).noeudGalera)
                        annulation << ConnexionMysql::retourAutocommit;
                    if (tx.verrousNommes_ && !tx.verrousLiberes_) {
                        annulation << "SELECT RELEASE_ALL_LOCKS()";
                        tx.verrousLiberes_ = true;
                    }
                    (*e).envoyer(annulation);
                } catch (...) {
                    e.jeter(); // a connection that cannot roll back is not reused
                }
            }
        }
        if (tx.verrousNommes_ && e.active()) {
            try {
                if (!tx.verrousLiberes_)
                    (*e).executer(QStringLiteral("SELECT RELEASE_ALL_LOCKS()"), {});
                // Its locks gone, a session changed by nothing else is lent again without a reset.
                (*e).verrousNommes = false;
            } catch (...) {
                e.jeter();
            }
        }
        // A Galera node's transaction turns autocommit off: a connection left so is not lent again.
        if (e.active() && (*e).noeudGalera && ((*e).mysql->server_status & SERVER_STATUS_AUTOCOMMIT) == 0)
            e.jeter();
    } // the connection is back in the pool before the error is passed on
    if (erreur)
        std::rethrow_exception(erreur);
}

ConnexionUnique::ConnexionUnique(const ParametresConnexion& p) : c_(ouvrirConnexion(p)) { noterUsageConnexion(this); }
ConnexionUnique::~ConnexionUnique() = default;

ConnexionUnique::ConnexionUnique(std::unique_ptr<ConnexionMysql> c) : c_(std::move(c)) {}

namespace {

// Ends the lost session on its own server and waits until it is gone: its transaction is then committed or rolled
// back for good (a killed session runs no COMMIT that is still on its way). False when it cannot be ended.
bool sessionTerminee(ConnexionMysql& c, unsigned long id, int attenteS)
{
    if (id == 0)
        return false;
    const QVariantMap p{{"id", qulonglong(id)}};
    try {
        c.executer(QStringLiteral("KILL CONNECTION :id"), p);
    } catch (const ErreurBaseDonnees& e) {
        if (e.code() != 1094) // unknown thread: already gone
            throw;
    }
    QElapsedTimer t;
    t.start();
    for (;;) {
        if (c.executer(QStringLiteral("SELECT 1 FROM information_schema.PROCESSLIST WHERE ID = :id"), p).lignes.isEmpty())
            return true;
        if (t.elapsed() >= attenteS * 1000LL)
            return false;
        QThread::msleep(20);
    }
}

// The lost session's server in the same life: the same name, start and (on a node) group identity. Its start is read
// to the second, once at each end: a second apart is still that life.
bool memeVie(const ConnexionMysql& c, const ErreurValidationIncertaine::Session& s)
{
    return !s.serveur.isEmpty() && c.serveur == s.serveur && std::abs(c.demarrage - s.demarrage) <= 1
        && c.uuidGalera == s.uuidGalera;
}

// The server at the address the lost session was reached at, started since: its restart ended that session.
bool redemarreDepuis(const ConnexionMysql& c, const ErreurValidationIncertaine::Session& s)
{
    return c.hote + u':' + QString::number(c.port) == s.adresse && c.demarrage > s.demarrage + 1;
}

} // namespace

IssueValidation BaseDonnees::issueValidation(const ErreurValidationIncertaine& e,
                                            const std::function<bool(ConnexionUnique&)>& enregistree)
{
    const ErreurValidationIncertaine::Session& s = e.session();
    const ParametresConnexion p = poolOuvert()->parametres();
    // The settings' server first, then the other nodes its cluster listed.
    QList<ParametresConnexion> candidats{p};
    for (const QString& adresse : s.noeuds) {
        const qsizetype deuxPoints = adresse.lastIndexOf(u':');
        ParametresConnexion q = p;
        q.host = deuxPoints < 0 ? adresse : adresse.left(deuxPoints);
        bool ok = true;
        if (deuxPoints >= 0)
            q.port = adresse.mid(deuxPoints + 1).toInt(&ok);
        if (ok && !q.host.isEmpty() && !candidats.contains(q))
            candidats << q;
    }
    for (const ParametresConnexion& q : candidats) {
        try {
            std::unique_ptr<ConnexionMysql> c = ouvrirConnexion(q);
            // Ended for good: killed in its own life, or gone with the life it had. A server of another life, even
            // under the same name and number, is never sent the KILL.
            const bool vieFinie = redemarreDepuis(*c, s);
            const bool memeServeur = memeVie(*c, s);
            if (memeServeur) {
                try {
                    if (!sessionTerminee(*c, s.id, attenteIssueS))
                        return IssueValidation::inconnue;
                } catch (const ErreurBaseDonnees& x) {
                    if (x.connexionPerdue())
                        continue;
                    return IssueValidation::inconnue; // a session this account may not end
                }
            }
            if (!memeServeur && !vieFinie && !s.galera)
                continue; // another server knows nothing of that session
            // A read on a node sees every write-set the cluster ordered before it.
            if (c->noeudGalera)
                c->executer(QStringLiteral("SET SESSION wsrep_sync_wait = 1"), {});
            ConnexionUnique u(std::move(c));
            if (enregistree(u))
                return IssueValidation::enregistree;
            if (memeServeur || vieFinie)
                return IssueValidation::nonEnregistree;
            // Not there yet on another node: the lost node, alive beyond reach (cut off, or still a member while
            // others leave), may still commit it. Only its own server, in its life or the next, settles it.
        } catch (const ErreurBaseDonnees&) {
            continue; // that server does not answer: the next one
        }
    }
    return IssueValidation::inconnue;
}
