/*
 * Shows the fixed-asset register page by page and runs its operations: create, modify, delete,
 * post depreciation, dispose. charger installs a read that fills donnees_, and construireContenu
 * builds the rows, their buttons and the footer from donnees_, filtre_ and page_. Writes run on a
 * copy of service_, and the list is read again after them. Both dialogs copy their fields into a
 * plain struct before the write starts, so that a refused write can open the dialog again with the
 * same entries.
 */
#include "accounting/ecrans/ecran_immobilisations.h"

#include "accounting/ecrans/outils_ecrans_comptables.h"
#include "core/valeurs/arrondi.h"
#include "core/donnees/async.h"
#include "core/valeurs/contexte_devises.h"
#include "core/valeurs/formats_affichage.h"
#include "core/valeurs/dates_iso.h"
#include "core/donnees/erreur_metier.h"
#include "core/session/etat_session.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/langue/traduction.h"
#include "kit/composants/boutons_confirmes.h"
#include "kit/composants/champ_date.h"
#include "kit/composants/icones_kit.h"
#include "kit/code_libelle.h"
#include "kit/composants/dialogue_saisie.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

// Builds a date field whose range runs from `minimum` to the start of 2100 and stretches to take
// in the stored date. With a minimum in 1990, a date stored in 1985 moves the lower bound to 1985.
// An empty or unreadable `valeur` gives an invalid QDate, and the offered range then stays as it
// is.
ChampDate* champJour(const QString& valeur, const QDate& minimum)
{
    auto* e = new ChampDate(valeur, false);
    // A stored date outside the offered range is kept as it is.
    const QDate stockee = QDate::fromString(valeur.left(10), Qt::ISODate);
    const QDate fin(2100, 1, 1);
    e->setDateRange(stockee.isValid() ? std::min(minimum, stockee) : minimum, stockee.isValid() ? std::max(fin, stockee) : fin);
    // Comes after the range is set: a QDateEdit holds its date within its range, so the range must
    // already include the stored date.
    e->definirIso(valeur);
    return e;
}

// Puts a label beside a field by means of a form of one row. The layout makes `champ` a child of
// the returned widget, so both are deleted together.
QWidget* ligneLibellee(const QString& libelle, QWidget* champ)
{
    auto* w = new QWidget();
    auto* f = new QFormLayout(w);
    f->setContentsMargins(0, 0, 0, 0);
    f->addRow(libelle, champ);
    return w;
}

// Builds a list of accounts keyed by their id written as text. The first entry has an empty key
// and stands for "no account"; it is also the key asked for when `courant` is empty. compteChoisi
// reads the same keys back, so the two must change together.
ChoixSaisie* choixCompte(const QString& libelle, const QList<CompteActif>& comptes, std::optional<qint64> courant,
                         const char* nom)
{
    QList<CodeLibelle> elements{{QString(), QStringLiteral("—")}};
    for (const CompteActif& c : comptes)
        elements.append({QString::number(c.id), c.numero + QStringLiteral(" — ") + c.libelle});
    auto* choix = new ChoixSaisie(libelle, elements, courant ? QString::number(*courant) : QString());
    choix->setObjectName(QString::fromLatin1(nom));
    return choix;
}

// Turns the chosen key back into an id. The empty key of the "—" entry gives nullopt, which is how
// an account left out reaches the service.
std::optional<qint64> compteChoisi(ChoixSaisie* c)
{
    const QString v = c->liste()->currentData().toString();
    return v.isEmpty() ? std::nullopt : entierOuNull(v);
}

} // namespace

// The first load goes through demarrer, which is why charger receives true here and false
// everywhere else.
EcranImmobilisations::EcranImmobilisations(BaseDonnees& base, QWidget* parent)
    : OngletParametres(parent), service_(base), comptes_(base)
{
    setObjectName(QStringLiteral("ecranImmobilisations"));
    charger(true);
}

