/*
 * Manages the restaurant's tables: the current ones, the trash, their status, tablets, devices and
 * QR codes. A read registered in the constructor fills the fields, and construireContenu() builds
 * the page from them, with different actions for the trash. Most changes go through
 * lancerAction(), which runs a job, shows its text and reloads whether it succeeded or not. Edits
 * pass through a form that works on a copy of the record and hands it back to be saved. Rights
 * decide which buttons are enabled.
 */
#include "restaurant/ecrans/ecran_tables.h"

#include "catalogue/ecrans/ecran_etiquettes.h"
#include "core/donnees/async.h"
#include "core/valeurs/contexte_devises.h"
#include "core/valeurs/formats_affichage.h"
#include "core/session/etat_session.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/langue/traduction.h"
#include "kit/composants/boutons_confirmes.h"
#include "kit/composants/confirmation.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/style_application.h"
#include "restaurant/services/qr_tables.h"
#include "kit/code_libelle.h"
#include "kit/composants/dialogue_saisie.h"
#include "settings/services/parametres_api.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Colour of the round badge for a status. The four codes are compared exactly; a status outside
// them, such as one stored by the till, gets the neutral grey.
QColor couleurEtatTable(const QString& statut)
{
    if (statut == QStringLiteral("libre"))
        return QColor(0x4C, 0xAF, 0x50);
    if (statut == QStringLiteral("occupee"))
        return QColor(0xF4, 0x43, 0x36);
    if (statut == QStringLiteral("reservee"))
        return QColor(0xFF, 0x98, 0x00);
    if (statut == QStringLiteral("fusionnee"))
        return QColor(0x3F, 0x51, 0xB5);
    return QColor(0x9E, 0x9E, 0x9E);
}

// Makes the round badge with the table number on it. The font is shrunk to 80 % in whichever unit
// it uses: 13 pixels give 10.4, rounded to 10, and the minimum of 1 avoids a size of 0, which Qt
// refuses.
QLabel* badgeStatut(const TableRestaurant& t)
{
    auto* b = new QLabel();
    b->setObjectName(QStringLiteral("badgeStatut"));
    b->setFixedSize(36, 36);
    b->setAlignment(Qt::AlignCenter);
    QFont f = b->font();
    // The application font may be sized in pixels, where pointSizeF() is -1.
    if (f.pixelSize() > 0)
        f.setPixelSize(qMax(1, qRound(f.pixelSize() * 0.8)));
    else
        f.setPointSizeF(f.pointSizeF() * 0.8);
    f.setBold(true);
    b->setFont(f);
    // Measured with the final font, after the shrinking and the bold, or a long number would be
    // cut at the wrong place. The limit of 32 leaves a little room inside the 36-pixel circle.
    b->setText(QFontMetrics(f).elidedText(t.numero, Qt::ElideRight, 32));
    b->setStyleSheet(QStringLiteral("QLabel{background:%1;color:white;border-radius:18px;}").arg(couleurEtatTable(t.statut).name()));
    return b;
}

// Keeps what stands before the first blank, so "2025-03-14 18:20:05" gives "2025-03-14". A text
// without a blank comes back whole.
QString avantBlancTable(const QString& s)
{
    return s.section(u' ', 0, 0);
}

// Builds the second line of a row: the status, then the details that apply, joined by dots. The
// capacity is always there, so the join is never empty. Four seats in the zone Terrasse give "4
// place(s) • Zone Terrasse" after the status.
QString sousTitre(const TableRestaurant& t)
{
    QStringList d;
    d << QString::number(t.capacite) + traduire(QStringLiteral(" place(s)"));
    if (t.zone && !t.zone->isEmpty())
        d << traduire(QStringLiteral("Zone ")) + *t.zone;
    if (t.estService)
        d << traduire(QStringLiteral("Table service"));
    if (t.fusionneeAvecId)
        d << traduire(QStringLiteral("Fusionnée"));
    if (t.prochaineReservation)
        d << traduire(QStringLiteral("Réservation : ")) + *t.prochaineReservation;
    if (t.tabletteConnectee)
        d << traduire(QStringLiteral("Tablette"))
                + (t.libelleTablette && !t.libelleTablette->isEmpty() ? QStringLiteral(" : ") + *t.libelleTablette : QString());
    if (t.supprimeeLe)
        d << traduire(QStringLiteral("Supprimée le ")) + formaterMoment(avantBlancTable(*t.supprimeeLe));
    return traduire(libelleStatutTable(t.statut)) + QStringLiteral(" • ") + d.join(QStringLiteral(" • "));
}

