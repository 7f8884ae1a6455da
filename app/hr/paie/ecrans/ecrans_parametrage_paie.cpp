/*
 * Screens for the payroll settings and for the reference tables. Both work from field descriptors,
 * whose key, label and type decide the text shown, the form field and the key under which the
 * entry is saved. EcranParametresPaie handles a single settings row, plus a separate dialog for
 * the stamp and signature, while EcranTableReferentielPaie handles the rows of whichever table it
 * is given. Forms start from the last data read, and saving passes the texts, keyed by column, to
 * the service.
 */
#include "hr/paie/ecrans/ecrans_parametrage_paie.h"

#include "core/donnees/dossier_fichiers.h"
#include "core/donnees/executer_action.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/langue/traduction.h"
#include "core/valeurs/formats_affichage.h"
#include "kit/texte_nombre_champ.h"
#include "hr/services/service_cachet_signature.h"
#include "hr/services/service_employes.h"
#include "kit/composants/dialogue_alerte.h"
#include "kit/composants/icones_kit.h"

#include <QFileDialog>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A stored setting as the interface writes it: numbers with its decimal mark,
// days in its order, a time without seconds, yes / no and the rounding modes by their labels.
QString texteValeurPaie(const DescripteurChamp& c, const Ligne& l)
{
    if (l.estNul(c.cle))
        return QStringLiteral("—");
    const QString v = l.texte(c.cle);
    // A stored marital status through its label, as on the employee's form.
    if (c.cle == u"situation_matrimoniale")
        return traduire(libelleCle(situationsMatrimoniales(), v));
    switch (c.type) {
    // Only "1" counts as yes. The settings page does not use this branch, as its NULL switches
    // must read "oui" and not "—".
    case TypeChamp::booleen: return traduire(v == u"1" ? QStringLiteral("oui") : QStringLiteral("non"));
    case TypeChamp::decimal: return formaterNombreCourt(lireDecimal(v), 4);
    case TypeChamp::date: return formaterMoment(v);
    // Drops the seconds: "08:30:00" gives "08:30".
    case TypeChamp::heure: return v.left(5);
    case TypeChamp::choix: {
        static const QHash<QString, QString> arrondis{{"aucun", "Aucun"}, {"superieur", "Supérieur"}, {"inferieur", "Inférieur"},
                                                      {"plus_proche", "Au plus proche"}};
        // Only the rounding mode has labels; another choice field, or a code not in the table, is
        // shown as stored.
        return c.cle == u"mode_arrondi" && arrondis.contains(v) ? traduire(arrondis.value(v)) : v;
    }
    default: return v;
    }
}

} // namespace

EcranParametresPaie::EcranParametresPaie(QWidget* parent, BaseDonnees& base) : OngletListeRh(parent), service_(base), base_(base)
{
    // The read may give no row at all; the page then shows a line on the fallback values, and the
    // form still opens with the defaults of texteInitial.
    definirLecture([service = service_]() mutable { return service.lireParametres(); }, [this](std::optional<Ligne> l) { parametres_ = std::move(l); });
    demarrer();
}

// Gives the starting text of a form field, for a row that may not exist yet. With no row, switches
// start at "oui", the rounding mode at "aucun" and the rest empty. The result stays untranslated
// because the form sends it back as a value to save; construireContenu translates it for display.
QString EcranParametresPaie::texteInitial(const DescripteurChamp& c, const std::optional<Ligne>& ligne)
{
    // A NULL switch reads as on, as the payroll engine reads it.
    if (c.type == TypeChamp::booleen)
        return !ligne || ligne->estNul(c.cle) || ligne->texte(c.cle) == u"1" ? QStringLiteral("oui") : QStringLiteral("non");
    if (!ligne)
        return c.cle == u"mode_arrondi" ? QStringLiteral("aucun") : QString();
    if (c.cle == u"heure_arrivee_prevue")
        return ligne->texte(c.cle).left(5);
    if (c.cle == u"mode_arrondi" && ligne->texte(c.cle).isEmpty())
        return QStringLiteral("aucun");
    return ligne->texte(c.cle);
}

