/*
 * Shows and edits the loyalty programme: its settings card and its list of reward tiers, each
 * present only with the matching right. One load fetches both parts into DonneesFidelite, and its
 * second half copies them into members that construireContenu draws from. Settings are edited
 * through those members and two text fields, then sent by enregistrerParametres. A tier goes
 * through editerPalier, which fetches the products before ouvrirDialogue builds the form. Writes
 * run on a copy of `service_`.
 */
#include "settings/ecrans/onglet_fidelite.h"
#include "kit/texte_nombre_champ.h"

#include "core/donnees/async.h"
#include "core/ecrans/formulaire.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/langue/traduction.h"
#include "kit/composants/boutons_confirmes.h"
#include "kit/composants/icones_kit.h"
#include "kit/code_libelle.h"
#include "kit/composants/dialogue_saisie.h"
#include "settings/outils_reglages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace {

// What one load brings back. `parametres` stays empty when the user has neither right that calls
// for it, and an empty `paliers` can mean no right as well as no tier.
struct DonneesFidelite {
    std::optional<ParametresFidelite> parametres;
    QList<PalierFidelite> paliers;
};

// The tier's position in a small circle.
class Pastille : public QWidget {
public:
    explicit Pastille(int numero) : texte_(QString::number(numero)) { setFixedSize(28, 28); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(paletteCorvelle().conteneurPrimaire);
        // Inset by one pixel on each side, so the smoothed edge of the 26-pixel circle is not cut
        // off by the 28-pixel widget.
        p.drawEllipse(rect().adjusted(1, 1, -1, -1));
        p.setPen(paletteCorvelle().surConteneurPrimaire);
        QFont f = font();
        f.setBold(true);
        p.setFont(f);
        p.drawText(rect(), Qt::AlignCenter, texte_);
    }

private:
    QString texte_;
};

// Feeds the product list of the tier dialog. Products whose `statut` differs from 'ac' are left
// out, so a tier may point to a product that is not in this list.
const QString requeteProduitsActifs =
    QStringLiteral("SELECT id, libelle AS l FROM produits WHERE statut = 'ac' ORDER BY libelle");

// Tells the two reward types that use the `valeur` field. ouvrirDialogue relies on it twice, to
// show the field and to decide whether its content is sent, so both follow the same rule.
bool estReduction(const QString& type)
{
    return type == u"reduction_pourcentage" || type == u"reduction_fixe";
}

} // namespace

OngletFidelite::OngletFidelite(RappelDroit rappelDroit, QWidget* parent, BaseDonnees& base)
    : OngletParametres(parent), droit_(std::move(rappelDroit)), base_(base), service_(base)
{
    // The reader holds its own copies of the service and of the rights callback. It may call that
    // callback away from the tab, so the callback must not depend on the tab's widgets.
    definirLecture(
        [service = service_, droits = droit_]() mutable {
            auto a = [&droits](const char* d) { return droits && droits(QString::fromLatin1(d)); };
            DonneesFidelite d;
            // The right to view tiers is enough to load the settings too, although the settings
            // card itself is built for "fidelite.parametres" alone.
            if (a("fidelite.parametres") || a("fidelite.paliers.view"))
                d.parametres = service.chargerParametres();
            if (a("fidelite.paliers.view"))
                d.paliers = service.listerPaliers();
            return d;
        },
        [this](DonneesFidelite d) {
            // Without settings in the result, the editing members keep their current values.
            // Otherwise a reload overwrites them, including choices not yet saved.
            if (d.parametres) {
                actif_ = d.parametres->actif;
                modeGain_ = d.parametres->modeGain;
                points_ = QString::number(d.parametres->pointsFixeParVente);
                montant_ = texteNombreChamp(d.parametres->montantParPoint);
            }
            // Moved last, because the block above still reads from `d.parametres`.
            parametres_ = std::move(d.parametres);
            paliers_ = std::move(d.paliers);
        });
    demarrer();
}

// With no callback supplied, the answer is no: the tab then shows neither the card nor the tiers,
// rather than everything.
bool OngletFidelite::droit(const char* cle) const
{
    return droit_ && droit_(QString::fromLatin1(cle));
}

QWidget* OngletFidelite::construireContenu()
{
    auto* page = new QWidget();
    auto* colonne = colonnePage(page, 16);
    // The fields belong to the previous content, and the card may not be built this time. Null
    // tells afficherChampMode and enregistrerParametres that there is no field to use.
    champPoints_ = nullptr;
    champMontant_ = nullptr;
    if (droit("fidelite.parametres"))
        colonne->addWidget(carteParametres());
    if (droit("fidelite.paliers.view"))
        colonne->addWidget(sectionPaliers());
    colonne->addStretch(1);
    return pageDefilante(page);
}

