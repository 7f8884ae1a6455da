/*
 * Shows restaurant reservations as a filtered, paged list with counters, and opens a detail dialog
 * or an entry form over it. Database work runs in jobs that hold copies of the service and of the
 * values they need; their callbacks store the result in fields, and afficher() redraws from those
 * fields alone. In the detail dialog an action sets a message and then reloads, so the redraw
 * shows both the message and the stored state. The page reloads when a detail dialog finishes or a
 * form is saved, which keeps the list in step with both.
 */
#include "restaurant/ecrans/ecran_reservations.h"

#include "core/valeurs/formats_affichage.h"
#include "core/donnees/async.h"
#include "core/valeurs/contexte_devises.h"
#include "core/donnees/erreur_metier.h"
#include "core/session/etat_session.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/langue/traduction.h"
#include "kit/composants/champ_date.h"
#include "kit/composants/dialogue_saisie.h"
#include "kit/composants/icones_kit.h"
#include "restaurant/ecrans/outils_ecrans_resto.h"
#include "kit/composants/boutons.h"
#include "kit/composants/champs_saisie.h"
#include "kit/composants/listes_cartes.h"
#include "kit/composants/mise_en_page.h"
#include "kit/composants/style_application.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Gives the translated label of a status. A code for which libelleStatutReservation has no label
// is shown as it is, so a row never ends up with a blank status.
QString libelle(const QString& statut)
{
    const QString l = libelleStatutReservation(statut);
    return l.isEmpty() ? statut : traduire(l);
}

// Blanks removed, a comma read as the point; 0 when unreadable.
double montantSaisi(const QString& t)
{
    // Example: " 1 250,50 " becomes "1250.50" before lireDecimal sees it. The inner blanks have to
    // go as well as the outer ones, because amounts may be typed with spaces between thousands.
    QString s = t.trimmed();
    s.remove(QRegularExpression(QStringLiteral("\\s")));
    s.replace(u',', u'.');
    return lireDecimal(s);
}

} // namespace

// Maps a status code to the colour of its badge and of its label in the list. The comparison is
// exact and case sensitive. The orange and the green are the same values as on the "En attente"
// and "Confirmées" counter cards, so change them together.
QColor couleurStatutReservation(const QString& statut)
{
    if (statut == u"en_attente")
        return QColor(0xFF, 0x98, 0x00);
    if (statut == u"confirmee")
        return QColor(0x4C, 0xAF, 0x50);
    if (statut == u"terminee")
        return QColor(0x60, 0x7D, 0x8B);
    if (statut == u"annulee")
        return QColor(0xF4, 0x43, 0x36);
    // Brown marks a status outside the four codes above.
    return QColor(0x79, 0x55, 0x48);
}

// ---- Detail ----

DetailReservation::DetailReservation(qint64 id, ServiceReservations service, std::function<void()> modifier, QWidget* parent)
    : QDialog(parent), id_(id), service_(service), modifier_(std::move(modifier))
{
    setObjectName(QStringLiteral("detailReservation"));
    // The dialog destroys itself once closed, so whoever receives its pointer must not use it
    // after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(traduire(QStringLiteral("Réservation")));
    resize(640, 520);
    auto* l = new QVBoxLayout(this);
    // corps_ is made once and stays in the outer layout; afficher() only replaces what is inside
    // it.
    corps_ = new QWidget(this);
    l->addWidget(corps_, 1);
    // Drawn once before the read starts: reservation_ and message_ are both empty here, so the
    // user sees the progress bar until charger() delivers.
    afficher();
    charger();
}

// Reads the reservation and its payments in a single job, so both are replaced together and the
// redraw never mixes a new total with an old payment list. A successful read leaves message_
// untouched, which lets the text set by executerAvecMessage() survive the reload that follows it.
void DetailReservation::charger()
{
    executerAsync(
        this,
        [s = service_, id = id_]() mutable { return std::make_pair(s.chargerReservation(id), s.listerPaiementsReservation(id)); },
        [this](const std::pair<Reservation, QList<PaiementReservation>>& r) {
            reservation_ = r.first;
            paiements_ = r.second;
            ++charges_;
            afficher();
        },
        [this](std::exception_ptr e) {
            // reservation_ and paiements_ keep their last values after a failure. If nothing was
            // read yet, afficher() shows this message in place of the progress bar; otherwise it
            // appears among the details.
            message_ = traduire(texteErreur(e));
            // Failures count too, so the counter tells that a load has ended, not that it
            // succeeded.
            ++charges_;
            afficher();
        });
}

