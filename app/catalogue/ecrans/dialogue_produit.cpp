/*
 * Builds the product form, checks what was typed and passes a SaisieProduit to the caller's save
 * function on a worker thread. The constructor registers the text fields in champs_ by key; price
 * calculation, labels that depend on the type, validation and error display find them again
 * through that map. Measure choices arrive later, while familleUnite_ and uniteCourante_ already
 * hold the selection. On save, saisie() reads the form, enregistrerFormulaireProduit() refuses or
 * sends it, and definirErreur() shows a refusal beside its field. The database is held by
 * reference, so it must outlive the dialog.
 */
#include "catalogue/ecrans/dialogue_produit.h"
#include "core/donnees/lecture_valeurs.h"

#include "kit/texte_nombre_champ.h"
#include "core/donnees/async.h"
#include "core/valeurs/arrondi.h"
#include "core/valeurs/contexte_devises.h"
#include "core/donnees/dossier_fichiers.h"
#include "core/donnees/erreur_metier.h"
#include "core/langue/traduction.h"
#include "core/session/etat_session.h"
#include "kit/creations_en_place.h"
#include "kit/composants/boutons.h"
#include "kit/composants/champs_saisie.h"
#include "kit/composants/dialogue_saisie.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/indication_liste_vide.h"
#include "kit/documents/image_stockee.h"
#include "kit/composants/style_application.h"
#include "kit/composants/boutons.h"
#include "kit/composants/champs_saisie.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Each string is both the stored code and the key given to traduire() for its label, so renaming
// one changes the saved data as well as the display.
const QStringList typesProduit{QStringLiteral("Simple"), QStringLiteral("Plat"), QStringLiteral("Menu"), QStringLiteral("Composant")};
// Paired by position with libellesUnivers in the constructor: a code added or moved here needs its
// label at the same index there, or at(i) gives the wrong label or runs out of range.
const QStringList universVente{QStringLiteral("supermarche"), QStringLiteral("restaurant"), QStringLiteral("mixte")};
// The amount fields, in the order they are checked.
const QStringList champsNombres{QStringLiteral("prixachatht"), QStringLiteral("prixachatttc"), QStringLiteral("tva"),
                                QStringLiteral("prixdeventeht"), QStringLiteral("prixdeventettc"), QStringLiteral("prixsurplus"),
                                QStringLiteral("reduction"), QStringLiteral("quantiteseuil"), QStringLiteral("quantitealerte"),
                                QStringLiteral("quantiteinitiale")};

// The block has no parent until a layout takes it. Callers may add more widgets under the field
// through its layout(), as the category block does with its hint, button and refusal.
QWidget* avecLibelle(const QString& libelle, QWidget* champ)
{
    auto* w = new QWidget();
    auto* c = new QVBoxLayout(w);
    c->setContentsMargins(0, 0, 0, 0);
    c->setSpacing(4);
    auto* l = new QLabel(libelle);
    l->setBuddy(champ);
    c->addWidget(l);
    c->addWidget(champ);
    return w;
}

// Serves twice: as the hint under an empty category list, and as the refusal when saving while
// that list has no entry.
const QString aucuneCategorie = QStringLiteral("Aucune catégorie : créez-en une dans Produits → Catégories.");
const QString aucuneMesure = QStringLiteral("Aucune unité de mesure : créez-en dans Produits → Familles et unités.");

} // namespace

// The rate is a percentage: 1250 at 18 gives 1250 × 1.18 = 1475. When the base currency states no
// number of decimals, the result is rounded to a whole unit.
double prixTtcDepuisHt(double ht, double tauxTva)
{
    const std::optional<int> decimales = ContexteDevises::instance().deviseBase().decimales;
    return arrondir(ht * (1 + tauxTva / 100), decimales.value_or(0));
}

double prixHtDepuisTtc(double ttc, double tauxTva)
{
    // HT is kept to the cent, as its column holds it.
    const double facteur = 1 + tauxTva / 100;
    // 1000 at 18 gives 1000 / 1.18 = 847.457…, kept as 847.46. A rate of -100 or lower makes the
    // factor zero or negative; the price is then returned undivided, which avoids a division by
    // zero.
    return arrondir(facteur > 0 ? ttc / facteur : ttc, 2);
}

QString formaterNombreChamp(const std::optional<double>& valeur)
{
    return texteNombreChamp(valeur);
}

