/*
 * Shows suppliers in a list and lets the user create, edit, switch on or off and delete them, each
 * according to its own right. The search text and the active or inactive choice are handed to the
 * service by charger(), so changing them reads the database again. Row actions go through
 * executerEtRecharger(), while the form saves through its own dialog and reloads the page on
 * success. Finished loads also fill a copy of the suppliers, which the export uses.
 */
#include "stock/ecrans/ecran_fournisseurs.h"

#include "core/session/etat_session.h"
#include "core/donnees/executer_action.h"
#include "core/langue/traduction.h"
#include "kit/composants/bouton_export.h"
#include "kit/composants/boutons_confirmes.h"
#include "kit/composants/confirmation.h"
#include "kit/composants/dialogue_alerte.h"
#include "kit/composants/dialogue_saisie.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/liste_standard.h"
#include "kit/composants/style_application.h"
#include "kit/composants/boutons.h"
#include "kit/composants/champs_saisie.h"
#include "kit/composants/mise_en_page.h"
#include "stock/ecrans/outils_ecrans_stock.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

// Lets the whole supplier be the key of its row, from which the row actions and the export copy
// are taken.
Q_DECLARE_METATYPE(Fournisseur)

namespace {

// The order has to match the columns declared in the constructor. A missing optional value gives
// an empty cell, and any status other than "ac" reads as inactive.
QStringList cellules(const Fournisseur& f)
{
    return {f.codeFour.value_or(QString()),
            f.nom,
            f.commune.value_or(QString()),
            f.contact.value_or(QString()),
            f.email.value_or(QString()),
            traduire(f.statut == QLatin1String("ac") ? QStringLiteral("Actif") : QStringLiteral("Inactif"))};
}

} // namespace

