/*
 * Builds an editable form of the accounting settings, grouped by category, and saves them all at
 * once. The read fills parametres_ and derives booleens_ from it; construireContenu() then creates
 * the widgets. The two kinds of value are held differently: a switch writes each change into
 * booleens_, while a text stays in its field, reached through champs_, until enregistrer()
 * collects it.
 */
#include "accounting/ecrans/ecran_configuration_comptable.h"

#include "core/session/etat_session.h"
#include "core/langue/traduction.h"
#include "kit/composants/icones_kit.h"

#include <QCheckBox>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

EcranConfigurationComptable::EcranConfigurationComptable(BaseDonnees& base, QWidget* parent)
    : OngletParametres(parent), service_(base)
{
    definirLecture([service = service_]() mutable { return service.listerParametres(); },
                   [this](QList<ParametreComptable> p) {
                       // Replaces the settings and everything derived from them. champs_ is
                       // emptied because its pointers belong to the previous page, and only the
                       // stored value "1" counts as true for a switch.
                       parametres_ = std::move(p);
                       champs_.clear();
                       booleens_.clear();
                       for (const ParametreComptable& x : parametres_)
                           if (x.type == u"boolean")
                               booleens_.append({x.cle, x.valeur == u"1"});
                   });
    demarrer();
}

namespace {

// A section's stored code through its label.
QString libelleCategorie(const QString& code)
{
    static const QHash<QString, QString> libelles{
        {QStringLiteral("automatisation"), QStringLiteral("Automatisation")}, {QStringLiteral("comptes"), QStringLiteral("Comptes")},
        {QStringLiteral("journaux"), QStringLiteral("Journaux")},             {QStringLiteral("fiscalité"), QStringLiteral("Fiscalité")},
        {QStringLiteral("exercice"), QStringLiteral("Exercice")},             {QStringLiteral("general"), QStringLiteral("Général")},
        {QStringLiteral("restaurant"), QStringLiteral("Restaurant")}};
    const auto it = libelles.constFind(code);
    // An unknown code is shown with a capital first letter, untranslated: "stocks" becomes
    // "Stocks".
    return it != libelles.cend() ? traduire(*it) : code.left(1).toUpper() + code.mid(1);
}

// A setting is named by its description, the key behind it only for who looks for it.
QString libelleParametre(const ParametreComptable& p)
{
    // A description made only of spaces counts as absent, so the row falls back to the key and is
    // never left without a name.
    return p.description && !p.description->trimmed().isEmpty() ? traduire(*p.description) : p.cle;
}

} // namespace

QWidget* EcranConfigurationComptable::construireContenu()
{
    auto* page = new QWidget();
    auto* colonne = new QVBoxLayout(page);
    colonne->setContentsMargins(16, 16, 16, 16);
    colonne->setSpacing(16);
    auto* sauver = bouton(QStringLiteral("Enregistrer"), RoleBouton::Plein, [this] { enregistrer(); },
                          iconeKit(IconeKit::Enregistrer, paletteCorvelle().surPrimaire));
    sauver->setObjectName(QStringLiteral("enregistrer"));
    colonne->addWidget(enteteListe(QString(), sauver));
    // Emptied here too, since the page can be built again without a new read; old entries would
    // point to fields of an earlier page and be sent twice on saving.
    champs_.clear();
    QStringList categories;
    // Categories appear in the order of their first setting, without duplicates.
    for (const ParametreComptable& p : parametres_)
        if (!categories.contains(p.categorie))
            categories << p.categorie;
    for (const QString& c : categories) {
        auto* corps = new QWidget();
        auto* liste = new QVBoxLayout(corps);
        liste->setSpacing(10);
        auto* titre = new QLabel(c.isEmpty() ? QString() : libelleCategorie(c));
        titre->setObjectName(QStringLiteral("titreCategorie"));
        titre->setStyleSheet(QStringLiteral("font-weight: 600; font-size: 15px;"));
        liste->addWidget(titre);
        for (const ParametreComptable& p : parametres_) {
            if (p.categorie != c)
                continue;
            if (p.type == u"boolean") {
                bool etat = false;
                // The state comes from booleens_ rather than p.valeur, so a switch changed but not
                // yet saved keeps its position if the page is rebuilt from the same read.
                for (const auto& [k, v] : booleens_)
                    if (k == p.cle)
                        etat = v;
                // The handler finds its entry by key instead of holding a reference, which would
                // dangle once the list is refilled.
                auto* bascule = interrupteur(libelleParametre(p), etat, [this, cle = p.cle](bool v) {
                    for (auto& [k, valeur] : booleens_)
                        if (k == cle)
                            valeur = v;
                });
                bascule->setObjectName(p.cle);
                bascule->setToolTip(p.cle);
                liste->addWidget(bascule);
            } else {
                auto* champ = champSaisie(libelleParametre(p), p.valeur);
                champ->setObjectName(p.cle);
                champ->saisie()->setToolTip(p.cle);
                liste->addWidget(champ);
                // Registers the field for saving; a text setting left out of champs_ would be
                // displayed but not sent.
                champs_.append({p.cle, champ});
            }
        }
        colonne->addWidget(carte(corps));
    }
    colonne->addStretch(1);
    return pageDefilante(page);
}

// Sends every setting, changed or not, texts first and then switches as "1" or "0". The values are
// gathered before the action starts, so the action itself reads no widget; the number reported is
// the one the service returns, not the size of the list.
void EcranConfigurationComptable::enregistrer()
{
    QList<std::pair<QString, QString>> valeurs;
    for (const auto& [cle, champ] : champs_)
        valeurs.append({cle, champ->texte()});
    for (const auto& [cle, v] : booleens_)
        valeurs.append({cle, v ? QStringLiteral("1") : QStringLiteral("0")});
    executerEtRecharger([service = service_, valeurs]() mutable {
        return QString::number(service.enregistrerParametres(valeurs)) + QStringLiteral(" paramètre(s) modifié(s).");
    });
}
