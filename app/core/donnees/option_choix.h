#pragma once

#include <QList>
#include <QString>

// One choice of a drop-down field.
struct OptionChoix {
    QString code;
    qint64 id = 0;
    QString libelle;
    friend bool operator==(const OptionChoix&, const OptionChoix&) = default;
};

// An (id, label) pair, as read for a pick list.
struct PaireIdLibelle {
    qint64 id = 0;
    QString libelle;
    friend bool operator==(const PaireIdLibelle&, const PaireIdLibelle&) = default;
};

// The options of the pairs, in order, each with an empty code.
QList<OptionChoix> versOptions(const QList<PaireIdLibelle>& paires);
