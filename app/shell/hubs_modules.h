#pragma once

#include "core/session/utilisateur_connecte.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class QListWidget;
class QTabWidget;

// Position in `titres` (French, in tab order) of the tab title of the nearest
// PorteePage above `hub`, compared exactly; 0 without one or when it is absent.
int indexRouteCourante(const QWidget* hub, const QStringList& titres);

// A page of tabs: a strip of titles over the screen of the selected tab, or,
// without any tab, a centred refusal text. A tab's screen is built the first
// time its tab is shown.
class PageOnglets : public QWidget {
    Q_OBJECT
public:
    using Fabrique = std::function<QWidget*(QWidget* parent)>;
    struct Onglet {
        QString titre; // French
        Fabrique fabrique;
    };

    QStringList titres() const;
    int indexCourant() const;
    // The screen of a tab; none until the tab has been shown.
    QWidget* ecran(int index) const;
    QTabWidget* barreOnglets() const { return onglets_; }
    // The titles as a side list, shown instead of the strip when the tabs do not fit across.
    QListWidget* listeLaterale() const { return cote_; }
    // Empty when tabs are shown.
    const QString& texteRefus() const { return refus_; }

protected:
    struct Options {
        bool selonOngletPage = true; // first tab from the page scope, else always the first
        bool traduireTitres = false; // unused: tab titles are always translated
        QString refus;               // shown when no tab is left
    };
    explicit PageOnglets(QWidget* parent);
    void construire(QList<Onglet> onglets, const Options& options);
    void refuser(const QString& texte);

    // The logged-in user of the session (hubs are built under the shell only).
    static std::optional<UtilisateurConnecte> utilisateur();

private:
    void montrer(int index);

    QList<Onglet> liste_;
    QTabWidget* onglets_ = nullptr;
    QListWidget* cote_ = nullptr;
    QString refus_;
    void adapterDisposition();

protected:
    void resizeEvent(QResizeEvent* evenement) override;
};

// The 28 hubs, one per page key.
#define CORVELLE_HUB(Nom)                                                                                              \
    class Nom : public PageOnglets {                                                                                   \
    public:                                                                                                            \
        explicit Nom(QWidget* parent = nullptr);                                                                       \
    };

CORVELLE_HUB(HubJournal)
CORVELLE_HUB(HubBrouillard)
CORVELLE_HUB(HubBudgets)
CORVELLE_HUB(HubComptabilite)
CORVELLE_HUB(HubDepenses)
CORVELLE_HUB(HubBiensImmo)
CORVELLE_HUB(HubExploitationImmo)
CORVELLE_HUB(HubVentesImmo)
CORVELLE_HUB(HubParametres)
CORVELLE_HUB(HubReferentielsProduit)
CORVELLE_HUB(HubCentresCouts)
CORVELLE_HUB(HubObjectifs)
CORVELLE_HUB(HubProjets)
CORVELLE_HUB(HubConges)
CORVELLE_HUB(HubDeclarations)
CORVELLE_HUB(HubDeveloppementRh)
CORVELLE_HUB(HubElementsPaie)
CORVELLE_HUB(HubNotesFrais)
CORVELLE_HUB(HubParametragePaie)
CORVELLE_HUB(HubPresences)
CORVELLE_HUB(HubPilotageRh)
CORVELLE_HUB(HubRh)
CORVELLE_HUB(HubDemarques)
CORVELLE_HUB(HubMandatsInventaire)
CORVELLE_HUB(HubTarification)
CORVELLE_HUB(HubTresorerie)
CORVELLE_HUB(HubTresorerieGenerale)
CORVELLE_HUB(HubUtilisateurs)

#undef CORVELLE_HUB

// Page immo_dashboard: the real-estate dashboard with the module's tiles under its figures.
QWidget* creerTableauBordImmo(QWidget* parent);

// The settings tab "Scanner à distance": opens the remote-scanner settings dialog.
class TuileScannerDistant : public QWidget {
    Q_OBJECT
public:
    explicit TuileScannerDistant(QWidget* parent = nullptr);
    void ouvrirReglages();
};
