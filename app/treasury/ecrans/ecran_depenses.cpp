/*
 * Runs the expense screen from search box to export. A change of page or search leads to
 * charger(), which reads one page, replaces the rows and the total, empties the selection and has
 * afficher() rebuild the footer, buttons and rows. Deletions pass through a confirmation, then
 * through executerEtRecharger(), which holds the busy flag during the action and reloads
 * afterwards. Recording first reads the expense types and cash holders, then opens a form whose
 * fields write into one shared set of values, read when the user saves.
 */
#include "treasury/ecrans/ecran_depenses.h"

#include "core/donnees/async.h"
#include "core/valeurs/contexte_devises.h"
#include "core/valeurs/dates_iso.h"
#include "core/session/etat_session.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/langue/traduction.h"
#include "core/valeurs/formats_affichage.h"
#include "kit/creations_en_place.h"
#include "kit/composants/bouton_export.h"
#include "kit/composants/choix_jour.h"
#include "kit/composants/boutons.h"
#include "kit/composants/champs_saisie.h"
#include "kit/composants/dialogue_alerte.h"
#include "kit/composants/dialogue_saisie.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/indication_liste_vide.h"
#include "kit/composants/pages_etat.h"
#include "kit/composants/style_application.h"
#include "kit/composants/boutons.h"
#include "treasury/ecrans/outils_ecrans_tresorerie.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// An absent mode compares unequal to each code, so it falls through to the dash, as does a code
// not listed here. The three codes must stay the same as the item data of the mode list in
// montrerDialogue().
QString libelleMode(const std::optional<QString>& mode)
{
    if (mode == QStringLiteral("especes"))
        return traduire(QStringLiteral("Espèces"));
    if (mode == QStringLiteral("banque"))
        return traduire(QStringLiteral("Banque"));
    if (mode == QStringLiteral("credit"))
        return traduire(QStringLiteral("Crédit"));
    return QStringLiteral("—");
}

// Gathers what the new-expense form needs, so that a single background call brings it all and the
// form opens once, with its lists complete. An empty payeuse means that no cash holder is proposed
// for the user.
struct Lectures {
    QList<TypeDepense> types;
    QList<CaisseDisponible> caisses;
    std::optional<CaisseDisponible> payeuse;
};

} // namespace

EcranDepenses::EcranDepenses(QWidget* parent, BaseDonnees& base) : QWidget(parent), service_(base)
{
    setObjectName(QStringLiteral("ecranDepenses"));
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(16, 16, 16, 16);
    auto* barre = new QHBoxLayout();
    recherche_ = new QLineEdit();
    recherche_->setObjectName(QStringLiteral("recherche"));
    recherche_->setFixedWidth(320);
    recherche_->setPlaceholderText(traduire(QStringLiteral("Montant, catégorie, utilisateur")));
    recherche_->addAction(iconeKit(IconeKit::Recherche), QLineEdit::LeadingPosition);
    minuterieRecherche_ = new QTimer(this);
    // Single shot, and start() restarts a running timer: each keystroke pushes the read back,
    // which leaves only after 350 ms without typing. Typing "loyer" quickly gives one read, not
    // five.
    minuterieRecherche_->setSingleShot(true);
    minuterieRecherche_->setInterval(350);
    connect(recherche_, &QLineEdit::textChanged, minuterieRecherche_, qOverload<>(&QTimer::start));
    connect(minuterieRecherche_, &QTimer::timeout, this, [this] {
        // Back to the first page before reading: a narrower search may have fewer pages than the
        // one being shown.
        page_ = 0;
        charger();
    });
    barre->addWidget(recherche_);
    barre->addStretch(1);
    export_ = new BoutonExport([this] { return exporter(); });
    barre->addWidget(export_);
    supprimerSelection_ = bouton(QString(), RoleBouton::Plein, [this] { supprimerSelection(); },
                                 iconeKit(IconeKit::Supprimer, paletteCorvelle().surPrimaire));
    supprimerSelection_->setObjectName(QStringLiteral("supprimerSelection"));
    definirDestructif(supprimerSelection_, true);
    // Hidden until afficherSelection() finds both a selection and the right to delete.
    supprimerSelection_->hide();
    barre->addWidget(supprimerSelection_);
    nouvelle_ = bouton(traduire(QStringLiteral("Nouvelle dépense")), RoleBouton::Plein, [this] { ouvrirNouvelleDepense(); },
                       iconeKit(IconeKit::Ajouter, paletteCorvelle().surPrimaire));
    nouvelle_->setObjectName(QStringLiteral("nouvelle"));
    nouvelle_->setEnabled(aLeDroitCourant(QStringLiteral("depenses.create")));
    barre->addWidget(nouvelle_);
    colonne->addLayout(barre);

    // The callback adds the step to page_ as it comes; the range is kept by afficher(), which
    // disables the previous button on the first page and the next button on the last.
    const CorpsPagine corps = ajouterCorpsPagine(lecture_, this, colonne, [this](int sens) {
        page_ += sens;
        charger();
    });
    colonneLignes_ = corps.lignes;
    pied_ = corps.pages.pied;
    precedent_ = corps.pages.precedent;
    suivant_ = corps.pages.suivant;
    // Comes last because the read ends in afficher(), which uses the rows' column, the footer and
    // the buttons set just above.
    charger();
}

