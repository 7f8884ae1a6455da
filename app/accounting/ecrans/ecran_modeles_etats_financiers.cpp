/*
 * Edits the templates of financial statements: a list chooses a template, and its headings appear
 * below in collapsible groups with their account prefixes. charger reads the templates, the orphan
 * references and the headings of the chosen template into donnees_, and selection_ follows what
 * was found. construireContenu then builds the page from these two members. The form dialogs save
 * through executerFormulaire, which reloads and, after a business error, opens the form again with
 * its entries; direct actions such as a deletion go through executerEtRecharger.
 */
#include "accounting/ecrans/ecran_modeles_etats_financiers.h"

#include "accounting/ecrans/outils_ecrans_comptables.h"
#include "core/donnees/async.h"
#include "core/donnees/erreur_metier.h"
#include "core/session/etat_session.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/langue/traduction.h"
#include "kit/composants/boutons_confirmes.h"
#include "kit/composants/dialogue_alerte.h"
#include "kit/composants/icones_kit.h"
#include "kit/code_libelle.h"
#include "kit/composants/dialogue_saisie.h"

#include <QHash>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

EcranModelesEtatsFinanciers::EcranModelesEtatsFinanciers(BaseDonnees& base, QWidget* parent)
    : OngletParametres(parent), service_(base)
{
    setObjectName(QStringLiteral("ecranModelesEtatsFinanciers"));
    charger(true);
}

// Reads everything the page needs in one pass. Only the id of the selected template is captured,
// and it is captured now: after selection_ changes, charger must run again, because a plain
// recharger() would repeat the read with the former id.
void EcranModelesEtatsFinanciers::charger(bool premiere)
{
    definirLecture(
        [service = service_, choisi = selection_ ? std::optional<qint64>(selection_->id) : std::nullopt]() mutable {
            Donnees d;
            d.modeles = service.listerModeles();
            d.orphelins = service.listerModelesOrphelins();
            // Looks the selection up again among the templates just read, so a changed label or
            // heading count is picked up. If the id is gone, or none was chosen, the first
            // template is taken; the selection stays empty only when there is no template at all.
            for (const ModeleEtatFinancier& m : d.modeles)
                if (choisi && m.id == *choisi)
                    d.selection = m;
            if (!d.selection && !d.modeles.isEmpty())
                d.selection = d.modeles.first();
            // Must follow the choice above, since the headings belong to the template finally
            // kept. Without a template, the list of headings stays empty.
            if (d.selection)
                d.rubriques = service.listerRubriques(d.selection->id);
            return d;
        },
        [this](Donnees d) {
            // The screen's members change only here, once the read has succeeded. selection_ is
            // replaced together with the data, so it matches the headings in donnees_.
            donnees_ = std::move(d);
            selection_ = donnees_.selection;
        });
    if (premiere)
        demarrer();
    else
        recharger();
}

// Sets the selection from the templates already loaded, then reloads to fetch its headings. An
// empty or unknown id leaves selection_ empty, and charger then falls back to the first template.
void EcranModelesEtatsFinanciers::choisirModele(std::optional<qint64> id)
{
    selection_.reset();
    for (const ModeleEtatFinancier& m : donnees_.modeles)
        if (id && m.id == *id)
            selection_ = m;
    charger(false);
}

namespace {

// A group's heading: the label of a known section, else the section as stored.
QString titreGroupe(const QString& cle)
{
    // Built on the first call and kept. It holds the untranslated texts, and the translation is
    // done at each call, so it isn't frozen in the table.
    static const QHash<QString, QString> libelles{
        {QStringLiteral("bilan_actif"), QStringLiteral("Bilan — actif")},
        {QStringLiteral("bilan_passif"), QStringLiteral("Bilan — passif")},
        {QStringLiteral("resultat_charges"), QStringLiteral("Compte de résultat — charges")},
        {QStringLiteral("resultat_produits"), QStringLiteral("Compte de résultat — produits")},
        {QStringLiteral("tft"), QStringLiteral("Tableau des flux de trésorerie")}};
    const auto it = libelles.constFind(cle);
    // A key missing from the table is returned unchanged. This serves sections typed freely by the
    // user as well as the "note n°" and "(sans section)" keys made by cleGroupe, which are already
    // readable.
    return it != libelles.cend() ? traduire(*it) : cle;
}

// Gives the label of a calculation type, or the code itself when it is unknown. The type "comptes"
// has no entry because the page doesn't ask for its label.
QString libelleTypeCalcul(const QString& code)
{
    static const QHash<QString, QString> libelles{{QStringLiteral("formule"), QStringLiteral("Formule")},
                                                  {QStringLiteral("variation_bilan_ref"), QStringLiteral("Variation du bilan")},
                                                  {QStringLiteral("formule_bilan_n_moins_1"), QStringLiteral("Formule sur le bilan N-1")}};
    const auto it = libelles.constFind(code);
    return it != libelles.cend() ? traduire(*it) : code;
}

} // namespace

