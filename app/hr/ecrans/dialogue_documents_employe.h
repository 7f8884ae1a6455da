#pragma once

#include "core/donnees/base_donnees.h"
#include "hr/services/service_cachet_signature.h"

#include <QDialog>
#include <functional>

class QVBoxLayout;

// The documents of one employee: listed newest first, opened with the
// desktop's own program, added and deleted by those who may manage them.
class DialogueDocumentsEmploye : public QDialog {
    Q_OBJECT
public:
    DialogueDocumentsEmploye(qint64 employeId, const QString& nom, bool peutGerer, QWidget* parent = nullptr,
                             BaseDonnees& base = BaseDonnees::instance());
    // What opens a stored file (the desktop's opener; tests put a stub).
    static std::function<bool(const QString&)>& ouvreur();
    // The file to add (a file dialog; tests put a stub).
    static std::function<QString(QWidget*)>& choixFichier();

    const QList<DocumentEmploye>& documents() const { return documents_; }
    void charger();
    void ouvrir(const DocumentEmploye& document);
    void ajouter();
    void supprimer(const DocumentEmploye& document);

Q_SIGNALS:
    void charge();

private:
    void afficher();
    qint64 employeId_;
    bool peutGerer_;
    ServiceCachetSignature service_;
    QList<DocumentEmploye> documents_;
    QVBoxLayout* liste_ = nullptr;
};
