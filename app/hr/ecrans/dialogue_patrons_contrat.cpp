/*
 * Manages contract templates and custom variables in one scrolling page, with the standard
 * variables listed below for reference. recharger() reads both lists, stores them and has
 * afficher() rebuild the whole page from them. The two form methods serve creation and editing
 * alike: a row passed in means edit, none means create. Each change leads back to recharger(), so
 * the page is never patched in place.
 */
#include "hr/ecrans/dialogue_patrons_contrat.h"

#include "core/donnees/async.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/executer_action.h"
#include "core/ecrans/formulaire.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/langue/traduction.h"
#include "hr/ecrans/onglets/onglet_liste_rh.h"
#include "kit/composants/dialogue_saisie.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/pages_etat.h"
#include "kit/composants/style_application.h"
#include "kit/composants/boutons.h"
#include "kit/composants/listes_cartes.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Carries both results out of one read, so the page is redrawn once with templates and variables
// together.
struct Listes {
    Lignes patrons, variables;
};

// Only "1" counts as yes, apart from spaces around it: " 1 " is true, while "0", "oui" and an
// empty field are false.
bool drapeau(const ValeursFormulaire& v, const QString& cle)
{
    return texteChamp(v, cle).trimmed() == QLatin1String("1");
}

// Keeps an absent value apart from a text, which the plain string from texteChamp() does not.
std::optional<QString> texteOptionnel(const ValeursFormulaire& v, const QString& cle)
{
    return v.value(cle);
}

// The tokens come from variablesStandard(), so the label follows that list; custom variables are
// not named in it.
QString libelleContenu()
{
    QStringList jetons;
    for (const VariableStandard& s : variablesStandard())
        jetons << s.jeton;
    return QStringLiteral("Contenu (variables : ") + jetons.join(u' ') + u')';
}

} // namespace

DialoguePatronsContrat::DialoguePatronsContrat(QWidget* parent, BaseDonnees& base) : DialogueAlerte(parent), service_(base)
{
    setObjectName(QStringLiteral("dialoguePatronsContrat"));
    setModal(true);
    definirTitre(traduire(QStringLiteral("Patrons de contrat")));
    zone_ = new QScrollArea();
    zone_->setFrameShape(QFrame::NoFrame);
    zone_->setWidgetResizable(true);
    zone_->setFixedSize(700, 500);
    definirContenu(zone_);
    definirActions({bouton(QStringLiteral("Fermer"), RoleBouton::Texte, [this] { accept(); })});
    // Draws the waiting page, since chargement_ is still true; the read started next replaces it
    // when it succeeds.
    afficher();
    recharger();
}

void DialoguePatronsContrat::recharger()
{
    // Taken before the read starts and copied into the error handler, which then has its messenger
    // at hand.
    const MessagerToast messager = MessagerToast::depuisContexte(this);
    executerAsync(
        this,
        [service = service_]() mutable {
            Listes l;
            l.patrons = service.listerPatrons();
            l.variables = service.listerVariables();
            return l;
        },
        [this](Listes l) {
            patrons_ = std::move(l.patrons);
            variables_ = std::move(l.variables);
            // Nothing sets this back to true, so a later reload keeps the current page visible
            // until the new rows arrive.
            chargement_ = false;
            ++lectures_;
            afficher();
            Q_EMIT lu();
        },
        // The progress indicator stays; "Fermer" still closes.
        [this, messager](std::exception_ptr e) {
            // A failed read is counted and announced like a successful one, so whoever waits for
            // lu() is not left waiting. patrons_ and variables_ keep their earlier rows.
            ++lectures_;
            messager.afficher({texteErreur(e), messager.couleurErreur()});
            Q_EMIT lu();
        });
}

void DialoguePatronsContrat::afficher()
{
    if (chargement_) {
        // setWidget() deletes the page it replaces, here and at the end of the method, so no
        // pointer into an old page may be kept.
        zone_->setWidget(creerPageAttente(nullptr));
        return;
    }
    auto* page = new QWidget();
    auto* col = new QVBoxLayout(page);
    col->setContentsMargins(0, 0, 8, 0);
    col->setSpacing(8);
    // The rows and the row builder are copied into the card's lambda, which therefore depends
    // neither on the locals of this method nor on patrons_ and variables_, overwritten by the next
    // read.
    const auto ajouterListe = [&](const Lignes& lignes, const QString& vide, auto ligne) {
        col->addWidget(carteListe(int(lignes.size()), [lignes, ligne](int i) -> QWidget* { return ligne(lignes.at(i)); }, vide, 100));
    };

    col->addWidget(enteteListe(QStringLiteral("Patrons"),
                               bouton(QStringLiteral("Nouveau patron"), RoleBouton::Contour, [this] { ouvrirFormulairePatron(std::nullopt); })));
    ajouterListe(patrons_, QStringLiteral("Aucun patron."), [this](const Ligne& p) -> QWidget* {
        QString nom = p.texte(u"nom");
        // Both marks can apply: "CDI" with par_defaut 1 and actif 0 gives "CDI (par défaut) —
        // inactif" in French. An actif other than "1" counts as inactive.
        if (p.texte(u"par_defaut") == u"1")
            nom += traduire(QStringLiteral(" (par défaut)"));
        if (p.texte(u"actif") != u"1")
            nom += traduire(QStringLiteral(" — inactif"));
        const qint64 id = p.texte(u"id").toLongLong();
        return ligneReglage(nullptr, nom, QString(),
                            {boutonIcone(iconeKit(IconeKit::Modifier), QStringLiteral("Modifier"), [this, p] { ouvrirFormulairePatron(p); }),
                             boutonIcone(iconeSuppression(), QStringLiteral("Supprimer"), [this, id] { supprimerPatron(id); })});
    });

    col->addSpacing(8);
    col->addWidget(enteteListe(QStringLiteral("Variables personnalisées"),
                               bouton(QStringLiteral("Nouvelle variable"), RoleBouton::Contour, [this] { ouvrirFormulaireVariable(std::nullopt); })));
    ajouterListe(variables_, QStringLiteral("Aucune variable personnalisée."), [this](const Ligne& v) -> QWidget* {
        // The row holds the bare token and the braces are added for display: PREAVIS with the
        // value "2 mois" gives "{{PREAVIS}} — 2 mois". A missing value shows as "-".
        const QString titre = QStringLiteral("{{") + v.texte(u"jeton") + QStringLiteral("}} — ") + v.valeur(u"valeur").value_or(QStringLiteral("-"));
        const qint64 id = v.texte(u"id").toLongLong();
        return ligneReglage(nullptr, titre, v.texte(u"description"),
                            {boutonIcone(iconeKit(IconeKit::Modifier), QStringLiteral("Modifier"), [this, v] { ouvrirFormulaireVariable(v); }),
                             boutonIcone(iconeSuppression(), QStringLiteral("Supprimer"), [this, id] { supprimerVariable(id); })});
    });

    col->addSpacing(8);
    col->addWidget(enteteListe(QStringLiteral("Variables standard"), nullptr));
    for (const VariableStandard& s : variablesStandard()) {
        auto* l = new QLabel(s.jeton + QStringLiteral(" — ") + traduire(s.description));
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(true);
        l->setStyleSheet(QStringLiteral("font-size: 12px;"));
        col->addWidget(l);
    }
    col->addStretch(1);
    zone_->setWidget(page);
}

