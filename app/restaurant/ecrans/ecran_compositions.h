#pragma once

#include "kit/composants/lecture_ecran.h"
#include "restaurant/ecrans/outils_ecrans_resto.h"
#include "restaurant/services/service_compositions.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QToolButton;

// Typed number: trimmed, spaces removed, "," read as "."; 0 when not a number.
double lireNombreSaisi(const QString& texte);

// The components of one dish or menu, their cost and the sale price.
class DialogueComposition : public QDialog {
    Q_OBJECT
public:
    DialogueComposition(qint64 produitId, const QString& type, ServiceCompositions service, QWidget* parent = nullptr);

    void charger();
    void executer(std::function<QString()> action);
    const std::optional<FicheComposition>& fiche() const { return fiche_; }
    const std::optional<QString>& message() const { return message_; }
    bool occupe() const { return occupe_; }
    bool edition() const { return edition_; }
    int chargementsTermines() const { return charges_; }

private:
    void afficher();

    qint64 produitId_;
    QString type_;
    ServiceCompositions service_;
    bool edition_ = false;
    bool creation_ = false; // adding and computing the cost: create or edit
    std::optional<FicheComposition> fiche_;
    std::optional<QString> message_;
    bool occupe_ = false;
    int charges_ = 0;
    QList<ComposantDisponible> disponibles_;
    QString recherche_;
    QString prix_;
    QString quantite_ = QStringLiteral("1");
    QWidget* corps_ = nullptr;
};

// The pages "plats" and "menus": composed products of one type.
class EcranCompositions : public QWidget {
    Q_OBJECT
public:
    EcranCompositions(const QString& type, QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());

    void recharger();
    void composer();
    DialogueComposition* ouvrirComposition(qint64 produitId);
    void changerPage(int delta);
    // Writes the CSV template into the Downloads folder.
    void exporterModele(bool preRempli);
    // Asks, then imports the XLSX or CSV file and shows the result.
    void importerFichier(const QString& chemin);
    const QList<ProduitCompose>& lignes() const { return lignes_; }
    bool chargement() const { return lecture_.enCours(); }
    int chargementsTermines() const { return charges_; }
    const std::optional<QString>& erreur() const { return lecture_.etat().erreur; }

Q_SIGNALS:
    void choixOuvert(QDialog* dialogue);
    void modeleEcrit(const QString& chemin);
    void resultatImport(QDialog* dialogue);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void afficher();
    bool estPlat() const { return type_ == u"Plat"; }

    QString type_;
    ServiceCompositions service_;
    QList<ProduitCompose> lignes_;
    qint64 total_ = 0;
    int page_ = 0;
    LectureEcran lecture_;
    bool premier_ = true;
    int charges_ = 0;
    QLineEdit* recherche_;
    QLabel* erreurLabel_;
    QWidget* liste_;
    PiedPagesResto pied_;
};

class EcranPlatsComposes : public EcranCompositions {
public:
    explicit EcranPlatsComposes(QWidget* parent = nullptr) : EcranCompositions(QStringLiteral("Plat"), parent) {}
};

class EcranMenusComposes : public EcranCompositions {
public:
    explicit EcranMenusComposes(QWidget* parent = nullptr) : EcranCompositions(QStringLiteral("Menu"), parent) {}
};
