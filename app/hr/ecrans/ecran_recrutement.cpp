/*
 * Shows job offers as a list, or one offer with its applications and interviews, and turns the
 * user's actions into service calls followed by a reload. One reading fetches the offers, looks up
 * the chosen id among them and, if it is found, reads its applications; the second callback stores
 * the three results and the page is built from them. The chosen id lives in a shared value that
 * selectionner() writes and the reading consults. Forms and buttons don't touch the stored lists:
 * they hand copied values to a job through executerEtRecharger().
 */
#include "hr/ecrans/ecran_recrutement.h"

#include "core/valeurs/formats_affichage.h"
#include "core/donnees/lecture_valeurs.h"
#include "hr/services/outils_rh.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/style_application.h"
#include "kit/texte_nombre_champ.h"
#include "core/langue/traduction.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Builds the label of a free-text status field by listing the accepted raw values, since the user
// types the value itself and not its translated label. Values "a" and "b" give "Statut (a / b)";
// an empty table gives "Statut ()".
QString etiquetteStatuts(const QList<StatutRecrutement>& table)
{
    QStringList v;
    for (const StatutRecrutement& s : table)
        v << s.valeur;
    return QStringLiteral("Statut (") + v.join(QStringLiteral(" / ")) + u')';
}

// Runs `action` when the row is clicked outside its buttons.
class FiltreClic : public QObject {
public:
    // The parent owns the filter: passing the watched row as parent makes the filter disappear
    // with it.
    FiltreClic(QObject* parent, std::function<void()> action) : QObject(parent), action_(std::move(action)) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonRelease)
            action_();
        // Returning false lets the row still handle the release itself; the filter observes the
        // event and does not consume it.
        return false;
    }

private:
    std::function<void()> action_;
};

} // namespace

// Sets up the two halves of a load before starting it: a reading that works on captured copies,
// and a callback that stores its result in the screen. demarrer() comes last because both must be
// in place by then.
EcranRecrutement::EcranRecrutement(QWidget* parent, BaseDonnees& base) : OngletListeRh(parent), service_(base), base_(base)
{
    // The reading captures a copy of the service and the shared pointer to the chosen id, not the
    // screen. Because the pointer is shared, a reading started later sees the id chosen since
    // then, although the lambda was created once, here.
    definirLecture(
        [service = service_, choisie = choisie_]() mutable {
            Donnees d;
            d.offres = service.listerOffres();
            // The id is looked up in the list just read, so the detail shows the current state of
            // the offer and not an older copy. An id that matches no offer leaves the selection
            // empty.
            const std::optional<qint64> id = choisie->lire();
            if (id)
                for (const OffreEmploi& o : d.offres)
                    if (o.id == *id) {
                        d.selection = o;
                        break;
                    }
            // Without a selection there is no offer id to ask for, so the applications stay an
            // empty list.
            if (d.selection)
                d.candidatures = service.listerCandidatures(d.selection->id);
            return d;
        },
        [this](Donnees d) {
            // The three results are replaced together, which keeps the offer shown and its
            // applications from the same reading.
            offres_ = std::move(d.offres);
            selection_ = std::move(d.selection);
            candidatures_ = std::move(d.candidatures);
            // Reached when nothing was chosen, or when the chosen offer is gone, for instance
            // after its deletion. Clearing the id stops later readings from searching for it
            // again, and the screen goes back to the list.
            if (!selection_)
                choisie_->definir(std::nullopt);
        });
    demarrer();
}

// Opens the detail of an offer, or returns to the list when given nullopt. The id is stored before
// the reload because the reading takes it from there; selection_ itself changes when that
// reading's result is stored.
void EcranRecrutement::selectionner(std::optional<qint64> offreId)
{
    choisie_->definir(offreId);
    recharger();
}

