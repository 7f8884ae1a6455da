/*
 * Merges the language and currency signals into a single one, relayed by one process-wide object
 * that lives on the application's thread.
 */
#include "core/ecrans/observateur_affichage.h"

#include "core/valeurs/contexte_devises.h"
#include "core/langue/langue_interface.h"

#include <QCoreApplication>

ObservateurAffichage::ObservateurAffichage()
{
    // The first use may come from another thread; without the move, queued notifications would
    // wait on that thread's event loop.
    if (QCoreApplication* app = QCoreApplication::instance())
        moveToThread(app->thread());
    // ContexteDevises may notify from a loading thread: queued to this object's thread.
    connect(&LangueInterface::instance(), &LangueInterface::changee, this, &ObservateurAffichage::affichageChange);
    connect(&ContexteDevises::instance(), &ContexteDevises::change, this, &ObservateurAffichage::affichageChange);
}

ObservateurAffichage& ObservateurAffichage::instance()
{
    static ObservateurAffichage* unique = new ObservateurAffichage();
    return *unique;
}

QString ObservateurAffichage::cle()
{
    return LangueInterface::instance().code() + u'#' + ContexteDevises::instance().deviseAffichee().code;
}