// Runs a change on the reservation and keeps the text it returns, or the text of its error, as the
// message of the dialog. Both outcomes end in charger(), so the amounts, payments and status on
// display are read again even after a refused action.
void DetailReservation::executerAvecMessage(std::function<QString()> action)
{
    executerAsync(
        this, std::move(action),
        [this](const QString& m) {
            // Set before charger(), whose final afficher() puts it on screen. If that reload
            // fails, its own error text replaces this one.
            message_ = traduire(m);
            charger();
        },
        [this](std::exception_ptr e) {
            message_ = traduire(texteErreur(e));
            charger();
        });
}

// Rebuilds the whole body from reservation_, paiements_ and message_. It has three faces: an error
// with nothing loaded, a progress bar while waiting, or the full detail with its actions. The
// "Fermer" button is added in all three, so the dialog can be left during a slow or failed load.
void DetailReservation::afficher()
{
    // Must come before the new layout: Qt does not install a second layout on a widget that still
    // has one.
    viderZone(corps_);
    auto* l = new QVBoxLayout(corps_);
    const std::optional<Reservation>& r = reservation_;
    auto* titre = new QLabel(r ? r->numero + QStringLiteral(" — ") + r->qui : traduire(QStringLiteral("Réservation")));
    titre->setObjectName(QStringLiteral("titre"));
    // The title holds the customer's name. Plain text keeps QLabel from interpreting a name that
    // looks like markup.
    titre->setTextFormat(Qt::PlainText);
    definirRoleTexte(titre, "titreDialogue");
    l->addWidget(titre);
    if (r)
        setWindowTitle(titre->text());
    // This right enables the status chips and the refund, payment and edit buttons, which stay
    // visible but greyed without it. Deletion depends on a right of its own, and its button is
    // left out altogether when that right is missing.
    const bool edition = aLeDroitCourant(QStringLiteral("resto_reservation.edit"));
    if (!r) {
        if (message_) {
            auto* m = new QLabel(*message_);
            m->setObjectName(QStringLiteral("message"));
            l->addWidget(m);
        } else {
            auto* p = new QProgressBar();
            // An equal minimum and maximum of 0 turns the bar into a busy indicator, as the length
            // of the read is unknown.
            p->setRange(0, 0);
            l->addWidget(p);
        }
        l->addStretch(1);
    } else {
        // Appends a wrapped plain-text line to the body and returns it, so the caller can still
        // give it a text role. The reference captures are fine only because the helper is called
        // within this block and never stored.
        auto texte = [&](const QString& t, const char* nom = nullptr) {
            auto* x = new QLabel(t);
            x->setTextFormat(Qt::PlainText);
            x->setWordWrap(true);
            if (nom)
                x->setObjectName(QString::fromLatin1(nom));
            l->addWidget(x);
            return x;
        };
        // With 90 minutes, 4 people and table T5 the line ends in "(90 min) • 4 personne(s) •
        // Table T5". A reservation without a table shows a dash instead.
        texte(formaterMoment(r->date) + traduire(QStringLiteral(" à ")) + r->heure + QStringLiteral(" (") + QString::number(r->dureeMinutes)
              + traduire(QStringLiteral(" min) • ")) + QString::number(r->nombrePersonnes)
              + traduire(QStringLiteral(" personne(s) • Table ")) + r->numeroTable.value_or(QStringLiteral("—")));
        texte(traduire(QStringLiteral("Statut : ")) + libelle(r->statut), "statut");
        texte(traduire(QStringLiteral("Total estimé : ")) + formaterMontant(r->montantTotal) + traduire(QStringLiteral(" • Encaissé : "))
                  + formaterMontant(r->montantPaye) + traduire(QStringLiteral(" • Reste : ")) + formaterMontant(r->reste())
                  + QStringLiteral(" (") + r->statutPaiement + u')',
              "montants");
        // Holds the outcome of the last action or the error of the last reload, and stays until
        // another text replaces it.
        if (message_) {
            auto* m = texte(*message_, "message");
            definirRoleTexte(m, "gras");
        }
        auto* trait = new QFrame();
        trait->setFrameShape(QFrame::HLine);
        l->addWidget(trait);
        definirRoleTexte(texte(traduire(QStringLiteral("Paiements"))), "gras");
        if (paiements_.isEmpty())
            texte(traduire(QStringLiteral("Aucun paiement.")), "aucunPaiement");
        for (const PaiementReservation& p : paiements_) {
            // When libelleModeAcompte hands back the code itself and the payment carries a
            // nomMode, that name is shown untranslated, as it is data. In the other cases the
            // label is a text of the program and goes through traduire.
            QString t = formaterMoment(p.datePaiement) + QStringLiteral(" • ") + formaterMontant(p.montant) + QStringLiteral(" • ")
                        + (libelleModeAcompte(p.mode) == p.mode && p.nomMode ? *p.nomMode : traduire(libelleModeAcompte(p.mode)));
            if (p.reference && !p.reference->isEmpty())
                t += QStringLiteral(" • ") + *p.reference;
            t += QStringLiteral(" • ") + p.utilisateur.value_or(QString());
            texte(t);
        }
        auto* puces = new QHBoxLayout();
        // One chip per status other than the current one, so the dialog never asks for a change to
        // the status already held. The reload after a change rebuilds the row, and the former
        // status then gets its chip back.
        for (const auto& [cle, lib] : libellesStatutsReservation()) {
            if (cle == r->statut)
                continue;
            auto* b = bouton(QString(), RoleBouton::Contour, [this, cle, lib] {
                // The job takes copies of the service, the id and the chosen code, so it reads no
                // member of the dialog while it runs.
                executerAvecMessage([s = service_, id = id_, cle, lib]() mutable {
                    s.changerStatutReservation(id, cle);
                    return traduire(QStringLiteral("Statut : ")) + traduire(lib) + u'.';
                });
            });
            b->setText(traduire(lib));
            b->setObjectName(QStringLiteral("puce_") + cle);
            b->setEnabled(edition);
            puces->addWidget(b);
        }
        puces->addStretch(1);
        l->addLayout(puces);
        l->addStretch(1);
    }
    auto* actions = new QHBoxLayout();
    actions->addStretch(1);
    if (r) {
        if (aLeDroitCourant(QStringLiteral("resto_reservation.delete"))) {
            auto* suppr = bouton(QStringLiteral("Supprimer"), RoleBouton::Texte, [this] {
                // Success closes the dialog, and its finished signal makes the page reload its
                // list. This path does not use executerAvecMessage() because that would reload a
                // reservation which no longer exists.
                executerAsync(
                    this, [s = service_, id = id_]() mutable { s.supprimerReservation(id); }, [this] { close(); },
                    [this](std::exception_ptr e) {
                        bool metier = false;
                        const QString t = texteBrutErreur(e, &metier);
                        // Only an error flagged as a business one has its text shown. The redraw
                        // uses the data already in memory, since nothing was changed.
                        if (metier) {
                            message_ = traduire(t);
                            afficher();
                        }
                    });
            });
            suppr->setObjectName(QStringLiteral("supprimer"));
            definirDestructif(suppr, true);
            actions->addWidget(suppr);
        }
        // Both buttons open the same dialog; the flag decides whether the amount is refunded or
        // cashed in.
        for (auto [nom, texteBouton, rembourse] : {std::tuple{"rembourser", "Rembourser", true}, std::tuple{"encaisser", "Encaisser", false}}) {
            auto* b = bouton(QString::fromUtf8(texteBouton), RoleBouton::Contour, [this, rembourse] { ouvrirDialogueAcompte(rembourse); });
            b->setObjectName(QString::fromLatin1(nom));
            b->setEnabled(edition);
            actions->addWidget(b);
        }
        auto* modifier = bouton(QStringLiteral("Modifier"), RoleBouton::Contour, [this] {
            // Copied before close(), because closing dooms this object under WA_DeleteOnClose and
            // the callback must not depend on the member. It runs after the closing, so the form
            // opens over the page and not over this dialog.
            auto m = modifier_;
            close();
            if (m)
                m();
        });
        modifier->setObjectName(QStringLiteral("modifier"));
        modifier->setEnabled(edition);
        actions->addWidget(modifier);
    }
    auto* fermer = bouton(QStringLiteral("Fermer"), RoleBouton::Texte, [this] { close(); });
    fermer->setObjectName(QStringLiteral("fermer"));
    actions->addWidget(fermer);
    l->addLayout(actions);
}