// Adds one condition to lireDecimalTape(): the number must be finite, so an infinity or a NaN
// never reaches the price calculations or the SaisieProduit. An empty field and an unreadable one
// both give nothing; callers that must tell them apart test the text first.
std::optional<double> lireNombreChamp(const QString& texte)
{
    const std::optional<double> v = lireDecimalTape(texte);
    if (!v || !std::isfinite(*v))
        return std::nullopt;
    return v;
}

// With a produit the form edits, without one it creates; that choice sets the title, the initial
// values, the initial quantity field and the default measure. Order matters: the fields must exist
// before calculerTtc() and appliquerType(), which look them up in champs_ without a null check,
// and the measure choices are requested last because their answer fills lists made earlier.
FormulaireProduit::FormulaireProduit(QWidget* parent, const QList<Categorie>& categories, const QList<ChoixFournisseur>& fournisseurs,
                                     std::function<QString()> genererCodeBarre, const std::optional<Produit>& produit,
                                     Enregistrement enregistrer, BaseDonnees& base)
    : DialogueAlerte(parent), base_(base), produit_(produit), generer_(std::move(genererCodeBarre)), enregistrer_(std::move(enregistrer))
{
    setObjectName(QStringLiteral("formulaireProduit"));
    setMinimumWidth(720);
    definirTitre(traduire(produit ? QStringLiteral("Modifier le produit") : QStringLiteral("Nouveau produit")));
    // Copied before the measure choices are requested, so saisie() still returns the product's own
    // type and unit if that loading is not finished or fails.
    if (produit) {
        familleUnite_ = produit->familleUnite;
        uniteCourante_ = produit->unite;
    }
    auto* corps = new QWidget();
    auto* grille = new QGridLayout(corps);
    grille->setHorizontalSpacing(12);
    grille->setVerticalSpacing(14);
    int ligne = 0;
    // At the top of its row: a hint under one field never pushes its neighbour's label down.
    auto ajouter = [&](QWidget* w, int colonne = 0, int etendue = 1) {
        grille->addWidget(w, ligne, colonne, 1, etendue, Qt::AlignTop);
        // A widget that reaches the second column closes the row: column 0 with span 1 gives 1 and
        // stays, column 1 gives 2 and moves on, and so does column 0 with span 2. A left field
        // therefore needs a right neighbour, or the next left field would land in the same cell.
        if (colonne + etendue >= 2)
            ++ligne;
    };
    // The key becomes the object name and the entry in champs_, so it must be unique: a second
    // field with the same key would replace the first in the map. Each key of champsNombres needs
    // a field made here, since saisie() uses the pointer it finds without testing it.
    auto texte = [&](const QString& cle, const QString& libelle, const QString& valeur, bool numerique = false) {
        auto* c = champSaisie(libelle, valeur, {.numerique = numerique, .focus = cle == QStringLiteral("libelle")});
        c->setObjectName(cle);
        champs_.insert(cle, c);
        return c;
    };

    // Picture.
    auto* image = new QWidget();
    auto* ligneImage = new QHBoxLayout(image);
    ligneImage->setContentsMargins(0, 0, 0, 0);
    vignette_ = new QLabel();
    vignette_->setFixedSize(84, 84);
    vignette_->setFrameShape(QFrame::StyledPanel);
    vignette_->setAlignment(Qt::AlignCenter);
    // The stored picture is a child widget laid over the label, not the label's pixmap. That is
    // why choisirImage() hides the label's child widgets before it shows a new picture.
    if (produit && produit->image) {
        auto* stockee = new ImageStockee(*produit->image, dossierFichiers(), vignette_);
        stockee->definirIconeRemplacement(iconeKit(IconeKit::Fichier));
        stockee->setGeometry(0, 0, 84, 84);
    } else {
        vignette_->setPixmap(iconeKit(IconeKit::Fichier).pixmap(40, 40));
    }
    boutonImage_ = bouton(traduire(produit && produit->image ? QStringLiteral("Changer l'image") : QStringLiteral("Choisir une image")),
                          RoleBouton::Contour, [this] { choisirImage(); });
    boutonImage_->setObjectName(QStringLiteral("boutonImage"));
    ligneImage->addWidget(vignette_);
    auto* colonneImage = new QVBoxLayout();
    colonneImage->addWidget(boutonImage_);
    colonneImage->addWidget(new QLabel(traduire(QStringLiteral("jpg ou png, 2 Mo maximum"))));
    ligneImage->addLayout(colonneImage);
    ligneImage->addStretch(1);
    ajouter(image, 0, 2);

    ajouter(texte(QStringLiteral("libelle"), traduire(QStringLiteral("Libellé *")), produit ? produit->libelle : QString()), 0, 2);

    // Measure type and unit, once their choices are loaded.
    blocMesures_ = new QWidget();
    auto* colonneMesures = new QVBoxLayout(blocMesures_);
    colonneMesures->setContentsMargins(0, 0, 0, 0);
    auto* ligneMesures = new QHBoxLayout();
    colonneMesures->addLayout(ligneMesures);
    typeMesure_ = new QComboBox();
    typeMesure_->setObjectName(QStringLiteral("typeMesure"));
    unite_ = new QComboBox();
    unite_->setObjectName(QStringLiteral("unite"));
    ligneMesures->addWidget(avecLibelle(traduire(QStringLiteral("Type de mesure")), typeMesure_));
    ligneMesures->addWidget(avecLibelle(traduire(QStringLiteral("Unité de mesure")), unite_));
    // Hidden until the choices arrive, so nobody can pick from lists that are still empty; a
    // failed load leaves it hidden.
    blocMesures_->hide();
    ajouter(blocMesures_, 0, 2);

    type_ = new QComboBox();
    type_->setObjectName(QStringLiteral("type"));
    for (const QString& t : typesProduit)
        type_->addItem(traduire(t), t);
    // findData() gives -1 for a code that is not in the list, which would leave no selection and
    // make saisie() read an empty type. A missing or unknown type is therefore replaced by Simple
    // before the lookup.
    type_->setCurrentIndex(type_->findData(produit && produit->typeProduit && typesProduit.contains(*produit->typeProduit) ? *produit->typeProduit
                                                                                                       : QStringLiteral("Simple")));
    ajouter(avecLibelle(traduire(QStringLiteral("Type *")), type_));
    univers_ = new QComboBox();
    univers_->setObjectName(QStringLiteral("univers"));
    // The stored codes, shown through their labels.
    const QStringList libellesUnivers{QStringLiteral("Supermarché"), QStringLiteral("Restaurant"), QStringLiteral("Mixte")};
    for (qsizetype i = 0; i < universVente.size(); ++i)
        univers_->addItem(traduire(libellesUnivers.at(i)), universVente.at(i));
    univers_->setCurrentIndex(univers_->findData(produit && produit->universVente && universVente.contains(*produit->universVente)
                                                     ? *produit->universVente
                                                     : QStringLiteral("supermarche")));
    ajouter(avecLibelle(traduire(QStringLiteral("Univers de vente")), univers_), 1);

    auto* code = texte(QStringLiteral("codebarre"), traduire(QStringLiteral("Code-barres")), produit ? produit->codeBarre.value_or(QString()) : QString());
    code->ligne()->setPlaceholderText(traduire(QStringLiteral("Vide : un code-barres est généré à l'enregistrement")));
    auto* generer = new QToolButton();
    generer->setObjectName(QStringLiteral("genererCodeBarre"));
    generer->setIcon(iconeKit(IconeKit::Actualiser));
    generer->setToolTip(traduire(QStringLiteral("Générer un code-barres")));
    connect(generer, &QToolButton::clicked, this, [this, code] {
        // The generator runs through executerAsync() and its result replaces the text of the
        // field. A failure leaves the field as it was, and an empty one can still be saved.
        executerAsync(this, generer_, [code](const QString& c) { code->definirTexte(c); }, [](std::exception_ptr) {});
    });
    auto* ligneCode = new QWidget();
    auto* lc = new QHBoxLayout(ligneCode);
    lc->setContentsMargins(0, 0, 0, 0);
    lc->addWidget(code, 1);
    lc->addWidget(generer, 0, Qt::AlignBottom);
    ajouter(ligneCode, 0, 2);

    categorie_ = new QComboBox();
    categorie_->setObjectName(QStringLiteral("categorie"));
    for (const Categorie& c : categories)
        categorie_->addItem(c.libelleCategorie, c.codeCategorie);
    // A new product takes the only category there is.
    categorie_->setCurrentIndex(produit && produit->codeCategorie ? categorie_->findData(*produit->codeCategorie)
                                : !produit && categories.size() == 1 ? 0 : -1);
    auto* blocCategorie = avecLibelle(traduire(QStringLiteral("Catégorie *")), categorie_);
    // The hint and the creation button are made only when the list comes in empty. Otherwise both
    // pointers stay null, which is why the other methods test them before use.
    if (categories.isEmpty()) {
        blocCategorie->layout()->addWidget(
            indicationCategorie_ = indicationListeVide(categorie_, QStringLiteral("Aucune catégorie"), aucuneCategorie));
        // Created in place, the form kept as typed.
        if (aLeDroitCourant(QStringLiteral("products.categories"))) {
            creerCategorie_ = bouton(traduire(QStringLiteral("Nouvelle catégorie")), RoleBouton::Texte, [this] { ouvrirNouvelleCategorie(); },
                                     iconeKit(IconeKit::Ajouter));
            creerCategorie_->setObjectName(QStringLiteral("nouvelleCategorie"));
            blocCategorie->layout()->addWidget(creerCategorie_);
        }
    }
    refusCategorie_ = messageRefus(blocCategorie);
    blocCategorie->layout()->addWidget(refusCategorie_);
    ajouter(blocCategorie);
    fournisseur_ = new QComboBox();
    fournisseur_->addItem(QStringLiteral("—"));
    for (const ChoixFournisseur& f : fournisseurs)
        fournisseur_->addItem(f.nom, f.idFour);
    // Row 0 is the "—" entry and stands for no supplier. max() turns the -1 of a supplier that is
    // not in the list into that row, so the list never shows a blank selection.
    fournisseur_->setCurrentIndex(produit && produit->fournisseurId ? std::max(0, fournisseur_->findData(*produit->fournisseurId)) : 0);
    ajouter(avecLibelle(traduire(QStringLiteral("Fournisseur")), fournisseur_), 1);

    const QString devise = QStringLiteral(" (") + ContexteDevises::instance().codeBase() + u')';
    auto valeur = [&](auto membre) { return produit ? formaterNombreChamp((*produit).*membre) : QString(); };
    ajouter(texte(QStringLiteral("prixachatht"), QStringLiteral("Prix d'achat HT") + devise, produit ? formaterNombreChamp(produit->prixAchatHt) : QString(), true));
    ajouter(texte(QStringLiteral("prixachatttc"), QStringLiteral("Prix d'achat TTC") + devise, produit ? formaterNombreChamp(produit->prixAchatTtc) : QString(), true), 1);
    ajouter(texte(QStringLiteral("tva"), QStringLiteral("TVA (%)"), valeur(&Produit::tva), true));
    // An empty widget fills the right cell beside the VAT, so that the row is closed and the sale
    // prices start on a new one.
    ajouter(new QWidget(), 1);
    ajouter(texte(QStringLiteral("prixdeventeht"), QStringLiteral("Prix de vente HT *") + devise, produit ? formaterNombreChamp(produit->prixVenteHt) : QString(), true));
    ajouter(texte(QStringLiteral("prixdeventettc"), QStringLiteral("Prix de vente TTC *") + devise, produit ? formaterNombreChamp(produit->prixVenteTtc) : QString(), true), 1);
    ajouter(texte(QStringLiteral("prixsurplus"), traduire(QStringLiteral("Prix surplus")), valeur(&Produit::prixSurplus), true));
    ajouter(texte(QStringLiteral("reduction"), traduire(QStringLiteral("Réduction")), valeur(&Produit::reduction), true), 1);
    ajouter(texte(QStringLiteral("quantiteseuil"), traduire(QStringLiteral("Seuil")), valeur(&Produit::quantiteSeuil), true));
    ajouter(texte(QStringLiteral("quantitealerte"), traduire(QStringLiteral("Alerte")), valeur(&Produit::quantiteAlerte), true), 1);
    auto* initiale = texte(QStringLiteral("quantiteinitiale"), traduire(QStringLiteral("Quantité initiale")), QStringLiteral("0"), true);
    // When editing, the field is hidden but still exists with the text "0": the number check
    // passes and its key can still be looked up. saisie() then leaves quantiteInitiale unset.
    initiale->setVisible(!produit);
    ajouter(initiale);
    auto* preparation = texte(QStringLiteral("preparation"), traduire(QStringLiteral("Préparation (min)")),
                              produit && produit->tempsPreparationMinutes ? QString::number(*produit->tempsPreparationMinutes) : QString());
    ajouter(preparation, 1);
    gestionStock_ = interrupteur(traduire(QStringLiteral("Gérer le stock")), produit ? produit->gestionStock : true);
    ajouter(gestionStock_, 0, 2);
    erreur_ = new QLabel();
    erreur_->setObjectName(QStringLiteral("erreur"));
    erreur_->setWordWrap(true);
    erreur_->setStyleSheet(QStringLiteral("color: %1;").arg(couleurErreur().name()));
    erreur_->hide();
    ajouter(erreur_, 0, 2);

    defilement_ = new QScrollArea();
    defilement_->setWidgetResizable(true);
    defilement_->setFrameShape(QFrame::NoFrame);
    defilement_->setWidget(corps);
    corps->setMinimumWidth(620);
    defilement_->setMinimumSize(660, 520);
    definirContenu(defilement_);
    // Must come after the price and VAT fields are created, because calculerTtc() takes their line
    // edits from champs_ straight away.
    calculerTtc(QStringLiteral("prixachatht"), QStringLiteral("prixachatttc"));
    calculerTtc(QStringLiteral("prixdeventeht"), QStringLiteral("prixdeventettc"));

    auto* annuler = bouton(traduire(QStringLiteral("Annuler")), RoleBouton::Texte, [this] { reject(); });
    enregistrerBouton_ = bouton(traduire(QStringLiteral("Enregistrer")), RoleBouton::Plein, [this] { enregistrerFormulaireProduit(); });
    enregistrerBouton_->setObjectName(QStringLiteral("enregistrer"));
    definirActions({annuler, enregistrerBouton_});

    // Connected after the list has been filled, so the initial selection triggers nothing; the
    // direct call to appliquerType() below sets the first state.
    connect(type_, &QComboBox::currentTextChanged, this, [this] { appliquerType(); });
    // activated comes from a choice by the user only. Filling the lists with clear(), addItem() or
    // setCurrentIndex() therefore does not overwrite familleUnite_ or uniteCourante_, which are
    // the values that get saved.
    connect(typeMesure_, &QComboBox::activated, this, [this] {
        familleUnite_ = typeMesure_->currentIndex() > 0 ? std::optional(typeMesure_->currentText()) : std::nullopt;
        remplirUnites();
    });
    connect(unite_, &QComboBox::activated, this, [this] {
        uniteCourante_ = unite_->currentIndex() > 0 ? std::optional(unite_->currentText()) : std::nullopt;
    });
    appliquerType();

    ServiceReferentielsProduit referentiels(base);
    executerAsync(
        this, [referentiels, t = familleUnite_, u = uniteCourante_]() mutable { return referentiels.chargerChoixUnites(t, u); },
        [this](QList<ChoixTypeMesure> choix) {
            choixMesures_ = std::move(choix);
            // Only a new product takes a default, from the first type marked as such. It is set
            // before the lists are filled, so that they open on it; an edited product keeps its
            // own measure, even when it has none.
            if (!produit_)
                for (const ChoixTypeMesure& c : choixMesures_)
                    if (c.estDefaut) {
                        familleUnite_ = c.type;
                        uniteCourante_ = c.uniteDefaut;
                        break;
                    }
            typeMesure_->clear();
            typeMesure_->addItem(QStringLiteral("—"));
            for (const ChoixTypeMesure& c : choixMesures_)
                typeMesure_->addItem(c.type);
            // An unknown type gives -1 from findText(), raised to 0 so that the "—" row is shown.
            // remplirUnites() has to follow, since the units depend on familleUnite_.
            typeMesure_->setCurrentIndex(familleUnite_ ? std::max(0, typeMesure_->findText(*familleUnite_)) : 0);
            remplirUnites();
            // No measure yet: the fields show, with where to create them.
            if (choixMesures_.isEmpty() && !blocMesures_->findChild<QLabel*>(QStringLiteral("typeMesureVide"))) {
                static_cast<QVBoxLayout*>(blocMesures_->layout())
                    ->addWidget(indicationListeVide(typeMesure_, QStringLiteral("Aucun type de mesure"), aucuneMesure));
                unite_->setEnabled(false);
            }
            blocMesures_->show();
            Q_EMIT choixUnitesCharges();
        },
        [this](std::exception_ptr) { Q_EMIT choixUnitesCharges(); });
}

