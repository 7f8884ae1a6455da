/*
 * Shows the company-wide till switches and two durations in minutes, and saves them together. A
 * first closure reads everything through the service into a plain struct, and a second moves that
 * struct into the members from which the page is built. A switch writes to the copy in memory as
 * soon as it is flipped, while the durations stay in their fields until the save reads them.
 */
#include "settings/ecrans/onglet_fonctionnalites_caisse.h"

#include "core/donnees/lecture_valeurs.h"
#include "core/langue/traduction.h"
#include "kit/composants/icones_kit.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <climits>

namespace {

// Carries the result of one read from the reading closure to the one that fills the members.
struct DonneesFonctionnalites {
    ValeursFonctionnalites valeurs;
    int delai = 30;
    int duree = 20;
};

// The trimmed text as an integer; 0 when it is not one (or does not fit).
int entierTape(const QString& texte)
{
    const std::optional<qint64> n = entierOuNull(texte.trimmed());
    // The bounds are tested before the cast: 3000000000 fits a qint64 but not an int, so it gives
    // 0 instead of some other number.
    return n && *n >= INT_MIN && *n <= INT_MAX ? int(*n) : 0;
}

} // namespace

OngletFonctionnalitesCaisse::OngletFonctionnalitesCaisse(bool peutModifier, QWidget* parent, BaseDonnees& base)
    : OngletParametres(parent), peutModifier_(peutModifier), service_(base)
{
    // The reading closure works on its own copy of the service and returns a value; only the
    // second closure touches the tab.
    definirLecture(
        [service = service_]() mutable {
            DonneesFonctionnalites d;
            d.valeurs = service.chargerInterrupteurs();
            const FonctionnalitesCaisse f = service.chargerFonctionnalites(false);
            d.delai = f.delaiInactiviteCaisseMinutes;
            d.duree = f.dureeSessionCommandeClientMinutes;
            return d;
        },
        [this](DonneesFonctionnalites d) {
            valeurs_ = std::move(d.valeurs);
            delai_ = QString::number(d.delai);
            duree_ = QString::number(d.duree);
        });
    demarrer();
}

QWidget* OngletFonctionnalitesCaisse::construireContenu()
{
    auto* page = new QWidget();
    auto* colonne = colonnePage(page, 8);
    auto* titre = new QLabel(traduire(QStringLiteral("Éléments affichés en caisse")), page);
    definirRoleTexte(titre, "titre");
    colonne->addWidget(titre);
    colonne->addSpacing(4);
    for (const LibelleFonctionnalite& f : libellesFonctionnalites()) {
        // A switch with no entry in valeurs_ is shown on.
        bool valeur = true;
        for (const auto& [cle, v] : valeurs_)
            if (cle == f.colonne)
                valeur = v;
        const QString colonneSwitch = f.colonne;
        auto* c = interrupteur(f.libelle, valeur, [this, colonneSwitch](bool coche) {
            for (auto& [cle, v] : valeurs_)
                if (cle == colonneSwitch) {
                    v = coche;
                    return;
                }
            // The first flip of a switch without an entry adds one. If it is never flipped, it
            // stays out of the list that is saved, although it is shown on.
            valeurs_.append({colonneSwitch, coche});
        });
        c->setObjectName(f.colonne);
        c->setEnabled(peutModifier_);
        colonne->addWidget(c);
    }
    auto* trait = new QFrame(page);
    trait->setProperty("role", QStringLiteral("separateur"));
    colonne->addSpacing(8);
    colonne->addWidget(trait);
    colonne->addSpacing(8);
    champDelai_ = champSaisie(traduire(QStringLiteral("Verrouillage automatique après inactivité (minutes)")), delai_,
                              {.numerique = true});
    champDuree_ = champSaisie(traduire(QStringLiteral("Validité du lien de commande client par QR (minutes)")), duree_,
                              {.numerique = true});
    champDelai_->setObjectName(QStringLiteral("delai"));
    champDuree_->setObjectName(QStringLiteral("duree"));
    champDelai_->setEnabled(peutModifier_);
    champDuree_->setEnabled(peutModifier_);
    auto* champs = rangee({champDelai_, champDuree_});
    champs->setMaximumWidth(720);
    colonne->addWidget(champs, 0, Qt::AlignLeft);
    colonne->addSpacing(8);
    auto* enregistrement = bouton(QStringLiteral("Enregistrer"), RoleBouton::Plein, [this] { enregistrer(); },
                                  iconeKit(IconeKit::Enregistrer, paletteCorvelle().surPrimaire));
    enregistrement->setObjectName(QStringLiteral("enregistrer"));
    enregistrement->setEnabled(peutModifier_);
    colonne->addWidget(enregistrement, 0, Qt::AlignLeft);
    colonne->addStretch(1);
    return pageDefilante(page);
}

void OngletFonctionnalitesCaisse::enregistrer()
{
    // A missing field and a text that is not an integer both give 0, which goes to the service as
    // it is.
    const int delai = champDelai_ ? entierTape(champDelai_->texte()) : 0;
    const int duree = champDuree_ ? entierTape(champDuree_->texte()) : 0;
    // The job holds copies, so a switch flipped after the click does not change what is being
    // saved. The added sentence follows the message returned by the service.
    executerEtRecharger([service = service_, delai, duree, valeurs = valeurs_]() mutable {
        return service.enregistrerFonctionnalites(delai, duree, valeurs)
            + QStringLiteral(" Les caisses ouvertes les prennent en compte au prochain rechargement.");
    });
}
