#pragma once

#include <QObject>
#include <QString>

// The workstation's interface language, "fr" or "en", stored under `langue`.
class LangueInterface : public QObject {
    Q_OBJECT
public:
    static LangueInterface& instance();

    QString code() const;
    bool estAnglais() const { return code() == QLatin1String("en"); }
    // Sets the language and notifies `changee`; any other value than "fr" or "en" is ignored.
    void definirCode(const QString& code);
    // At start-up: sets the language without notifying.
    void definirCodeSansNotifier(const QString& code);

Q_SIGNALS:
    void changee();

private:
    LangueInterface() = default;
    mutable QAtomicInteger<int> anglais_{0};
};