// Text button for a row. The text is translated here, so callers pass the source text; nom is the
// object name and stays untranslated.
QPushButton* boutonTexte(const QString& texte, const QString& nom, std::function<void()> action, bool actif)
{
    auto* b = bouton(traduire(texte), RoleBouton::Texte, std::move(action));
    b->setObjectName(nom);
    b->setEnabled(actif);
    return b;
}

// Reads a whole number from the trimmed text; `siInvalide` when it is not one.
qint64 entierSaisi(const QString& texte, qint64 siInvalide)
{
    bool ok = false;
    // The whole text has to be a number: " 12 " gives 12, while "12a" gives siInvalide.
    const qint64 v = texte.trimmed().toLongLong(&ok);
    return ok ? v : siInvalide;
}

} // namespace

// Shows the form of a table and passes the record as edited to enregistrer. It neither checks nor
// saves anything itself, so the receiver has to deal with refused values. An id in the record
// makes it an edit, otherwise a creation; servicePermis tells whether the service box may be
// changed.
void ouvrirFormulaireTableDialogue(QWidget* parent, const FicheTable& fiche, bool servicePermis,
                                   std::function<void(const FicheTable&)> enregistrer)
{
    auto* d = new DialogueSaisie(fiche.id ? QStringLiteral("Modifier la table") : QStringLiteral("Nouvelle table"), 480, parent);
    d->setObjectName(QStringLiteral("formulaireTable"));
    auto* numero = champSaisie(traduire(QStringLiteral("Numéro *")), fiche.numero, {.focus = true});
    numero->setObjectName(QStringLiteral("numero"));
    auto* nom = champSaisie(traduire(QStringLiteral("Nom")), fiche.nom.value_or(QString()));
    nom->setObjectName(QStringLiteral("nom"));
    auto* capacite = champSaisie(traduire(QStringLiteral("Capacité *")), QString::number(fiche.capacite), {.numerique = true});
    capacite->setObjectName(QStringLiteral("capacite"));
    auto* zone = champSaisie(traduire(QStringLiteral("Zone")), fiche.zone.value_or(QString()));
    zone->setObjectName(QStringLiteral("zone"));
    auto* ordre = champSaisie(traduire(QStringLiteral("Ordre")), fiche.ordre ? QString::number(*fiche.ordre) : QString(),
                              {.numerique = true});
    ordre->setObjectName(QStringLiteral("ordre"));
    QList<CodeLibelle> statuts;
    for (const auto& [cle, libelle] : libellesStatutsTable())
        statuts.append({cle, traduire(libelle)});
    // A till status stored on the row stays offered, unchanged unless another is chosen.
    if (!estStatutTableValide(fiche.statut))
        statuts.append({fiche.statut, fiche.statut});
    auto* statut = new ChoixSaisie(traduire(QStringLiteral("Statut")), statuts, fiche.statut);
    statut->setObjectName(QStringLiteral("statut"));
    auto* service = new QCheckBox(traduire(QStringLiteral("Table Service (réservée aux serveurs, une seule)")));
    service->setObjectName(QStringLiteral("service"));
    service->setChecked(fiche.estService);
    // The box still shows the stored value when it is locked, and that value is handed back
    // unchanged.
    service->setEnabled(servicePermis);
    d->ajouter(rangee({numero, nom}));
    d->ajouter(rangee({capacite, zone}));
    d->ajouter(rangee({ordre, statut}));
    d->ajouter(service);
    d->ouvrir([=] {
        // Starts from the record received, so whatever the form does not show, such as the id, is
        // carried through to the save.
        FicheTable f = fiche;
        f.numero = numero->texte();
        f.nom = nom->texte();
        f.zone = zone->texte();
        // A capacity that is not a whole number is passed on as 0.
        f.capacite = entierSaisi(capacite->texte(), 0);
        // An empty order means none, while an unreadable one becomes -1: "" gives no value, "3"
        // gives 3 and "abc" gives -1. The receiver can thus tell a field left blank from a bad
        // entry.
        f.ordre = ordre->texte().trimmed().isEmpty() ? std::nullopt : std::optional<qint64>(entierSaisi(ordre->texte(), -1));
        f.statut = statut->liste()->currentData().toString();
        f.estService = service->isChecked();
        enregistrer(f);
    });
}

