/*
 * Lists the composed dishes or menus page by page and lets the user edit what one is made of, with
 * a CSV template export and a spreadsheet import beside it. The type text given at construction
 * decides between dishes and menus, and with it the rights, labels and queries. Reads and writes
 * go through executerAsync or the list's reader with copies of the service and inputs, and their
 * callbacks store results in members before redrawing. In the dialog each change follows one path:
 * executer() runs it, charger() reads everything again, afficher() rebuilds the widgets. Closing
 * that dialog makes the list reload, so its costs and counts follow the edits.
 */
#include "restaurant/ecrans/ecran_compositions.h"
#include "kit/texte_nombre_champ.h"

#include "core/donnees/async.h"
#include "core/valeurs/contexte_devises.h"
#include "core/valeurs/formats_affichage.h"
#include "core/donnees/erreur_metier.h"
#include "core/session/etat_session.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/langue/traduction.h"
#include "kit/composants/boutons_confirmes.h"
#include "kit/composants/dialogue_alerte.h"
#include "kit/composants/icones_kit.h"
#include "kit/documents/lecture_tableur.h"
#include "kit/documents/tableau_export.h"
#include "kit/documents/resultat_rapport.h"
#include "restaurant/ecrans/outils_ecrans_resto.h"
#include "settings/formater_quantite.h"
#include "kit/composants/boutons.h"
#include "kit/composants/listes_cartes.h"
#include "kit/composants/mise_en_page.h"

#include <QDate>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Adds a wrapping label to the layout and returns it so the caller can style it. An object name is
// set only when one is given.
QLabel* texte(QVBoxLayout* l, const QString& t, const QString& nom = {})
{
    auto* x = new QLabel(t);
    // Labels and product names come from data, and a QLabel left on automatic format would render
    // text that looks like HTML. Plain text shows a name holding "<b>" exactly as typed.
    x->setTextFormat(Qt::PlainText);
    x->setWordWrap(true);
    if (!nom.isEmpty())
        x->setObjectName(nom);
    l->addWidget(x);
    return x;
}

} // namespace

// Turns typed text into the form lireDecimal() is given: no spaces, and a dot for each comma. For
// example " 1 234,50 " is trimmed, loses its inner space and becomes "1234.50". The dialog uses it
// for both the sale price and the quantity.
double lireNombreSaisi(const QString& t)
{
    QString s = t.trimmed();
    s.remove(QRegularExpression(QStringLiteral("\\s")));
    s.replace(u',', u'.');
    return lireDecimal(s);
}

// ---- Composition dialog ----

DialogueComposition::DialogueComposition(qint64 produitId, const QString& type, ServiceCompositions service, QWidget* parent)
    : QDialog(parent), produitId_(produitId), type_(type), service_(service)
{
    setObjectName(QStringLiteral("dialogueComposition"));
    // The dialog destroys itself on closing, so it must be created with new, and a pointer kept to
    // it is good only while it is open.
    setAttribute(Qt::WA_DeleteOnClose);
    const bool plat = type == u"Plat";
    // Rights are read once, here, and stay fixed for the life of the dialog. The "plats" or
    // "menus" family is chosen by the exact text "Plat"; another type falls under menus.
    edition_ = aLeDroitCourant(plat ? QStringLiteral("plats.edit") : QStringLiteral("menus.edit"));
    // The edit right includes the create right: creation_ is true whenever edition_ is. Someone
    // with only the create right can add components and validate, but cannot change the price,
    // remove a component or clear the list.
    creation_ = edition_ || aLeDroitCourant(plat ? QStringLiteral("plats.create") : QStringLiteral("menus.create"));
    setWindowTitle(traduire(QStringLiteral("Composition")));
    resize(900, 600);
    auto* l = new QVBoxLayout(this);
    corps_ = new QWidget(this);
    l->addWidget(corps_, 1);
    // Drawn once before the load is started: fiche_ is still empty, so the user sees the progress
    // bar while the data is on its way.
    afficher();
    charger();
}