// Opens the form for a payment or a refund and returns it at once, without waiting for the user.
// The payment modes are read separately and fill the list when they arrive. Validation hands the
// values to executerAvecMessage(), so the outcome appears in the detail dialog along with the
// reloaded amounts.
DialogueSaisie* DetailReservation::ouvrirDialogueAcompte(bool remboursement)
{
    auto* d = new DialogueSaisie(remboursement ? QStringLiteral("Rembourser un acompte") : QStringLiteral("Encaisser un acompte"), 420,
                                 this, QStringLiteral("Valider"));
    d->setObjectName(QStringLiteral("dialogueAcompte"));
    auto* montant = champSaisie(QStringLiteral("Montant"), {}, {.focus = true});
    montant->setObjectName(QStringLiteral("montant"));
    d->ajouter(montant);
    d->ajouter(new QLabel(traduire(QStringLiteral("Mode de paiement"))));
    auto* mode = new QComboBox();
    mode->setObjectName(QStringLiteral("mode"));
    d->ajouter(mode);
    auto* reference = champSaisie(QStringLiteral("Référence (facultatif)"));
    reference->setObjectName(QStringLiteral("reference"));
    d->ajouter(reference);
    // The user may close the form before the modes arrive. The QPointer turns null when the combo
    // box is destroyed, which the callback tests before filling it.
    QPointer<QComboBox> garde(mode);
    executerAsync(
        d, [s = service_]() mutable { return s.listerModesAcompte(); },
        [garde](const QList<ModePaiementReservation>& modes) {
            if (!garde)
                return;
            // The fixed modes are labels of the program; the others are the names of the payment means.
            for (const ModePaiementReservation& m : modes)
                garde->addItem(libelleModeAcompte(m.code) == m.nom ? traduire(m.nom) : m.nom, m.code);
            garde->setCurrentIndex(0);
        },
        [](std::exception_ptr) {});
    d->ouvrir([this, d, montant, mode, reference, remboursement] {
        (void)d;
        // The widgets are read here, before the job is made, so the job carries only plain values.
        // No check is done at this point: an unreadable amount goes to the service as 0, and an
        // exception thrown there becomes the message of the detail dialog.
        const double m = montantSaisi(montant->texte());
        const QString code = mode->currentData().toString();
        const QString ref = reference->texte();
        executerAvecMessage([s = service_, id = id_, m, code, ref, remboursement]() mutable {
            if (remboursement) {
                s.rembourserAcompte(id, m, code, ref);
                return QStringLiteral("Remboursement enregistré.");
            }
            s.encaisserAcompte(id, m, code, ref);
            return QStringLiteral("Paiement enregistré.");
        });
    });
    // Emitted after the form is open, so a listener receives a dialog that is complete and already
    // on screen.
    Q_EMIT dialogueOuvert(d);
    return d;
}

