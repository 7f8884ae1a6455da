/*
 * Turns id and label pairs into drop-down options, keeping their order.
 */
#include "core/donnees/option_choix.h"

QList<OptionChoix> versOptions(const QList<PaireIdLibelle>& paires)
{
    QList<OptionChoix> options;
    options.reserve(paires.size());
    for (const PaireIdLibelle& p : paires)
        options.append(OptionChoix{QString(), p.id, p.libelle});
    return options;
}
