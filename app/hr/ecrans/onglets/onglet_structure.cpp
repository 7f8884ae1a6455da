/*
 * Shows departments, services and posts side by side in three cards and lets the user add, edit or
 * delete entries. One reading fills the three lists together, and the cards are drawn from them.
 * Editing a service or a post first asks for its parent in a small modal dialog, with options
 * taken from the lists in memory, and then opens the form; a department instead reads its possible
 * managers beforehand. Saves and deletions go through executerEtRechargerLong, which reloads the
 * three lists, so parent names and counts are refreshed too.
 */
#include "hr/ecrans/onglets/onglet_structure.h"

#include "core/langue/traduction.h"
#include "hr/services/outils_rh.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/style_application.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

OngletStructure::OngletStructure(QWidget* parent, BaseDonnees& base) : OngletListeRh(parent), service_(base)
{
    // The three lists are read in one go and handed over in one object, so the tab never mixes
    // departments from one reading with services from another.
    definirLecture(
        [service = service_]() mutable {
            Listes l;
            l.departements = service.listerDepartements();
            l.services = service.listerServices();
            l.postes = service.listerPostes();
            return l;
        },
        [this](Listes l) {
            departements_ = std::move(l.departements);
            services_ = std::move(l.services);
            postes_ = std::move(l.postes);
        });
    demarrer();
}

// Either right allows deletion, so a user may be able to delete entries here without being able to
// edit them.
bool OngletStructure::peutSupprimerStructure()
{
    return droit(QStringLiteral("rh.employes.manage|rh.structure.supprimer"));
}

QWidget* OngletStructure::construireContenu()
{
    const bool gerer = peutGererEmployes();
    const bool supprimer = peutSupprimerStructure();
    auto* page = new QWidget();
    auto* rangee = new QHBoxLayout(page);
    rangee->setContentsMargins(16, 16, 16, 16);
    rangee->setSpacing(12);
    // Builds one column: a title with its add button over a card of rows. It captures by reference
    // because it is called only within this method, while rangee and gerer still exist.
    auto cartePour = [&](const QString& titre, std::function<void()> ajouter, int n, std::function<QWidget*(int)> ligne) {
        auto* bloc = new QWidget();
        auto* c = new QVBoxLayout(bloc);
        c->setContentsMargins(0, 0, 0, 0);
        auto* tete = new QHBoxLayout();
        auto* t = new QLabel(traduire(titre));
        definirRoleTexte(t, "gras");
        tete->addWidget(t);
        tete->addStretch(1);
        tete->addWidget(boutonLigne(iconeKit(IconeKit::Ajouter), QStringLiteral("Ajouter"), gerer, std::move(ajouter)));
        c->addLayout(tete);
        c->addWidget(carteListe(n, std::move(ligne), QStringLiteral("Aucun élément.")), 1);
        // The equal stretch of 1 gives the three columns the same share of the width.
        rangee->addWidget(bloc, 1);
    };
    // Builds the two buttons of a row. It captures by value, and the row functions copy it in
    // turn, because its callbacks fire after this method has returned.
    auto boutons = [=, this](std::function<void()> modifier, std::function<QString(ServiceEmployes&)> suppression) {
        return QList<QWidget*>{boutonLigne(iconeKit(IconeKit::Modifier), QStringLiteral("Modifier"), gerer, std::move(modifier)),
                               boutonConfirme(iconeSuppression(), QStringLiteral("Supprimer"), supprimer,
                                              [this, suppression] {
                                                  // The deletion gets its service at run time instead
                                                  // of capturing one; mutable is needed because it
                                                  // takes the captured copy by non-const reference.
                                                  executerEtRechargerLong([service = service_, suppression]() mutable { return suppression(service); });
                                              })};
    };
    cartePour(QStringLiteral("Départements"), [this] { editerDepartement(std::nullopt); }, int(departements_.size()), [=, this](int i) -> QWidget* {
        const DepartementRh d = departements_.at(i);
        // The counts are inserted before translation, so traduire receives the finished text: 12
        // employees and 3 services give "12 employé(s) • 3 service(s)".
        QString sous = traduire(QString::number(d.nbEmployes) + QStringLiteral(" employé(s) • ") + QString::number(d.nbServices) + QStringLiteral(" service(s)"));
        if (d.responsableNom)
            sous += QStringLiteral(" • ") + d.responsableNom->trimmed();
        // Editing captures the whole row to prefill the form; deletion keeps only the id.
        return ligneReglage(nullptr, d.nom, sous, boutons([this, d] { editerDepartement(d); }, [id = d.id](ServiceEmployes& s) { return s.supprimerDepartement(id); }));
    });
    cartePour(QStringLiteral("Services"), [this] { editerService(std::nullopt); }, int(services_.size()), [=, this](int i) -> QWidget* {
        const ServiceRh s = services_.at(i);
        return ligneReglage(nullptr, s.nom, s.departementNom.value_or(QString()),
                            boutons([this, s] { editerService(s); }, [id = s.id](ServiceEmployes& se) { return se.supprimerService(id); }));
    });
    cartePour(QStringLiteral("Postes"), [this] { editerPoste(std::nullopt); }, int(postes_.size()), [=, this](int i) -> QWidget* {
        const PosteRh p = postes_.at(i);
        return ligneReglage(nullptr, p.titre, p.serviceNom.value_or(QString()),
                            boutons([this, p] { editerPoste(p); }, [id = p.id](ServiceEmployes& s) { return s.supprimerPoste(id); }));
    });
    return page;
}