// Gives null for a name that is not a key of champs_.
ChampSaisie* FormulaireProduit::champ(const QString& nom) const
{
    return champs_.value(nom);
}

QString FormulaireProduit::erreur() const
{
    // refusAffiche_ keeps pointing at the last label used even after it is hidden, so visibility
    // decides whether there is an error. It also makes the answer empty while the dialog itself is
    // not shown.
    return refusAffiche_ && refusAffiche_->isVisible() ? refusAffiche_->text() : QString();
}

// Links one HT/TTC pair to the shared VAT field. With a VAT of 18, typing HT 1000 gives TTC 1180;
// changing the VAT to 10 then gives TTC 1100, because HT leads. Had TTC 1180 been typed last, the
// same change would keep it and set HT to 1072.73.
void FormulaireProduit::calculerTtc(const QString& cleHt, const QString& cleTtc)
{
    // The price typed last leads, the other follows it and the VAT: a pair never disagrees.
    QLineEdit* ht = champs_.value(cleHt)->ligne();
    QLineEdit* tva = champs_.value(QStringLiteral("tva"))->ligne();
    QLineEdit* ttc = champs_.value(cleTtc)->ligne();
    enum class Meneur { aucun, ht, ttc };
    // Held by a shared pointer because the handlers are separate copies of the lambdas and outlive
    // this call: all must see the same leader.
    auto meneur = std::make_shared<Meneur>(Meneur::aucun);
    auto recalculer = [ht, tva, ttc, meneur] {
        // Until a price of the pair is typed, editing the VAT changes neither of them, so opening
        // a product and touching only its VAT keeps the stored prices.
        if (*meneur == Meneur::aucun)
            return;
        const bool depuisHt = *meneur == Meneur::ht;
        const std::optional<double> prix = lireNombreChamp((depuisHt ? ht : ttc)->text());
        // An empty or unreadable VAT counts as 0 here, which makes both prices follow each other
        // at the same amount apart from rounding.
        const double taux = lireNombreChamp(tva->text()).value_or(0);
        QLineEdit* suiveur = depuisHt ? ttc : ht;
        if (!prix)
            suiveur->clear();
        else
            suiveur->setText(formaterNombreChamp(depuisHt ? prixTtcDepuisHt(*prix, taux) : prixHtDepuisTtc(*prix, taux)));
    };
    // textEdited fires for typing but not for setText(). With textChanged, writing the follower
    // would make it the leader and start the calculation again in the other direction.
    connect(ht, &QLineEdit::textEdited, this, [meneur, recalculer] {
        *meneur = Meneur::ht;
        recalculer();
    });
    connect(ttc, &QLineEdit::textEdited, this, [meneur, recalculer] {
        *meneur = Meneur::ttc;
        recalculer();
    });
    connect(tva, &QLineEdit::textEdited, this, recalculer);
}

