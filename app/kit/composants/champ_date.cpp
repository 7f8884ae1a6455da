#include "kit/composants/champ_date.h"

#include "core/langue/traduction.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

// The day before the earliest date offered stands for "empty".
const QDate jourVide{1899, 12, 31};

} // namespace

QString ChampDate::formatAffichage()
{
    return estAnglais() ? QStringLiteral("MM/dd/yyyy") : QStringLiteral("dd/MM/yyyy");
}

ChampDate::ChampDate(const QString& iso, bool facultatif, QWidget* parent) : QDateEdit(parent), facultatif_(facultatif)
{
    setCalendarPopup(true);
    setDisplayFormat(formatAffichage());
    setDateRange(facultatif ? jourVide : QDate(1900, 1, 1), QDate(2100, 12, 31));
    if (facultatif)
        setSpecialValueText(QStringLiteral("—"));
    calendarWidget()->setGridVisible(false);
    definirIso(iso);
}

QString ChampDate::iso() const
{
    return estVide() ? QString() : date().toString(Qt::ISODate);
}

void ChampDate::definirIso(const QString& iso)
{
    const QDate d = QDate::fromString(iso.left(10), Qt::ISODate);
    if (d.isValid())
        setDate(d);
    else if (facultatif_)
        vider();
    else
        setDate(QDate::currentDate());
}

void ChampDate::vider()
{
    if (facultatif_)
        setDate(minimumDate());
}

void ChampDate::mousePressEvent(QMouseEvent* evenement)
{
    // The picker of an empty field opens on today, not on the day standing for "empty".
    if (estVide())
        setDate(QDate::currentDate());
    QDateEdit::mousePressEvent(evenement);
}

void ChampDate::keyPressEvent(QKeyEvent* evenement)
{
    // Delete or Backspace on the whole text empties an optional field.
    if (facultatif_ && (evenement->key() == Qt::Key_Delete || evenement->key() == Qt::Key_Backspace)
        && (estVide() || lineEdit()->selectedText() == lineEdit()->text())) {
        vider();
        evenement->accept();
        return;
    }
    const QString t = evenement->text();
    const bool chiffre = !t.isEmpty() && t.at(0).isDigit();
    // Typing into an empty field starts from today's date, at its first part.
    if (estVide() && chiffre) {
        setDate(QDate::currentDate());
        setCurrentSectionIndex(0);
        setSelectedSection(sectionAt(0));
        chiffres_ = 0;
    }
    if (currentSectionIndex() != partie_)
        chiffres_ = 0;
    // "27/12/2026" as typed: a separator ends the part being typed; right after
    // a full part (the field moved on by itself) it is only skipped.
    if (t == u"/" || t == u"." || t == u"-") {
        if (chiffres_ > 0 && currentSectionIndex() + 1 < sectionCount()) {
            setCurrentSectionIndex(currentSectionIndex() + 1);
            setSelectedSection(currentSection());
        }
        chiffres_ = 0;
        partie_ = currentSectionIndex();
        evenement->accept();
        return;
    }
    const int avant = currentSectionIndex();
    QDateEdit::keyPressEvent(evenement);
    if (chiffre)
        chiffres_ = currentSectionIndex() == avant ? chiffres_ + 1 : 0;
    partie_ = currentSectionIndex();
}

namespace {

QDateTime minuteCourante()
{
    const QDateTime maintenant = QDateTime::currentDateTime();
    return QDateTime(maintenant.date(), QTime(maintenant.time().hour(), maintenant.time().minute()));
}

} // namespace

ChampDateHeure::ChampDateHeure(const QString& iso, bool facultatif, QWidget* parent)
    : QDateTimeEdit(parent), facultatif_(facultatif)
{
    setCalendarPopup(true);
    setDisplayFormat(ChampDate::formatAffichage() + QStringLiteral(" HH:mm"));
    setDateTimeRange(QDateTime(facultatif ? jourVide : QDate(1900, 1, 1), QTime(0, 0)), QDateTime(QDate(2100, 12, 31), QTime(23, 59)));
    if (facultatif)
        setSpecialValueText(QStringLiteral("—"));
    calendarWidget()->setGridVisible(false);
    definirIso(iso);
}

QString ChampDateHeure::iso() const
{
    return estVide() ? QString() : dateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

void ChampDateHeure::definirIso(const QString& iso)
{
    QString t = iso.trimmed().left(16);
    t.replace(u'T', u' ');
    const QDateTime m = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm"));
    if (m.isValid())
        setDateTime(m);
    else if (facultatif_)
        vider();
    else
        setDateTime(minuteCourante());
}

void ChampDateHeure::vider()
{
    if (facultatif_)
        setDateTime(minimumDateTime());
}

void ChampDateHeure::mousePressEvent(QMouseEvent* evenement)
{
    if (estVide())
        setDateTime(minuteCourante());
    QDateTimeEdit::mousePressEvent(evenement);
}

void ChampDateHeure::keyPressEvent(QKeyEvent* evenement)
{
    if (facultatif_ && (evenement->key() == Qt::Key_Delete || evenement->key() == Qt::Key_Backspace)
        && (estVide() || lineEdit()->selectedText() == lineEdit()->text())) {
        vider();
        evenement->accept();
        return;
    }
    const QString t = evenement->text();
    if (estVide() && !t.isEmpty() && t.at(0).isDigit()) {
        setDateTime(minuteCourante());
        setCurrentSectionIndex(0);
        setSelectedSection(sectionAt(0));
    }
    QDateTimeEdit::keyPressEvent(evenement);
}