// Reads the product's sheet and the components that can be added in a single job, so both halves
// of the dialog are refreshed together. It is called at opening, after each action and at each
// edit of the search text.
void DialogueComposition::charger()
{
    // The lambda takes copies of the service, id, type and search text. The job must not read the
    // members, which the user can change while it runs.
    executerAsync(
        this,
        [s = service_, id = produitId_, type = type_, r = recherche_]() mutable {
            FicheComposition f = s.chargerFiche(id);
            return std::make_pair(f, s.listerComposantsDisponibles(type, r, id));
        },
        [this](const std::pair<FicheComposition, QList<ComposantDisponible>>& r) {
            fiche_ = r.first;
            disponibles_ = r.second;
            // The price field restarts from the stored price, so after "Appliquer" it shows what
            // was really saved, in the format of texteNombreChamp().
            prix_ = texteNombreChamp(fiche_->prixVenteTtc);
            // Counts finished loads, failed ones too, and is raised before the redraw.
            ++charges_;
            afficher();
        },
        [this](std::exception_ptr e) {
            bool metier = false;
            const QString t = texteBrutErreur(e, &metier);
            if (metier)
                message_ = traduire(t);
            ++charges_;
            afficher();
        });
}

// Runs one change in the background, then reloads whether it succeeded or failed, so the screen
// shows the stored state and not an assumed one. The action returns the message to display. It
// must capture values and not widgets, because afficher() rebuilds them before the action starts.
void DialogueComposition::executer(std::function<QString()> action)
{
    // One action at a time. Disabled buttons are not enough: the rows of available components stay
    // clickable while busy, and this test is what drops a second click on them.
    if (occupe_)
        return;
    occupe_ = true;
    // Redraws at once so that the buttons that depend on occupe_ appear disabled during the
    // action.
    afficher();
    executerAsync(
        this, std::move(action),
        [this](const QString& m) {
            message_ = traduire(m);
            // Cleared before charger(), with no redraw here: the message and the enabled buttons
            // appear together when the reload ends and calls afficher().
            occupe_ = false;
            charger();
        },
        [this](std::exception_ptr e) {
            bool metier = false;
            const QString t = texteBrutErreur(e, &metier);
            // A business error is a sentence meant for the user and is translated whole. Another
            // error keeps its raw text behind a translated "Erreur : ".
            message_ = metier ? traduire(t) : traduire(QStringLiteral("Erreur : ")) + t;
            occupe_ = false;
            charger();
        });
}