// Asks for a parent and returns one of three results: an id, none for "—", or -1 when "Annuler"
// was pressed. Callers must test for -1 before using the result, and -1 can't be used as a real
// id.
std::optional<qint64> OngletStructure::choisirParent(const QString& titre, const QList<PaireIdLibelle>& options, std::optional<qint64> courant)
{
    QDialog d(this);
    d.setWindowTitle(titre);
    auto* c = new QVBoxLayout(&d);
    auto* liste = new QComboBox(&d);
    // "—" carries an invalid QVariant, which is how the handler below tells it from an entry with
    // an id.
    liste->addItem(QStringLiteral("—"), QVariant());
    for (const PaireIdLibelle& p : options)
        liste->addItem(p.libelle, p.id);
    // Index 0 is "—", so with options 3 and 7 a current id of 7 is found at index 2. An id that is
    // no longer offered gives -1 and falls back to showing "—".
    const int i = courant ? liste->findData(*courant) : 0;
    liste->setCurrentIndex(i >= 0 ? i : 0);
    // The selection starts as the current id, even one no longer offered.
    std::optional<qint64> selection = courant;
    // activated fires on a user's choice, even of the entry already shown. That lets the user pick
    // "—" to drop a current id that is no longer offered; a signal sent only on index changes
    // would miss it.
    connect(liste, &QComboBox::activated, &d, [&] {
        const QVariant v = liste->currentData();
        selection = v.isValid() ? std::optional<qint64>(v.toLongLong()) : std::nullopt;
    });
    c->addWidget(liste);
    auto* b = new QHBoxLayout();
    b->addStretch(1);
    // Needed because exec() gives the same rejected result for the button and for closing the
    // window; only the button sets this flag.
    bool annule = false;
    b->addWidget(bouton(QStringLiteral("Annuler"), RoleBouton::Texte, [&] { annule = true; d.reject(); }));
    b->addWidget(bouton(QStringLiteral("Choisir"), RoleBouton::Plein, [&] { d.accept(); }));
    c->addLayout(b);
    // "Annuler" ends the operation; closing the window counts as "—".
    if (d.exec() != QDialog::Accepted)
        return annule ? std::optional<qint64>(-1) : std::nullopt;
    return selection;
}

void OngletStructure::editerDepartement(const std::optional<DepartementRh>& d)
{
    // Possible managers are not among the tab's lists, so they are read at each opening, before
    // the form is shown.
    avantDialogue([service = service_]() mutable { return service.listerResponsables(); },
                  [this, d](QList<PaireIdLibelle> employes) {
                      formulaire(d ? QStringLiteral("Modifier le département") : QStringLiteral("Nouveau département"),
                                 {champTexte(QStringLiteral("nom"), QStringLiteral("Nom *"), d ? std::optional<QString>(d->nom) : std::nullopt),
                                  champTexte(QStringLiteral("description"), QStringLiteral("Description"), d ? d->description : std::nullopt, false, 2),
                                  champChoix(QStringLiteral("responsable"), QStringLiteral("Responsable"), employes, d ? d->responsableId : std::nullopt)},
                                 [this, d](const ValeursFormulaire& v) {
                                     // An absent id tells the service to create the department, a
                                     // present one to update it.
                                     const std::optional<qint64> id = d ? std::optional<qint64>(d->id) : std::nullopt;
                                     const QString n = texteChamp(v, "nom"), desc = texteChamp(v, "description");
                                     const std::optional<qint64> r = idChamp(v, "responsable");
                                     executerEtRechargerLong([service = service_, id, n, desc, r]() mutable {
                                         return service.enregistrerDepartement(id, n, desc, r);
                                     });
                                 });
                  });
}

