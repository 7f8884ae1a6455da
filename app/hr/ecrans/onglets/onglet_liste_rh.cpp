/*
 * Builds the widgets shared by the HR list tabs and runs their dialogs and long-message actions. A
 * derived tab assembles its page with pageListe and the button helpers, then passes what the user
 * typed from formulaire to an asynchronous action. The free functions below turn field values into
 * text, ids or yes/no answers, and prepare the options and subtitles of the rows.
 */
#include "hr/ecrans/onglets/onglet_liste_rh.h"
#include "kit/composants/dialogue_saisie.h"

#include "core/valeurs/dates_iso.h"
#include "core/donnees/erreur_metier.h"
#include "core/session/etat_session.h"
#include "core/ecrans/gestionnaire_toast.h"
#include "core/donnees/lecture_valeurs.h"
#include "core/langue/traduction.h"
#include "kit/composants/boutons_confirmes.h"
#include "kit/composants/icones_kit.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

bool OngletListeRh::droit(const QString& d)
{
    return aLeDroitCourant(d);
}

QWidget* OngletListeRh::pageListe(const QList<QWidget*>& entete, int nombre, std::function<QWidget*(int)> ligne,
                                  const QString& vide)
{
    auto* page = new QWidget();
    auto* colonne = new QVBoxLayout(page);
    colonne->setContentsMargins(16, 16, 16, 16);
    colonne->setSpacing(12);
    auto* haut = new QHBoxLayout();
    haut->addStretch(1);
    for (QWidget* b : entete)
        haut->addWidget(b);
    colonne->addLayout(haut);
    colonne->addWidget(carteListe(nombre, std::move(ligne), vide), 1);
    return page;
}

QPushButton* OngletListeRh::boutonEntete(const QString& texte, bool principal, bool actif, std::function<void()> action)
{
    QPushButton* b = principal ? bouton(texte, RoleBouton::Plein, std::move(action), iconeKit(IconeKit::Ajouter, paletteCorvelle().surPrimaire))
                               : bouton(texte, RoleBouton::Contour, std::move(action));
    b->setEnabled(actif);
    return b;
}

QToolButton* OngletListeRh::boutonLigne(const QIcon& icone, const QString& libelle, bool actif, std::function<void()> action)
{
    QToolButton* b = boutonIcone(icone, traduire(libelle), std::move(action));
    b->setEnabled(actif);
    return b;
}

QWidget* OngletListeRh::boutonConfirme(const QIcon& icone, const QString& libelle, bool actif, std::function<void()> action)
{
    // This constructor call has no enabled flag, so a missing right is passed on as an empty
    // action.
    return new BoutonIconeConfirme(icone, libelle, actif ? std::move(action) : std::function<void()>());
}

void OngletListeRh::formulaire(const QString& titre, const QList<ChampFormulaire>& champs,
                               std::function<void(const ValeursFormulaire&)> enregistrer)
{
    // The tab may be destroyed while the dialog is open. The QPointer then reads null and
    // enregistrer, which usually captures the tab, is not called.
    QPointer<OngletListeRh> garde(this);
    const std::optional<ValeursFormulaire> v = ouvrirFormulaire(this, titre, champs);
    if (v && garde)
        enregistrer(*v);
}

void OngletListeRh::executerEtRechargerLong(std::function<QString()> action)
{
    executerAsync(
        this, std::move(action),
        [this](const QString& message) {
            afficherMessageEcranLong(this, message);
            recharger();
        },
        [this](std::exception_ptr e) {
            // A failed action reloads too, so the rows show what is really stored after the error.
            afficherMessageEcranLong(this, texteErreur(e), true);
            recharger();
        });
}

QString texteChamp(const ValeursFormulaire& v, const QString& cle)
{
    return v.value(cle).value_or(QString());
}

std::optional<qint64> idChamp(const ValeursFormulaire& v, const QString& cle)
{
    return entierOuNull(v.value(cle));
}

QString aujourdhui()
{
    return dateDuJourIso();
}

ChampFormulaire champChoix(const QString& cle, const QString& libelle, const QList<PaireIdLibelle>& options,
                           std::optional<qint64> initial, bool requis)
{
    ChampFormulaire c;
    c.cle = cle;
    c.libelle = libelle;
    c.options = versOptions(options);
    // The id is written as decimal text, the form idChamp parses back; without an initial id the
    // field keeps its default state.
    if (initial)
        c.initial = QString::number(*initial);
    c.requis = requis;
    return c;
}

bool reponseOui(const QString& texte)
{
    return texte.trimmed().toLower() == QLatin1String("oui");
}

// Not the opposite of reponseOui: " Non " is true here, but "peut-être" or an empty text is false
// for both, so a caller can tell an unclear answer from a no.
bool reponseNon(const QString& texte)
{
    return texte.trimmed().toLower() == QLatin1String("non");
}

QIcon iconeSuppression()
{
    return iconeKit(IconeKit::Supprimer, couleurErreur());
}

QString joindrePoints(const QStringList& parties)
{
    // Empty parts are dropped before joining so that no separator is left dangling: "a", "", "b"
    // gives "a • b".
    QStringList p;
    for (const QString& t : parties)
        if (!t.isEmpty())
            p << t;
    return p.join(QStringLiteral(" • "));
}