void FormulaireProduit::appliquerType()
{
    // Tests the stored code and not the shown text, so the result does not depend on the language.
    const QString type = type_->currentData().toString();
    const bool plat = type == QStringLiteral("Plat") || type == QStringLiteral("Menu");
    const QString devise = QStringLiteral(" (") + ContexteDevises::instance().codeBase() + u')';
    champs_.value(QStringLiteral("prixachatht"))->definirLibelle(QStringLiteral("Prix d'achat HT") + (plat ? QString() : QStringLiteral(" *")) + devise);
    champs_.value(QStringLiteral("prixachatttc"))->definirLibelle(QStringLiteral("Prix d'achat TTC") + (plat ? QString() : QStringLiteral(" *")) + devise);
    champs_.value(QStringLiteral("preparation"))->setVisible(plat);
}

// Rebuilds the unit list for the current type. Without a type, or with one that is not among the
// choices, only the "—" row remains.
void FormulaireProduit::remplirUnites()
{
    QStringList unites;
    for (const ChoixTypeMesure& c : choixMesures_)
        if (familleUnite_ && c.type == *familleUnite_)
            unites = c.unites;
    // A unit that the type does not offer is dropped: going from a type with kg and g to one with
    // only L clears "kg". This precedes the final selection, so findText() there looks for a unit
    // known to be in the list.
    if (uniteCourante_ && !unites.contains(*uniteCourante_))
        uniteCourante_.reset();
    unite_->clear();
    unite_->addItem(QStringLiteral("—"));
    unite_->addItems(unites);
    unite_->setCurrentIndex(uniteCourante_ ? unite_->findText(*uniteCourante_) : 0);
}

