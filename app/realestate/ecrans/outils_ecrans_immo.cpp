#include "realestate/ecrans/outils_ecrans_immo.h"

#include <QFrame>
#include <QLabel>

QList<OptionChoix> optionsAvecCourant(const QList<PaireIdLibelle>& paires, const std::optional<QString>& idCourant,
                                      const QString& libelleCourant)
{
    QList<OptionChoix> options = versOptions(paires);
    const auto id = entierOuNull(idCourant);
    if (!id)
        return options;
    for (const OptionChoix& o : options)
        if (o.id == *id)
            return options;
    options.append({QString(), *id, libelleCourant.isEmpty() ? QStringLiteral("#%1").arg(*id) : libelleCourant});
    return options;
}

QString joindreParties(const QStringList& parties)
{
    QStringList l;
    for (const QString& p : parties)
        if (!p.isEmpty())
            l << p;
    return l.join(QStringLiteral(" • "));
}

ChampFormulaire champChoix(const QString& cle, const QString& libelle, const QList<OptionChoix>& options,
                           const std::optional<QString>& initial, bool requis)
{
    ChampFormulaire c = champTexte(cle, libelle, initial, requis);
    c.options = options;
    return c;
}

QLabel* texteLigneImmo(const QString& texte, bool gras)
{
    auto* l = new QLabel(texte);
    l->setWordWrap(true);
    l->setTextFormat(Qt::PlainText);
    if (gras) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

QFrame* separateurImmo()
{
    auto* s = new QFrame();
    s->setFrameShape(QFrame::HLine);
    s->setFrameShadow(QFrame::Sunken);
    return s;
}
