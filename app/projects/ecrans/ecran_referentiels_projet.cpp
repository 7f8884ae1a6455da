// The reference lists of projects and tasks: pick a list, add, edit, switch on or off, delete.

#include "projects/ecrans/ecran_referentiels_projet.h"

#include "core/donnees/executer_action.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/ecrans/formulaire.h"
#include "core/langue/traduction.h"
#include "kit/composants/dialogue_saisie.h"
#include "kit/composants/icones_kit.h"
#include "kit/texte_nombre_champ.h"
#include "projects/ecrans/outils_ecrans_projets.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace projets;

EcranReferentielsProjet::EcranReferentielsProjet(QWidget* parent, BaseDonnees& base) : QWidget(parent), service_(base)
{
    auto* mise = new QVBoxLayout(this);
    auto* haut = new QHBoxLayout;
    table_ = new QComboBox(this);
    // The item data holds the key of the list and the text only its translated label. Every lookup
    // goes through currentData, so the labels can change without effect on the service calls.
    for (const ReferentielProjet& r : referentielsProjet())
        table_->addItem(traduire(r.libelle), r.cle);
    haut->addWidget(table_, 1);
    auto* ajouter = new QPushButton(iconeKit(IconeKit::Ajouter), traduire(QStringLiteral("Ajouter")), this);
    ajouter->setEnabled(droit(QStringLiteral("taches.parametrage")));
    connect(ajouter, &QPushButton::clicked, this, [this] { ouvrirFormulaireValeurReferentiel(std::nullopt); });
    haut->addWidget(ajouter);
    mise->addLayout(haut);
    corps_ = colonneDefilante(this, mise);
    // Connected after the box is filled: adding the first item to an empty box already changes the
    // current index and would start a read too early. That is why the first read is called by hand
    // below.
    connect(table_, &QComboBox::currentIndexChanged, this, [this] { chargerValeursReferentiel(); });
    afficher();
    chargerValeursReferentiel();
}

const ReferentielProjet& EcranReferentielsProjet::selection() const
{
    return trouverReferentielProjet(table_->currentData().toString());
}

void EcranReferentielsProjet::chargerValeursReferentiel()
{
    chargement_ = true;
    // The key is taken from the box now and copied into the job, which then needs no access to the
    // widget.
    const QString cle = table_->currentData().toString();
    lireDans<QList<ValeurReferentiel>>(
        this, [srv = service_, cle]() mutable { return srv.listerValeursReferentiel(cle); }, valeurs_, erreur_, chargement_, [this] { afficher(); }, true);
}

void EcranReferentielsProjet::executerActionReferentiel(std::function<QString()> action)
{
    // The boolean result is ignored, so the values are read again whatever it says and the rows
    // follow the stored state.
    executerAction(this, std::move(action), [this](bool) { chargerValeursReferentiel(); });
}

void EcranReferentielsProjet::afficher()
{
    vider(corps_);
    if (afficherEtat(corps_, chargement_, erreur_))
        return;
    QWidget* c = corps_->parentWidget();
    const bool gerer = droit(QStringLiteral("taches.parametrage"));
    // The key is captured by the row buttons with the id of the value. An action therefore goes to
    // the list these rows were drawn for, not to whatever the box shows at the time of the click.
    const QString cle = table_->currentData().toString();
    for (const ValeurReferentiel& v : valeurs_) {
        auto* w = new QWidget(c);
        auto* l = new QHBoxLayout(w);
        QLabel* t = texte(v.libelle + QStringLiteral("  (") + v.code + u')', w, true);
        // An inactive value stays in the list, struck through, and its middle button then reads
        // "Activer" instead of "Désactiver".
        if (!v.actif) {
            QFont f = t->font();
            f.setStrikeOut(true);
            t->setFont(f);
        }
        l->addWidget(t, 1);
        bouton(w, l, traduire(QStringLiteral("Modifier")), gerer, [this, v] { ouvrirFormulaireValeurReferentiel(v); });
        bouton(w, l, traduire(v.actif ? QStringLiteral("Désactiver") : QStringLiteral("Activer")), gerer,
               [this, cle, id = v.id] { executerActionReferentiel([srv = service_, cle, id]() mutable { return srv.basculerActifReferentiel(cle, id); }); });
        bouton(w, l, traduire(QStringLiteral("Supprimer")), gerer,
               [this, cle, id = v.id] { executerActionReferentiel([srv = service_, cle, id]() mutable { return srv.supprimerValeurReferentiel(cle, id); }); });
        corps_->addWidget(w);
    }
}