// ---- Page ----

EcranReservations::EcranReservations(QWidget* parent, BaseDonnees& base) : QWidget(parent), service_(base)
{
    // Builds the widgets without reading any reservation; the first read waits for showEvent(), so
    // a page that is created but never shown does not query the list.
    setObjectName(QStringLiteral("ecranReservations"));
    auto* colonne = colonnePage(this, 10);
    zoneCompteurs_ = new QWidget();
    colonne->addWidget(zoneCompteurs_);
    auto* outils = new QHBoxLayout();
    recherche_ = new QLineEdit();
    recherche_->setObjectName(QStringLiteral("recherche"));
    recherche_->setPlaceholderText(traduire(QStringLiteral("Numéro, client, téléphone…")));
    recherche_->addAction(iconeKit(IconeKit::Recherche), QLineEdit::LeadingPosition);
    date_ = new ChampDate();
    date_->setObjectName(QStringLiteral("date"));
    date_->setToolTip(traduire(QStringLiteral("Date")));
    date_->setMinimumWidth(140);
    date_->setMaximumWidth(220);
    statut_ = new QComboBox();
    statut_->setObjectName(QStringLiteral("statut"));
    statut_->addItem(traduire(QStringLiteral("Tous les statuts")), QString());
    // The status code travels as item data and charger() reads that data, never the label, so
    // labels can be translated freely.
    for (const auto& [cle, lib] : libellesStatutsReservation())
        statut_->addItem(traduire(lib), cle);
    // Text is searched on Enter, not on each key, which avoids a query per character. Each filter
    // goes through depuisDebut(), since a page number reached under the old filter may lie past
    // the end of the new result.
    connect(recherche_, &QLineEdit::returnPressed, this, [this] { depuisDebut(); });
    connect(date_, &QDateEdit::editingFinished, this, [this] { depuisDebut(); });
    // A day picked in the popup does not have to end the editing, hence this second connection for
    // the date. Qt returns a null calendar unless the calendar popup is turned on, so date_ must
    // have it on by this point.
    connect(date_->calendarWidget(), &QCalendarWidget::clicked, this, [this] { depuisDebut(); });
    // activated fires on a user's choice only, not when code changes the index, so setting the
    // filter from code would not start a read.
    connect(statut_, &QComboBox::activated, this, [this] { depuisDebut(); });
    outils->addWidget(recherche_, 1);
    outils->addWidget(date_);
    outils->addWidget(statut_);
    auto* actualiser = boutonIcone(iconeKit(IconeKit::Actualiser), QStringLiteral("Actualiser"), [this] { depuisDebut(); });
    actualiser->setObjectName(QStringLiteral("actualiser"));
    outils->addWidget(actualiser);
    auto* nouvelle = bouton(QStringLiteral("Nouvelle réservation"), RoleBouton::Plein, [this] { ouvrirFormulaire(std::nullopt); },
                            iconeKit(IconeKit::Ajouter));
    nouvelle->setObjectName(QStringLiteral("nouvelle"));
    nouvelle->setEnabled(aLeDroitCourant(QStringLiteral("resto_reservation.create")));
    outils->addWidget(nouvelle);
    colonne->addLayout(outils);
    messageLabel_ = ligneErreur(QStringLiteral("message"));
    colonne->addWidget(messageLabel_);
    liste_ = new QWidget();
    // The list widget lives inside the stack held by lecture_, and the stack is what goes into the
    // column. afficher() asks lecture_ whether the list is to be drawn.
    lecture_.ajouterContenu(liste_);
    colonne->addWidget(lecture_.pile(), 1);
    colonne->addLayout(construirePiedPages(pied_, [this](int delta) { changerPage(delta); }));
    // Draws the page without data: the counters are still absent, so their area stays empty until
    // a read succeeds.
    afficher();
}

