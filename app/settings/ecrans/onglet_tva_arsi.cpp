/*
 * Shows the VAT and ARSI rates side by side, in one section layout that is fed different
 * operations. The constructor loads both lists, and construireContenu asks the rights callback
 * which sections to show and which buttons to enable. The operations are small functions taking a
 * ServiceSociete, so sectionTaux, executer and ajouterTaux need not know which kind of rate they
 * handle. Switching and deleting go through executerEtRecharger, adding through an input dialog.
 */
#include "settings/ecrans/onglet_tva_arsi.h"

#include "core/langue/traduction.h"
#include "kit/composants/boutons_confirmes.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/style_application.h"
#include "kit/composants/dialogue_saisie.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Bundles the two lists so that one read delivers both.
struct Taux {
    QList<TauxTaxe> tva, arsi;
};

} // namespace

OngletTvaArsi::OngletTvaArsi(RappelDroit rappelDroit, QWidget* parent, BaseDonnees& base)
    : OngletParametres(parent), droit_(std::move(rappelDroit)), service_(base)
{
    // The read uses a copy of the service and returns a value; the members change only in the
    // second step.
    definirLecture(
        [service = service_]() mutable {
            Taux t;
            t.tva = service.listerTva();
            t.arsi = service.listerArsi();
            return t;
        },
        [this](Taux t) {
            tva_ = std::move(t.tva);
            arsi_ = std::move(t.arsi);
        });
    demarrer();
}

QWidget* OngletTvaArsi::construireContenu()
{
    // Without a rights callback the answer is no for each right, so neither section appears.
    auto a = [this](const char* d) { return droit_ && droit_(QString::fromLatin1(d)); };
    auto* page = new QWidget();
    auto* ligne = new QHBoxLayout(page);
    ligne->setContentsMargins(16, 16, 16, 16);
    ligne->setSpacing(24);
    // The view right decides whether the section exists at all; the create, delete and edit rights
    // only enable its buttons. The rights are asked again at each build.
    if (a("tva.view")) {
        auto* s = sectionTaux(
            QStringLiteral("TVA"), tva_,
            [this] {
                ajouterTaux(QStringLiteral("Nouveau taux de TVA"),
                            [](ServiceSociete& s, const QString& t) { return s.ajouterTva(t); });
            },
            a("tva.create"), a("tva.delete"), [](ServiceSociete& s, const TauxTaxe& t) { return s.supprimerTva(t); },
            [](ServiceSociete& s, const TauxTaxe& t) { return s.basculerTva(t); }, a("tva.edit"));
        s->setObjectName(QStringLiteral("sectionTva"));
        ligne->addWidget(s, 1);
    }
    if (a("societe.view")) {
        // One right covers adding and deleting here, whereas VAT has a separate right for each
        // action.
        const bool edition = a("societe.edit");
        auto* s = sectionTaux(
            QStringLiteral("ARSI"), arsi_,
            [this] {
                ajouterTaux(QStringLiteral("Nouveau taux ARSI"),
                            [](ServiceSociete& s, const QString& t) { return s.ajouterArsi(t); });
            },
            edition, edition, [](ServiceSociete& s, const TauxTaxe& t) { return s.supprimerArsi(t); }, {}, false);
        s->setObjectName(QStringLiteral("sectionArsi"));
        ligne->addWidget(s, 1);
    }
    return page;
}

// Builds a heading with an add button above the list of rates. An empty basculer leaves the switch
// out, while a false peutBasculer still shows it, disabled.
QWidget* OngletTvaArsi::sectionTaux(const QString& titre, const QList<TauxTaxe>& taux, std::function<void()> ajouter,
                                    bool peutAjouter, bool peutSupprimer, Operation supprimer, Operation basculer,
                                    bool peutBasculer)
{
    auto* section = new QWidget();
    auto* colonne = new QVBoxLayout(section);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(10);
    auto* entete = new QHBoxLayout();
    auto* t = new QLabel(traduire(titre), section);
    definirRoleTexte(t, "titre");
    entete->addWidget(t, 1);
    auto* ajout = bouton(QStringLiteral("Ajouter"), RoleBouton::Tonal, std::move(ajouter), iconeKit(IconeKit::Ajouter));
    ajout->setEnabled(peutAjouter);
    entete->addWidget(ajout);
    colonne->addLayout(entete);
    // The row builder captures the list and the operations by value, because the parameters are
    // gone once this method returns and a captured reference would dangle.
    colonne->addWidget(
        carteListe(int(taux.size()),
                   [this, taux, peutSupprimer, supprimer, basculer, peutBasculer](int i) -> QWidget* {
                       // A copy of the rate, which the button callbacks capture in turn; they stay
                       // valid when a reload replaces tva_ or arsi_.
                       const TauxTaxe r = taux.at(i);
                       QList<QWidget*> actions;
                       if (basculer) {
                           // Icon and tooltip follow different logic: the icon shows the present
                           // state, the tooltip names what a click does. An active rate thus shows
                           // the "on" switch with "Désactiver".
                           auto* b = boutonIcone(
                               iconeKit(r.actif ? IconeKit::InterrupteurActif : IconeKit::InterrupteurInactif,
                                            r.actif ? paletteCorvelle().primaire : QColor()),
                               r.actif ? QStringLiteral("Désactiver") : QStringLiteral("Activer"),
                               [this, basculer, r] { executer(basculer, r); });
                           b->setEnabled(peutBasculer);
                           actions << b;
                       }
                       // Without the right, the button is still created but receives an empty
                       // function instead of the deletion.
                       actions << new BoutonIconeConfirme(
                           iconeKit(IconeKit::Supprimer, couleurErreur()), traduire(QStringLiteral("Supprimer")),
                           peutSupprimer ? std::function<void()>([this, supprimer, r] { executer(supprimer, r); })
                                         : std::function<void()>());
                       const QIcon etat = r.actif ? iconeKit(IconeKit::Valide, couleurSucces())
                                                  : iconeKit(IconeKit::Pause);
                       return ligneReglage(iconeTete(etat), QString::number(r.taux) + QStringLiteral(" %"), QString(),
                                           actions);
                   },
                   QStringLiteral("Aucun taux.")),
        1);
    return section;
}

// Common path of switching and deleting. The operation runs on a copy of the service, and the text
// it returns is handed on to executerEtRecharger.
void OngletTvaArsi::executer(Operation operation, const TauxTaxe& taux)
{
    executerEtRecharger([service = service_, operation, taux]() mutable { return operation(service, taux); });
}

void OngletTvaArsi::ajouterTaux(const QString& titre, std::function<QString(ServiceSociete&, const QString&)> ajout)
{
    auto* dialogue = new DialogueSaisie(titre, 320, this, QStringLiteral("Ajouter"));
    // The star marks the rate as required, but the text is passed on unchecked; judging it is left
    // to the service.
    auto* champ = champSaisie(QStringLiteral("Taux (%) *"), QString(), {.numerique = true, .focus = true});
    dialogue->ajouter(champ);
    // Works in two stages: the outer function reads the field, and the function it returns holds
    // only copies, so the service call itself no longer needs the dialog's widgets.
    ouvrirSaisie(dialogue, [this, champ, ajout]() -> std::function<QString()> {
        return [service = service_, ajout, texte = champ->texte()]() mutable { return ajout(service, texte); };
    });
}
