/*
 * Shows the staff register one page at a time, either the current employees or the trash, and
 * starts the row actions. The shown view lives in vue_; choosing a view, searching and paging
 * change it and go through relire, which publishes it to the reader before asking for a reload.
 * The reader hands back a page or an error text, and construireContenu builds the widgets from
 * what was kept. Deleting and restoring pass a service call to the base class, while editing first
 * loads the record and the pick lists, then opens the form.
 */
#include "hr/ecrans/onglets/onglet_employes.h"

#include "core/donnees/erreur_metier.h"
#include "core/langue/traduction.h"
#include "hr/ecrans/dialogue_documents_employe.h"
#include "hr/ecrans/formulaire_employe.h"
#include "hr/services/outils_rh.h"
#include "kit/composants/boutons_confirmes.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/style_application.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// The reader lambda captures a copy of the service and the shared request, not the tab, so the
// read itself touches no member of the widget. Only the second lambda, which receives the result,
// writes to the tab.
OngletEmployes::OngletEmployes(QWidget* parent, BaseDonnees& base) : OngletListeRh(parent), service_(base)
{
    // The previous rows stay on screen under the error of a failed reload.
    definirLecture(
        [service = service_, demande = demande_]() mutable {
            // The view is fetched when the read runs, not when the lambda is created. Capturing
            // vue_ here instead would freeze the first view, and paging or searching would keep
            // loading the same rows.
            const Vue v = demande->lire();
            Lecture l;
            try {
                l.page = service.listerEmployes(v.corbeille, v.page, v.recherche);
            } catch (const std::exception& e) {
                // The pointer form of dynamic_cast gives null for any other exception type, so the
                // business message is used when there is one and the UTF-8 text of what()
                // otherwise.
                l.erreur = QStringLiteral("Lecture impossible : ") + (dynamic_cast<const ErreurMetier*>(&e)
                                                                           ? static_cast<const ErreurMetier&>(e).message()
                                                                           : QString::fromUtf8(e.what()));
            }
            return l;
        },
        [this](Lecture l) {
            // Assigned on success too, when it is empty, so a good reload clears the error of an
            // earlier one. The rows are replaced only if a page came back.
            erreurLecture_ = l.erreur;
            if (l.page)
                donnees_ = std::move(*l.page);
        });
    // Comes last, once the reader and the receiver are set.
    demarrer();
}

// Returns a reference to one function-local static shared by every tab. Assigning to it therefore
// changes what the Documents button of each row does from then on, because the button looks it up
// at click time.
std::function<void(QWidget*, qint64, const QString&, bool)>& OngletEmployes::ouvreurDocuments()
{
    static std::function<void(QWidget*, qint64, const QString&, bool)> o = [](QWidget* parent, qint64 id, const QString& nom, bool gerer) {
        DialogueDocumentsEmploye d(id, nom, gerer, parent);
        d.exec();
    };
    return o;
}

// Rounds the division up and never goes below 1, so an empty register still reads "1 / 1". With a
// page size of 50, a total of 101 gives (101 + 49) / 50 = 3, and a total of 0 gives 49 / 50 = 0,
// raised to 1.
int OngletEmployes::nombrePages() const
{
    return std::max<int>(1, int((donnees_.total + ServiceEmployes::taillePage - 1) / ServiceEmployes::taillePage));
}

// The order matters: the reader takes its view from demande_, so a reload asked for before definir
// could still load the former view. Any change to vue_ has to end here to reach the reader.
void OngletEmployes::relire()
{
    demande_->definir(vue_);
    recharger();
}

// Goes back to the first page, since a page index from one list means nothing in the other. The
// search text is kept across the switch.
void OngletEmployes::choisirVue(bool corbeille)
{
    vue_.corbeille = corbeille;
    vue_.page = 0;
    relire();
}

// A new search may have fewer pages than the current index, hence the return to page 0.
void OngletEmployes::rechercher(const QString& texte)
{
    vue_.recherche = texte;
    vue_.page = 0;
    relire();
}

void OngletEmployes::changerPage(int page)
{
    // Pages count from 0, and a negative request becomes 0. The upper end is held by the next
    // button, which is disabled on the last page.
    vue_.page = std::max(page, 0);
    relire();
}

