#include "kit/composants/champ_date.h"

#include "core/langue/traduction.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QLocale>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QTableView>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace {

// The picker's first day (the earliest a QDateEdit takes) stands for "empty",
// or for a date held aside; the last is the last a DATE column stores.
const QDate premierJour{100, 1, 1};
const QDate dernierJour{9999, 12, 31};

QLocale localeCalendrier()
{
    return estAnglais() ? QLocale(QLocale::English, QLocale::UnitedStates) : QLocale(QLocale::French, QLocale::France);
}

// The calendar's size hint leaves out what the style sheet adds to its rows:
// once polished, its days view is given room for every row.
class HauteurCalendrier : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* objet, QEvent* evenement) override
    {
        if (evenement->type() == QEvent::Show)
            if (auto* vue = objet->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"))) {
                const int lignes = vue->model() ? vue->model()->rowCount() : 7;
                vue->setMinimumHeight(vue->verticalHeader()->minimumSectionSize() * lignes + 2 * vue->frameWidth());
            }
        return false;
    }
};

} // namespace

void preparerCalendrier(QCalendarWidget* calendrier)
{
    calendrier->installEventFilter(new HauteurCalendrier(calendrier));
    calendrier->setGridVisible(false);
    calendrier->setLocale(localeCalendrier());
    calendrier->setFirstDayOfWeek(estAnglais() ? Qt::Sunday : Qt::Monday);
    calendrier->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
}

namespace {

// The typed parts in the format's order: day and month of 1 or 2 digits, a year of 4.
QDate lireParties(const QStringList& parties)
{
    if (parties.size() != 3 || parties.at(0).isEmpty() || parties.at(1).isEmpty() || parties.at(2).size() != 4)
        return {};
    const bool anglais = ChampDate::formatAffichage().startsWith(u'M');
    const int jour = parties.at(anglais ? 1 : 0).toInt(), mois = parties.at(anglais ? 0 : 1).toInt();
    const int annee = parties.at(2).toInt();
    return annee >= 1 ? QDate(annee, mois, jour) : QDate();
}

} // namespace

QString ChampDate::formatAffichage()
{
    return estAnglais() ? QStringLiteral("MM/dd/yyyy") : QStringLiteral("dd/MM/yyyy");
}

ChampDate::ChampDate(const QString& iso, bool facultatif, QWidget* parent)
    : QDateEdit(parent), facultatif_(facultatif), texteVide_(facultatif ? QStringLiteral("—") : QString())
{
    setCalendarPopup(true);
    setDisplayFormat(formatAffichage());
    setDateRange(premierJour, dernierJour);
    setSpecialValueText(texteVide_);
    preparerCalendrier(calendarWidget());
    connect(this, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        if (d != minimumDate() && !horsPlage_.isEmpty()) {
            horsPlage_.clear();
            setSpecialValueText(texteVide_);
        }
    });
    // A day picked replaces a refused text, even the day already held.
    connect(calendarWidget(), &QCalendarWidget::clicked, this, [this](const QDate& d) {
        enSaisie_ = refusee_ = false;
        tenir(d);
        lineEdit()->setText(textFromDateTime(QDateTime(date(), QTime())));
    });
    definirIso(iso);
}

QString ChampDate::iso() const
{
    if (enSaisie_) {
        const QDate d = lireParties(parties_);
        if (d.isValid())
            return d.toString(Qt::ISODate);
    }
    if (!horsPlage_.isEmpty())
        return horsPlage_;
    return estVide() ? QString() : date().toString(Qt::ISODate);
}

bool ChampDate::estVide() const
{
    return facultatif_ && horsPlage_.isEmpty() && date() == minimumDate();
}

void ChampDate::definirIso(const QString& iso)
{
    enSaisie_ = refusee_ = false;
    parties_.clear();
    const QDate d = QDate::fromString(iso.left(10), Qt::ISODate);
    if (d.isValid())
        tenir(d);
    else if (facultatif_)
        vider();
    else
        tenir(QDate::currentDate());
}

void ChampDate::tenir(const QDate& d)
{
    if (d <= premierJour && minimumDate() == premierJour) {
        // Before what the picker offers: shown as the first day's text, given back as it came.
        horsPlage_ = d.toString(Qt::ISODate);
        setDate(minimumDate());
        setSpecialValueText(d.toString(formatAffichage()));
        return;
    }
    horsPlage_.clear();
    setSpecialValueText(texteVide_);
    setDate(d);
}

void ChampDate::vider()
{
    if (!facultatif_)
        return;
    enSaisie_ = refusee_ = false;
    parties_.clear();
    horsPlage_.clear();
    setSpecialValueText(texteVide_);
    setDate(minimumDate());
    lineEdit()->setText(texteVide_);
}

