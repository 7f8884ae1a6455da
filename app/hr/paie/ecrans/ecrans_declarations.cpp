/*
 * Two screens over the monthly CNPS and ITS declarations: one calculates and declares a month, the
 * other lists recorded declarations and marks them paid. In both, the filter values sit in shared
 * holders used by the read functions and the input widgets alike, so a choice takes effect at the
 * next read and outlives a rebuilding of the page. Each page is drawn from the last stored result,
 * and writes go through executerEtRecharger on a copy of the service.
 */
#include "hr/paie/ecrans/ecrans_declarations.h"

#include "core/valeurs/formats_affichage.h"
#include "core/valeurs/contexte_devises.h"
#include "core/donnees/erreur_metier.h"
#include "core/langue/traduction.h"
#include "kit/composants/style_application.h"

#include <QDateEdit>
#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

// Starts on the current month. The period is set before demarrer(), as the read takes it from
// periode_ and could otherwise find it empty.
EcranDeclarationsMois::EcranDeclarationsMois(QWidget* parent, BaseDonnees& base) : OngletListeRh(parent), service_(base)
{
    periode_->definir(QDate::currentDate().toString(QStringLiteral("yyyy-MM")));
    definirLecture(
        [service = service_, periode = periode_]() mutable {
            // The four results count as one set: if any call throws, d is emptied, so new CNPS
            // figures are not shown beside an ITS calculation that failed. The exception becomes a
            // text in erreur; the next successful read clears it by replacing the whole of
            // donnees_.
            Donnees d;
            const QString p = periode->lire().trimmed();
            try {
                d.cnps = service.calculerCnps(p);
                d.its = service.calculerIts(p);
                d.declarationCnps = service.trouver(QStringLiteral("cnps"), p);
                d.declarationIts = service.trouver(QStringLiteral("its"), p);
            } catch (const ErreurMetier& e) {
                d = {};
                d.erreur = e.message();
            } catch (const std::exception& e) {
                d = {};
                d.erreur = traduire(QStringLiteral("Lecture impossible : ")) + QString::fromUtf8(e.what());
            }
            return d;
        },
        [this](Donnees d) {
            // A failed read keeps the figures shown before.
            if (d.erreur) {
                donnees_.erreur = d.erreur;
                return;
            }
            donnees_ = std::move(d);
        });
    demarrer();
}

// Any type other than "cnps" is taken as ITS. The period comes from the loaded figures: with
// 2026-01 on the card and 2026-02 picked but not yet displayed, 2026-01 is declared. The picker's
// value counts only when no figures are loaded for that type.
void EcranDeclarationsMois::declarer(const QString& type)
{
    const std::optional<CalculDeclaration>& c = type == u"cnps" ? donnees_.cnps : donnees_.its;
    const QString periode = c ? c->periode : periode_->lire().trimmed();
    executerEtRecharger([service = service_, type, periode]() mutable { return service.declarer(type, periode); });
}

