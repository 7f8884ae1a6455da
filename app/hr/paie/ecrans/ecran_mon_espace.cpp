/*
 * Builds the signed-in employee's page and its dialogs. The constructor registers a read that
 * fills donnees_, and construireContenu turns that one value into cards, or into a short
 * placeholder page when it is empty. The dialog methods first fetch what they need through
 * avantDialogue; those that write then hand the submitted values to a service inside
 * executerEtRecharger. ouvrirBulletin stands apart, as it only reads and shows a PDF. The
 * functions that do the database work capture copies or the database pointer, not the widget.
 */
#include "hr/paie/ecrans/ecran_mon_espace.h"

#include "core/valeurs/formats_affichage.h"
#include "core/donnees/async.h"
#include "core/valeurs/contexte_devises.h"
#include "core/donnees/erreur_metier.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/langue/traduction.h"
#include "hr/paie/pdf_bulletins.h"
#include "hr/paie/service_bulletins.h"
#include "hr/services/service_conges.h"
#include "hr/services/service_contrats.h"
#include "hr/services/service_presences.h"
#include "kit/documents/apercu_pdf.h"
#include "kit/composants/dialogue_alerte.h"
#include "kit/documents/fichiers.h"
#include "kit/composants/icones_kit.h"
#include "kit/documents/tableau_export.h"
#include "kit/texte_nombre_champ.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

// The read works on its own copy of the service, and its second function is the only place in this
// class that assigns donnees_. demarrer() comes after definirLecture so that the read is in place
// when the screen starts.
EcranMonEspace::EcranMonEspace(QWidget* parent, BaseDonnees& base) : OngletListeRh(parent), base_(base), service_(base)
{
    definirLecture([service = service_]() mutable { return service.chargerEspace(); },
                   [this](std::optional<DonneesEspaceEmploye> d) { donnees_ = std::move(d); });
    demarrer();
}

namespace {

// Translates the text itself, so callers hand over the French source text and not a translated
// one.
QLabel* titreCarte(const QString& texte)
{
    auto* l = new QLabel(traduire(texte));
    QFont f = l->font();
    f.setBold(true);
    f.setPointSizeF(16);
    l->setFont(f);
    return l;
}

// Only NULL gives way to the default; a stored empty string comes back as it is. A NULL matricule
// thus reads "—" in the page title, while an empty one shows nothing.
QString ou(const Ligne& l, QStringView c, const QString& defaut)
{
    return l.estNul(c) ? defaut : l.texte(c);
}

} // namespace