// Rebuilds the whole body from the members, with no partial update. What the user types must
// therefore be kept in prix_, recherche_ and quantite_, or it would be lost at the next redraw.
// The old content has to go first, since a widget accepts only one layout.
void DialogueComposition::afficher()
{
    viderZone(corps_);
    auto* l = new QVBoxLayout(corps_);
    const bool plat = type_ == u"Plat";
    if (fiche_)
        setWindowTitle(traduire(plat ? QStringLiteral("Plat « %1 »") : QStringLiteral("Menu « %1 »")).arg(fiche_->libelle));
    auto* titre = texte(l, windowTitle(), QStringLiteral("titre"));
    definirRoleTexte(titre, "titreDialogue");
    // Without a sheet there is nothing to edit: the body shows the error message if there is one,
    // and otherwise a waiting bar. The close button is added further down in both cases.
    if (!fiche_) {
        if (message_) {
            texte(l, *message_, QStringLiteral("message"));
        } else {
            auto* p = new QProgressBar();
            // A range of 0 to 0 makes a QProgressBar show a busy animation in place of a
            // percentage.
            p->setRange(0, 0);
            l->addWidget(p);
        }
        l->addStretch(1);
    } else {
        auto* prixLigne = new QHBoxLayout();
        prixLigne->addWidget(new QLabel(traduire(QStringLiteral("Prix de vente TTC"))));
        auto* prix = new QLineEdit(prix_);
        prix->setObjectName(QStringLiteral("prix"));
        prix->setEnabled(edition_);
        prix->setMaximumWidth(160);
        // textEdited fires for the user's typing only, so filling the field from prix_ does not
        // come back here.
        connect(prix, &QLineEdit::textEdited, this, [this](const QString& t) { prix_ = t; });
        prixLigne->addWidget(prix);
        auto* appliquer = new QPushButton(traduire(QStringLiteral("Appliquer")));
        appliquer->setObjectName(QStringLiteral("appliquer"));
        appliquer->setEnabled(edition_ && !occupe_);
        connect(appliquer, &QPushButton::clicked, this, [this] {
            // The price is parsed in the capture, at the moment of the click. The job works on
            // that number even if the field changes afterwards.
            executer([s = service_, id = produitId_, v = lireNombreSaisi(prix_)]() mutable {
                s.definirPrixVente(id, v);
                return QStringLiteral("Prix de vente mis à jour.");
            });
        });
        prixLigne->addWidget(appliquer);
        // The cost is computed from the lines as they stand: 2 units at 3.00 and 0.5 at 4.00 give
        // 6.00 + 2.00 = 8.00. The stored cost is shown next to it because the two can differ until
        // the composition is validated.
        double calcule = 0;
        for (const ComposantComposition& c : fiche_->composants)
            calcule += c.prixAchatHt * c.quantite;
        auto* cout = new QLabel(traduire(QStringLiteral("Coût d'achat calculé : ")) + formaterMontantAvecCode(calcule) + traduire(QStringLiteral(" • enregistré : "))
                                + formaterMontantAvecCode(fiche_->prixAchatHt));
        cout->setObjectName(QStringLiteral("cout"));
        prixLigne->addWidget(cout, 1);
        l->addLayout(prixLigne);
        // The message's line is always there: the lists below never move when one shows.
        auto* message = texte(l, message_.value_or(QString()), QStringLiteral("message"));
        definirRoleTexte(message, "gras");
        message->setMinimumHeight(message->fontMetrics().lineSpacing());
        auto* parties = new QHBoxLayout();
        auto* gauche = new QVBoxLayout();
        if (fiche_->composants.isEmpty())
            texte(gauche, traduire(QStringLiteral("Aucun composant : ajoutez-en depuis la liste de droite.")));
        for (const ComposantComposition& c : fiche_->composants) {
            auto* ligne = new QHBoxLayout();
            auto* v = new QVBoxLayout();
            texte(v, c.libelle);
            definirRoleTexte(texte(v, formaterQuantiteAffichee(c.quantite) + u' ' + c.uniteMesure.value_or(QString()) + QStringLiteral(" × ")
                                          + formaterMontant(c.prixAchatHt) + traduire(QStringLiteral(" HT = "))
                                          + formaterMontant(c.prixAchatHt * c.quantite)),
                             "secondaire");
            ligne->addLayout(v, 1);
            if (edition_) {
                // The id is captured by value: c refers to an element of fiche_, which the next
                // load replaces. The parent id goes along because a component is removed from this
                // product only.
                auto* retirer = new BoutonIconeConfirme(iconeKit(IconeKit::Supprimer), QStringLiteral("Retirer"), [this, id = c.enfantId] {
                    executer([s = service_, enfant = id, parent = produitId_]() mutable {
                        s.retirerComposant(enfant, parent);
                        return QStringLiteral("Composant retiré.");
                    });
                });
                retirer->setObjectName(QStringLiteral("retirer_%1").arg(c.enfantId));
                retirer->setEnabled(!occupe_);
                ligne->addWidget(retirer);
            }
            gauche->addLayout(ligne);
        }
        gauche->addStretch(1);
        auto* zoneGauche = new QWidget();
        zoneGauche->setLayout(gauche);
        auto* defileGauche = new QScrollArea();
        defileGauche->setWidgetResizable(true);
        defileGauche->setWidget(zoneGauche);
        parties->addWidget(defileGauche, 1);
        // The right-hand side, where components are added, needs the create right. Without it the
        // list of current components takes the full width.
        if (creation_) {
            auto* droite = new QVBoxLayout();
            auto* outils = new QHBoxLayout();
            auto* cherche = new QLineEdit(recherche_);
            cherche->setObjectName(QStringLiteral("chercher"));
            cherche->setPlaceholderText(traduire(QStringLiteral("Chercher")));
            connect(cherche, &QLineEdit::textEdited, this, [this](const QString& t) {
                // The text is stored first because charger() copies recherche_ into its job; the
                // other order would search for the previous text.
                recherche_ = t;
                charger();
            });
            outils->addWidget(cherche, 1);
            outils->addWidget(new QLabel(traduire(QStringLiteral("Qté"))));
            auto* qte = new QLineEdit(quantite_);
            qte->setObjectName(QStringLiteral("quantite"));
            qte->setMaximumWidth(80);
            // The quantity outlives the redraws, so it applies to the following additions until
            // the user changes it.
            connect(qte, &QLineEdit::textEdited, this, [this](const QString& t) { quantite_ = t; });
            outils->addWidget(qte);
            droite->addLayout(outils);
            auto* zone = new QWidget();
            auto* liste = new QVBoxLayout(zone);
            for (const ComposantDisponible& c : disponibles_) {
                auto* ligne = new QFrame();
                ligne->setObjectName(QStringLiteral("disponible_%1").arg(c.id));
                auto* v = new QVBoxLayout(ligne);
                v->setContentsMargins(4, 4, 4, 4);
                texte(v, c.libelle);
                definirRoleTexte(texte(v, c.unite.value_or(QString()) + traduire(QStringLiteral(" • achat ")) + formaterMontantAvecCode(c.prixAchatHt)),
                                 "secondaire");
                // A click on the row adds the component at once, with the quantity typed above the
                // list. The component is copied into the lambda because disponibles_ is replaced
                // at each load, and the quantity is parsed at the click, not when the row is
                // built.
                ouvrirAuClic(ligne, [this, c] {
                    executer([s = service_, c, parent = produitId_, type = type_, q = lireNombreSaisi(quantite_),
                              fait = traduire(QStringLiteral("%1 ajouté.")).arg(c.libelle)]() mutable {
                        s.ajouterComposant(c.id, parent, type, q);
                        return fait;
                    });
                });
                liste->addWidget(ligne);
            }
            liste->addStretch(1);
            auto* defile = new QScrollArea();
            defile->setWidgetResizable(true);
            defile->setWidget(zone);
            droite->addWidget(defile, 1);
            parties->addLayout(droite, 1);
        }
        l->addLayout(parties, 1);
    }
    auto* actions = new QHBoxLayout();
    actions->addStretch(1);
    if (fiche_ && creation_) {
        // Clearing and validating make sense only with at least one component, and only while no
        // action is running.
        const bool actif = !occupe_ && !fiche_->composants.isEmpty();
        auto* viderBouton = new QPushButton(traduire(QStringLiteral("Vider")));
        viderBouton->setObjectName(QStringLiteral("vider"));
        viderBouton->setEnabled(actif);
        // This block is open to the create right, but clearing removes components, which takes the
        // edit right, so the button is hidden without it.
        viderBouton->setVisible(edition_);
        connect(viderBouton, &QPushButton::clicked, this, [this] {
            // The question belongs to the dialog and not to corps_: a redraw while it is open
            // would otherwise destroy it along with the body.
            auto* q = new DialogueAlerte(this);
            q->setObjectName(QStringLiteral("questionVider"));
            q->setAttribute(Qt::WA_DeleteOnClose);
            q->definirTitre(traduire(QStringLiteral("Vider la composition ?")));
            q->definirContenu(new QLabel(traduire(QStringLiteral("Tous les composants seront retirés."))));
            auto* non = new QPushButton(traduire(QStringLiteral("Non")));
            auto* oui = new QPushButton(traduire(QStringLiteral("Vider")));
            oui->setObjectName(QStringLiteral("confirmerVider"));
            definirRoleBouton(oui, RoleBouton::Plein);
            definirDestructif(oui, true);
            connect(non, &QPushButton::clicked, q, &QDialog::reject);
            connect(oui, &QPushButton::clicked, q, &QDialog::accept);
            q->definirActions({non, oui});
            // open() does not wait for the answer, so the clearing hangs on the accepted signal.
            // Answering "Non" rejects the question and changes nothing.
            connect(q, &QDialog::accepted, this, [this] {
                executer([s = service_, id = produitId_]() mutable {
                    s.viderComposition(id);
                    return QStringLiteral("Tous les composants ont été supprimés.");
                });
            });
            q->open();
        });
        actions->addWidget(viderBouton);
        auto* valider = new QPushButton(traduire(QStringLiteral("Valider la composition")));
        valider->setObjectName(QStringLiteral("valider"));
        definirRoleBouton(valider, RoleBouton::Plein);
        valider->setEnabled(actif);
        connect(valider, &QPushButton::clicked, this, [this] {
            // The sentence is chosen and translated before the job starts, while its %1 is still
            // in place. The job then fills it with the cost returned by validerComposition(), so
            // the amount shown comes from the service and not from the sum on screen.
            const QString modele = traduire(type_ == u"Plat" ? QStringLiteral("Plat composé : coût d'achat %1 enregistré.")
                                                             : QStringLiteral("Menu composé : coût d'achat %1 enregistré."));
            executer([s = service_, id = produitId_, modele]() mutable { return modele.arg(formaterMontant(s.validerComposition(id))); });
        });
        actions->addWidget(valider);
    }
    auto* fermer = new QPushButton(traduire(QStringLiteral("Fermer")));
    fermer->setObjectName(QStringLiteral("fermer"));
    definirRoleBouton(fermer, RoleBouton::Texte);
    connect(fermer, &QPushButton::clicked, this, &QDialog::close);
    actions->addWidget(fermer);
    l->addLayout(actions);
}

