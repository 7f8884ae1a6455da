#pragma once

#include "accounting/services/service_tableau_bord_comptable.h"
#include "kit/composants/icones_kit.h"
#include "kit/documents/tableau_export.h"
#include "kit/composants/onglet_parametres.h"

#include <functional>

// The figures of the dashboard as a two-column table.
TableauExport exporterTableauBordComptable(const DonneesTableauBordComptable& donnees);

// The tab "Tableau de bord": the current year's tiles, six months of sales,
// the split of charges and products, the latest lines and the quick accesses
// (the block is made by the shell, which knows the pages).
class EcranTableauBordComptable : public OngletParametres {
    Q_OBJECT
public:
    explicit EcranTableauBordComptable(BaseDonnees& base, std::function<QWidget*()> accesRapide = {},
                                       QWidget* parent = nullptr);

    const DonneesTableauBordComptable& donnees() const { return donnees_; }

    static QWidget* tuileIndicateur(IconeKit icone, const QString& titre, const QString& valeur, const QColor& accent,
                                    const QString& secondeLigne = {});
    static QWidget* graphiqueVentes(const DonneesTableauBordComptable& donnees);
    static QWidget* repartition(const DonneesTableauBordComptable& donnees);

protected:
    QWidget* construireContenu() override;

private:
    ServiceTableauBordComptable service_;
    std::function<QWidget*()> accesRapide_;
    DonneesTableauBordComptable donnees_;
};