void FormulaireProduit::choisirImage()
{
    const QString chemin = QFileDialog::getOpenFileName(this, traduire(QStringLiteral("Choisir une image")), QString(),
                                                        QStringLiteral("Images (*.jpg *.jpeg *.png)"));
    // An empty path means the file dialog was cancelled; the earlier picture stays.
    if (chemin.isEmpty())
        return;
    image_ = chemin;
    const QPixmap p(chemin);
    for (QObject* o : vignette_->children())
        if (auto* w = qobject_cast<QWidget*>(o))
            w->hide();
    // The picture is scaled to cover the square, not to fit inside it: 400 × 200 becomes 168 × 84,
    // and the 84 × 84 label shows a part of it. A file that cannot be read as a picture shows the
    // file icon.
    vignette_->setPixmap(p.isNull() ? iconeKit(IconeKit::Fichier).pixmap(40, 40) : p.scaled(84, 84, Qt::KeepAspectRatioByExpanding));
    boutonImage_->setText(traduire(QStringLiteral("Changer l'image")));
}

// An empty text only clears: earlier messages are hidden before anything else, so one refusal
// shows at a time. With a field, the message goes to that field's own label; with no field, or one
// that matches none, it goes to erreur_.
void FormulaireProduit::definirErreur(const QString& texte, QWidget* champ)
{
    // The refusal shows under its field, scrolled into view, with the focus; else at the foot.
    erreur_->hide();
    refusCategorie_->hide();
    for (ChampSaisie* c : std::as_const(champs_))
        c->message()->hide();
    if (texte.isEmpty())
        return;
    QLabel* cible = erreur_;
    if (champ == categorie_) {
        cible = refusCategorie_;
    } else {
        for (ChampSaisie* c : std::as_const(champs_))
            if (c->saisie() == champ)
                cible = c->message();
    }
    cible->setText(traduire(texte));
    cible->show();
    refusAffiche_ = cible;
    // The refusal of an empty list repeats its hint: one of them shows.
    if (indicationCategorie_)
        indicationCategorie_->setVisible(cible != refusCategorie_);
    defilement_->ensureWidgetVisible(champ ? champ : cible);
    if (champ)
        champ->setFocus(Qt::OtherFocusReason);
}