// Registers how the page reads its data and then starts it. Without a storage argument the one of
// ContexteDevises is used; that may be null as well, which ouvrirQrTables() checks before using
// it.
EcranTables::EcranTables(QWidget* parent, BaseDonnees& base, StockageSecurise* stockage)
    : OngletParametres(parent), service_(base), stockage_(stockage ? stockage : ContexteDevises::instance().stockage())
{
    setObjectName(QStringLiteral("ecranTables"));
    // Carries the three results from the reading function to the storing one, so they are put into
    // the fields together.
    struct Lecture {
        QList<TableRestaurant> tables;
        std::optional<qint64> limite;
        bool service = false;
    };
    definirLecture(
        [s = service_, this]() mutable {
            Lecture l;
            // The tab is looked up when the read runs, not when this function is registered, so
            // one registration serves both the tables and the trash.
            l.tables = s.listerTables(corbeille_.load());
            l.limite = s.lireLimiteTablettes();
            l.service = s.existeTableService();
            return l;
        },
        [this](Lecture l) {
            tables_ = std::move(l.tables);
            limiteTablettes_ = l.limite;
            tableServiceExiste_ = l.service;
        });
    // Has to come after definirLecture(), which supplies the read to be started.
    demarrer();
}

// Switches between the tables and the trash. A click on the tab already shown does nothing, which
// spares a read.
void EcranTables::afficherCorbeille(bool corbeille)
{
    if (corbeille == corbeille_)
        return;
    // The new value must be in place before recharger(), because the read consults it. The rows
    // are dropped in between so that those of one tab are never drawn with the actions of the
    // other.
    corbeille_ = corbeille;
    tables_.clear();
    recharger();
}

