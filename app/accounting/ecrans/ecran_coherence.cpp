/*
 * Runs the accounting consistency check and lists its findings, or the reason why it could not
 * run. The read packs either outcome into a Resultat, which replaces resultat_ as a whole, and
 * construireContenu() chooses the card from it. controler() starts the same read again.
 */
#include "accounting/ecrans/ecran_coherence.h"

#include "core/donnees/erreur_metier.h"
#include "core/langue/traduction.h"
#include "kit/composants/icones_kit.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

EcranCoherence::EcranCoherence(BaseDonnees& base, QWidget* parent) : OngletParametres(parent), service_(base)
{
    // A failed check is shown in the card, after its own words.
    definirLecture(
        [service = service_]() mutable {
            Resultat r;
            // Any exception becomes text here, so the read returns normally and the page can show
            // it. As each run starts from a fresh Resultat, a successful run also clears an
            // earlier error.
            try {
                r.anomalies = service.controlerCoherence();
            } catch (...) {
                r.erreur = traduire(QStringLiteral("Contrôle impossible : ")) + texteBrutErreur(std::current_exception());
            }
            return r;
        },
        [this](Resultat r) { resultat_ = std::move(r); });
    demarrer();
}

void EcranCoherence::controler() { recharger(); }

QWidget* EcranCoherence::construireContenu()
{
    auto* page = new QWidget();
    auto* colonne = new QVBoxLayout(page);
    colonne->setContentsMargins(16, 16, 16, 16);
    colonne->setSpacing(12);
    QPushButton* relancer = nullptr;
    relancer = bouton(QStringLiteral("Relancer le contrôle"), RoleBouton::Plein, {},
                      iconeKit(IconeKit::Actualiser, paletteCorvelle().surPrimaire));
    relancer->setObjectName(QStringLiteral("relancerControle"));
    connect(relancer, &QPushButton::clicked, this, [this, relancer] {
        // Disabled before the reload starts, to stop repeated clicks. Nothing here enables it
        // again: the next construireContenu() creates a new button.
        relancer->setEnabled(false);
        controler();
    });
    colonne->addWidget(enteteListe(QString(), relancer));
    // The error is tested first because a failed check also has an empty list, which would
    // otherwise be announced as consistent accounts.
    if (resultat_.erreur) {
        auto* e = texteCentre(*resultat_.erreur);
        e->setObjectName(QStringLiteral("erreurControle"));
        colonne->addWidget(carte(e), 1);
        return page;
    }
    colonne->addWidget(carteListe(int(resultat_.anomalies.size()),
                                  [this](int i) -> QWidget* {
                                      const AnomalieComptable& a = resultat_.anomalies.at(i);
                                      // Only the exact level "erreur" gets the error colour; any
                                      // other level is drawn as a warning.
                                      const bool erreur = a.niveau == u"erreur";
                                      auto* tete = iconeTete(iconeKit(IconeKit::Avertissement,
                                                                      erreur ? couleurErreur() : couleurAvertissement()));
                                      return ligneReglage(tete, traduire(a.message), QString(), {});
                                  },
                                  traduire(QStringLiteral("Aucune anomalie : la comptabilité est cohérente.")), 50),
                       1);
    return page;
}
