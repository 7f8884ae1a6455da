/*
 * Lists the currencies with their actions and opens the dialog that creates or edits one. A load
 * fills `devises_` and refreshes the shared ContexteDevises, and construireContenu draws from
 * both. The row buttons go through executer, and the dialog hands its work to ouvrirSaisie. In
 * both cases the work is done on a copy of `service_` and returns a text.
 */
#include "settings/ecrans/onglet_devises.h"

#include "core/valeurs/contexte_devises.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/langue/traduction.h"
#include "kit/composants/boutons_confirmes.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/dialogue_saisie.h"

#include <QCheckBox>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// Writes eight decimals, then drops trailing zeros one at a time. The ".0" test stops the loop at
// the first decimal, which also protects the zeros of the whole part: 10 gives "10.00000000", then
// "10.0", and never "1". 0.5 gives "0.50000000" and ends as "0.5". Digits past the eighth decimal
// are rounded away.
QString texteTauxDevise(double taux)
{
    QString t = QString::number(taux, 'f', 8);
    while (t.endsWith(QLatin1Char('0')) && !t.endsWith(QLatin1String(".0")))
        t.chop(1);
    return t;
}

OngletDevises::OngletDevises(bool peutModifier, QWidget* parent, BaseDonnees& base)
    : OngletParametres(parent), peutModifier_(peutModifier), service_(base)
{
    // The reader owns a copy of the service and a pointer to the database, so it uses no member of
    // the tab while it runs. `base` has to outlive the tab's loads.
    definirLecture(
        [service = service_, base = &base]() mutable {
            QList<FicheDevise> devises = service.listerDevises();
            // construireContenu takes the default display currency from this context, not from the
            // list. Without this call, a change of default or active currency would leave the
            // shared state behind the rows just read.
            chargerDevises(ContexteDevises::instance(), *base);
            return devises;
        },
        [this](QList<FicheDevise> devises) { devises_ = std::move(devises); });
    demarrer();
}

// Common path of the row buttons. `action` receives a copy of the service and must carry its
// currency by value, as it may run after the row that created it is gone.
void OngletDevises::executer(std::function<QString(ServiceSociete&)> action)
{
    executerEtRecharger([service = service_, action]() mutable { return action(service); });
}

QWidget* OngletDevises::construireContenu()
{
    const ContexteDevises& contexte = ContexteDevises::instance();
    // With no default display currency set, the base currency's code takes its place, so the mark
    // below goes to the row whose symbol equals that code.
    const QString affichageDefaut = contexte.defaut().value_or(contexte.codeBase());
    auto* page = new QWidget();
    auto* colonne = new QVBoxLayout(page);
    colonne->setContentsMargins(16, 16, 16, 16);
    colonne->setSpacing(12);
    auto* nouveau = bouton(QStringLiteral("Nouvelle devise"), RoleBouton::Plein, [this] { editerDevise(std::nullopt); },
                           iconeKit(IconeKit::Ajouter, paletteCorvelle().surPrimaire));
    nouveau->setObjectName(QStringLiteral("nouveau"));
    nouveau->setEnabled(peutModifier_);
    colonne->addWidget(enteteListe(QStringLiteral("La devise active est celle du magasin ; les autres servent à l'affichage "
                                                  "et à la caisse en devise étrangère."),
                                   nouveau));
    colonne->addWidget(
        carteListe(int(devises_.size()),
                   [this, affichageDefaut](int i) -> QWidget* {
                       // A copy, because the button handlers below capture it by value and run
                       // long after this function returns. A reference into `devises_` would
                       // dangle once a reload replaces the list.
                       const FicheDevise d = devises_.at(i);
                       QString titre = d.symbole;
                       if (d.nom && !d.nom->isEmpty())
                           titre += QStringLiteral("  —  ") + *d.nom;
                       if (d.actif)
                           titre += QStringLiteral("   (active)");
                       // The context identifies a currency by its symbol here, so the comparison
                       // is on `symbole` and not on `codeIso`. A row can carry both this mark and
                       // the active one.
                       if (d.symbole == affichageDefaut)
                           titre += QStringLiteral("   ") + traduire(QStringLiteral("(affichage par défaut)"));
                       QString taux = texteTauxDevise(d.taux);
                       // The comma is for reading only: 655.957 shows as "655,957" unless the
                       // interface is in English. The edit dialog calls texteTauxDevise itself and
                       // keeps the point.
                       if (!estAnglais())
                           taux.replace(u'.', u',');
                       QString sousTitre = traduire(QStringLiteral("Taux")) + u' ' + taux;
                       if (d.codeIso && !d.codeIso->isEmpty())
                           sousTitre += QStringLiteral("  •  ") + *d.codeIso;
                       sousTitre += QStringLiteral("  •  ")
                           + traduire(d.disponible ? QStringLiteral("dans le sélecteur") : QStringLiteral("hors sélecteur"));

                       auto* modifier = boutonIcone(iconeKit(IconeKit::Modifier), traduire(QStringLiteral("Modifier")),
                                                    [this, d] { editerDevise(d); });
                       auto* defaut = boutonIcone(iconeKit(IconeKit::Oeil),
                                                  traduire(QStringLiteral("Devise d'affichage par défaut")), [this, d] {
                                                      // The inner function captures `d` alone and gets the
                                                      // service as its argument, so it does not depend on
                                                      // the tab.
                                                      executer([d](ServiceSociete& s) { return s.definirDeviseAffichageDefaut(d); });
                                                  });
                       auto* activer = boutonIcone(iconeKit(IconeKit::Valide),
                                                   traduire(QStringLiteral("Activer (devise du magasin)")), [this, d] {
                                                       executer([d](ServiceSociete& s) { return s.definirDeviseActive(d); });
                                                   });
                       // One button serves both directions: the icon, its colour and the tooltip
                       // are taken from `d.disponible`, and the click asks the service to toggle
                       // it.
                       auto* selecteur = boutonIcone(
                           iconeKit(d.disponible ? IconeKit::InterrupteurActif : IconeKit::InterrupteurInactif,
                                        d.disponible ? paletteCorvelle().primaire : QColor()),
                           d.disponible ? QStringLiteral("Retirer du sélecteur") : QStringLiteral("Ajouter au sélecteur"),
                           [this, d] { executer([d](ServiceSociete& s) { return s.basculerSelecteurDevise(d); }); });
                       // The active currency cannot be deleted from here, whatever the user's
                       // right. In that case the button receives an empty function instead of an
                       // action, and is not touched by the setEnabled calls below.
                       const bool supprimable = peutModifier_ && !d.actif;
                       auto* supprimer = new BoutonIconeConfirme(
                           iconeKit(IconeKit::Supprimer, couleurErreur()), traduire(QStringLiteral("Supprimer")),
                           supprimable ? std::function<void()>([this, d] {
                               executer([d](ServiceSociete& s) { return s.supprimerDevise(d); });
                           })
                                       : std::function<void()>());
                       modifier->setEnabled(peutModifier_);
                       defaut->setEnabled(peutModifier_);
                       // Activating needs the right and a currency that is not already active, so
                       // on the active row this button is disabled even for someone who may edit.
                       activer->setEnabled(peutModifier_ && !d.actif);
                       selecteur->setEnabled(peutModifier_);
                       const QIcon tete = d.actif ? iconeKit(IconeKit::Etoile, couleurTypeToast(TypeToast::avertissement))
                                                  : iconeKit(IconeKit::Devise);
                       return ligneReglage(iconeTete(tete), titre, sousTitre, {modifier, defaut, activer, selecteur, supprimer});
                   },
                   QStringLiteral("Aucune devise.")),
        1);
    return page;
}

