/*
 * Runs the modal dialog that lists the documents attached to one record, picked by a target code
 * and an id. The constructor builds a stack of two pages, waiting then list, and starts the first
 * load; each successful load stores the rows and rebuilds the list from them. Adding and deleting
 * go through the service, and their callbacks load again instead of editing the rows in memory.
 * One right, tested by peutAjouter(), decides whether the add and delete buttons exist.
 */
#include "realestate/ecrans/dialogue_documents_immo.h"

#include "core/valeurs/formats_affichage.h"
#include "core/session/etat_session.h"
#include "core/donnees/executer_action.h"
#include "core/ecrans/formulaire.h"
#include "kit/composants/dialogue_saisie.h"
#include "core/langue/traduction.h"
#include "kit/composants/boutons_confirmes.h"
#include "kit/documents/fichiers.h"
#include "kit/composants/icones_kit.h"
#include "kit/documents/lecture_tableur.h"
#include "kit/composants/pages_etat.h"
#include "realestate/ecrans/outils_ecrans_immo.h"
#include "kit/composants/boutons.h"
#include "kit/composants/listes_cartes.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

DialogueDocumentsImmo::DialogueDocumentsImmo(UtilisateurConnecte utilisateur, QString cible, QString titre, qint64 idCible,
                                             QWidget* parent, BaseDonnees& base)
    : QDialog(parent)
    , utilisateur_(std::move(utilisateur))
    , cible_(std::move(cible))
    , titre_(std::move(titre))
    , idCible_(idCible)
    , service_(base)
{
    setWindowTitle(traduire(QStringLiteral("Documents — ")) + titre_);
    setModal(true);
    auto* colonne = new QVBoxLayout(this);
    auto* corps = new QWidget(this);
    // A fixed size keeps the dialog from jumping when the list replaces the waiting page.
    corps->setFixedSize(560, 380);
    pile_ = new QStackedLayout(corps);
    // Added first, so it is page 0 and the one shown at the start; afficher() counts on the list
    // being page 1.
    pile_->addWidget(creerPageAttente(corps));
    auto* liste = new QWidget(corps);
    zone_ = new QVBoxLayout(liste);
    zone_->setContentsMargins(0, 0, 0, 0);
    pile_->addWidget(liste);
    colonne->addWidget(corps);
    auto* actions = new QHBoxLayout();
    actions->addStretch();
    if (peutAjouter()) {
        auto* ajout = bouton(QStringLiteral("Ajouter"), RoleBouton::Plein, [this] { ajouter(); },
                             iconeKit(IconeKit::Ajouter, paletteCorvelle().surPrimaire));
        ajout->setObjectName(QStringLiteral("ajouter"));
        actions->addWidget(ajout);
    }
    actions->addWidget(bouton(QStringLiteral("Fermer"), RoleBouton::Texte, [this] { accept(); }));
    colonne->addLayout(actions);
    charger();
}

bool DialogueDocumentsImmo::peutAjouter() const
{
    try {
        // The right depends on the target, so it is looked up from the code. An ErreurMetier
        // thrown on the way counts as no right, and the dialog then opens without its add and
        // delete buttons.
        return montrerSelonDroit(utilisateur_, ServiceDocumentsImmo::cibleDocument(cible_).droit);
    } catch (const ErreurMetier&) {
        return false;
    }
}

void DialogueDocumentsImmo::charger()
{
    // Service, target and id are copied into the task, so the read doesn't go through the dialog's
    // members. `mutable` lets the call work on the captured copy of the service.
    executerAsync(
        this, [s = service_, c = cible_, id = idCible_]() mutable { return s.listerDocuments(c, id); },
        [this](const Lignes& l) {
            lignes_ = l;
            chargement_ = false;
            afficher();
            Q_EMIT charge();
        },
        [](std::exception_ptr) {});
}