QString ChampDate::erreurSaisie() const
{
    if (!refusee_ && !(enSaisie_ && !lireParties(parties_).isValid()))
        return {};
    const QString format = estAnglais() ? QStringLiteral("MM/DD/YYYY") : QStringLiteral("JJ/MM/AAAA");
    const QString typee = lineEdit()->text();
    const QDate d = lireParties(parties_);
    if (d.isValid())
        return selonLangue(QStringLiteral("« %1 » est hors de la plage permise (du %2 au %3)."),
                           QStringLiteral("“%1” is outside the allowed range (%2 to %3)."))
            .arg(typee, minimumDate().toString(formatAffichage()), maximumDate().toString(formatAffichage()));
    return selonLangue(QStringLiteral("« %1 » n'est pas une date qui existe (%2)."), QStringLiteral("“%1” is not a date that exists (%2)."))
        .arg(typee, format);
}

QString refusDates(const QList<QPair<QString, ChampDate*>>& champs)
{
    for (const auto& [nom, champ] : champs)
        if (champ)
            if (const QString erreur = champ->erreurSaisie(); !erreur.isEmpty()) {
                champ->setFocus(Qt::OtherFocusReason);
                return selonLangue(QStringLiteral("« %1 » : %2"), QStringLiteral("“%1”: %2")).arg(nom, erreur);
            }
    return {};
}

void ChampDate::afficherSaisie()
{
    const QString texte = parties_.join(u'/');
    lineEdit()->setText(texte);
    lineEdit()->setCursorPosition(int(texte.size()));
}

void ChampDate::terminerSaisie()
{
    if (!enSaisie_)
        return;
    enSaisie_ = false;
    const QDate d = lireParties(parties_);
    // Outside a range a screen set, the date is refused rather than moved to the bound.
    const bool permise = d.isValid() && d <= maximumDate() && (d >= minimumDate() || minimumDate() == premierJour);
    refusee_ = !permise;
    if (refusee_)
        return;
    parties_.clear();
    tenir(d);
    lineEdit()->setText(horsPlage_.isEmpty() ? textFromDateTime(QDateTime(date(), QTime())) : specialValueText());
}

QValidator::State ChampDate::validate(QString& texte, int& position) const
{
    if (enSaisie_ || refusee_)
        return QValidator::Intermediate;
    return QDateEdit::validate(texte, position);
}

void ChampDate::fixup(QString& texte) const
{
    if (!enSaisie_ && !refusee_)
        QDateEdit::fixup(texte);
}

void ChampDate::focusInEvent(QFocusEvent* evenement)
{
    // The date edit rewrites its text on focus: a refused text is put back for the user to correct.
    terminerSaisie();
    const QString refuse = refusee_ ? lineEdit()->text() : QString();
    QDateEdit::focusInEvent(evenement);
    if (refusee_) {
        // Unseen by the spin box, which would read it back as the last date.
        const QSignalBlocker silence(lineEdit());
        lineEdit()->setText(refuse);
    }
}

void ChampDate::focusOutEvent(QFocusEvent* evenement)
{
    terminerSaisie();
    if (refusee_) {
        // The spin box would put back the last date: the refused text stays for its message.
        QCoreApplication::sendEvent(lineEdit(), evenement);
        QWidget::focusOutEvent(evenement);
        return;
    }
    QDateEdit::focusOutEvent(evenement);
}

void ChampDate::changeEvent(QEvent* evenement)
{
    // Leaving the window would also put back the last date over a refused text.
    if (evenement->type() == QEvent::ActivationChange && !isActiveWindow()) {
        terminerSaisie();
        if (refusee_) {
            QWidget::changeEvent(evenement);
            return;
        }
    }
    QDateEdit::changeEvent(evenement);
}

void ChampDate::mousePressEvent(QMouseEvent* evenement)
{
    terminerSaisie();
    // Only the arrow opens the picker: elsewhere the spin box would take the press for its
    // down button (the two controls share a number) and move the date back a day.
    QStyleOptionComboBox option;
    option.initFrom(this);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    if (style()->hitTestComplexControl(QStyle::CC_ComboBox, &option, evenement->position().toPoint(), this) != QStyle::SC_ComboBoxArrow) {
        setFocus(Qt::MouseFocusReason);
        evenement->accept();
        return;
    }
    const bool vide = estVide() || !horsPlage_.isEmpty();
    QDateEdit::mousePressEvent(evenement);
    // The picker of an empty field opens on today's month; nothing is chosen until a day is clicked.
    if (vide)
        calendarWidget()->setCurrentPage(QDate::currentDate().year(), QDate::currentDate().month());
}

