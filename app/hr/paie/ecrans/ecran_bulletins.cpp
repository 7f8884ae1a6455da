/*
 * Builds the page of a month's payslips and runs its actions: generation, validation, signing,
 * printing, export and payment. The constructor registers a read of the month held in periode_;
 * its result goes into liste_, selection_ and erreurPeriode_, and construireContenu draws the page
 * from those members. Database work is given copies of the service and of the ids, not the widget,
 * and separate closures take the results to the screen. Actions that change payslips go through
 * executerEtRecharger, while ticking a row only updates the group buttons in place.
 */
#include "hr/paie/ecrans/ecran_bulletins.h"

#include "core/valeurs/formats_affichage.h"
#include "core/valeurs/arrondi.h"
#include "core/donnees/async.h"
#include "core/valeurs/contexte_devises.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/donnees/dossier_fichiers.h"
#include "core/donnees/erreur_metier.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/langue/traduction.h"
#include "hr/paie/pdf_bulletins.h"
#include "hr/services/service_cachet_signature.h"
#include "kit/composants/mise_en_page.h"
#include "kit/documents/apercu_pdf.h"
#include "kit/composants/bouton_export.h"
#include "kit/composants/dialogue_alerte.h"
#include "kit/composants/dialogue_saisie.h"
#include "kit/documents/fichiers.h"
#include "kit/composants/icones_kit.h"

#include <QDateEdit>
#include <QCheckBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

EcranBulletins::EcranBulletins(QWidget* parent, BaseDonnees& base) : OngletListeRh(parent), base_(base), service_(base)
{
    // Set before demarrer, so that no read can run with an empty month.
    periode_->definir(QDate::currentDate().toString(QStringLiteral("yyyy-MM")));
    // The first function only fills a Lecture and the second moves it into the members. The shared
    // periode pointer is captured rather than its text, so each read uses the month chosen at that
    // moment, not the one at construction.
    definirLecture(
        [service = service_, periode = periode_]() mutable {
            Lecture l;
            // Failures become a message in the result instead of leaving the function, so the page
            // can show them above the list. A business error keeps its own wording; other standard
            // exceptions get a prefix.
            try {
                l.liste = service.listerPeriode(periode->lire().trimmed());
            } catch (const ErreurMetier& e) {
                l.erreur = e.message();
            } catch (const std::exception& e) {
                l.erreur = traduire(QStringLiteral("Lecture impossible : ")) + QString::fromUtf8(e.what());
            }
            return l;
        },
        [this](Lecture l) {
            // Assigned on success too, where it is empty and clears an earlier message. On failure
            // the list and the selection stay as they were; on success the selection is dropped
            // because its ids belong to the replaced list.
            erreurPeriode_ = l.erreur;
            if (l.liste) {
                liste_ = std::move(*l.liste);
                selection_.clear();
            }
        });
    demarrer();
}

void EcranBulletins::basculerSelection(qint64 id, bool coche)
{
    // Removing first keeps an id from appearing twice, whatever the sequence of calls, and is all
    // that unticking needs.
    selection_.removeAll(id);
    if (coche)
        selection_.append(id);
    // The selection only changes which group actions are enabled.
    const bool choix = !selection_.isEmpty();
    // The pointers are null until construireContenu has made the buttons, and again once Qt has
    // destroyed them.
    if (validerSelection_)
        validerSelection_->setEnabled(choix);
    if (imprimerSelection_)
        imprimerSelection_->setEnabled(choix);
    // Same condition as in construireContenu; without the test of the right, ticking a row would
    // enable the button for a user who may not sign.
    if (signerSelection_)
        signerSelection_->setEnabled(choix && droit(rh::droitGererBulletins));
}

void EcranBulletins::lancerGenerationMois()
{
    // One run can both create payslips and report errors, so the message gives the count first and
    // then the errors. The month is copied when the run is launched, so a later change in the
    // field does not affect it.
    executerEtRecharger([service = service_, p = periode_->lire().trimmed()]() mutable {
        const auto [erreurs, n] = service.genererMois(p);
        QString m = QString::number(n) + traduire(QStringLiteral(" bulletin(s) généré(s)."));
        if (!erreurs.isEmpty()) {
            // Each error is "<employee> : <the service's message>"; the message is translated.
            QStringList lignes;
            for (const QString& e : erreurs) {
                // Splits at the first separator so that the employee part is left untranslated. In
                // "E42 : Contrat absent", i is 3, left(6) keeps "E42 : " and mid(6) is translated.
                // Without a separator the whole text is translated.
                const qsizetype i = e.indexOf(QStringLiteral(" : "));
                lignes << (i < 0 ? traduire(e) : e.left(i + 3) + traduire(e.mid(i + 3)));
            }
            m += traduire(QStringLiteral(" Erreurs : ")) + lignes.join(QStringLiteral(" | "));
        }
        return m;
    });
}

