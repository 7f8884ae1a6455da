/*
 * Builds a dialog with one editor per label and initial text pair, and hands the typed texts back
 * through a callback once it is confirmed.
 */
#include "catalogue/ecrans/saisie_champs.h"

#include "core/langue/traduction.h"
#include "kit/composants/dialogue_saisie.h"
#include "kit/composants/champs_saisie.h"

void demanderSaisieChamps(QWidget* ecran, const QList<QPair<QString, QString>>& champs, const QString& titre,
                          std::function<void(const QStringList& saisis)> saisis)
{
    auto* dialogue = new DialogueSaisie(titre, 420, ecran);
    QList<ChampSaisie*> editeurs;
    for (qsizetype i = 0; i < champs.size(); ++i) {
        editeurs << champSaisie(traduire(champs.at(i).first), champs.at(i).second, {.focus = i == 0});
        dialogue->ajouter(editeurs.last());
    }
    // Captured by value, since the local list is gone when the dialog calls back.
    dialogue->ouvrir([editeurs, saisis] {
        QStringList textes;
        for (ChampSaisie* e : editeurs)
            textes << e->texte();
        saisis(textes);
    });
}