// ---- List ----

EcranCompositions::EcranCompositions(const QString& type, QWidget* parent, BaseDonnees& base)
    : QWidget(parent), type_(type), service_(base)
{
    setObjectName(estPlat() ? QStringLiteral("ecranPlats") : QStringLiteral("ecranMenus"));
    auto* colonne = colonnePage(this, 10);
    auto* outils = new QHBoxLayout();
    recherche_ = new QLineEdit();
    recherche_->setObjectName(QStringLiteral("recherche"));
    recherche_->setPlaceholderText(traduire(estPlat() ? QStringLiteral("Rechercher un plat") : QStringLiteral("Rechercher un menu")));
    connect(recherche_, &QLineEdit::returnPressed, this, [this] {
        // A new search starts at the first page: the page being viewed may not exist in a shorter
        // result. Unlike the dialog's search, this one waits for Enter.
        page_ = 0;
        recharger();
    });
    outils->addWidget(recherche_, 1);
    auto* actualiser = boutonIcone(iconeKit(IconeKit::Actualiser), QStringLiteral("Actualiser"), [this] { recharger(); });
    actualiser->setObjectName(QStringLiteral("actualiser"));
    outils->addWidget(actualiser);
    // Either import right is enough, on the dish screen as on the menu screen, because one import
    // file can hold both kinds of parent in its type_parent column.
    if (aLeDroitCourant(QStringLiteral("plats.import")) || aLeDroitCourant(QStringLiteral("menus.import"))) {
        auto* modeles = new QToolButton();
        modeles->setObjectName(QStringLiteral("modeles"));
        modeles->setText(traduire(QStringLiteral("Modèles d'import")));
        modeles->setToolButtonStyle(Qt::ToolButtonTextOnly);
        modeles->setPopupMode(QToolButton::InstantPopup);
        auto* menu = new QMenu(modeles);
        menu->addAction(traduire(QStringLiteral("Modèle vierge (CSV)")), this, [this] { exporterModele(false); });
        menu->addAction(traduire(QStringLiteral("Modèle pré-rempli (CSV)")), this, [this] { exporterModele(true); });
        modeles->setMenu(menu);
        outils->addWidget(modeles);
        auto* importer = new QPushButton(traduire(QStringLiteral("Importer")));
        importer->setObjectName(QStringLiteral("importer"));
        connect(importer, &QPushButton::clicked, this, [this] {
            const QString chemin = QFileDialog::getOpenFileName(this, traduire(QStringLiteral("Importer")), QString(),
                                                                QStringLiteral("Tableur (*.xlsx *.csv *.txt)"));
            // An empty path means the user cancelled the file choice.
            if (!chemin.isEmpty())
                importerFichier(chemin);
        });
        outils->addWidget(importer);
    }
    auto* composerBouton = new QPushButton(iconeKit(IconeKit::Ajouter),
                                           traduire(estPlat() ? QStringLiteral("Composer un plat") : QStringLiteral("Composer un menu")));
    composerBouton->setObjectName(QStringLiteral("composer"));
    definirRoleBouton(composerBouton, RoleBouton::Plein);
    composerBouton->setEnabled(aLeDroitCourant(estPlat() ? QStringLiteral("plats.create") : QStringLiteral("menus.create")));
    connect(composerBouton, &QPushButton::clicked, this, [this] { composer(); });
    outils->addWidget(composerBouton);
    colonne->addLayout(outils);
    erreurLabel_ = ligneErreur(QStringLiteral("erreur"));
    colonne->addWidget(erreurLabel_);
    liste_ = new QWidget();
    // The list is handed to lecture_, whose stack is what enters the page. The rows must therefore
    // be drawn into liste_, not into the column.
    lecture_.ajouterContenu(liste_);
    colonne->addWidget(lecture_.pile(), 1);
    colonne->addLayout(construirePiedPages(pied_, [this](int delta) { changerPage(delta); }));
    afficher();
}

