/*
 * Holds the currencies, their rates and the display choice, and turns amounts in the base currency
 * into text. The data lives in an unchanging state behind a shared pointer: writers build a new
 * state, swap it in under the mutex and then emit `change`, while readers take the pointer once
 * and work on it without the lock. chargerDevises fills it all from the database and the secure
 * store, and the free functions at the end use the single instance.
 */
#include "core/valeurs/contexte_devises.h"

#include "core/donnees/base_donnees.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/session/stockage_securise.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTimeZone>

ContexteDevises::ContexteDevises() : etat_(std::make_shared<const Etat>())
{
    // The first call to instance() may come from a worker thread; the move ties the object to the
    // application's thread all the same.
    if (QCoreApplication* app = QCoreApplication::instance())
        moveToThread(app->thread());
}

ContexteDevises& ContexteDevises::instance()
{
    // Created once, even under concurrent first calls, and not deleted, so it stays usable while
    // other static objects are destroyed.
    static ContexteDevises* unique = new ContexteDevises();
    return *unique;
}

std::shared_ptr<const ContexteDevises::Etat> ContexteDevises::etat() const
{
    // The lock covers only the copy of the pointer. The caller's copy keeps that state alive and
    // whole even if another is swapped in meanwhile.
    QMutexLocker l(&mutex_);
    return etat_;
}

QList<Devise> ContexteDevises::devises() const { return etat()->devises; }
QString ContexteDevises::codeBase() const { return etat()->codeBase; }
std::optional<QString> ContexteDevises::choix() const { return etat()->choix; }
std::optional<QString> ContexteDevises::defaut() const { return etat()->defaut; }
QHash<qint64, QList<TauxDate>> ContexteDevises::historique() const { return etat()->historique; }
bool ContexteDevises::charge() const { return etat()->charge; }

std::optional<Devise> ContexteDevises::rechercher(const Etat& e, const QString& code)
{
    for (const Devise& d : e.devises)
        if (d.code == code)
            return d;
    return std::nullopt;
}

std::optional<Devise> ContexteDevises::rechercher(const QString& code) const { return rechercher(*etat(), code); }

Devise ContexteDevises::deviseBase(const Etat& e) const
{
    if (auto d = rechercher(e, e.codeBase))
        return *d;
    // The base code may be missing from the table; a currency with only its code set then stands
    // in, so callers have one to format with.
    Devise d;
    d.code = e.codeBase;
    return d;
}

Devise ContexteDevises::deviseBase() const { return deviseBase(*etat()); }

Devise ContexteDevises::deviseAffichee(const Etat& e) const
{
    // The default counts only when there is no choice. A choice that is unknown or inactive leads
    // to the base currency, not to the default.
    const std::optional<QString> voulu = e.choix ? e.choix : e.defaut;
    if (!forcerBase() && voulu) {
        if (auto d = rechercher(e, *voulu); d && d->active)
            return *d;
    }
    return deviseBase(e);
}

Devise ContexteDevises::deviseAffichee() const { return deviseAffichee(*etat()); }

// Takes the last rate in force at `date`, and the current rate when there is no date, no history
// or only later entries. With 600 from day 10 and 650 from day 20, day 15 gives 600, day 20 gives
// 650 and day 5 the current rate.
double ContexteDevises::tauxALaDate(const Etat& e, const Devise& devise, const std::optional<QDateTime>& date)
{
    if (!date)
        return devise.taux;
    const auto it = e.historique.constFind(devise.id);
    if (it == e.historique.constEnd() || it->isEmpty())
        return devise.taux;
    std::optional<double> taux;
    for (const TauxDate& t : *it) {
        // Stopping here relies on the history being in ascending date order, which the ORDER BY in
        // chargerDevises provides.
        if (t.date > *date)
            break;
        taux = t.taux;
    }
    return taux.value_or(devise.taux);
}

double ContexteDevises::tauxALaDate(const Devise& devise, const QString& date) const
{
    // A text that cannot be read as a date gives no date, hence the current rate.
    return tauxALaDate(*etat(), devise, lireDateHeureIso(date));
}