QWidget* OngletFidelite::carteParametres()
{
    auto* corps = new QWidget();
    corps->setObjectName(QStringLiteral("carteParametres"));
    auto* colonne = new QVBoxLayout(corps);
    colonne->setContentsMargins(16, 10, 16, 10);
    colonne->setSpacing(10);
    auto* titre = new QLabel(traduire(QStringLiteral("Paramètres du programme")), corps);
    definirRoleTexte(titre, "titre");
    auto* ligne = new QLabel(traduire(QStringLiteral("Comment les clients gagnent-ils des points ?")), corps);
    definirRoleTexte(ligne, "secondaire");
    colonne->addWidget(titre);
    colonne->addWidget(ligne);

    // The switch changes `actif_` at once but stores nothing. The value leaves the tab with the
    // others, when enregistrerParametres runs.
    auto* actif = interrupteur(traduire(QStringLiteral("Programme actif")), actif_, [this](bool c) { actif_ = c; });
    actif->setObjectName(QStringLiteral("actif"));
    auto* aide = new QLabel(traduire(QStringLiteral("Si désactivé, aucun point n'est attribué sur les nouvelles ventes.")), corps);
    definirRoleTexte(aide, "petit");
    aide->setContentsMargins(26, 0, 0, 0);
    colonne->addWidget(actif);
    colonne->addWidget(aide);

    auto* mode = new ChoixSaisie(traduire(QStringLiteral("Mode de gain des points")),
                                 {{QStringLiteral("fixe"), traduire(QStringLiteral("Points fixes par vente"))},
                                  {QStringLiteral("proportionnel"),
                                   traduire(QStringLiteral("Points proportionnels au montant dépensé"))}},
                                 modeGain_);
    mode->setObjectName(QStringLiteral("modeGain"));
    mode->setMaximumWidth(420);
    // `modeGain_` must be set before the call, since afficherChampMode takes the mode from it.
    mode->siChoisi([this](const QString& c) {
        modeGain_ = c;
        afficherChampMode();
    });
    colonne->addWidget(mode);
    // Both fields are created whatever the mode, and one is then hidden. Text typed in one
    // survives a change of mode and comes back when the user returns to it.
    champPoints_ = champSaisie(traduire(QStringLiteral("Points par vente validée")), points_, {.numerique = true});
    champMontant_ = champSaisie(traduire(QStringLiteral("Montant dépensé pour gagner 1 point")), montant_, {.numerique = true});
    champPoints_->setObjectName(QStringLiteral("points"));
    champMontant_->setObjectName(QStringLiteral("montant"));
    champPoints_->setMaximumWidth(420);
    champMontant_->setMaximumWidth(420);
    colonne->addWidget(champPoints_);
    colonne->addWidget(champMontant_);
    // Has to follow the creation of the two fields: before that the pointers are null and the call
    // would do nothing, leaving both visible.
    afficherChampMode();
    auto* enregistrement = bouton(traduire(QStringLiteral("Enregistrer")), RoleBouton::Plein, [this] { enregistrerParametres(); },
                                  iconeKit(IconeKit::Enregistrer, paletteCorvelle().surPrimaire));
    enregistrement->setObjectName(QStringLiteral("enregistrerParametres"));
    colonne->addWidget(enregistrement, 0, Qt::AlignLeft);
    return carte(corps);
}

// Shows the field that goes with the mode, "fixe" for the points and "proportionnel" for the
// amount. Another mode value would hide both.
void OngletFidelite::afficherChampMode()
{
    if (champPoints_)
        champPoints_->setVisible(modeGain_ == u"fixe");
    if (champMontant_)
        champMontant_->setVisible(modeGain_ == u"proportionnel");
}

