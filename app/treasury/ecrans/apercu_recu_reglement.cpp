/*
 * Turns a payment id into a receipt preview: one task reads the receipt and renders its PDF bytes,
 * then a dialog is opened on those bytes, or the failure is reported on the calling screen.
 */
#include "treasury/ecrans/apercu_recu_reglement.h"

#include "core/donnees/async.h"
#include "core/donnees/erreur_metier.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/langue/traduction.h"
#include "kit/documents/fichiers.h"
#include "kit/composants/icones_kit.h"
#include "kit/documents/tableau_export.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>

ApercuRecuReglement::ApercuRecuReglement(QWidget* parent, const QString& code, QByteArray pdf)
    : ApercuPdf(parent, traduire(QStringLiteral("Règlement ")) + code, QStringLiteral("reglement-") + code + QStringLiteral(".pdf"),
                std::move(pdf), QSize(420, 600))
{
    setObjectName(QStringLiteral("apercuRecuReglement"));
}

void afficherRecuReglement(QWidget* ecran, BaseDonnees& base, bool estClient, qint64 paiementId,
                           std::function<void(ApercuRecuReglement*)> ouvert)
{
    QPointer<QWidget> garde(ecran);
    // `base` is captured by reference and read inside the task, so it must outlive the load; the
    // other inputs are copied.
    executerAsync(
        ecran,
        [&base, estClient, paiementId]() {
            const RecuReglement r = ServicePaiements(base).chargerRecu(estClient, paiementId);
            return std::make_pair(r.code, genererPdfRecuReglement(r, nomSocieteRecu(base)));
        },
        [garde, ouvert](const std::pair<QString, QByteArray>& r) {
            // The screen may be destroyed while the PDF is being rendered: the guard is then null,
            // and without this test the preview would open with no parent.
            if (!garde)
                return;
            auto* d = new ApercuRecuReglement(garde, r.first, r.second);
            d->open();
            if (ouvert)
                ouvert(d);
        },
        [garde](std::exception_ptr e) {
            if (garde)
                afficherMessage(garde, traduire(QStringLiteral("Reçu indisponible : ")) + texteBrutErreur(e), true);
        });
}