QWidget* EcranMonEspace::construireContenu()
{
    // An empty optional means that no employee file goes with the account. Linking one is offered
    // to holders of rh.employes.manage; the others get a line of text.
    if (!donnees_) {
        auto* page = new QWidget();
        auto* col = new QVBoxLayout(page);
        col->addStretch(1);
        col->addWidget(texteCentre(traduire(QStringLiteral("Aucune fiche employé n'est rattachée à votre compte."))));
        if (droit(QStringLiteral("rh.employes.manage"))) {
            auto* b = boutonEntete(QStringLiteral("Lier mon compte à une fiche"), true, true, [this] { lierCompte(); });
            b->setObjectName(QStringLiteral("lier"));
            col->addWidget(b, 0, Qt::AlignHCenter);
        } else {
            col->addWidget(texteCentre(traduire(QStringLiteral("Contactez les ressources humaines."))));
        }
        col->addStretch(1);
        return page;
    }
    // Valid for the length of this call only: the next read assigns donnees_ again. Functions that
    // run on a click must therefore copy what they need, as the payslip buttons do with id and
    // periode.
    const DonneesEspaceEmploye& d = *donnees_;
    auto* page = new QWidget();
    QVBoxLayout* col = colonnePage(page, 12);
    auto* tete = new QHBoxLayout();
    auto* nom = new QLabel(d.employe.texte(u"prenom") + u' ' + d.employe.texte(u"nom") + traduire(QStringLiteral(" — matricule "))
                           + ou(d.employe, u"matricule", QStringLiteral("—")));
    QFont f = nom->font();
    f.setPointSizeF(18);
    nom->setFont(f);
    tete->addWidget(nom, 1);
    tete->addWidget(boutonEntete(QStringLiteral("Demander un congé"), true, true, [this] { demanderConge(); }));
    tete->addWidget(boutonEntete(QStringLiteral("Déclarer une absence"), false, true, [this] { declarerAbsence(); }));
    if (d.estResponsable)
        tete->addWidget(boutonEntete(QStringLiteral("Mon équipe"), false, true, [this] { afficherEquipe(); }));
    col->addLayout(tete);
    // Adds one card to col at the moment of the call, so the order of the calls is the order of
    // the cards on the page. An empty list still gets its card, with "Aucun élément." under the
    // title. The lines must arrive ready for display, as only the title is translated here.
    const auto carteTextes = [&](const QString& titre, const QStringList& lignes) {
        auto* corps = new QWidget();
        auto* c = new QVBoxLayout(corps);
        c->addWidget(titreCarte(titre));
        if (lignes.isEmpty())
            c->addWidget(new QLabel(traduire(QStringLiteral("Aucun élément."))));
        for (const QString& l : lignes)
            c->addWidget(new QLabel(l));
        col->addWidget(carte(corps));
    };
    QStringList soldes, demandes, absences, contrats, evaluations;
    for (const Ligne& l : d.soldes)
        soldes << l.texte(u"annee") + QStringLiteral(" — ") + l.texte(u"type_libelle") + traduire(QStringLiteral(" : restant ")) + l.texte(u"solde_restant")
                      + QStringLiteral(" / ") + l.texte(u"solde_initial");
    // A request of 5 days ends in "(5 j) — status"; the count is the stored one and is not worked
    // out from the two dates.
    for (const Ligne& l : d.demandesConge)
        demandes << l.texte(u"type_libelle") + u' ' + formaterMoment(l.texte(u"date_debut")) + QStringLiteral(" → ") + formaterMoment(l.texte(u"date_fin")) + QStringLiteral(" (")
                        + l.texte(u"nombre_jours") + QStringLiteral(" j) — ") + traduire(libelleStatutDemandeConge(l.texte(u"statut")));
    for (const Ligne& l : d.absences)
        absences << l.texte(u"type_libelle") + u' ' + formaterMoment(l.texte(u"date_debut")) + QStringLiteral(" → ") + formaterMoment(l.texte(u"date_fin")) + QStringLiteral(" — ")
                        + traduire(libelleStatutAbsence(l.texte(u"statut")));
    carteTextes(QStringLiteral("Soldes de congé"), soldes);
    carteTextes(QStringLiteral("Mes demandes de congé"), demandes);
    carteTextes(QStringLiteral("Mes absences"), absences);
    {
        // Payslips need a button on each row, which carteTextes cannot give, so this card is built
        // by hand at its place between the absences and the contracts.
        auto* corps = new QWidget();
        auto* c = new QVBoxLayout(corps);
        c->addWidget(titreCarte(QStringLiteral("Mes bulletins de paie")));
        if (d.bulletins.isEmpty())
            c->addWidget(new QLabel(traduire(QStringLiteral("Aucun élément."))));
        for (const Ligne& b : d.bulletins) {
            const qint64 id = lireEntier(b.texte(u"id"));
            const QString periode = b.texte(u"periode");
            // A payslip in "brouillon" is still listed with its net amount and status, but its
            // button is disabled.
            auto* voir = boutonLigne(iconeKit(IconeKit::Fichier), QStringLiteral("Voir le bulletin"), b.texte(u"statut") != u"brouillon",
                                     [this, id, periode] { ouvrirBulletin(id, periode); });
            voir->setObjectName(QStringLiteral("voir-") + periode);
            c->addWidget(ligneReglage(nullptr, formaterMoment(periode) + traduire(QStringLiteral(" — net ")) + formaterMontant(lireDecimal(b.texte(u"net_a_payer"))),
                                      traduire(libelleStatutBulletin(b.texte(u"statut"))), {voir}));
        }
        col->addWidget(carte(corps));
    }
    // An end date that is NULL or empty marks an open-ended contract and reads "→ durée
    // indéterminée"; testing both keeps an empty text away from formaterMoment.
    for (const Ligne& l : d.contrats)
        contrats << ou(l, u"type_libelle", traduire(QStringLiteral("Contrat"))) + u' ' + formaterMoment(l.texte(u"date_debut")) + QStringLiteral(" → ")
                        + (l.estNul(u"date_fin") || l.texte(u"date_fin").isEmpty() ? traduire(QStringLiteral("durée indéterminée"))
                                                                                     : formaterMoment(l.texte(u"date_fin")))
                        + QStringLiteral(" — ") + traduire(libelleStatutContrat(l.texte(u"statut")));
    // NULL is tested before the mark is parsed, so an evaluation without a mark shows "— / 5"
    // instead of a number.
    for (const Ligne& l : d.evaluations)
        evaluations << formaterMoment(l.texte(u"date_evaluation")) + QStringLiteral(" — ") + formaterMoment(l.texte(u"periode"))
                           + traduire(QStringLiteral(" — note "))
                           + (l.estNul(u"note_globale") ? QStringLiteral("—") : formaterNombreCourt(lireDecimal(l.texte(u"note_globale"))))
                           + QStringLiteral(" / 5");
    carteTextes(QStringLiteral("Mes contrats"), contrats);
    carteTextes(QStringLiteral("Mes évaluations"), evaluations);
    col->addStretch(1);
    return pageDefilante(page);
}