// Returns nothing when a filled number field cannot be read. Missing mandatory values are not
// refused here: an empty label or category comes back as an empty string, and an empty sale price
// as 0, for enregistrerFormulaireProduit() to test.
std::optional<SaisieProduit> FormulaireProduit::saisie() const
{
    for (const QString& c : champsNombres)
        if (!champs_.value(c)->texte().trimmed().isEmpty() && !lireNombreChamp(champs_.value(c)->texte()))
            return std::nullopt;
    const QString preparation = champs_.value(QStringLiteral("preparation"))->texte().trimmed();
    // Whole minutes with an optional sign and at most nine digits, so toLongLong() below cannot
    // overflow: "15" passes, "1.5" and "10 min" do not.
    static const QRegularExpression entier(QStringLiteral("^[+-]?\\d{1,9}$"));
    if (!preparation.isEmpty() && !entier.match(preparation).hasMatch())
        return std::nullopt;
    SaisieProduit s;
    const QString code = champs_.value(QStringLiteral("codebarre"))->texte().trimmed();
    s.codeBarre = code.isEmpty() ? std::nullopt : std::optional(code);
    s.libelle = champs_.value(QStringLiteral("libelle"))->texte().trimmed();
    s.typeProduit = type_->currentData().toString();
    s.codeCategorie = categorie_->currentIndex() >= 0 ? categorie_->currentData().toString() : QString();
    // Row 0, the "—" entry, holds no supplier id, so fournisseurId is set only from row 1 on.
    if (fournisseur_->currentIndex() > 0)
        s.fournisseurId = fournisseur_->currentData().toLongLong();
    s.universVente = univers_->currentData().toString();
    // Unreadable texts were refused above, so an empty result here can only mean an empty field.
    auto n = [&](const char* c) { return lireNombreChamp(champs_.value(QString::fromLatin1(c))->texte()); };
    s.prixAchatHt = n("prixachatht");
    s.prixAchatTtc = n("prixachatttc");
    s.tva = n("tva");
    s.prixVenteHt = n("prixdeventeht").value_or(0);
    s.prixVenteTtc = n("prixdeventettc").value_or(0);
    s.prixSurplus = n("prixsurplus");
    s.reduction = n("reduction");
    s.quantiteSeuil = n("quantiteseuil");
    s.quantiteAlerte = n("quantitealerte");
    if (!produit_)
        s.quantiteInitiale = n("quantiteinitiale");
    s.gestionStock = gestionStock_->isChecked();
    if (!preparation.isEmpty())
        s.tempsPreparation = preparation.toLongLong();
    s.imageSource = image_;
    s.familleUnite = familleUnite_;
    s.unite = uniteCourante_;
    return s;
}

