#pragma once

#include <QAtomicInteger>
#include <QList>
#include <QObject>
#include <QString>
#include <atomic>

class StockageSecurise;

// A language offered: its code and the name shown for it (shown through traduire).
struct LangueDisponible {
    QString code;
    QString nom;
};
// "fr" "Français", then "en" "English": the only codes ever accepted.
const QList<LangueDisponible>& languesDisponibles();

// The workstation's interface language, "fr" or "en", stored under `langue`.
// One process-wide object; read from any thread, changed on the UI thread.
class LangueInterface : public QObject {
    Q_OBJECT
public:
    static inline const QString cleStockage = QStringLiteral("langue");

    static LangueInterface& instance();

    QString code() const;
    bool estAnglais() const { return anglais_.loadRelaxed() != 0; }

    // Ignores any code but "fr" and "en", and the current one; otherwise sets
    // it, notifies `changee`, then writes it to the store under `langue`
    // (a failed write is ignored: the language stays for the session).
    void changer(const QString& code);
    // Same as changer.
    void definirCode(const QString& code) { changer(code); }
    // At start-up: sets the language without notifying or writing. On the UI
    // thread, Qt's own texts (print and file dialogs, standard buttons) follow.
    void definirCodeSansNotifier(const QString& code);

    // The store written by `changer`; none (the default) writes nothing.
    void definirStockage(StockageSecurise* stockage);

Q_SIGNALS:
    void changee();

private:
    LangueInterface();
    QAtomicInteger<int> anglais_{0};
    std::atomic<StockageSecurise*> stockage_{nullptr};
};