// The first function loads the payslip and renders the PDF, the second opens the preview with the
// finished bytes. A failure in the first goes to the third, which shows its text on this screen,
// and no preview opens. The payslip is chosen by id alone; periode only feeds the title and a file
// name such as "bulletin-2026-03.pdf", so the two must belong together.
void EcranMonEspace::ouvrirBulletin(qint64 id, const QString& periode)
{
    executerAsync(
        this,
        [base = &base_, id, periode] {
            const DetailBulletin d = ServiceBulletins(*base).chargerDetail(id);
            const QByteArray pdf = genererPdfBulletins({{d.resume, d.lignes, false}}, chargerEnteteSociete(*base), std::nullopt, std::nullopt, std::nullopt);
            return pdf;
        },
        [this, periode](QByteArray pdf) {
            (new ApercuPdf(this, traduire(QStringLiteral("Bulletin ")) + formaterMoment(periode), QStringLiteral("bulletin-") + periode + QStringLiteral(".pdf"),
                           std::move(pdf), QSize(680, 680)))
                ->open();
        },
        [this](std::exception_ptr e) { afficherMessageEcranLong(this, texteErreur(e), true); });
}

// Loads the leave types, then shows the form, then sends the request. Does nothing without an
// employee file, since the request needs that employee's id.
void EcranMonEspace::demanderConge()
{
    if (!donnees_)
        return;
    // Read now and carried by value through the nested functions, so the request keeps the
    // employee shown when the button was pressed, whatever a later read puts in donnees_.
    const qint64 employe = lireEntier(donnees_->employe.texte(u"id"));
    avantDialogue([base = &base_] {
        QList<PaireIdLibelle> types;
        for (const TypeConge& t : ServiceConges(*base).listerTypes())
            types.append({t.id, t.libelle});
        return types;
    }, [this, employe](QList<PaireIdLibelle> types) {
        // The one-letter keys tie each field to the code that reads it below; changing a key on
        // one side only would lose the value.
        QList<ChampFormulaire> champs{champChoix(QStringLiteral("t"), QStringLiteral("Type de congé"), types, std::nullopt, true),
                                      champDate(QStringLiteral("d"), QStringLiteral("Du"), std::nullopt, true),
                                      champDate(QStringLiteral("f"), QStringLiteral("Au"), std::nullopt, true),
                                      champTexte(QStringLiteral("n"), QStringLiteral("Nombre de jours"), std::nullopt, true)};
        // The label asks for a reason in one case only, so the field is built without the required
        // flag that the other four carry.
        ChampFormulaire motif = champTexte(QStringLiteral("m"), QStringLiteral("Motif (obligatoire pour « Autre »)"));
        motif.lignes = 2;
        champs << motif;
        formulaire(QStringLiteral("Demande de congé"), champs, [this, employe](const ValeursFormulaire& v) {
            const std::optional<qint64> type = idChamp(v, QStringLiteral("t"));
            const QString debut = texteChamp(v, QStringLiteral("d")), fin = texteChamp(v, QStringLiteral("f"));
            // Taken as typed, decimals included, and not compared here with the two dates.
            const double jours = lireDecimalSaisi(texteChamp(v, QStringLiteral("n")));
            const std::optional<QString> m = v.value(QStringLiteral("m"));
            executerEtRecharger([base = &base_, employe, type, debut, fin, jours, m] {
                ServiceConges(*base).creerDemande(employe, type, debut, fin, jours, m);
                return traduire(QStringLiteral("Demande de congé envoyée."));
            });
        });
    });
}