// Chooses the page from selection_ as the last reading left it: the detail when an offer is
// selected, otherwise the list.
QWidget* EcranRecrutement::construireContenu()
{
    if (selection_)
        return construireDetail();
    const bool gerer = droit(QStringLiteral("rh.recrutement.manage"));
    // Deletion has its own right expression, which also names rh.recrutement.supprimer, so the
    // delete button of a row can differ from its edit button.
    const bool supprimer = droit(QStringLiteral("rh.recrutement.manage|rh.recrutement.supprimer"));
    return pageListe(
        {boutonEntete(QStringLiteral("Nouvelle offre"), true, gerer, [this] { ouvrirFormulaireOffre(std::nullopt); })},
        int(offres_.size()),
        [=, this](int i) -> QWidget* {
            // A copy, because the row's buttons keep using the offer after this function returns,
            // while offres_ is replaced by the next reading.
            const OffreEmploi o = offres_.at(i);
            QFrame* ligne = ligneReglage(
                nullptr, o.titre + QStringLiteral(" — ") + QString::number(o.nombreCandidatures) + traduire(QStringLiteral(" candidature(s)")),
                joindrePoints({traduire(libelleStatutRecrutement(statutsOffre(), o.statut)), o.posteTitre.value_or(QString()),
                               QString::number(o.nombrePostes) + traduire(QStringLiteral(" poste(s)")),
                               o.datePublication ? traduire(QStringLiteral("publiée le ")) + formaterMoment(*o.datePublication) : QString()}),
                {boutonLigne(iconeKit(IconeKit::Modifier), QStringLiteral("Modifier"), gerer, [this, o] { ouvrirFormulaireOffre(o); }),
                 boutonConfirme(iconeSuppression(), QStringLiteral("Supprimer"), supprimer, [this, id = o.id] {
                     // The job carries its own service and the id, nothing of the row or the
                     // screen; mutable lets non-const methods be called on that captured service.
                     executerEtRecharger([service = service_, id]() mutable { return service.supprimerOffre(id); });
                 })});
            ligne->setCursor(Qt::PointingHandCursor);
            // The filter sits on the row alone. A button inside it receives and accepts its own
            // mouse release, so clicking Modifier or Supprimer does not also open the detail.
            ligne->installEventFilter(new FiltreClic(ligne, [this, id = o.id] { selectionner(id); }));
            return ligne;
        },
        QStringLiteral("Aucune offre d'emploi."));
}