// Builds the page from the fields of the last read. The trash keeps only the two tabs and its
// list: the tablet limit, the QR codes and the creation of a table belong to the current tables.
QWidget* EcranTables::construireContenu()
{
    auto* page = new QWidget();
    auto* colonne = colonnePage(page, 12);
    auto* barre = new QHBoxLayout();
    barre->setSpacing(10);
    // A QButtonGroup is exclusive by default, so exactly one of the two checkable tabs stays
    // pressed.
    auto* groupe = new QButtonGroup(page);
    for (const auto& [texte, bin] : {std::pair{"Tables", false}, std::pair{"Corbeille", true}}) {
        auto* b = bouton(traduire(QString::fromUtf8(texte)), bin == corbeille_ ? RoleBouton::Plein : RoleBouton::Contour,
                         [this, bin] { afficherCorbeille(bin); });
        b->setObjectName(bin ? QStringLiteral("ongletCorbeille") : QStringLiteral("ongletTables"));
        b->setCheckable(true);
        b->setChecked(bin == corbeille_);
        groupe->addButton(b);
        barre->addWidget(b);
    }
    const bool edition = aLeDroitCourant(QStringLiteral("tables.edit"));
    if (!corbeille_) {
        auto* limite = bouton(QString(), RoleBouton::Contour, [this] { modifierLimiteTablettes(); });
        // The limit is part of the button's own text; no value means unlimited, which is not the
        // same as 0.
        limite->setText(traduire(QStringLiteral("Tablettes service : "))
                        + (limiteTablettes_ ? QString::number(*limiteTablettes_) : traduire(QStringLiteral("illimité"))));
        limite->setObjectName(QStringLiteral("limiteTablettes"));
        limite->setEnabled(edition);
        barre->addWidget(limite);
        auto* qr = bouton(traduire(QStringLiteral("QR des tables")), RoleBouton::Contour, [this] { ouvrirQrTables(false); });
        qr->setObjectName(QStringLiteral("qrTables"));
        barre->addWidget(qr);
        auto* unique = bouton(traduire(QStringLiteral("QR unique")), RoleBouton::Contour, [this] { ouvrirQrTables(true); });
        unique->setObjectName(QStringLiteral("qrUnique"));
        barre->addWidget(unique);
    }
    barre->addStretch(1);
    if (!corbeille_) {
        auto* nouvelle = bouton(traduire(QStringLiteral("Nouvelle table")), RoleBouton::Plein,
                                [this] { ouvrirFormulaireTable(std::nullopt); }, iconeKit(IconeKit::Ajouter, paletteCorvelle().surPrimaire));
        nouvelle->setObjectName(QStringLiteral("nouvelleTable"));
        nouvelle->setEnabled(aLeDroitCourant(QStringLiteral("tables.create")));
        barre->addWidget(nouvelle);
    }
    colonne->addLayout(barre);
    // A copy for the row builder, whose index must stay valid if a reload replaces tables_ later.
    const QList<TableRestaurant> liste = tables_;
    colonne->addWidget(carteListe(int(liste.size()), [this, liste](int i) { return ligneTable(liste.at(i)); },
                                  traduire(corbeille_ ? QStringLiteral("La corbeille est vide.") : QStringLiteral("Aucune table.")), 30),
                       1);
    return page;
}

