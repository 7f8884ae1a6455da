/*
 * Lists the company's stores and opens one dialog to create or edit them. Stores and currencies
 * are read together, because the dialog offers the currencies as choices. While the dialog is
 * open, its text stays in the fields, whereas the type, the currency and the stock switch are kept
 * in a small shared struct. On saving, both are gathered into one entry, which a job passes to the
 * service.
 */
#include "settings/ecrans/onglet_magasins.h"

#include "core/langue/traduction.h"
#include "kit/composants/icones_kit.h"
#include "kit/code_libelle.h"
#include "kit/composants/dialogue_saisie.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace {

// Result of one read, moved as a whole into the tab so that the stores and the currencies come
// from the same reading.
struct DonneesMagasins {
    QList<Magasin> magasins;
    QList<FicheDevise> devises;
};

// The choices of the dialog: they change only when the user picks an item.
struct ChoixMagasin {
    QString type;
    QString devise;
    bool gestionStock = true;
};

} // namespace

OngletMagasins::OngletMagasins(bool peutModifier, QWidget* parent, BaseDonnees& base)
    : OngletParametres(parent), peutModifier_(peutModifier), service_(base)
{
    definirLecture(
        [service = service_]() mutable {
            DonneesMagasins d;
            d.magasins = service.listerMagasins();
            d.devises = service.listerDevises();
            return d;
        },
        [this](DonneesMagasins d) {
            magasins_ = std::move(d.magasins);
            devises_ = std::move(d.devises);
        });
    // Currencies are created in another tab, so the lists read here can be out of date by the time
    // this one is shown again.
    rechargerAChaqueAffichage();
    demarrer();
}

QWidget* OngletMagasins::construireContenu()
{
    auto* page = new QWidget();
    auto* colonne = new QVBoxLayout(page);
    colonne->setContentsMargins(16, 16, 16, 16);
    colonne->setSpacing(12);
    auto* nouveau = bouton(QStringLiteral("Nouveau magasin"), RoleBouton::Plein, [this] { editerMagasin(std::nullopt); },
                           iconeKit(IconeKit::Ajouter, paletteCorvelle().surPrimaire));
    nouveau->setObjectName(QStringLiteral("nouveau"));
    nouveau->setEnabled(peutModifier_);
    colonne->addWidget(enteteListe(
        QStringLiteral("Enregistrer un magasin rend sa devise active pour toute l'application."), nouveau));
    colonne->addWidget(carteListe(int(magasins_.size()),
                                  [this](int i) -> QWidget* {
                                      // A copy, because the button's closure keeps the store after
                                      // this call, and magasins_ is replaced at each reading.
                                      const Magasin m = magasins_.at(i);
                                      // The raw code stays on display when no known type matches
                                      // it.
                                      QString type = m.type;
                                      for (const CodeLibelle& t : typesMagasin())
                                          if (t.code == m.type)
                                              type = traduire(t.libelle);
                                      QString sousTitre = type + QStringLiteral("  •  ") + m.devise.value_or(QStringLiteral("—"))
                                          + QStringLiteral("  •  ")
                                          + traduire(m.gestionStock ? QStringLiteral("stock géré") : QStringLiteral("stock non géré"));
                                      // Every status other than "ac" is shown as inactive; an
                                      // active store gets no extra mention.
                                      if (m.statut != QStringLiteral("ac"))
                                          sousTitre += QStringLiteral("  •  ") + traduire(QStringLiteral("inactif"));
                                      auto* modifier = boutonIcone(iconeKit(IconeKit::Modifier), traduire(QStringLiteral("Modifier")),
                                                                   [this, m] { editerMagasin(m); });
                                      modifier->setEnabled(peutModifier_);
                                      return ligneReglage(iconeTete(iconeKit(IconeKit::Magasin)),
                                                          m.nom + QStringLiteral("  (") + m.code + QStringLiteral(")"),
                                                          sousTitre, {modifier});
                                  },
                                  QStringLiteral("Aucun magasin.")),
                       1);
    return page;
}