void EcranReferentielsProjet::ouvrirFormulaireValeurReferentiel(const std::optional<ValeurReferentiel>& valeur_)
{
    const ReferentielProjet& r = selection();
    // The first text of each field is the key used to read it back after the form closes, so both
    // ends must match. Without valeur_ the fields start blank, except the order, which starts at
    // 0.
    QList<ChampFormulaire> champs{{"code", "Code", valeur_ ? std::optional<QString>(valeur_->code) : std::nullopt, {}, 1, true},
                                  {"libelle", "Libellé", valeur_ ? std::optional<QString>(valeur_->libelle) : std::nullopt, {}, 1, true},
                                  {"couleur", "Couleur", valeur_ ? valeur_->couleur : std::nullopt},
                                  {"ordre", "Ordre", valeur_ ? QString::number(valeur_->ordre) : QStringLiteral("0")}};
    // The reference lists do not share all their columns: level, coefficient and final status are
    // offered only when the selected list has that column.
    if (r.aColonne("niveau"))
        champs.append({"niveau", "Niveau", valeur_ && valeur_->niveau ? std::optional<QString>(QString::number(*valeur_->niveau)) : std::nullopt});
    if (r.aColonne("coefficient"))
        champs.append({"coefficient", "Coefficient",
                       valeur_ && valeur_->coefficient ? std::optional<QString>(texteNombreChamp(*valeur_->coefficient)) : std::nullopt});
    if (r.aColonne("est_final"))
        champs.append({"final", "Statut final", valeur_ ? QString::number(valeur_->estFinal ? 1 : 0) : QStringLiteral("0"),
                       QList<OptionChoix>{{QString(), 0, QStringLiteral("Non")}, {QString(), 1, QStringLiteral("Oui")}}});
    const auto v = ouvrirFormulaire(this, valeur_ ? QStringLiteral("Modifier la valeur") : QStringLiteral("Nouvelle valeur"), champs);
    if (!v)
        return;
    // A whole number or a number that does not read becomes -1, refused as negative.
    auto entier = [&](const char* cle) -> std::optional<int> {
        // Blank text gives no value, " 7 " gives 7, and "2.5" gives -1 because toInt rejects it.
        const QString t = valeur(*v, cle).trimmed();
        if (t.isEmpty())
            return std::nullopt;
        bool ok = false;
        const int n = t.toInt(&ok);
        return ok ? n : -1;
    };
    // A blank coefficient stays unset, which keeps it distinct from a typed 0.
    std::optional<double> coefficient;
    if (!valeur(*v, "coefficient").trimmed().isEmpty())
        coefficient = lireDecimalSaisi(valeur(*v, "coefficient"));
    const QString cle = r.cle;
    // The id is set only when an existing value is edited; a new value is sent without one.
    const std::optional<qint64> id = valeur_ ? std::optional<qint64>(valeur_->id) : std::nullopt;
    // Everything is copied into the action, because the form result and r are local to this method
    // while the action is handed on to run through executerAction.
    executerActionReferentiel([srv = service_, cle, code = valeur(*v, "code"), coefficient, couleur = valeur(*v, "couleur"),
                               final_ = choix(*v, "final") == 1, id, libelle = valeur(*v, "libelle"), niveau = entier("niveau"),
                               ordre = entier("ordre")]() mutable {
        return srv.enregistrerValeurReferentiel(cle, code, coefficient, couleur, final_, id, libelle, niveau, ordre);
    });
}