// Builds one row with its actions, followed by a line for each device of the table. The edit right
// governs status, tablet, form and device actions; the delete right governs deletion, restoring
// and permanent deletion. The history is open without either.
QWidget* EcranTables::ligneTable(const TableRestaurant& t)
{
    const bool edition = aLeDroitCourant(QStringLiteral("tables.edit"));
    const bool suppression = aLeDroitCourant(QStringLiteral("tables.delete"));
    QList<QWidget*> actions;
    if (!corbeille_) {
        // Given no action of its own, as the click opens the menu attached below.
        auto* statut = boutonTexte(QStringLiteral("Changer le statut"), QStringLiteral("changerStatut"), {}, edition);
        auto* menu = new QMenu(statut);
        menu->setObjectName(QStringLiteral("menuStatuts"));
        for (const auto& [cle, libelle] : libellesStatutsTable()) {
            // The current status is not offered, so the menu never asks for a change without
            // effect.
            if (cle == t.statut)
                continue;
            menu->addAction(traduire(libelle), this, [this, id = t.id, cle] {
                lancerAction([s = service_, id, cle]() mutable {
                    s.changerStatut(id, cle);
                    return QStringLiteral("Statut modifié.");
                });
            });
        }
        statut->setMenu(menu);
        actions << statut;
        actions << boutonTexte(QStringLiteral("Historique"), QStringLiteral("historique"), [this, t] { afficherHistorique(t); }, true);
        // Renaming and releasing make sense only while a tablet is connected, so these two buttons
        // are left out otherwise.
        if (t.tabletteConnectee) {
            actions << boutonTexte(QStringLiteral("Renommer la tablette"), QStringLiteral("renommerTablette"), [this, t] {
                // The current label is offered as the starting text; the change is run only once
                // the user has validated it.
                demanderTexte(traduire(QStringLiteral("Libellé de la tablette")), t.libelleTablette.value_or(QString()),
                              [this, id = t.id](const QString& l) {
                                  lancerAction([s = service_, id, l]() mutable {
                                      s.renommerTablette(id, l);
                                      return QStringLiteral("Tablette renommée.");
                                  });
                              });
            }, edition);
            auto* liberer = new BoutonTexteConfirme(traduire(QStringLiteral("Libérer la tablette")), [this, id = t.id] {
                lancerAction([s = service_, id]() mutable {
                    s.libererTablette(id);
                    return QStringLiteral("Tablette libérée.");
                });
            });
            liberer->setObjectName(QStringLiteral("libererTablette"));
            liberer->setEnabled(edition);
            actions << liberer;
        }
        // Only the id is passed: modifierTable() reads the record again, so the form does not
        // start from a row that may have aged on screen.
        actions << boutonTexte(QStringLiteral("Modifier"), QStringLiteral("modifier"), [this, id = t.id] { modifierTable(id); }, edition);
        // The whole row is captured here because the question asked next needs the number and the
        // name as well as the id.
        auto* supprimer = new BoutonTexteConfirme(traduire(QStringLiteral("Supprimer")), [this, t] { supprimerTable(t); });
        supprimer->setObjectName(QStringLiteral("supprimer"));
        supprimer->setEnabled(suppression);
        actions << supprimer;
    } else {
        auto* restaurer = new BoutonTexteConfirme(traduire(QStringLiteral("Restaurer")), [this, id = t.id] {
            lancerAction([s = service_, id]() mutable {
                s.restaurerTable(id);
                return QStringLiteral("Table restaurée.");
            });
        });
        restaurer->setObjectName(QStringLiteral("restaurer"));
        restaurer->setEnabled(suppression);
        auto* definitif = new BoutonTexteConfirme(traduire(QStringLiteral("Supprimer définitivement")),
                                                  [this, t] { supprimerDefinitivementTable(t); });
        definitif->setObjectName(QStringLiteral("supprimerDefinitivement"));
        definitif->setEnabled(suppression);
        actions << restaurer << definitif;
    }
    auto* bloc = new QWidget();
    auto* v = new QVBoxLayout(bloc);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    v->addWidget(ligneReglage(badgeStatut(t), libelleTable(t.numero, t.nom), sousTitre(t), actions));
    for (const AppareilTable& a : t.appareils) {
        auto* ligne = new QWidget();
        ligne->setObjectName(QStringLiteral("appareil"));
        auto* h = new QHBoxLayout(ligne);
        // The left margin indents the devices under the row of their table.
        h->setContentsMargins(52, 0, 0, 0);
        // A device without a name is shown by its identifier, so the line can still be told apart
        // from the others.
        auto* texte = new QLabel(traduire(QStringLiteral("Appareil : ")) + (a.nom && !a.nom->isEmpty() ? *a.nom : a.identifiant));
        h->addWidget(texte, 1);
        auto* deconnecter = boutonIcone(iconeKit(IconeKit::Deconnexion), traduire(QStringLiteral("Déconnecter")), [this, id = a.id] {
            lancerAction([s = service_, id]() mutable {
                s.deconnecterAppareil(id);
                return QStringLiteral("Appareil déconnecté.");
            });
        });
        deconnecter->setObjectName(QStringLiteral("deconnecter"));
        deconnecter->setEnabled(edition);
        h->addWidget(deconnecter);
        v->addWidget(ligne);
    }
    return bloc;
}

// Common path of the actions on a table: runs the job, shows the text it returns and reloads. The
// text is translated here, so a job returns its source text; an empty one shows nothing. A failed
// action reloads too, because the rows on screen may no longer match what is stored.
void EcranTables::lancerAction(std::function<QString()> action)
{
    executerAsync(
        this, std::move(action),
        [this](const QString& message) {
            if (!message.isEmpty())
                afficherMessageEcranLong(this, traduire(message));
            recharger();
        },
        [this](std::exception_ptr e) {
            afficherMessageEcranLong(this, texteErreur(e), true);
            recharger();
        });
}

