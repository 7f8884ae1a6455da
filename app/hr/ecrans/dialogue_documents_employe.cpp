/*
 * Shows one employee's stored documents in a modal dialog, where they can be opened, added or
 * deleted. The constructor puts up a waiting page and calls charger(), whose result replaces
 * documents_ and is drawn by afficher(). Adding and deleting do not touch the rows on screen: they
 * run a service call and go back through charger(), so what is shown comes from a fresh read.
 */
#include "hr/ecrans/dialogue_documents_employe.h"

#include "core/valeurs/formats_affichage.h"
#include "core/donnees/async.h"
#include "core/donnees/dossier_fichiers.h"
#include "core/donnees/erreur_metier.h"
#include "core/donnees/executer_action.h"
#include "core/ecrans/formulaire.h"
#include "kit/composants/dialogue_saisie.h"
#include "core/langue/traduction.h"
#include "hr/ecrans/onglets/onglet_liste_rh.h"
#include "kit/composants/boutons_confirmes.h"
#include "kit/documents/fichiers.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/pages_etat.h"
#include "kit/composants/boutons.h"
#include "kit/composants/listes_cartes.h"
#include "kit/composants/mise_en_page.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

// The local static is built on the first call and handed out by reference, so assigning to
// ouvreur() swaps the opener for every dialog in the process until it is assigned again.
std::function<bool(const QString&)>& DialogueDocumentsEmploye::ouvreur()
{
    static std::function<bool(const QString&)> o = [](const QString& chemin) { return ouvrirDocument(chemin); };
    return o;
}

// Shared and replaceable in the same way as ouvreur(). An empty string means that the user
// cancelled: getOpenFileName() gives that, and ajouter() tests for it.
std::function<QString(QWidget*)>& DialogueDocumentsEmploye::choixFichier()
{
    static std::function<QString(QWidget*)> c = [](QWidget* parent) {
        return QFileDialog::getOpenFileName(parent, traduire(QStringLiteral("Choisir un fichier")));
    };
    return c;
}

DialogueDocumentsEmploye::DialogueDocumentsEmploye(qint64 employeId, const QString& nom, bool peutGerer, QWidget* parent,
                                                   BaseDonnees& base)
    : QDialog(parent), employeId_(employeId), peutGerer_(peutGerer), service_(base, ServiceDocuments(dossierFichiers()))
{
    setWindowTitle(QStringLiteral("Documents — ") + nom);
    setModal(true);
    auto* colonne = new QVBoxLayout(this);
    auto* zone = new QScrollArea(this);
    zone->setWidgetResizable(true);
    zone->setFixedSize(560, 380);
    auto* contenu = new QWidget();
    liste_ = new QVBoxLayout(contenu);
    liste_->addWidget(creerPageAttente(contenu));
    liste_->addStretch(1);
    zone->setWidget(contenu);
    colonne->addWidget(zone);
    auto* boutons = new QHBoxLayout();
    boutons->addStretch(1);
    // Without the right to manage, the button is not created at all, rather than disabled;
    // afficher() applies the same test to the delete buttons.
    if (peutGerer_) {
        QPushButton* boutonAjouter = bouton(QStringLiteral("Ajouter"), RoleBouton::Contour, [this] { ajouter(); });
        boutonAjouter->setObjectName(QStringLiteral("ajouter"));
        boutons->addWidget(boutonAjouter);
    }
    boutons->addWidget(bouton(QStringLiteral("Fermer"), RoleBouton::Plein, [this] { accept(); }));
    colonne->addLayout(boutons);
    charger();
}

void DialogueDocumentsEmploye::charger()
{
    // The reading lambda gets its own copy of the service and the id, so it uses no member of the
    // dialog; mutable lets it call non-const methods on that copy.
    executerAsync(
        this, [service = service_, id = employeId_]() mutable { return service.listerDocumentsEmploye(id); },
        [this](QList<DocumentEmploye> d) {
            documents_ = std::move(d);
            afficher();
            Q_EMIT charge();
        },
        [](std::exception_ptr) {}); // the progress indicator stays; "Fermer" still closes
}

void DialogueDocumentsEmploye::afficher()
{
    // Empties the layout, waiting page and earlier rows alike. A layout item does not own its
    // widget, so both are deleted; for the stretch widget() is null, and deleting null does
    // nothing.
    while (QLayoutItem* i = liste_->takeAt(0)) {
        delete i->widget();
        delete i;
    }
    if (documents_.isEmpty())
        liste_->addWidget(texteCentre(QStringLiteral("Aucun document.")));
    for (const DocumentEmploye& d : documents_) {
        // Each button keeps its own copy of the document, which stays valid after the loop and
        // after documents_ is replaced.
        QList<QWidget*> actions{boutonIcone(iconeKit(IconeKit::Fichier), traduire(QStringLiteral("Ouvrir")), [this, d] { ouvrir(d); })};
        if (peutGerer_)
            actions << new BoutonIconeConfirme(iconeSuppression(), QStringLiteral("Supprimer"),
                                               [this, d] { supprimer(d); });
        // A missing or empty label falls back to the stored path: with the label "" and the path
        // "a/b.pdf", the row shows "a/b.pdf".
        const QString libelle = d.libelle && !d.libelle->isEmpty() ? *d.libelle : d.chemin;
        liste_->addWidget(ligneReglage(nullptr, traduire(ServiceCachetSignature::libelleTypeDocument(d.type)) + QStringLiteral(" — ") + libelle,
                                       d.dateExpiration ? traduire(QStringLiteral("Expire le ")) + formaterMoment(*d.dateExpiration)
                                                        : traduire(QStringLiteral("Sans expiration")),
                                       actions));
    }
    // The stretch went away with the old rows, so it is added again to keep the new ones at the
    // top.
    liste_->addStretch(1);
}

void DialogueDocumentsEmploye::ouvrir(const DocumentEmploye& document)
{
    // A stored path that leaves the files folder, or a type Windows runs, opens nothing.
    try {
        ouvreur()(service_.cheminAOuvrir(document.chemin));
    } catch (const ErreurMetier& e) {
        afficherMessage(this, e.message(), true);
    }
}

void DialogueDocumentsEmploye::ajouter()
{
    const QString fichier = choixFichier()(this);
    if (fichier.isEmpty())
        return;
    const std::optional<ValeursFormulaire> v =
        ouvrirFormulaire(this, QStringLiteral("Nouveau document"),
                         {champTexte(QStringLiteral("t"), QStringLiteral("Type (") + ServiceCachetSignature::typesDocument().join(QStringLiteral(" / ")) + u')',
                                     QStringLiteral("autre"), true),
                          champTexte(QStringLiteral("l"), QStringLiteral("Libellé")),
                          champDate(QStringLiteral("d"), QStringLiteral("Date d'expiration"))});
    if (!v)
        return;
    // The type is typed by hand, so the spaces around it are cut: " autre " becomes "autre".
    const QString t = texteChamp(*v, "t").trimmed(), l = texteChamp(*v, "l"), d = texteChamp(*v, "d");
    executerAction(this, [service = service_, id = employeId_, d, fichier, l, t]() mutable {
        // Date, file, label and type are all strings, so the compiler would not notice two of them
        // swapped.
        return service.ajouterDocumentEmploye(id, d, fichier, l, t);
    }, [this](bool) { charger(); });
}

void DialogueDocumentsEmploye::supprimer(const DocumentEmploye& document)
{
    executerAction(this, [service = service_, id = employeId_, doc = document.id]() mutable {
        return service.supprimerDocumentEmploye(id, doc);
    }, [this](bool) { charger(); });
}
