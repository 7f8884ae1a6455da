/*
 * Loads this workstation's e-invoicing settings from the secure store into `parametres_`, and
 * construireContenu fills the form from that copy. Edits come back by two routes: the two choice
 * lists write into `parametres_` as soon as a choice is made, while the four text fields are read
 * when enregistrer runs. enregistrer merges both into one copy and hands it to the service, with a
 * reload to follow.
 */
#include "settings/ecrans/onglet_api_fne.h"

#include "core/langue/traduction.h"
#include "kit/code_libelle.h"
#include "kit/composants/icones_kit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

OngletApiFne::OngletApiFne(StockageSecurise& stockage, QWidget* parent) : OngletParametres(parent), stockage_(stockage)
{
    // The reader captures the address of the store rather than `this`, so it touches no member of
    // the tab. The second function is the one that writes `parametres_`.
    definirLecture([stockage = &stockage_] { return DepotParametresApi(*stockage).charger(); },
                   [this](ParametresApi p) { parametres_ = std::move(p); });
    // Comes after definirLecture, since the load it starts needs the reader registered above.
    demarrer();
}

QWidget* OngletApiFne::construireContenu()
{
    auto* page = new QWidget();
    auto* colonne = colonnePage(page, 12);
    auto* titre = new QLabel(traduire(QStringLiteral("FNE — Facture Normalisée Électronique (DGI)")), page);
    definirRoleTexte(titre, "titre");
    auto* ligne = new QLabel(QStringLiteral("Ces réglages sont propres à ce poste et stockés chiffrés. Le NCC de la société "
                                            "est celui de la fiche société."),
                             page);
    ligne->setWordWrap(true);
    definirRoleTexte(ligne, "secondaire");
    colonne->addWidget(titre);
    colonne->addWidget(ligne);

    auto* environnement = new ChoixSaisie(QStringLiteral("Environnement actif"),
                                          {{QStringLiteral("test"), QStringLiteral("Test (bac à sable DGI)")},
                                           {QStringLiteral("production"), QStringLiteral("Production")}},
                                          parametres_.environnement);
    environnement->setObjectName(QStringLiteral("environnement"));
    // The choice goes straight into `parametres_`, so enregistrer has no need to read this widget.
    // Nothing reaches the store until the button is pressed.
    environnement->siChoisi([this](const QString& c) { parametres_.environnement = c; });
    auto* declenchement = new ChoixSaisie(QStringLiteral("Déclenchement de la certification"),
                                          {{QStringLiteral("auto"), QStringLiteral("Automatique à chaque vente")},
                                           {QStringLiteral("manuel"), QStringLiteral("Manuel (bouton dans Ventes)")}},
                                          parametres_.modeDeclenchement);
    declenchement->setObjectName(QStringLiteral("declenchement"));
    declenchement->siChoisi([this](const QString& c) { parametres_.modeDeclenchement = c; });
    environnement->setFixedWidth(320);
    declenchement->setFixedWidth(320);
    auto* choix = new QWidget(page);
    auto* rang = new QHBoxLayout(choix);
    rang->setContentsMargins(0, 0, 0, 0);
    rang->setSpacing(16);
    rang->addWidget(environnement);
    rang->addWidget(declenchement);
    rang->addStretch(1);
    colonne->addWidget(choix);

    // The four fields are kept as members because enregistrer and montrerCles read them later,
    // outside this method.
    urlTest_ = champSaisie(QStringLiteral("URL API — test"), parametres_.urlTest);
    cleTest_ = champSaisie(QStringLiteral("Clé API — test"), parametres_.cleTest);
    urlProduction_ = champSaisie(QStringLiteral("URL API — production"), parametres_.urlProduction);
    cleProduction_ = champSaisie(QStringLiteral("Clé API — production"), parametres_.cleProduction);
    urlTest_->setObjectName(QStringLiteral("urlTest"));
    cleTest_->setObjectName(QStringLiteral("cleTest"));
    urlProduction_->setObjectName(QStringLiteral("urlProduction"));
    cleProduction_->setObjectName(QStringLiteral("cleProduction"));
    for (ChampSaisie* c : {urlTest_.data(), cleTest_.data(), urlProduction_.data(), cleProduction_.data()}) {
        c->setMaximumWidth(656);
        colonne->addWidget(c);
    }
    // Hidden keys show one "•" per character, as masquerCle writes them.
    for (ChampSaisie* c : {cleTest_.data(), cleProduction_.data()})
        c->ligne()->setStyleSheet(QStringLiteral("lineedit-password-character: 8226;"));
    // Runs once the key fields exist, because montrerCles skips null ones. Passing the current
    // flag keeps the keys shown or masked as before when the content is built again.
    montrerCles(afficherCles_);
    auto* afficher = interrupteur(QStringLiteral("Afficher les clés"), afficherCles_, [this](bool c) { montrerCles(c); });
    afficher->setObjectName(QStringLiteral("afficherCles"));
    colonne->addWidget(afficher);
    colonne->addSpacing(4);
    auto* enregistrement = bouton(QStringLiteral("Enregistrer"), RoleBouton::Plein, [this] { enregistrer(); },
                                  iconeKit(IconeKit::Enregistrer, paletteCorvelle().surPrimaire));
    enregistrement->setObjectName(QStringLiteral("enregistrer"));
    colonne->addWidget(enregistrement, 0, Qt::AlignLeft);
    colonne->addStretch(1);
    return pageDefilante(page);
}

// Records the choice in `afficherCles_` first, so that it outlives the widgets, then switches both
// key fields together. The echo mode changes the display alone: texte() is still what enregistrer
// reads.
void OngletApiFne::montrerCles(bool visibles)
{
    afficherCles_ = visibles;
    for (ChampSaisie* c : {cleTest_.data(), cleProduction_.data()})
        if (c)
            c->ligne()->setEchoMode(visibles ? QLineEdit::Normal : QLineEdit::Password);
}

void OngletApiFne::enregistrer()
{
    // The four fields are created together in construireContenu, so testing one of them tells
    // whether the form exists. Without this test, a call made before the first build would
    // dereference null pointers.
    if (!urlTest_)
        return;
    // Starts from `parametres_` to carry over the environment and the trigger, which the choice
    // lists have already written there. The four texts then replace their loaded values.
    ParametresApi saisie = parametres_;
    saisie.urlTest = urlTest_->texte();
    saisie.cleTest = cleTest_->texte();
    saisie.urlProduction = urlProduction_->texte();
    saisie.cleProduction = cleProduction_->texte();
    // Typed values are kept on screen after a refusal; the reload after a save shows what was stored.
    parametres_ = saisie;
    // The save works on its own copy, `saisie`, so typing or choosing in the form while it runs
    // cannot alter what is written.
    executerEtRecharger(
        [stockage = &stockage_, saisie] {
            DepotParametresApi depot(*stockage);
            return enregistrerParametresFne(depot, saisie);
        },
        false);
}
