/*
 * Shows a filtered, paged list of accounts and lets the user create, edit, switch on or off and
 * delete them. The search text, class, status and page number are fields: the filter widgets and
 * page arrows change them, then call charger(), which hands copies to a background-style read
 * whose result lands in page_. construireContenu() draws from page_ and those same fields, so the
 * widgets hold no lasting state. Writes go to executerEtRecharger() as lambdas that own a copy of
 * service_ and return the message to show. The form first reads what it needs through
 * executerAsync(), and opens only once that has succeeded.
 */
#include "accounting/ecrans/ecran_plan_comptable.h"

#include "accounting/ecrans/outils_ecrans_comptables.h"
#include "core/donnees/async.h"
#include "core/session/etat_session.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/langue/traduction.h"
#include "kit/composants/boutons_confirmes.h"
#include "kit/composants/confirmation.h"
#include "kit/composants/dialogue_alerte.h"
#include "kit/composants/icones_kit.h"
#include "kit/code_libelle.h"
#include "kit/composants/dialogue_saisie.h"

#include <QHash>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The labels of the stored account natures and categories; another code is shown as stored.
QString libelleCodeCompte(const QString& code)
{
    // Natures and categories share this one table, so a code may appear only once across both. The
    // table is built on the first call and keeps the French source text; translation happens at
    // each lookup, so it is not frozen in the language of that first call.
    static const QHash<QString, QString> libelles{
        {QStringLiteral("actif"), QStringLiteral("Compte d'actif")},
        {QStringLiteral("passif"), QStringLiteral("Compte de passif")},
        {QStringLiteral("charge"), QStringLiteral("Compte de charges")},
        {QStringLiteral("produit"), QStringLiteral("Compte de produits")},
        {QStringLiteral("ventes"), QStringLiteral("Ventes")},
        {QStringLiteral("achats"), QStringLiteral("Achats")},
        {QStringLiteral("stock"), QStringLiteral("Stock")},
        {QStringLiteral("tresorerie"), QStringLiteral("Trésorerie")},
        {QStringLiteral("tiers"), QStringLiteral("Tiers")},
        {QStringLiteral("charges_externes"), QStringLiteral("Charges externes")},
        {QStringLiteral("produits_financiers"), QStringLiteral("Produits financiers")}};
    const auto it = libelles.constFind(code);
    return it != libelles.cend() ? traduire(*it) : code;
}

} // namespace

// service_ is built before the body runs, which charger() needs because it copies service_ into
// the read.
EcranPlanComptable::EcranPlanComptable(BaseDonnees& base, QWidget* parent) : OngletParametres(parent), service_(base)
{
    charger(true);
}

// Call this after any change to a filter or to page_no_. Reloading alone would repeat the previous
// read, since that read holds the values captured when it was defined.
void EcranPlanComptable::charger(bool premiere)
{
    // The filters are captured by value, so the read works on a fixed set even if the user changes
    // a field meanwhile. `mutable` lets the lambda call non-const methods on its own copy of the
    // service. Only the second lambda touches the screen's fields.
    definirLecture([service = service_, r = recherche_, c = classe_, s = statut_, p = page_no_]() mutable {
        return service.rechercherComptes(r, c, s, p);
    },
                   [this](PageComptes page) { page_ = std::move(page); });
    // The read is defined before this point, so both branches use the new filters.
    if (premiere)
        demarrer();
    else
        recharger();
}