// Builds the page of the selected offer: a header with the way back and the new-application
// button, the description, then a card per application. It dereferences selection_, so it must be
// called with a selection, as construireContenu() checks.
QWidget* EcranRecrutement::construireDetail()
{
    const OffreEmploi o = *selection_;
    const bool gerer = droit(QStringLiteral("rh.recrutement.manage"));
    // Changing a status is checked apart from the other actions, with an expression that also
    // names rh.recrutement.valider; adding applications and interviews depends on gerer.
    const bool statut = droit(QStringLiteral("rh.recrutement.manage|rh.recrutement.valider"));
    auto* page = new QWidget();
    auto* c = new QVBoxLayout(page);
    c->setContentsMargins(16, 16, 16, 16);
    c->setSpacing(12);
    auto* tete = new QHBoxLayout();
    tete->addWidget(boutonLigne(iconeKit(IconeKit::Precedent), QStringLiteral("Retour"), true, [this] { selectionner(std::nullopt); }));
    auto* titre = new QLabel(o.titre + QStringLiteral(" (") + traduire(libelleStatutRecrutement(statutsOffre(), o.statut)) + u')');
    definirRoleTexte(titre, "gras");
    tete->addWidget(titre, 1);
    auto* candidature = bouton(QStringLiteral("Candidature"), RoleBouton::Plein, [this, id = o.id] {
        // The short keys given to the fields are the ones the callback reads back through
        // texteChamp(); a key changed here must be changed there too.
        formulaire(QStringLiteral("Nouvelle candidature"),
                   {champTexte(QStringLiteral("n"), QStringLiteral("Nom"), std::nullopt, true),
                    champTexte(QStringLiteral("p"), QStringLiteral("Prénom"), std::nullopt, true),
                    champTexte(QStringLiteral("e"), QStringLiteral("E-mail")), champTexte(QStringLiteral("t"), QStringLiteral("Téléphone"))},
                   [this, id](const ValeursFormulaire& v) {
                       const QString n = texteChamp(v, "n"), p = texteChamp(v, "p"), e = texteChamp(v, "e"), t = texteChamp(v, "t");
                       executerEtRecharger([service = service_, id, n, p, e, t]() mutable { return service.ajouterCandidature(id, n, p, e, t); });
                   });
    }, iconeKit(IconeKit::PersonneAjout, paletteCorvelle().surPrimaire));
    candidature->setEnabled(gerer);
    tete->addWidget(candidature);
    c->addLayout(tete);
    if (o.description && !o.description->isEmpty()) {
        auto* d = new QLabel(*o.description);
        d->setWordWrap(true);
        // Plain text is forced because a QLabel otherwise guesses the format and would render a
        // description containing tags as rich text.
        d->setTextFormat(Qt::PlainText);
        c->addWidget(d);
    }
    // The row builder below captures this copy by value, so it does not depend on candidatures_
    // staying unchanged.
    const QList<CandidatureRh> liste = candidatures_;
    c->addWidget(carteListe(int(liste.size()), [=, this](int i) -> QWidget* {
        const CandidatureRh k = liste.at(i);
        auto* bloc = new QWidget();
        auto* v = new QVBoxLayout(bloc);
        v->setContentsMargins(0, 0, 0, 4);
        auto* boutonStatut = bouton(QStringLiteral("Statut"), RoleBouton::Texte, [this, k] {
            formulaire(QStringLiteral("Statut de ") + k.nomComplet,
                       {champTexte(QStringLiteral("s"), etiquetteStatuts(statutsCandidature()), k.statut, true),
                        champTexte(QStringLiteral("n"), QStringLiteral("Notes"), k.notes, false, 3)},
                       [this, k](const ValeursFormulaire& vals) {
                           // The status is trimmed because it is a typed key: " x " is sent as
                           // "x". The notes go through as typed.
                           const QString s = texteChamp(vals, "s").trimmed(), n = texteChamp(vals, "n");
                           executerEtRecharger([service = service_, id = k.id, s, n]() mutable { return service.changerStatutCandidature(id, s, n); });
                       });
        });
        boutonStatut->setEnabled(statut);
        auto* boutonEntretien = bouton(QStringLiteral("Entretien"), RoleBouton::Texte, [this, k] {
            formulaire(QStringLiteral("Entretien — ") + k.nomComplet,
                       {champDateHeure(QStringLiteral("d"), QStringLiteral("Date et heure")),
                        champTexte(QStringLiteral("n"), QStringLiteral("Note (0 à 20)")),
                        champTexte(QStringLiteral("c"), QStringLiteral("Commentaire"), std::nullopt, false, 3)},
                       [this, k](const ValeursFormulaire& vals) {
                           // The form's values are read here, before the job is created, so that
                           // the job holds plain values and no reference to the form.
                           const QString d = texteChamp(vals, "d"), cm = texteChamp(vals, "c");
                           const std::optional<double> n = decimalSaisiOuNull(texteChamp(vals, "n"));
                           executerEtRecharger([service = service_, id = k.id, d, n, cm]() mutable { return service.ajouterEntretien(id, d, n, cm); });
                       });
        });
        boutonEntretien->setEnabled(gerer);
        v->addWidget(ligneReglage(nullptr, k.nomComplet + QStringLiteral(" — ") + traduire(libelleStatutRecrutement(statutsCandidature(), k.statut)),
                                  joindrePoints({k.email.value_or(QString()), k.telephone.value_or(QString()), k.notes.value_or(QString())}),
                                  {boutonStatut, boutonEntretien}));
        for (const Ligne& e : k.entretiens) {
            QString premiere = e.estNul(u"date_entretien") ? traduire(QStringLiteral("Entretien")) : formaterMoment(e.texte(u"date_entretien"));
            // A missing note adds nothing to the line, whereas a note of 0 is shown, so an
            // interview without a mark can be told from one marked zero.
            if (!e.estNul(u"note"))
                premiere += traduire(QStringLiteral(" — note ")) + formaterNombreCourt(lireDecimal(e.texte(u"note"))) + QStringLiteral("/20");
            // The second line joins unom and commentaire; trimming removes the joining space when
            // one of them is empty. An empty unom with the comment "Bien" gives "Bien", not "
            // Bien".
            auto* l = new QLabel(premiere + u'\n' + (e.texte(u"unom") + u' ' + e.texte(u"commentaire")).trimmed());
            l->setTextFormat(Qt::PlainText);
            l->setContentsMargins(28, 0, 0, 0);
            definirRoleTexte(l, "secondaire");
            v->addWidget(l);
        }
        return bloc;
    }, QStringLiteral("Aucune candidature.")), 1);
    return page;
}

