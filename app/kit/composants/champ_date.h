#pragma once

#include <QDateEdit>
#include <QList>
#include <QPair>
#include <QDateTimeEdit>
#include <QString>

class QCalendarWidget;

// Every calendar of the suite: the interface language's month and day names and
// first day of the week, no grid, no week numbers, room for its last row.
void preparerCalendrier(QCalendarWidget* calendrier);

// The suite's date field: a calendar picker, the date shown and typed in the
// interface language's format (27/12/2026 in French, 12/27/2026 in English),
// read and written as ISO. It holds every date a DATE column stores
// (0001-01-01 to 9999-12-31) and gives it back unchanged. An optional field
// may stay empty ("—"). Typing replaces the whole date from its first part,
// separators optional ("15031990" or "15/3/1990"); a date that does not exist
// keeps its text and is reported by erreurSaisie().
class ChampDate : public QDateEdit {
    Q_OBJECT
public:
    explicit ChampDate(const QString& iso = {}, bool facultatif = true, QWidget* parent = nullptr);

    // "AAAA-MM-JJ", or "" when empty. While a typed date is refused, the last accepted one.
    QString iso() const;
    // An invalid or empty text empties an optional field; a required one shows today.
    void definirIso(const QString& iso);
    bool estVide() const;
    void vider();
    // The refusal of what was typed ("" when it reads as a date).
    QString erreurSaisie() const;

    // The format of dates shown to the user in the interface language.
    static QString formatAffichage();

protected:
    void keyPressEvent(QKeyEvent* evenement) override;
    void mousePressEvent(QMouseEvent* evenement) override;
    void focusInEvent(QFocusEvent* evenement) override;
    void focusOutEvent(QFocusEvent* evenement) override;
    void changeEvent(QEvent* evenement) override;
    QValidator::State validate(QString& texte, int& position) const override;
    void fixup(QString& texte) const override;

private:
    void afficherSaisie();
    void terminerSaisie();
    void tenir(const QDate& date);

    bool facultatif_;
    bool enSaisie_ = false;  // digits typed since the field took the focus
    bool refusee_ = false;   // the text shown is a typed date that does not exist
    QStringList parties_;    // the parts typed, in the format's order
    QString horsPlage_;      // a date before the picker's first day, held as ISO
    QString texteVide_;      // what the minimum shows when nothing is held aside
};

// Date fields a screen placed outside the form dialog, each with its name as
// labelled: the first whose typed date is refused takes the focus, its text
// kept, and its refusal is returned as the form dialog words it
// ("« Du » : …"); "" when every typed date reads.
QString refusDates(const QList<QPair<QString, ChampDate*>>& champs);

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
    // optional field, a required one shows the current minute. A moment
    // before the picker's first one is shown and given back as it came.
    void definirIso(const QString& iso);
    bool estVide() const { return facultatif_ && horsPlage_.isEmpty() && dateTime() == minimumDateTime(); }
    void vider();

protected:
    void keyPressEvent(QKeyEvent* evenement) override;
    void mousePressEvent(QMouseEvent* evenement) override;

private:
    void tenir(const QDateTime& moment);

    bool facultatif_;
    QString texteVide_;
    QString horsPlage_; // a moment the picker cannot show, held as it came
};
