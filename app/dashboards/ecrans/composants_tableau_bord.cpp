#include "dashboards/ecrans/composants_tableau_bord.h"

#include "dashboards/services/formats_tableau_bord.h"

#include "core/langue/traduction.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/style_application.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QProgressBar>
#include <QPushButton>
#include <cmath>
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
    setStyleSheet(QStringLiteral("CarteTableauBord { border: 1px solid palette(mid); border-radius: 10px; }"));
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

QIcon iconeTableauBord(const QString& nom, const QColor& couleur)
{
    static const QHash<QString, QByteArray> traces{
        {"etincelle", R"(<path d="M12 3l1.8 5.2L19 10l-5.2 1.8L12 17l-1.8-5.2L5 10l5.2-1.8z"/><path d="M19 15l.8 2.2L22 18l-2.2.8L19 21l-.8-2.2L16 18l2.2-.8z"/>)"},
        {"cible", R"(<circle cx="12" cy="12" r="9"/><circle cx="12" cy="12" r="5"/><circle cx="12" cy="12" r="1.5"/>)"},
        {"paiements", R"(<rect x="3" y="6" width="18" height="12" rx="2"/><circle cx="12" cy="12" r="2.5"/><path d="M6 9v.01M18 15v.01"/>)"},
        {"plageDates", R"(<rect x="3" y="5" width="18" height="16" rx="2"/><path d="M3 10h18M8 3v4M16 3v4M7 14h4M13 17h4"/>)"},
        {"sablier", R"(<path d="M6 3h12M6 21h12M7 3c0 5 10 5 10 9s-10 4-10 9M17 3c0 5-10 5-10 9s10 4 10 9"/>)"},
        {"avertissement", R"(<path d="M12 3L2 20h20z"/><path d="M12 10v4M12 17v.01"/>)"},
        {"coeur", R"(<path d="M12 20s-7-4.5-9-9a4.5 4.5 0 0 1 9-3 4.5 4.5 0 0 1 9 3c-2 4.5-9 9-9 9z"/>)"},
        {"courbe", R"(<path d="M3 3v18h18"/><path d="M7 15l4-4 3 3 5-6"/>)"},
        {"tendance", R"(<path d="M3 17l6-6 4 4 8-8"/><path d="M15 7h6v6"/>)"},
        {"chariot", R"(<path d="M3 4h2l2.4 11h10.2L20 7H6.2"/><circle cx="9" cy="19" r="1.5"/><circle cx="17" cy="19" r="1.5"/>)"},
        {"entrepot", R"(<path d="M3 21V8l9-5 9 5v13"/><path d="M7 21v-8h10v8M7 17h10"/>)"},
        {"retirer", R"(<circle cx="12" cy="12" r="9"/><path d="M8 12h8"/>)"},
        {"fermer", R"(<path d="M6 6l12 12M18 6L6 18"/>)"},
        {"calendrier", R"(<rect x="3" y="5" width="18" height="16" rx="2"/><path d="M3 10h18M8 3v4M16 3v4"/>)"},
        {"ampoule", R"(<path d="M9 18h6M10 21h4"/><path d="M12 3a6 6 0 0 0-4 10.5c.8.8 1 1.5 1 2.5h6c0-1 .2-1.7 1-2.5A6 6 0 0 0 12 3z"/>)"},
        {"boite", R"(<path d="M3 7l9-4 9 4v10l-9 4-9-4z"/><path d="M3 7l9 4 9-4M12 11v10"/>)"},
        {"compteur", R"(<path d="M4 17a8 8 0 1 1 16 0"/><path d="M12 17l4-5"/><circle cx="12" cy="17" r="1.3"/>)"},
        {"portefeuille", R"(<rect x="3" y="6" width="18" height="14" rx="2"/><path d="M3 10h18M16 15h2"/>)"},
        {"carte", R"(<rect x="3" y="5" width="18" height="14" rx="2"/><path d="M3 10h18M7 15h4"/>)"},
        {"semaine", R"(<rect x="3" y="5" width="18" height="16" rx="2"/><path d="M3 10h18M8 3v4M16 3v4M6 15h12"/>)"},
    };
    return iconeTraces(traces.value(nom), couleur);
}