// One dialog for both cases: an empty `devise` gives the defaults of a new currency (rate 1, comma
// for decimals, space for thousands), otherwise the fields show the stored values. Optional values
// that are absent show as empty text.
void OngletDevises::editerDevise(const std::optional<FicheDevise>& devise)
{
    auto* dialogue = new DialogueSaisie(devise ? QStringLiteral("Modifier la devise") : QStringLiteral("Nouvelle devise"), 440, this);
    auto* symbole = champSaisie(QStringLiteral("Symbole *"), devise ? devise->symbole : QString(),
                                {.focus = true, .colonne = QStringLiteral("devises.symbole")});
    auto* nom = champSaisie(QStringLiteral("Nom"), devise ? devise->nom.value_or(QString()) : QString(),
                             {.colonne = QStringLiteral("devises.nom")});
    auto* taux = champSaisie(QStringLiteral("Taux de conversion (1 unité = ? unités de référence)"),
                             devise ? texteTauxDevise(devise->taux) : QStringLiteral("1"), {.numerique = true});
    auto* iso = champSaisie(QStringLiteral("Code ISO"), devise ? devise->codeIso.value_or(QString()) : QString(),
                             {.colonne = QStringLiteral("devises.code_iso")});
    // An absent number of decimals stays an empty field rather than "0", so the user can tell "not
    // set" from "no decimals".
    auto* decimales = champSaisie(QStringLiteral("Décimales (0-4)"),
                                  devise && devise->decimales ? QString::number(*devise->decimales) : QString(),
                                  {.numerique = true, .entier = true});
    auto* separateurDecimal = champSaisie(QStringLiteral("Séparateur décimal"),
                                          devise ? devise->separateurDecimal : QStringLiteral(","));
    auto* separateurMilliers = champSaisie(QStringLiteral("Séparateur milliers"),
                                           devise ? devise->separateurMilliers : QStringLiteral(" "));
    // The active currency is shown as offered in the selector and the box is locked. isChecked()
    // still returns true on a disabled box, so saving the active currency sends `disponible` as
    // true even if its record said false.
    const bool active = devise && devise->actif;
    auto* selecteur = interrupteur(QStringLiteral("Proposée dans le sélecteur d'affichage"),
                                   active || (devise && devise->disponible));
    selecteur->setEnabled(!active);
    dialogue->ajouter(symbole);
    dialogue->ajouter(nom);
    dialogue->ajouter(taux);
    dialogue->ajouter(rangee({iso, decimales}));
    dialogue->ajouter(rangee({separateurDecimal, separateurMilliers}));
    dialogue->ajouter(selecteur);
    // Works in two steps: this function reads the widgets, and the one it returns holds plain
    // copies and touches no widget. Capturing by value also copies the optional behind the
    // reference `devise`, which keeps it valid after editerDevise has returned.
    ouvrirSaisie(dialogue, [=, this]() -> std::function<QString()> {
        SaisieDevise s;
        s.symbole = symbole->texte();
        s.nom = nom->texte();
        s.taux = taux->texte();
        s.codeIso = iso->texte();
        s.decimales = decimales->texte();
        s.separateurDecimal = separateurDecimal->texte();
        s.separateurMilliers = separateurMilliers->texte();
        s.disponible = selecteur->isChecked();
        // The presence of a currency at opening decides between edit and create. An edit also
        // passes the record as it was when the dialog opened, next to the typed values.
        if (devise)
            return [service = service_, d = *devise, s]() mutable { return service.modifierDevise(d, s); };
        return [service = service_, s]() mutable { return service.creerDevise(s); };
    });
}