// Called when the user may view tiers. Creating, editing and deleting each have a right of their
// own, and a missing right removes the button instead of disabling it.
QWidget* OngletFidelite::sectionPaliers()
{
    auto* section = new QWidget();
    section->setObjectName(QStringLiteral("sectionPaliers"));
    auto* colonne = new QVBoxLayout(section);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(8);
    auto* entete = new QHBoxLayout();
    auto* titre = new QLabel(traduire(QStringLiteral("Paliers de fidélité")), section);
    definirRoleTexte(titre, "titre");
    entete->addWidget(titre, 1);
    if (droit("fidelite.paliers.create")) {
        auto* nouveau = bouton(QStringLiteral("Nouveau palier"), RoleBouton::Plein, [this] { editerPalier(std::nullopt); },
                               iconeKit(IconeKit::Ajouter, paletteCorvelle().surPrimaire));
        nouveau->setObjectName(QStringLiteral("nouveau"));
        entete->addWidget(nouveau);
    }
    colonne->addLayout(entete);
    auto* ligne = new QLabel(traduire(QStringLiteral("Récompenses débloquées automatiquement selon les points cumulés")), section);
    definirRoleTexte(ligne, "secondaire");
    colonne->addWidget(ligne);
    // Looked up once here and captured by value, rather than asking the rights callback again for
    // each row.
    const bool edition = droit("fidelite.paliers.edit");
    const bool suppression = droit("fidelite.paliers.delete");
    auto* liste = carteListe(int(paliers_.size()),
                             [this, edition, suppression](int i) -> QWidget* {
                                 // Copied because the edit handler keeps the tier after this
                                 // function returns, when a reload may have replaced `paliers_`.
                                 const PalierFidelite p = paliers_.at(i);
                                 QList<QWidget*> actions;
                                 if (edition)
                                     actions << boutonIcone(iconeKit(IconeKit::Modifier), traduire(QStringLiteral("Modifier")),
                                                            [this, p] { editerPalier(p); });
                                 if (suppression)
                                     actions << new BoutonIconeConfirme(
                                         iconeKit(IconeKit::Supprimer, couleurErreur()), traduire(QStringLiteral("Supprimer")),
                                         [this, id = p.id] {
                                             // The delete needs just the identifier, so the row's
                                             // handler keeps that and not the whole tier.
                                             executerEtRecharger([service = service_, id]() mutable { return service.supprimerPalier(id); },
                                                                 false);
                                         });
                                 const QString sousTitre = QString::number(p.seuilPoints) + QStringLiteral(" pts  •  ")
                                     + decrireRecompense(p) + QStringLiteral("  •  ")
                                     + traduire(p.actif ? QStringLiteral("Actif") : QStringLiteral("Inactif"));
                                 // The circle shows the rank in the loaded list, not the
                                 // identifier: the first row shows 1 whatever its `id`. Ranks move
                                 // up when an earlier tier is deleted.
                                 return ligneReglage(new Pastille(i + 1), p.libelle, sousTitre, actions);
                             },
                             QStringLiteral("Aucun palier de fidélité configuré."));
    // The list sits in a scrolling page, so it asks for a minimum height: 53 pixels a row plus 12.
    // Three tiers give 171, and from eight tiers on it stays at 436. An empty list gets 120, which
    // leaves room for its message.
    liste->setMinimumHeight(paliers_.isEmpty() ? 120 : std::min(int(paliers_.size()), 8) * 53 + 12);
    colonne->addWidget(liste);
    return section;
}

// Reads the fields here, then passes plain values to the save. The field hidden by the current
// mode is read too, so the service receives both numbers along with the mode. A field that does
// not exist gives an empty value.
void OngletFidelite::enregistrerParametres()
{
    const std::optional<qint64> points = champPoints_ ? entierOuNull(champPoints_->texte().trimmed()) : std::nullopt;
    const std::optional<double> montant = champMontant_ ? reglages::lireNombreSaisi(champMontant_->texte()) : std::nullopt;
    executerEtRecharger(
        [service = service_, actif = actif_, mode = modeGain_, montant, points]() mutable {
            return service.enregistrerParametres(actif, mode, montant, points);
        },
        false);
}

// Opening takes two steps, because the dialog needs the product names and they are fetched in the
// background. The tier is captured by value, since the caller's reference may be gone when the
// products arrive. If the fetch fails, no dialog opens.
void OngletFidelite::editerPalier(const std::optional<PalierFidelite>& palier)
{
    executerAsync(
        this,
        [base = &base_] {
            // The empty list is the value handed to siTableAbsente as its fallback. The dialog can
            // open with no products, its product list then holding just the "choose" entry.
            return siTableAbsente(QList<PaireIdLibelle>(), [&] { return chargerOptions(*base, requeteProduitsActifs); });
        },
        [this, palier](QList<PaireIdLibelle> produits) { ouvrirDialogue(palier, produits); },
        [](std::exception_ptr) {});
}