void OngletMagasins::editerMagasin(const std::optional<Magasin>& magasin)
{
    // Shared by the callbacks of the two lists and the switch and by the save closure, all of
    // which outlive this function. Each holds the same pointer, so the save sees the latest picks.
    auto choix = std::make_shared<ChoixMagasin>();
    choix->type = magasin ? magasin->type : QStringLiteral("supermarche");
    choix->gestionStock = magasin ? magasin->gestionStock : true;
    // Starting currency: the store's own, else the first active one, else the first of the list,
    // else empty. With A inactive, B active and C active, a new store starts on B; if none were
    // active it would start on A.
    if (magasin && magasin->devise) {
        choix->devise = *magasin->devise;
    } else {
        for (const FicheDevise& d : devises_) {
            if (d.actif) {
                choix->devise = d.symbole;
                break;
            }
        }
        if (choix->devise.isEmpty() && !devises_.isEmpty())
            choix->devise = devises_.first().symbole;
    }
    // Reads a text member through a member pointer, and gives an empty text for a new store. It
    // captures the parameter by reference, so it must be used only while this function runs and
    // never be kept in a dialog callback.
    auto texte = [&magasin](auto membre) { return magasin ? (*magasin).*membre : QString(); };
    // Same for the optional members, where an absent value also becomes an empty text.
    auto texteOuVide = [&magasin](auto membre) { return magasin ? ((*magasin).*membre).value_or(QString()) : QString(); };

    auto* dialogue = new DialogueSaisie(magasin ? QStringLiteral("Modifier le magasin") : QStringLiteral("Nouveau magasin"), 520, this);
    auto* code = champSaisie(QStringLiteral("Code *"), texte(&Magasin::code), {.focus = true, .colonne = QStringLiteral("magasins.codeMagasin")});
    auto* nom = champSaisie(QStringLiteral("Nom *"), texte(&Magasin::nom), {.colonne = QStringLiteral("magasins.NomMagasin")});
    auto* email = champSaisie(QStringLiteral("E-mail"), texteOuVide(&Magasin::email), {.colonne = QStringLiteral("magasins.email")});
    auto* telephone = champSaisie(QStringLiteral("Téléphone"), texteOuVide(&Magasin::telephone), {.colonne = QStringLiteral("magasins.telephone")});
    auto* adresse = champSaisie(QStringLiteral("Adresse"), texteOuVide(&Magasin::adresse));
    // A stored type that is not in the known list makes the dialog show "supermarche", but
    // choix->type keeps the stored code until the user picks another. Saving without touching the
    // list therefore leaves the store's type as it was.
    const bool typeConnu = std::any_of(typesMagasin().begin(), typesMagasin().end(),
                                       [&](const CodeLibelle& t) { return t.code == choix->type; });
    auto* type = new ChoixSaisie(traduire(QStringLiteral("Type")), typesMagasin(),
                                 typeConnu ? choix->type : QStringLiteral("supermarche"));
    type->siChoisi([choix](const QString& c) { choix->type = c; });
    QList<CodeLibelle> symboles;
    // The symbol is both code and label, since a store refers to its currency by symbol.
    for (const FicheDevise& d : devises_)
        symboles.append({d.symbole, d.symbole});
    auto* devise = new ChoixSaisie(traduire(QStringLiteral("Devise *")), symboles, choix->devise);
    devise->definirSiAucunChoix(QStringLiteral("Créez d'abord une devise dans l'onglet Devises."));
    devise->siChoisi([choix](const QString& c) { choix->devise = c; });
    type->setObjectName(QStringLiteral("type"));
    devise->setObjectName(QStringLiteral("devise"));
    auto* stock = interrupteur(QStringLiteral("Gestion de stock"), choix->gestionStock,
                               [choix](bool coche) { choix->gestionStock = coche; });
    auto* entete = champSaisie(QStringLiteral("Entête du ticket"), texteOuVide(&Magasin::entete), {.lignes = 2, .colonne = QStringLiteral("magasins.entete")});
    auto* pied = champSaisie(QStringLiteral("Pied de page du ticket"), texteOuVide(&Magasin::piedPage), {.lignes = 2, .colonne = QStringLiteral("magasins.piedPage")});
    auto* information = champSaisie(QStringLiteral("Informations"), texteOuVide(&Magasin::information), {.lignes = 2, .colonne = QStringLiteral("magasins.information")});

    dialogue->ajouter(rangee({code, nom}, {1, 2}));
    dialogue->ajouter(rangee({email, telephone}));
    dialogue->ajouter(adresse);
    dialogue->ajouter(rangee({type, devise}));
    dialogue->ajouter(stock);
    dialogue->ajouter(entete);
    dialogue->ajouter(pied);
    dialogue->ajouter(information);
    // The capture by value copies the optional store itself, although the parameter is a
    // reference, so the closure stays valid after this function returns. It reads the widgets and
    // then returns a job holding only values, which needs neither the dialog nor the tab when it
    // runs.
    ouvrirSaisie(dialogue, [=, this]() -> std::function<QString()> {
        SaisieMagasin s;
        s.code = code->texte();
        s.nom = nom->texte();
        s.email = email->texte();
        s.telephone = telephone->texte();
        s.adresse = adresse->texte();
        s.entete = entete->texte();
        s.piedPage = pied->texte();
        s.information = information->texte();
        s.type = choix->type;
        s.devise = choix->devise;
        s.gestionStock = choix->gestionStock;
        // An edit passes the store as it was when the dialog opened along with the new entries; a
        // creation has only the entries.
        if (magasin)
            return [service = service_, m = *magasin, s]() mutable { return service.modifierMagasin(m, s); };
        return [service = service_, s]() mutable { return service.creerMagasin(s); };
    });
}