void EcranBulletins::ouvrirPaiementSalaire(const ResumeBulletin& b)
{
    // The modes are loaded before the form opens because their codes are listed in the label of
    // its first field.
    avantDialogue([service = service_]() mutable { return service.listerModesPaiement(); }, [this, b](QList<ModePaiementSalaire> modes) {
        QStringList codes;
        for (const ModePaiementSalaire& m : modes)
            codes << m.code;
        // The amount is proposed as the net rounded to a whole unit, 185432.6 becoming 185433.
        const QList<ChampFormulaire> champs{
            champTexte(QStringLiteral("m"), QStringLiteral("Mode (") + codes.join(QStringLiteral(" / ")) + u')', QStringLiteral("virement"), true),
            champTexte(QStringLiteral("mt"), QStringLiteral("Montant"), QString::number(qint64(arrondir(b.netAPayer, 0))), true),
            champDate(QStringLiteral("d"), QStringLiteral("Date"), aujourdhui(), true),
            champTexte(QStringLiteral("r"), QStringLiteral("Référence"))};
        formulaire(QStringLiteral("Paiement du salaire — ") + b.employe, champs, [this, id = b.id](const ValeursFormulaire& v) {
            const QString mode = texteChamp(v, QStringLiteral("m")).trimmed(), date = texteChamp(v, QStringLiteral("d"));
            // Passed on as an optional, unlike the other fields, so the service can tell a missing
            // reference from a text.
            const std::optional<QString> ref = v.value(QStringLiteral("r"));
            const double montant = lireDecimalSaisi(texteChamp(v, QStringLiteral("mt")));
            executerEtRecharger([service = service_, id, date, mode, ref, montant]() mutable {
                return service.enregistrerPaiementSalaire(id, date, mode, ref, montant);
            });
        });
    });
}

void EcranBulletins::afficherDetailBulletin(qint64 id)
{
    avantDialogue([service = service_, id]() mutable { return service.chargerDetail(id); }, [this](DetailBulletin d) {
        auto* dialogue = new DialogueAlerte(this);
        // open() returns at once and nothing here keeps the pointer, so the dialog has to delete
        // itself when closed.
        dialogue->setAttribute(Qt::WA_DeleteOnClose);
        dialogue->definirTitre(d.resume.employe + QStringLiteral(" — ") + formaterMoment(d.resume.periode));
        auto* corps = new QWidget();
        auto* col = new QVBoxLayout(corps);
        col->addWidget(new QLabel(traduire(QStringLiteral("Salaire brut : ")) + formaterMontantAvecCode(d.resume.salaireBrut)));
        // Only lines whose sens is "retenue" get a minus; every other value shows a plus.
        for (const Ligne& l : d.lignes)
            col->addWidget(new QLabel((l.texte(u"sens") == u"retenue" ? QStringLiteral("−") : QStringLiteral("+")) + u' ' + l.texte(u"libelle")
                                      + QStringLiteral(" : ") + formaterMontantAvecCode(l.texte(u"montant").toDouble())));
        col->addWidget(new QLabel(traduire(QStringLiteral("Charges patronales : ")) + formaterMontantAvecCode(d.resume.montantCnpsEmployeur)));
        auto* net = new QLabel(traduire(QStringLiteral("NET À PAYER : ")) + formaterMontantAvecCode(d.resume.netAPayer));
        QFont f = net->font();
        f.setBold(true);
        net->setFont(f);
        col->addWidget(net);
        if (!d.paiements.isEmpty()) {
            auto* titre = new QLabel(traduire(QStringLiteral("Paiements")));
            titre->setFont(f);
            col->addWidget(titre);
            for (const Ligne& p : d.paiements) {
                QString t = formaterMoment(p.texte(u"date_paiement")) + QStringLiteral(" — ")
                    + traduire(libelleModePaiementSalaire(p.texte(u"mode"), p.texte(u"nom_mode"))) + QStringLiteral(" — ")
                    + formaterMontantAvecCode(p.texte(u"montant").toDouble());
                if (!p.texte(u"reference").isEmpty())
                    t += QStringLiteral(" (") + p.texte(u"reference") + u')';
                col->addWidget(new QLabel(t));
            }
        }
        auto* defile = new QScrollArea();
        defile->setWidget(corps);
        // Without this the scroll area would leave the content at its own size instead of fitting
        // it to the viewport.
        defile->setWidgetResizable(true);
        defile->setMinimumWidth(520);
        dialogue->definirContenu(defile);
        auto* fermer = new QPushButton(traduire(QStringLiteral("Fermer")));
        connect(fermer, &QPushButton::clicked, dialogue, &QDialog::accept);
        dialogue->definirActions({fermer});
        dialogue->open();
    });
}