// Starts the first read when the page is first shown. Later shows keep the rows in memory; they
// are refreshed by the filters, the paging, the button, a saved form or a closed detail.
void EcranReservations::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (premier_) {
        premier_ = false;
        charger();
    }
}

void EcranReservations::depuisDebut()
{
    page_ = 0;
    charger();
}

// Moves by delta pages and stops at the first one: on page 0 a delta of -1 stays on 0. No upper
// bound is applied here; the footer receives the total and the page size in afficher().
void EcranReservations::changerPage(int delta)
{
    page_ = std::max(0, page_ + delta);
    charger();
}

// Reads one page of reservations and the counters with the current filters. Callers that change a
// filter must reset page_ first, which is what depuisDebut() is for.
void EcranReservations::charger()
{
    // A refused date stops here with its message: no read starts, the rows on screen stay as they
    // were and charges_ does not move.
    if (const QString refus = refusDates({{traduire(QStringLiteral("Date")), date_}}); !refus.isEmpty()) {
        message_ = refus;
        afficher();
        return;
    }
    // The captures are evaluated now, while the widgets can be read, and the job then works on
    // these copies. A filter changed during the read therefore has no effect on it.
    lecture_.lire(
        this,
        [s = service_, date = date_->iso(), page = page_, recherche = recherche_->text(),
         statut = statut_->currentData().toString()]() mutable {
            // The counters take none of the filters, so the cards describe the reservations as a
            // whole and do not follow the search, the date or the status chosen.
            PageReservations p = s.listerReservations(date, page, recherche, statut);
            return std::make_pair(p, s.compterReservations());
        },
        [this](std::pair<PageReservations, CompteursReservations> r) {
            lignes_ = std::move(r.first.reservations);
            total_ = r.first.total;
            compteurs_ = r.second;
            // A successful read clears the error of an earlier one or of a refused date.
            message_.reset();
        },
        [this] {
            // This step also serves the failed read, where the previous rows, total and counters
            // are kept and only the message changes. It comes after the storing step above, so the
            // redraw sees the new values.
            if (lecture_.etat().erreur)
                message_ = lecture_.etat().erreur;
            ++charges_;
            afficher();
        });
}