// Opens a small dialog that saves a category, then reloads the list of this form without touching
// the other fields.
void FormulaireProduit::ouvrirNouvelleCategorie()
{
    auto* d = new DialogueSaisie(QStringLiteral("Nouvelle catégorie"), 380, this);
    d->setObjectName(QStringLiteral("dialogueNouvelleCategorie"));
    auto* libelle = champSaisie(traduire(QStringLiteral("Libellé *")), {}, {.focus = true});
    d->ajouter(libelle);
    d->ouvrirEnregistrement(
        [this, libelle]() -> std::function<QString()> {
            // The field is read when this function is built, and the returned one carries only the
            // text and the database pointer, so the saving itself does not touch a widget.
            return [base = &base_, l = libelle->texte().trimmed()] {
                return ServiceProduits(*base).ajouterCategorie(l, std::nullopt);
            };
        },
        [this, nom = QPointer<ChampSaisie>(libelle)] {
            // The QPointer turns null if the field has been destroyed by then; the list is still
            // reloaded, with an empty label to look for.
            const QString choisie = nom ? nom->texte().trimmed() : QString();
            CreationsEnPlace::instance().annoncer(QStringLiteral("categories"));
            executerAsync(this, [base = &base_] { return ServiceProduits(*base).listerCategories(); },
                          [this, choisie](const QList<Categorie>& categories) { remplirCategories(categories, choisie); },
                          [](std::exception_ptr) {});
        });
}

