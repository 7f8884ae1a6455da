#pragma once

#include "kit/documents/apercu_pdf.h"
#include "treasury/services/service_paiements.h"

#include <QByteArray>
#include <functional>

// The print preview of a settlement's 80 mm receipt, printed and shared as
// "reglement-" + code + ".pdf".
class ApercuRecuReglement : public ApercuPdf {
    Q_OBJECT
public:
    ApercuRecuReglement(QWidget* parent, const QString& code, QByteArray pdf);
};

// Loads the receipt and the company name off the UI thread, then shows the
// preview; `ouvert` receives it once shown. A failed load is a toast.
void afficherRecuReglement(QWidget* ecran, BaseDonnees& base, bool estClient, qint64 paiementId,
                           std::function<void(ApercuRecuReglement*)> ouvert = {});