QWidget* EcranParametresPaie::construireContenu()
{
    auto* page = new QWidget();
    auto* col = new QVBoxLayout(page);
    col->setContentsMargins(16, 16, 16, 16);
    auto* haut = new QHBoxLayout();
    haut->addStretch(1);
    haut->addWidget(boutonEntete(QStringLiteral("Cachet et signature"), false, true, [this] { ouvrirCachetSignature(); }));
    haut->addWidget(boutonEntete(QStringLiteral("Modifier"), true, true, [this] { ouvrirFormulaireParametresPaie(); }));
    col->addLayout(haut);
    auto* corps = new QWidget();
    auto* lignes = new QVBoxLayout(corps);
    if (!parametres_)
        lignes->addWidget(new QLabel(traduire(QStringLiteral("Aucun paramètre enregistré : valeurs de repli (26 jours ouvrés, 8 h par jour, arrivée 08:00)."))));
    else
        for (const DescripteurChamp& c : champsParametresPaie()) {
            // A NULL switch reads as on, as the payroll engine reads it.
            const QString v = c.type == TypeChamp::booleen ? traduire(texteInitial(c, parametres_)) : texteValeurPaie(c, *parametres_);
            auto* l = new QHBoxLayout();
            l->addWidget(new QLabel(traduire(c.libelle)), 1);
            l->addWidget(new QLabel(v));
            lignes->addLayout(l);
        }
    col->addWidget(carte(corps));
    col->addStretch(1);
    return page;
}

// Every setting is edited as text, including the switches, which hold "oui" or "non"; the texts go
// to the service unconverted. Saving sends all the fields of the form, not only the changed ones.
void EcranParametresPaie::ouvrirFormulaireParametresPaie()
{
    QList<ChampFormulaire> champs;
    for (const DescripteurChamp& c : champsParametresPaie())
        champs << champTexte(c.cle, c.libelle, texteInitial(c, parametres_), c.requis);
    formulaire(QStringLiteral("Paramètres de paie"), champs, [this](const ValeursFormulaire& v) {
        SaisiesChamps s;
        for (auto it = v.begin(); it != v.end(); ++it)
            s.insert(it.key(), it.value());
        executerEtRecharger([service = service_, s]() mutable { return service.enregistrerParametres(s); });
    });
}

// Each button acts at once and the state text is then read again; there is no common save, and
// "Fermer" only closes the window.
void EcranParametresPaie::ouvrirCachetSignature()
{
    auto* dialogue = new DialogueAlerte(this);
    // open() does not wait, so the dialog deletes itself on closing. The service and relire are
    // shared pointers held by the click functions, which go away with the dialog's buttons.
    dialogue->setAttribute(Qt::WA_DeleteOnClose);
    dialogue->definirTitre(traduire(QStringLiteral("Cachet et signature du responsable")));
    auto service = std::make_shared<ServiceCachetSignature>(base_, ServiceDocuments(dossierFichiers()));
    auto* corps = new QWidget();
    corps->setMinimumWidth(520);
    auto* col = new QVBoxLayout(corps);
    auto* etat = new QLabel();
    etat->setWordWrap(true);
    col->addWidget(etat);
    // Created empty because agir needs it before the reading code is assigned further down. That
    // code does not capture relire itself, so no ownership cycle keeps it alive.
    auto relire = std::make_shared<std::function<void()>>();
    // Runs one action and then reads the state again, whatever the bool passed back says.
    const auto agir = [dialogue, relire](std::function<QString()> action) {
        executerAction(dialogue, std::move(action), [relire](bool) { (*relire)(); });
    };
    const auto boutons = new QHBoxLayout();
    for (const auto& [colonne, libelle] : {std::pair{QStringLiteral("cachet"), QStringLiteral("Cachet")},
                                           std::pair{QStringLiteral("signature_responsable"), QStringLiteral("Signature du responsable")}}) {
        auto* choisir = new QPushButton(traduire(libelle) + QStringLiteral(" : ") + traduire(QStringLiteral("Ajouter")));
        connect(choisir, &QPushButton::clicked, dialogue, [dialogue, agir, service, colonne] {
            const QString f = QFileDialog::getOpenFileName(dialogue);
            // Cancelling the file choice gives an empty path, and nothing is sent.
            if (f.isEmpty())
                return;
            // Sends only the image chosen; the arguments left at nullopt are the items this button
            // does not supply.
            agir([service, colonne, f] {
                return colonne == u"cachet" ? service->enregistrerCachetSignature(f, std::nullopt, std::nullopt)
                                            : service->enregistrerCachetSignature(std::nullopt, f, std::nullopt);
            });
        });
        auto* supprimer = new QPushButton(traduire(libelle) + QStringLiteral(" : ") + traduire(QStringLiteral("Supprimer")));
        connect(supprimer, &QPushButton::clicked, dialogue, [agir, service, colonne] { agir([service, colonne] { return service->supprimerImage(colonne); }); });
        boutons->addWidget(choisir);
        boutons->addWidget(supprimer);
    }
    col->addLayout(boutons);
    auto* nom = new QPushButton(traduire(QStringLiteral("Nom du responsable")) + QStringLiteral(" : ") + traduire(QStringLiteral("Modifier")));
    connect(nom, &QPushButton::clicked, dialogue, [this, agir, service, etat] {
        // The starting name is the property that the last read left on the label; until a first
        // read has ended it is unset and the field opens empty. Cancelling gives no values, and
        // nothing is sent.
        const std::optional<ValeursFormulaire> v =
            ouvrirFormulaire(this, QStringLiteral("Nom du responsable"), {champTexte(QStringLiteral("n"), QStringLiteral("Nom"), etat->property("nom").toString(), true)});
        if (v) {
            const std::optional<QString> n = v->value(QStringLiteral("n"));
            agir([service, n] { return service->enregistrerCachetSignature(std::nullopt, std::nullopt, n); });
        }
    });
    col->addWidget(nom);
    *relire = [dialogue, service, etat] {
        executerAsync(
            dialogue, [service] { return service->lireParametres(); },
            [etat](std::optional<Ligne> l) {
                if (!l) {
                    etat->setText(traduire(QStringLiteral("Aucune société configurée.")));
                    return;
                }
                const QString nd = traduire(QStringLiteral("Non défini"));
                // Kept raw beside the displayed text, which says "Non défini" for an empty name
                // and would carry that into the form.
                etat->setProperty("nom", l->texte(u"nom_responsable_signature"));
                etat->setText(traduire(QStringLiteral("Cachet")) + QStringLiteral(" : ") + (l->texte(u"cachet").isEmpty() ? nd : l->texte(u"cachet")) + u'\n'
                              + traduire(QStringLiteral("Signature du responsable")) + QStringLiteral(" : ")
                              + (l->texte(u"signature_responsable").isEmpty() ? nd : l->texte(u"signature_responsable")) + u'\n'
                              + traduire(QStringLiteral("Nom du responsable")) + QStringLiteral(" : ")
                              + (l->texte(u"nom_responsable_signature").isEmpty() ? nd : l->texte(u"nom_responsable_signature")));
            },
            [](std::exception_ptr) {});
    };
    (*relire)();
    dialogue->definirContenu(corps);
    auto* fermer = new QPushButton(traduire(QStringLiteral("Fermer")));
    connect(fermer, &QPushButton::clicked, dialogue, &QDialog::accept);
    dialogue->definirActions({fermer});
    dialogue->open();
}