// Puts off the first read until the page is really shown. Qt sends this event at each showing, so
// premier_ keeps later ones from reloading; after that the list is refreshed by search, paging,
// the refresh button or a closed dialog.
void EcranCompositions::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (premier_) {
        premier_ = false;
        recharger();
    }
}

void EcranCompositions::changerPage(int delta)
{
    // The page index starts at 0 and cannot go below it: page 0 with a delta of -1 stays at 0 and
    // is simply read again.
    page_ = std::max(0, page_ + delta);
    recharger();
}

// Reads the current page with copies of the type, page number and search text. The first callback
// stores the rows and the total, the second counts the load and redraws from them.
void EcranCompositions::recharger()
{
    lecture_.lire(
        this, [s = service_, type = type_, page = page_, r = recherche_->text()]() mutable { return s.listerProduitsComposes(type, page, r); },
        [this](PageProduitsComposes p) {
            lignes_ = std::move(p.lignes);
            total_ = p.total;
        },
        [this] {
            ++charges_;
            afficher();
        });
}

// Draws the state of the last read. The rows are rebuilt only when lecture_.montrer() returns
// false; the error line and the page footer are updated in both cases.
void EcranCompositions::afficher()
{
    montrerErreur(erreurLabel_, lecture_.etat().erreur);
    if (!lecture_.montrer(false)) {
        QVBoxLayout* l = refaireListe(liste_);
        // The row builder keeps its own list, so the index it receives still matches its row if
        // lignes_ is replaced by another load. Qt shares the data between the copies, which makes
        // this cheap.
        const QList<ProduitCompose> lignes = lignes_;
        const bool plat = estPlat();
        l->addWidget(carteListe(int(lignes.size()), [this, lignes, plat](int i) -> QWidget* {
            const ProduitCompose& p = lignes.at(i);
            auto* droite = new QLabel(traduire(QStringLiteral("Coût ")) + formaterMontantAvecCode(p.prixAchatHt) + traduire(QStringLiteral(" • Vente "))
                                      + formaterMontantAvecCode(p.prixVenteTtc));
            QFrame* ligne = ligneReglage(iconeTete(iconeKit(IconeKit::Pastille)), p.libelle,
                                         QString::number(p.nombreComposants) + u' '
                                             + traduire(plat ? QStringLiteral("composant(s)") : QStringLiteral("article(s)"))
                                             + traduire(QStringLiteral(" • mis à jour ")) + formaterMoment(p.misAJourLe),
                                         {droite});
            ligne->setObjectName(QStringLiteral("compose_%1").arg(p.id));
            ouvrirAuClic(ligne, [this, id = p.id] { ouvrirComposition(id); });
            return ligne;
        }, plat ? QStringLiteral("Aucun plat composé.") : QStringLiteral("Aucun menu composé."), 20));
    }
    actualiserPiedPages(pied_, total_, page_, 20, u' ' + traduire(estPlat() ? QStringLiteral("plat(s)") : QStringLiteral("menu(s)")));
}