// An empty d means the month is not declared yet and brings the "Déclarer" button; otherwise the
// header shows the date, and the payment if there is one. The ITS card leaves out the employer
// share and the CNPS number.
QWidget* EcranDeclarationsMois::carteDeclaration(const CalculDeclaration& c, const std::optional<DeclarationSociale>& d)
{
    auto* corps = new QWidget();
    auto* col = new QVBoxLayout(corps);
    auto* tete = new QHBoxLayout();
    auto* titre = new QLabel(traduire(QStringLiteral("Déclaration ")) + libelleTypeDeclaration(c.type) + QStringLiteral(" — ") + formaterMoisEnLettres(c.periode));
    QFont f = titre->font();
    f.setBold(true);
    f.setPointSizeF(16);
    titre->setFont(f);
    tete->addWidget(titre, 1);
    if (!d) {
        auto* b = new QPushButton(traduire(QStringLiteral("Déclarer")));
        b->setEnabled(droit(QStringLiteral("rh.declarations.gerer")));
        // The type is copied, since c refers to data that the next read replaces.
        connect(b, &QPushButton::clicked, this, [this, type = c.type] { declarer(type); });
        tete->addWidget(b);
    } else {
        tete->addWidget(new QLabel(traduire(QStringLiteral("Déclarée le ")) + formaterMoment(d->dateDeclaration)
                                   + (d->statut == u"paye" ? traduire(QStringLiteral(" • payée")) : QString())));
    }
    col->addLayout(tete);
    const bool cnps = c.type == u"cnps";
    QString resume = QString::number(c.nombreBulletins) + traduire(QStringLiteral(" bulletin(s) • "))
        + traduire(cnps ? QStringLiteral("Part salariale") : QStringLiteral("ITS")) + u' ' + formaterMontant(c.montantSalarial);
    if (cnps)
        resume += traduire(QStringLiteral(" • Part patronale ")) + formaterMontant(c.montantPatronal);
    auto* r = new QLabel(resume);
    QFont g = r->font();
    g.setBold(true);
    r->setFont(g);
    col->addWidget(r);
    if (c.lignes.isEmpty())
        col->addWidget(new QLabel(traduire(QStringLiteral("Aucun bulletin validé ou payé pour ce mois."))));
    for (const Ligne& l : c.lignes) {
        // A CNPS row starts "name (12, CNPS 345) — brut", an ITS row "name (12) — brut"; a NULL
        // number shows as "—".
        QString t = l.texte(u"employe") + QStringLiteral(" (") + (l.estNul(u"matricule") ? QStringLiteral("—") : l.texte(u"matricule"));
        if (cnps)
            t += QStringLiteral(", CNPS ") + (l.estNul(u"numero_cnps") ? QStringLiteral("—") : l.texte(u"numero_cnps"));
        t += QStringLiteral(") — brut ") + formaterMontant(l.texte(u"salaire_brut").toDouble()) + QStringLiteral(" — ");
        t += cnps ? QStringLiteral("salarial ") + formaterMontant(l.texte(u"montant_cnps_employe").toDouble()) + QStringLiteral(" / patronal ")
                        + formaterMontant(l.texte(u"montant_cnps_employeur").toDouble())
                  : QStringLiteral("ITS ") + formaterMontant(l.texte(u"montant_its").toDouble());
        col->addWidget(new QLabel(t));
    }
    return carte(corps);
}

QWidget* EcranDeclarationsMois::construireContenu()
{
    auto* page = new QWidget();
    QVBoxLayout* col = colonnePage(page, 12);
    auto* ligne = new QHBoxLayout();
    ligne->addWidget(new QLabel(traduire(QStringLiteral("Période"))));
    // A month picked and shown as "12/2026", kept as "AAAA-MM"; "Afficher" loads it.
    auto* champ = new QDateEdit(QDate::fromString(periode_->lire() + QStringLiteral("-01"), Qt::ISODate));
    champ->setObjectName(QStringLiteral("periode"));
    champ->setDisplayFormat(QStringLiteral("MM/yyyy"));
    champ->setCalendarPopup(true);
    champ->setMinimumWidth(90);
    // A new date is only stored; the figures wait for "Afficher", so stepping through several
    // months does not start a calculation for each. Connected after the box has its starting date,
    // which therefore is not written back.
    connect(champ, &QDateEdit::dateChanged, this, [p = periode_](const QDate& d) { p->definir(d.toString(QStringLiteral("yyyy-MM"))); });
    ligne->addWidget(champ);
    auto* afficher = new QPushButton(traduire(QStringLiteral("Afficher")));
    connect(afficher, &QPushButton::clicked, this, [this] { recharger(); });
    ligne->addWidget(afficher);
    ligne->addStretch(1);
    col->addLayout(ligne);
    // The message stands above the cards rather than instead of them, because a failed read leaves
    // the previous figures in place.
    if (donnees_.erreur) {
        auto* e = new QLabel(*donnees_.erreur);
        e->setObjectName(QStringLiteral("erreur"));
        e->setStyleSheet(QStringLiteral("color: #C62828;"));
        col->addWidget(e);
    }
    if (donnees_.cnps)
        col->addWidget(carteDeclaration(*donnees_.cnps, donnees_.declarationCnps));
    if (donnees_.its)
        col->addWidget(carteDeclaration(*donnees_.its, donnees_.declarationIts));
    col->addStretch(1);
    return pageDefilante(page);
}

