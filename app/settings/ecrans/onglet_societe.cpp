/*
 * Reads the company record and the three lists its choices need, shows them as a form, and writes
 * the edited values back. The constructor registers the read and starts it; the loaded values land
 * in members, and construireContenu builds the fields from them. Text fields keep their own text
 * until enregistrer collects it by key, while the four choices write their selection into members
 * as soon as it changes. The keys in champs_, in the label list and in enregistrer must therefore
 * stay the same.
 */
#include "settings/ecrans/onglet_societe.h"

#include "core/langue/traduction.h"
#include "kit/code_libelle.h"
#include "kit/composants/icones_kit.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Carries the results of the four reads as one value, so that they reach the tab together. societe
// is empty when no company is stored.
struct DonneesSociete {
    QList<PaireIdLibelle> secteurs, pays, modeles;
    std::optional<Societe> societe;
};

// An absent value and an empty one look the same in the form, since both give an empty text.
QString valeur(const std::optional<QString>& v) { return v.value_or(QString()); }

// The items of a choice: "—" (no value) first when `aucun`.
QList<CodeLibelle> elements(const QList<PaireIdLibelle>& paires, bool aucun)
{
    QList<CodeLibelle> r;
    if (aucun)
        r.append({QString(), QStringLiteral("—")});
    // The database id becomes the item's code as decimal text, so id 7 gives "7"; id() below
    // reverses this when an item is chosen.
    for (const PaireIdLibelle& p : paires)
        r.append({QString::number(p.id), p.libelle});
    return r;
}

// Finds the code to preselect. With an id of 7 it is "7". Without an id it is the empty code of
// the "—" item when the list has one (aucun), else no code at all, because an empty one would
// match no item.
std::optional<QString> code(const std::optional<qint64>& id, bool aucun)
{
    if (id)
        return QString::number(*id);
    return aucun ? std::optional<QString>(QString()) : std::nullopt;
}

// Inverse of the codes made by elements(): "7" gives 7, and the empty code of "—" gives no id, so
// choosing "—" clears the value.
std::optional<qint64> id(const QString& code)
{
    if (code.isEmpty())
        return std::nullopt;
    return code.toLongLong();
}

} // namespace

OngletSociete::OngletSociete(bool peutModifier, QWidget* parent, BaseDonnees& base)
    : OngletParametres(parent), peutModifier_(peutModifier), service_(base)
{
    // The reading step works on its own copy of the service and touches no member; only the second
    // step changes the tab. Lists and record are moved out of the bundle, which is not used
    // afterwards.
    definirLecture(
        [service = service_]() mutable {
            DonneesSociete d;
            d.secteurs = service.listerSecteurs();
            d.pays = service.listerPays();
            d.modeles = service.listerModelesEtats();
            d.societe = service.charger();
            return d;
        },
        [this](DonneesSociete d) {
            secteurs_ = std::move(d.secteurs);
            pays_ = std::move(d.pays);
            modeles_ = std::move(d.modeles);
            societe_ = std::move(d.societe);
            // The four selections are copied out of the record because the choices edit them
            // separately; societe_ keeps the values as loaded. Without a company they stay as they
            // were, and no form is shown.
            if (societe_) {
                secteurId_ = societe_->secteurActiviteId;
                langue_ = societe_->langueDefaut;
                paysId_ = societe_->paysId;
                modeleId_ = societe_->modeleEtatFinancierId;
            }
        });
    demarrer();
}

