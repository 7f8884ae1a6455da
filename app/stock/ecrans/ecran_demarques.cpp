/*
 * Builds two stock tabs over the same write-off service: one records and lists write-offs, the
 * other writes off selected batches close to or past their expiry date. In both, a loader given to
 * the list widget reads the database, and the loaded records travel as row keys, from which
 * filters, row actions and exports take them back. Saving runs asynchronously on copied values,
 * and its callbacks restore the buttons, reload after a success and emit a signal with the
 * outcome. The form and the write-off button are built only for users with the right to create
 * write-offs.
 */
#include "stock/ecrans/ecran_demarques.h"

#include "core/donnees/async.h"
#include "core/donnees/erreur_metier.h"
#include "core/session/etat_session.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/langue/traduction.h"
#include "kit/documents/resultat_rapport.h"
#include "kit/composants/bouton_export.h"
#include "kit/composants/boutons_confirmes.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/liste_standard.h"
#include "kit/composants/style_application.h"
#include "kit/composants/listes_cartes.h"
#include "catalogue/ecrans/dialogue_produit.h"
#include "stock/ecrans/outils_ecrans_stock.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QVBoxLayout>

// Lets a whole record be stored in a QVariant as the key of a list row, so the reason filter and
// the export work on the record and not on displayed text. The macro has to stay at global scope,
// outside the unnamed namespace.
Q_DECLARE_METATYPE(LigneDemarque)

namespace {

// A key absent from motifsDemarque() is returned unchanged, so a row with such a stored reason
// still shows something.
QString libelleMotif(const QString& cle)
{
    for (const auto& [k, libelle] : motifsDemarque()) {
        if (k == cle)
            return libelle;
    }
    return cle;
}

// Barcode 123 and label Lait give "[123] Lait".
QString texteProduit(const ProduitDemarquable& p)
{
    return u'[' + p.codebarre + QStringLiteral("] ") + p.libelle;
}

// The layout makes both widgets children of the returned one. That one has no parent yet, so the
// caller has to place it in a layout.
QWidget* empiler(QWidget* haut, QWidget* bas)
{
    auto* w = new QWidget();
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    v->addWidget(haut);
    v->addWidget(bas);
    return w;
}

} // namespace

