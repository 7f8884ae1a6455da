/*
 * Turns a list of field descriptions into an input dialog and hands the entered values back as
 * text by key. Each field adds a widget and a small function that reads it; on confirmation these
 * functions run and their results fill the hash given to `valide`.
 */
#include "treasury/ecrans/formulaire_tresorerie.h"

#include "core/langue/traduction.h"
#include "kit/code_libelle.h"
#include "kit/composants/dialogue_saisie.h"
#include "kit/composants/champs_saisie.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

DialogueSaisie* ouvrirFormulaireTresorerie(QWidget* parent, const QString& titre, QList<ChampTresorerie> champs,
                                           std::function<void(const ValeursTresorerie&)> valide, const QString& confirmer,
                                           const QString& aide)
{
    auto* d = new DialogueSaisie(titre, 420, parent, confirmer);
    d->setObjectName(QStringLiteral("formulaireTresorerie"));
    if (!aide.isEmpty()) {
        auto* texte = new QLabel(aide);
        texte->setObjectName(QStringLiteral("aide"));
        texte->setWordWrap(true);
        d->ajouter(texte);
    }
    // Holds one reader per field, in the order of `champs`. The confirmation pairs them by index,
    // so each branch below must append exactly one.
    QList<std::function<QString()>> lecteurs;
    bool premier = true;
    for (const ChampTresorerie& c : champs) {
        if (c.genre == ChampTresorerie::Genre::Interrupteur) {
            QCheckBox* caseACocher = interrupteur(traduire(c.libelle), c.valeur == QStringLiteral("1"));
            caseACocher->setObjectName(c.cle);
            d->ajouter(caseACocher);
            lecteurs.append([caseACocher] { return caseACocher->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); });
        } else if (c.genre == ChampTresorerie::Genre::Choix) {
            QList<CodeLibelle> elements;
            for (const auto& [valeur, libelle] : c.choix)
                elements.append({valeur, libelle});
            auto* choix = new ChoixSaisie(traduire(c.libelle), elements, c.valeur);
            choix->setObjectName(c.cle);
            d->ajouter(choix);
            // Returns the value stored with the entry, not the label on display.
            lecteurs.append([choix] { return choix->liste()->currentData().toString(); });
        } else {
            OptionsChamp o;
            o.numerique = c.genre == ChampTresorerie::Genre::Montant;
            o.lignes = c.genre == ChampTresorerie::Genre::Zone ? 2 : 1;
            // Focus is requested only when the very first field is a text field; after a leading
            // switch or choice, no later field asks for it.
            o.focus = premier;
            auto* champ = champSaisie(traduire(c.libelle), c.valeur, o);
            champ->setObjectName(c.cle);
            d->ajouter(champ);
            lecteurs.append([champ] { return champ->texte(); });
        }
        premier = false;
    }
    // Fields, readers and callback are captured by value because this function has returned by the
    // time the user confirms. Two fields with the same key would leave just the later value.
    d->ouvrir([champs, lecteurs, valide] {
        ValeursTresorerie v;
        for (int i = 0; i < champs.size(); ++i)
            v.insert(champs[i].cle, lecteurs[i]());
        valide(v);
    });
    return d;
}