void EcranBulletins::imprimerBulletins(const QList<ResumeBulletin>& bulletins, const QString& titre, const QString& nomFichier)
{
    // The work captures the address of the database and a copy of the service, so it uses no
    // member of the widget while it runs; the database must therefore outlive the work.
    executerAsync(
        this,
        [base = &base_, service = service_, bulletins]() mutable {
            ServiceCachetSignature cachet(*base, ServiceDocuments(dossierFichiers()));
            const EnteteSociete entete = chargerEnteteSociete(*base);
            const ImagesSignature images = cachet.chargerImages();
            QList<qint64> ids;
            for (const ResumeBulletin& b : bulletins)
                ids << b.id;
            // The signed ids are fetched once for the whole batch, then looked up for each
            // payslip. aImprimer follows the order of bulletins, which is therefore the order
            // handed to the PDF. An exception on one payslip ends the whole job, so no partial
            // document is shown.
            const QSet<qint64> signes = cachet.listerBulletinsSignes(ids);
            QList<BulletinAImprimer> aImprimer;
            for (const ResumeBulletin& b : bulletins)
                aImprimer.append({b, service.chargerDetail(b.id).lignes, signes.contains(b.id)});
            return genererPdfBulletins(aImprimer, entete, images.cachet, images.nomResponsable, images.signature);
        },
        [this, titre, nomFichier](QByteArray pdf) { (new ApercuPdf(this, titre, nomFichier, std::move(pdf), QSize(680, 680)))->open(); },
        [this](std::exception_ptr e) { afficherMessageEcranLong(this, texteErreur(e), true); });
}

TableauExport EcranBulletins::exporterBulletinsPeriode() const
{
    TableauExport t;
    t.titre = QStringLiteral("Bulletins de paie ") + formaterMoment(periode_->lire());
    t.entetes = {"Employé", "Période", "Brut", "Primes", "Heures sup.", "Avantages", "ITS", "Cotisations salariales", "Cotisations patronales",
                 "Autres retenues", "Net", "Statut"};
    // Each row must follow the order of entetes, twelve cells for twelve headings. All loaded
    // payslips are exported whatever the selection; amounts stay numbers and the status stays its
    // stored code.
    for (const ResumeBulletin& b : liste_)
        t.lignes.append({b.employe, b.periode, b.salaireBrut, b.totalPrimes, b.totalHeuresSup, b.totalAvantages, b.montantIts,
                         b.montantCnpsEmploye, b.montantCnpsEmployeur, b.totalAutresRetenues, b.netAPayer, b.statut});
    return t;
}

