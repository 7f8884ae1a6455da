#pragma once

#include "kit/composants/dialogue_alerte.h"
#include "kit/documents/tableau_export.h"

#include <QStringList>
#include <QUrl>
#include <exception>
#include <functional>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;

// What a screen's import routine gives back to the import dialog.
struct ResultatImport {
    QString message;      // shown in bold, green on success, else in the error colour
    QStringList details;  // one bullet each (codes not found, refused rows…)
    bool succes = false;
};

// Runs on a worker thread with the file's bytes and name.
using RoutineImport = std::function<ResultatImport(const QByteArray& octets, const QString& nomFichier)>;
// Runs on the UI thread after each import routine that returned (the caller reloads its list).
using RoutineApresImport = std::function<void()>;

// The failed result shown for an error of the import: a refusal's message, or
// "Import impossible : " and the error's text.
ResultatImport resultatEchecImport(std::exception_ptr erreur);

// Shows the expected columns, saves the template workbook, lets the user pick
// an XLSX or CSV file and, once confirmed, hands it to the import routine and
// shows its result. One import at a time; the dialog cannot close meanwhile.
class DialogueImport : public DialogueAlerte {
    Q_OBJECT
public:
    DialogueImport(QWidget* parent, const QString& titre, const QString& description, TableauExport modele,
                   RoutineImport importer, RoutineApresImport apresImport);

    // As if the file-open dialog had given this address (none unless local).
    void choisirAdresse(const QUrl& adresse);
    std::optional<QString> cheminChoisi() const { return chemin_; }
    bool estOccupe() const { return occupe_; }
    const std::optional<ResultatImport>& dernierResultat() const { return resultat_; }
    // The folder the template is saved to (empty: the Downloads folder).
    void definirDossierModele(const QString& dossier) { dossierModele_ = dossier; }

    void reject() override;

Q_SIGNALS:
    // An import ended and its result is shown.
    void importTermine();

protected:
    void closeEvent(QCloseEvent* evenement) override;

private:
    void choisirFichier();
    void telechargerModele();
    void demanderImport();
    void lancerImport();
    void terminerImport(ResultatImport resultat);
    void actualiser();
    QString nomFichierChoisi() const;

    TableauExport modele_;
    RoutineImport importer_;
    RoutineApresImport apresImport_;
    QString dossierModele_;

    std::optional<QString> chemin_;
    bool occupe_ = false;
    std::optional<ResultatImport> resultat_;
    QString messageModele_;

    QPushButton* boutonChoisir_;
    QPushButton* boutonModele_;
    QPushButton* boutonFermer_;
    QPushButton* boutonImporter_;
    QLabel* fichier_;
    QLabel* messageModeleLabel_;
    QProgressBar* progression_;
    QLabel* messageResultat_;
    QScrollArea* zoneDetails_;
    QLabel* details_;
};

// Shows the dialog modally over `ecran` and returns when it is closed.
void ouvrirDialogueImport(QWidget* ecran, const QString& titre, const QString& description, const TableauExport& modele,
                          RoutineImport importer, RoutineApresImport apresImport);
