#include "realestate/ecrans/dialogue_location.h"

#include "core/valeurs/formats_affichage.h"
#include "core/valeurs/contexte_devises.h"
#include "core/donnees/dossier_fichiers.h"
#include "core/session/etat_session.h"
#include "core/donnees/executer_action.h"
#include "core/langue/traduction.h"
#include "kit/composants/boutons_confirmes.h"
#include "kit/composants/dialogue_saisie.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/pages_etat.h"
#include "kit/composants/pave_signature.h"
#include "realestate/ecrans/dialogue_documents_immo.h"
#include "realestate/ecrans/ecran_factures_immo.h"
#include "realestate/ecrans/outils_ecrans_immo.h"
#include "realestate/services/documents_immo.h"
#include "realestate/services/statuts_immo.h"
#include "kit/composants/boutons.h"
#include "kit/composants/listes_cartes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

const QString droitPaiements = QStringLiteral("immobilier.paiements.manage");
const QString droitGestionLocations = QStringLiteral("immobilier.locations.manage");

QString libelleModes()
{
    return QStringLiteral("Mode (") + modesPaiementImmo.join(QStringLiteral(" / ")) + u')';
}

} // namespace

DialogueLocation::DialogueLocation(qint64 locationId, QWidget* parent, BaseDonnees& base)
    : QDialog(parent), base_(base), id_(locationId), service_(base)
{
    setObjectName(QStringLiteral("dialogueLocation"));
    setModal(true);
    pile_ = cadreDialogueImmo(this, QSize(640, 460), zone_, actions_);
    charger();
}

void DialogueLocation::charger()
{
    executerAsync(
        this, [s = service_, id = id_]() mutable { return s.chargerDetail(id); },
        [this](const DetailLocation& d) {
            detail_ = d;
            afficher();
            Q_EMIT charge();
        },
        [this](std::exception_ptr e) {
            if (!detail_) {
                viderZone(zone_);
                zone_->addWidget(texteLigneImmo(traduire(QStringLiteral("Lecture impossible : ")) + texteBrutErreur(e)));
                pile_->setCurrentIndex(1);
            }
            Q_EMIT charge();
        });
}

QPushButton* DialogueLocation::boutonAction(const QString& libelle) const
{
    for (QPushButton* b : actions_->findChildren<QPushButton*>())
        if (b->text() == libelle)
            return b;
    return nullptr;
}

void DialogueLocation::executerEtRecharger(std::function<QString(ServiceLocations&)> action, std::function<void()> apres)
{
    executerAction(
        this, [s = service_, action]() mutable { return action(s); },
        [this, apres](bool ok) {
            charger();
            if (ok && apres)
                apres();
        });
}

QList<OptionChoix> DialogueLocation::optionsEcheances(bool toutes) const
{
    QList<PaireIdLibelle> p;
    for (const Ligne& e : detail_->echeances)
        if (toutes || e[u"statut"] != u"payee")
            p.append({lireEntier(e[u"id"]), QStringLiteral("n°") + e[u"numero_echeance"] + QStringLiteral(" — ") + formaterMoment(e[u"date_echeance"])
                                                + QStringLiteral(" — ") + formaterMontant(lireDecimal(e[u"montant"])) + QStringLiteral(" (")
                                                + libelleTraduit(statutsEcheance(), e[u"statut"]) + u')'});
    return versOptions(p);
}