// The read works on its own copies of the service, page number and search text, so typing or
// turning the page meanwhile doesn't alter a request already made. Its result is stored by the
// second function, and the last one draws the screen before charge() tells listeners that it is up
// to date.
void EcranDepenses::charger()
{
    lecture_.lire(
        this, [s = service_, p = page_, r = recherche_->text()]() mutable { return s.listerPage(p, r); },
        [this](PageDepenses p) {
            lignes_ = std::move(p.depenses);
            total_ = p.total;
            // The selection belongs to the rows just replaced. Kept across pages or searches, it
            // would let the user delete expenses no longer on screen.
            selection_.clear();
        },
        [this] {
            afficher();
            Q_EMIT charge();
        });
}

void EcranDepenses::basculerSelection(qint64 id, bool coche)
{
    // Removed before being added, so an id is in the list at most once even if it is ticked twice,
    // and the count on the delete button stays right.
    selection_.removeAll(id);
    if (coche)
        selection_.append(id);
    afficherSelection();
}

// Refreshes only the two buttons that depend on the selection and the busy flag. Ticking a box
// therefore doesn't rebuild the rows, which would destroy the very check box that is sending the
// signal.
void EcranDepenses::afficherSelection()
{
    const bool voir = aLeDroitCourant(QStringLiteral("depenses.categories")) && !selection_.isEmpty();
    supprimerSelection_->setText(traduire(QStringLiteral("Supprimer la sélection (")) + QString::number(selection_.size()) + u')');
    supprimerSelection_->setVisible(voir);
    supprimerSelection_->setEnabled(!occupe_);
    nouvelle_->setEnabled(!occupe_ && aLeDroitCourant(QStringLiteral("depenses.create")));
}