// Chooses the key under which a heading is grouped: its section if not empty, else its note, else
// a common fallback. A heading with section "tft" and note 12 goes under "tft"; with an empty
// section it goes under "note n°12".
QString EcranModelesEtatsFinanciers::cleGroupe(const RubriqueModele& r)
{
    if (r.section && !r.section->isEmpty())
        return *r.section;
    if (r.noteId)
        return QStringLiteral("note n°") + QString::number(*r.noteId);
    return QStringLiteral("(sans section)");
}

// Runs the save of a form and handles both outcomes for the three form dialogs. `action` does the
// write and returns the message to show; `reouvrir` opens the same dialog again with the values it
// captured. The page is reloaded in both cases.
void EcranModelesEtatsFinanciers::executerFormulaire(std::function<QString()> action, std::function<void()> reouvrir)
{
    executerAsync(
        this, std::move(action),
        [this](const QString& message) {
            afficherMessage(this, message);
            // charger and not recharger, so the read is installed again with the id selected at
            // this moment.
            charger(false);
        },
        [this, reouvrir](std::exception_ptr e) {
            afficherMessage(this, texteErreur(e), true);
            charger(false);
            // Throwing the exception again is the way to learn its type. A business error can be
            // corrected by the user, so the form returns; for any other error the message shown
            // above is enough and the form stays closed.
            try {
                std::rethrow_exception(e);
            } catch (const ErreurMetier&) {
                reouvrir(); // a refused form comes back with what was typed
            } catch (...) {
            }
        });
}