QWidget* EcranBulletins::construireContenu()
{
    const bool gerer = droit(rh::droitGererBulletins);
    const bool valider = droit(rh::droitLectureBulletins);
    if (!valider)
        return texteCentre(traduire(QStringLiteral("Droit « rh.bulletins.manage » requis.")));
    auto* page = new QWidget();
    auto* col = new QVBoxLayout(page);
    col->setContentsMargins(16, 16, 16, 16);
    col->setSpacing(12);
    auto* outils = new DispositionFluide(nullptr, 0, {}, true);
    outils->addWidget(new QLabel(traduire(QStringLiteral("Période"))));
    // A month picked and shown as "12/2026", kept as "AAAA-MM"; "Afficher" loads it.
    auto* champ = new QDateEdit(QDate::fromString(periode_->lire() + QStringLiteral("-01"), Qt::ISODate));
    champ->setObjectName(QStringLiteral("periode"));
    champ->setDisplayFormat(QStringLiteral("MM/yyyy"));
    champ->setCalendarPopup(true);
    champ->setMinimumWidth(90);
    connect(champ, &QDateEdit::dateChanged, this, [p = periode_](const QDate& d) { p->definir(d.toString(QStringLiteral("yyyy-MM"))); });
    outils->addWidget(champ);
    outils->addWidget(new BoutonExport([this] { return exporterBulletinsPeriode(); }));
    outils->addWidget(boutonEntete(QStringLiteral("Afficher"), false, true, [this] { recharger(); }));
    outils->addWidget(boutonEntete(QStringLiteral("Générer le mois"), true, gerer, [this] { lancerGenerationMois(); }));
    // The page can be rebuilt while ids are still selected, for example after a failed read, so
    // the buttons must start in the state the selection implies.
    const bool choix = !selection_.isEmpty();
    // selection_ is copied at the click, not when the button is made, because ticks made since
    // then change it without a rebuild.
    validerSelection_ = boutonEntete(QStringLiteral("Valider la sélection"), false, choix, [this] {
        executerEtRecharger([service = service_, ids = selection_]() mutable { return service.validerBulletins(ids); });
    });
    outils->addWidget(validerSelection_);
    imprimerSelection_ = boutonEntete(QStringLiteral("Imprimer la sélection"), false, choix, [this] {
        QList<ResumeBulletin> choisis;
        // Walking liste_ rather than selection_ makes the result independent of the order of
        // ticking; the stable sort then arranges the payslips by employee id and keeps the list
        // order within one employee.
        for (const ResumeBulletin& b : liste_)
            if (selection_.contains(b.id))
                choisis << b;
        std::stable_sort(choisis.begin(), choisis.end(), [](const ResumeBulletin& a, const ResumeBulletin& b) { return a.employeId < b.employeId; });
        imprimerBulletins(choisis, traduire(QStringLiteral("Impression groupée (")) + QString::number(choisis.size()) + traduire(QStringLiteral(" bulletin(s))")),
                          QStringLiteral("bulletins.pdf"));
    });
    outils->addWidget(imprimerSelection_);
    signerSelection_ = boutonEntete(QStringLiteral("Signer la sélection"), false, gerer && choix, [this] {
        executerEtRecharger([service = service_, ids = selection_]() mutable { return service.signerBulletins(ids); });
    });
    outils->addWidget(signerSelection_);
    // Sums every loaded payslip, selected or not.
    double total = 0;
    for (const ResumeBulletin& b : liste_)
        total += b.netAPayer;
    auto* net = new QLabel(traduire(QStringLiteral("Net total : ")) + formaterMontantAvecCode(total));
    net->setObjectName(QStringLiteral("netTotal"));
    QFont f = net->font();
    f.setBold(true);
    net->setFont(f);
    outils->addWidget(net);
    col->addLayout(outils);
    if (erreurPeriode_) {
        auto* e = new QLabel(*erreurPeriode_);
        e->setObjectName(QStringLiteral("erreur"));
        e->setStyleSheet(QStringLiteral("color: #C62828;"));
        col->addWidget(e);
    }
    col->addWidget(carteListe(int(liste_.size()), [=, this](int i) -> QWidget* {
        // A copy, since the row's buttons can be clicked long after this call and their closures
        // take what they need from it by value, not from a position in liste_.
        const ResumeBulletin b = liste_.at(i);
        auto* case_ = new QCheckBox();
        // Set before toggled is connected, so restoring a tick does not call basculerSelection.
        case_->setChecked(selection_.contains(b.id));
        connect(case_, &QCheckBox::toggled, this, [this, id = b.id](bool c) { basculerSelection(id, c); });
        QList<QWidget*> actions;
        // A draft can be validated; any other status offers a payment instead, so this page gives
        // no way to record a payment on a draft.
        if (b.statut == u"brouillon")
            actions << boutonConfirme(iconeKit(IconeKit::Valide), QStringLiteral("Valider"), valider, [this, id = b.id] {
                executerEtRecharger([service = service_, id]() mutable { return service.validerBulletin(id); });
            });
        else
            actions << boutonLigne(iconeKit(IconeKit::Devise), QStringLiteral("Enregistrer un paiement"), gerer, [this, b] { ouvrirPaiementSalaire(b); });
        // The file name joins the employee id and the month: id 42 in 2026-12 gives
        // "bulletin-42-2026-12.pdf".
        actions << boutonLigne(iconeKit(IconeKit::Fichier), QStringLiteral("Imprimer"), true, [this, b] {
            imprimerBulletins({b}, traduire(QStringLiteral("Bulletin ")) + b.employe + QStringLiteral(" — ") + formaterMoment(b.periode),
                              QStringLiteral("bulletin-") + QString::number(b.employeId) + u'-' + b.periode + QStringLiteral(".pdf"));
        }) << boutonLigne(iconeKit(IconeKit::Oeil), QStringLiteral("Détail"), true, [this, id = b.id] { afficherDetailBulletin(id); });
        return ligneReglage(case_, b.employe + traduire(QStringLiteral(" — net ")) + formaterMontantAvecCode(b.netAPayer),
                            traduire(QStringLiteral("Brut ")) + formaterMontant(b.salaireBrut) + traduire(QStringLiteral(" • ITS ")) + formaterMontant(b.montantIts)
                                + traduire(QStringLiteral(" • cotisations ")) + formaterMontant(b.montantCnpsEmploye)
                                + traduire(QStringLiteral(" • autres retenues ")) + formaterMontant(b.totalAutresRetenues) + QStringLiteral(" • ")
                                + traduire(libelleStatutBulletin(b.statut)),
                            actions);
    }, QStringLiteral("Aucun bulletin pour cette période.")), 1);
    return page;
}
