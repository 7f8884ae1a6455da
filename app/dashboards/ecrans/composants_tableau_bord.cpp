#include "dashboards/ecrans/composants_tableau_bord.h"

#include "dashboards/services/formats_tableau_bord.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

QFont policeAgrandie(QFont f, double facteur, bool gras)
{
    // The application style may size fonts in pixels.
    if (f.pointSizeF() > 0)
        f.setPointSizeF(f.pointSizeF() * facteur);
    else if (f.pixelSize() > 0)
        f.setPixelSize(int(f.pixelSize() * facteur + 0.5));
    f.setBold(gras);
    return f;
}

QColor couleurNiveau(const QString& niveau)
{
    if (niveau == QLatin1String("danger"))
        return QColor(0xDC, 0x26, 0x26);
    if (niveau == QLatin1String("warning"))
        return QColor(0xD9, 0x77, 0x06);
    if (niveau == QLatin1String("success"))
        return QColor(0x16, 0xA3, 0x4A);
    return QColor(0x25, 0x63, 0xEB);
}

QColor couleurVariation(double x)
{
    if (x > 0)
        return QColor(0x16, 0xA3, 0x4A);
    if (x < 0)
        return QColor(0xDC, 0x26, 0x26);
    return QColor(0x64, 0x74, 0x8B);
}

CarteIndicateur::CarteIndicateur(const QColor& couleur, const QString& titre, const QString& valeur, const QString& sousTitre,
                                 std::optional<double> variation, std::function<void()> action, QWidget* parent)
    : QFrame(parent), action_(std::move(action))
{
    setObjectName(QStringLiteral("carteIndicateur"));
    setFrameShape(QFrame::StyledPanel);
    setStyleSheet(QStringLiteral("#carteIndicateur { border: 1px solid palette(mid); border-left: 4px solid %1; border-radius: 8px; }")
                      .arg(couleur.name()));
    if (action_)
        setCursor(Qt::PointingHandCursor);
    auto* col = new QVBoxLayout(this);
    titre_ = new QLabel(titre, this);
    auto* v = new QLabel(valeur, this);
    v->setObjectName(QStringLiteral("valeur"));
    v->setFont(policeAgrandie(v->font(), 1.5, true));
    QString bas = sousTitre;
    QColor couleurBas = palette().color(QPalette::PlaceholderText);
    if (variation) {
        const double x = *variation;
        const QString fleche = x > 0 ? QStringLiteral("↗ ") : x < 0 ? QStringLiteral("↘ ") : QStringLiteral("→ ");
        bas = fleche + (x > 0 ? QStringLiteral("+") : QString()) + formaterPourcentageVariation(x) + QLatin1Char(' ') + sousTitre;
        couleurBas = couleurVariation(x);
    }
    bas_ = new QLabel(bas, this);
    bas_->setWordWrap(true);
    bas_->setStyleSheet(QStringLiteral("color: %1").arg(couleurBas.name()));
    col->addWidget(titre_);
    col->addWidget(v);
    col->addWidget(bas_);
}

QString CarteIndicateur::titre() const { return titre_->text(); }
QString CarteIndicateur::ligneBas() const { return bas_->text(); }

void CarteIndicateur::declencher()
{
    if (action_)
        action_();
}

void CarteIndicateur::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        declencher();
    QFrame::mouseReleaseEvent(e);
}

CarteTableauBord::CarteTableauBord(const QColor& couleurIcone, const QString& titre, const QString& sousTitre, QWidget* actionEntete,
                                   QWidget* contenu, bool repliable, bool ouverteAuDepart, QWidget* parent)
    : QFrame(parent), contenu_(contenu), repliable_(repliable), ouverte_(!repliable || ouverteAuDepart)
{
    setObjectName(QStringLiteral("carteTableauBord"));
    setStyleSheet(QStringLiteral("#carteTableauBord { border: 1px solid palette(mid); border-radius: 10px; }"));
    auto* col = new QVBoxLayout(this);
    entete_ = new QWidget(this);
    auto* ligne = new QHBoxLayout(entete_);
    ligne->setContentsMargins(0, 0, 0, 0);
    if (repliable_) {
        chevron_ = new QToolButton(entete_);
        chevron_->setAutoRaise(true);
        chevron_->setArrowType(ouverte_ ? Qt::DownArrow : Qt::RightArrow);
        connect(chevron_, &QToolButton::clicked, this, &CarteTableauBord::basculer);
        ligne->addWidget(chevron_);
    }
    auto* pastille = new QLabel(QStringLiteral("●"), entete_);
    pastille->setStyleSheet(QStringLiteral("color: %1").arg(couleurIcone.name()));
    ligne->addWidget(pastille);
    auto* textes = new QVBoxLayout;
    auto* t = new QLabel(QStringLiteral("<b>%1</b>").arg(titre.toHtmlEscaped()), entete_);
    auto* s = new QLabel(sousTitre, entete_);
    s->setStyleSheet(QStringLiteral("color: palette(placeholder-text); font-size: small"));
    textes->addWidget(t);
    textes->addWidget(s);
    ligne->addLayout(textes, 1);
    if (actionEntete)
        ligne->addWidget(actionEntete);
    col->addWidget(entete_);
    contenu_->setParent(this);
    col->addWidget(contenu_);
    contenu_->setVisible(ouverte_);
}

void CarteTableauBord::basculer()
{
    if (!repliable_)
        return;
    ouverte_ = !ouverte_;
    chevron_->setArrowType(ouverte_ ? Qt::DownArrow : Qt::RightArrow);
    contenu_->setVisible(ouverte_);
}

void CarteTableauBord::mouseReleaseEvent(QMouseEvent* e)
{
    if (repliable_ && e->button() == Qt::LeftButton && entete_->geometry().contains(e->position().toPoint()))
        basculer();
    QFrame::mouseReleaseEvent(e);
}