// The read function looks up both filters when it runs, not when it is registered, so this one
// registration serves later choices too.
EcranHistoriqueDeclarations::EcranHistoriqueDeclarations(QWidget* parent, BaseDonnees& base) : OngletListeRh(parent), service_(base)
{
    definirLecture([service = service_, type = type_, statut = statut_]() mutable { return service.lister(type->lire(), statut->lire(), std::nullopt); },
                   [this](QList<DeclarationSociale> l) { liste_ = std::move(l); });
    demarrer();
}

QWidget* EcranHistoriqueDeclarations::construireContenu()
{
    auto* page = new QWidget();
    QVBoxLayout* col = colonnePage(page, 8);
    auto* filtres = new QHBoxLayout();
    // Builds one filter box around its holder. Row 0, "Tous", has no code and stands for nullopt;
    // the other rows carry the stored code, so picking "Payée" (row 2) stores "paye". The object
    // name is the untranslated label, so it stays the same in every language.
    const auto filtre = [&](const QString& libelle, const QList<QPair<QString, QString>>& choix,
                            std::shared_ptr<ValeurPartagee<std::optional<QString>>> valeur) {
        filtres->addWidget(new QLabel(traduire(libelle)));
        auto* liste = new QComboBox();
        liste->setObjectName(libelle);
        liste->addItem(traduire(QStringLiteral("Tous")));
        for (const auto& [code, texte] : choix) {
            liste->addItem(traduire(texte), code);
            // Shows the stored choice again after a rebuild. setCurrentIndex does not emit
            // activated, which answers to the user alone, so this starts no new read.
            if (valeur->lire() == code)
                liste->setCurrentIndex(liste->count() - 1);
        }
        connect(liste, &QComboBox::activated, this, [this, liste, valeur](int i) {
            valeur->definir(i == 0 ? std::nullopt : std::optional<QString>(liste->itemData(i).toString()));
            recharger();
        });
        filtres->addWidget(liste);
    };
    filtre(QStringLiteral("Type"), {{"cnps", "CNPS"}, {"its", "ITS"}}, type_);
    filtre(QStringLiteral("Statut"), {{"declare", "Déclarée"}, {"paye", "Payée"}}, statut_);
    filtres->addStretch(1);
    col->addLayout(filtres);
    const bool gerer = droit(QStringLiteral("rh.declarations.gerer"));
    col->addWidget(carteListe(int(liste_.size()), [=, this](int i) -> QWidget* {
        const DeclarationSociale d = liste_.at(i);
        QString sous = traduire(QStringLiteral("Salarial ")) + formaterMontant(d.montantSalarial) + traduire(QStringLiteral(" • patronal "))
            + formaterMontant(d.montantPatronal) + traduire(QStringLiteral(" • déclarée le ")) + formaterMoment(d.dateDeclaration);
        if (d.nomUtilisateur)
            sous += traduire(QStringLiteral(" par ")) + *d.nomUtilisateur;
        // Payment details appear only for "paye"; a missing date is passed on as an empty text,
        // and a missing or empty reference drops its parentheses.
        if (d.statut == u"paye") {
            sous += traduire(QStringLiteral(" • payée le ")) + formaterMoment(d.datePaiement.value_or(QString()));
            if (d.referencePaiement && !d.referencePaiement->isEmpty())
                sous += QStringLiteral(" (") + *d.referencePaiement + u')';
        }
        QList<QWidget*> actions;
        // Only a declaration in "declare" gets the button; without the right it is shown disabled.
        // The id is copied, so the form keeps its target even if liste_ is replaced meanwhile.
        if (d.statut == u"declare")
            actions << boutonEntete(QStringLiteral("Marquer payée"), false, gerer, [this, id = d.id] {
                formulaire(QStringLiteral("Déclaration payée"), {champTexte(QStringLiteral("r"), QStringLiteral("Référence du paiement"))},
                           [this, id](const ValeursFormulaire& v) {
                               const std::optional<QString> r = v.value(QStringLiteral("r"));
                               executerEtRecharger([service = service_, id, r]() mutable { return service.marquerPayee(id, r); });
                           });
            });
        return ligneReglage(nullptr,
                            libelleTypeDeclaration(d.type) + QStringLiteral(" — ") + formaterMoisEnLettres(d.periode) + QStringLiteral(" — ")
                                + QString::number(d.nombreBulletins) + traduire(QStringLiteral(" bulletin(s)")),
                            sous, actions);
    }, QStringLiteral("Aucune déclaration.")), 1);
    return page;
}
