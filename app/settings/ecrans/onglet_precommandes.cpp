/*
 * Edits the pre-order settings: activation, stock mode, display, code length, expiry and the tills
 * concerned. Most controls write straight into the copy held in memory, while the two numbers stay
 * in their fields until saving. The tills are kept apart as an "all" flag and a list of codes,
 * because the settings express "all" by having no list. Reading splits that value in two and
 * saving joins it again.
 */
#include "settings/ecrans/onglet_precommandes.h"

#include "core/donnees/lecture_valeurs.h"
#include "core/langue/traduction.h"
#include "kit/composants/icones_kit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <climits>

namespace {

// The trimmed text as a whole number; 0 when it is not one (or does not fit).
int entierTapePrecommandes(const QString& texte)
{
    const std::optional<qint64> n = entierOuNull(texte.trimmed());
    // Testing the range before the cast makes 5000000000 give 0 and not a truncated number.
    return n && *n >= INT_MIN && *n <= INT_MAX ? int(*n) : 0;
}

} // namespace

OngletPrecommandes::OngletPrecommandes(bool peutModifier, QWidget* parent, BaseDonnees& base)
    : OngletParametres(parent), peutModifier_(peutModifier), service_(base)
{
    definirLecture([service = service_]() mutable { return service.chargerParametres(); },
                   [this](ParametresPrecommande p) {
                       parametres_ = std::move(p);
                       toutesCaisses_ = !parametres_.caissesConcernees;
                       // This closure runs again after a reload, so without clearing, the codes of
                       // the previous reading would be added to.
                       caissesChoisies_.clear();
                       if (parametres_.caissesConcernees) {
                           caissesChoisies_ = *parametres_.caissesConcernees;
                       } else {
                           // With no list, every type is ticked, so turning "Toutes les caisses"
                           // off starts from the full selection.
                           for (const CodeLibelle& t : typesCaissePrecommande())
                               caissesChoisies_ << t.code;
                       }
                   });
    demarrer();
}

QWidget* OngletPrecommandes::construireContenu()
{
    auto* page = new QWidget();
    auto* colonne = colonnePage(page, 10);
    // Gathers the controls so that the right to modify is applied to them in one place at the end;
    // a new control must be added to it.
    QList<QWidget*> controles;

    auto* activee = interrupteur(traduire(QStringLiteral("Activer les précommandes")), parametres_.activee,
                                 [this](bool coche) { parametres_.activee = coche; });
    activee->setObjectName(QStringLiteral("activee"));
    QList<CodeLibelle> modes;
    for (const CodeLibelle& m : modesStockPrecommande())
        modes.append({m.code, traduire(m.libelle)});
    auto* mode = new ChoixSaisie(traduire(QStringLiteral("Moment de la sortie de stock")), modes, parametres_.modeStock);
    mode->setObjectName(QStringLiteral("modeStock"));
    mode->siChoisi([this](const QString& c) { parametres_.modeStock = c; });
    mode->setMaximumWidth(420);
    auto* affichage = interrupteur(traduire(QStringLiteral("Affichage automatique")), parametres_.affichageAuto,
                                   [this](bool coche) { parametres_.affichageAuto = coche; });
    affichage->setObjectName(QStringLiteral("affichageAuto"));
    longueur_ = champSaisie(traduire(QStringLiteral("Longueur du code (3 à 8)")), QString::number(parametres_.longueurCode),
                            {.numerique = true});
    expiration_ = champSaisie(traduire(QStringLiteral("Expiration en minutes (vide = jamais)")),
                              parametres_.expirationMinutes ? QString::number(*parametres_.expirationMinutes) : QString(),
                              {.numerique = true});
    longueur_->setObjectName(QStringLiteral("longueurCode"));
    expiration_->setObjectName(QStringLiteral("expiration"));
    auto* champs = rangee({longueur_, expiration_});
    champs->setMaximumWidth(640);

    auto* types = new QWidget(page);
    types->setObjectName(QStringLiteral("typesCaisse"));
    auto* colonneTypes = new QVBoxLayout(types);
    colonneTypes->setContentsMargins(24, 0, 0, 0);
    colonneTypes->setSpacing(6);
    for (const CodeLibelle& t : typesCaissePrecommande()) {
        const QString cle = t.code;
        auto* c = interrupteur(traduire(t.libelle), caissesChoisies_.contains(cle), [this, cle](bool coche) {
            // Removing before adding keeps each code at most once. The order follows the clicks:
            // with A, B, C, turning B off and on gives A, C, B.
            caissesChoisies_.removeAll(cle);
            if (coche)
                caissesChoisies_.append(cle);
        });
        c->setObjectName(cle);
        colonneTypes->addWidget(c);
        controles << c;
    }
    // The types are only hidden, not cleared, so the selection reappears if "all" is turned off
    // again before a reload.
    types->setVisible(!toutesCaisses_);
    // Created after the types because its callback needs their container; the order on the page is
    // set by the addWidget calls below.
    auto* toutes = interrupteur(traduire(QStringLiteral("Toutes les caisses")), toutesCaisses_, [this, types](bool coche) {
        toutesCaisses_ = coche;
        types->setVisible(!coche);
    });
    toutes->setObjectName(QStringLiteral("toutesCaisses"));
    auto* enregistrement = bouton(traduire(QStringLiteral("Enregistrer")), RoleBouton::Plein, [this] { enregistrer(); },
                                  iconeKit(IconeKit::Enregistrer, paletteCorvelle().surPrimaire));
    enregistrement->setObjectName(QStringLiteral("enregistrer"));

    colonne->addWidget(activee);
    colonne->addWidget(mode);
    colonne->addWidget(affichage);
    colonne->addWidget(champs);
    colonne->addWidget(toutes);
    colonne->addWidget(types);
    colonne->addSpacing(12);
    colonne->addWidget(enregistrement, 0, Qt::AlignLeft);
    colonne->addStretch(1);
    controles << activee << mode << affichage << longueur_ << expiration_ << toutes << enregistrement;
    for (QWidget* w : controles)
        w->setEnabled(peutModifier_);
    return pageDefilante(page);
}

void OngletPrecommandes::enregistrer()
{
    ParametresPrecommande p = parametres_;
    // A text that is not a whole number gives 0 here, and the service receives it unchanged.
    p.longueurCode = longueur_ ? entierTapePrecommandes(longueur_->texte()) : 0;
    const QString expiration = expiration_ ? expiration_->texte().trimmed() : QString();
    // Blank means no expiry, which differs from 0: an empty field gives no value, "90" gives 90
    // and "abc" gives 0.
    p.expirationMinutes = expiration.isEmpty() ? std::nullopt : std::optional<int>(entierTapePrecommandes(expiration));
    // With "all" on, the ticked codes are left out. With it off and nothing ticked, an empty list
    // is sent, which is not the same as no list.
    p.caissesConcernees = toutesCaisses_ ? std::nullopt : std::optional<QStringList>(caissesChoisies_);
    // Keeps the typed numbers in memory too, since the page takes its starting values from
    // parametres_.
    parametres_ = p;
    // The message is returned only if the service call ends without an exception.
    executerEtRecharger([service = service_, p]() mutable {
        service.enregistrerParametres(p);
        return QStringLiteral("Paramètres de précommande enregistrés.");
    });
}