// Installs the read for the current filter and page, then starts it. The lambda holds copies of
// filtre_ and page_, so changing these members has no effect until charger runs again. A plain
// recharger() repeats the read last installed, which is what the write operations want: same
// filter, same page.
void EcranImmobilisations::charger(bool premiere)
{
    // The service is captured by value, so the read works on its own copy and not on a member of
    // the screen; `mutable` lets it call methods that are not const. Only the second lambda writes
    // to donnees_.
    definirLecture([service = service_, filtre = filtre_, page = page_]() mutable { return Donnees{service.lister(page, filtre)}; },
                   [this](Donnees d) { donnees_ = std::move(d); });
    if (premiere)
        demarrer();
    else
        recharger();
}

// Goes back to the first page, because the current page number may not exist in the list the new
// filter gives. An empty code falls back to the assets in service, the same value filtre_ starts
// with.
void EcranImmobilisations::choisirFiltre(const QString& filtre)
{
    filtre_ = filtre.isEmpty() ? QStringLiteral("en_service") : filtre;
    page_ = 0;
    charger(false);
}

// Takes a page number counted from 0 and raises a negative one to 0. The upper end is not checked
// here: the footer enables "next" only while a further page exists.
void EcranImmobilisations::allerPage(int page)
{
    page_ = std::max(page, 0);
    charger(false);
}

// Converts a stored asset into the texts the form edits. Amounts are rounded to whole units,
// halves away from zero, so 1250.5 becomes "1251". The values are given by position and must
// follow the order of the fields in Saisie: the seven texts first, then the three accounts.
EcranImmobilisations::Saisie EcranImmobilisations::saisieDe(const Immobilisation& a)
{
    return {a.reference,
            a.designation,
            a.description.value_or(QString()),
            QString::number(std::llround(a.valeur_origine)),
            QString::number(std::llround(a.valeur_residuelle)),
            QString::number(a.duree_amortissement),
            a.date_acquisition,
            a.plan_comptable_id,
            a.compte_amortissement_id,
            a.compte_dotation_id};
}