// The descriptor is captured by reference and used at each read, so the one passed in must outlive
// this screen.
EcranTableReferentielPaie::EcranTableReferentielPaie(const DescripteurTable& table, QWidget* parent, BaseDonnees& base)
    : OngletListeRh(parent), table_(table), service_(base)
{
    definirLecture(
        [service = service_, &table]() mutable {
            // Countries and exemption schemes are read along with the rows: the list needs the
            // country names and the form needs both, so opening the form takes no further read.
            Donnees d;
            d.pays = service.listerPays();
            if (table.exemptions)
                d.regimes = service.listerRegimes();
            d.lignes = service.listerLignes(table);
            return d;
        },
        [this](Donnees d) { donnees_ = std::move(d); });
    demarrer();
}

// Turns a country id into the part of its label before " — " ("A — B" gives "A"); an id without a
// match is shown as stored. Other types go to texteValeurPaie.
QString EcranTableReferentielPaie::valeurAffichee(const DescripteurChamp& c, const Ligne& l) const
{
    if (l.estNul(c.cle))
        return QStringLiteral("—");
    if (c.type == TypeChamp::pays) {
        for (const PaireIdLibelle& p : donnees_.pays)
            if (QString::number(p.id) == l.texte(c.cle))
                return p.libelle.section(QStringLiteral(" — "), 0, 0);
        return l.texte(c.cle);
    }
    return texteValeurPaie(c, l);
}

