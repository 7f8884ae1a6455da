#pragma once

#include "kit/composants/dialogue_alerte.h"

#include "admin/services/service_sauvegardes.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class BaseDonnees;
class DialogueAlerte;
class IndicateurOccupation;
class ListePaginee;
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;

// The backups page: the settings of the dumps, a dump or the purge of old
// dumps by hand, the dumps of the storage folder and their restore. Opening
// it takes "settings.view" or "system.sync"; changing anything takes
// "system.sync". Dumps and restores run off the UI thread with their progress
// shown.
class EcranSauvegardes : public QWidget {
    Q_OBJECT
public:
    explicit EcranSauvegardes(BaseDonnees& base, QWidget* parent = nullptr);

    void charger();
    // The buttons' actions.
    void enregistrer();
    void sauvegarderMaintenant();
    void nettoyerAnciennes();
    // Asks first (the dialog is returned, shown); a yes restores `nomFichier`.
    // A dump that no longer matches its fingerprint is restored only after a
    // second question naming the mismatch ("dialogueEmpreinte").
    DialogueAlerte* restaurer(const QString& nomFichier);

    bool estOccupe() const { return occupe_; }
    bool estEnChargement() const { return chargement_; }
    bool peutModifier() const { return peutModifier_; }
    const QList<FichierSauvegarde>& fichiers() const { return fichiers_; }
    const std::optional<ParametresSauvegarde>& parametres() const { return parametres_; }

Q_SIGNALS:
    // After every load that succeeded.
    void charge();

private:
    using Action = std::function<QString(const SuiviSauvegarde& suivi)>;
    // `ensuite` runs on the UI thread after a success; an empty message shows nothing.
    void executerEtRecharger(Action action, bool avecProgression, std::function<void()> ensuite = {});
    void lancerRestauration(const QString& nomFichier, const QString& empreinteConfirmee);
    void demanderConfirmationEmpreinte(const QString& nomFichier, const QString& message, const QString& empreinte);
    void definirOccupe(bool occupe);
    void afficherProgression(const ProgressionSauvegarde& p);
    void remplir();
    void actualiserBoutons();
    QWidget* construireLigneFichier(int index);

    ServiceSauvegardes service_;
    bool peutModifier_ = false;
    bool chargement_ = true;
    bool occupe_ = false;
    AbriFocus abriFocus_;
    bool automatique_ = false;
    std::optional<ParametresSauvegarde> parametres_;
    QList<FichierSauvegarde> fichiers_;

    QStackedWidget* pile_;
    QLabel* messageChargement_;
    QLineEdit* stockage_;
    QLineEdit* mysqldump_;
    QLineEdit* intervalle_;
    QLineEdit* heureDebut_;
    QLineEdit* fuseau_;
    QLineEdit* retention_;
    QCheckBox* automatiqueCase_;
    QPushButton* enregistrer_;
    QPushButton* sauvegarder_;
    QPushButton* nettoyer_;
    IndicateurOccupation* indicateur_;
    QWidget* zoneProgression_;
    QProgressBar* progression_;
    QLabel* texteProgression_;
    QLabel* derniere_;
    ListePaginee* liste_;
    QLabel* vide_;
};

// "Dernière sauvegarde" and the dumps' dates: "05/03/2025 14:07".
QString formaterDateSauvegarde(const QDateTime& moment);
// As formaterOctets: "32,8 Ko", "1,0 Mo".
QString formaterTailleSauvegarde(qint64 octets);
// The field's text as a whole number once trimmed, or none.
std::optional<int> lireEntierChamp(const QString& texte);
