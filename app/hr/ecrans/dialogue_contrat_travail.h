#pragma once

#include "core/donnees/base_donnees.h"
#include "hr/services/service_redaction_contrat.h"

#include <QDialog>
#include <optional>

class ApercuPdf;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// One contract's text: generate, edit, mark sent, sign on the pad, print.
class DialogueContratTravail : public QDialog {
    Q_OBJECT
public:
    DialogueContratTravail(qint64 contratId, const QString& employe, QWidget* parent = nullptr,
                           BaseDonnees& base = BaseDonnees::instance());
    bool chargement() const { return chargement_; }
    int lectures() const { return lectures_; }
    const std::optional<DocumentContrat>& document() const { return document_; }
    void generer(std::optional<qint64> modeleId);
    void modifier();
    void marquerEnvoye();
    // Runs the signature of the text shown with a pad's result.
    void signerAvec(const QString& signature);
    void signer();
    // The print preview of the text shown, as "contrat-<id>.pdf"; none before a text exists.
    ApercuPdf* imprimer();

Q_SIGNALS:
    void lu();

private:
    void recharger();
    void executer(std::function<QString()> action);
    void afficher();

    ServiceRedactionContrat service_;
    qint64 contratId_;
    std::optional<DocumentContrat> document_;
    bool chargement_ = true;
    int lectures_ = 0;
    QLabel* statut_;
    QPlainTextEdit* texte_;
    QPushButton *generer_, *modifier_, *envoyer_, *signer_, *imprimer_;
};
