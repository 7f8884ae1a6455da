/*
 * Holds the process's single worker pool.
 */
#include "core/donnees/async.h"

QThreadPool& poolTravaux()
{
    // Built on first call, thread-safely; its destructor at exit waits for running tasks.
    static QThreadPool pool;
    return pool;
}
