/*
 * Shows the customers page by page and offers creating, editing, deleting, exporting and printing
 * loyalty cards. Reloading goes through charger(), which takes the search text and page number
 * from the widgets, has the page read, then replaces clients_ and rebuilds the rows together. A
 * row knows its customer only by its index in clients_, so the two must always describe the same
 * page. Saving a form or deleting a customer ends in another charger(), so the list reflects the
 * database and not a local edit.
 */
#include "sales/ecrans/ecran_clients.h"

#include "core/session/etat_session.h"
#include "core/donnees/executer_action.h"
#include "core/langue/traduction.h"
#include "core/donnees/async.h"
#include "core/donnees/erreur_metier.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/langue/langue_interface.h"
#include "kit/documents/apercu_pdf.h"
#include "kit/composants/barre_filtre.h"
#include "kit/composants/boutons_confirmes.h"
#include "kit/composants/confirmation.h"
#include "kit/composants/dialogue_alerte.h"
#include "kit/composants/dialogue_saisie.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/liste_standard.h"
#include "core/session/etat_session.h"
#include "core/donnees/executer_action.h"
#include "core/langue/traduction.h"
#include "core/donnees/async.h"
#include "core/donnees/erreur_metier.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/langue/langue_interface.h"
#include "kit/documents/apercu_pdf.h"
#include "kit/composants/barre_filtre.h"
#include "kit/composants/bouton_export.h"
#include "kit/composants/boutons_confirmes.h"
#include "kit/composants/dialogue_saisie.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/liste_standard.h"
#include "sales/ecrans/dialogue_fidelite_client.h"
#include "sales/ecrans/outils_ecrans_ventes.h"
#include "sales/ecrans/pied_pages.h"
#include "sales/services/cartes_fidelite.h"

#include <QCheckBox>
#include <QMutex>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

EcranClients::EcranClients(QWidget* parent) : EcranClients(BaseDonnees::instance(), parent) {}