// Opens the dialog without blocking and returns it. The caller must not keep the pointer past
// closing, when the dialog deletes itself. The list reloads however it is closed, since changes
// made inside are already saved by then.
DialogueComposition* EcranCompositions::ouvrirComposition(qint64 produitId)
{
    auto* d = new DialogueComposition(produitId, type_, service_, this);
    connect(d, &QDialog::finished, this, [this] { recharger(); });
    d->open();
    return d;
}

// Reads the products that can be composed, then offers them in a choice dialog. The dialog is
// built in the callback, so nothing opens before the list is ready. Products already composed are
// listed too, with their number of components, and choosing one opens its existing composition.
void EcranCompositions::composer()
{
    executerAsync(
        this, [s = service_, type = type_]() mutable { return s.listerProduitsAComposer(type); },
        [this](const QList<ProduitAComposer>& produits) {
            auto* d = new DialogueAlerte(this);
            d->setObjectName(QStringLiteral("choixComposer"));
            d->setAttribute(Qt::WA_DeleteOnClose);
            d->definirTitre(traduire(estPlat() ? QStringLiteral("Choisir le plat à composer") : QStringLiteral("Choisir le menu à composer")));
            auto* zone = new QWidget();
            auto* l = new QVBoxLayout(zone);
            if (produits.isEmpty())
                texte(l, traduire(estPlat() ? QStringLiteral("Aucun plat actif : créez-le d'abord dans « Produits ».")
                                           : QStringLiteral("Aucun menu actif : créez-le d'abord dans « Produits ».")));
            for (const ProduitAComposer& p : produits) {
                auto* ligne = new QFrame();
                ligne->setObjectName(QStringLiteral("choix_%1").arg(p.id));
                auto* v = new QVBoxLayout(ligne);
                texte(v, p.libelle);
                definirRoleTexte(texte(v, p.nombreComposants > 0 ? QString::number(p.nombreComposants) + traduire(QStringLiteral(" composant(s)"))
                                                                 : traduire(QStringLiteral("Pas encore composé"))),
                                 "secondaire");
                // The dialog deletes itself when closed, so the row holds a guarded pointer, which
                // becomes null instead of dangling. The choice is closed before the composition
                // opens, so the two are not stacked.
                QPointer<DialogueAlerte> garde(d);
                ouvrirAuClic(ligne, [this, garde, id = p.id] {
                    if (garde)
                        garde->close();
                    ouvrirComposition(id);
                });
                l->addWidget(ligne);
            }
            l->addStretch(1);
            auto* defile = new QScrollArea();
            defile->setWidgetResizable(true);
            defile->setWidget(zone);
            defile->setMinimumSize(420, 320);
            d->definirContenu(defile);
            auto* fermer = new QPushButton(traduire(QStringLiteral("Fermer")));
            definirRoleBouton(fermer, RoleBouton::Texte);
            connect(fermer, &QPushButton::clicked, d, &QDialog::reject);
            d->definirActions({fermer});
            d->open();
            Q_EMIT choixOuvert(d);
        },
        [](std::exception_ptr) {});
}