void EcranDepenses::afficher()
{
    // Division rounded up, with at least one page: 61 expenses give (61 + 29) / 30 = 3 pages, 60
    // give 89 / 30 = 2, and none gives 0, raised to 1 so that the footer reads 1/1.
    const qint64 pages = std::max<qint64>(1, (total_ + taillePage - 1) / taillePage);
    pied_->setText(QString::number(total_) + traduire(QStringLiteral(" dépense(s)  •  page ")) + QString::number(page_ + 1) + u'/'
                   + QString::number(pages));
    precedent_->setEnabled(page_ > 0);
    // page_ counts from zero: with 3 pages, page_ = 2 is the last one, as 2 + 1 < 3 is false.
    suivant_->setEnabled(page_ + 1 < pages);
    afficherSelection();
    // The footer and buttons are set before this test because they must also be right when there
    // is no row to draw. When montrer() returns true, a state page takes the place of the list and
    // the rows are left as they are.
    if (lecture_.montrer(lecture_.etat().erreur || lignes_.isEmpty(), traduire(QStringLiteral("Aucune dépense."))))
        return;
    viderColonne(colonneLignes_);
    // This one right governs both the check boxes and the delete button of each row; without it,
    // the list is read-only.
    const bool gestion = aLeDroitCourant(QStringLiteral("depenses.categories"));
    const QString code = ContexteDevises::instance().deviseAffichee().code;
    for (const Depense& d : lignes_) {
        auto* ligne = new QWidget();
        ligne->setObjectName(QStringLiteral("ligneDepense"));
        auto* h = new QHBoxLayout(ligne);
        if (gestion) {
            auto* c = new QCheckBox();
            c->setObjectName(QStringLiteral("selection"));
            // Set before the signal is connected, so restoring a tick during a redraw doesn't go
            // through basculerSelection().
            c->setChecked(selection_.contains(d.id));
            connect(c, &QCheckBox::toggled, this, [this, id = d.id](bool coche) { basculerSelection(id, coche); });
            h->addWidget(c);
        }
        auto* textes = new QVBoxLayout();
        auto* titre = new QLabel(d.type.value_or(traduire(QStringLiteral("(sans catégorie)"))) + QStringLiteral("  —  ")
                                 + formaterMontant(double(d.montant), d.date) + u' ' + code);
        QFont f = titre->font();
        f.setBold(true);
        titre->setFont(f);
        textes->addWidget(titre);
        QStringList parts{d.numero.value_or(QString()), formaterMoment(d.date), libelleMode(d.modePaiement)};
        // One holder at most is named, the counter taking precedence over the safe; an expense
        // with neither shows no holder.
        if (d.guichet)
            parts << traduire(QStringLiteral("Guichet ")) + *d.guichet;
        else if (d.coffre)
            parts << traduire(QStringLiteral("Coffre ")) + *d.coffre;
        parts << d.utilisateur.value_or(QString());
        auto* sous = new QLabel(parts.join(QStringLiteral("  •  ")));
        definirRoleTexte(sous, "secondaire");
        textes->addWidget(sous);
        h->addLayout(textes, 1);
        if (gestion) {
            // The id is captured by value: d refers to an element of lignes_, which a reload
            // replaces while the button or its question may still be waiting.
            auto* supprimer = boutonIcone(iconeKit(IconeKit::Supprimer, couleurErreur()), traduire(QStringLiteral("Supprimer")), [this, id = d.id] {
                confirmer(QStringLiteral("Supprimer cette dépense ?"), QStringLiteral("Écriture comptable contre-passée et caisse recréditée."),
                          [this, id] { executerEtRecharger([s = service_, id]() mutable { return s.supprimer(id); }); });
            });
            supprimer->setObjectName(QStringLiteral("supprimer"));
            supprimer->setEnabled(!occupe_);
            h->addWidget(supprimer);
        }
        colonneLignes_->addWidget(ligne);
        auto* trait = new QFrame();
        trait->setFrameShape(QFrame::HLine);
        colonneLignes_->addWidget(trait);
    }
    // Takes up the remaining height, so that a short list stays packed at the top.
    colonneLignes_->addStretch(1);
}

// Returns at once, since open() doesn't wait for the answer; oui runs later, and only if the
// dialog is accepted. Whatever oui needs must therefore be captured by value. The dialog deletes
// itself on closing, and dialogue_, a QPointer, then becomes null by itself.
void EcranDepenses::confirmer(const QString& question, const QString& message, std::function<void()> oui)
{
    auto* d = new DialogueAlerte(this);
    d->setObjectName(QStringLiteral("confirmationDepense"));
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->definirTitre(traduire(question));
    d->definirContenu(new QLabel(traduire(message)));
    d->definirActions({bouton(traduire(QStringLiteral("Non")), RoleBouton::Texte, [d] { d->reject(); }),
                       bouton(traduire(QStringLiteral("Supprimer")), RoleBouton::Plein, [d] { d->accept(); })});
    connect(d, &QDialog::accepted, this, std::move(oui));
    dialogue_ = d;
    d->open();
    Q_EMIT dialogueAffiche();
}

void EcranDepenses::supprimerSelection()
{
    if (selection_.isEmpty())
        return;
    // The ids are copied when the question is asked: a reload while it is open empties selection_,
    // but the deletion still concerns the expenses that were counted in the question.
    const QList<qint64> ids = selection_;
    confirmer(traduire(QStringLiteral("Supprimer ")) + QString::number(ids.size()) + traduire(QStringLiteral(" dépense(s) ?")),
              QStringLiteral("Les écritures comptables seront contre-passées et les caisses recréditées."),
              [this, ids] { executerEtRecharger([s = service_, ids]() mutable { return s.supprimerPlusieurs(ids); }); });
}

