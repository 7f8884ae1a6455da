#pragma once

#include "restaurant/services/service_tables.h"
#include "kit/composants/onglet_parametres.h"

#include <QPointer>
#include <atomic>

class StockageSecurise;
class QPushButton;

// The page "tables": the dining-room tables or their bin, tablets and devices, QR sheets.
class EcranTables : public OngletParametres {
    Q_OBJECT
public:
    explicit EcranTables(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance(),
                         StockageSecurise* stockage = nullptr);

    bool corbeille() const { return corbeille_; }
    void afficherCorbeille(bool corbeille);
    const QList<TableRestaurant>& tables() const { return tables_; }
    // Opens the form; a refused save opens it again with what was typed.
    void ouvrirFormulaireTable(std::optional<FicheTable> fiche);
    void ouvrirQrTables(bool unique);

protected:
    QWidget* construireContenu() override;

private:
    QWidget* ligneTable(const TableRestaurant& t);
    void lancerAction(std::function<QString()> action);
    void modifierTable(qint64 id);
    void enregistrerFiche(const FicheTable& fiche);
    void supprimerTable(const TableRestaurant& t);
    void supprimerDefinitivementTable(const TableRestaurant& t);
    void afficherHistorique(const TableRestaurant& t);
    void demanderTexte(const QString& titre, const QString& initial, std::function<void(const QString&)> suite);
    void modifierLimiteTablettes();

    ServiceTables service_;
    StockageSecurise* stockage_;
    QList<TableRestaurant> tables_;
    std::atomic<bool> corbeille_{false}; // read by the load on its worker thread
    std::optional<qint64> limiteTablettes_;
    bool tableServiceExiste_ = false;
};

// The table form: fields copied into the card when "Enregistrer" closes it.
void ouvrirFormulaireTableDialogue(QWidget* parent, const FicheTable& fiche, bool servicePermis,
                                   std::function<void(const FicheTable&)> enregistrer);
