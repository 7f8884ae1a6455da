/*
 * Lists the payment means and lets the user create, edit, switch on or off and delete them. The
 * rows are built from the list of the last reading, and each button keeps its own copy of the
 * means it acts on. Switching and deleting run at once as a service job followed by a reload,
 * while creating and editing go through a shared dialog whose fields are turned into such a job on
 * saving. The labels of the e-invoicing codes come from one function, used by both the rows and
 * the dialog.
 */
#include "settings/ecrans/onglet_moyens_paiement.h"

#include "core/donnees/lecture_valeurs.h"
#include "core/langue/traduction.h"
#include "kit/composants/boutons_confirmes.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/style_application.h"
#include "kit/code_libelle.h"
#include "kit/composants/dialogue_saisie.h"

#include <QComboBox>
#include <QHash>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

OngletMoyensPaiement::OngletMoyensPaiement(bool peutModifier, QWidget* parent, BaseDonnees& base)
    : OngletParametres(parent), peutModifier_(peutModifier), service_(base)
{
    // The service is copied into the reading closure, so the reading itself does not use the tab;
    // only the second closure replaces moyens_.
    definirLecture([service = service_]() mutable { return service.lister(); },
                   [this](QList<MoyenPaiement> moyens) { moyens_ = std::move(moyens); });
    demarrer();
}

QWidget* OngletMoyensPaiement::construireContenu()
{
    auto* page = new QWidget();
    auto* colonne = new QVBoxLayout(page);
    colonne->setContentsMargins(16, 16, 16, 16);
    colonne->setSpacing(12);
    auto* nouveau = bouton(QStringLiteral("Nouveau moyen"), RoleBouton::Plein, [this] { editerMoyen(std::nullopt); },
                           iconeKit(IconeKit::Ajouter, paletteCorvelle().surPrimaire));
    nouveau->setObjectName(QStringLiteral("nouveau"));
    nouveau->setEnabled(peutModifier_);
    colonne->addWidget(enteteListe(QStringLiteral("Ces moyens sont proposés dans le paiement « Autre » de la caisse."), nouveau));
    colonne->addWidget(
        carteListe(int(moyens_.size()),
                   [this](int i) -> QWidget* {
                       // Copied because the three button closures below keep it, while moyens_ is
                       // replaced at each reading.
                       const MoyenPaiement m = moyens_.at(i);
                       QString sousTitre = traduire(QStringLiteral("Ordre")) + u' ' + QString::number(m.ordre);
                       // An absent code and an empty one are treated alike: the subtitle then
                       // stops at the order.
                       if (m.codeFne && !m.codeFne->isEmpty())
                           sousTitre += QStringLiteral("  •  FNE : ") + libelleCodeFne(*m.codeFne);
                       auto* modifier = boutonIcone(iconeKit(IconeKit::Modifier), traduire(QStringLiteral("Modifier")),
                                                    [this, m] { editerMoyen(m); });
                       // The icon shows the present state and the tooltip names what a click will
                       // do, so an active means has the "on" icon and the text "Désactiver".
                       auto* bascule = boutonIcone(
                           iconeKit(m.actif ? IconeKit::InterrupteurActif : IconeKit::InterrupteurInactif,
                                        m.actif ? paletteCorvelle().primaire : QColor()),
                           m.actif ? QStringLiteral("Désactiver") : QStringLiteral("Activer"), [this, m] {
                               executerEtRecharger([service = service_, m]() mutable { return service.basculerActif(m); });
                           });
                       // The right is applied differently here: without it the button receives an
                       // empty function, whereas the other two are disabled by setEnabled below.
                       // Keep both forms in step when the rule changes.
                       auto* supprimer = new BoutonIconeConfirme(
                           iconeKit(IconeKit::Supprimer, couleurErreur()), traduire(QStringLiteral("Supprimer")),
                           peutModifier_ ? std::function<void()>([this, m] {
                               executerEtRecharger([service = service_, m]() mutable { return service.supprimer(m); });
                           })
                                         : std::function<void()>());
                       modifier->setEnabled(peutModifier_);
                       bascule->setEnabled(peutModifier_);
                       const QIcon etat = m.actif ? iconeKit(IconeKit::Valide, couleurSucces())
                                                  : iconeKit(IconeKit::Pause);
                       return ligneReglage(iconeTete(etat), m.nom, sousTitre, {modifier, bascule, supprimer});
                   },
                   QStringLiteral("Aucun moyen de paiement électronique configuré."), 20),
        1);
    return page;
}