// Redraws counters, message, list and footer from the fields. It can be called at any moment,
// including before the first read and after a refused date.
void EcranReservations::afficher()
{
    viderZone(zoneCompteurs_);
    // Absent until a first read has succeeded; no cards are drawn then, so that missing figures
    // are not mistaken for zeros.
    if (compteurs_) {
        auto* h = new QHBoxLayout(zoneCompteurs_);
        h->setContentsMargins(0, 0, 0, 0);
        const QString devise = ContexteDevises::instance().codeBase();
        // Each card is a value, its label, its colour and its icon. Only the last one is an
        // amount, so it alone carries the code of the base currency.
        const QList<std::tuple<QString, QString, QColor, IconeKit>> cartes = {
            {QString::number(compteurs_->enAttente), QStringLiteral("En attente"), QColor(0xFF, 0x98, 0x00), IconeKit::Pause},
            {QString::number(compteurs_->confirmees), QStringLiteral("Confirmées"), QColor(0x4C, 0xAF, 0x50), IconeKit::Valide},
            {QString::number(compteurs_->aujourdHui), QStringLiteral("Aujourd'hui"), QColor(0x21, 0x96, 0xF3), IconeKit::Calendrier},
            {formaterMontant(compteurs_->caAttendu) + u' ' + devise, QStringLiteral("CA attendu"), QColor(0x9C, 0x27, 0xB0),
             IconeKit::Devise}};
        for (const auto& [valeur, lib, couleur, icone] : cartes) {
            auto* c = new QWidget();
            auto* cl = new QHBoxLayout(c);
            cl->addWidget(iconeTete(iconeKit(icone, couleur)));
            auto* v = new QVBoxLayout();
            auto* chiffre = new QLabel(valeur);
            chiffre->setObjectName(QStringLiteral("compteur"));
            chiffre->setFont(policeAgrandie(chiffre->font(), 1.6, true));
            v->addWidget(chiffre);
            v->addWidget(new QLabel(traduire(lib)));
            cl->addLayout(v, 1);
            h->addWidget(carte(c), 1);
        }
    }
    // Called with an empty message too, so the line can follow message_ in both directions.
    montrerErreur(messageLabel_, message_);
    if (!lecture_.montrer(false)) {
        QVBoxLayout* l = refaireListe(liste_);
        // The row builder keeps its own copy: an index stays valid for it even if a later read
        // replaces lignes_.
        const QList<Reservation> lignes = lignes_;
        l->addWidget(carteListe(int(lignes.size()), [this, lignes](int i) -> QWidget* {
            const Reservation& r = lignes.at(i);
            const QColor couleur = couleurStatutReservation(r.statut);
            auto* badge = new QLabel(r.numeroTable.value_or(QStringLiteral("—")));
            badge->setAlignment(Qt::AlignCenter);
            // A side of 36 with a corner radius of 18 gives a full circle; change both together.
            badge->setFixedSize(36, 36);
            badge->setStyleSheet(QStringLiteral("QLabel{background:%1;color:white;border-radius:18px;font-weight:bold;font-size:9pt;}")
                                     .arg(couleur.name()));
            QString sous = formaterMoment(r.date) + traduire(QStringLiteral(" à ")) + r.heure + QStringLiteral(" (") + QString::number(r.dureeMinutes)
                           + traduire(QStringLiteral(" min) • ")) + QString::number(r.nombrePersonnes) + traduire(QStringLiteral(" pers."));
            if (r.telephone && !r.telephone->isEmpty())
                sous += QStringLiteral(" • ") + *r.telephone;
            auto* droite = new QWidget();
            auto* dv = new QVBoxLayout(droite);
            dv->setContentsMargins(0, 0, 0, 0);
            auto* st = new QLabel(libelle(r.statut));
            st->setObjectName(QStringLiteral("statut"));
            st->setStyleSheet(QStringLiteral("QLabel{color:%1;font-weight:bold;}").arg(couleur.name()));
            st->setAlignment(Qt::AlignRight);
            // Paid amount first, then the total: 50 received on 200 reads as 50 over 200, in the
            // format of formaterMontant.
            auto* montants = new QLabel(formaterMontant(r.montantPaye) + QStringLiteral(" / ") + formaterMontant(r.montantTotal));
            montants->setAlignment(Qt::AlignRight);
            dv->addWidget(st);
            dv->addWidget(montants);
            QFrame* ligne = ligneReglage(badge, r.numero + QStringLiteral(" — ") + r.qui, sous, {droite});
            ligne->setObjectName(QStringLiteral("reservation_%1").arg(r.id));
            // Only the id is captured, because the row's data belongs to this drawing; the detail
            // dialog reads the reservation afresh.
            ouvrirAuClic(ligne, [this, id = r.id] { ouvrirDetail(id); });
            return ligne;
        }, QString(), 20));
    }
    // Outside the condition above, so the footer is refreshed even when the list is not drawn.
    actualiserPiedPages(pied_, total_, page_, ServiceReservations::taillePage, traduire(QStringLiteral(" réservation(s)")));
}