EcranClients::EcranClients(BaseDonnees& base, QWidget* parent) : QWidget(parent), base_(base), service_(base)
{
    setObjectName(QStringLiteral("ecranClients"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    liste_ = new ListeStandard(QStringLiteral("Clients"),
                               {{QStringLiteral("Code"), 2}, {QStringLiteral("Nom"), 3}, {QStringLiteral("Téléphone"), 2},
                                {QStringLiteral("Email"), 3}, {QStringLiteral("Type"), 2}, {QStringLiteral("Statut"), 1},
                                {QStringLiteral("Points"), 1, Qt::AlignRight, true}},
                               QStringLiteral("Code, nom, téléphone, e-mail, compte"), this);
    liste_->setObjectName(QStringLiteral("listeClients"));
    liste_->definirRechercheServeur(300);
    liste_->definirTexteVide(QStringLiteral("Aucun client."));
    col->addWidget(liste_);
    pied_ = new PiedPages(QStringLiteral(" client(s)"), this);
    col->addWidget(pied_);

    nouveau_ = new QPushButton(iconeKit(IconeKit::PersonneAjout), traduire(QStringLiteral("Nouveau client")));
    nouveau_->setObjectName(QStringLiteral("nouveauClient"));
    // This right is checked once, when the screen is built. The rights behind the row buttons are
    // checked again whenever a row's actions are made.
    nouveau_->setEnabled(aLeDroitCourant(QStringLiteral("clients.create")));
    connect(nouveau_, &QPushButton::clicked, this, [this] { ouvrirFiche(std::nullopt); });
    // Without this right the button is not created at all, which is why charger() tests cartes_
    // before using it.
    if (aLeDroitCourant(QStringLiteral("fidelite.carte.imprimer"))) {
        cartes_ = new QPushButton(iconeKit(IconeKit::Fichier), traduire(QStringLiteral("Cartes de fidélité")));
        cartes_->setObjectName(QStringLiteral("cartesFidelite"));
        // Stays disabled until a load has brought at least one customer.
        cartes_->setEnabled(false);
        connect(cartes_, &QPushButton::clicked, this, [this] {
            QList<qint64> ids;
            // The ids are gathered at the click, not when the button is made, so the cards printed
            // are those of the page currently loaded.
            for (const Client& c : clients_)
                ids << c.id;
            imprimerCartes(ids);
        });
        liste_->ajouterAction(cartes_);
    }
    liste_->ajouterAction(nouveau_);

    brancherListePaginee(this, liste_, pied_);

    liste_->definirActionsLigne([this](const LigneListe& l) {
        QList<QWidget*> boutons;
        const int i = l.cle.toInt();
        // The key is an index into the current page. One that no longer fits clients_ gives a row
        // without buttons instead of a read out of bounds.
        if (i < 0 || i >= clients_.size())
            return boutons;
        // Taken as a copy because clients_ is replaced at each load, while the click handlers
        // below run later and need the customer this row was built for.
        const Client c = clients_.at(i);
        if (aLeDroitCourant(QStringLiteral("fidelite.view"))) {
            auto* f = new QToolButton();
            f->setObjectName(QStringLiteral("fidelite"));
            f->setIcon(iconeKit(IconeKit::Etoile));
            f->setAutoRaise(true);
            f->setToolTip(traduire(QStringLiteral("Programme de fidélité")));
            // The dialog deletes itself on closing, so no pointer to it is kept.
            connect(f, &QToolButton::clicked, this, [this, id = c.id] { (new DialogueFideliteClient(base_, id, this))->open(); });
            boutons << f;
        }
        if (aLeDroitCourant(QStringLiteral("fidelite.carte.imprimer"))) {
            auto* carte = new QToolButton();
            carte->setObjectName(QStringLiteral("carte"));
            carte->setIcon(iconeKit(IconeKit::Fichier));
            carte->setAutoRaise(true);
            carte->setToolTip(traduire(QStringLiteral("Imprimer la carte de fidélité")));
            connect(carte, &QToolButton::clicked, this, [this, id = c.id] { imprimerCartes({id}); });
            boutons << carte;
        }
        auto* m = new QToolButton();
        m->setObjectName(QStringLiteral("modifier"));
        m->setIcon(iconeKit(IconeKit::Modifier));
        m->setAutoRaise(true);
        m->setToolTip(traduire(QStringLiteral("Modifier")));
        m->setEnabled(aLeDroitCourant(QStringLiteral("clients.edit")));
        connect(m, &QToolButton::clicked, this, [this, c] { ouvrirFiche(c); });
        // Deleting takes several steps: the button's action opens a question naming the customer,
        // accepting it runs supprimerClient(), and the list is reloaded from the callback.
        // Refusing the question changes nothing.
        auto* s = new BoutonIconeConfirme(iconeKit(IconeKit::Supprimer, QColor(0xF4, 0x43, 0x36)), QStringLiteral("Supprimer"),
                                          [this, id = c.id, nom = c.nom] {
                                              auto* q = construireQuestionSuppression(this, QStringLiteral("Supprimer le client"),
                                                                                      selonLangue(QStringLiteral("Supprimer « %1 » ?"),
                                                                                                  QStringLiteral("Delete “%1”?"))
                                                                                          .arg(nom));
                                              // Connected before open(), which returns at once:
                                              // the answer arrives later through the accepted
                                              // signal.
                                              connect(q, &QDialog::accepted, this, [this, id] {
                                                  executerAction(this, [this, id] { return service_.supprimerClient(id); },
                                                                 [this](bool) { charger(); });
                                              });
                                              q->open();
                                          });
        s->setObjectName(QStringLiteral("supprimer"));
        s->setEnabled(aLeDroitCourant(QStringLiteral("clients.delete")));
        boutons << m << s;
        return boutons;
    });
    liste_->definirActivation([this](const LigneListe& l) {
        const int i = l.cle.toInt();
        // Activating a row opens the same form as its edit button, so it repeats the clients.edit
        // check. Without it, a user whose button is disabled could still get in this way.
        if (i >= 0 && i < clients_.size() && aLeDroitCourant(QStringLiteral("clients.edit")))
            ouvrirFiche(clients_.at(i));
    });
    charger();
}

void EcranClients::charger()
{
    // Search text and page are copied here because the functions below run later, when the widgets
    // may already show other values.
    const QString recherche = liste_->barreFiltre()->texte();
    const int page = pied_->page();
    BaseDonnees* base = &base_;
    // The export holds every customer of this search, not the page shown.
    liste_->boutonExport()->definirLecture([base, recherche] { return exporter(*base, recherche); });
    liste_->definirChargeurPage<PageClients>(
        [base, recherche, page] { return ServiceClients(*base).listerClients(20, page, recherche); },
        [](const PageClients& resultat) {
            QList<LigneListe> lignes;
            for (qsizetype i = 0; i < resultat.lignes.size(); ++i) {
                const Client& c = resultat.lignes.at(i);
                // The key is the position within the page, starting at 0 on each page, and not the
                // customer's id. The cells must follow the order of the seven columns given to
                // ListeStandard in the constructor. Points appear only above zero: 120 gives "120
                // pts" and 0 gives an empty cell.
                lignes.append({int(i),
                               {c.codeClient.value_or(QString()), c.nom, c.telephone.value_or(QString()), c.email.value_or(QString()),
                                c.typeClient.value_or(QString()),
                                traduire(c.statut == QLatin1String("ac") ? QStringLiteral("Actif") : QStringLiteral("Inactif")),
                                c.points_fidelite > 0 ? QString::number(c.points_fidelite) + QStringLiteral(" pts") : QString()}});
            }
            return lignes;
        },
        // The rows and their customers change together, on the UI thread.
        [this](PageClients& resultat) {
            // This must come before reconstruire(), because the row actions look their customer up
            // in clients_. Rebuilding first would tie the new rows to the previous page's
            // customers.
            clients_ = std::move(resultat.lignes);
            pied_->definirTotal(resultat.total);
            // An empty page leaves nothing to print, so the button follows the content of
            // clients_.
            if (cartes_)
                cartes_->setEnabled(!clients_.isEmpty());
            liste_->reconstruire();
            Q_EMIT charge();
        });
    liste_->recharger();
}

// Takes the database and the search text as parameters and uses nothing else of the screen, so the
// export can run apart from the widgets. Unlike the list it adds the address, keeps the French
// wording and passes the points as a plain number, without "pts" and with zero included.
TableauExport EcranClients::exporter(BaseDonnees& base, const QString& recherche)
{
    TableauExport t;
    t.titre = QStringLiteral("Clients");
    t.entetes = {QStringLiteral("Code"),    QStringLiteral("Nom"),  QStringLiteral("Téléphone"), QStringLiteral("Email"),
                 QStringLiteral("Adresse"), QStringLiteral("Type"), QStringLiteral("Statut"),    QStringLiteral("Points")};
    // A single page of up to 1000000 rows, starting at page 0, takes the place of the 20-row
    // paging.
    for (const Client& c : ServiceClients(base).listerClients(1000000, 0, recherche).lignes)
        t.lignes.append({c.codeClient.value_or(QString()), c.nom, c.telephone.value_or(QString()), c.email.value_or(QString()),
                         c.adresse.value_or(QString()), c.typeClient.value_or(QString()),
                         c.statut == QLatin1String("ac") ? QStringLiteral("Actif") : QStringLiteral("Inactif"), c.points_fidelite});
    return t;
}

// One form serves both cases: with a customer it opens filled in and updates that customer, with
// std::nullopt it opens empty and creates one.
void EcranClients::ouvrirFiche(const std::optional<Client>& c)
{
    // The form handles the status as 1 or 2, while the database value is "ac" or "inactif". The
    // numbers here must agree with the initial value of the "st" field and with the test made when
    // saving.
    const QList<OptionChoix> statuts{{QStringLiteral("ac"), 1, traduire(QStringLiteral("Actif"))},
                                     {QStringLiteral("inactif"), 2, traduire(QStringLiteral("Inactif"))}};
    // The short keys are read back by name when the form is saved. A key missing there yields an
    // empty text and no error, so a renamed key has to change in both places.
    QList<ChampFormulaire> champs{
        {"nom", QStringLiteral("Nom *"), c ? c->nom : QString()},
        {"tel", QStringLiteral("Téléphone"), c ? c->telephone.value_or(QString()) : QString()},
        {"email", QStringLiteral("E-mail"), c ? c->email.value_or(QString()) : QString()},
        {"adr", QStringLiteral("Adresse"), c ? c->adresse.value_or(QString()) : QString()},
        {"cpt", QStringLiteral("N° de compte"), c ? c->numeroCompte.value_or(QString()) : QString()},
        {"type", QStringLiteral("Type de client"), c ? c->typeClient.value_or(QString()) : QString()},
        {"st", QStringLiteral("Actif"), c && c->statut != QLatin1String("ac") ? QStringLiteral("2") : QStringLiteral("1"), statuts, 1, true},
    };
    // Whether this is an update or a creation is settled before the form opens, and the saving
    // function needs only this id, not the whole customer.
    const std::optional<qint64> id = c ? std::optional<qint64>(c->id) : std::nullopt;
    BaseDonnees* base = &base_;
    const std::optional<ValeursFormulaire> v = ouvrirFormulaire(
        this, c ? QStringLiteral("Modifier le client") : QStringLiteral("Nouveau client"), champs,
        [base, id](const ValeursFormulaire& v) {
            auto lu = [&](const char* cle) { return v.value(QString::fromLatin1(cle)).value_or(QString()); };
            SaisieClient s;
            // Only the name is trimmed, so a name made of spaces reaches the service as an empty
            // text. The other fields are passed on as typed.
            s.nom = lu("nom").trimmed();
            s.telephone = lu("tel");
            s.email = lu("email");
            s.adresse = lu("adr");
            s.numeroCompte = lu("cpt");
            s.typeClient = lu("type");
            // Anything but "2" is saved as active, including a status field that came back without
            // a value.
            s.statut = lu("st") == QLatin1String("2") ? QStringLiteral("inactif") : QStringLiteral("ac");
            ServiceClients service(*base);
            return id ? service.modifierClient(*id, s) : service.creerClient(s);
        });
    // No value comes back when the form ends without saving, and the list is then left as it is.
    if (v)
        charger();
}

void EcranClients::imprimerCartes(const QList<qint64>& ids)
{
    // The button for the whole page and the one on each row both end here, the latter with a
    // single id. An empty list stops before any reading.
    if (ids.isEmpty())
        return;
    // The language is read here and passed along as a plain flag, so the function that builds the
    // PDF does not have to consult the interface's language object.
    const bool anglais = LangueInterface::instance().code() == QLatin1String("en");
    executerAsync(
        this,
        [base = &base_, ids, anglais] {
            const CartesFidelite c = lireCartesFidelite(*base, ids);
            // The cards are returned along with the PDF because the preview needs them for its
            // title and for building the document again without another read. When no card was
            // found, no PDF is generated and no preview opens.
            return std::pair{c, c.cartes.isEmpty() ? QByteArray() : genererPdfCartesFidelite(c.cartes, c.societe, true, anglais)};
        },
        [this, anglais](const std::pair<CartesFidelite, QByteArray>& r) {
            const CartesFidelite& c = r.first;
            if (c.cartes.isEmpty())
                return;
            // A single card is titled with its customer's name and several with their number, for
            // instance "Cartes de fidélité (12)" in French.
            const QString titre = c.cartes.size() == 1 ? traduire(QStringLiteral("Carte de fidélité — ")) + c.cartes.first().nom
                                                       : traduire(QStringLiteral("Cartes de fidélité (")) + QString::number(c.cartes.size()) + u')';
            auto* apercu = new ApercuPdf(this, titre, QStringLiteral("cartes-fidelite.pdf"), r.second, QSize(672, 579));
            apercu->setAttribute(Qt::WA_DeleteOnClose);
            auto* verso = new QCheckBox(traduire(QStringLiteral("Imprimer le verso aussi")));
            verso->setObjectName(QStringLiteral("imprimerVerso"));
            // Matches the first document, which was built with the backs. Being set before the
            // signal is connected, it does not trigger a second build.
            verso->setChecked(true);
            apercu->ajouterOption(verso);
            // The document is built again with or without the backs; a result
            // arriving after the preview closed is dropped with it.
            connect(verso, &QCheckBox::toggled, apercu, [apercu, verso, c, anglais](bool avecVerso) {
                // The box stays disabled while the document is rebuilt, so the user cannot start a
                // second build before the first one ends. Success and failure both enable it
                // again.
                verso->setEnabled(false);
                executerAsync(
                    apercu, [c, avecVerso, anglais] { return genererPdfCartesFidelite(c.cartes, c.societe, avecVerso, anglais); },
                    [apercu, verso, avecVerso](const QByteArray& pdf) {
                        // The new document replaces the old one only if the box still asks for the
                        // version that was built, so the preview cannot contradict the box.
                        if (verso->isChecked() == avecVerso)
                            apercu->remplacerPdf(pdf);
                        verso->setEnabled(true);
                    },
                    [verso](std::exception_ptr) { verso->setEnabled(true); });
            });
            apercu->open();
        },
        [](std::exception_ptr) {});
}