// Builds a fresh widget tree from page_ and the filter fields. Each filter widget must be given
// its value back from its field here, or the choice would vanish from view. The page is returned
// without a parent.
QWidget* EcranPlanComptable::construireContenu()
{
    auto* page = new QWidget();
    auto* colonne = new QVBoxLayout(page);
    colonne->setContentsMargins(16, 16, 16, 16);
    colonne->setSpacing(12);

    auto* barre = new QHBoxLayout();
    auto* recherche = new QLineEdit(recherche_);
    recherche->setObjectName(QStringLiteral("recherche"));
    recherche->setPlaceholderText(traduire(QStringLiteral("Numéro ou libellé")));
    recherche->addAction(iconeKit(IconeKit::Recherche), QLineEdit::LeadingPosition);
    // The search applies on Enter, not at each keystroke. Text typed but not confirmed stays out
    // of recherche_, so changing another filter searches with the last confirmed text.
    connect(recherche, &QLineEdit::returnPressed, this, [this, recherche] {
        recherche_ = recherche->text();
        // Pages count from 0. A new filter goes back to the first one, because the page being
        // viewed may not exist in a shorter result.
        page_no_ = 0;
        charger();
    });
    barre->addWidget(recherche, 2);
    auto* classe = new QComboBox();
    classe->setObjectName(QStringLiteral("classe"));
    classe->addItem(traduire(QStringLiteral("Toutes les classes")));
    // The item shows a prefixed label but carries the bare class as its data, which is what the
    // filter sends and findData() looks up.
    for (const QString& c : page_.classes)
        classe->addItem(traduire(QStringLiteral("Classe ")) + c, c);
    // findData() gives -1 for a class absent from the list; max() turns that into 0, the "all
    // classes" entry.
    classe->setCurrentIndex(classe_ ? std::max(0, classe->findData(*classe_)) : 0);
    // `activated` fires on a user's choice only, unlike currentIndexChanged, so setting the index
    // while building does not start another read.
    connect(classe, &QComboBox::activated, this, [this, classe](int i) {
        // Entry 0 carries no data and means no class filter, hence nullopt rather than an empty
        // string.
        classe_ = i == 0 ? std::nullopt : std::optional<QString>(classe->itemData(i).toString());
        page_no_ = 0;
        charger();
    });
    barre->addWidget(classe, 1);
    auto* statut = new QComboBox();
    statut->setObjectName(QStringLiteral("statut"));
    for (const auto& [t, v] : {std::pair{"Actifs", "actif"}, std::pair{"Inactifs", "inactif"}, std::pair{"Tous", "tous"}})
        statut->addItem(traduire(QString::fromUtf8(t)), QString::fromLatin1(v));
    statut->setCurrentIndex(std::max(0, statut->findData(statut_)));
    connect(statut, &QComboBox::activated, this, [this, statut](int i) {
        statut_ = statut->itemData(i).toString();
        // An item without data would give an empty status; the filter then falls back to active
        // accounts.
        if (statut_.isEmpty())
            statut_ = QStringLiteral("actif");
        page_no_ = 0;
        charger();
    });
    barre->addWidget(statut, 1);
    auto* nouveau = bouton(QStringLiteral("Nouveau compte"), RoleBouton::Plein, [this] { ouvrirFormulaire(std::nullopt); },
                           iconeKit(IconeKit::Ajouter, paletteCorvelle().surPrimaire));
    nouveau->setObjectName(QStringLiteral("nouveauCompte"));
    nouveau->setEnabled(droitCourant(QStringLiteral("plan-comptable.create")));
    barre->addWidget(nouveau);
    colonne->addLayout(barre);

    // The rights are read once per build and captured by the row builder, instead of being queried
    // for each row.
    const bool peutModifier = droitCourant(QStringLiteral("plan-comptable.edit"));
    const bool peutSupprimer = droitCourant(QStringLiteral("plan-comptable.delete"));
    colonne->addWidget(
        carteListe(int(page_.comptes.size()),
                   [this, peutModifier, peutSupprimer](int i) -> QWidget* {
                       // A copy, which the button lambdas copy in turn: they keep their own
                       // account even after a later read replaces page_.
                       const CompteComptable c = page_.comptes.at(i);
                       // For example, nature "actif", category "tresorerie", parent 51 and 3
                       // entries give "Compte d'actif • Trésorerie • parent 51 • 3 écriture(s)".
                       QString sous = libelleCodeCompte(c.nature) + QStringLiteral(" • ") + libelleCodeCompte(c.categorie);
                       if (c.parentNumero)
                           sous += traduire(QStringLiteral(" • parent ")) + *c.parentNumero;
                       sous += QStringLiteral(" • ") + QString::number(c.nbEcritures) + traduire(QStringLiteral(" écriture(s)"));
                       auto* modifier = boutonIcone(iconeKit(IconeKit::Modifier), traduire(QStringLiteral("Modifier")),
                                                    [this, c] { ouvrirFormulaire(c); });
                       modifier->setEnabled(peutModifier);
                       auto* bascule = boutonIcone(
                           iconeKit(c.estActif ? IconeKit::InterrupteurActif : IconeKit::InterrupteurInactif),
                           traduire(c.estActif ? QStringLiteral("Désactiver") : QStringLiteral("Activer")), [this, c] {
                               // The service flips the state itself and returns the new one, so
                               // the message follows the stored result and not the state shown in
                               // the row.
                               executerEtRecharger([service = service_, id = c.id]() mutable {
                                   return service.basculerActif(id) ? QStringLiteral("Compte activé.")
                                                                        : QStringLiteral("Compte désactivé.");
                               });
                           });
                       bascule->setEnabled(peutModifier);
                       // Without the delete right the button receives an empty function, so
                       // supprimer() cannot be reached from it.
                       auto* suppression = new BoutonIconeConfirme(
                           iconeKit(IconeKit::Supprimer), QStringLiteral("Supprimer"),
                           peutSupprimer ? std::function<void()>([this, c] { supprimer(c); }) : std::function<void()>());
                       return ligneReglage(iconeTete(iconeKit(c.estActif ? IconeKit::Valide : IconeKit::Pause,
                                                              c.estActif ? couleurSucces()
                                                                         : paletteCorvelle().surSurfaceVariante)),
                                           c.numero + QStringLiteral(" — ") + c.libelle, sous,
                                           {modifier, bascule, suppression}, !c.estActif);
                   },
                   traduire(QStringLiteral("Aucun compte. Le plan comptable est vide : créez les comptes ou importez-le.")),
                   ServiceComptabilite::comptesParPage),
        1);
    const int pages = nombrePages(page_.total, ServiceComptabilite::comptesParPage);
    // The text counts pages from 1 while page_no_ starts at 0. With 3 pages, page_no_ 0 shows
    // "1/3" with only "next" allowed; page_no_ 2 shows "3/3", and 3 < 3 is false, so only
    // "previous" is. The arrow lambdas check no bounds themselves and rely on these two flags.
    colonne->addWidget(piedPagination(
        QString::number(page_.total) + traduire(QStringLiteral(" compte(s)  •  page ")) + QString::number(page_no_ + 1)
            + u'/' + QString::number(pages),
        page_no_ > 0, page_no_ + 1 < pages,
        [this] {
            --page_no_;
            charger();
        },
        [this] {
            ++page_no_;
            charger();
        }));
    return page;
}