// The action buttons stay disabled while an action runs, so that a double
// click never files twice.
void EcranDepenses::executerEtRecharger(std::function<ResultatOperation()> action, std::function<void(bool)> refus)
{
    // Raised before afficher(), which reads it while rebuilding the rows and buttons; in the other
    // order they would be drawn enabled.
    occupe_ = true;
    afficher();
    executerAsync(
        this, std::move(action),
        [this](const ResultatOperation& r) {
            // Lowered before charger(), whose redraw gives the buttons back; still raised at that
            // point, it would leave them disabled after the action. The failure branch keeps the
            // same order.
            occupe_ = false;
            afficherErreursValidation(this, r.message, r.details);
            charger();
        },
        [this, refus](std::exception_ptr e) {
            occupe_ = false;
            afficherMessage(this, texteErreur(e), true);
            charger();
            // texteBrutErreur() is called here for the flag it writes into metier, not for its
            // text, which was already displayed through texteErreur(). The flag is then passed on
            // to refus, if the caller gave one.
            bool metier = false;
            texteBrutErreur(e, &metier);
            if (refus)
                refus(metier);
        });
}

// Nothing is shown until the reads are done; if one of them throws, a message appears and no form
// opens.
void EcranDepenses::ouvrirNouvelleDepense()
{
    executerAsync(
        this,
        [s = service_]() mutable {
            Lectures l;
            l.types = s.listerTypes();
            l.caisses = s.listerGuichetsOuverts();
            // Counters come first and safes after them, in one list; estCoffre is what tells them
            // apart from here on.
            l.caisses += s.listerCoffresActifs();
            l.payeuse = s.caissePayeuseUtilisateur();
            return l;
        },
        [this](const Lectures& l) {
            ValeursDialogueDepense v;
            v.date = dateDuJourIso();
            // Builds the same key as the items of the cash holder list: counter 12 gives "g12",
            // safe 3 gives "c3". A different form here would not be found by findData() and
            // nothing would be preselected.
            if (l.payeuse)
                v.caisse = (l.payeuse->estCoffre ? QStringLiteral("c") : QStringLiteral("g")) + QString::number(l.payeuse->id);
            montrerDialogue(v, l.types, l.caisses);
        },
        [this](std::exception_ptr e) {
            afficherMessage(this, traduire(QStringLiteral("Lecture impossible : ")) + texteBrutErreur(e), true);
        });
}

// Opened over the expense dialog, which stays as it is. Once the type is saved, the types are read
// again and the list is refilled with the new one chosen. The expense dialog may have been closed
// meanwhile, which is why its widgets are held by QPointer and tested before use.
void EcranDepenses::creerTypeSurPlace(QWidget* dialogue, const QList<QPointer<QWidget>>& liste,
                                      std::shared_ptr<ValeursDialogueDepense> valeurs)
{
    auto* d = new DialogueSaisie(QStringLiteral("Nouveau type de dépense"), 380, dialogue);
    d->setObjectName(QStringLiteral("dialogueNouveauType"));
    auto* libelle = champSaisie(traduire(QStringLiteral("Libellé *")), {}, {.focus = true});
    d->ajouter(libelle);
    d->ouvrirEnregistrement(
        [this, libelle]() -> std::function<QString()> {
            // The label is read from its field here, when the user saves, and copied into the
            // returned function, which then touches no widget.
            return [s = service_, l = libelle->texte().trimmed()]() mutable { return s.creerType(l); };
        },
        [this, liste, valeurs, nom = QPointer<ChampSaisie>(libelle), depense = QPointer<QWidget>(dialogue)] {
            const QString choisi = nom ? nom->texte().trimmed() : QString();
            CreationsEnPlace::instance().annoncer(QStringLiteral("types_depense"));
            executerAsync(
                this, [s = service_]() mutable { return s.listerTypes(); },
                [liste, valeurs, choisi, depense](const QList<TypeDepense>& types) {
                    // The first entry is the type list itself; the ones after it are the hint and
                    // the button, hidden once there is a type to choose.
                    auto* type = qobject_cast<QComboBox*>(liste.value(0).data());
                    if (!type || types.isEmpty())
                        return;
                    type->clear();
                    for (const TypeDepense& t : types)
                        type->addItem(t.libelle, t.id);
                    // Selects the type by its label; if that label isn't found, findText() gives
                    // -1, which max() turns into the first item.
                    type->setCurrentIndex(std::max(0, type->findText(choisi)));
                    // Stored by hand: the list reports to valeurs through activated(), which fires
                    // for a user's choice but not for setCurrentIndex(). Without this line the new
                    // type would be displayed but not saved.
                    valeurs->typeId = type->currentData().toLongLong();
                    for (qsizetype i = 1; i < liste.size(); ++i)
                        if (liste.at(i))
                            liste.at(i)->hide();
                    // The hint and its button gone, the dialog closes up on its fields: the layouts around the list
                    // first, so that the dialog reads their new heights.
                    if (auto* saisie = qobject_cast<DialogueSaisie*>(depense.data())) {
                        for (QWidget* w = type->parentWidget(); w && w != saisie; w = w->parentWidget())
                            if (w->layout()) {
                                w->layout()->invalidate();
                                w->layout()->activate();
                            }
                        saisie->ajuster();
                    }
                    type->setFocus(Qt::OtherFocusReason);
                },
                [](std::exception_ptr) {});
        });
}