void ChampDate::keyPressEvent(QKeyEvent* evenement)
{
    const int touche = evenement->key();
    const QString t = evenement->text();
    const bool chiffre = t.size() == 1 && t.at(0) >= u'0' && t.at(0) <= u'9';
    const bool separateur = t == u"/" || t == u"." || t == u"-";
    // Delete or Backspace on the whole text empties an optional field.
    if (facultatif_ && !enSaisie_ && (touche == Qt::Key_Delete || touche == Qt::Key_Backspace)
        && (estVide() || refusee_ || lineEdit()->selectedText() == lineEdit()->text())) {
        vider();
        evenement->accept();
        return;
    }
    if (chiffre) {
        // The first digit replaces the whole date; a full part moves on by itself.
        if (!enSaisie_) {
            enSaisie_ = true;
            refusee_ = false;
            parties_ = QStringList{QString()};
        }
        if (parties_.last().size() >= (parties_.size() == 3 ? 4 : 2)) {
            if (parties_.size() == 3) {
                evenement->accept();
                return;
            }
            parties_.append(QString());
        }
        parties_.last() += t;
        afficherSaisie();
        if (parties_.size() == 3 && parties_.last().size() == 4)
            terminerSaisie();
        evenement->accept();
        return;
    }
    if (separateur) {
        if (enSaisie_ && !parties_.last().isEmpty() && parties_.size() < 3) {
            parties_.append(QString());
            afficherSaisie();
        }
        evenement->accept();
        return;
    }
    if (enSaisie_ && touche == Qt::Key_Backspace) {
        if (parties_.last().isEmpty())
            parties_.removeLast();
        else
            parties_.last().chop(1);
        if (parties_.isEmpty() || (parties_.size() == 1 && parties_.first().isEmpty())) {
            enSaisie_ = false;
            lineEdit()->setText(estVide() || !horsPlage_.isEmpty() ? specialValueText() : textFromDateTime(QDateTime(date(), QTime())));
        } else {
            afficherSaisie();
        }
        evenement->accept();
        return;
    }
    // Other characters never reach the text.
    if (!t.isEmpty() && t.at(0).isPrint()) {
        evenement->accept();
        return;
    }
    terminerSaisie();
    // A refused text is not stepped by the arrows: it is retyped or picked.
    if (refusee_ && (touche == Qt::Key_Up || touche == Qt::Key_Down || touche == Qt::Key_PageUp || touche == Qt::Key_PageDown)) {
        evenement->accept();
        return;
    }
    QDateEdit::keyPressEvent(evenement);
}

namespace {

QDateTime minuteCourante()
{
    const QDateTime maintenant = QDateTime::currentDateTime();
    return QDateTime(maintenant.date(), QTime(maintenant.time().hour(), maintenant.time().minute()));
}

} // namespace

ChampDateHeure::ChampDateHeure(const QString& iso, bool facultatif, QWidget* parent)
    : QDateTimeEdit(parent), facultatif_(facultatif), texteVide_(facultatif ? QStringLiteral("—") : QString())
{
    setCalendarPopup(true);
    setDisplayFormat(ChampDate::formatAffichage() + QStringLiteral(" HH:mm"));
    setDateTimeRange(QDateTime(premierJour, QTime(0, 0)), QDateTime(dernierJour, QTime(23, 59)));
    setSpecialValueText(texteVide_);
    preparerCalendrier(calendarWidget());
    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& m) {
        if (m != minimumDateTime() && !horsPlage_.isEmpty()) {
            horsPlage_.clear();
            setSpecialValueText(texteVide_);
        }
    });
    definirIso(iso);
}

QString ChampDateHeure::iso() const
{
    if (!horsPlage_.isEmpty())
        return horsPlage_;
    return estVide() ? QString() : dateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

void ChampDateHeure::definirIso(const QString& iso)
{
    QString t = iso.trimmed().left(16);
    t.replace(u'T', u' ');
    const QDateTime m = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm"));
    if (m.isValid())
        tenir(m);
    else if (facultatif_)
        vider();
    else
        tenir(minuteCourante());
}

void ChampDateHeure::tenir(const QDateTime& moment)
{
    if (moment <= minimumDateTime()) {
        // The picker's first moment stands for "empty": an earlier one (or that one) is shown as its text.
        horsPlage_ = moment.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
        setDateTime(minimumDateTime());
        setSpecialValueText(moment.toString(displayFormat()));
        return;
    }
    horsPlage_.clear();
    setSpecialValueText(texteVide_);
    setDateTime(moment);
}

void ChampDateHeure::vider()
{
    if (!facultatif_)
        return;
    horsPlage_.clear();
    setSpecialValueText(texteVide_);
    setDateTime(minimumDateTime());
}

void ChampDateHeure::mousePressEvent(QMouseEvent* evenement)
{
    if (estVide())
        tenir(minuteCourante());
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
    if ((estVide() || !horsPlage_.isEmpty()) && !t.isEmpty() && t.at(0).isDigit()) {
        tenir(minuteCourante());
        setCurrentSectionIndex(0);
        setSelectedSection(sectionAt(0));
    }
    QDateTimeEdit::keyPressEvent(evenement);
}
