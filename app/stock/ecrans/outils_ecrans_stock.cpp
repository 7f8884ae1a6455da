#include "stock/ecrans/outils_ecrans_stock.h"

#include "core/langue/traduction.h"
#include "kit/composants/icones_kit.h"
#include "kit/composants/style_application.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <cmath>

QWidget* selecteurSegments(const QStringList& libelles, int courant, std::function<void(int)> choisi, QButtonGroup** groupe)
{
    auto* conteneur = new QWidget();
    auto* ligne = new QHBoxLayout(conteneur);
    ligne->setContentsMargins(0, 0, 0, 0);
    ligne->setSpacing(0);
    auto* g = new QButtonGroup(conteneur);
    g->setExclusive(true);
    for (int i = 0; i < libelles.size(); ++i) {
        auto* b = new QPushButton(traduire(libelles.at(i)));
        b->setObjectName(QStringLiteral("segment_") + QString::number(i));
        b->setCheckable(true);
        b->setChecked(i == courant);
        definirRoleBouton(b, i == courant ? RoleBouton::Tonal : RoleBouton::Contour);
        // The chosen segment is filled.
        QObject::connect(b, &QPushButton::toggled, b, [b](bool coche) {
            definirRoleBouton(b, coche ? RoleBouton::Tonal : RoleBouton::Contour);
            repolir(b);
        });
        g->addButton(b, i);
        ligne->addWidget(b);
    }
    QObject::connect(g, &QButtonGroup::idClicked, conteneur, [choisi = std::move(choisi)](int i) { choisi(i); });
    if (groupe)
        *groupe = g;
    return conteneur;
}

PiedPagination::PiedPagination(std::function<void(int)> aller, QWidget* parent) : QWidget(parent), aller_(std::move(aller))
{
    setObjectName(QStringLiteral("piedPagination"));
    auto* ligne = new QHBoxLayout(this);
    ligne->setContentsMargins(16, 0, 16, 0);
    ligne->addStretch(1);
    texte_ = new QLabel();
    texte_->setObjectName(QStringLiteral("pied"));
    definirRoleTexte(texte_, "secondaire");
    precedente_ = new QToolButton();
    precedente_->setObjectName(QStringLiteral("precedente"));
    precedente_->setIcon(iconeKit(IconeKit::Precedent));
    precedente_->setAutoRaise(true);
    suivante_ = new QToolButton();
    suivante_->setObjectName(QStringLiteral("suivante"));
    suivante_->setIcon(iconeKit(IconeKit::Suivant));
    suivante_->setAutoRaise(true);
    ligne->addWidget(texte_);
    ligne->addWidget(precedente_);
    ligne->addWidget(suivante_);
    connect(precedente_, &QToolButton::clicked, this, [this] { aller_(page_ - 1); });
    connect(suivante_, &QToolButton::clicked, this, [this] { aller_(page_ + 1); });
}

int PiedPagination::nombrePages(qint64 total, int taille)
{
    return int(std::max<qint64>(1, (total + taille - 1) / taille));
}

void PiedPagination::definir(const QString& texte, int page, int pages)
{
    page_ = page;
    texte_->setText(texte);
    precedente_->setEnabled(page > 0);
    suivante_->setEnabled(page + 1 < pages);
}

QString PiedPagination::texte() const
{
    return texte_->text();
}

qint64 lireEntierSaisi(const QString& texte)
{
    bool ok = false;
    const qint64 n = texte.trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

QString texteDecimalUnChiffre(double valeur)
{
    QString t = QString::number(valeur, 'g', 15);
    if (!t.contains(u'.') && !t.contains(u'e'))
        t += QStringLiteral(".0");
    return t;
}

QString joindreNonVides(const QStringList& parties, const QString& separateur)
{
    QStringList r;
    for (const QString& p : parties) {
        if (!p.isEmpty())
            r << p;
    }
    return r.join(separateur);
}