// Builds the page from the last data read, without calling the service itself. The rights are
// looked up at each build, and a missing right disables a button rather than hiding it.
QWidget* EcranImmobilisations::construireContenu()
{
    auto* page = new QWidget();
    QVBoxLayout* colonne = colonnePage(page, 12);
    // Starts on filtre_, so a page built again after a reload still shows the filter in force.
    auto* filtre = new ChoixSaisie(QStringLiteral("Filtre"),
                                   {{QStringLiteral("en_service"), QStringLiteral("En service")},
                                    {QStringLiteral("cede"), QStringLiteral("Cédées")},
                                    {QStringLiteral("tous"), QStringLiteral("Toutes")}},
                                   filtre_);
    filtre->setObjectName(QStringLiteral("filtreImmobilisations"));
    filtre->siChoisi([this](const QString& code) { choisirFiltre(code); });
    // One right covers three actions: posting all depreciation, posting that of one asset, and
    // modifying an asset. Creation, disposal and deletion each have their own.
    const bool edition = droitCourant(QStringLiteral("immobilisations.edit"));
    auto* tout = new BoutonContourConfirme(iconeKit(IconeKit::Actualiser), QStringLiteral("Comptabiliser toutes les dotations"),
                                           [this] { comptabiliserTout(); });
    tout->setObjectName(QStringLiteral("comptabiliserTout"));
    tout->setEnabled(edition);
    // Only the date is given, so the other fields keep the defaults of Saisie: residual value "0",
    // duration "5" years and no account chosen.
    auto* nouvelle = bouton(QStringLiteral("Nouvelle immobilisation"), RoleBouton::Plein,
                            [this] { editer(std::nullopt, Saisie{.date = dateDuJourIso()}); },
                            iconeKit(IconeKit::Ajouter, paletteCorvelle().surPrimaire));
    nouvelle->setObjectName(QStringLiteral("nouvelleImmobilisation"));
    nouvelle->setEnabled(droitCourant(QStringLiteral("immobilisations.create")));
    colonne->addWidget(rangee({filtre, tout, nouvelle}, {2, 2, 2}));
    const bool cession = droitCourant(QStringLiteral("immobilisations.ceder"));
    const bool suppression = droitCourant(QStringLiteral("immobilisations.delete"));
    colonne->addWidget(
        carteListe(int(donnees_.page.lignes.size()),
                   [=, this](int i) -> QWidget* {
                       // A copy, since the button actions below capture the asset and run long
                       // after this function has returned.
                       const Immobilisation a = donnees_.page.lignes.at(i);
                       QString sous = traduire(QStringLiteral("acquise le ")) + formaterMoment(a.date_acquisition) +
                                      traduire(QStringLiteral("  •  origine ")) + formaterMontant(a.valeur_origine) +
                                      traduire(QStringLiteral("  •  amortie ")) + formaterMontant(a.amortissementCumule()) +
                                      traduire(QStringLiteral("  •  VNC ")) + formaterMontant(a.valeurNetteComptable()) +
                                      QStringLiteral("  •  ") + QString::number(a.duree_amortissement) + traduire(QStringLiteral(" an(s)"));
                       QList<QWidget*> actions;
                       // A disposed asset gets the details of its disposal in place of buttons:
                       // `actions` stays empty, so it can no longer be depreciated, modified or
                       // deleted from this list.
                       if (a.estCedee()) {
                           // The sign is written by hand and the amount formatted without it: a
                           // result of -250 shows "−" followed by 250, and a result of zero, or
                           // none stored, shows "+".
                           const double r = a.resultat_cession.value_or(0.0);
                           sous += traduire(QStringLiteral("  •  cédée le ")) + formaterMoment(a.date_cession.value_or(QString())) + QStringLiteral(" (") +
                                   (r >= 0 ? QStringLiteral("+") : QStringLiteral("−")) + formaterMontant(std::abs(r)) +
                                   traduire(QStringLiteral(", pièce ")) + a.numero_piece_cession.value_or(QString()) + u')';
                       } else {
                           // The service returns the number of the entry it posted, or nothing
                           // when there was no depreciation left to post; the second case is
                           // reported as a normal outcome, not as an error.
                           auto* dotation = new BoutonIconeConfirme(
                               iconeKit(IconeKit::Actualiser), QStringLiteral("Comptabiliser la dotation"), [this, id = a.id] {
                                   executerEtRecharger([service = service_, id]() mutable {
                                       const std::optional<QString> p = service.comptabiliserDotation(id);
                                       return p ? QStringLiteral("Dotation comptabilisée (pièce ") + *p + QStringLiteral(").")
                                                : QStringLiteral("L'amortissement est déjà à jour.");
                                   });
                               });
                           dotation->setObjectName(QStringLiteral("dotation"));
                           dotation->setEnabled(edition);
                           // Written this->ceder because the local button pointer is also called
                           // ceder and hides the method inside this block.
                           auto* ceder = boutonIcone(iconeKit(IconeKit::Devise), traduire(QStringLiteral("Céder")),
                                                     [this, a] { this->ceder(a); });
                           ceder->setObjectName(QStringLiteral("ceder"));
                           ceder->setEnabled(cession);
                           // Passes the id along with the texts: the id is what makes the form
                           // modify this asset instead of creating another.
                           auto* modifier = boutonIcone(iconeKit(IconeKit::Modifier), traduire(QStringLiteral("Modifier")),
                                                        [this, a] { editer(a.id, saisieDe(a)); });
                           modifier->setObjectName(QStringLiteral("modifier"));
                           modifier->setEnabled(edition);
                           auto* supprimer = new BoutonIconeConfirme(iconeKit(IconeKit::Supprimer), QStringLiteral("Supprimer"),
                                                                     [this, id = a.id] {
                                                                         executerEtRecharger([service = service_, id]() mutable {
                                                                             service.supprimer(id);
                                                                             return QStringLiteral("Immobilisation supprimée.");
                                                                         });
                                                                     });
                           supprimer->setObjectName(QStringLiteral("supprimer"));
                           supprimer->setEnabled(suppression);
                           actions << dotation << ceder << modifier << supprimer;
                       }
                       return ligneReglage(iconeTete(iconeKit(a.estCedee() ? IconeKit::Devise : IconeKit::Fichier)),
                                           a.reference + QStringLiteral(" — ") + a.designation, sous, actions);
                   },
                   QStringLiteral("Aucune immobilisation."), 1000),
        1);
    // page_ counts from 0 and the label from 1. With 3 pages, page_ = 0 reads "page 1/3" with only
    // "next" enabled (0 >= 1 fails, 1 < 3 holds); page_ = 2 reads "page 3/3" with only "previous"
    // enabled.
    const int pages = nombrePages(donnees_.page.total, ServiceImmobilisations::taillePage);
    colonne->addWidget(piedPagination(traduire(QStringLiteral("%1 immobilisation(s)  •  page %2/%3"))
                                          .arg(QString::number(donnees_.page.total), QString::number(page_ + 1), QString::number(pages)),
                                      page_ >= 1, page_ + 1 < pages, [this] { allerPage(page_ - 1); },
                                      [this] { allerPage(page_ + 1); }));
    return page;
}

