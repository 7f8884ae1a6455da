#include "entree.h"

#include "admin/services/planificateur_sauvegarde.h"
#include "core/donnees/base_donnees.h"
#include "core/session/canaux_natifs.h"
#include "core/valeurs/contexte_devises.h"
#include "core/ecrans/ecran_demarrage.h"
#include "core/session/etat_session.h"
#include "core/langue/langue_interface.h"
#include "core/session/stockage_canal.h"
#include "core/session/stockage_securise.h"
#include "kit/composants/style_application.h"
#include "shell/ecran_principal.h"

#include <QApplication>
#include <QVBoxLayout>
#include <QWidget>

extern "C" QWidget* corvelle_vue_racine(CanauxNatifs* canaux, int /*argc*/, char** /*argv*/)
{
    if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        appliquerStyleApplication(*application);
        application->setProperty("couleurErreur", couleurErreur());
        // Closing the window ends the program: the login's journal row gets its end too.
        QObject::connect(application, &QCoreApplication::aboutToQuit, application,
                         [] { EtatSession::instance().fermerJournalEtAttendre(); });
    }

    // The window-management plugin prepares the window; any failure is ignored.
    if (canaux) {
        try {
            canaux->appeler(QStringLiteral("corvelle/fenetre"), QStringLiteral("initialiser"));
        } catch (...) {
        }
    }

    // The store, like the session and the gate, lives as long as the process.
    StockageSecurise* stockage = canaux ? static_cast<StockageSecurise*>(new StockageCanal(*canaux))
                                        : static_cast<StockageSecurise*>(new StockageTrousseau());
    lireDossierFichiers(*stockage);
    lireLangueEnregistree(*stockage, LangueInterface::instance());
    // The language and display-currency choices are kept on the workstation.
    LangueInterface::instance().definirStockage(stockage);
    ContexteDevises::instance().definirStockage(stockage);

    // A restore of this workstation that a crash cut short is put back before anyone logs in.
    installerRepriseAuDemarrage();
    definirFabriqueEcranPrincipal([canaux, stockage](auto& c, QWidget* p) { return new EcranPrincipal(c, p, {canaux, stockage, {}}); });
    auto* racine = new QWidget();
    racine->setObjectName(QStringLiteral("vueRacine"));
    racine->setWindowTitle(QStringLiteral("Corvelle"));
    auto* mise = new QVBoxLayout(racine);
    mise->setContentsMargins(0, 0, 0, 0);
    mise->addWidget(new EcranDemarrage(*stockage, EtatSession::instance(), BaseDonnees::instance(), racine));
    return racine;
}
