#pragma once

#include "core/valeurs/devise.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class BaseDonnees;
class StockageSecurise;

// One past rate of a currency, from `devise_taux_historiques`.
struct TauxDate {
    QDateTime date; // naive date and time, compared as written
    double taux = 1;
};

// The process-wide currency state: the currencies, the base currency's code,
// the workstation's choice (secure-store key `devise_affichage`), the
// company's default (`configurations_comptables` 'devise_affichage_defaut')
// and the past rates. Readable from any thread; `change` tells when a load
// ends or the workstation's choice changes.
class ContexteDevises : public QObject {
    Q_OBJECT
public:
    static inline const QString cleStockage = QStringLiteral("devise_affichage");

    ContexteDevises();
    static ContexteDevises& instance();

    QList<Devise> devises() const;
    QString codeBase() const;
    std::optional<QString> choix() const;
    std::optional<QString> defaut() const;
    QHash<qint64, QList<TauxDate>> historique() const;
    bool charge() const;

    // True while a till page is shown: amounts then show in the base currency.
    // Setting it notifies nobody.
    bool forcerBase() const { return forcerBase_.load(); }
    void definirForcerBase(bool forcer) { forcerBase_.store(forcer); }

    // The first currency whose code is exactly `code`.
    std::optional<Devise> rechercher(const QString& code) const;
    // The base currency's row, or one made on the spot (rate 1, automatic decimals, "," and " ").
    Devise deviseBase() const;
    // The choice, else the default, when it exists, is active and no till
    // forces the base currency; otherwise the base currency.
    Devise deviseAffichee() const;
    // The rate in force at `date` (ISO date, with or without time): the last
    // past rate dated on or before it, else the currency's own rate.
    double tauxALaDate(const Devise& devise, const QString& date) const;

    // A base amount converted to the display currency and formatted with its
    // rules, without code; with a date, at the rates of that date.
    QString formater(double montant, const QString& date = QString()) const;
    // formater(montant) for many amounts, the state read once: the same texts, without the state's lookups.
    std::function<QString(double)> formateur() const;
    // A base amount formatted with the base currency's rules, without conversion.
    QString formaterBase(double montant) const;

    // Sets the workstation's choice (nothing: follow the default), notifies,
    // then stores it under `devise_affichage` or deletes that key; a failure
    // of the store keeps the choice in memory only.
    void choisirDeviseAffichage(const std::optional<QString>& code);
    // Replaces the loaded content at once, marks it loaded and notifies.
    void appliquer(QList<Devise> devises, QString codeBase, std::optional<QString> choix,
                   std::optional<QString> defaut, QHash<qint64, QList<TauxDate>> historique);
    // Marks it loaded and notifies, content unchanged (a failed load).
    void marquerCharge();

    // The store read by chargerDevises and written by choisirDeviseAffichage.
    void definirStockage(StockageSecurise* stockage) { stockage_.store(stockage); }
    StockageSecurise* stockage() const { return stockage_.load(); }

Q_SIGNALS:
    void change();

private:
    struct Etat {
        QList<Devise> devises;
        QString codeBase = QStringLiteral("FCFA");
        std::optional<QString> choix;
        std::optional<QString> defaut;
        QHash<qint64, QList<TauxDate>> historique;
        bool charge = false;
    };
    std::shared_ptr<const Etat> etat() const;
    static std::optional<Devise> rechercher(const Etat& e, const QString& code);
    Devise deviseBase(const Etat& e) const;
    Devise deviseAffichee(const Etat& e) const;
    static double tauxALaDate(const Etat& e, const Devise& devise, const std::optional<QDateTime>& date);

    mutable QMutex mutex_;
    std::shared_ptr<const Etat> etat_;
    std::atomic<bool> forcerBase_{false};
    std::atomic<StockageSecurise*> stockage_{nullptr};
};

// Loads the currencies, the base code, the past rates, the company default and
// the workstation's choice (from the context's store) into `contexte`, as one
// `appliquer`. Blocks: run it off the UI thread. Never throws: a failed load
// keeps the previous content and marks it loaded.
void chargerDevises(ContexteDevises& contexte, BaseDonnees& base);

// Reads an ISO date, with or without a time ("2024-05-31", "2024-05-31 14:02:00").
std::optional<QDateTime> lireDateHeureIso(const QString& texte);

// Through the process-wide ContexteDevises.
QString formaterMontant(double montant);
QString formaterMontant(double montant, const QString& date);
QString formaterMontant(double montant, const QDate& date);
// formaterMontant, a blank and the display currency's code.
QString formaterMontantAvecCode(double montant);
QString formaterMontantBase(double montant);