QString ContexteDevises::formater(double montant, const QString& date) const
{
    // One state serves the whole calculation, so the currencies and rates come from the same load.
    const auto e = etat();
    const Devise base = deviseBase(*e);
    const Devise affichee = deviseAffichee(*e);
    const std::optional<QDateTime> quand = date.isEmpty() ? std::nullopt : lireDateHeureIso(date);
    double tauxBase = tauxALaDate(*e, base, quand);
    double tauxAffiche = tauxALaDate(*e, affichee, quand);
    // Written as a negation so that NaN is caught along with zero and negative rates; the division
    // below then has a positive divisor.
    if (!(tauxBase > 0))
        tauxBase = 1;
    if (!(tauxAffiche > 0))
        tauxAffiche = 1;
    // A rate is what one unit of the currency is worth: with a base at 1 and a display currency at
    // 650, 6500 becomes 10.
    const double nombre = montant * (tauxBase / tauxAffiche);
    return affichee.formater(affichee.code != e->codeBase, nombre);
}

// Works out the currency and the factor once, at the current rates, for formatting many amounts.
// The function holds copies and does not follow later changes: ask for a new one after `change`.
std::function<QString(double)> ContexteDevises::formateur() const
{
    const auto e = etat();
    const Devise base = deviseBase(*e);
    Devise affichee = deviseAffichee(*e);
    double tauxBase = tauxALaDate(*e, base, std::nullopt);
    double tauxAffiche = tauxALaDate(*e, affichee, std::nullopt);
    if (!(tauxBase > 0))
        tauxBase = 1;
    if (!(tauxAffiche > 0))
        tauxAffiche = 1;
    const double facteur = tauxBase / tauxAffiche;
    const bool converti = affichee.code != e->codeBase;
    return [affichee = std::move(affichee), facteur, converti](double montant) { return affichee.formater(converti, montant * facteur); };
}

QString ContexteDevises::formaterBase(double montant) const { return deviseBase().formater(false, montant); }

void ContexteDevises::choisirDeviseAffichage(const std::optional<QString>& code)
{
    {
        QMutexLocker l(&mutex_);
        // Copied under the lock, so a state set by another thread just before is not lost.
        auto e = std::make_shared<Etat>(*etat_);
        e->choix = code;
        etat_ = std::move(e);
    }
    // Emitted after the lock is released: a slot that reads the context takes the same
    // non-recursive mutex and would otherwise block for good.
    Q_EMIT change();
    if (StockageSecurise* s = stockage()) {
        try {
            // No code means "no choice of my own": the key is removed, so the next load falls back
            // on the default.
            if (code)
                s->ecrire(cleStockage, *code);
            else
                s->supprimer(cleStockage);
        } catch (...) {
            // The choice stays in memory for the session.
        }
    }
}

// Replaces the whole state; nothing of the previous one is kept, so the caller must pass the
// choice and the default again.
void ContexteDevises::appliquer(QList<Devise> devises, QString codeBase, std::optional<QString> choix,
                                std::optional<QString> defaut, QHash<qint64, QList<TauxDate>> historique)
{
    auto e = std::make_shared<Etat>();
    e->devises = std::move(devises);
    e->codeBase = std::move(codeBase);
    e->choix = std::move(choix);
    e->defaut = std::move(defaut);
    e->historique = std::move(historique);
    e->charge = true;
    {
        QMutexLocker l(&mutex_);
        etat_ = std::move(e);
    }
    Q_EMIT change();
}

// Ends a failed load: currencies and rates stay as they were, but `charge` turns true and `change`
// is emitted, so listeners learn that the load is over.
void ContexteDevises::marquerCharge()
{
    {
        QMutexLocker l(&mutex_);
        auto e = std::make_shared<Etat>(*etat_);
        e->charge = true;
        etat_ = std::move(e);
    }
    Q_EMIT change();
}

// Accepts a date alone (midnight) or with hours and minutes, optional seconds and up to six
// decimals, read as UTC. A zone suffix does not match and gives null.
std::optional<QDateTime> lireDateHeureIso(const QString& texte)
{
    static const QRegularExpression motif(QStringLiteral(
        "^(\\d{4})-(\\d{2})-(\\d{2})(?:[T ](\\d{2}):(\\d{2})(?::(\\d{2})(?:\\.(\\d{1,6}))?)?)?$"));
    const auto m = motif.match(texte.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    QTime t(0, 0);
    if (m.hasCaptured(4)) {
        const QString fraction = m.captured(7);
        // Decimals are cut or padded to three digits: ".5" is 500 ms and ".123456" is 123 ms.
        const int ms = fraction.isEmpty() ? 0 : fraction.left(3).leftJustified(3, u'0').toInt();
        t = QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), ms);
    }
    // The pattern checks only the number of digits; month 13 or hour 25 is refused here.
    if (!d.isValid() || !t.isValid())
        return std::nullopt;
    return QDateTime(d, t, QTimeZone::utc());
}