void FormulaireProduit::remplirCategories(const QList<Categorie>& categories, const QString& choisie)
{
    categorie_->clear();
    for (const Categorie& c : categories)
        categorie_->addItem(c.libelleCategorie, c.codeCategorie);
    // The new category is found by its exact label, since the list is the only thing reloaded. If
    // no entry matches, the index is -1 and the user has to choose.
    categorie_->setCurrentIndex(categorie_->findText(choisie));
    if (categories.isEmpty())
        return;
    if (indicationCategorie_)
        indicationCategorie_->hide();
    if (creerCategorie_)
        creerCategorie_->hide();
    refusCategorie_->hide();
    categorie_->setFocus(Qt::OtherFocusReason);
}

// Call it only after saisie() has returned nothing. It repeats the same test in the same order; if
// all the fields of champsNombres pass, the preparation time is the one left to blame.
QWidget* FormulaireProduit::premierNombreInvalide() const
{
    for (const QString& c : champsNombres)
        if (!champs_.value(c)->texte().trimmed().isEmpty() && !lireNombreChamp(champs_.value(c)->texte()))
            return champs_.value(c)->saisie();
    return champs_.value(QStringLiteral("preparation"))->saisie();
}

QString FormulaireProduit::enregistrerFormulaireProduit()
{
    // A second call while a save is running does nothing, so one click too many cannot send the
    // product twice.
    if (occupe_)
        return {};
    const std::optional<SaisieProduit> s = saisie();
    QString refus;
    QWidget* champ = nullptr;
    // Unreadable numbers come first because without a SaisieProduit there is nothing else to test.
    // The first failing check decides the message and the field, so the user sees one refusal at a
    // time.
    if (!s) {
        refus = QStringLiteral("Un champ numérique contient une valeur invalide.");
        champ = premierNombreInvalide();
    } else if (s->libelle.isEmpty()) {
        refus = QStringLiteral("Le libellé est obligatoire.");
        champ = champs_.value(QStringLiteral("libelle"))->saisie();
    } else if (s->codeCategorie.isEmpty()) {
        refus = categorie_->count() == 0 ? aucuneCategorie : QStringLiteral("Choisissez une catégorie.");
        champ = categorie_;
    } else if (champs_.value(QStringLiteral("prixdeventeht"))->texte().trimmed().isEmpty()
               || champs_.value(QStringLiteral("prixdeventettc"))->texte().trimmed().isEmpty()) {
        refus = QStringLiteral("Les prix de vente HT et TTC sont obligatoires.");
        champ = champs_.value(QStringLiteral("prixdeventeht"))->saisie();
    }
    if (!refus.isEmpty()) {
        definirErreur(refus, champ);
        return refus;
    }
    definirErreur(QString());
    occupe_ = true;
    enregistrerBouton_->setEnabled(false);
    executerAsync(
        this, [action = enregistrer_, saisie = *s] { return action(saisie); },
        [this](const QString& message) {
            occupe_ = false;
            Q_EMIT enregistre(message);
            accept();
        },
        [this](std::exception_ptr e) {
            // The form becomes usable again with its text intact, so the user can correct it and
            // retry. No field is named, so the message goes to the foot of the form.
            occupe_ = false;
            enregistrerBouton_->setEnabled(true);
            definirErreur(texteErreur(e));
        });
    return {};
}