// Reads the full record and only then opens the form; a failed read shows its error and opens
// nothing.
void EcranTables::modifierTable(qint64 id)
{
    executerAsync(
        this, [s = service_, id]() mutable { return s.chargerFicheTable(id); },
        [this](FicheTable f) { ouvrirFormulaireTable(f); },
        [this](std::exception_ptr e) { afficherMessageEcranLong(this, texteErreur(e), true); });
}

// Opens the form for the record given, or for an empty one when a table is to be created.
void EcranTables::ouvrirFormulaireTable(std::optional<FicheTable> fiche)
{
    const FicheTable f = fiche.value_or(FicheTable{});
    // Just one service table is allowed. The box is therefore free when none exists yet, or when
    // the table being edited is that one, so it can be unticked again.
    ouvrirFormulaireTableDialogue(this, f, !tableServiceExiste_ || f.estService, [this](const FicheTable& saisie) {
        enregistrerFiche(saisie);
    });
}

// Saves a record from the form: without an id a table is created, with one it is modified. It does
// not go through lancerAction() because a refusal has to bring the form back.
void EcranTables::enregistrerFiche(const FicheTable& fiche)
{
    executerAsync(
        this,
        [s = service_, fiche]() mutable {
            if (!fiche.id) {
                s.creerTable(fiche);
                return QStringLiteral("Table créée.");
            }
            s.modifierTable(fiche);
            return QStringLiteral("Table modifiée.");
        },
        [this](const QString& message) {
            afficherMessageEcranLong(this, traduire(message));
            recharger();
        },
        [this, fiche](std::exception_ptr e) {
            afficherMessageEcranLong(this, texteErreur(e), true);
            // A refused save opens the form again with what was typed.
            try {
                // Rethrown to learn its type. A business error is something the user can correct,
                // so the form opens again; for other errors the message already shown is enough.
                std::rethrow_exception(e);
            } catch (const ErreurMetier&) {
                ouvrirFormulaireTable(fiche);
            } catch (...) {
            }
            // Reached for both kinds of error, since neither catch block leaves the function.
            recharger();
        });
}

// Moves a table to the trash in two steps: the service is first asked whether it may go and what
// depends on it, then the user confirms. Nothing is changed before the confirmation.
void EcranTables::supprimerTable(const TableRestaurant& t)
{
    executerAsync(
        this, [s = service_, id = t.id]() mutable { return s.verifierSuppression(id); },
        [this, t](const VerificationSuppressionTable& v) {
            // A reason means the deletion is refused: it is shown and no question follows.
            if (v.motif) {
                afficherMessageEcranLong(this, *v.motif, true);
                return;
            }
            auto* d = new DialogueAlerte(this);
            d->setObjectName(QStringLiteral("dialogueCorbeille"));
            d->setAttribute(Qt::WA_DeleteOnClose);
            d->definirTitre(traduire(QStringLiteral("Supprimer ")) + libelleTable(t.numero, t.nom) + QStringLiteral(" ?"));
            auto* texte = new QLabel(traduire(QStringLiteral("La table sera désactivée et placée dans la corbeille. Dépendances : "))
                                     + v.dependances + traduire(QStringLiteral(". Les réservations à venir seront annulées.")));
            texte->setWordWrap(true);
            d->definirContenu(texte);
            auto* oui = bouton(traduire(QStringLiteral("Supprimer")), RoleBouton::Plein, [this, d, id = t.id] {
                // The dialog is closed before the job starts, so a second click cannot launch the
                // deletion twice. The text shown afterwards is the one returned by
                // desactiverTable.
                d->accept();
                lancerAction([s = service_, id]() mutable { return s.desactiverTable(id); });
            });
            definirDestructif(oui, true);
            d->definirActions({bouton(traduire(QStringLiteral("Annuler")), RoleBouton::Texte, [d] { d->reject(); }), oui});
            d->open();
        },
        [this](std::exception_ptr e) { afficherMessageEcranLong(this, texteErreur(e), true); });
}