namespace {

std::optional<QString> premiereDevise(BaseDonnees& base, const QString& sql)
{
    const Lignes l = base.requete(sql);
    if (l.isEmpty())
        return std::nullopt;
    return l.first().texte(u"devise");
}

} // namespace

// ouvert: les devises dans lesquelles chaque écran affiche les montants
void chargerDevises(ContexteDevises& contexte, BaseDonnees& base)
{
    // A failure in the shop, currency or rate reads drops the whole load; the default and the
    // stored choice have their own handlers because the amounts can be shown without them.
    try {
        std::optional<QString> codeMagasin = premiereDevise(
            base, QStringLiteral("SELECT devise FROM magasins WHERE statut = 'ac' AND devise IS NOT NULL AND devise <> '' "
                                 "ORDER BY id LIMIT 1"));
        // The active shops come first; only when none has a currency is a shop of any status
        // taken.
        if (!codeMagasin)
            codeMagasin = premiereDevise(
                base, QStringLiteral("SELECT devise FROM magasins WHERE devise IS NOT NULL AND devise <> '' ORDER BY id LIMIT 1"));

        QList<Devise> devises;
        std::optional<QString> premiereActive;
        const Lignes lignes = base.requete(QStringLiteral(
            "SELECT id, symbole, tauxConversion, decimales, separateur_decimal, separateur_milliers, disponible, actif "
            "FROM devises ORDER BY id"));
        devises.reserve(lignes.size());
        for (const Ligne& l : lignes) {
            devises.append(Devise::depuisLigne(l));
            if (!premiereActive && l.texte(u"actif") == u"1")
                premiereActive = l.texte(u"symbole");
        }
        // The base is the shop's currency, else the first active one by id, else "FCFA".
        const QString codeBase = codeMagasin ? *codeMagasin : premiereActive.value_or(QStringLiteral("FCFA"));

        QHash<qint64, QList<TauxDate>> historique;
        for (const Ligne& l : base.requete(QStringLiteral(
                 "SELECT devise_id, taux, date_effective FROM devise_taux_historiques ORDER BY date_effective"))) {
            const auto date = lireDateHeureIso(l.texte(u"date_effective"));
            // A rate without a readable date cannot be placed in the history and is left out; a
            // missing rate counts as 1.
            if (!date)
                continue;
            historique[lireEntier(l.valeur(u"devise_id"))].append(
                TauxDate{*date, decimalOuNull(l.valeur(u"taux")).value_or(1.0)});
        }

        std::optional<QString> defaut;
        try {
            const Lignes d = base.requete(QStringLiteral(
                "SELECT valeur FROM configurations_comptables WHERE cle = 'devise_affichage_defaut' LIMIT 1"));
            if (!d.isEmpty() && !d.first().texte(u"valeur").isEmpty())
                defaut = d.first().texte(u"valeur");
        } catch (...) {
        }

        std::optional<QString> choix;
        if (StockageSecurise* s = contexte.stockage()) {
            try {
                choix = s->lire(ContexteDevises::cleStockage);
                // An empty stored text is treated as no choice, otherwise it would hide the
                // default.
                if (choix && choix->isEmpty())
                    choix.reset();
            } catch (...) {
            }
        }

        contexte.appliquer(std::move(devises), codeBase, std::move(choix), std::move(defaut), std::move(historique));
    } catch (...) {
        contexte.marquerCharge();
    }
}

QString formaterMontant(double montant) { return ContexteDevises::instance().formater(montant); }
QString formaterMontant(double montant, const QString& date) { return ContexteDevises::instance().formater(montant, date); }
QString formaterMontant(double montant, const QDate& date)
{
    // An invalid date gives an empty text, hence the current rate. A valid one is read as midnight
    // UTC, so a rate taking effect later that day is not yet used.
    return ContexteDevises::instance().formater(montant, date.isValid() ? date.toString(Qt::ISODate) : QString());
}
QString formaterMontantAvecCode(double montant)
{
    return formaterMontant(montant) + u' ' + ContexteDevises::instance().deviseAffichee().code;
}
QString formaterMontantBase(double montant) { return ContexteDevises::instance().formaterBase(montant); }
