/*
 * Switches the window between full screen and normal, through the host's channel or directly on
 * the top-level widget. A click reads the current state, requests the opposite and then records
 * it, and actualiser() derives the icon and tooltip from that record.
 */
#include "kit/composants/bouton_plein_ecran.h"

#include "core/session/canaux_natifs.h"
#include "kit/composants/icones_kit.h"

#include <QVariantMap>
#include <exception>

BoutonPleinEcran::BoutonPleinEcran(CanauxNatifs* canaux, QWidget* parent) : QToolButton(parent), canaux_(canaux)
{
    setIconSize(QSize(20, 20));
    setAutoRaise(true);
    connect(this, &QToolButton::clicked, this, &BoutonPleinEcran::basculerPleinEcran);
    actualiser();
}

void BoutonPleinEcran::definirCouleurIcone(const QColor& couleur)
{
    couleurIcone_ = couleur;
    actualiser();
}

void BoutonPleinEcran::basculerPleinEcran()
{
    bool voulu = false;
    if (canaux_) {
        try {
            const QString c = QString::fromLatin1(canal);
            // The real state decides, not pleinEcran_: if the window left full screen by other
            // means, the next press enters it again.
            voulu = !canaux_->appeler(c, QStringLiteral("estPleinEcran")).toBool();
            canaux_->appeler(c, QStringLiteral("pleinEcran"), QVariantMap{{QStringLiteral("actif"), voulu}});
        } catch (const std::exception&) {
            // Leaving here keeps pleinEcran_ and the icon as they were.
            return;
        }
    } else {
        QWidget* fenetre = window();
        // Only the full-screen bit changes, so a maximised window is maximised again afterwards.
        voulu = !fenetre->isFullScreen();
        if (voulu)
            fenetre->setWindowState(fenetre->windowState() | Qt::WindowFullScreen);
        else
            fenetre->setWindowState(fenetre->windowState() & ~Qt::WindowFullScreen);
    }
    pleinEcran_ = voulu;
    actualiser();
}

void BoutonPleinEcran::actualiser()
{
    setIcon(iconeKit(pleinEcran_ ? IconeKit::QuitterPleinEcran : IconeKit::PleinEcran, couleurIcone_));
    setToolTip(pleinEcran_ ? QStringLiteral("Quitter le plein écran") : QStringLiteral("Plein écran"));
}
