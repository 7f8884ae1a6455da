#pragma once

#include "core/donnees/lecture_async.h"

#include "catalogue/services/service_etiquettes.h"
#include "kit/composants/dialogue_alerte.h"

#include <QSet>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

// The page "etiquettes": active products with their label settings, ticked and printed on an A4 sheet or a roll.
class EcranEtiquettes : public QWidget {
    Q_OBJECT
public:
    explicit EcranEtiquettes(QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());

    void chargerEtiquettesProduits();
    const QList<ProduitEtiquette>& produits() const { return produits_; }
    const QSet<qint64>& selection() const { return selection_; }
    void basculerSelection(qint64 id, bool coche);
    void toutSelectionner(bool coche);
    bool chargement() const { return lecture_.enCours; }
    QLineEdit* champRecherche() const { return recherche_; }
    // Opens the preview of the ticked products once built; false (with the
    // refusal shown) when none is ticked.
    bool ouvrirImpressionEtiquettes(bool rouleau);
    void genererCodeBarresEtiquette(const ProduitEtiquette& p);
    DialogueAlerte* gererEtiquettesProduits(const ProduitEtiquette& p);

Q_SIGNALS:
    void charge();

private:
    void afficher();

    BaseDonnees& base_;
    ServiceEtiquettes service_;
    QList<ProduitEtiquette> produits_;
    QSet<qint64> selection_;
    QString devise_ = QStringLiteral("FCFA");
    EtatLecture lecture_;
    bool configurer_ = false;
    bool imprimer_ = false;

    QLineEdit* recherche_ = nullptr;
    QCheckBox* tout_ = nullptr;
    QPushButton* a4_ = nullptr;
    QPushButton* thermique_ = nullptr;
    QStackedWidget* pile_ = nullptr;
    QLabel* message_ = nullptr;
    QVBoxLayout* colonneLignes_ = nullptr;
};

// The print preview of a label document, printed under the name "etiquettes.pdf".
class ApercuEtiquettes : public DialogueAlerte {
    Q_OBJECT
public:
    ApercuEtiquettes(QWidget* parent, const QString& titre, QByteArray pdf,
                     const QString& nomDocument = QStringLiteral("etiquettes.pdf"));
    ~ApercuEtiquettes() override;
    const QByteArray& pdf() const { return pdf_; }
    int pages() const;

private:
    void imprimer();
    QByteArray pdf_;
    QString nomDocument_;
    class QBuffer* tampon_;
    class QPdfDocument* document_;
    class QPdfView* vue_;
};
