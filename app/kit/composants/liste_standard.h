#pragma once

#include "kit/composants/filtre_lignes.h"
#include "kit/documents/tableau_export.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <any>
#include <functional>
#include <optional>

class BarreFiltre;
class BarreOutilsTableau;
class BoutonExport;
class ListePaginee;
class QFrame;
class QHBoxLayout;
class QLabel;
class QProgressBar;
class QStackedWidget;
class QToolButton;

// What a column's cells hold: shown formatted, filtered and exported as held.
enum class NatureColonne {
    Texte,   // as held
    Montant, // a base amount, shown in the display currency at the rates of the row's date
    Date,    // an ISO date or moment, shown as the interface language writes dates
    MontantAvecCode, // as Montant, followed by a blank and the display currency's code
};

// A column of a standard list.
struct ColonneListe {
    QString titre;                             // French; shown translated
    int largeur = 1;                           // share of the row's width
    Qt::Alignment alignement = Qt::AlignLeft;  // Qt::AlignRight for amounts
    bool numerique = false;                    // exported as a number when the cell reads as one
    NatureColonne nature = NatureColonne::Texte;
    QHash<QString, QString> libelles{};        // stored code → French label (shown translated); others as held
};

// A cell as the column shows it; an amount is converted at the rates of
// `date` (the row's, see dateLigne), today's without one.
QString texteCellule(const ColonneListe& colonne, const QString& cellule, const QString& date = {});
// The row's date: the cell of its first date column, else none.
QString dateLigne(const QList<ColonneListe>& colonnes, const QStringList& cellules);

// A row: the record's key for the actions, and the texts shown, filtered and exported.
struct LigneListe {
    QVariant cle;
    QStringList cellules;
};

// What one load hands to the UI thread: its rows, their cells prepared for the
// filter, and what the screen keeps of what it read (its page), owned by that load alone.
struct ChargementListe {
    QList<LigneListe> lignes;
    std::any donnees;
    std::optional<CellulesPreparees> preparees;
};

// The list screen pattern: toolbar (filter bar, the screen's filters, export
// menu, refresh, the screen's actions), then the columns' header and the
// paged rows. Rows are loaded off the UI thread by the screen's loader and
// filtered in memory at every rebuild, over their cells prepared once.
class ListeStandard : public QWidget {
    Q_OBJECT
public:
    // Runs on a worker thread: database calls only, no widget.
    using Chargeur = std::function<QList<LigneListe>()>;
    // The buttons at the end of one row (often confirming icon buttons).
    using ActionsLigne = std::function<QList<QWidget*>(const LigneListe&)>;

    ListeStandard(const QString& titre, const QList<ColonneListe>& colonnes, const QString& indicationFiltre,
                  QWidget* parent = nullptr);

    void definirChargeur(Chargeur chargeur);
    // The one list loader of a screen that keeps what it read: `lire` and
    // `lignes` run on a worker thread; `appliquer` then gets the page of the
    // latest load, on the UI thread, after the rows are shown and before
    // `chargee`. Each load reads into its own page and hands it over once.
    template <class Page>
    void definirChargeurPage(std::function<Page()> lire, std::function<QList<LigneListe>(const Page&)> lignes,
                             std::function<void(Page&)> appliquer)
    {
        chargeur_ = [lire = std::move(lire), lignes = std::move(lignes)] {
            Page page = lire();
            QList<LigneListe> l = lignes(page);
            return ChargementListe{std::move(l), std::any(std::move(page)), {}};
        };
        recu_ = [appliquer = std::move(appliquer)](std::any& donnees) { appliquer(*std::any_cast<Page>(&donnees)); };
    }
    void definirTaillePage(int taille);
    void definirActionsLigne(ActionsLigne actions);
    // Double click on a row.
    void definirActivation(std::function<void(const LigneListe&)> activation);
    // A screen's own narrowing (status chips…), applied before the filter bar's query.
    void definirPredicat(std::function<bool(const LigneListe&)> predicat);
    // Subtitle of the exported documents (period, store…).
    void definirSousTitreExport(const QString& sousTitre);
    // The filter bar's text is a server search: the rows are not filtered
    // again in memory, and rechercheDemandee follows a change after `pauseMs`
    // of quiet (the screen then sets its loader with the text and reloads).
    void definirRechercheServeur(int pauseMs = 300);
    // Shown, translated, when there are no rows at all (default "Aucune donnée.").
    void definirTexteVide(const QString& francais);

    // Left group, after the filter bar.
    void ajouterFiltre(QWidget* element);
    // Right group, after the export menu and the refresh button.
    void ajouterAction(QWidget* element);

    // Loads again (the rows on screen stay until the new ones arrive).
    void recharger();
    // Filters and shows the rows held.
    void reconstruire();
    // Rows given directly, without a loader.
    void definirLignes(const QList<LigneListe>& lignes);

    const QList<LigneListe>& lignes() const { return lignes_; }
    const QList<LigneListe>& lignesAffichees() const { return affichees_; }
    bool chargementEnCours() const { return generationEnCours_ != 0; }
    QString messageAffiche() const;
    QStringList titresAffiches() const;
    // What the cells of shown row `ligne` display: labels, amounts and dates as the columns write them.
    QStringList textesAffiches(qsizetype ligne) const;
    TableauExport tableauExport() const;

    BarreFiltre* barreFiltre() const { return filtre_; }
    BarreOutilsTableau* barreOutils() const { return barre_; }
    ListePaginee* liste() const { return liste_; }
    BoutonExport* boutonExport() const { return export_; }

Q_SIGNALS:
    void chargee();
    void echecChargement(const QString& message);
    void rechercheDemandee();

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    QWidget* construireLigne(int index);
    void ajusterColonneActions();
    void afficherMessage(const QString& message, bool erreur);

    QString titre_;
    QString sousTitre_;
    QString texteVide_ = QStringLiteral("Aucune donnée.");
    QList<ColonneListe> colonnes_;
    std::function<ChargementListe()> chargeur_;
    std::function<void(std::any&)> recu_;
    ActionsLigne actionsLigne_;
    std::function<void(const LigneListe&)> activation_;
    std::function<bool(const LigneListe&)> predicat_;
    int taillePage_ = 20;
    QList<LigneListe> lignes_;
    // lignes_' cells prepared for the filter: by the load on its worker, or at
    // the first query after rows given directly.
    std::optional<CellulesPreparees> preparees_;
    QList<LigneListe> affichees_;
    // Each column's share of the row, from its title and the texts it shows.
    QList<int> parts_;
    void calculerParts();
    quint64 generation_ = 0;
    quint64 generationEnCours_ = 0;
    bool chargeeUneFois_ = false;
    bool rechercheServeur_ = false;
    QString erreur_;

    BarreFiltre* filtre_;
    BarreOutilsTableau* barre_;
    BoutonExport* export_;
    QToolButton* actualiser_;
    QProgressBar* progression_;
    QFrame* entete_;
    QHBoxLayout* ligneEntete_;
    QWidget* placeActionsEntete_;
    QStackedWidget* pile_;
    ListePaginee* liste_;
    QLabel* message_;
    QList<QPointer<QWidget>> actionsPage_;
};