// Builds the page from donnees_ and selection_ in three parts: the notice about orphan headings,
// the row of tools, then the groups. Without a selected template it stops after the tools.
QWidget* EcranModelesEtatsFinanciers::construireContenu()
{
    auto* page = new QWidget();
    QVBoxLayout* colonne = colonnePage(page, 12);
    // The notice appears only when headings refer to templates that no longer exist, and it lists
    // the ids of those missing templates.
    if (!donnees_.orphelins.isEmpty()) {
        QStringList ids;
        for (qint64 id : donnees_.orphelins)
            ids << QString::number(id);
        auto* avis = new QWidget();
        avis->setObjectName(QStringLiteral("avisOrphelins"));
        // The selector names this one widget, so the background and rounded corners don't spread
        // to the labels and the button inside it.
        avis->setStyleSheet(QStringLiteral("#avisOrphelins { background: #FFF3E0; border-radius: 8px; }"));
        auto* h = new QHBoxLayout(avis);
        auto* icone = new QLabel();
        icone->setPixmap(iconeKit(IconeKit::Avertissement, QColor(0xEF, 0x6C, 0x00)).pixmap(24, 24));
        h->addWidget(icone);
        auto* textes = new QVBoxLayout();
        auto* titre = new QLabel(QStringLiteral("Des rubriques sont rattachées à des modèles qui n'existent plus (n° ") +
                                 ids.join(QStringLiteral(", ")) + QStringLiteral(")."));
        titre->setStyleSheet(QStringLiteral("font-weight: 600;"));
        titre->setWordWrap(true);
        textes->addWidget(titre);
        auto* ligne = new QLabel(QStringLiteral("Les modèles standard de Corvelle (SYSCOHADA Normal n°1, SMT DGI Côte d'Ivoire n°2) "
                                                "peuvent être recréés pour les rattacher."));
        ligne->setWordWrap(true);
        textes->addWidget(ligne);
        h->addLayout(textes, 1);
        // Two steps: the button only opens the confirmation, and the write starts when that is
        // accepted. An empty list from the service means nothing had to be created again, and it
        // is reported as such.
        auto* recreer = bouton(QStringLiteral("Recréer"), RoleBouton::Tonal, [this] {
            confirmerModeles(QStringLiteral("Recréer les modèles standard ?"),
                             QStringLiteral("Les modèles n° 1 (SYSCOHADA Normal) et n° 2 (SMT DGI Côte d'Ivoire) seront recréés "
                                            "avec leurs rubriques existantes."),
                             [this] {
                                 executerEtRecharger([service = service_]() mutable {
                                     const QStringList l = service.recreerModelesStandard();
                                     return l.isEmpty() ? QStringLiteral("Aucun modèle à recréer.")
                                                        : QStringLiteral("Modèle(s) recréé(s) : ") + l.join(QStringLiteral(", ")) +
                                                              u'.';
                                 });
                             });
        });
        recreer->setObjectName(QStringLiteral("recreer"));
        h->addWidget(recreer);
        colonne->addWidget(avis);
    }
    auto* outils = new QHBoxLayout();
    auto* choix = new QComboBox();
    choix->setObjectName(QStringLiteral("choixModele"));
    // Visible when the current index is -1, that is, when there is no template to select.
    choix->setPlaceholderText(QStringLiteral("Aucun modèle"));
    // A long model name elides in the list rather than widen the page.
    choix->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    choix->setMinimumContentsLength(24);
    // Each entry carries the template's id as its data. Both the preselection and the user's
    // choice go through that id, so neither depends on the label or on the position in the list.
    for (const ModeleEtatFinancier& m : donnees_.modeles)
        choix->addItem(m.libelle + (m.actif ? QString() : traduire(QStringLiteral(" (inactif)"))) + QStringLiteral(" — ") +
                           traduire(QString::number(m.nombreRubriques) + QStringLiteral(" rubrique(s)")),
                       m.id);
    // Restores the selection on the newly built list. findData gives -1 for an id it doesn't find,
    // which selects nothing.
    choix->setCurrentIndex(selection_ ? choix->findData(selection_->id) : -1);
    // `activated` is sent for a choice made by the user and not for setCurrentIndex. With
    // currentIndexChanged, a change of index made by code could start a reload as well.
    connect(choix, &QComboBox::activated, this, [this, choix](int i) { choisirModele(choix->itemData(i).toLongLong()); });
    outils->addWidget(choix, 1);
    if (selection_) {
        // A copy for the button actions, which run later, when selection_ may have been replaced
        // by a reload.
        const ModeleEtatFinancier m = *selection_;
        // The values fill SaisieModele by position: code, label, title of the reference column,
        // description, active state. The id isn't passed; dialogueModele takes it from selection_.
        auto* modifier = boutonIcone(iconeKit(IconeKit::Modifier), traduire(QStringLiteral("Modifier le modèle")), [this, m] {
            dialogueModele(false, {m.code, m.libelle, m.libelleColonneReference, m.description.value_or(QString()), m.actif});
        });
        modifier->setObjectName(QStringLiteral("modifierModele"));
        auto* supprimer = boutonIcone(iconeKit(IconeKit::Supprimer), traduire(QStringLiteral("Supprimer le modèle")), [this, m] {
            // States how many headings will go with the template, using the count read at the last
            // load.
            confirmerModeles(QStringLiteral("Supprimer « ") + m.libelle + QStringLiteral(" » ?"),
                             QStringLiteral("Ses ") + QString::number(m.nombreRubriques) +
                                 QStringLiteral(" rubrique(s), leurs comptes et ses notes seront supprimés définitivement."),
                             [this, id = m.id] {
                                 // The model gone, the reload selects the first one.
                                 executerEtRecharger([service = service_, id]() mutable {
                                     service.supprimerModele(id);
                                     return QStringLiteral("Modèle supprimé.");
                                 });
                             });
        });
        supprimer->setObjectName(QStringLiteral("supprimerModele"));
        outils->addWidget(modifier);
        outils->addWidget(supprimer);
    }
    // The empty braces give a form with the default values of SaisieModele.
    auto* nouveau = bouton(QStringLiteral("Nouveau modèle"), RoleBouton::Contour, [this] { dialogueModele(true, {}); },
                           iconeKit(IconeKit::Ajouter));
    nouveau->setObjectName(QStringLiteral("nouveauModele"));
    auto* nouvelle = bouton(QStringLiteral("Nouvelle rubrique"), RoleBouton::Plein, [this] { dialogueRubrique(std::nullopt, {}); },
                            iconeKit(IconeKit::Ajouter, paletteCorvelle().surPrimaire));
    nouvelle->setObjectName(QStringLiteral("nouvelleRubrique"));
    // A heading must belong to a template, so the button waits for a selection; dialogueRubrique
    // makes the same check for itself.
    nouvelle->setEnabled(selection_.has_value());
    outils->addWidget(nouveau);
    outils->addWidget(nouvelle);
    colonne->addLayout(outils);
    // Ends here without a template. The tools are already in place, so "Nouveau modèle" remains
    // available for creating the first one.
    if (!selection_) {
        colonne->addWidget(texteCentre(QStringLiteral("Aucun modèle d'état financier.")), 1);
        return page;
    }
    // Groups in the order of their first heading.
    QStringList cles;
    // QHash keeps no order, so `cles` records it separately. For sections tft, bilan_actif, tft,
    // `cles` holds tft then bilan_actif, and the tft group receives both of its headings although
    // they don't follow each other.
    QHash<QString, QList<RubriqueModele>> groupes;
    for (const RubriqueModele& r : donnees_.rubriques) {
        const QString c = cleGroupe(r);
        // Tested before the append below, because operator[] creates the missing entry and the key
        // would then look already known.
        if (!groupes.contains(c))
            cles << c;
        groupes[c].append(r);
    }
    auto* corps = new QWidget();
    auto* liste = new QVBoxLayout(corps);
    liste->setContentsMargins(0, 0, 0, 0);
    for (const QString& cle : cles) {
        const QList<RubriqueModele>& rubriques = groupes[cle];
        auto* tete = new QToolButton();
        tete->setObjectName(QStringLiteral("groupe"));
        tete->setText(titreGroupe(cle) + QStringLiteral(" (") + QString::number(rubriques.size()) + u')');
        tete->setCheckable(true);
        tete->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        tete->setArrowType(Qt::RightArrow);
        tete->setStyleSheet(QStringLiteral("font-weight: 600; border: none;"));
        auto* lignes = new QWidget();
        lignes->setObjectName(QStringLiteral("lignesGroupe"));
        // Groups start closed each time the page is built, and the right arrow set above agrees
        // with that state.
        lignes->setVisible(false);
        auto* lv = new QVBoxLayout(lignes);
        lv->setContentsMargins(0, 0, 0, 0);
        // The header's checked state drives both the visibility of the rows and the arrow, so the
        // two can't disagree after a click.
        connect(tete, &QToolButton::toggled, lignes, [tete, lignes](bool ouvert) {
            lignes->setVisible(ouvert);
            tete->setArrowType(ouvert ? Qt::DownArrow : Qt::RightArrow);
        });
        for (const RubriqueModele& r : rubriques) {
            // Gives a line such as "10.  AB  Stocks   [sous-total]". A missing reference code
            // leaves its place empty, and the marks add up when a heading has several of them.
            QString titre = QString::number(r.ordre) + QStringLiteral(".  ") + r.codeReference.value_or(QString()) +
                            QStringLiteral("  ") + r.libelle;
            if (r.estSousTotal)
                titre += QStringLiteral("   [") + traduire(QStringLiteral("sous-total")) + u']';
            if (r.estResultat)
                titre += QStringLiteral("   [") + traduire(QStringLiteral("résultat")) + u']';
            if (r.signeNegatif)
                titre += QStringLiteral("   [") + traduire(QStringLiteral("négatif")) + u']';
            auto* ligne = new QWidget();
            auto* lh = new QHBoxLayout(ligne);
            auto* textes = new QVBoxLayout();
            textes->addWidget(new QLabel(titre));
            auto* puces = new QHBoxLayout();
            // A heading not computed from accounts shows its type and formula first. Account
            // prefixes, if it has some, still follow, as the loop below doesn't look at the type.
            if (r.typeCalcul != u"comptes")
                puces->addWidget(new QLabel(libelleTypeCalcul(r.typeCalcul) + QStringLiteral(" : ") + r.formule.value_or(QString()) +
                                            QStringLiteral("  ")));
            // Each pair holds the id of the link and the prefix. The prefix is only displayed;
            // removal uses the id, which designates this one link even if another heading has the
            // same prefix.
            for (const auto& [idPrefixe, prefixe] : r.comptes) {
                auto* puce = new QToolButton();
                puce->setObjectName(QStringLiteral("prefixe"));
                puce->setText(prefixe + QStringLiteral("  ✕"));
                puce->setToolTip(traduire(QStringLiteral("Retirer")));
                // Removes the prefix at the first click, without a confirmation. The id is copied
                // into the lambda because the pair belongs to the data of this build.
                connect(puce, &QToolButton::clicked, this, [this, id = idPrefixe] {
                    executerEtRecharger([service = service_, id]() mutable {
                        service.retirerCompteRubrique(id);
                        return QStringLiteral("Compte retiré.");
                    });
                });
                puces->addWidget(puce);
            }
            puces->addStretch(1);
            textes->addLayout(puces);
            lh->addLayout(textes, 1);
            auto* ajouter = boutonIcone(iconeKit(IconeKit::Ajouter), traduire(QStringLiteral("Ajouter un compte")),
                                        [this, r] { dialoguePrefixe(r); });
            ajouter->setObjectName(QStringLiteral("ajouterCompte"));
            // Fills SaisieRubrique by position, missing texts becoming empty ones. The id goes
            // separately, since it decides between modifying and creating.
            auto* modifier = boutonIcone(iconeKit(IconeKit::Modifier), traduire(QStringLiteral("Modifier")), [this, r] {
                dialogueRubrique(r.id, {r.section.value_or(QString()), r.codeReference.value_or(QString()), r.libelle,
                                        QString::number(r.ordre), r.parentId, r.estSousTotal, r.estResultat, r.signeNegatif});
            });
            modifier->setObjectName(QStringLiteral("modifierRubrique"));
            // Unlike the other two buttons of the row, which open a dialog, this one carries its
            // own confirmation and then deletes directly.
            auto* supprimer = new BoutonIconeConfirme(iconeKit(IconeKit::Supprimer), QStringLiteral("Supprimer"), [this, id = r.id] {
                executerEtRecharger([service = service_, id]() mutable {
                    service.supprimerRubrique(id);
                    return QStringLiteral("Rubrique supprimée.");
                });
            });
            supprimer->setObjectName(QStringLiteral("supprimerRubrique"));
            lh->addWidget(ajouter);
            lh->addWidget(modifier);
            lh->addWidget(supprimer);
            lv->addWidget(ligne);
        }
        auto* bloc = new QWidget();
        auto* bv = new QVBoxLayout(bloc);
        bv->addWidget(tete);
        bv->addWidget(lignes);
        liste->addWidget(carte(bloc));
    }
    // Takes up the free height, so that closed groups stay together at the top of the scrolling
    // area.
    liste->addStretch(1);
    colonne->addWidget(pageDefilante(corps), 1);
    return page;
}