// Opens the form that creates an offer, when given nullopt, or edits the given one. The positions
// are listed first and passed to the callback, because the choice field needs them when the form
// is built.
void EcranRecrutement::ouvrirFormulaireOffre(const std::optional<OffreEmploi>& o)
{
    avantDialogue([base = &base_] { return listerPostesPourChoix(*base); },
                  [this, o](QList<PaireIdLibelle> postes) {
                      formulaire(o ? QStringLiteral("Modifier l'offre") : QStringLiteral("Nouvelle offre"),
                                 {champTexte(QStringLiteral("t"), QStringLiteral("Titre"), o ? std::optional<QString>(o->titre) : std::nullopt, true),
                                  champChoix(QStringLiteral("p"), QStringLiteral("Poste"), postes, o ? o->posteId : std::nullopt),
                                  champTexte(QStringLiteral("d"), QStringLiteral("Description"), o ? o->description : std::nullopt, false, 3),
                                  champTexte(QStringLiteral("n"), QStringLiteral("Nombre de postes"), o ? QString::number(o->nombrePostes) : QStringLiteral("1")),
                                  champDate(QStringLiteral("pu"), QStringLiteral("Publication"), o ? o->datePublication : std::nullopt),
                                  champDate(QStringLiteral("c"), QStringLiteral("Clôture"), o ? o->dateCloture : std::nullopt),
                                  champTexte(QStringLiteral("s"), etiquetteStatuts(statutsOffre()), o ? o->statut : QStringLiteral("brouillon"), true)},
                                 [this, o](const ValeursFormulaire& v) {
                                     // The absence of an id is what tells the service that the
                                     // offer is new.
                                     const std::optional<qint64> id = o ? std::optional<qint64>(o->id) : std::nullopt;
                                     // An empty count and an unreadable one are kept apart: "" is
                                     // passed as no value, "3" as 3 and "abc" as 0.
                                     const QString nt = texteChamp(v, "n").trimmed();
                                     // Not a whole number: 0, refused as below 1.
                                     const std::optional<qint64> n = nt.isEmpty() ? std::nullopt : std::optional<qint64>(entierOuNull(nt).value_or(0));
                                     const QString t = texteChamp(v, "t"), d = texteChamp(v, "d"), pu = texteChamp(v, "pu"), c = texteChamp(v, "c"),
                                                   s = texteChamp(v, "s").trimmed();
                                     const std::optional<qint64> p = idChamp(v, "p");
                                     executerEtRecharger([service = service_, id, t, p, d, n, pu, c, s]() mutable {
                                         return service.enregistrerOffre(id, t, p, d, n, pu, c, s);
                                     });
                                 });
                  });
}