QPushButton* boutonCarte(const QString& libelle, const QColor& couleur, std::function<void()> action, QWidget* parent)
{
    auto* b = new QPushButton(traduire(libelle), parent);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: 1px solid %1; border-radius: 8px; padding: 3px 10px; background: transparent; }"
                                    "QPushButton:hover { background: rgba(%2,%3,%4,20); }")
                         .arg(couleur.name())
                         .arg(couleur.red())
                         .arg(couleur.green())
                         .arg(couleur.blue()));
    QObject::connect(b, &QPushButton::clicked, b, [action = std::move(action)] {
        if (action)
            action();
    });
    return b;
}

QLabel* pastilleCouleur(const QString& texte, const QColor& couleur, QWidget* parent)
{
    auto* l = new QLabel(texte, parent);
    l->setObjectName(QStringLiteral("pastille"));
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(QStringLiteral("QLabel { color: %1; font-weight: bold; background: rgba(%2,%3,%4,30); border-radius: 9px; padding: 1px 9px; }")
                         .arg(couleur.name())
                         .arg(couleur.red())
                         .arg(couleur.green())
                         .arg(couleur.blue()));
    l->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return l;
}

JaugeProgression::JaugeProgression(const QString& titre, double pourcentage, const QColor& couleur, const QString& legende, QWidget* parent)
    : QWidget(parent), couleur_(couleur)
{
    setObjectName(QStringLiteral("jauge"));
    const double borne = std::clamp(pourcentage, 0.0, 100.0);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(6);
    auto* haut = new QHBoxLayout;
    auto* t = new QLabel(titre, this);
    t->setFont(policeAgrandie(t->font(), 1.0, true));
    haut->addWidget(t, 1);
    pourcent_ = new QLabel(QString::number(borne, 'f', pourcentage == std::floor(pourcentage) ? 0 : 1) + QStringLiteral(" %"), this);
    pourcent_->setObjectName(QStringLiteral("pourcentage"));
    pourcent_->setStyleSheet(QStringLiteral("color: %1; font-weight: bold").arg(couleur.name()));
    haut->addWidget(pourcent_);
    col->addLayout(haut);
    auto* barre = new QProgressBar(this);
    barre->setRange(0, 1000);
    barre->setValue(int(std::lround(borne * 10)));
    barre->setTextVisible(false);
    barre->setFixedHeight(8);
    barre->setStyleSheet(QStringLiteral("QProgressBar { background: rgba(%1,%2,%3,38); border: none; border-radius: 4px; } "
                                        "QProgressBar::chunk { background: %4; border-radius: 4px; }")
                             .arg(couleur.red())
                             .arg(couleur.green())
                             .arg(couleur.blue())
                             .arg(couleur.name()));
    col->addWidget(barre);
    auto* l = new QLabel(legende, this);
    l->setObjectName(QStringLiteral("legendeJauge"));
    definirRoleTexte(l, "secondaire");
    col->addWidget(l);
}

QString JaugeProgression::textePourcentage() const { return pourcent_->text(); }

RangeeAdaptative::RangeeAdaptative(QWidget* gauche, QWidget* droite, int partGauche, int partDroite, int seuil, int ecartVertical,
                                   QWidget* parent)
    : QWidget(parent), gauche_(gauche), droite_(droite), partGauche_(partGauche), partDroite_(partDroite), seuil_(seuil),
      ecartVertical_(ecartVertical)
{
    boite_ = new QBoxLayout(QBoxLayout::TopToBottom, this);
    boite_->setContentsMargins(0, 0, 0, 0);
    boite_->addWidget(gauche_);
    boite_->addWidget(droite_);
    disposer(width());
}

bool RangeeAdaptative::enLigne() const { return boite_->direction() == QBoxLayout::LeftToRight; }

void RangeeAdaptative::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    disposer(width());
}

void RangeeAdaptative::disposer(int largeur)
{
    const bool ligne = largeur >= seuil_;
    if (dispose_ && ligne == enLigne())
        return;
    dispose_ = true;
    boite_->setDirection(ligne ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    boite_->setSpacing(ligne ? 14 : ecartVertical_);
    boite_->setStretch(0, ligne ? partGauche_ : 0);
    boite_->setStretch(1, ligne ? partDroite_ : 0);
    boite_->setAlignment(gauche_, ligne ? Qt::AlignTop : Qt::Alignment());
    boite_->setAlignment(droite_, ligne ? Qt::AlignTop : Qt::Alignment());
}
