#include "till/journees/ecrans/ecran_versements.h"

#include "kit/composants/dialogue_saisie.h"
#include "kit/composants/champs_saisie.h"
#include "kit/composants/indication_liste_vide.h"
#include "core/valeurs/formats_affichage.h"
#include "core/donnees/async.h"
#include "core/valeurs/contexte_devises.h"
#include "core/donnees/erreur_metier.h"
#include "core/session/etat_session.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/langue/traduction.h"
#include "kit/composants/bouton_export.h"
#include "kit/composants/choix_jour.h"
#include "kit/composants/dialogue_alerte.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/pages_etat.h"
#include "kit/composants/style_application.h"
#include "kit/composants/boutons.h"
#include "kit/composants/listes_cartes.h"

#include <QComboBox>
#include <QDateTime>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

int nombrePagesVersements(qint64 total) { return int(std::max<qint64>(1, (total + taillePageVersements - 1) / taillePageVersements)); }

QString formaterJour(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

} // namespace

EcranVersements::EcranVersements(QWidget* parent) : EcranVersements(BaseDonnees::instance(), parent) {}

EcranVersements::EcranVersements(BaseDonnees& base, QWidget* parent)
    : QWidget(parent), base_(base), service_(std::make_shared<ServiceVersements>(base))
{
    setObjectName(QStringLiteral("ecranVersements"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(16, 16, 16, 16);
    v->setSpacing(12);
    auto* barre = new QWidget;
    auto* h = new QHBoxLayout(barre);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(12);
    periode_ = new QPushButton(iconeKit(IconeKit::Calendrier), QString());
    periode_->setObjectName(QStringLiteral("periode"));
    definirRoleBouton(periode_, RoleBouton::Contour);
    connect(periode_, &QPushButton::clicked, this, [this] {
        QPointer<EcranVersements> garde(this);
        const QDate d = du_.isEmpty() ? QDate::currentDate() : QDate::fromString(du_, Qt::ISODate);
        const QDate f = au_.isEmpty() ? QDate::currentDate() : QDate::fromString(au_, Qt::ISODate);
        choisirPlageJours(window(), traduire(QStringLiteral("Période")), d, f, [garde](const QDate& a, const QDate& b) {
            if (garde)
                garde->definirPeriode(formaterJour(a), formaterJour(b));
        });
    });
    h->addWidget(periode_);
    retirer_ = bouton(traduire(QStringLiteral("Retirer le filtre")), RoleBouton::Texte, [this] { definirPeriode({}, {}); },
                      iconeKit(IconeKit::Effacer));
    retirer_->setObjectName(QStringLiteral("retirerFiltre"));
    h->addWidget(retirer_);
    h->addStretch(1);
    h->addWidget(new BoutonExport([this] { return exporterVersements(); }));
    auto* nouveau = bouton(traduire(QStringLiteral("Nouveau versement")), RoleBouton::Plein, [this] { nouveauVersement(); },
                           iconeKit(IconeKit::Ajouter, paletteCorvelle().surPrimaire));
    nouveau->setObjectName(QStringLiteral("nouveauVersement"));
    nouveau->setEnabled(aLeDroitCourant(QStringLiteral("versements.create")));
    h->addWidget(nouveau);
    v->addWidget(barre);
    defile_ = lecture_.ajouterDefilement();
    v->addWidget(carte(lecture_.pile()), 1);
    const BarrePages pages = barrePages(this, [this](int sens) { allerPage(page_ + sens); });
    pied_ = pages.pied;
    precedente_ = pages.precedent;
    suivante_ = pages.suivant;
    v->addLayout(pages.ligne);
    afficher();
}

void EcranVersements::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!charge_) {
        charge_ = true;
        charger();
    }
}

void EcranVersements::definirPeriode(const QString& du, const QString& au)
{
    du_ = du;
    au_ = au;
    page_ = 0;
    charger();
}

void EcranVersements::allerPage(int page)
{
    if (page < 0 || page >= nombrePagesVersements(total_))
        return;
    page_ = page;
    charger();
}

void EcranVersements::charger()
{
    auto service = service_;
    const QString du = du_, au = au_;
    const int page = page_;
    lecture_.lire(
        this, [service, du, au, page] { return service->lister(du, au, page); },
        [this](PageVersements r) {
            lignes_ = std::move(r.lignes);
            total_ = r.total;
        },
        [this] { afficher(); });
}