// Asks before deleting. open() does not block, so this method returns while the dialog is still
// showing and the deletion happens later, from the accepted signal.
void EcranPlanComptable::supprimer(const CompteComptable& c)
{
    auto* d = new DialogueAlerte(this);
    // Nobody keeps a pointer to the dialog, so it must free itself when closed.
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->definirTitre(traduire(QStringLiteral("Supprimer le compte ?")));
    d->definirContenu(new QLabel(c.numero + QStringLiteral(" — ") + c.libelle));
    auto* non = bouton(QStringLiteral("Non"), RoleBouton::Texte, [d] { d->reject(); });
    auto* oui = bouton(QStringLiteral("Supprimer"), RoleBouton::Plein, [d] { d->accept(); });
    d->definirActions({non, oui});
    // Only the id is captured, by value: the reference `c` may no longer be valid when the user
    // answers. Refusing or closing the dialog emits no accepted signal, so nothing is deleted.
    connect(d, &QDialog::accepted, this, [this, id = c.id] {
        executerEtRecharger([service = service_, id]() mutable {
            service.supprimerCompte(id);
            return QStringLiteral("Compte supprimé.");
        });
    });
    d->open();
}

// With an account the form edits it; with nullopt it creates one. The account is copied into the
// lambdas because the reference may not outlive the asynchronous read.
void EcranPlanComptable::ouvrirFormulaire(const std::optional<CompteComptable>& compte)
{
    // What must be known before the form can be drawn: whether the account already has use, which
    // locks fields, and the accounts offered as parent.
    struct Avant {
        bool utilise = false;
        QList<CompteActif> comptes;
    };
    const std::optional<qint64> id = compte ? std::optional<qint64>(compte->id) : std::nullopt;
    executerAsync(
        this,
        [service = service_, id]() mutable {
            // A new account has no id to look up, so it counts as unused and its fields stay open.
            return Avant{id ? service.compteUtilise(*id) : false, service.listerComptesActifs(id)};
        },
        [this, compte](Avant avant) {
            auto* d = new DialogueSaisie(compte ? traduire(QStringLiteral("Modifier le compte ")) + compte->numero
                                                : traduire(QStringLiteral("Nouveau compte")),
                                         480, this);
            if (avant.utilise) {
                auto* avis = new QLabel(
                    traduire(QStringLiteral("Compte déjà comptabilisé : numéro, nature et sens ne sont plus modifiables.")));
                avis->setWordWrap(true);
                d->ajouter(avis);
            }
            auto* numero = champSaisie(traduire(QStringLiteral("Numéro de compte *")), compte ? compte->numero : QString(),
                                       {.focus = true});
            // Number, nature and balance side are locked together once the account is used; the
            // other fields stay editable. Locked fields are still read on saving, so the service
            // receives their unchanged values.
            numero->setEnabled(!avant.utilise);
            auto* libelle = champSaisie(traduire(QStringLiteral("Libellé *")), compte ? compte->libelle : QString());
            auto* classe = champSaisie(traduire(QStringLiteral("Classe")), compte ? compte->classe.value_or(QString()) : QString());
            classe->ligne()->setMaxLength(2);
            // The first entry has an empty key and stands for "no parent"; saving turns it back
            // into nullopt.
            QList<CodeLibelle> parents{{QString(), QStringLiteral("—")}};
            for (const CompteActif& a : avant.comptes)
                parents.append({QString::number(a.id), a.numero + QStringLiteral(" — ") + a.libelle});
            auto* parent = new ChoixSaisie(traduire(QStringLiteral("Compte parent")), parents,
                                           compte && compte->parentId ? QString::number(*compte->parentId) : QString());
            QList<CodeLibelle> natures, categories;
            for (const QString& n : ServiceComptabilite::natures)
                natures.append({n, libelleCodeCompte(n)});
            for (const QString& c : ServiceComptabilite::categories)
                categories.append({c, libelleCodeCompte(c)});
            // A new account passes no initial nature, whereas the parent list above passes the
            // empty key, which matches its "—" entry.
            auto* nature = new ChoixSaisie(traduire(QStringLiteral("Nature *")), natures,
                                           compte ? std::optional<QString>(compte->nature) : std::nullopt);
            nature->setEnabled(!avant.utilise);
            auto* categorie = new ChoixSaisie(traduire(QStringLiteral("Catégorie *")), categories,
                                              compte ? std::optional<QString>(compte->categorie) : std::nullopt);
            auto* description = champSaisie(traduire(QStringLiteral("Description")),
                                            compte ? compte->description.value_or(QString()) : QString(), {.lignes = 2});
            auto* debit = new QCheckBox(traduire(QStringLiteral("Solde normalement débiteur")));
            debit->setChecked(compte ? compte->estDebit : true);
            debit->setEnabled(!avant.utilise);
            auto* actif = new QCheckBox(traduire(QStringLiteral("Compte actif")));
            actif->setChecked(compte ? compte->estActif : true);
            // The casts give the braced list one common type, which the loop needs to deduce it.
            // The order here is the order of the fields in the form.
            for (QWidget* w : {static_cast<QWidget*>(numero), static_cast<QWidget*>(libelle), static_cast<QWidget*>(classe),
                               static_cast<QWidget*>(parent), static_cast<QWidget*>(nature), static_cast<QWidget*>(categorie),
                               static_cast<QWidget*>(description), static_cast<QWidget*>(debit), static_cast<QWidget*>(actif)})
                d->ajouter(w);
            // The widgets are read here, before anything is handed over, so the save lambdas hold
            // plain values and touch no widget.
            d->ouvrir([=, this] {
                const QString n = numero->texte(), l = libelle->texte(), c = classe->texte(), desc = description->texte();
                const QString p = parent->liste()->currentData().toString();
                // An empty key must become nullopt, as toLongLong() would turn it into 0, a false
                // id. "42" becomes 42.
                const std::optional<qint64> idParent = p.isEmpty() ? std::nullopt : std::optional<qint64>(p.toLongLong());
                const QString na = nature->liste()->currentData().toString(), ca = categorie->liste()->currentData().toString();
                const bool de = debit->isChecked(), ac = actif->isChecked();
                if (compte)
                    executerEtRecharger([service = service_, id = compte->id, n, l, na, ca, de, ac, c, idParent, desc]() mutable {
                        // The active flag comes right after the balance side here, but last in
                        // creerCompte(); keep the two orders apart when adding a field.
                        service.modifierCompte(id, n, l, na, ca, de, ac, c, idParent, desc);
                        return QStringLiteral("Compte modifié.");
                    });
                else
                    executerEtRecharger([service = service_, n, l, na, ca, de, ac, c, idParent, desc]() mutable {
                        service.creerCompte(n, l, na, ca, de, c, idParent, desc, ac);
                        return QStringLiteral("Compte créé.");
                    });
            });
        },
        [this](std::exception_ptr e) { afficherMessage(this, texteErreur(e), true); });
}