// Asks for a confirmation and runs `oui` only when it is accepted; refusing or closing the dialog
// does nothing. The call returns at once, without waiting for the answer, so what depends on the
// answer must be placed in `oui`.
DialogueAlerte* EcranModelesEtatsFinanciers::confirmerModeles(const QString& titre, const QString& message,
                                                              std::function<void()> oui)
{
    auto* d = new DialogueAlerte(this);
    // The dialog deletes itself once closed, so the returned pointer must not be kept beyond that.
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setObjectName(QStringLiteral("confirmerModeles"));
    d->definirTitre(titre);
    auto* texte = new QLabel(message);
    texte->setWordWrap(true);
    d->definirContenu(texte);
    d->definirActions({bouton(QStringLiteral("Non"), RoleBouton::Texte, [d] { d->reject(); }),
                       bouton(QStringLiteral("Confirmer"), RoleBouton::Plein, [d] { d->accept(); })});
    // With the screen as context, the action isn't run if the screen has been destroyed in the
    // meantime.
    connect(d, &QDialog::accepted, this, [oui] { oui(); });
    d->open();
    return d;
}

// Opens the form of a template, new or existing. `nouveau` decides what can be edited: the code
// only at creation, the active state only afterwards. After a refusal the method is called again
// with the same flag and the typed values.
DialogueSaisie* EcranModelesEtatsFinanciers::dialogueModele(bool nouveau, const SaisieModele& s)
{
    // Fixed when the dialog opens, so the save concerns this template even if the selection
    // changes while the form is open. An empty id leads to the creation call.
    const std::optional<qint64> id = nouveau || !selection_ ? std::nullopt : std::optional<qint64>(selection_->id);
    auto* d = new DialogueSaisie(nouveau ? QStringLiteral("Nouveau modèle") : QStringLiteral("Modifier ") + s.libelle, 460, this);
    d->setObjectName(QStringLiteral("dialogueModele"));
    auto* code = champSaisie(traduire(QStringLiteral("Code technique *")), s.code, {.focus = nouveau});
    code->setObjectName(QStringLiteral("code"));
    code->ligne()->setPlaceholderText(traduire(nouveau ? QStringLiteral("Définitif : lettres, chiffres, - et _")
                                                       : QStringLiteral("Non modifiable")));
    // The code can be entered only once: an existing template shows it for information, and
    // modifierModele doesn't receive it.
    code->ligne()->setReadOnly(!nouveau);
    auto* libelle = champSaisie(traduire(QStringLiteral("Libellé *")), s.libelle);
    libelle->setObjectName(QStringLiteral("libelle"));
    auto* colonneRef = champSaisie(traduire(QStringLiteral("Intitulé de la colonne de référence")), s.colonne);
    auto* description = champSaisie(traduire(QStringLiteral("Description")), s.description, {.lignes = 2});
    d->ajouter(code);
    d->ajouter(libelle);
    d->ajouter(colonneRef);
    d->ajouter(description);
    // Stays null for a new template, which has no such switch; the confirmation below tests the
    // pointer before reading it.
    QCheckBox* actif = nullptr;
    if (!nouveau) {
        actif = interrupteur(traduire(QStringLiteral("Modèle actif")), s.actif);
        d->ajouter(actif);
    }
    d->ouvrir([=, this] {
        // Copies the fields into a plain value before the save starts. The save and a possible
        // reopening both use this copy, so neither needs the dialog's widgets.
        const SaisieModele v{code->texte(), libelle->texte(), colonneRef->texte(), description->texte(),
                             actif ? actif->isChecked() : true};
        executerFormulaire(
            [service = service_, v, id]() mutable {
                if (!id) {
                    service.creerModele(v.code, v.libelle, v.colonne, v.description);
                    return QStringLiteral("Modèle créé.");
                }
                service.modifierModele(*id, v.libelle, v.colonne, v.description, v.actif);
                return QStringLiteral("Modèle modifié.");
            },
            [this, nouveau, v] { dialogueModele(nouveau, v); });
    });
    return d;
}