// Builds a fresh widget tree on each call from vue_, donnees_ and erreurLecture_. The widgets keep
// no state of their own, so whatever must outlive a rebuild has to be in those members.
QWidget* OngletEmployes::construireContenu()
{
    const bool gerer = peutGererEmployes();
    const bool supprimer = droit(QStringLiteral("rh.employes.manage|rh.employes.supprimer"));
    const bool restaurer = droit(QStringLiteral("rh.employes.manage|rh.employes.restaurer"));
    auto* page = new QWidget();
    auto* colonne = new QVBoxLayout(page);
    colonne->setContentsMargins(16, 16, 16, 16);
    colonne->setSpacing(10);

    auto* barre = new QHBoxLayout();
    // The Tonal role marks the view being shown and Contour the one that can be chosen; the two
    // buttons swap roles with vue_.corbeille.
    auto* actifs = bouton(QStringLiteral("Employés"), vue_.corbeille ? RoleBouton::Contour : RoleBouton::Tonal, [this] { choisirVue(false); });
    actifs->setObjectName(QStringLiteral("vueEmployes"));
    barre->addWidget(actifs);
    // Without the right to restore, the trash button is left out altogether rather than disabled.
    if (restaurer) {
        auto* corbeille = bouton(QStringLiteral("Corbeille"), vue_.corbeille ? RoleBouton::Tonal : RoleBouton::Contour, [this] { choisirVue(true); });
        corbeille->setObjectName(QStringLiteral("vueCorbeille"));
        barre->addWidget(corbeille);
    }
    // Filled from vue_ because the field is created anew with the page; otherwise the list would
    // stay filtered under an empty search box.
    auto* recherche = new QLineEdit(vue_.recherche);
    recherche->setObjectName(QStringLiteral("recherche"));
    recherche->setFixedWidth(240);
    recherche->setPlaceholderText(traduire(QStringLiteral("Nom, prénom, matricule")));
    recherche->addAction(iconeKit(IconeKit::Recherche), QLineEdit::LeadingPosition);
    // The search runs on Enter, not at each keystroke, so typing alone starts no read.
    connect(recherche, &QLineEdit::returnPressed, this, [this, recherche] { rechercher(recherche->text()); });
    barre->addWidget(recherche);
    barre->addWidget(boutonLigne(iconeKit(IconeKit::Actualiser), QStringLiteral("Actualiser"), true, [this] { actualiser(); }));
    barre->addStretch(1);
    if (!vue_.corbeille) {
        auto* nouveau = bouton(QStringLiteral("Nouvel employé"), RoleBouton::Plein, [this] { ouvrirFormulaireEmploye(std::nullopt); },
                               iconeKit(IconeKit::PersonneAjout, paletteCorvelle().surPrimaire));
        nouveau->setObjectName(QStringLiteral("nouvelEmploye"));
        // The button is hidden in the trash view, but merely disabled for a user who may not
        // manage employees.
        nouveau->setEnabled(gerer);
        barre->addWidget(nouveau);
    }
    colonne->addLayout(barre);
    if (erreurLecture_) {
        auto* erreur = new QLabel(*erreurLecture_);
        erreur->setObjectName(QStringLiteral("erreurLecture"));
        erreur->setWordWrap(true);
        erreur->setStyleSheet(QStringLiteral("color: %1;").arg(couleurErreur().name()));
        colonne->addWidget(erreur);
    }
    // The row builder captures these locals by value, so it works from one set of rows and one
    // view even if the members change later. Copying the QList is cheap because Qt shares its data
    // until one side is modified.
    const QList<EmployeResume> lignes = donnees_.lignes;
    const bool corbeille = vue_.corbeille;
    colonne->addWidget(
        carteListe(int(lignes.size()),
                   [=, this](int i) -> QWidget* {
                       const EmployeResume e = lignes.at(i);
                       QList<QWidget*> actions;
                       // Rows in the trash offer restoring and nothing else; documents, editing
                       // and deletion belong to current employees.
                       if (!corbeille) {
                           actions << boutonLigne(iconeKit(IconeKit::Fichier), QStringLiteral("Documents"), true,
                                                  [this, e, gerer] { ouvreurDocuments()(this, e.id, e.nomComplet, gerer); });
                           actions << boutonLigne(iconeKit(IconeKit::Modifier), QStringLiteral("Modifier"), gerer,
                                                  [this, id = e.id] { ouvrirFormulaireEmploye(id); });
                           actions << boutonConfirme(iconeSuppression(), QStringLiteral("Supprimer"), supprimer,
                                                     [this, id = e.id] {
                                                         // The id is captured by value, so the action still
                                                         // targets the row that was clicked if the list has
                                                         // since been replaced. The service is copied as
                                                         // well, which keeps the call independent of the tab.
                                                         executerEtRechargerLong([service = service_, id]() mutable { return service.supprimerEmploye(id); });
                                                     });
                       } else {
                           actions << boutonConfirme(iconeKit(IconeKit::Actualiser), QStringLiteral("Restaurer"), restaurer, [this, id = e.id] {
                               executerEtRechargerLong([service = service_, id]() mutable { return service.restaurerEmploye(id); });
                           });
                       }
                       // Optional fields that are missing are passed as empty strings, and the
                       // status key is turned into its label before translation.
                       return ligneReglage(nullptr, e.nomComplet + QStringLiteral("  (") + e.matricule + u')',
                                           joindrePoints({e.poste.value_or(QString()), e.service.value_or(QString()), e.departement.value_or(QString()),
                                                          traduire(libelleCle(statutsEmploye(), e.statut)), e.telephone.value_or(QString())}),
                                           actions);
                   },
                   corbeille ? QStringLiteral("La corbeille est vide.") : QStringLiteral("Aucun employé."), ServiceEmployes::taillePage),
        1);

    auto* pied = new QHBoxLayout();
    pied->addStretch(1);
    // Counts the whole result, not the rows on screen; nombrePages divides this same total.
    auto* total = new QLabel(traduire(QString::number(donnees_.total) + QStringLiteral(" employé(s)")));
    total->setObjectName(QStringLiteral("total"));
    pied->addWidget(total);
    auto* precedent = boutonIcone(iconeKit(IconeKit::Precedent), QString(), [this] { changerPage(vue_.page - 1); });
    precedent->setObjectName(QStringLiteral("pagePrecedente"));
    precedent->setEnabled(vue_.page > 0);
    pied->addWidget(precedent);
    // The zero-based index is shown from 1. With three pages, index 0 reads "1 / 3" with the
    // previous button off; at index 2, 2 + 1 < 3 is false, so the next button is off.
    auto* numero = new QLabel(QString::number(vue_.page + 1) + QStringLiteral(" / ") + QString::number(nombrePages()));
    numero->setObjectName(QStringLiteral("numeroPage"));
    pied->addWidget(numero);
    auto* suivant = boutonIcone(iconeKit(IconeKit::Suivant), QString(), [this] { changerPage(vue_.page + 1); });
    suivant->setObjectName(QStringLiteral("pageSuivante"));
    suivant->setEnabled(vue_.page + 1 < nombrePages());
    pied->addWidget(suivant);
    colonne->addLayout(pied);
    return page;
}

