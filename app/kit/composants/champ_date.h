#pragma once

#include <QDateEdit>
#include <QDateTimeEdit>
#include <QString>

// The suite's date field: a calendar picker, the date shown and typed in the
// interface language's format (27/12/2026 in French, 12/27/2026 in English),
// read and written as ISO. An optional field may stay empty ("—"); a typed
// date that does not exist is never accepted.
class ChampDate : public QDateEdit {
    Q_OBJECT
public:
    explicit ChampDate(const QString& iso = {}, bool facultatif = true, QWidget* parent = nullptr);

    // "AAAA-MM-JJ", or "" when empty.
    QString iso() const;
    // An invalid or empty text empties an optional field; a required one shows today.
    void definirIso(const QString& iso);
    bool estVide() const { return facultatif_ && date() == minimumDate(); }
    void vider();

    // The format of dates shown to the user in the interface language.
    static QString formatAffichage();

protected:
    void keyPressEvent(QKeyEvent* evenement) override;
    void mousePressEvent(QMouseEvent* evenement) override;

private:
    bool facultatif_;
    int chiffres_ = 0; // digits typed in the current part
    int partie_ = 0;   // the part they were typed in
};

// A day and a time: the date field's calendar and format, the time after it
// ("27/12/2026 14:30"), read and written as "AAAA-MM-JJ HH:MM". An optional
// field may stay empty ("—").
class ChampDateHeure : public QDateTimeEdit {
    Q_OBJECT
public:
    explicit ChampDateHeure(const QString& iso = {}, bool facultatif = true, QWidget* parent = nullptr);

    // "AAAA-MM-JJ HH:MM", or "" when empty.
    QString iso() const;
    // "AAAA-MM-JJ HH:MM[:SS]" (or with a "T"); anything else empties an
    // optional field, a required one shows the current minute.
    void definirIso(const QString& iso);
    bool estVide() const { return facultatif_ && dateTime() == minimumDateTime(); }
    void vider();

protected:
    void keyPressEvent(QKeyEvent* evenement) override;
    void mousePressEvent(QMouseEvent* evenement) override;

private:
    bool facultatif_;
};