// Generates the CSV template and writes it to the downloads folder, all in the background job. The
// result is the path, shown to the user and then passed on by modeleEcrit.
void EcranCompositions::exporterModele(bool preRempli)
{
    executerAsync(
        this,
        [s = service_, preRempli]() mutable {
            const QString texte = s.genererModeleImport(preRempli);
            const QDir dossier(dossierTelechargements());
            // Creates the folder and its missing parents; nothing happens if it is already there.
            QDir().mkpath(dossier.path());
            // The name carries the kind of template and the day, so a second export of the same
            // kind on the same day replaces the first. The pre-filled one has "_existantes" before
            // the date.
            const QString chemin = dossier.filePath(QStringLiteral("modele_compositions") + (preRempli ? QStringLiteral("_existantes") : QString())
                                                    + u'_' + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".csv"));
            QFile f(chemin);
            // The file is opened first and written only if that worked. Either failure throws,
            // which leads to the error callback and not to the "exported" message.
            if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(texte.toUtf8()) < 0)
                throw ErreurMetier(QStringLiteral("Écriture impossible : ") + chemin);
            return chemin;
        },
        [this](const QString& chemin) {
            afficherMessageLong(this, traduire(QStringLiteral("Modèle exporté : ")) + QDir::toNativeSeparators(chemin));
            Q_EMIT modeleEcrit(chemin);
        },
        [this](std::exception_ptr e) { afficherMessageLong(this, traduire(QStringLiteral("Export impossible : ")) + texteBrutErreur(e), true); });
}