// Same course as demanderConge, with absence types and a comment. The message shown at the end is
// the one returned by the service, where demanderConge writes its own.
void EcranMonEspace::declarerAbsence()
{
    if (!donnees_)
        return;
    const qint64 employe = lireEntier(donnees_->employe.texte(u"id"));
    avantDialogue([base = &base_] {
        QList<PaireIdLibelle> types;
        for (const TypeAbsence& t : ServicePresences(*base).listerTypesAbsence())
            types.append({t.id, t.libelle});
        return types;
    }, [this, employe](QList<PaireIdLibelle> types) {
        ChampFormulaire commentaire = champTexte(QStringLiteral("c"), QStringLiteral("Commentaire"));
        commentaire.lignes = 2;
        formulaire(QStringLiteral("Déclarer une absence"),
                   {champChoix(QStringLiteral("t"), QStringLiteral("Type d'absence"), types, std::nullopt, true),
                    champDate(QStringLiteral("d"), QStringLiteral("Du"), std::nullopt, true),
                    champDate(QStringLiteral("f"), QStringLiteral("Au"), std::nullopt, true), commentaire},
                   [this, employe](const ValeursFormulaire& v) {
                       const std::optional<qint64> type = idChamp(v, QStringLiteral("t"));
                       const QString debut = texteChamp(v, QStringLiteral("d")), fin = texteChamp(v, QStringLiteral("f")),
                                     c = texteChamp(v, QStringLiteral("c"));
                       executerEtRecharger([base = &base_, employe, type, debut, fin, c] {
                           return ServicePresences(*base).declarerAbsence(employe, type, debut, fin, false, c);
                       });
                   });
    });
}

// Reads the team each time it is opened and keeps nothing in donnees_.
void EcranMonEspace::afficherEquipe()
{
    avantDialogue([service = service_]() mutable { return service.chargerEquipe(); }, [this](QList<MembreEquipe> equipe) {
        auto* dialogue = new DialogueAlerte(this);
        dialogue->setAttribute(Qt::WA_DeleteOnClose);
        dialogue->definirTitre(traduire(QStringLiteral("Mon équipe")));
        // The row function holds its own copy of the team, so it does not depend on the list
        // received here staying alive.
        QFrame* liste = carteListe(int(equipe.size()), [equipe](int i) -> QWidget* {
            const MembreEquipe& m = equipe.at(i);
            QString sous = m.employe.texte(u"poste");
            // Pending leaves go on a second line, for example "Congés en attente : A d1→d2, B
            // d3→d4". A member with none shows the post alone.
            if (!m.congesEnAttente.isEmpty()) {
                QStringList c;
                for (const Ligne& l : m.congesEnAttente)
                    c << l.texte(u"type_libelle") + u' ' + formaterMoment(l.texte(u"date_debut")) + QStringLiteral("→") + formaterMoment(l.texte(u"date_fin"));
                sous += u'\n' + traduire(QStringLiteral("Congés en attente : ")) + c.join(QStringLiteral(", "));
            }
            return ligneReglage(nullptr, m.employe.texte(u"nom") + u' ' + m.employe.texte(u"prenom"), sous, {});
        }, QStringLiteral("Aucun collaborateur."), 50);
        liste->setMinimumSize(520, 400);
        dialogue->definirContenu(liste);
        auto* fermer = new QPushButton(traduire(QStringLiteral("Fermer")));
        connect(fermer, &QPushButton::clicked, dialogue, &QDialog::accept);
        dialogue->definirActions({fermer});
        dialogue->open();
    });
}

// Lists the employee files not yet tied to an account and links the chosen one. The button for it
// sits on the placeholder page; once the link is made, the reload lets construireContenu draw the
// full page.
void EcranMonEspace::lierCompte()
{
    avantDialogue([service = service_]() mutable { return service.listerFichesNonLiees(); }, [this](QList<PaireIdLibelle> fiches) {
        formulaire(QStringLiteral("Lier mon compte à une fiche employé"), {champChoix(QStringLiteral("e"), QStringLiteral("Fiche employé"), fiches, std::nullopt, true)},
                   [this](const ValeursFormulaire& v) {
                       const std::optional<qint64> e = idChamp(v, QStringLiteral("e"));
                       executerEtRecharger([service = service_, e]() mutable { return service.lierCompte(e); });
                   });
    });
}