EcranDemarques::EcranDemarques(QWidget* parent, BaseDonnees& base) : QWidget(parent), service_(base)
{
    setObjectName(QStringLiteral("ecranDemarques"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 8);
    // Without this right the form's pointers stay null, which is why choisirProduit() tests
    // champProduit_ before it touches the widgets.
    if (aLeDroitCourant(QStringLiteral("demarque.create"))) {
        formulaire_ = new QWidget();
        formulaire_->setObjectName(QStringLiteral("formulaireDemarque"));
        auto* h = new QHBoxLayout(formulaire_);
        champProduit_ = new QLineEdit();
        champProduit_->setObjectName(QStringLiteral("produit"));
        champProduit_->setPlaceholderText(traduire(QStringLiteral("Scanner un code-barre ou taper le libellé...")));
        champProduit_->addAction(iconeKit(IconeKit::Recherche), QLineEdit::LeadingPosition);
        modele_ = new QStandardItemModel(this);
        completeur_ = new QCompleter(modele_, this);
        // The model already holds just the matches chosen by suggestions(). The completer's own
        // prefix filtering would drop a product whose label contains the text in the middle, as
        // each entry starts with the bracketed barcode.
        completeur_->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
        completeur_->setMaxVisibleItems(10);
        champProduit_->setCompleter(completeur_);
        // The entry carries the product id, so the choice doesn't depend on the displayed text,
        // which two products could share. If the id is no longer in produits_, nothing is chosen.
        connect(completeur_, qOverload<const QModelIndex&>(&QCompleter::activated), this, [this](const QModelIndex& i) {
            const qint64 id = i.data(Qt::UserRole).toLongLong();
            for (const ProduitDemarquable& p : std::as_const(produits_)) {
                if (p.id == id) {
                    choisirProduit(p);
                    quantite_->setFocus();
                    return;
                }
            }
        });
        // textEdited is emitted for typing but not for setText(), so choisirProduit() can fill the
        // field without undoing its own choice. A manual edit drops the chosen product, otherwise
        // a save could use a product that the field no longer names.
        connect(champProduit_, &QLineEdit::textEdited, this, [this] {
            produit_.reset();
            stock_->setText(QStringLiteral("0"));
            actualiserSuggestions();
        });
        connect(champProduit_, &QLineEdit::returnPressed, this, &EcranDemarques::apresSaisieEntree);
        h->addWidget(empiler(etiquetteChamp(QStringLiteral("Produit")), champProduit_), 3);
        stock_ = new QLabel(QStringLiteral("0"));
        stock_->setObjectName(QStringLiteral("stock"));
        definirRoleTexte(stock_, "gras");
        h->addWidget(empiler(etiquetteChamp(QStringLiteral("Stock")), stock_));
        quantite_ = new QLineEdit();
        quantite_->setObjectName(QStringLiteral("quantite"));
        // This is a hint for virtual keyboards and doesn't filter keys, so enregistrer() still
        // parses and checks the text.
        quantite_->setInputMethodHints(Qt::ImhDigitsOnly);
        quantite_->setFixedWidth(110);
        h->addWidget(empiler(new QLabel(traduire(QStringLiteral("Qté à retirer")) + QStringLiteral(" *")), quantite_));
        motif_ = new QComboBox();
        motif_->setObjectName(QStringLiteral("motif"));
        // The translated label is shown while the untranslated key is kept as item data; the key
        // is what gets saved.
        for (const auto& [cle, libelle] : motifsDemarque())
            motif_->addItem(traduire(libelle), cle);
        // No reason is preselected, so the user has to pick one: enregistrer() refuses a negative
        // index.
        motif_->setCurrentIndex(-1);
        h->addWidget(empiler(new QLabel(traduire(QStringLiteral("Motif")) + QStringLiteral(" *")), motif_), 2);
        valider_ = new BoutonPleinConfirme(QStringLiteral("Valider"), [this] { enregistrer(); });
        valider_->setObjectName(QStringLiteral("valider"));
        h->addWidget(valider_, 0, Qt::AlignBottom);
        col->addWidget(carte(formulaire_));
    }
    liste_ = new ListeStandard(QStringLiteral("Démarques"),
                               {{QStringLiteral("Code"), 2}, {QStringLiteral("Produit"), 3}, {QStringLiteral("Quantité"), 1, Qt::AlignRight, true},
                                {QStringLiteral("Motif"), 2}, {QStringLiteral("Opérateur"), 2},
                                {QStringLiteral("Date"), 2, Qt::AlignLeft, false, NatureColonne::Date}},
                               QStringLiteral("Rechercher par produit, code-barre, motif..."), this);
    liste_->setObjectName(QStringLiteral("listeDemarques"));
    liste_->definirTexteVide(QStringLiteral("Aucune démarque."));
    col->addWidget(liste_, 1);
    filtreMotif_ = new QComboBox();
    filtreMotif_->setObjectName(QStringLiteral("filtreMotif"));
    filtreMotif_->setToolTip(traduire(QStringLiteral("Motif")));
    // This entry stays at index 0 and carries no key, because the predicate below treats index 0
    // as no filter.
    filtreMotif_->addItem(traduire(QStringLiteral("Tous les motifs")));
    for (const auto& [cle, libelle] : motifsDemarque())
        filtreMotif_->addItem(traduire(libelle), cle);
    liste_->ajouterFiltre(filtreMotif_);
    // Keys are compared, not labels, so the filter works the same in any display language. It
    // applies to rows already loaded, so a new choice rebuilds the list without reading the
    // database again.
    liste_->definirPredicat([this](const LigneListe& l) {
        return filtreMotif_->currentIndex() <= 0 || l.cle.value<LigneDemarque>().motif == filtreMotif_->currentData().toString();
    });
    connect(filtreMotif_, &QComboBox::currentIndexChanged, liste_, &ListeStandard::reconstruire);
    liste_->boutonExport()->hide();
    // Replaces the list's own export button, hidden above, so that the file follows exporter(),
    // which adds a number column that the list doesn't show.
    auto* exporter = new BoutonExport([this] { return this->exporter(); });
    exporter->setObjectName(QStringLiteral("exporter"));
    liste_->ajouterAction(exporter);
    // Products and write-offs are read together, so the reload after a save also brings new stock
    // figures for the suggestions.
    struct Lecture {
        QList<ProduitDemarquable> produits;
        QList<LigneDemarque> demarques;
    };
    // The reader uses its own copy of the service and touches no member or widget. The last
    // function updates the page: it can move the products out because the row builder uses the
    // write-offs alone.
    liste_->definirChargeurPage<Lecture>(
        [s = service_]() mutable { return Lecture{s.listerProduits(), s.listerDemarques()}; },
        [](const Lecture& lu) {
            QList<LigneListe> lignes;
            for (const LigneDemarque& d : lu.demarques) {
                const QString motif = traduire(libelleMotif(d.motif));
                lignes.append({QVariant::fromValue(d), {d.codebarre, d.libelle, QString::number(d.quantite), motif, d.utilisateur, d.date}});
            }
            return lignes;
        },
        [this](Lecture& lu) {
            produits_ = std::move(lu.produits);
            Q_EMIT charge();
        });
    // The signal is emitted after a failed load too, so it means that loading has ended, not that
    // it succeeded; produits_ then keeps its earlier content.
    connect(liste_, &ListeStandard::echecChargement, this, [this] { Q_EMIT charge(); });
    charger();
}

// The loader set in the constructor depends on no choice made on the page, so it can be run again
// as it is.
void EcranDemarques::charger()
{
    liste_->recharger();
}

// Both sides are lowercased and the text may stand anywhere: " LAI " becomes "lai" and finds "Lait
// entier". Empty text matches every product, which gives the first 40 of the list.
QList<ProduitDemarquable> EcranDemarques::suggestions(const QString& texte) const
{
    const QString t = texte.trimmed().toLower();
    QList<ProduitDemarquable> r;
    for (const ProduitDemarquable& p : produits_) {
        if (r.size() >= 40)
            break;
        if (t.isEmpty() || p.libelle.toLower().contains(t) || p.codebarre.toLower().contains(t))
            r << p;
    }
    return r;
}

void EcranDemarques::actualiserSuggestions()
{
    modele_->clear();
    for (const ProduitDemarquable& p : suggestions(champProduit_->text())) {
        // The line break puts the stock on a second line of the entry. The id stored below is what
        // the completer's handler looks up.
        auto* e = new QStandardItem(texteProduit(p) + u'\n' + traduire(QStringLiteral("Stock : ")) + formaterQuantiteAffichee(p.quantitestock));
        e->setData(p.id, Qt::UserRole);
        modele_->appendRow(e);
    }
    // The popup opens only while the user is in the field and there is something to show.
    if (modele_->rowCount() > 0 && champProduit_->hasFocus())
        completeur_->complete();
}

// A scanner ends its code with Enter: an exact barcode picks the product.
void EcranDemarques::apresSaisieEntree()
{
    const QString code = champProduit_->text().trimmed();
    for (const ProduitDemarquable& p : std::as_const(produits_)) {
        // The comparison is exact and case-sensitive, unlike the suggestions. The empty test keeps
        // a bare Enter from picking a product without a barcode.
        if (!code.isEmpty() && p.codebarre == code) {
            // The scanned characters count as typing and may have opened the suggestions, so the
            // popup is closed before the focus moves to the quantity.
            completeur_->popup()->hide();
            choisirProduit(p);
            quantite_->setFocus();
            return;
        }
    }
    actualiserSuggestions();
}

// An empty optional clears the choice and puts the stock back to 0. The product is stored before
// the form is tested, so produitChoisi() is right even when there is no form.
void EcranDemarques::choisirProduit(const std::optional<ProduitDemarquable>& produit)
{
    produit_ = produit;
    if (!champProduit_)
        return;
    champProduit_->setText(produit ? texteProduit(*produit) : QString());
    stock_->setText(produit ? formaterQuantiteAffichee(produit->quantitestock) : QStringLiteral("0"));
}

// Checks product, quantity and reason in that order and stops at the first one missing, with a
// message and nothing sent. The form is emptied only after a success.
void EcranDemarques::enregistrer()
{
    if (!produit_) {
        afficherMessageEcran(this, QStringLiteral("Choisissez un produit."), true);
        return;
    }
    bool ok = false;
    // Empty text, "abc" and "2.5" fail to parse and leave ok false; "0" and "-3" parse but are
    // below 1; " 5 " is accepted once trimmed.
    const qint64 quantite = quantite_->text().trimmed().toLongLong(&ok);
    if (!ok || quantite < 1) {
        afficherMessageEcran(this, QStringLiteral("La quantité à retirer doit être au moins 1."), true);
        return;
    }
    if (motif_->currentIndex() < 0) {
        afficherMessageEcran(this, QStringLiteral("Veuillez sélectionner un motif."), true);
        return;
    }
    // The flag and the disabled button last as long as the save. Both callbacks have to undo them,
    // or the button would stay disabled.
    enregistrement_ = true;
    valider_->setEnabled(false);
    // Reason, product id and quantity are copied at this point, so later edits in the form don't
    // change what is saved.
    executerAsync(
        this,
        [s = service_, m = motif_->currentData().toString(), id = produit_->id, quantite]() mutable {
            return s.enregistrerDemarque(m, id, quantite);
        },
        [this](const ResultatDemarque& r) {
            afficherMessageEcran(this, r.message);
            // An accounting error arrives with a successful result: the user sees an extra
            // message, yet the form is cleared and the signal reports success.
            if (r.erreurComptable)
                afficherMessageEcran(this, traduire(QStringLiteral("Écriture comptable non générée : ")) + traduire(*r.erreurComptable), true);
            // The form is reset and the reload started before the signal, so a listener finds an
            // empty form and a save that is over.
            choisirProduit(std::nullopt);
            motif_->setCurrentIndex(-1);
            quantite_->clear();
            enregistrement_ = false;
            valider_->setEnabled(true);
            charger();
            Q_EMIT enregistre(true);
        },
        [this](std::exception_ptr e) {
            // The entered values stay in place, so the user can correct them or try again.
            afficherMessageEcran(this, texteErreur(e), true);
            enregistrement_ = false;
            valider_->setEnabled(true);
            Q_EMIT enregistre(false);
        });
}

// Exports the rows the list is showing, so its filters apply. The quantity is passed as the
// record's value rather than as the list's text, and the reason label is not translated here.
TableauExport EcranDemarques::exporter() const
{
    TableauExport t;
    t.titre = QStringLiteral("Démarques");
    t.entetes = {QStringLiteral("N°"), QStringLiteral("Code-barre"), QStringLiteral("Produit"), QStringLiteral("Qté retirée"),
                 QStringLiteral("Motif"), QStringLiteral("Opérateur"), QStringLiteral("Date")};
    for (const LigneListe& l : liste_->lignesAffichees()) {
        const LigneDemarque d = l.cle.value<LigneDemarque>();
        t.lignes.append({d.numero.value_or(QString()), d.codebarre, d.libelle, d.quantite, libelleMotif(d.motif), d.utilisateur, d.date});
    }
    return t;
}

// --- Péremptions ---

Q_DECLARE_METATYPE(LotPerime)

namespace {

// The order has to match the segments of the selector, which passes an index: segment 1,
// "Périmés", gives "expire".
const QStringList filtresLots{QStringLiteral("tous"), QStringLiteral("expire"), QStringLiteral("bientot")};

} // namespace

EcranPeremptions::EcranPeremptions(QWidget* parent, BaseDonnees& base) : QWidget(parent), service_(base)
{
    setObjectName(QStringLiteral("ecranPeremptions"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 8);
    liste_ = new ListeStandard(QStringLiteral("Péremptions"),
                               {{QStringLiteral("Produit"), 3}, {QStringLiteral("BL"), 1}, {QStringLiteral("Fournisseur"), 2},
                                {QStringLiteral("Qté restante"), 1, Qt::AlignRight, true}, {QStringLiteral("Péremption"), 1, Qt::AlignLeft, false, NatureColonne::Date},
                                {QStringLiteral("Échéance"), 2}},
                               QStringLiteral("Filtrer… ex. tarvel  statut:actif  >1000  -annule"), this);
    liste_->setObjectName(QStringLiteral("listeLots"));
    liste_->definirTexteVide(QStringLiteral("Aucun lot concerné."));
    liste_->ajouterFiltre(selecteurSegments({QStringLiteral("Tous"), QStringLiteral("Périmés"), QStringLiteral("Bientôt (30 j)")}, 0,
                                            [this](int i) { choisirFiltre(filtresLots.at(i)); }));
    // The right is read once and copied into the row actions. Without it the checkboxes are
    // disabled and demarquer_ stays null, which actualiser() tests.
    const bool creer = aLeDroitCourant(QStringLiteral("demarque.create"));
    if (creer) {
        // The text is empty here because actualiser() writes it with the number of selected
        // batches.
        demarquer_ = new BoutonPleinConfirme(QString(), [this] { demarquerSelection(); });
        demarquer_->setObjectName(QStringLiteral("demarquerSelection"));
        liste_->ajouterAction(demarquer_);
    }
    liste_->boutonExport()->hide();
    auto* exporter = new BoutonExport([this] { return this->exporter(); });
    exporter->setObjectName(QStringLiteral("exporter"));
    liste_->ajouterAction(exporter);
    resume_ = new QLabel();
    resume_->setObjectName(QStringLiteral("resume"));
    resume_->setContentsMargins(16, 0, 16, 0);
    definirRoleTexte(resume_, "gras");
    col->addWidget(resume_);
    col->addWidget(liste_, 1);
    liste_->definirActionsLigne([this, creer](const LigneListe& l) {
        const qint64 id = l.cle.value<LotPerime>().id;
        auto* c = new QCheckBox();
        c->setObjectName(QStringLiteral("selection"));
        // The tick comes from selection_, so it survives a rebuild of the rows. It is set before
        // the signal is connected, so restoring it doesn't call basculer().
        c->setChecked(selection_.contains(id));
        c->setEnabled(creer);
        connect(c, &QCheckBox::toggled, this, [this, id](bool coche) { basculer(id, coche); });
        return QList<QWidget*>{c};
    });
    connect(liste_, &ListeStandard::chargee, this, [this] {
        lots_.clear();
        for (const LigneListe& l : liste_->lignes())
            lots_.append(l.cle.value<LotPerime>());
        // Selected ids that are absent from the new list are dropped, so a batch the user no
        // longer sees can't be written off. With 4 and 9 selected and batches 9 and 12 loaded, 9
        // remains.
        QList<qint64> gardes;
        for (const LotPerime& l : std::as_const(lots_)) {
            if (selection_.contains(l.id))
                gardes << l.id;
        }
        selection_ = gardes;
        actualiser();
        // The rows are rebuilt after the selection has been reduced, so that their checkboxes are
        // created from the final state.
        liste_->reconstruire();
        Q_EMIT charge();
    });
    connect(liste_, &ListeStandard::echecChargement, this, [this] { Q_EMIT charge(); });
    // Gives the summary and the button their texts for zero batches before the first load ends.
    actualiser();
    charger();
}

// The selection is not cleared here; the handler of a finished load keeps the ids that the new
// filter still returns.
void EcranPeremptions::choisirFiltre(const QString& filtre)
{
    filtre_ = filtre;
    charger();
}

// The loader holds a copy of the filter, so a new one is installed each time; recharger() alone
// would read with the old filter.
void EcranPeremptions::charger()
{
    liste_->definirChargeur([s = service_, f = filtre_]() mutable {
        QList<LigneListe> lignes;
        for (const LotPerime& l : s.listerLotsPerimes(f))
            lignes.append({QVariant::fromValue(l),
                           {l.libelle, l.codeBL, l.fournisseur, QString::number(l.quantiteReste), l.datePeremption, traduire(texteEcheance(l.jours))}});
        return lignes;
    });
    liste_->recharger();
}

void EcranPeremptions::basculer(qint64 id, bool coche)
{
    // Removing first keeps an id from being listed twice, so the number on the button stays right
    // even if the same tick is reported again.
    selection_.removeAll(id);
    if (coche)
        selection_.append(id);
    actualiser();
}

QString EcranPeremptions::texteResume() const
{
    return resume_->text();
}

// Has to be called after a change to lots_, selection_ or enCours_, as the summary and the button
// are derived from them.
void EcranPeremptions::actualiser()
{
    int perimes = 0;
    // A batch counts as expired below zero days, so one with 0 days left does not: -2, 0 and 5
    // give three batches, one expired.
    for (const LotPerime& l : std::as_const(lots_))
        perimes += l.jours < 0 ? 1 : 0;
    resume_->setText(QString::number(lots_.size()) + traduire(QStringLiteral(" lot(s) — ")) + QString::number(perimes)
                     + traduire(QStringLiteral(" déjà périmé(s)")));
    if (demarquer_) {
        demarquer_->setText(traduire(QStringLiteral("Démarquer la sélection (")) + QString::number(selection_.size()) + u')');
        demarquer_->setEnabled(!selection_.isEmpty() && !enCours_);
    }
}

void EcranPeremptions::demarquerSelection()
{
    // A second call during a write-off does nothing, even if it doesn't come from the disabled
    // button.
    if (selection_.isEmpty() || enCours_)
        return;
    enCours_ = true;
    actualiser();
    // The ids are copied, so ticks changed meanwhile don't alter the request.
    executerAsync(
        this, [s = service_, ids = selection_]() mutable { return s.demarquerLotsPerimes(ids); },
        [this](const QString& texte) {
            afficherMessageEcran(this, texte);
            // Emptied before actualiser(), so the button shows 0 and is disabled while the list
            // reloads.
            selection_.clear();
            enCours_ = false;
            actualiser();
            charger();
            Q_EMIT demarque(true);
        },
        [this](std::exception_ptr e) {
            afficherMessageEcran(this, texteErreur(e), true);
            // The selection is kept for another try. The flag is reset first because actualiser()
            // uses it to enable the button again.
            enCours_ = false;
            actualiser();
            Q_EMIT demarque(false);
        });
}

// Exports lots_, the whole result of the last successful load. The segment filter therefore
// counts, but rows hidden by the list's filter bar are included.
TableauExport EcranPeremptions::exporter() const
{
    TableauExport t;
    t.titre = QStringLiteral("Péremptions");
    t.entetes = {QStringLiteral("Produit"), QStringLiteral("BL"), QStringLiteral("Fournisseur"), QStringLiteral("Qté restante"),
                 QStringLiteral("Péremption"), QStringLiteral("Échéance")};
    for (const LotPerime& l : lots_)
        t.lignes.append({l.libelle, l.codeBL, l.fournisseur, l.quantiteReste, l.datePeremption, texteEcheance(l.jours)});
    return t;
}