// Builds the form for a new tier when `palier` is empty, or for an existing one. The reward type
// decides which of `valeur` and `produit` is visible, and the same test decides what is sent on
// saving.
void OngletFidelite::ouvrirDialogue(const std::optional<PalierFidelite>& palier, const QList<PaireIdLibelle>& produits)
{
    auto* dialogue = new DialogueSaisie(palier ? QStringLiteral("Modifier le palier") : QStringLiteral("Nouveau palier"), 460, this);
    auto* libelle = champSaisie(traduire(QStringLiteral("Libellé *")), palier ? palier->libelle : QString(), {.focus = true});
    auto* seuil = champSaisie(traduire(QStringLiteral("Seuil (points)")) + QStringLiteral(" *"),
                              palier ? QString::number(palier->seuilPoints) : QString(), {.numerique = true});
    // Limits typing to digits, which keeps out a sign or a decimal point: "250" can be typed, "-5"
    // and "2.5" cannot. An empty field is still accepted, so the threshold may be missing on
    // saving.
    seuil->ligne()->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), seuil));
    // The type is shared by three functions that outlive this method: the choice handler writes
    // it, while `afficher` and the saving function read it. A local variable captured by value
    // would leave each of them with its own stale copy.
    auto type = std::make_shared<QString>(palier ? palier->typeRecompense : QStringLiteral("reduction_pourcentage"));
    auto* choixType = new ChoixSaisie(traduire(QStringLiteral("Type de récompense")) + QStringLiteral(" *"),
                                      libellesRecompenses(), *type);
    choixType->setObjectName(QStringLiteral("type"));
    auto* valeur = champSaisie(QString(), palier && palier->valeur ? texteNombreChamp(*palier->valeur) : QString(),
                               {.numerique = true});
    valeur->setObjectName(QStringLiteral("valeur"));
    // The first entry has an empty code, so "no product chosen" is a choice like the others and
    // also the starting point of a new tier.
    QList<CodeLibelle> elements{{QString(), traduire(QStringLiteral("Choisir un produit..."))}};
    for (const PaireIdLibelle& p : produits)
        elements.append({QString::number(p.id), p.libelle});
    const QString produitInitial = palier && palier->produitOffertId ? QString::number(*palier->produitOffertId) : QString();
    auto* produit = new ChoixSaisie(traduire(QStringLiteral("Produit offert")), elements, produitInitial);
    produit->setObjectName(QStringLiteral("produit"));
    // A product no longer active shows no selection and stays the tier's until another is picked.
    auto produitChoisi = std::make_shared<QString>(produitInitial);
    produit->siChoisi([produitChoisi](const QString& c) { *produitChoisi = c; });
    auto* actif = interrupteur(traduire(QStringLiteral("Actif")), palier ? palier->actif : true);
    actif->setObjectName(QStringLiteral("actif"));

    // Brings the form in line with the current type. The label of `valeur` has two wordings, as
    // the same field holds a percentage or an amount; for "produit_offert" the wording does not
    // matter because the field is hidden. The dialog is adjusted last, once the visible fields are
    // settled.
    auto afficher = [type, valeur, produit, dialogue] {
        valeur->setVisible(estReduction(*type));
        valeur->definirLibelle(*type == u"reduction_pourcentage" ? QStringLiteral("Pourcentage de réduction (ex: 5 pour 5%)")
                                                                 : QStringLiteral("Montant fixe de réduction"));
        produit->setVisible(*type == u"produit_offert");
        dialogue->ajuster();
    };
    choixType->siChoisi([type, afficher](const QString& c) {
        *type = c;
        // Must come after the assignment, because `afficher` works from the shared type and not
        // from the handler's argument.
        afficher();
    });
    // The casts give the list a single element type. Without them the mix of widget classes would
    // not compile in a braced list. The order here is the order of the rows.
    for (QWidget* w : {static_cast<QWidget*>(libelle), static_cast<QWidget*>(seuil), static_cast<QWidget*>(choixType),
                       static_cast<QWidget*>(valeur), static_cast<QWidget*>(produit), static_cast<QWidget*>(actif)})
        dialogue->ajouter(w);
    // Applies the starting type once, since no choice has been made yet to trigger it. Otherwise
    // both `valeur` and `produit` would be visible at opening.
    afficher();
    // Reads the widgets here and returns a function made of plain values, so the save itself
    // touches no widget.
    ouvrirSaisie(dialogue, [this, palier, libelle, seuil, type, valeur, produitChoisi, actif]() -> std::function<QString()> {
        const QString l = libelle->texte();
        const std::optional<qint64> s = entierOuNull(seuil->texte().trimmed());
        const QString t = *type;
        // A value left in the hidden field is not sent. If a tier goes from "reduction_fixe" with
        // 1000 to "produit_offert", `v` is empty although the field still holds 1000, and `p`
        // carries the product.
        const std::optional<double> v = estReduction(t)
            ? lireDecimalTape(valeur->texte())
            : std::nullopt;
        // Taken from `produitChoisi` and not from the list widget, which shows no selection for a
        // product it does not contain. With another reward type the product is dropped.
        const std::optional<qint64> p = t == u"produit_offert" ? entierOuNull(*produitChoisi) : std::nullopt;
        const bool a = actif->isChecked();
        // An edit needs just the identifier of the original tier, as the other values all come
        // from the form. The optional was copied into this function, so it still holds the tier
        // the dialog was opened with.
        if (palier)
            return [service = service_, id = palier->id, l, s, t, v, p, a]() mutable {
                return service.modifierPalier(id, l, s, t, v, p, a);
            };
        return [service = service_, l, s, t, v, p, a]() mutable { return service.creerPalier(l, s, t, v, p, a); };
    });
}