// Asks before removing a table of the trash for good. Unlike supprimerTable() it makes no prior
// check, so a refusal by the service appears only after the confirmation, as the error of
// lancerAction().
void EcranTables::supprimerDefinitivementTable(const TableRestaurant& t)
{
    auto* d = new DialogueAlerte(this);
    d->setObjectName(QStringLiteral("dialogueSuppressionDefinitive"));
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->definirTitre(traduire(QStringLiteral("Supprimer définitivement ")) + libelleTable(t.numero, t.nom) + QStringLiteral(" ?"));
    d->definirContenu(new QLabel(traduire(QStringLiteral("Cette action est irréversible."))));
    auto* oui = bouton(traduire(QStringLiteral("Supprimer définitivement")), RoleBouton::Plein, [this, d, id = t.id] {
        d->accept();
        lancerAction([s = service_, id]() mutable {
            s.supprimerDefinitivement(id);
            return QStringLiteral("Table supprimée définitivement.");
        });
    });
    definirDestructif(oui, true);
    d->definirActions({bouton(traduire(QStringLiteral("Annuler")), RoleBouton::Texte, [d] { d->reject(); }), oui});
    d->open();
}

// Reads the status changes of a table and lists them in a dialog. The dialog is created only when
// the read has succeeded, and it modifies nothing, so no reload follows.
void EcranTables::afficherHistorique(const TableRestaurant& t)
{
    executerAsync(
        this, [s = service_, id = t.id]() mutable { return s.historiqueStatuts(id); },
        [this, t](const QList<ChangementStatutTable>& h) {
            auto* d = new DialogueAlerte(this);
            d->setObjectName(QStringLiteral("dialogueHistorique"));
            d->setAttribute(Qt::WA_DeleteOnClose);
            d->definirTitre(traduire(QStringLiteral("Historique — ")) + libelleTable(t.numero, t.nom));
            auto* contenu = new QWidget();
            auto* v = new QVBoxLayout(contenu);
            if (h.isEmpty())
                v->addWidget(new QLabel(traduire(QStringLiteral("Aucun changement de statut enregistré."))));
            for (const ChangementStatutTable& c : h) {
                // Each entry gives the old and new status, then the date and the user. A change
                // without a previous status shows a dash on the left, and one without a user is
                // attributed to "système".
                auto* e = new QLabel((c.ancienStatut ? traduire(libelleStatutTable(*c.ancienStatut)) : QStringLiteral("—"))
                                     + QStringLiteral(" → ") + traduire(libelleStatutTable(c.nouveauStatut)) + u'\n' + formaterMoment(c.date)
                                     + QStringLiteral(" • ") + c.utilisateur.value_or(traduire(QStringLiteral("système"))));
                e->setObjectName(QStringLiteral("changement"));
                v->addWidget(e);
            }
            // Wrapped in a scrolling page, as a table may have a long history.
            d->definirContenu(pageDefilante(contenu));
            d->definirActions({bouton(traduire(QStringLiteral("Fermer")), RoleBouton::Texte, [d] { d->reject(); })});
            d->open();
        },
        [this](std::exception_ptr e) { afficherMessageEcranLong(this, texteErreur(e), true); });
}

// Asks for a single line of text and passes it to suite when validated. The text is handed over as
// typed, neither trimmed nor checked, so each caller applies its own rules.
void EcranTables::demanderTexte(const QString& titre, const QString& initial, std::function<void(const QString&)> suite)
{
    auto* d = new DialogueSaisie(titre, 420, this, QStringLiteral("Valider"));
    d->setObjectName(QStringLiteral("demanderTexte"));
    auto* champ = champSaisie(QString(), initial, {.focus = true});
    d->ajouter(champ);
    d->ouvrir([champ, suite] { suite(champ->texte()); });
}