// Opens the form of a heading, to modify it when `id` is set and to create it otherwise. Returns
// nullptr when no template is selected, so a caller must test the result before using it.
DialogueSaisie* EcranModelesEtatsFinanciers::dialogueRubrique(std::optional<qint64> id, const SaisieRubrique& s)
{
    if (!selection_)
        return nullptr;
    // Kept by value, so a new heading goes to the template that was selected when the form opened.
    // Modification doesn't use it, as the heading's id is sufficient.
    const qint64 modele = selection_->id;
    auto* d = new DialogueSaisie(id ? QStringLiteral("Modifier ") + s.libelle : QStringLiteral("Nouvelle rubrique"), 480, this);
    d->setObjectName(QStringLiteral("dialogueRubrique"));
    auto* section = champSaisie(traduire(QStringLiteral("Section *")), s.section, {.focus = true});
    section->setObjectName(QStringLiteral("section"));
    section->ligne()->setPlaceholderText(QStringLiteral("bilan_actif, bilan_passif, resultat_charges, resultat_produits, tft…"));
    auto* code = champSaisie(traduire(QStringLiteral("Code de référence")), s.code);
    auto* libelle = champSaisie(traduire(QStringLiteral("Libellé *")), s.libelle);
    libelle->setObjectName(QStringLiteral("libelle"));
    auto* ordre = champSaisie(traduire(QStringLiteral("Ordre")), s.ordre, {.numerique = true});
    // The first entry, with an empty key, means "no parent". The others are the headings of the
    // loaded template, keyed by id.
    QList<CodeLibelle> parents{{QString(), QStringLiteral("—")}};
    const QFontMetrics fm(font());
    // Leaves out the heading being edited, so it can't be chosen as its own parent; a new heading
    // is offered all of them. Long labels are cut to 380 pixels to fit in the 480 of the dialog.
    for (const RubriqueModele& r : donnees_.rubriques)
        if (!id || r.id != *id)
            parents.append({QString::number(r.id),
                            fm.elidedText(r.codeReference.value_or(QString()) + u' ' + r.libelle, Qt::ElideRight, 380)});
    auto* parent = new ChoixSaisie(traduire(QStringLiteral("Rubrique parente (sous-total)")), parents,
                                   s.parent ? QString::number(*s.parent) : QString());
    parent->setObjectName(QStringLiteral("parent"));
    auto* sousTotal = interrupteur(traduire(QStringLiteral("Sous-total")), s.sousTotal);
    auto* resultat = interrupteur(traduire(QStringLiteral("Reçoit le résultat de l'exercice")), s.resultat);
    auto* negatif = interrupteur(traduire(QStringLiteral("Montant toujours négatif")), s.negatif);
    for (QWidget* w : QList<QWidget*>{section, code, libelle, ordre, parent, sousTotal, resultat, negatif})
        d->ajouter(w);
    d->ouvrir([=, this] {
        // The key of the chosen parent is its id as text; the empty key becomes nullopt and not
        // the number 0, which toLongLong would return for it.
        const QString p = parent->liste()->currentData().toString();
        const SaisieRubrique v{section->texte(),
                               code->texte(),
                               libelle->texte(),
                               ordre->texte(),
                               p.isEmpty() ? std::nullopt : std::optional<qint64>(p.toLongLong()),
                               sousTotal->isChecked(),
                               resultat->isChecked(),
                               negatif->isChecked()};
        executerFormulaire(
            [service = service_, v, id, modele]() mutable {
                // The service takes the sign as a word, while the form holds a switch.
                const QString signe = v.negatif ? QStringLiteral("negatif") : QStringLiteral("positif");
                if (!id) {
                    // The order is passed as the text typed, so it is not checked on this side.
                    service.creerRubrique(modele, v.section, v.code, v.libelle, v.ordre, v.parent, v.sousTotal, v.resultat,
                                          signe);
                    return QStringLiteral("Rubrique ajoutée.");
                }
                service.modifierRubrique(*id, v.section, v.code, v.libelle, v.ordre, v.parent, v.sousTotal, v.resultat, signe);
                return QStringLiteral("Rubrique modifiée.");
            },
            [this, id, v] { dialogueRubrique(id, v); });
    });
    return d;
}