// Builds the form around one shared ValeursDialogueDepense: each field starts from it and writes
// back to it, and the save reads it alone, never the widgets. The shared pointer is needed because
// the callbacks live on after this method has returned.
void EcranDepenses::montrerDialogue(const ValeursDialogueDepense& depart, const QList<TypeDepense>& types,
                                    const QList<CaisseDisponible>& caisses)
{
    auto valeurs = std::make_shared<ValeursDialogueDepense>(depart);
    // A refused save keeps this dialog open, with its lists and what was typed.
    auto* d = new DialogueSaisie(QStringLiteral("Nouvelle dépense"), 420, this);
    d->setObjectName(QStringLiteral("dialogueDepense"));
    // Stacks the label, the field and its refusal message in one block, and ties the rules to that
    // message. The layout is returned so that the caller can add a hint under the field or reach
    // the whole block through parentWidget().
    const auto champ = [d](QWidget* saisie, const QString& libelle, const ReglesChamp& regles) {
        auto* bloc = new QWidget();
        auto* v = new QVBoxLayout(bloc);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(4);
        auto* etiquette = new QLabel(libelle);
        definirRoleTexte(etiquette, "secondaire");
        v->addWidget(etiquette);
        v->addWidget(saisie);
        QLabel* refus = messageRefus(bloc);
        v->addWidget(refus);
        declarerChamp(saisie, regles, refus);
        d->ajouter(bloc);
        return v;
    };

    auto* type = new QComboBox();
    type->setObjectName(QStringLiteral("type"));
    for (const TypeDepense& t : types)
        type->addItem(t.libelle, t.id);
    // The only choice is preset.
    if (!valeurs->typeId && types.size() == 1)
        valeurs->typeId = types.first().id;
    // Index -1 leaves the list without a choice, so that with several types the user has to pick
    // one, instead of saving the first by oversight.
    type->setCurrentIndex(valeurs->typeId ? type->findData(*valeurs->typeId) : -1);
    connect(type, &QComboBox::activated, d, [type, valeurs] { valeurs->typeId = type->currentData().toLongLong(); });
    const QString aucunType = QStringLiteral("Aucun type de dépense : créez-en un dans Dépenses → Types de dépense.");
    QVBoxLayout* blocType = champ(type, traduire(QStringLiteral("Catégorie *")),
                                  {.nom = traduire(QStringLiteral("Catégorie")), .requis = true, .siAucunChoix = aucunType});
    if (types.isEmpty()) {
        QLabel* indication = indicationListeVide(type, QStringLiteral("Aucun type de dépense"), aucunType);
        blocType->addWidget(indication);
        // Created in place: the expense keeps what was typed.
        if (aLeDroitCourant(QStringLiteral("type_depenses.create"))) {
            auto* creer = bouton(traduire(QStringLiteral("Nouveau type de dépense")), RoleBouton::Texte, {}, iconeKit(IconeKit::Ajouter));
            connect(creer, &QPushButton::clicked, d, [this, d, type, indication, creer, valeurs] {
                creerTypeSurPlace(d, {type, indication, creer}, valeurs);
            });
            creer->setObjectName(QStringLiteral("nouveauType"));
            blocType->addWidget(creer, 0, Qt::AlignLeft);
        }
    }

    // The amount stays text as typed. Its label is translated with "FCFA" in it, and only then is
    // that replaced by the base currency's code, so a single translation serves each currency:
    // with EUR, "Montant (FCFA) *" becomes "Montant (EUR) *".
    auto* montant = new QLineEdit(valeurs->montant);
    montant->setObjectName(QStringLiteral("montant"));
    connect(montant, &QLineEdit::textChanged, d, [valeurs](const QString& t) { valeurs->montant = t; });
    // Named "Montant" as the service's refusals name it ("Le montant est requis.").
    champ(montant, traduire(QStringLiteral("Montant (FCFA) *")).replace(QStringLiteral("FCFA"), ContexteDevises::instance().deviseBase().code),
          {.nom = traduire(QStringLiteral("Montant")), .nature = NatureChamp::Decimal});

    auto* date = new QPushButton(iconeKit(IconeKit::Calendrier), traduire(QStringLiteral("Date : ")) + formaterMoment(valeurs->date));
    date->setObjectName(QStringLiteral("date"));
    definirRoleBouton(date, RoleBouton::Texte);
    connect(date, &QPushButton::clicked, d, [d, date, valeurs] {
        QDate initial = QDate::fromString(valeurs->date, Qt::ISODate);
        // A missing or unreadable date opens the calendar on today, but valeurs->date changes only
        // when a day is chosen.
        if (!initial.isValid())
            initial = QDate::currentDate();
        choisirJour(d, traduire(QStringLiteral("Date")), initial, [date, valeurs](const QDate& j) {
            // Stored in ISO form, which the Qt::ISODate reading above understands when the
            // calendar is opened again; only the button shows the formatted date.
            valeurs->date = j.toString(QStringLiteral("yyyy-MM-dd"));
            date->setText(traduire(QStringLiteral("Date : ")) + formaterMoment(valeurs->date));
        });
    });
    auto* ligneDate = new QWidget();
    auto* hd = new QHBoxLayout(ligneDate);
    hd->setContentsMargins(0, 0, 0, 0);
    hd->addWidget(date);
    hd->addStretch(1);
    d->ajouter(ligneDate);

    auto* mode = new QComboBox();
    mode->setObjectName(QStringLiteral("mode"));
    // The empty string stands for "no mode". It has to be the first item, because the fallback
    // below resolves to index 0 for an absent or unknown mode.
    mode->addItem(traduire(QStringLiteral("Non précisé (aucune écriture)")), QString());
    mode->addItem(traduire(QStringLiteral("Espèces")), QStringLiteral("especes"));
    mode->addItem(traduire(QStringLiteral("Banque")), QStringLiteral("banque"));
    mode->addItem(traduire(QStringLiteral("Crédit (dette fournisseur)")), QStringLiteral("credit"));
    mode->setCurrentIndex(std::max(0, mode->findData(valeurs->mode.value_or(QString()))));
    champ(mode, traduire(QStringLiteral("Mode de paiement")), {.nom = traduire(QStringLiteral("Mode de paiement"))});

    auto* caisse = new QComboBox();
    caisse->setObjectName(QStringLiteral("caisse"));
    // Counters and safes have separate ids, so the number alone would be ambiguous: counter 4 and
    // safe 4 become "g4" and "c4".
    for (const CaisseDisponible& c : caisses)
        caisse->addItem((c.estCoffre ? traduire(QStringLiteral("Coffre ")) : traduire(QStringLiteral("Guichet "))) + c.nom
                            + QStringLiteral(" — ") + ContexteDevises::instance().formater(c.solde),
                        (c.estCoffre ? QStringLiteral("c") : QStringLiteral("g")) + QString::number(c.id));
    if (!valeurs->caisse && caisses.size() == 1)
        valeurs->caisse = caisse->itemData(0).toString();
    caisse->setCurrentIndex(valeurs->caisse ? caisse->findData(*valeurs->caisse) : -1);
    connect(caisse, &QComboBox::activated, d, [caisse, valeurs] { valeurs->caisse = caisse->currentData().toString(); });
    QVBoxLayout* blocCaisse = champ(caisse, traduire(QStringLiteral("Payée depuis *")), {.nom = traduire(QStringLiteral("Payée depuis"))});
    if (caisses.isEmpty())
        blocCaisse->addWidget(indicationListeVide(
            caisse, QStringLiteral("Aucun guichet ni coffre"),
            QStringLiteral("Aucun guichet ouvert ni coffre actif : voyez Trésorerie générale → Mon guichet ou Coffres.")));
    // The whole block, so that hiding it takes away the label, the field, its refusal message and
    // the hint together.
    QWidget* cadreCaisse = blocCaisse->parentWidget();
    cadreCaisse->setVisible(valeurs->mode == QStringLiteral("especes"));
    connect(mode, &QComboBox::activated, d, [mode, cadreCaisse, valeurs, d] {
        const QString m = mode->currentData().toString();
        // Turns the empty item back into an absent value, the reverse of the value_or() used to
        // preselect the mode.
        valeurs->mode = m.isEmpty() ? std::nullopt : std::optional<QString>(m);
        cadreCaisse->setVisible(m == QStringLiteral("especes"));
        // Showing or hiding the block changes the height the form needs, so the dialog is fitted
        // again.
        d->ajuster();
    });
    // The refusals that name no field are about the paying holder ("Solde insuffisant…").
    d->definirChampRefus(caisse);

    // A recorded expense whose posting failed says so once the dialog closed.
    auto resultat = std::make_shared<ResultatOperation>();
    d->ouvrirEnregistrement(
        [this, valeurs, resultat]() -> std::function<QString()> {
            SaisieDepense s;
            s.typeId = valeurs->typeId;
            s.montant = valeurs->montant;
            s.date = valeurs->date;
            s.mode = valeurs->mode;
            // The holder stays in valeurs when the mode changes, but counts only for cash. If "g4"
            // is chosen and the mode then becomes "banque", neither guichetId nor coffreId is set;
            // going back to "especes" finds "g4" again.
            const bool compte = valeurs->mode == QStringLiteral("especes") && valeurs->caisse;
            // Takes the key apart: "g12" gives guichetId 12, "c3" gives coffreId 3. The prefix
            // allows only one of the two to be set.
            if (compte && valeurs->caisse->startsWith(u'g'))
                s.guichetId = valeurs->caisse->mid(1).toLongLong();
            if (compte && valeurs->caisse->startsWith(u'c'))
                s.coffreId = valeurs->caisse->mid(1).toLongLong();
            return [srv = service_, s, resultat]() mutable {
                *resultat = srv.enregistrer(s);
                // With details, the returned text is empty and the closing step shows message and
                // details together; without them, the message itself is returned.
                return resultat->details.isEmpty() ? resultat->message : QString();
            };
        },
        [this, resultat] {
            if (!resultat->details.isEmpty())
                afficherErreursValidation(this, resultat->message, resultat->details);
            charger();
        });
    dialogue_ = d;
    Q_EMIT dialogueAffiche();
}

// Exports the rows of the page last loaded, not the whole search. The values follow the order of
// the eight headings, so a column must be added in both places. Absent values become empty cells,
// and the mode is written as its stored code, such as "especes", not as the label shown on screen.
TableauExport EcranDepenses::exporter() const
{
    TableauExport t;
    t.titre = QStringLiteral("Dépenses");
    t.entetes = {QStringLiteral("N°"), QStringLiteral("Type"), QStringLiteral("Montant"), QStringLiteral("Date"),
                 QStringLiteral("Mode"), QStringLiteral("Guichet"), QStringLiteral("Coffre"), QStringLiteral("Utilisateur")};
    for (const Depense& d : lignes_)
        t.lignes.append({d.numero.value_or(QString()), d.type.value_or(QString()), d.montant, d.date,
                         d.modePaiement.value_or(QString()), d.guichet.value_or(QString()), d.coffre.value_or(QString()),
                         d.utilisateur.value_or(QString())});
    return t;
}
