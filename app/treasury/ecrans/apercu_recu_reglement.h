#pragma once

#include "kit/dialogue_alerte.h"
#include "treasury/services/service_paiements.h"

#include <QByteArray>
#include <functional>

class QBuffer;
class QPdfDocument;

// The print preview of a settlement's 80 mm receipt, printed and shared as
// "reglement-" + code + ".pdf".
class ApercuRecuReglement : public DialogueAlerte {
    Q_OBJECT
public:
    ApercuRecuReglement(QWidget* parent, const QString& code, QByteArray pdf);
    const QByteArray& pdf() const { return pdf_; }
    QString nomFichier() const;
    int pages() const;
    // Saves the receipt into the Downloads folder; the path, or empty on failure.
    QString partager();

private:
    void imprimer();
    QString code_;
    QByteArray pdf_;
    QBuffer* tampon_;
    QPdfDocument* document_;
};

// Loads the receipt and the company name off the UI thread, then shows the
// preview; `ouvert` receives it once shown. A failed load is a toast.
void afficherRecuReglement(QWidget* ecran, BaseDonnees& base, bool estClient, qint64 paiementId,
                           std::function<void(ApercuRecuReglement*)> ouvert = {});