void DialogueLocation::afficher()
{
    const DetailLocation& d = *detail_;
    const Ligne& l = d.location;
    const bool actif = l[u"statut"] == u"actif";
    setWindowTitle(l[u"numero_contrat"] + QStringLiteral(" — ") + libelleTraduit(statutsLocation(), l[u"statut"]));
    viderZone(zone_);
    QString tete = l[u"cnom"] + QStringLiteral(" • ") + l[u"bnom"];
    if (!l[u"dnom"].trimmed().isEmpty())
        tete += QStringLiteral(" • ") + traduire(QStringLiteral("chauffeur ")) + l[u"dnom"].trimmed();
    zone_->addWidget(texteLigneImmo(tete, true));
    zone_->addWidget(texteLigneImmo(formaterMoment(l[u"date_debut"]) + QStringLiteral(" → ") + (l.estNul(u"date_fin") ? traduire(QStringLiteral("durée indéterminée")) : formaterMoment(l[u"date_fin"]))
                                + traduire(QStringLiteral(" • échéance le ")) + l[u"jour_echeance"] + traduire(QStringLiteral(" • loyer "))
                                + formaterMontant(lireDecimal(l[u"loyer_mensuel"])) + traduire(QStringLiteral(" + charges "))
                                + formaterMontant(lireDecimal(l[u"charges_mensuelles"]))));
    QString caution = traduire(QStringLiteral("Caution : ")) + formaterMontant(lireDecimal(l[u"depot_garantie_montant"]))
        + traduire(QStringLiteral(" prévue, ")) + formaterMontant(d.cautionEncaissee) + traduire(QStringLiteral(" encaissée"));
    if (!l.estNul(u"depot_garantie_restitue"))
        caution += QStringLiteral(", ") + formaterMontant(lireDecimal(l[u"depot_garantie_restitue"])) + traduire(QStringLiteral(" restituée"));
    if (!l[u"depot_garantie_retenue_motif"].isEmpty())
        caution += traduire(QStringLiteral(" (retenue : ")) + l[u"depot_garantie_retenue_motif"] + u')';
    zone_->addWidget(texteLigneImmo(caution));
    if (d.profilClient) {
        const Ligne& p = *d.profilClient;
        auto* profil = texteLigneImmo(traduire(QStringLiteral("Client : score de solvabilité "))
                                  + (p.estNul(u"score_solvabilite") ? QStringLiteral("—") : p[u"score_solvabilite"])
                                  + traduire(QStringLiteral(", catégorie tarifaire "))
                                  + (p.estNul(u"categorie_tarifaire") ? QStringLiteral("—") : p[u"categorie_tarifaire"]));
        profil->setObjectName(QStringLiteral("profilClient"));
        zone_->addWidget(profil);
    }
    if (d.contrat)
        zone_->addWidget(texteLigneImmo(traduire(QStringLiteral("Contrat ")) + (*d.contrat)[u"reference"] + traduire(QStringLiteral(" — signature : "))
                                    + libelleTraduit(statutsSignatureContrat(), (*d.contrat)[u"statut_signature"])));
    zone_->addWidget(separateurImmo());
    zone_->addWidget(texteLigneImmo(traduire(QStringLiteral("Échéancier")), true));
    for (const Ligne& e : d.echeances)
        zone_->addWidget(texteLigneImmo(QStringLiteral("n°") + e[u"numero_echeance"] + QStringLiteral(" — ") + formaterMoment(e[u"date_echeance"]) + QStringLiteral(" — ")
                                    + formaterMontant(lireDecimal(e[u"montant"])) + traduire(QStringLiteral(" (payé "))
                                    + formaterMontant(lireDecimal(e[u"montant_paye"])) + QStringLiteral(") — ")
                                    + libelleTraduit(statutsEcheance(), e[u"statut"])));
    zone_->addWidget(separateurImmo());
    zone_->addWidget(texteLigneImmo(traduire(QStringLiteral("Paiements")), true));
    for (const Ligne& p : d.paiements) {
        QString t = textePaiementImmo(p);
        if (p[u"type"] == u"avance")
            t += traduire(QStringLiteral(" — solde ")) + formaterMontant(lireDecimal(p[u"montant"]) - lireDecimal(p[u"utilise"]));
        zone_->addWidget(texteLigneImmo(t));
    }
    zone_->addWidget(separateurImmo());
    zone_->addWidget(texteLigneImmo(traduire(QStringLiteral("États des lieux")), true));
    for (const Ligne& e : d.etatsDesLieux) {
        const qint64 id = lireEntier(e[u"id"]);
        zone_->addWidget(ligneReglage(nullptr, libelleTraduit(typesEtatDesLieux(), e[u"type"]) + traduire(QStringLiteral(" du ")) + formaterMoment(e[u"date_etat"])
                                                   + QStringLiteral(" — ") + libelleTraduit(statutsEtatDesLieux(), e[u"statut"]), QString(),
                                      {bouton(QStringLiteral("Ouvrir"), RoleBouton::Texte, [this, id] { ouvrirEtatDesLieux(id); })}));
    }
    zone_->addStretch();
    pile_->setCurrentIndex(1);

    // Actions: shown always (some only with a contract), enabled by status and rights.
    delete actions_->layout();
    qDeleteAll(actions_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    auto* barre = new QHBoxLayout(actions_);
    barre->setContentsMargins(0, 0, 0, 0);
    auto ajouter = [&](QPushButton* b, bool actifBouton) {
        b->setParent(actions_);
        b->setEnabled(actifBouton);
        barre->addWidget(b);
        return b;
    };
    const bool paiements = aLeDroitCourant(droitPaiements), gestion = aLeDroitCourant(droitGestionLocations);
    ajouter(bouton(QStringLiteral("Encaisser un loyer"), RoleBouton::Plein, [this] { encaisserLoyer(); }), actif && paiements);
    ajouter(bouton(QStringLiteral("Caution"), RoleBouton::Contour, [this] { encaisserCautionOuAvance(true); }), actif && paiements);
    ajouter(bouton(QStringLiteral("Avance"), RoleBouton::Contour, [this] { encaisserCautionOuAvance(false); }), actif && paiements);
    ajouter(bouton(QStringLiteral("Affecter une avance"), RoleBouton::Contour, [this] { affecterAvance(); }), paiements);
    ajouter(bouton(QStringLiteral("Facturer"), RoleBouton::Contour, [this] { facturer(); }),
            aLeDroitCourant(QStringLiteral("immobilier.factures.manage")));
    ajouter(bouton(QStringLiteral("État des lieux"), RoleBouton::Contour, [this] { nouvelEtatDesLieux(); }), gestion);
    if (d.contrat) {
        auto* contrat = ajouter(bouton(QStringLiteral("Contrat"), RoleBouton::Contour, {}), gestion);
        contrat->setToolTip(traduire(QStringLiteral("Statut du contrat")));
        auto* menu = new QMenu(contrat);
        for (const auto& [statut, libelle] : QList<QPair<QString, QString>>{
                 {"genere", "Contrat : généré"}, {"envoye", "Contrat : envoyé"}, {"signe", "Contrat : signé"}})
            menu->addAction(libelle, this, [this, statut] { changerStatutContrat(statut); });
        contrat->setMenu(menu);
    }
    ajouter(bouton(QStringLiteral("Documents"), RoleBouton::Contour,
                   [this, numero = l[u"numero_contrat"]] { ouvrirDocumentsImmo(this, QStringLiteral("location"), numero, id_); }),
            true);
    if (d.contrat)
        ajouter(bouton(QStringLiteral("Signer"), RoleBouton::Contour, [this] { signerContrat(); }), gestion);
    ajouter(bouton(QStringLiteral("Catégorie client"), RoleBouton::Contour, [this] { changerCategorie(); }), gestion);
    auto* resiliation = new BoutonTexteConfirme(QStringLiteral("Résilier"), [this] { resilier(); });
    resiliation->setEnabled(actif && aLeDroitCourant(QStringLiteral("immobilier.locations.manage|immobilier.locations.resilier")));
    resiliation->setParent(actions_);
    barre->addWidget(resiliation);
    barre->addStretch();
    ajouter(bouton(QStringLiteral("Fermer"), RoleBouton::Texte, [this] { accept(); }), true);
}

void DialogueLocation::encaisserLoyer()
{
    if (!detail_)
        return;
    const auto r = ouvrirFormulaire(this, QStringLiteral("Encaisser un loyer"),
                                    {champChoix("ech", "Échéance", optionsEcheances(false)),
                                     champTexte("mode", libelleModes(), QStringLiteral("especes"), true),
                                     champTexte("montant", "Montant", QString(), true), champTexte("ref", "Référence")});
    if (!r)
        return;
    auto recu = std::make_shared<qint64>(0);
    executerEtRecharger(
        [id = id_, ech = valeurId(*r, "ech"), mode = valeurTexte(*r, "mode").trimmed(), m = lireDecimalSaisi(valeurTexte(*r, "montant")),
         ref = r->value("ref"), recu](ServiceLocations& s) {
            const auto [message, document] = s.encaisserEcheance(id, ech, mode, ref, m);
            *recu = document;
            return message;
        },
        [this, recu] { imprimerFactureImmo(this, *recu, base_); });
}

void DialogueLocation::encaisserCautionOuAvance(bool caution)
{
    const auto r = ouvrirFormulaire(this, caution ? QStringLiteral("Encaisser la caution") : QStringLiteral("Verser une avance"),
                                    {champTexte("mode", libelleModes(), QStringLiteral("especes"), true),
                                     champTexte("montant", "Montant", QString(), true), champTexte("ref", "Référence")});
    if (!r)
        return;
    executerEtRecharger([id = id_, caution, mode = valeurTexte(*r, "mode").trimmed(), m = lireDecimalSaisi(valeurTexte(*r, "montant")),
                         ref = r->value("ref")](ServiceLocations& s) {
        return caution ? s.encaisserCaution(id, mode, ref, m) : s.verserAvance(id, mode, ref, m);
    });
}

void DialogueLocation::affecterAvance()
{
    if (!detail_)
        return;
    QList<PaireIdLibelle> avances;
    for (const Ligne& p : detail_->paiements) {
        const double solde = lireDecimal(p[u"montant"]) - lireDecimal(p[u"utilise"]);
        if (p[u"type"] == u"avance" && solde >= 0.005)
            avances.append({lireEntier(p[u"id"]), formaterMoment(p[u"date_paiement"]) + QStringLiteral(" — solde ") + formaterMontant(solde)});
    }
    if (avances.isEmpty()) {
        afficherMessage(this, traduire(QStringLiteral("Aucune avance avec un solde disponible.")));
        return;
    }
    const auto r = ouvrirFormulaire(this, QStringLiteral("Affecter une avance"),
                                    {champChoix("av", "Avance", versOptions(avances), {}, true),
                                     champChoix("ech", "Échéance", optionsEcheances(false), {}, true),
                                     champTexte("montant", "Montant affecté", QString(), true), champTexte("notes", "Notes")});
    if (!r || !valeurId(*r, "av"))
        return;
    executerEtRecharger([id = id_, av = *valeurId(*r, "av"), ech = valeurId(*r, "ech"), m = lireDecimalSaisi(valeurTexte(*r, "montant")),
                         notes = r->value("notes")](ServiceLocations& s) {
        return s.affecterAvance(id, av, ech, notes, m);
    });
}

void DialogueLocation::facturer()
{
    if (!detail_)
        return;
    const auto r = ouvrirFormulaire(this, QStringLiteral("Facturer"),
                                    {champTexte("type", "Type (facture / recu)", QStringLiteral("facture"), true),
                                     champChoix("ech", "Échéance", optionsEcheances(true)),
                                     champTexte("montant", "Montant (si aucune échéance)")});
    if (!r)
        return;
    const QString texteMontant = valeurTexte(*r, "montant");
    const std::optional<double> montant = texteMontant.trimmed().isEmpty() ? std::nullopt : std::optional<double>(lireDecimalSaisi(texteMontant));
    auto document = std::make_shared<qint64>(0);
    executerEtRecharger(
        [id = id_, type = valeurTexte(*r, "type").trimmed(), ech = valeurId(*r, "ech"), montant, document](ServiceLocations& s) {
            *document = s.facturerLocation(id, type, ech, montant);
            return QStringLiteral("Document généré.");
        },
        [this, document] { imprimerFactureImmo(this, *document, base_); });
}

void DialogueLocation::nouvelEtatDesLieux()
{
    const auto r = ouvrirFormulaire(this, QStringLiteral("Nouvel état des lieux"),
                                    {champTexte("type", "Type (entree / sortie)", QStringLiteral("entree"), true),
                                     champDate("date", "Date (vide = aujourd'hui)"),
                                     champTexte("notes", "Notes générales", QString(), false, 2)});
    if (!r)
        return;
    auto cree = std::make_shared<qint64>(0);
    executerEtRecharger(
        [id = id_, type = valeurTexte(*r, "type").trimmed(), date = r->value("date"), notes = r->value("notes"),
         cree](ServiceLocations& s) {
            *cree = s.creerEtatDesLieux(id, type, date, notes);
            return QStringLiteral("État des lieux créé (brouillon) : ajoutez maintenant les pièces.");
        },
        [this, cree] { ouvrirEtatDesLieux(*cree); });
}

void DialogueLocation::ouvrirEtatDesLieux(qint64 id)
{
    DialogueEtatDesLieux d(id, aLeDroitCourant(droitGestionLocations), this, base_);
    d.exec();
}

void DialogueLocation::changerStatutContrat(const QString& statut)
{
    executerEtRecharger([id = id_, statut](ServiceLocations& s) { return s.changerStatutSignature(id, statut); });
}

void DialogueLocation::signerContrat()
{
    QPointer<DialogueLocation> garde(this);
    demanderSignature(this, [garde](std::optional<QString> png) {
        if (!garde || !png)
            return;
        executerAction(
            garde.data(),
            [&base = garde->base_, id = garde->id_, png = *png]() {
                return ServiceDocumentsImmo(base, dossierFichiers()).signerContratLocation(id, png);
            },
            [garde](bool) {
                if (garde)
                    garde->charger();
            });
    });
}

void DialogueLocation::changerCategorie()
{
    const QString courante = detail_ && detail_->profilClient ? (*detail_->profilClient)[u"categorie_tarifaire"] : QString();
    const auto r = ouvrirFormulaire(this, QStringLiteral("Catégorie tarifaire du client"), {champTexte("c", "Catégorie (vide = aucune)", courante)});
    if (!r)
        return;
    executerEtRecharger([id = id_, c = r->value("c")](ServiceLocations& s) { return s.changerCategorieTarifaire(id, c); });
}

void DialogueLocation::resilier()
{
    const auto r = ouvrirFormulaire(this, QStringLiteral("Résilier la location"),
                                    {champTexte("motif", "Motif de résiliation", QString(), true, 2),
                                     champTexte("depot", "Caution restituée (vide = en totalité)"), champTexte("retenue", "Motif de la retenue")});
    if (!r)
        return;
    const QString depot = valeurTexte(*r, "depot");
    const std::optional<double> restitue = depot.trimmed().isEmpty() ? std::nullopt : std::optional<double>(lireDecimalSaisi(depot));
    executerEtRecharger([id = id_, motif = valeurTexte(*r, "motif"), restitue, retenue = r->value("retenue")](ServiceLocations& s) {
        return s.resilierLocation(id, motif, restitue, retenue);
    });
}

// --- DialogueEtatDesLieux

DialogueEtatDesLieux::DialogueEtatDesLieux(qint64 id, bool edition, QWidget* parent, BaseDonnees& base)
    : QDialog(parent), id_(id), edition_(edition), service_(base)
{
    setObjectName(QStringLiteral("dialogueEtatDesLieux"));
    setModal(true);
    auto* colonne = new QVBoxLayout(this);
    auto* corps = new QWidget(this);
    corps->setMinimumSize(520, 360);
    pile_ = new QStackedLayout(corps);
    pile_->addWidget(creerPageAttente(corps));
    auto* contenu = new QWidget(corps);
    zone_ = new QVBoxLayout(contenu);
    pile_->addWidget(contenu);
    colonne->addWidget(corps);
    charger();
}

void DialogueEtatDesLieux::charger()
{
    executerAsync(
        this, [s = service_, id = id_]() mutable { return s.chargerEtatDesLieux(id); },
        [this](const std::pair<Ligne, Lignes>& e) {
            etat_ = e;
            afficher();
            Q_EMIT charge();
        },
        [this](std::exception_ptr e) {
            afficherMessage(this, texteErreur(e), true);
            Q_EMIT charge();
        });
}

void DialogueEtatDesLieux::executerEtRecharger(std::function<QString(ServiceLocations&)> action)
{
    executerAction(
        this, [s = service_, action]() mutable { return action(s); }, [this](bool) { charger(); });
}

void DialogueEtatDesLieux::afficher()
{
    const auto& [e, lignes] = *etat_;
    const bool brouillon = e[u"statut"] == u"brouillon";
    setWindowTitle(traduire(QStringLiteral("État des lieux (")) + libelleTraduit(typesEtatDesLieux(), e[u"type"]) + traduire(QStringLiteral(") du "))
                   + formaterMoment(e[u"date_etat"]) + QStringLiteral(" — ") + libelleTraduit(statutsEtatDesLieux(), e[u"statut"]));
    viderZone(zone_);
    if (!e[u"notes_generales"].isEmpty())
        zone_->addWidget(texteLigneImmo(e[u"notes_generales"]));
    zone_->addWidget(carteListe(int(lignes.size()),
                                [this, lignes, brouillon](int i) -> QWidget* {
                                    const Ligne& l = lignes.at(i);
                                    QList<QWidget*> actions;
                                    if (brouillon) {
                                        const qint64 id = lireEntier(l[u"id"]);
                                        auto* sup = boutonIcone(iconeKit(IconeKit::Supprimer, couleurErreur()), traduire(QStringLiteral("Supprimer")),
                                                                [this, id] { executerEtRecharger([id](ServiceLocations& s) { return s.supprimerLigneEtatDesLieux(id); }); });
                                        sup->setObjectName(QStringLiteral("supprimerLigne"));
                                        sup->setEnabled(edition_);
                                        actions << sup;
                                    }
                                    const QList<QPair<QString, QString>> etats{{"bon", "Bon"}, {"moyen", "Moyen"}, {"mauvais", "Mauvais"}, {"hors_service", "Hors service"}};
                                    QString libelle = l[u"etat"];
                                    for (const auto& [v, t] : etats)
                                        if (v == libelle)
                                            libelle = t;
                                    return ligneReglage(nullptr, l[u"piece"] + QStringLiteral(" — ") + l[u"element"] + QStringLiteral(" : ") + libelle,
                                                        l[u"observations"], actions);
                                },
                                traduire(QStringLiteral("Aucune ligne.")), 40),
                     1);
    auto* boutons = new QWidget();
    auto* barre = new QHBoxLayout(boutons);
    barre->setContentsMargins(0, 0, 0, 0);
    barre->addStretch();
    if (brouillon) {
        auto* ajout = bouton(QStringLiteral("Ajouter une ligne"), RoleBouton::Contour, [this] { ajouterLigne(); });
        ajout->setEnabled(edition_);
        auto* valider = bouton(QStringLiteral("Valider"), RoleBouton::Plein,
                               [this] { executerEtRecharger([id = id_](ServiceLocations& s) { return s.validerEtatDesLieux(id); }); });
        valider->setEnabled(edition_);
        barre->addWidget(ajout);
        barre->addWidget(valider);
    }
    barre->addWidget(bouton(QStringLiteral("Fermer"), RoleBouton::Texte, [this] { accept(); }));
    zone_->addWidget(boutons);
    pile_->setCurrentIndex(1);
}

void DialogueEtatDesLieux::ajouterLigne()
{
    const auto r = ouvrirFormulaire(this, QStringLiteral("Ajouter une ligne"),
                                    {champTexte("piece", "Pièce", QString(), true), champTexte("element", "Élément", QString(), true),
                                     champTexte("etat", "État (bon / moyen / mauvais / hors_service)", QStringLiteral("bon"), true),
                                     champTexte("obs", "Observations")});
    if (!r)
        return;
    executerEtRecharger([id = id_, piece = valeurTexte(*r, "piece"), element = valeurTexte(*r, "element"),
                         etat = valeurTexte(*r, "etat").trimmed(), obs = r->value("obs")](ServiceLocations& s) {
        return s.ajouterLigneEtatDesLieux(id, element, etat, obs, piece);
    });
}