// Changes the number of tablets allowed for the service table. The current limit is offered as the
// starting text, and an empty field when there is none, which is also how the limit is removed.
void EcranTables::modifierLimiteTablettes()
{
    demanderTexte(traduire(QStringLiteral("Limite de tablettes pour « Table Service » (vide = illimité)")),
                  limiteTablettes_ ? QString::number(*limiteTablettes_) : QString(), [this](const QString& saisie) {
                      lancerAction([s = service_, saisie]() mutable {
                          const QString t = saisie.trimmed();
                          std::optional<qint64> limite;
                          // Blanks alone count as empty, so "" and "  " remove the limit, " 5 "
                          // sets it to 5 and "abc" is refused.
                          if (!t.isEmpty()) {
                              bool ok = false;
                              limite = t.toLongLong(&ok);
                              if (!ok)
                                  throw ErreurMetier(QStringLiteral("Nombre invalide."));
                          }
                          s.enregistrerLimiteTablettes(limite);
                          return QStringLiteral("Limite mise à jour.");
                      });
                  });
}

// Asks for the server address and opens a preview of the QR codes as a PDF, one for each listed
// table or a single common one. The address is proposed from the stored settings and written back
// for the next time.
void EcranTables::ouvrirQrTables(bool unique)
{
    // The address is kept in the secure storage, so without one the dialog is not opened at all.
    if (!stockage_) {
        afficherMessageEcranLong(this, traduire(QStringLiteral("Stockage sécurisé indisponible sur ce poste.")), true);
        return;
    }
    const QString titre = unique ? QStringLiteral("QR code unique") : QStringLiteral("QR codes des tables");
    const ParametresApi parametres = DepotParametresApi(*stockage_).charger();
    auto* d = new DialogueSaisie(titre, 460, this, QStringLiteral("Aperçu"));
    d->setObjectName(QStringLiteral("dialogueAdresseQr"));
    auto* aide = new QLabel(traduire(QStringLiteral("Adresse du serveur Corvelle que les clients atteignent depuis leur téléphone "
                                                    "(même réseau Wi-Fi), par exemple "))
                            + QStringLiteral("http://192.168.1.10:8000."));
    aide->setWordWrap(true);
    d->ajouter(aide);
    auto* adresse = champSaisie(traduire(QStringLiteral("Adresse du serveur")), parametres.urlCommandeClient, {.focus = true});
    adresse->setObjectName(QStringLiteral("adresse"));
    d->ajouter(adresse);
    d->ouvrir([this, adresse, parametres, unique, titre] {
        // Gives no value when the address is not acceptable; the message is shown and neither the
        // settings nor the PDF are touched.
        const std::optional<QString> base = normaliserAdresseServeur(adresse->texte());
        if (!base) {
            afficherMessageLong(this, traduire(QStringLiteral("L'adresse doit commencer par http:// ou https://.")), true);
            return;
        }
        // Copied into a local so that the job takes the pointer itself and does not go through the
        // page. The storage must outlive the job.
        StockageSecurise* stockage = stockage_;
        // The settings are written first, so the address is kept even when the reading of the
        // tables or the making of the PDF fails afterwards.
        executerAsync(
            this,
            [s = service_, stockage, parametres, base = *base, unique]() mutable {
                // The address is kept for the next time; every other setting is written back unchanged.
                DepotParametresApi(*stockage).enregistrerParametresApi(parametres.avecUrlCommandeClient(base));
                // The single code belongs to no table, so the list stays empty and the tables are
                // not read.
                const QList<TableQr> tables = unique ? QList<TableQr>() : s.listerTablesQr();
                return construirePdfQrTables(base, tables, unique);
            },
            [this, titre](const QByteArray& pdf) {
                auto* apercu = new ApercuEtiquettes(this, traduire(titre), pdf, QStringLiteral("qr-tables.pdf"));
                apercu->setObjectName(QStringLiteral("apercuQrTables"));
                apercu->setAttribute(Qt::WA_DeleteOnClose);
                apercu->open();
            },
            [this](std::exception_ptr e) { afficherMessageEcranLong(this, texteErreur(e), true); });
    });
}