// Asks for an account prefix to attach to the heading `r`. `prefixe` is the initial text: on a
// reopening after a refusal, it holds what had been typed.
DialogueSaisie* EcranModelesEtatsFinanciers::dialoguePrefixe(const RubriqueModele& r, const QString& prefixe)
{
    auto* d = new DialogueSaisie(QStringLiteral("Compte de « ") + r.libelle + QStringLiteral(" »"), 420, this,
                                 QStringLiteral("Ajouter"));
    d->setObjectName(QStringLiteral("dialoguePrefixe"));
    auto* champ = champSaisie(traduire(QStringLiteral("Préfixe de compte")), prefixe, {.focus = true});
    champ->setObjectName(QStringLiteral("prefixe"));
    // The example shows the two accepted ways of writing: the start of an account number, or
    // "config:" followed by the name of a setting. The text goes to the service as it is.
    champ->ligne()->setPlaceholderText(QStringLiteral("Ex. 52 ; ou config:compte_banque"));
    d->ajouter(champ);
    d->ouvrir([=, this] {
        const QString v = champ->texte();
        // Captures the heading's id for the write and a copy of the whole heading for reopening,
        // because the dialog's title needs its label.
        executerFormulaire(
            [service = service_, id = r.id, v]() mutable {
                service.ajouterCompteRubrique(id, v);
                return QStringLiteral("Compte ajouté.");
            },
            [this, r, v] { dialoguePrefixe(r, v); });
    });
    return d;
}
