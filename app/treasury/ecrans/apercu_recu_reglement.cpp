#include "treasury/ecrans/apercu_recu_reglement.h"

#include "core/async.h"
#include "core/erreur_metier.h"
#include "core/gestionnaire_toast.h"
#include "core/traduction.h"
#include "kit/fichiers.h"
#include "kit/icones_kit.h"
#include "kit/tableau_export.h"
#include "settings/onglet_parametres.h"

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
    : DialogueAlerte(parent), code_(code), pdf_(std::move(pdf))
{
    setObjectName(QStringLiteral("apercuRecuReglement"));
    setAttribute(Qt::WA_DeleteOnClose);
    definirTitre(traduire(QStringLiteral("Règlement ")) + code);
    tampon_ = new QBuffer(&pdf_, this);
    tampon_->open(QIODevice::ReadOnly);
    document_ = new QPdfDocument(this);
    document_->load(tampon_);
    auto* vue = new QPdfView();
    vue->setDocument(document_);
    vue->setPageMode(QPdfView::PageMode::MultiPage);
    vue->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    vue->setFixedSize(420, 600);
    definirContenu(vue);
    definirActions({bouton(traduire(QStringLiteral("Fermer")), RoleBouton::Texte, [this] { reject(); }),
                    bouton(traduire(QStringLiteral("Partager")), RoleBouton::Contour,
                           [this] {
                               const QString chemin = partager();
                               if (chemin.isEmpty())
                                   afficherMessage(parentWidget(), traduire(QStringLiteral("Enregistrement impossible.")), true);
                               else
                                   afficherMessage(parentWidget(), traduire(QStringLiteral("Reçu enregistré : ")) + chemin);
                           }),
                    bouton(traduire(QStringLiteral("Imprimer")), RoleBouton::Plein, [this] { imprimer(); })});
}

QString ApercuRecuReglement::nomFichier() const
{
    return assainirNomFichier(QStringLiteral("reglement-") + code_ + QStringLiteral(".pdf"));
}

int ApercuRecuReglement::pages() const
{
    return document_->pageCount();
}

QString ApercuRecuReglement::partager()
{
    const QString dossier = dossierTelechargements();
    QDir().mkpath(dossier);
    const QString chemin = QDir(dossier).filePath(nomFichier());
    QSaveFile f(chemin);
    if (!f.open(QIODevice::WriteOnly) || f.write(pdf_) != pdf_.size() || !f.commit())
        return {};
    return chemin;
}

void ApercuRecuReglement::imprimer()
{
    QPrinter imprimante(QPrinter::HighResolution);
    imprimante.setDocName(nomFichier());
    imprimante.setOutputFileName(QString());
    QPrintDialog choix(&imprimante, this);
    if (choix.exec() != QDialog::Accepted)
        return;
    QPainter p(&imprimante);
    for (int i = 0; i < document_->pageCount(); ++i) {
        if (i > 0)
            imprimante.newPage();
        const QRect cible = p.viewport();
        p.drawImage(cible, document_->render(i, cible.size()));
    }
}

void afficherRecuReglement(QWidget* ecran, BaseDonnees& base, bool estClient, qint64 paiementId,
                           std::function<void(ApercuRecuReglement*)> ouvert)
{
    QPointer<QWidget> garde(ecran);
    executerAsync(
        ecran,
        [&base, estClient, paiementId]() {
            const RecuReglement r = ServicePaiements(base).chargerRecu(estClient, paiementId);
            return std::make_pair(r.code, genererPdfRecuReglement(r, nomSocieteRecu(base)));
        },
        [garde, ouvert](const std::pair<QString, QByteArray>& r) {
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