// The accounts are read first because the form's three lists are filled when it is built. If that
// read fails, a message is shown and no form opens.
void EcranImmobilisations::editer(std::optional<qint64> id, const Saisie& saisie)
{
    executerAsync(
        this, [comptes = comptes_]() mutable { return comptes.listerComptesActifs(); },
        [this, id, saisie](const QList<CompteActif>& liste) { ouvrirFormulaire(id, saisie, liste); },
        [this](std::exception_ptr e) { afficherMessage(this, texteErreur(e), true); });
}

// Builds the form for both uses: with an `id` it modifies that asset, without one it creates a new
// asset. The caller supplies the accounts, which lets the form open again after a failure without
// reading them a second time.
DialogueSaisie* EcranImmobilisations::ouvrirFormulaire(std::optional<qint64> id, const Saisie& saisie,
                                                        const QList<CompteActif>& comptes)
{
    auto* d = new DialogueSaisie(id ? QStringLiteral("Modifier ") + saisie.reference : QStringLiteral("Nouvelle immobilisation"), 500,
                                 this);
    d->setObjectName(QStringLiteral("formulaireImmobilisation"));
    auto* reference = champSaisie(traduire(QStringLiteral("Référence *")), saisie.reference, {.focus = true});
    reference->setObjectName(QStringLiteral("reference"));
    auto* designation = champSaisie(traduire(QStringLiteral("Désignation *")), saisie.designation);
    designation->setObjectName(QStringLiteral("designation"));
    auto* description = champSaisie(traduire(QStringLiteral("Description")), saisie.description, {.lignes = 2});
    auto* bien = choixCompte(QStringLiteral("Compte d'immobilisation *"), comptes, saisie.compteBien, "compteBien");
    auto* amort = choixCompte(QStringLiteral("Compte d'amortissement (défaut : configuration)"), comptes,
                              saisie.compteAmortissement, "compteAmortissement");
    auto* dot = choixCompte(traduire(QStringLiteral("Compte de dotation (défaut : configuration)")), comptes,
                            saisie.compteDotation, "compteDotation");
    // New entries start from 1990 at the earliest; an older date already stored remains
    // selectable, as champJour widens the range for it.
    ChampDate* date = champJour(saisie.date, QDate(1990, 1, 1));
    date->setObjectName(QStringLiteral("dateAcquisition"));
    auto* origine = champSaisie(QStringLiteral("Valeur d'origine *"), saisie.valeurOrigine, {.numerique = true});
    origine->setObjectName(QStringLiteral("valeurOrigine"));
    auto* residuelle = champSaisie(traduire(QStringLiteral("Valeur résiduelle")), saisie.valeurResiduelle, {.numerique = true});
    auto* duree = champSaisie(QStringLiteral("Durée d'amortissement (années) *"), saisie.duree, {.numerique = true});
    duree->setObjectName(QStringLiteral("duree"));
    for (QWidget* w : QList<QWidget*>{reference, designation, description, bien, amort, dot,
                                      ligneLibellee(QStringLiteral("Date d'acquisition : "), date), origine, residuelle, duree,
                                      new QLabel(traduire(QStringLiteral("Méthode : linéaire")))})
        d->ajouter(w);
    // Runs when the user confirms. The lambda copies the pointers to the fields, not their
    // contents, so the texts are those present at that moment.
    d->ouvrir([=, this] {
        // Everything is read from the widgets here, before the asynchronous work starts, so that
        // the work uses only plain values. The order is that of Saisie. Amounts and duration stay
        // as typed text; this screen does not parse them.
        const Saisie s{reference->texte(),   designation->texte(),          description->texte(), origine->texte(),
                       residuelle->texte(),  duree->texte(),                formaterDateIso(date->date()),
                       compteChoisi(bien),   compteChoisi(amort),           compteChoisi(dot)};
        executerAsync(
            this,
            [service = service_, id, s]() mutable {
                // The presence of an id, fixed when the form was opened, chooses between the two
                // calls; both take the same values in the same order.
                if (id) {
                    service.modifier(*id, s.reference, s.designation, s.description, s.compteBien, s.compteAmortissement,
                                     s.compteDotation, s.date, s.valeurOrigine, s.valeurResiduelle, s.duree);
                    return QStringLiteral("Immobilisation modifiée.");
                }
                service.creer(s.reference, s.designation, s.description, s.compteBien, s.compteAmortissement, s.compteDotation,
                              s.date, s.valeurOrigine, s.valeurResiduelle, s.duree);
                return QStringLiteral("Immobilisation créée.");
            },
            [this](const QString& message) {
                afficherMessage(this, message);
                recharger();
            },
            [this, id, s, comptes](std::exception_ptr e) {
                // Whatever the kind of error, the form opens again with `s`, whereas the disposal
                // dialog does so only for a business error. The same account list is used again.
                afficherMessage(this, texteErreur(e), true);
                recharger();
                ouvrirFormulaire(id, s, comptes); // what was typed comes back
            });
    });
    return d;
}