void EcranVersements::afficher()
{
    periode_->setText(du_.isEmpty() || au_.isEmpty() ? traduire(QStringLiteral("Toutes les périodes")) : formaterMoment(du_) + QStringLiteral(" → ") + formaterMoment(au_));
    retirer_->setVisible(!du_.isEmpty() && !au_.isEmpty());
    const int pages = nombrePagesVersements(total_);
    pied_->setText(QString::number(total_) + traduire(QStringLiteral(" versement(s)  •  page ")) + QString::number(page_ + 1) + u'/'
                   + QString::number(pages));
    precedente_->setEnabled(page_ >= 1);
    suivante_->setEnabled(page_ + 1 < pages);
    if (lecture_.montrer(lecture_.etat().erreur || lignes_.isEmpty(), traduire(QStringLiteral("Aucun versement."))))
        return;
    auto* contenu = new QWidget;
    auto* lv = new QVBoxLayout(contenu);
    lv->setSpacing(0);
    const QString code = ContexteDevises::instance().deviseAffichee().code;
    const bool peutCrediter = aLeDroitCourant(QStringLiteral("versements.create"));
    for (int i = 0; i < lignes_.size(); ++i) {
        const VersementResume& x = lignes_[i];
        if (i > 0) {
            auto* trait = new QFrame;
            trait->setProperty("role", "separateurLigne");
            lv->addWidget(trait);
        }
        auto* ligne = new QWidget;
        ligne->setObjectName(QStringLiteral("versement_%1").arg(x.id));
        auto* h = new QHBoxLayout(ligne);
        h->setContentsMargins(12, 6, 12, 6);
        auto* textes = new QVBoxLayout;
        auto* titre = new QLabel(x.nomVendeur.value_or(QStringLiteral("—")) + QStringLiteral("  —  ")
                                 + formaterMontant(double(x.montant), x.dateVersement) + u' ' + code);
        definirRoleTexte(titre, "gras");
        const QString recu = x.guichet ? traduire(QStringLiteral("Guichet ")) + *x.guichet
                             : x.coffre ? traduire(QStringLiteral("Coffre ")) + *x.coffre : QStringLiteral("—");
        auto* sous = new QLabel(x.numero + QStringLiteral("  •  ") + formaterMoment(x.dateVersement) + traduire(QStringLiteral("  •  reçu par ")) + recu
                                + traduire(QStringLiteral("  •  saisi par ")) + x.nomCreateur);
        definirRoleTexte(sous, "secondaire");
        textes->addWidget(titre);
        textes->addWidget(sous);
        h->addLayout(textes, 1);
        if (!x.credite) {
            // The credit failed when it was recorded: it can be done again, never twice.
            auto* crediter = bouton(traduire(QStringLiteral("Créditer la caisse")), RoleBouton::Contour, [this, id = x.id] {
                auto service = service_;
                const MessagerToast messager = MessagerToast::depuisContexte(this);
                executerAsync(
                    this, [service, id] { return service->crediter(id); },
                    [this](const ResultatOperation& r) {
                        afficherResultat(r);
                        charger();
                    },
                    [this, messager](std::exception_ptr e) {
                        messager.afficher({texteErreur(e), messager.couleurErreur()});
                        charger();
                    });
            });
            crediter->setObjectName(QStringLiteral("crediter"));
            crediter->setEnabled(peutCrediter);
            h->addWidget(crediter);
        }
        lv->addWidget(ligne);
    }
    lv->addStretch(1);
    defile_->setWidget(contenu);
}

TableauExport EcranVersements::exporterVersements() const
{
    TableauExport t;
    t.titre = traduire(QStringLiteral("Versements"));
    t.entetes = {traduire(QStringLiteral("N°")), traduire(QStringLiteral("Date")), traduire(QStringLiteral("Vendeur")),
                 traduire(QStringLiteral("Montant")), traduire(QStringLiteral("Guichet")), traduire(QStringLiteral("Coffre")),
                 traduire(QStringLiteral("Créé par"))};
    for (const VersementResume& x : lignes_)
        t.lignes.append({x.numero, x.dateVersement, x.nomVendeur.value_or(QString()), x.montant, x.guichet.value_or(QString()),
                         x.coffre.value_or(QString()), x.nomCreateur});
    return t;
}

void EcranVersements::afficherResultat(const ResultatOperation& r)
{
    if (r.details.isEmpty())
        afficherMessage(this, r.message);
    else
        afficherMessage(this, r.message + u'\n' + r.details.join(u'\n'), true);
}

void EcranVersements::nouveauVersement()
{
    auto service = service_;
    const MessagerToast messager = MessagerToast::depuisContexte(this);
    executerAsync(
        this,
        [service] {
            Formulaire f;
            f.vendeurs = service->listerVendeurs();
            f.receveurs = service->listerReceveurs();
            return f;
        },
        [this](const Formulaire& f) { ouvrirFormulaire(f); },
        [messager](std::exception_ptr e) { messager.afficher({texteErreur(e), messager.couleurErreur()}); });
}