void DialoguePatronsContrat::ouvrirFormulairePatron(const std::optional<Ligne>& patron)
{
    QList<ChampFormulaire> champs{
        {QStringLiteral("n"), QStringLiteral("Nom"), patron ? patron->valeur(u"nom") : std::nullopt, std::nullopt, 1, true},
        {QStringLiteral("c"), libelleContenu(), patron ? patron->valeur(u"contenu") : std::nullopt, std::nullopt, 14, true},
        {QStringLiteral("d"), QStringLiteral("Par défaut (1 = oui, 0 = non)"), patron ? patron->texte(u"par_defaut") : QStringLiteral("0")}};
    // Only an existing template has this field, since creerPatron() takes no active flag. A
    // missing actif is offered as "1".
    if (patron)
        champs.append({QStringLiteral("a"), QStringLiteral("Actif (1 = oui, 0 = non)"), patron->valeur(u"actif").value_or(QStringLiteral("1"))});
    const std::optional<qint64> id = patron ? std::optional<qint64>(patron->texte(u"id").toLongLong()) : std::nullopt;
    // QPointer turns null if this dialog is destroyed while the form is open; the test after the
    // form then skips recharger(), which would otherwise run on a dead object. The reload does not
    // depend on how the form ended.
    QPointer<DialoguePatronsContrat> garde(this);
    ouvrirFormulaire(this, patron ? QStringLiteral("Modifier le patron") : QStringLiteral("Nouveau patron"), champs,
                     [service = service_, id](const ValeursFormulaire& v) mutable {
                         const QString nom = texteChamp(v, QStringLiteral("n")), contenu = texteChamp(v, QStringLiteral("c"));
                         if (id)
                             return service.modifierPatron(*id, nom, contenu, drapeau(v, QStringLiteral("d")), drapeau(v, QStringLiteral("a")));
                         return service.creerPatron(nom, contenu, drapeau(v, QStringLiteral("d")));
                     });
    if (garde)
        recharger();
}

void DialoguePatronsContrat::ouvrirFormulaireVariable(const std::optional<Ligne>& variable)
{
    QList<ChampFormulaire> champs;
    // The token can be typed only at creation: modifierVariable() takes none, so an edit shows it
    // in the title instead.
    if (!variable)
        champs.append({QStringLiteral("j"), QStringLiteral("Jeton (MAJUSCULES, ex. PREAVIS)"), std::nullopt, std::nullopt, 1, true});
    champs.append({QStringLiteral("d"), QStringLiteral("Description"), variable ? variable->valeur(u"description") : std::nullopt});
    champs.append({QStringLiteral("v"), QStringLiteral("Valeur"), variable ? variable->valeur(u"valeur") : std::nullopt, std::nullopt, 3});
    const std::optional<qint64> id = variable ? std::optional<qint64>(variable->texte(u"id").toLongLong()) : std::nullopt;
    const QString titre = variable ? traduire(QStringLiteral("Modifier ")) + variable->texte(u"jeton") : QStringLiteral("Nouvelle variable");
    QPointer<DialoguePatronsContrat> garde(this);
    ouvrirFormulaire(this, titre, champs, [service = service_, id](const ValeursFormulaire& v) mutable {
        if (id)
            return service.modifierVariable(*id, texteOptionnel(v, QStringLiteral("d")), texteOptionnel(v, QStringLiteral("v")));
        return service.creerVariable(texteChamp(v, QStringLiteral("j")), texteOptionnel(v, QStringLiteral("d")), texteOptionnel(v, QStringLiteral("v")));
    });
    if (garde)
        recharger();
}

void DialoguePatronsContrat::supprimerPatron(qint64 id)
{
    // The reload sits in the callback so that it follows the deletion instead of running beside
    // it.
    executerAction(this, [service = service_, id]() mutable { return service.supprimerPatron(id); }, [this](bool) { recharger(); });
}

void DialoguePatronsContrat::supprimerVariable(qint64 id)
{
    executerAction(this, [service = service_, id]() mutable { return service.supprimerVariable(id); }, [this](bool) { recharger(); });
}
