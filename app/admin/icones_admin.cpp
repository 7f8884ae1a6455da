#include "admin/icones_admin.h"

#include "core/gestionnaire_toast.h"
#include "kit/style_application.h"

#include <QIconEngine>
#include <QPainter>
#include <QSvgRenderer>

namespace {

QByteArray traces(IconeAdmin icone)
{
    switch (icone) {
    case IconeAdmin::Bouclier: return R"(<path d="M12 3l7.5 3v5.2c0 4.6-3.1 8.3-7.5 9.8-4.4-1.5-7.5-5.2-7.5-9.8V6z"/><path d="M8.8 12l2.3 2.3 4.3-4.6"/>)";
    case IconeAdmin::Groupe:
        return R"(<circle cx="9" cy="8.5" r="3.2"/><path d="M3 19.5c.4-3.4 2.8-5.5 6-5.5s5.6 2.1 6 5.5"/>)"
               R"(<path d="M15.2 5.6a3 3 0 0 1 0 5.8M17.5 14.4c2 .7 3.2 2.4 3.5 5.1"/>)";
    case IconeAdmin::GroupeAjout:
        return R"(<circle cx="9" cy="8.5" r="3.2"/><path d="M3 19.5c.4-3.4 2.8-5.5 6-5.5s5.6 2.1 6 5.5"/><path d="M18.5 7v6M15.5 10h6"/>)";
    case IconeAdmin::PersonneAjout:
        return R"(<circle cx="10" cy="8" r="3.5"/><path d="M3.5 20c.5-3.8 3-6 6.5-6s6 2.2 6.5 6"/><path d="M18.5 7v6M15.5 10h6"/>)";
    case IconeAdmin::Verifie: return R"(<circle cx="12" cy="12" r="8.5"/><path d="M8 12.3l2.7 2.7 5.3-5.6"/>)";
    case IconeAdmin::Pause: return R"(<circle cx="12" cy="12" r="8.5"/><path d="M10 8.8v6.4M14 8.8v6.4"/>)";
    case IconeAdmin::Cadenas:
        return R"(<rect x="5" y="10.5" width="11" height="9" rx="1.8"/><path d="M7.5 10.5V8a3 3 0 0 1 6 0v2.5"/>)"
               R"(<path d="M21 13.5a4 4 0 1 1-1.2-2.9M20.5 8.5v2.4h-2.4"/>)";
    case IconeAdmin::Fichier:
        return R"(<path d="M6.5 3.5h7.5l4.5 4.5v12.5h-12z"/><path d="M13.8 3.7V8.2h4.5M9 12.5h6M9 16h6"/>)";
    case IconeAdmin::Calendrier:
        return R"(<rect x="4" y="5.5" width="16" height="14.5" rx="2"/><path d="M4 10h16M8.5 3.5v4M15.5 3.5v4"/>)";
    case IconeAdmin::Chevron: return R"(<path d="M9.5 6l6 6-6 6"/>)";
    case IconeAdmin::Deconnexion: return R"(<path d="M10 4.5H5.5v15H10M14 8l4 4-4 4M18 12H9"/>)";
    case IconeAdmin::Pastille: return R"(<circle cx="12" cy="12" r="5" fill="C"/>)";
    case IconeAdmin::Copier: return R"(<rect x="8.5" y="8.5" width="11" height="11" rx="1.8"/><path d="M15.5 8.5V5.5a1.5 1.5 0 0 0-1.5-1.5H6a1.5 1.5 0 0 0-1.5 1.5V14A1.5 1.5 0 0 0 6 15.5h2.5"/>)";
    case IconeAdmin::Base:
        return R"(<ellipse cx="12" cy="6" rx="7" ry="2.7"/><path d="M5 6v12c0 1.5 3.1 2.7 7 2.7s7-1.2 7-2.7V6"/>)"
               R"(<path d="M5 12c0 1.5 3.1 2.7 7 2.7s7-1.2 7-2.7"/>)";
    case IconeAdmin::Recherche: return R"(<circle cx="10.5" cy="10.5" r="6"/><path d="M15 15l5 5"/>)";
    case IconeAdmin::Sauvegarde: return R"(<path d="M12 3.5v10M7.5 9.5l4.5 4.5 4.5-4.5M4.5 14.5v4.5h15v-4.5"/>)";
    }
    return {};
}

void peindre(QPainter* peintre, const QRectF& rect, IconeAdmin icone, QColor c)
{
    QByteArray t = traces(icone);
    const QByteArray nom = c.name(QColor::HexRgb).toLatin1();
    const QByteArray opacite = QByteArray::number(c.alphaF(), 'f', 2);
    t.replace("\"C\"", "\"" + nom + "\"");
    const QByteArray svg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="none" stroke=")" + nom
        + R"(" stroke-opacity=")" + opacite + R"(" fill-opacity=")" + opacite
        + R"(" stroke-width="1.9" stroke-linecap="round" stroke-linejoin="round">)" + t + "</svg>";
    QSvgRenderer rendu(svg);
    rendu.render(peintre, rect);
}

class MoteurIconeAdmin : public QIconEngine {
public:
    MoteurIconeAdmin(IconeAdmin icone, QColor couleur) : icone_(icone), couleur_(couleur) {}

    void paint(QPainter* peintre, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        QColor c = couleur_;
        if (mode == QIcon::Disabled)
            c.setAlphaF(c.alphaF() * 0.38f);
        peindre(peintre, QRectF(rect), icone_, c);
    }

    QPixmap pixmap(const QSize& taille, QIcon::Mode mode, QIcon::State etat) override
    {
        return scaledPixmap(taille, mode, etat, 1.0);
    }

    QPixmap scaledPixmap(const QSize& taille, QIcon::Mode mode, QIcon::State etat, qreal echelle) override
    {
        QPixmap image(taille * echelle);
        image.fill(Qt::transparent);
        {
            QPainter peintre(&image);
            peintre.setRenderHint(QPainter::Antialiasing);
            paint(&peintre, QRect(QPoint(), taille * echelle), mode, etat);
        }
        image.setDevicePixelRatio(echelle);
        return image;
    }

    QIconEngine* clone() const override { return new MoteurIconeAdmin(icone_, couleur_); }

private:
    IconeAdmin icone_;
    QColor couleur_;
};

QColor couleurOuDefaut(const QColor& couleur)
{
    return couleur.isValid() ? couleur : paletteCorvelle().surSurfaceVariante;
}

} // namespace

QIcon iconeAdmin(IconeAdmin icone, const QColor& couleur)
{
    return QIcon(new MoteurIconeAdmin(icone, couleurOuDefaut(couleur)));
}

QPixmap pixmapAdmin(IconeAdmin icone, int taille, const QColor& couleur)
{
    return iconeAdmin(icone, couleur).pixmap(taille, taille);
}

QColor couleurSuccesAdmin() { return couleurTypeToast(TypeToast::succes); }
QColor couleurAvertissementAdmin() { return QColor(0xE0, 0x7B, 0x00); }