// The timer is created in the initializer list because the search field built below needs it. The
// first charger() comes last, since it reads recherche_ and relies on the connected signals.
EcranFournisseurs::EcranFournisseurs(QWidget* parent, BaseDonnees& base) : QWidget(parent), service_(base), delai_(new QTimer(this))
{
    setObjectName(QStringLiteral("ecranFournisseurs"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 8);
    liste_ = new ListeStandard(QStringLiteral("Fournisseurs"),
                               {{QStringLiteral("Code"), 1}, {QStringLiteral("Nom"), 3}, {QStringLiteral("Commune"), 2},
                                {QStringLiteral("Contact"), 2}, {QStringLiteral("Email"), 3}, {QStringLiteral("Statut"), 1}},
                               QStringLiteral("Filtrer… ex. tarvel  statut:actif  >1000  -annule"), this);
    liste_->setObjectName(QStringLiteral("listeFournisseurs"));
    liste_->definirTexteVide(QStringLiteral("Aucun fournisseur."));
    col->addWidget(liste_, 1);

    recherche_ = champRechercheDiffere(liste_, QStringLiteral("Nom, e-mail, contact, code"), delai_, delaiRechercheMs, [this] { charger(); });
    // Segment 1 asks for the deactivated suppliers. This starts a new load, as the list holds one
    // of the two groups at a time.
    liste_->ajouterFiltre(selecteurSegments({QStringLiteral("Actifs"), QStringLiteral("Désactivés")}, 0,
                                            [this](int i) { choisirDesactives(i == 1); }));

    // The export holds the whole loaded list, whatever the filter bar shows.
    liste_->boutonExport()->hide();
    auto* exporter = new BoutonExport([this] { return this->exporter(); });
    exporter->setObjectName(QStringLiteral("exporter"));
    liste_->ajouterAction(exporter);
    nouveau_ = bouton(traduire(QStringLiteral("Nouveau")), RoleBouton::Plein, [this] { ouvrirDialogue(std::nullopt); },
                      iconeKit(IconeKit::Ajouter, paletteCorvelle().surPrimaire));
    nouveau_->setObjectName(QStringLiteral("nouveau"));
    nouveau_->setEnabled(aLeDroitCourant(QStringLiteral("fournisseurs.create")));
    liste_->ajouterAction(nouveau_);

    // The rights are read once and copied into the row builder, so building a row needs no further
    // lookup.
    const bool modifier = aLeDroitCourant(QStringLiteral("fournisseurs.edit"));
    const bool activer = aLeDroitCourant(QStringLiteral("fournisseurs.activer"));
    const bool desactiver = aLeDroitCourant(QStringLiteral("fournisseurs.desactiver"));
    const bool supprimer = aLeDroitCourant(QStringLiteral("fournisseurs.delete"));
    liste_->definirActionsLigne([=, this](const LigneListe& l) {
        // The handlers below capture copies of the supplier or its id, so they don't depend on the
        // row's data staying alive.
        const Fournisseur f = l.cle.value<Fournisseur>();
        auto* editer = boutonIcone(iconeKit(IconeKit::Modifier), traduire(QStringLiteral("Modifier")), [this, f] { ouvrirDialogue(f); });
        editer->setObjectName(QStringLiteral("modifier"));
        editer->setEnabled(modifier);
        const bool actif = f.statut == QLatin1String("ac");
        auto* bascule = boutonIcone(iconeKit(actif ? IconeKit::InterrupteurActif : IconeKit::InterrupteurInactif),
                                    traduire(actif ? QStringLiteral("Désactiver") : QStringLiteral("Activer")), [this, f, actif] {
                                        // Asks for the opposite of the status the row was built
                                        // with: an active supplier is sent with false.
                                        executerEtRecharger([s = service_, id = f.idFour, actif]() mutable {
                                            return s.changerStatut(id, !actif);
                                        });
                                    });
        bascule->setObjectName(actif ? QStringLiteral("desactiver") : QStringLiteral("activer"));
        // The two directions have separate rights, so a user may be able to deactivate a supplier
        // but not to activate one.
        bascule->setEnabled(actif ? desactiver : activer);
        // Without the right the button receives an empty function, so confirmerSuppression() can't
        // be reached from the row.
        auto* effacer = new BoutonIconeConfirme(iconeKit(IconeKit::Supprimer, couleurErreur()), QStringLiteral("Supprimer"),
                                                supprimer ? std::function<void()>([this, f] { confirmerSuppression(f); })
                                                          : std::function<void()>());
        effacer->setObjectName(QStringLiteral("supprimer"));
        effacer->setAutoRaise(true);
        return QList<QWidget*>{editer, bascule, effacer};
    });
    // The copy is refilled before the signal, so a listener can already call exporter().
    connect(liste_, &ListeStandard::chargee, this, [this] {
        fournisseurs_.clear();
        for (const LigneListe& l : liste_->lignes())
            fournisseurs_.append(l.cle.value<Fournisseur>());
        Q_EMIT charge();
    });
    // A failed load emits the same signal, and fournisseurs_ keeps the result of the previous one.
    connect(liste_, &ListeStandard::echecChargement, this, [this] { Q_EMIT charge(); });
    charger();
}

void EcranFournisseurs::choisirDesactives(bool desactives)
{
    desactives_ = desactives;
    charger();
}

// The search text and the status choice are read here and copied into a new loader, which then
// needs no widget. Calling recharger() alone would repeat the previous search.
void EcranFournisseurs::charger()
{
    liste_->definirChargeur([s = service_, o = OptionsListeFournisseurs{recherche_->text(), desactives_}]() mutable {
        QList<LigneListe> lignes;
        for (const Fournisseur& f : s.listerFournisseurs(o))
            lignes.append({QVariant::fromValue(f), cellules(f)});
        return lignes;
    });
    liste_->recharger();
}

// Reloads whatever result the callback receives, so the rows are read again from the database even
// when an action is refused.
void EcranFournisseurs::executerEtRecharger(std::function<QString()> action)
{
    executerAction(this, std::move(action), [this](bool) { charger(); });
}

// open() returns at once, so the deletion happens in the accepted handler, which keeps a copy of
// the id. Closing the question without accepting it changes nothing.
void EcranFournisseurs::confirmerSuppression(const Fournisseur& f)
{
    auto* d = construireQuestionSuppression(window(), QStringLiteral("Supprimer le fournisseur"),
                                            selonLangue(QStringLiteral("Supprimer « %1 » ?"), QStringLiteral("Delete “%1”?")).arg(f.nom));
    d->setObjectName(QStringLiteral("questionSuppression"));
    connect(d, &QDialog::accepted, this, [this, id = f.idFour] {
        executerEtRecharger([s = service_, id]() mutable { return s.supprimerFournisseur(id); });
    });
    d->open();
    Q_EMIT dialogueOuvert(d);
}

// The optional supplier selects the mode: with one, the title speaks of editing and the fields are
// filled; without one, they start empty for a new supplier.
DialogueFournisseur::DialogueFournisseur(const std::optional<Fournisseur>& fournisseur, QWidget* parent)
    : DialogueSaisie(fournisseur ? QStringLiteral("Modifier le fournisseur") : QStringLiteral("Nouveau fournisseur"), 560, parent),
      fournisseur_(fournisseur)
{
    setObjectName(QStringLiteral("dialogueFournisseur"));
    // Takes a pointer to an optional member, so one helper serves three fields. It gives empty
    // text both for a new supplier and for a value that is not set. The name is not optional and
    // is handled separately.
    auto valeur = [&](const std::optional<QString> Fournisseur::*champ) {
        return fournisseur ? ((*fournisseur).*champ).value_or(QString()) : QString();
    };
    nom_ = champSaisie(traduire(QStringLiteral("Nom *")), fournisseur ? fournisseur->nom : QString(), {.focus = true});
    nom_->setObjectName(QStringLiteral("nom"));
    commune_ = champSaisie(traduire(QStringLiteral("Commune")), valeur(&Fournisseur::commune));
    commune_->setObjectName(QStringLiteral("commune"));
    contact_ = champSaisie(traduire(QStringLiteral("Contact")), valeur(&Fournisseur::contact));
    contact_->setObjectName(QStringLiteral("contact"));
    email_ = champSaisie(traduire(QStringLiteral("E-mail")), valeur(&Fournisseur::email));
    email_->setObjectName(QStringLiteral("email"));
    ajouter(rangee({nom_, commune_}));
    ajouter(rangee({contact_, email_}));
}

// Only the name is trimmed; the other fields are passed as typed. The values are matched by
// position, so their order has to follow the fields of SaisieFournisseur.
SaisieFournisseur DialogueFournisseur::saisie() const
{
    return {nom_->texte().trimmed(), commune_->texte(), contact_->texte(), email_->texte()};
}

DialogueFournisseur* EcranFournisseurs::ouvrirDialogue(const std::optional<Fournisseur>& fournisseur)
{
    auto* d = new DialogueFournisseur(fournisseur, window());
    // The dialog belongs to the window and not to this page, so it may outlive the page; the
    // guarded pointer then becomes null and the reload is skipped.
    QPointer<EcranFournisseurs> garde(this);
    // A refusal keeps the form open with what was typed.
    d->ouvrirEnregistrement(
        [d, s = service_]() -> std::function<QString()> {
            // The form is read here, before the returned function runs. That function holds copies
            // of the input, the id and the service and touches no widget.
            const SaisieFournisseur saisie = d->saisie();
            // An id means that an existing supplier is modified; no id means that a new one is
            // created.
            const std::optional<qint64> id = d->fournisseur() ? std::optional<qint64>(d->fournisseur()->idFour) : std::nullopt;
            return [s, id, saisie]() mutable { return id ? s.modifierFournisseur(*id, saisie) : s.creerFournisseur(saisie); };
        },
        [garde] {
            if (garde)
                garde->charger();
        });
    Q_EMIT dialogueOuvert(d);
    return d;
}

// The status is worded as in cellules() but left untranslated. The values have to stay in the
// order of the headers.
TableauExport EcranFournisseurs::exporter() const
{
    TableauExport t;
    t.titre = QStringLiteral("Fournisseurs");
    t.entetes = {QStringLiteral("Code"), QStringLiteral("Nom"), QStringLiteral("Commune"), QStringLiteral("Contact"),
                 QStringLiteral("Email"), QStringLiteral("Statut")};
    for (const Fournisseur& f : fournisseurs_)
        t.lignes.append({f.codeFour.value_or(QString()), f.nom, f.commune.value_or(QString()), f.contact.value_or(QString()),
                         f.email.value_or(QString()),
                         f.statut == QLatin1String("ac") ? QStringLiteral("Actif") : QStringLiteral("Inactif")});
    return t;
}