void DialogueDocumentsImmo::afficher()
{
    // takeAt() only detaches the item, so the widget and the item are deleted separately. Without
    // this loop a reload would add its card below the previous one.
    while (QLayoutItem* item = zone_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Tested once for the whole list, then captured by value, so the row builder doesn't depend on
    // this local variable.
    const bool droit = peutAjouter();
    zone_->addWidget(carteListe(
                         int(lignes_.size()),
                         [this, droit](int i) -> QWidget* {
                             const Ligne d = lignes_.at(i);
                             const qint64 id = lireEntier(d[u"id"]);
                             const QString relatif = d[u"chemin_fichier"];
                             QList<QWidget*> actions;
                             // A stored path leaving the files folder is never opened.
                             const auto chemin = cheminSousDossier(service_.fichiers().dossier(), relatif);
                             auto* ouvrir = boutonIcone(iconeKit(IconeKit::Oeil), traduire(QStringLiteral("Ouvrir")),
                                                        [chemin] { if (chemin) ouvrirDocument(*chemin); });
                             // A document whose path can't be resolved stays in the list, with its
                             // button greyed.
                             ouvrir->setEnabled(chemin.has_value());
                             actions << ouvrir;
                             if (droit)
                                 actions << new BoutonIconeConfirme(iconeKit(IconeKit::Supprimer, couleurErreur()),
                                                                    QStringLiteral("Supprimer"), [this, id] { supprimer(id); });
                             // A document without a label takes its stored path as title, so the
                             // row can still be told from others of the same type.
                             return ligneReglage(nullptr,
                                                 libelleTraduit(libellesTypesDocument(), d[u"type"]) + QStringLiteral(" — ")
                                                     + (d[u"libelle"].isEmpty() ? relatif : d[u"libelle"]),
                                                 formaterMoment(d[u"created_at"]) + QStringLiteral(" • ") + d[u"par"], actions);
                         },
                         traduire(QStringLiteral("Aucun document.")), 20),
                     1);
    pile_->setCurrentIndex(1);
}

void DialogueDocumentsImmo::ajouter()
{
    const QUrl choix = QFileDialog::getOpenFileUrl(this, traduire(QStringLiteral("Ajouter")));
    const auto chemin = cheminFichierChoisi(choix);
    // ajouterFichier() is reached only with a path that cheminFichierChoisi() has accepted.
    if (!chemin)
        return;
    ajouterFichier(*chemin);
}

void DialogueDocumentsImmo::ajouterFichier(const QString& chemin)
{
    // The type is a text field, not a choice list: its label spells out the codes joined by " / ",
    // and it starts at "autre".
    const auto r = ouvrirFormulaire(
        this, QStringLiteral("Nouveau document"),
        {champTexte("type", "Type (" + ServiceDocumentsImmo::typesDocument().join(QStringLiteral(" / ")) + ")",
                    QStringLiteral("autre"), true),
         champTexte("libelle", "Libellé")});
    if (!r)
        return;
    // The type is trimmed, so " autre " reaches the service as "autre", while the label is passed
    // on as entered.
    executerAction(
        this,
        [s = service_, c = cible_, id = idCible_, chemin, l = r->value("libelle"), type = valeurTexte(*r, "type").trimmed()]() mutable {
            return s.ajouterDocument(c, id, chemin, l, type);
        },
        [this](bool) { charger(); });
}

void DialogueDocumentsImmo::supprimer(qint64 id)
{
    executerAction(
        this, [s = service_, id]() mutable { return s.supprimerDocument(id); },
        [this](bool) { charger(); });
}

void ouvrirDocumentsImmo(QWidget* parent, const QString& cible, const QString& titre, qint64 idCible)
{
    // exec() returns only when the dialog closes, so it can live on the stack and be destroyed
    // here, whatever the life of `parent`.
    DialogueDocumentsImmo dialogue(utilisateurCourant(), cible, titre, idCible, parent);
    dialogue.exec();
}
