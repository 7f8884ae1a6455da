/*
 * Lays out a one-row bar above empty space from the user the session holds at construction; its
 * buttons hand control back to the session or to the gate's callback, and a later change of user
 * is not reflected here.
 */
#include "core/ecrans/ecran_principal_provisoire.h"

#include "core/session/etat_session.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

EcranPrincipalProvisoire::EcranPrincipalProvisoire(const ContexteEcranPrincipal& contexte, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ecranPrincipal"));
    EtatSession& session = contexte.session;
    const std::optional<UtilisateurConnecte> utilisateur = session.utilisateur();

    auto* mise = new QVBoxLayout(this);
    auto* barre = new QHBoxLayout();
    barre->addStretch(1);
    auto* nom = new QLabel(utilisateur ? utilisateur->nomComplet() : QString(), this);
    nom->setObjectName(QStringLiteral("nomUtilisateur"));
    nom->setProperty("role", QStringLiteral("gras"));
    barre->addWidget(nom);
    // The button needs both the profile and a callback, since calling an empty std::function would
    // throw.
    if (utilisateur && utilisateur->profil == profilSuperAdmin && contexte.changerBaseDonnees) {
        auto* changer = new QPushButton(QStringLiteral("Changer de base de données"), this);
        changer->setObjectName(QStringLiteral("changerBaseDonnees"));
        // The callback is copied because the context may be gone by the time of the click; the
        // session is held by reference and must outlive the page.
        connect(changer, &QPushButton::clicked, this, [f = contexte.changerBaseDonnees] { f(); });
        barre->addWidget(changer);
    }
    auto* quitter = new QPushButton(QStringLiteral("Quitter"), this);
    quitter->setObjectName(QStringLiteral("quitter"));
    connect(quitter, &QPushButton::clicked, this, [&session] { session.deconnecter(); });
    barre->addWidget(quitter);
    mise->addLayout(barre);
    mise->addStretch(1);
}
