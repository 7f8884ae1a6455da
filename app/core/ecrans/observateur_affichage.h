#pragma once

#include <QObject>
#include <QString>
#include <utility>

// Tells screens that the interface language or the currency display changed. In a screen:
//   ObservateurAffichage::suivre(this, [this] { reconstruire(); });   // runs on this's thread until it is destroyed
class ObservateurAffichage : public QObject {
    Q_OBJECT
public:
    static ObservateurAffichage& instance();

    template <class F> static QMetaObject::Connection suivre(QObject* ecran, F&& reconstruire)
    {
        return QObject::connect(&instance(), &ObservateurAffichage::affichageChange, ecran,
                                std::forward<F>(reconstruire));
    }

    // The language code and the display currency's code joined by "#"
    // ("fr#FCFA"): the part of a page's identity that these changes touch.
    static QString cle();

Q_SIGNALS:
    // After LangueInterface::changee or ContexteDevises::change.
    void affichageChange();

private:
    ObservateurAffichage();
};
