#pragma once

#include <QObject>
#include <QString>
#include <functional>

// What a form added in place to a pick list ("categories", "types_depense"…)
// is offered at once by every other screen that keeps that list.
class CreationsEnPlace : public QObject {
    Q_OBJECT
public:
    static CreationsEnPlace& instance();
    // On the UI thread, once the entry is stored.
    void annoncer(const QString& liste);

Q_SIGNALS:
    void ajout(const QString& liste);
};

// Runs `relire` on the UI thread each time an entry is added in place to
// `liste`, for as long as `ecran` lives.
void suivreCreationsEnPlace(QObject* ecran, const QString& liste, std::function<void()> relire);