// Opens the disposal dialog for a snapshot of the asset. `saisie` is empty on a first opening and
// holds the refused entries on a later one. The figures shown are a preview computed here; the
// final result is the one the service returns.
DialogueSaisie* EcranImmobilisations::ceder(const Immobilisation& a, const std::optional<SaisieCession>& saisie)
{
    auto* d = new DialogueSaisie(QStringLiteral("Céder ") + a.reference, 440, this, QStringLiteral("Confirmer la cession"));
    d->setObjectName(QStringLiteral("dialogueCession"));
    const QString aujourdhui = dateDuJourIso();
    // Proposes today, or the acquisition date when that one is later, so the proposal is not below
    // the field's minimum. Comparing the texts works because ISO dates sort in the order of time.
    ChampDate* date = champJour(saisie ? saisie->date : aujourdhui < a.date_acquisition ? a.date_acquisition : aujourdhui,
                                QDate::fromString(a.date_acquisition, Qt::ISODate));
    date->setObjectName(QStringLiteral("dateCession"));
    auto* valeurs = new QLabel();
    valeurs->setObjectName(QStringLiteral("valeursCession"));
    auto* prix = champSaisie(traduire(QStringLiteral("Prix de cession *")), saisie ? saisie->prix : QStringLiteral("0"),
                             {.numerique = true});
    prix->setObjectName(QStringLiteral("prixCession"));
    auto* mode = new ChoixSaisie(traduire(QStringLiteral("Encaissé en")),
                                 {{QStringLiteral("banque"), QStringLiteral("Banque")},
                                  {QStringLiteral("espece"), QStringLiteral("Espèces (caisse)")}},
                                 saisie ? saisie->mode : QStringLiteral("banque"));
    mode->setObjectName(QStringLiteral("modeCession"));
    auto* resultat = new QLabel();
    resultat->setObjectName(QStringLiteral("resultatCession"));
    resultat->setStyleSheet(QStringLiteral("font-weight: 600;"));
    // Recomputes the preview for the date and price now in the fields. With a net book value of
    // 350 000, a price of 400 000 shows a gain of 50 000 and a price of 0 a loss of 350 000. A
    // price that can't be read counts as 0, an invalid date as today.
    auto redessiner = [a, date, prix, valeurs, resultat] {
        const QDate jour = date->date().isValid() ? date->date() : QDate::currentDate();
        const double vnc = a.valeurNetteComptable(jour);
        valeurs->setText(QStringLiteral("Valeur d'origine ") + formaterMontant(a.valeur_origine) + QStringLiteral("  •  amortissement ") +
                         formaterMontant(a.amortissementCumule(jour)) + QStringLiteral("  •  VNC ") + formaterMontant(vnc));
        const double p = lireDecimalTape(prix->texte()).value_or(0);
        // Rounded before its sign is tested, so the word and the amount shown come from the same
        // figure. A difference of exactly zero is called a gain.
        const double ecart = arrondirCentimes(p - vnc);
        resultat->setText((ecart >= 0 ? QStringLiteral("Plus-value") : QStringLiteral("Moins-value")) + QStringLiteral(" : ") +
                          formaterMontant(std::abs(ecart)));
    };
    // Called once by hand, since the signals below fire only on a change and the labels would
    // otherwise start empty.
    redessiner();
    // The dialog is the context of both connections, so they end with it and the lambda can't run
    // on deleted labels.
    connect(date, &QDateEdit::dateChanged, d, redessiner);
    connect(prix->ligne(), &QLineEdit::textChanged, d, redessiner);
    for (QWidget* w : QList<QWidget*>{valeurs, ligneLibellee(QStringLiteral("Date de cession : "), date), prix, mode, resultat})
        d->ajouter(w);
    d->ouvrir([this, a, date, prix, mode] {
        const QString jour = formaterDateIso(date->date());
        QString m = mode->liste()->currentData().toString();
        // Falls back to the bank when the list has no current value, the same default as on a
        // first opening.
        if (m.isEmpty())
            m = QStringLiteral("banque");
        // The price is sent as typed, not as the number used in the preview, so the service does
        // its own reading of it.
        executerAsync(
            this,
            [service = service_, id = a.id, jour, m, p = prix->texte()]() mutable {
                return service.ceder(id, jour, m, p);
            },
            [this](const ResultatCession& r) {
                QString texte = QStringLiteral("Cession enregistrée (pièce ") + r.numeroPiece + QStringLiteral(") : ") +
                                (r.resultat >= 0 ? QStringLiteral("plus-value") : QStringLiteral("moins-value")) +
                                QStringLiteral(" de ") + formaterMontant(std::abs(r.resultat)) + u'.';
                // The disposal is recorded even when there is a warning; the warning is added on a
                // new line and the message takes the same flag as an error.
                if (r.avertissement)
                    texte += u'\n' + *r.avertissement;
                afficherMessage(this, texte, r.avertissement.has_value());
                recharger();
            },
            [this, a, s = SaisieCession{jour, prix->texte(), m}](std::exception_ptr e) {
                afficherMessage(this, texteErreur(e), true);
                recharger();
                // An exception_ptr can't be inspected directly, so it is thrown again to learn its
                // type. Only a business error reopens the dialog, as the user can correct the
                // entries; for others the message already shown is all.
                try {
                    std::rethrow_exception(e);
                } catch (const ErreurMetier&) {
                    ceder(a, s); // what was typed comes back
                } catch (...) {
                }
            });
    });
    return d;
}

// Posts depreciation for the whole register in one call. Some assets may fail while others
// succeed, so the count and the errors appear in one message: 12 posted and 2 refused gives "12
// dotation(s)…" followed by both errors, flagged as an error.
void EcranImmobilisations::comptabiliserTout()
{
    executerAsync(
        this, [service = service_]() mutable { return service.comptabiliserToutesDotations(); },
        [this](const ResultatDotations& r) {
            QString texte = QString::number(r.nombre) + QStringLiteral(" dotation(s) comptabilisée(s).");
            if (!r.erreurs.isEmpty())
                texte += QStringLiteral(" Erreurs : ") + r.erreurs.join(QStringLiteral(" | "));
            afficherMessage(this, texte, !r.erreurs.isEmpty());
            recharger();
        },
        [this](std::exception_ptr e) {
            afficherMessage(this, texteErreur(e), true);
            // Reads the list again after a failure too, so the rows show what is actually stored.
            recharger();
        });
}