void EcranVersements::ouvrirFormulaire(const Formulaire& f)
{
    auto* dialogue = new DialogueSaisie(QStringLiteral("Nouveau versement"), 400, this);
    dialogue->setObjectName(QStringLiteral("dialogueVersement"));
    auto* choixVendeur = new ChoixSaisie(QStringLiteral("Vendeur *"), {}, std::nullopt);
    QComboBox* vendeur = choixVendeur->liste();
    vendeur->setObjectName(QStringLiteral("vendeur"));
    for (const auto& [id, nom] : f.vendeurs)
        vendeur->addItem(nom, id);
    vendeur->setCurrentIndex(f.vendeurs.size() == 1 ? 0 : -1);
    dialogue->ajouter(choixVendeur);
    if (vendeur->count() == 0)
        dialogue->ajouter(indicationListeVide(vendeur, QStringLiteral("Aucun vendeur"),
                                              QStringLiteral("Aucun vendeur actif : créez-en un dans Gestion des utilisateurs → Utilisateurs.")));
    // Named "Montant" as the service's refusals name it ("Le montant est obligatoire.").
    auto* champMontant = champSaisie(traduire(QStringLiteral("Montant versé (FCFA) *")).replace(QStringLiteral("FCFA"), ContexteDevises::instance().codeBase()),
                                     {}, {.numerique = true});
    QLineEdit* montant = champMontant->ligne();
    montant->setObjectName(QStringLiteral("montant"));
    declarerChamp(montant, {.nom = traduire(QStringLiteral("Montant")), .requis = true, .nature = NatureChamp::Decimal},
                  champMontant->message());
    dialogue->ajouter(champMontant);
    auto date = std::make_shared<QString>(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    auto* boutonDate = new QPushButton(iconeKit(IconeKit::Calendrier), traduire(QStringLiteral("Date : ")) + formaterMoment(*date));
    boutonDate->setObjectName(QStringLiteral("date"));
    definirRoleBouton(boutonDate, RoleBouton::Contour);
    connect(boutonDate, &QPushButton::clicked, dialogue, [dialogue, boutonDate, date] {
        QDateTime d = QDateTime::fromString(*date, QStringLiteral("yyyy-MM-dd HH:mm"));
        if (!d.isValid())
            d = QDateTime::currentDateTime();
        choisirJour(dialogue, traduire(QStringLiteral("Date")), d.date(), [boutonDate, date, d](const QDate& jour) {
            *date = QDateTime(jour, d.time()).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
            boutonDate->setText(traduire(QStringLiteral("Date : ")) + formaterMoment(*date));
        });
    });
    dialogue->ajouter(boutonDate);
    const QString siAucun = QStringLiteral("Aucun guichet ouvert ni coffre actif : voyez Trésorerie générale → Mon guichet ou Coffres.");
    auto* choixRecu = new ChoixSaisie(QStringLiteral("Reçu par *"), {}, std::nullopt);
    QComboBox* recu = choixRecu->liste();
    recu->setObjectName(QStringLiteral("recuPar"));
    for (const ReceveurVersement& g : f.receveurs.guichets)
        recu->addItem(traduire(QStringLiteral("Guichet ")) + g.nom, u'g' + QString::number(g.id));
    for (const ReceveurVersement& c : f.receveurs.coffres)
        recu->addItem(traduire(QStringLiteral("Coffre ")) + c.nom, u'c' + QString::number(c.id));
    recu->setCurrentIndex(recu->count() == 1 ? 0 : -1);
    if (const auto& propre = f.receveurs.propre)
        if (const int i = recu->findData((propre->estCoffre ? u'c' : u'g') + QString::number(propre->id)); i >= 0)
            recu->setCurrentIndex(i);
    dialogue->ajouter(choixRecu);
    if (recu->count() == 0)
        dialogue->ajouter(indicationListeVide(recu, QStringLiteral("Aucun guichet ni coffre"), siAucun));
    // The service's refusals that name no field are about the receiver.
    dialogue->definirChampRefus(recu);

    // Kept for the screen: a deposit recorded whose credit failed is shown once the dialog closed.
    auto resultat = std::make_shared<ResultatOperation>();
    auto service = service_;
    dialogue->ouvrirEnregistrement(
        [vendeur, montant, recu, date, service, resultat]() -> std::function<QString()> {
            const QString choix = recu->currentData().toString();
            std::optional<qint64> guichet, coffre;
            if (choix.startsWith(u'g'))
                guichet = choix.mid(1).toLongLong();
            else if (choix.startsWith(u'c'))
                coffre = choix.mid(1).toLongLong();
            const QVariant v = vendeur->currentData();
            const std::optional<qint64> idVendeur = v.isValid() ? std::optional(v.toLongLong()) : std::nullopt;
            return [=, texteMontant = montant->text(), texteDate = *date] {
                *resultat = service->enregistrer(coffre, texteDate, guichet, texteMontant, idVendeur);
                return resultat->details.isEmpty() ? resultat->message : QString();
            };
        },
        [this, resultat] {
            if (!resultat->details.isEmpty())
                afficherResultat(*resultat);
            charger();
        });
}