// An id edits that employee; no id opens the form on a default-constructed record. Record and
// lists are gathered in one structure so that the form opens with everything it needs.
void OngletEmployes::ouvrirFormulaireEmploye(std::optional<qint64> id)
{
    struct Donnees {
        FicheEmploye fiche;
        ListesFormulaireEmploye listes;
    };
    avantDialogue(
        [service = service_, id]() mutable {
            Donnees d;
            if (id)
                d.fiche = service.chargerFiche(*id);
            using L = ServiceEmployes::Liste;
            d.listes.societes = service.listerOptions(L::Societes);
            d.listes.magasins = service.listerOptions(L::Magasins);
            d.listes.departements = service.listerOptions(L::Departements);
            d.listes.services = service.listerOptions(L::Services);
            d.listes.postes = service.listerOptions(L::Postes);
            d.listes.pays = service.listerOptions(L::Pays);
            d.listes.devises = service.listerOptions(L::Devises);
            d.listes.utilisateurs = service.listerOptions(L::Utilisateurs);
            // An employee is left out of the choices for their own manager: when editing id 7, the
            // entry with id 7 is skipped. A new record has no id yet, so the full list is kept.
            for (const PaireIdLibelle& p : service.listerResponsables())
                if (!id || p.id != *id)
                    d.listes.responsables.append(p);
            return d;
        },
        [this](Donnees d) {
            QPointer<OngletEmployes> garde(this);
            FormulaireEmploye f(d.fiche, d.listes, this);
            // The form is given the save call before exec, so it can stay open while saving and
            // show a refusal next to the field.
            f.definirEnregistrement([service = service_](const FicheEmploye& fiche) mutable { return service.enregistrerFiche(fiche); });
            // Cancelling changes nothing in the register, so only an accepted form leads to a
            // reload, on the same page and search.
            if (f.exec() == QDialog::Accepted && garde)
                recharger();
        });
}