QWidget* OngletSociete::construireContenu()
{
    // A rebuild creates new fields, so the old entries go first. Clearing before the test also
    // makes champ() return null when there is no company.
    champs_.clear();
    if (!societe_)
        return texteCentre(QStringLiteral("Aucune société n'est enregistrée dans cette base."));
    const Societe& s = *societe_;
    // Initial texts by field key. A key of libellesChampsSociete that is missing here would start
    // with an empty field, and would also need a line in enregistrer to be saved.
    const QHash<QString, QString> valeurs{
        {QStringLiteral("code"), s.code},
        {QStringLiteral("nom"), s.nom},
        {QStringLiteral("email"), valeur(s.email)},
        {QStringLiteral("telephone"), valeur(s.telephone)},
        {QStringLiteral("adresse"), valeur(s.adresse)},
        {QStringLiteral("capital"), valeur(s.capital)},
        {QStringLiteral("siteWeb"), valeur(s.siteWeb)},
        {QStringLiteral("cnps"), valeur(s.numeroCnpsEmployeur)},
        {QStringLiteral("contribuable"), valeur(s.numeroContribuable)},
        {QStringLiteral("rc"), valeur(s.registreCommerce)},
        {QStringLiteral("banqueNom"), valeur(s.banqueNom)},
        {QStringLiteral("banqueCompte"), valeur(s.banqueNumeroCompte)},
        {QStringLiteral("banqueSwift"), valeur(s.banqueSwift)},
        {QStringLiteral("delai"), QString::number(s.delaiInactiviteCaisseMinutes)},
        {QStringLiteral("carte"), valeur(s.carteFideliteVersoTexte)},
    };
    // The label list decides which text fields exist; the rows further down only place them. Each
    // field also takes its key as object name.
    for (const CodeLibelle& c : libellesChampsSociete()) {
        OptionsChamp options;
        options.numerique = c.code == u"delai";
        options.lignes = c.code == u"carte" ? 3 : 1;
        auto* champ = champSaisie(c.libelle, valeurs.value(c.code), options);
        champ->setObjectName(c.code);
        champs_.insert(c.code, champ);
    }
    // Looks a field up by key for the layout; a key that the label list does not contain gives
    // null.
    auto f = [this](const char* cle) -> QWidget* { return champs_.value(QString::fromLatin1(cle)); };

    // The sector list has no "—" item, so when secteurId_ is empty nothing is preselected; country
    // and model use the list with "—".
    auto* secteur = new ChoixSaisie(traduire(QStringLiteral("Secteur d'activité *")), elements(secteurs_, false),
                                    code(secteurId_, false));
    // The callbacks store the selection in members because enregistrer reads the members, not the
    // choice widgets.
    secteur->siChoisi([this](const QString& c) { secteurId_ = id(c); });
    auto* langue = new ChoixSaisie(traduire(QStringLiteral("Langue par défaut")),
                                   {{QStringLiteral("fr"), QStringLiteral("Français")}, {QStringLiteral("en"), QStringLiteral("English")}},
                                   langue_);
    langue->siChoisi([this](const QString& c) { langue_ = c; });
    auto* pays = new ChoixSaisie(traduire(QStringLiteral("Pays")), elements(pays_, true), code(paysId_, true));
    pays->siChoisi([this](const QString& c) { paysId_ = id(c); });
    auto* modele = new ChoixSaisie(traduire(QStringLiteral("Modèle d'état financier")), elements(modeles_, true),
                                   code(modeleId_, true));
    modele->siChoisi([this](const QString& c) { modeleId_ = id(c); });
    auto* enregistrement = bouton(QStringLiteral("Enregistrer"), RoleBouton::Plein, [this] { enregistrer(); },
                                  iconeKit(IconeKit::Enregistrer, paletteCorvelle().surPrimaire));
    enregistrement->setObjectName(QStringLiteral("enregistrer"));
    // The casts give the braced list a single element type, without which the loop could not
    // deduce it from the different widget classes.
    for (QWidget* w : {static_cast<QWidget*>(secteur), static_cast<QWidget*>(langue), static_cast<QWidget*>(pays),
                       static_cast<QWidget*>(modele), static_cast<QWidget*>(enregistrement)})
        w->setEnabled(peutModifier_);
    secteur->setObjectName(QStringLiteral("secteur"));
    langue->setObjectName(QStringLiteral("langue"));
    pays->setObjectName(QStringLiteral("pays"));
    modele->setObjectName(QStringLiteral("modele"));

    auto* formulaire = new QWidget();
    auto* colonne = colonnePage(formulaire, 14);
    colonne->addWidget(rangee({f("code"), f("nom")}));
    colonne->addWidget(rangee({secteur, langue}));
    colonne->addWidget(rangee({f("email"), f("telephone")}));
    colonne->addWidget(rangee({f("adresse"), f("capital")}));
    colonne->addWidget(rangee({f("siteWeb"), f("rc")}));
    colonne->addWidget(rangee({f("cnps"), f("contribuable")}));
    colonne->addWidget(rangee({f("banqueNom"), f("banqueCompte"), f("banqueSwift")}));
    colonne->addWidget(rangee({pays, modele, f("delai")}));
    colonne->addWidget(f("carte"));
    colonne->addWidget(enregistrement, 0, Qt::AlignLeft);
    colonne->addStretch(1);
    return pageDefilante(formulaire);
}

void OngletSociete::enregistrer()
{
    // Without a loaded record there is nothing to update: this form edits an existing company and
    // does not create one.
    if (!societe_)
        return;
    // Reads a field by key. champs_ holds QPointers, so a field that is missing or already
    // destroyed gives an empty text instead of a dangling pointer.
    auto t = [this](const char* cle) {
        const ChampSaisie* c = champs_.value(QString::fromLatin1(cle));
        return c ? c->texte() : QString();
    };
    // The texts go to the service as typed, including the numeric delay; no conversion or check
    // happens here.
    SaisieSociete s;
    s.code = t("code");
    s.nom = t("nom");
    s.email = t("email");
    s.telephone = t("telephone");
    s.adresse = t("adresse");
    s.capital = t("capital");
    s.siteWeb = t("siteWeb");
    s.cnps = t("cnps");
    s.contribuable = t("contribuable");
    s.rc = t("rc");
    s.banqueNom = t("banqueNom");
    s.banqueCompte = t("banqueCompte");
    s.banqueSwift = t("banqueSwift");
    s.delai = t("delai");
    s.carte = t("carte");
    s.secteurId = secteurId_;
    s.langue = langue_;
    s.paysId = paysId_;
    s.modeleEtatFinancierId = modeleId_;
    // The operation holds copies of the service, the loaded record and the input, so it does not
    // depend on the form's widgets while it runs. The service receives both the record as last
    // read and the new input.
    executerEtRecharger([service = service_, societe = *societe_, s]() mutable { return service.enregistrerSociete(societe, s); });
}