QWidget* EcranTableReferentielPaie::construireContenu()
{
    return pageListe(
        {boutonEntete(QStringLiteral("Ajouter"), true, true, [this] { ouvrirFormulaireLigneReferentiel(std::nullopt); })}, int(donnees_.lignes.size()),
        [this](int i) -> QWidget* {
            const Ligne l = donnees_.lignes.at(i);
            QStringList parties;
            // Columns appear in the order of colonnesListe, whatever their order in champs, and a
            // name with no descriptor is left out. The label loses its bracketed part: "Taux (%)"
            // gives "Taux : " and the value.
            for (const QString& colonne : table_.colonnesListe)
                for (const DescripteurChamp& c : table_.champs)
                    if (c.cle == colonne)
                        parties << traduire(c.libelle).section(QStringLiteral(" ("), 0, 0) + QStringLiteral(" : ") + valeurAffichee(c, l);
            const QString sous = table_.exemptions && !l.texte(u"exemptions").isEmpty()
                ? traduire(QStringLiteral("Régimes exemptés : ")) + l.texte(u"exemptions")
                : QString();
            const qint64 id = lireEntier(l.texte(u"id"));
            QList<QWidget*> actions;
            // Editing depends on the table, deleting does not. The row is captured by value, since
            // a read may replace donnees_ before the click.
            if (table_.modifiable)
                actions << boutonLigne(iconeKit(IconeKit::Modifier), QStringLiteral("Modifier"), true, [this, l] { ouvrirFormulaireLigneReferentiel(l); });
            actions << boutonConfirme(iconeSuppression(), QStringLiteral("Supprimer"), true, [this, id] {
                executerEtRecharger([service = service_, &table = table_, id]() mutable { return service.supprimerLigne(table, id); });
            });
            return ligneReglage(nullptr, parties.join(QStringLiteral(" • ")), sous, actions);
        },
        QStringLiteral("Aucune ligne."));
}

// One form for both cases: without a row it adds, with a row it starts from the row's values and
// saves under its id.
void EcranTableReferentielPaie::ouvrirFormulaireLigneReferentiel(const std::optional<Ligne>& ligne)
{
    QList<ChampFormulaire> champs;
    for (const DescripteurChamp& c : table_.champs) {
        if (c.type == TypeChamp::pays) {
            champs << champChoix(c.cle, c.libelle, donnees_.pays, ligne ? entierOuNull(ligne->valeur(c.cle)) : std::nullopt, true);
            continue;
        }
        std::optional<QString> initial = ligne ? ligne->valeur(c.cle) : std::nullopt;
        // An existing row gives "oui" only for "1"; a new row follows the descriptor's default,
        // where 1.0 means on.
        if (c.type == TypeChamp::booleen)
            initial = (ligne ? ligne->texte(c.cle) == u"1" : c.defaut == 1.0) ? QStringLiteral("oui") : QStringLiteral("non");
        champs << (c.type == TypeChamp::date ? champDate(c.cle, c.libelle, initial, c.requis)
                                             : champTexte(c.cle, c.libelle, initial, c.requis));
    }
    if (table_.exemptions) {
        // The label spells out the ids, for example "1=A; 2=B", because the user types ids and not
        // names.
        QStringList regimes;
        for (const PaireIdLibelle& r : donnees_.regimes)
            regimes << QString::number(r.id) + u'=' + r.libelle;
        champs << champTexte(QStringLiteral("exemptions"),
                             QStringLiteral("Régimes exemptés (identifiants séparés par des virgules : ") + regimes.join(QStringLiteral("; ")) + u')',
                             ligne ? ligne->valeur(u"exemptions") : std::nullopt);
    }
    const std::optional<qint64> id = ligne ? std::optional<qint64>(lireEntier(ligne->texte(u"id"))) : std::nullopt;
    formulaire((ligne ? QStringLiteral("Modifier — ") : QStringLiteral("Ajouter — ")) + table_.titre, champs, [this, id](const ValeursFormulaire& v) {
        SaisiesChamps s;
        for (auto it = v.begin(); it != v.end(); ++it)
            s.insert(it.key(), it.value());
        // Stays nullopt for a table without exemptions. For a table with them, an emptied field
        // gives an empty list, so the two cases remain distinct for the service.
        std::optional<QList<qint64>> exemptions;
        if (table_.exemptions) {
            exemptions = QList<qint64>{};
            for (const QString& morceau : v.value(QStringLiteral("exemptions")).value_or(QString()).split(u',')) {
                // Spaces around an id are dropped and a piece that is not a whole number is passed
                // over: "3, x,5" gives 3 and 5. An empty field splits into one empty piece and so
                // adds nothing.
                bool lu = false;
                const qint64 n = morceau.trimmed().toLongLong(&lu);
                if (lu)
                    exemptions->append(n);
            }
        }
        executerEtRecharger([service = service_, &table = table_, s, exemptions, id]() mutable { return service.enregistrerLigne(table, s, exemptions, id); });
    });
}