// Checks the file, asks for confirmation, then imports in the background and shows the result
// lines. Nothing is read from the file before the user confirms.
void EcranCompositions::importerFichier(const QString& chemin)
{
    const QFileInfo info(chemin);
    if (!info.exists()) {
        afficherMessageLong(this, traduire(QStringLiteral("Fichier introuvable : ")) + chemin, true);
        return;
    }
    // 20971520 is 20 × 1024 × 1024 bytes. A file of exactly that size passes, one byte more is
    // refused. Testing here avoids loading a large file into memory just to reject it.
    if (info.size() > 20971520) {
        afficherMessageLong(this, traduire(QStringLiteral("Le fichier dépasse 20 Mo.")), true);
        return;
    }
    auto* q = new DialogueAlerte(this);
    q->setObjectName(QStringLiteral("confirmationImport"));
    q->setAttribute(Qt::WA_DeleteOnClose);
    q->definirTitre(traduire(QStringLiteral("Lancer l'import du fichier « ")) + info.fileName() + traduire(QStringLiteral(" » ?")));
    auto* explication = new QLabel(traduire(QStringLiteral(
        "Colonnes : type_parent, parent_codebarre, parent_libelle, composant_codebarre, composant_libelle, quantite. Les composants "
        "sont liés aux plats / menus et le coût d'achat des parents est recalculé.")));
    explication->setWordWrap(true);
    q->definirContenu(explication);
    auto* annuler = new QPushButton(traduire(QStringLiteral("Annuler")));
    auto* importer = new QPushButton(traduire(QStringLiteral("Importer")));
    importer->setObjectName(QStringLiteral("confirmerImport"));
    definirRoleBouton(importer, RoleBouton::Plein);
    connect(annuler, &QPushButton::clicked, q, &QDialog::reject);
    connect(importer, &QPushButton::clicked, q, &QDialog::accept);
    q->definirActions({annuler, importer});
    // The path and name are copied because this function has returned, and info is gone, by the
    // time the user answers.
    connect(q, &QDialog::accepted, this, [this, chemin, nom = info.fileName()] {
        executerAsync(
            this,
            [s = service_, chemin, nom]() mutable {
                QFile f(chemin);
                // The file is opened again long after the first check, and may have been moved or
                // locked while the question was on screen.
                if (!f.open(QIODevice::ReadOnly))
                    throw ErreurMetier(QStringLiteral("Fichier introuvable : ") + chemin);
                // Every type through the kit's readers and their limits.
                const QString csv = ecrireCsv(lireLignesTableur(f.readAll(), nom));
                // Whatever its format, the file reaches the service as CSV text, so
                // importerCompositions() has a single format to handle.
                return s.importerCompositions(csv).lignesResultat();
            },
            [this](const QStringList& lignes) {
                auto* d = new DialogueAlerte(this);
                d->setObjectName(QStringLiteral("resultatImport"));
                d->setAttribute(Qt::WA_DeleteOnClose);
                d->definirTitre(traduire(QStringLiteral("Import terminé")));
                // Each line in the interface language; an anomaly after its bullet.
                QStringList traduites;
                // The bullet and its space are two characters, removed before translation and put
                // back after: "• Ligne vide" is looked up as "Ligne vide". Otherwise the bullet
                // would be part of the text to translate.
                for (const QString& l : lignes)
                    traduites << (l.startsWith(QStringLiteral("• ")) ? QStringLiteral("• ") + traduire(l.mid(2)) : traduire(l));
                auto* t = new QLabel(traduites.join(u'\n'));
                t->setTextFormat(Qt::PlainText);
                t->setWordWrap(true);
                t->setObjectName(QStringLiteral("lignes"));
                d->definirContenu(t);
                auto* fermer = new QPushButton(traduire(QStringLiteral("Fermer")));
                connect(fermer, &QPushButton::clicked, d, &QDialog::accept);
                d->definirActions({fermer});
                // The list reloads when the result is closed, by its button or otherwise, to show
                // the imported compositions and the recalculated costs.
                connect(d, &QDialog::finished, this, [this] { recharger(); });
                d->open();
                Q_EMIT resultatImport(d);
            },
            [this](std::exception_ptr e) {
                bool metier = false;
                const QString t = texteBrutErreur(e, &metier);
                afficherMessageLong(this, metier ? traduire(t) : traduire(QStringLiteral("Import impossible : ")) + t, true);
            });
    });
    q->open();
}
