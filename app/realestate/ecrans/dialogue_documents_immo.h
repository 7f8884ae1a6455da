#pragma once

// The attached documents of one real-estate record.

#include "core/session/utilisateur_connecte.h"
#include "realestate/services/documents_immo.h"

#include <QDialog>

class QStackedLayout;
class QVBoxLayout;

class DialogueDocumentsImmo : public QDialog {
    Q_OBJECT
public:
    DialogueDocumentsImmo(UtilisateurConnecte utilisateur, QString cible, QString titre, qint64 idCible,
                          QWidget* parent = nullptr, BaseDonnees& base = BaseDonnees::instance());

    void charger();
    void ajouter();
    // Adds the file without the file-open dialog (the rest of ajouter).
    void ajouterFichier(const QString& chemin);
    void supprimer(qint64 id);
    bool peutAjouter() const;
    const Lignes& lignes() const { return lignes_; }
    bool chargement() const { return chargement_; }

Q_SIGNALS:
    void charge();

private:
    void afficher();

    UtilisateurConnecte utilisateur_;
    QString cible_;
    QString titre_;
    qint64 idCible_;
    ServiceDocumentsImmo service_;
    Lignes lignes_;
    bool chargement_ = true;
    QStackedLayout* pile_ = nullptr;
    QVBoxLayout* zone_ = nullptr;
};

// Opens the dialog modally for a lease, a reservation or a vehicle.
void ouvrirDocumentsImmo(QWidget* parent, const QString& cible, const QString& titre, qint64 idCible);
