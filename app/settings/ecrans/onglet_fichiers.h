#pragma once

#include "core/session/stockage_securise.h"

#include <QString>
#include <QWidget>

class ChampSaisie;
class QLabel;
class QPushButton;

// The "Fichiers" tab: this workstation's files folder, tested for writing
// before it is kept, or back to the local default. The outcome shows on the
// tab itself, in the error colour for a refusal.
class OngletFichiers : public QWidget {
    Q_OBJECT
public:
    explicit OngletFichiers(StockageSecurise& stockage, QWidget* parent = nullptr);

    // Saves `chemin` (empty: the local default) off the UI thread and shows the outcome.
    void appliquerDossier(const QString& chemin);
    QString texteChamp() const;
    QString message() const;
    bool enErreur() const { return erreur_; }
    bool enCours() const { return enCours_; }

Q_SIGNALS:
    void applique();

private:
    void definirEnCours(bool enCours);

    StockageSecurise& stockage_;
    ChampSaisie* dossier_;
    QLabel* message_;
    QPushButton* enregistrer_;
    QPushButton* revenir_;
    bool erreur_ = false;
    bool enCours_ = false;
};