// Opens the detail of one reservation and returns it at once, since open() does not block. Any way
// of closing it reloads the page, as the dialog may have changed the status, the payments or the
// reservation itself, or deleted it. The edit callback leads back to ouvrirFormulaire() with the
// same id.
DetailReservation* EcranReservations::ouvrirDetail(qint64 id)
{
    auto* d = new DetailReservation(id, service_, [this, id] { ouvrirFormulaire(id); }, this);
    connect(d, &QDialog::finished, this, [this] { charger(); });
    d->open();
    return d;
}

// Opens the form for a new reservation when id is empty, for an existing one otherwise. The
// record, the customers and the tables are all read first, so the dialog appears complete; if one
// of the reads fails, a message is shown and no form opens.
void EcranReservations::ouvrirFormulaire(std::optional<qint64> id)
{
    executerAsync(
        this,
        [s = service_, id]() mutable {
            SaisieReservation saisie = id ? s.chargerSaisieReservation(*id) : SaisieReservation::nouvelle();
            QList<ClientReservable> clients = s.listerClientsReservables();
            return std::make_tuple(saisie, clients, s.listerTablesReservables());
        },
        [this](const std::tuple<SaisieReservation, QList<ClientReservable>, QList<TableReservable>>& r) {
            // Shared by the lambdas below, which live as long as the dialog and so outlast this
            // callback. The two combo boxes write their choice into it at once, while the typed
            // fields get there only through copier().
            auto saisie = std::make_shared<SaisieReservation>(std::get<0>(r));
            const QList<ClientReservable>& clients = std::get<1>(r);
            const QList<TableReservable>& tables = std::get<2>(r);
            auto* d = new DialogueSaisie(saisie->id ? QStringLiteral("Modifier la réservation") : QStringLiteral("Nouvelle réservation"),
                                         520, this);
            d->setObjectName(QStringLiteral("formulaireReservation"));
            d->ajouter(new QLabel(traduire(QStringLiteral("Client enregistré (facultatif)"))));
            auto* client = new QComboBox();
            client->setObjectName(QStringLiteral("client"));
            // The invalid QVariant marks the choice without an account. The handler below tests
            // isValid(), so no real customer id has to be reserved for that meaning.
            client->addItem(traduire(QStringLiteral("— Sans compte client —")), QVariant());
            for (const ClientReservable& c : clients)
                client->addItem(c.nom, c.id);
            if (saisie->clientId)
                client->setCurrentIndex(std::max(0, client->findData(*saisie->clientId)));
            d->ajouter(client);
            auto* nom = champSaisie(QStringLiteral("Nom du client *"), saisie->nomClient.value_or(QString()));
            nom->setObjectName(QStringLiteral("nom"));
            // The typed name is only asked for when no registered customer is chosen; the handler
            // of the customer list keeps this rule afterwards.
            nom->setVisible(!saisie->clientId);
            d->ajouter(nom);
            auto* tel = champSaisie(QStringLiteral("Téléphone"), saisie->telephone.value_or(QString()));
            auto* mail = champSaisie(QStringLiteral("E-mail"), saisie->email.value_or(QString()));
            tel->setObjectName(QStringLiteral("telephone"));
            mail->setObjectName(QStringLiteral("email"));
            d->ajouter(rangee({tel, mail}));
            d->ajouter(new QLabel(traduire(QStringLiteral("Table (facultative)"))));
            auto* table = new QComboBox();
            table->setObjectName(QStringLiteral("table"));
            table->addItem(traduire(QStringLiteral("— Aucune —")), QVariant());
            for (const TableReservable& t : tables)
                table->addItem(t.numeroTable + QStringLiteral(" (") + QString::number(t.capacite) + traduire(QStringLiteral(" pl.)")), t.id);
            if (saisie->tableId)
                table->setCurrentIndex(std::max(0, table->findData(*saisie->tableId)));
            d->ajouter(table);
            auto* date = champSaisie(QStringLiteral("Date"), saisie->date, {.date = true});
            auto* heure = champSaisie(QStringLiteral("Heure (HH:MM)"), saisie->heure);
            date->setObjectName(QStringLiteral("date"));
            heure->setObjectName(QStringLiteral("heure"));
            d->ajouter(rangee({date, heure}));
            auto* duree = champSaisie(QStringLiteral("Durée (min)"), QString::number(saisie->dureeMinutes));
            auto* personnes = champSaisie(QStringLiteral("Personnes"), QString::number(saisie->nombrePersonnes));
            auto* montant = champSaisie(QStringLiteral("Montant estimé"),
                                        saisie->montantEstime == 0 ? QString() : QString::number(std::llround(saisie->montantEstime)));
            duree->setObjectName(QStringLiteral("duree"));
            personnes->setObjectName(QStringLiteral("personnes"));
            montant->setObjectName(QStringLiteral("montant"));
            d->ajouter(rangee({duree, personnes, montant}));
            // Created without an action because its handler needs copier() and the answer label,
            // which are defined later.
            auto* verifier = bouton(QStringLiteral("Vérifier la table"), RoleBouton::Contour, {}, iconeKit(IconeKit::Calendrier));
            verifier->setObjectName(QStringLiteral("verifier"));
            verifier->setEnabled(saisie->tableId.has_value());
            auto* reponse = new QLabel();
            reponse->setObjectName(QStringLiteral("reponse"));
            reponse->setWordWrap(true);
            auto* ligneVerif = new QWidget();
            auto* lv = new QHBoxLayout(ligneVerif);
            lv->setContentsMargins(0, 0, 0, 0);
            lv->addWidget(verifier);
            lv->addWidget(reponse, 1);
            d->ajouter(ligneVerif);
            auto* notes = champSaisie(QStringLiteral("Notes"), saisie->notes.value_or(QString()), {.lignes = 2});
            notes->setObjectName(QStringLiteral("notes"));
            d->ajouter(notes);

            // Moves the typed fields into the shared record. The customer and the table are left
            // out because their handlers already keep them up to date. A duration or a number of
            // people that is not a whole number becomes 0. It reads widgets, so it must run before
            // a job is started, not inside one.
            auto copier = [=] {
                saisie->nomClient = nom->texte();
                saisie->telephone = tel->texte();
                saisie->email = mail->texte();
                saisie->date = date->texte().trimmed();
                saisie->heure = heure->texte().trimmed();
                saisie->dureeMinutes = entierOuNull(duree->texte().trimmed()).value_or(0);
                saisie->nombrePersonnes = entierOuNull(personnes->texte().trimmed()).value_or(0);
                saisie->montantEstime = montantSaisi(montant->texte());
                saisie->notes = notes->texte();
            };
            connect(client, &QComboBox::currentIndexChanged, d, [=](int i) {
                const QVariant v = client->itemData(i);
                saisie->clientId = v.isValid() ? std::optional<qint64>(v.toLongLong()) : std::nullopt;
                nom->setVisible(!saisie->clientId);
                // Showing or hiding the name changes the height needed, so the dialog is adjusted
                // after the visibility is set.
                d->ajuster();
            });
            connect(table, &QComboBox::currentIndexChanged, d, [=](int i) {
                const QVariant v = table->itemData(i);
                saisie->tableId = v.isValid() ? std::optional<qint64>(v.toLongLong()) : std::nullopt;
                verifier->setEnabled(saisie->tableId.has_value());
                // The answer concerned the table chosen before, so it is erased as soon as the
                // choice changes.
                reponse->clear();
            });
            QPointer<QLabel> gardeReponse(reponse);
            connect(verifier, &QPushButton::clicked, d, [=, this] {
                // Takes over the date, time and duration as typed at this moment, so the check
                // concerns what is on screen and not what was loaded.
                copier();
                if (!saisie->tableId)
                    return;
                executerAsync(
                    reponse,
                    [s = service_, v = *saisie]() mutable {
                        return s.verifierDisponibiliteTable(*v.tableId, v.date, v.heure, v.dureeMinutes, v.id);
                    },
                    [gardeReponse](const QString& t) {
                        if (gardeReponse)
                            gardeReponse->setText(traduire(t));
                    },
                    [gardeReponse](std::exception_ptr e) {
                        bool metier = false;
                        const QString t = texteBrutErreur(e, &metier);
                        // As with the deletion in the detail dialog, only a business error is
                        // written out; the guard covers a form closed in the meantime.
                        if (metier && gardeReponse)
                            gardeReponse->setText(traduire(t));
                    });
            });
            // A refused save keeps the form open with what was typed.
            d->ouvrirEnregistrement(
                [=, this]() -> std::function<QString()> {
                    copier();
                    return [s = service_, v = *saisie]() mutable {
                        // The presence of an id decides between creating and modifying.
                        // creerReservation returns a text that is placed in the confirmation.
                        if (!v.id)
                            return QStringLiteral("Réservation ") + s.creerReservation(v) + QStringLiteral(" créée.");
                        s.modifierReservation(v);
                        return QStringLiteral("Réservation modifiée.");
                    };
                },
                [this] { charger(); });
            Q_EMIT formulaireOuvert(d);
        },
        [this](std::exception_ptr e) { afficherMessageEcranLong(this, texteErreur(e), true); });
}