// The label of an e-invoicing payment mode.
QString libelleCodeFne(const QString& code)
{
    // Built once, on the first call, with untranslated labels; the translation is made at each
    // return.
    static const QHash<QString, QString> libelles = {
        {QStringLiteral("cash"), QStringLiteral("Espèces")},
        {QStringLiteral("card"), QStringLiteral("Carte bancaire")},
        {QStringLiteral("check"), QStringLiteral("Chèque")},
        {QStringLiteral("mobile-money"), QStringLiteral("Mobile money")},
        {QStringLiteral("transfer"), QStringLiteral("Virement")},
        {QStringLiteral("deferred"), QStringLiteral("Paiement différé")},
    };
    // A code missing from the table is its own label: "card" gives "Carte bancaire", but an
    // unlisted "abc" is looked up as "abc".
    return traduire(libelles.value(code, code));
}

void OngletMoyensPaiement::editerMoyen(const std::optional<MoyenPaiement>& moyen)
{
    auto* dialogue = new DialogueSaisie(moyen ? QStringLiteral("Modifier le moyen de paiement")
                                              : QStringLiteral("Nouveau moyen de paiement"),
                                        420, this);
    auto* nom = champSaisie(traduire(QStringLiteral("Nom *")), moyen ? moyen->nom : QString(),
                            {.focus = true, .colonne = QStringLiteral("moyens_paiement.nom")});
    auto* icone = champSaisie(traduire(QStringLiteral("Icône (classe Font Awesome)")),
                              moyen ? moyen->icone.value_or(QString()) : QString(),
                              {.colonne = QStringLiteral("moyens_paiement.icone")});
    // Left blank for a new means, which the save passes on as no order.
    auto* ordre = champSaisie(traduire(QStringLiteral("Ordre")), moyen ? QString::number(moyen->ordre) : QString(),
                              {.numerique = true, .entier = true});
    // The first choice has an empty code and stands for "no code"; the save relies on this to tell
    // it from a real one.
    QList<CodeLibelle> codes{{QString(), QStringLiteral("—")}};
    for (const QString& c : codesFne())
        codes.append({c, libelleCodeFne(c)});
    // Only a code offered by codesFne() can be preselected. With no means, no code or a code
    // outside that list, the dialog opens on the dash.
    const QString fne = moyen && moyen->codeFne && codesFne().contains(*moyen->codeFne) ? *moyen->codeFne : QString();
    auto* codeFne = new ChoixSaisie(traduire(QStringLiteral("Code FNE")), codes, fne);
    for (QWidget* w : {static_cast<QWidget*>(nom), static_cast<QWidget*>(icone), static_cast<QWidget*>(ordre),
                       static_cast<QWidget*>(codeFne)})
        dialogue->ajouter(w);
    // Every captured value is a copy or a widget pointer. The widgets are read here, before the
    // job is returned, so the job itself works on plain values.
    ouvrirSaisie(dialogue, [this, moyen, nom, icone, ordre, codeFne]() -> std::function<QString()> {
        const QString n = nom->texte(), ic = icone->texte();
        // Empty or not an integer: no order (the next one, or the current one).
        const std::optional<qint64> o = entierOuNull(ordre->texte().trimmed());
        const QString choisi = codeFne->liste()->currentData().toString();
        // Turns the empty code of the dash into an absent value, so the service gets a single form
        // of "no code".
        const std::optional<QString> f = choisi.isEmpty() ? std::nullopt : std::optional<QString>(choisi);
        // The icon comes before the name in both calls. Both are strings, so the compiler would
        // not notice if they were swapped.
        if (moyen)
            return [service = service_, m = *moyen, f, ic, n, o]() mutable { return service.modifier(m, f, ic, n, o); };
        return [service = service_, f, ic, n, o]() mutable { return service.creer(f, ic, n, o); };
    });
}