// Runs two dialogs in a row, the parent first. The choice can't be changed in the second one,
// which only asks for the name and description.
void OngletStructure::editerService(const std::optional<ServiceRh>& s)
{
    // Options come from the last reading of departements_, so no database access is needed before
    // the dialog.
    QList<PaireIdLibelle> options;
    for (const DepartementRh& d : departements_)
        options.append({d.id, d.nom});
    const std::optional<qint64> dep = choisirParent(QStringLiteral("Département du service"), options,
                                                    s ? std::optional<qint64>(s->departementId) : std::nullopt);
    // Comparing an empty optional with -1 is false, so choosing "—" goes on to the form with no
    // department, and only "Annuler" stops here.
    if (dep == -1)
        return;
    formulaire(s ? QStringLiteral("Modifier le service") : QStringLiteral("Nouveau service"),
               {champTexte(QStringLiteral("nom"), QStringLiteral("Nom *"), s ? std::optional<QString>(s->nom) : std::nullopt),
                champTexte(QStringLiteral("description"), QStringLiteral("Description"), s ? s->description : std::nullopt, false, 2)},
               [this, s, dep](const ValeursFormulaire& v) {
                   const std::optional<qint64> id = s ? std::optional<qint64>(s->id) : std::nullopt;
                   const QString n = texteChamp(v, "nom"), desc = texteChamp(v, "description");
                   // dep was settled before the form opened and is captured by value along with
                   // the typed texts.
                   executerEtRechargerLong([service = service_, id, dep, n, desc]() mutable { return service.enregistrerService(id, dep, n, desc); });
               });
}

void OngletStructure::editerPoste(const std::optional<PosteRh>& p)
{
    QList<PaireIdLibelle> options;
    // The department is added in brackets to tell apart services with the same name, as in
    // "Accueil (Ventes)"; a service without department shows its name alone.
    for (const ServiceRh& s : services_)
        options.append({s.id, s.departementNom ? s.nom + QStringLiteral(" (") + *s.departementNom + u')' : s.nom});
    const std::optional<qint64> service = choisirParent(QStringLiteral("Service du poste"), options, p ? p->serviceId : std::nullopt);
    // Stops only on "Annuler"; with "—" the post is saved without a service.
    if (service == -1)
        return;
    formulaire(p ? QStringLiteral("Modifier le poste") : QStringLiteral("Nouveau poste"),
               {champTexte(QStringLiteral("titre"), QStringLiteral("Titre *"), p ? std::optional<QString>(p->titre) : std::nullopt),
                champTexte(QStringLiteral("description"), QStringLiteral("Description"), p ? p->description : std::nullopt, false, 2),
                champTexte(QStringLiteral("missions"), QStringLiteral("Missions"), p ? p->missions : std::nullopt, false, 3),
                champTexte(QStringLiteral("competences"), QStringLiteral("Compétences requises"), p ? p->competencesRequises : std::nullopt, false, 2),
                champTexte(QStringLiteral("conditions"), QStringLiteral("Conditions de travail"), p ? p->conditionsTravail : std::nullopt, false, 2)},
               [this, p, service](const ValeursFormulaire& v) {
                   const std::optional<qint64> id = p ? std::optional<qint64>(p->id) : std::nullopt;
                   // The texts are read under the keys given to the fields above; a key that
                   // differs would yield "" and blank the stored value.
                   const QString t = texteChamp(v, "titre"), d = texteChamp(v, "description"), m = texteChamp(v, "missions"),
                                 c = texteChamp(v, "competences"), w = texteChamp(v, "conditions");
                   // The service object is captured as s because service already names the chosen
                   // parent id. Five strings follow in the call, so their order must be checked by
                   // hand when a field is added.
                   executerEtRechargerLong([s = service_, id, service, t, d, m, c, w]() mutable {
                       return s.enregistrerPoste(id, service, t, d, m, c, w);
                   });
               });
}
