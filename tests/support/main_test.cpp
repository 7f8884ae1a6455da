#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/base_test.h"
#include "support/postes_hors_course.h"

#if defined(__SANITIZE_THREAD__) && defined(__linux__)
#include <cstdarg>
#include <dlfcn.h>
#include <sched.h>

// Qt starts a program with clone(CLONE_VM | CLONE_VFORK): the child runs in the
// parent's memory until it execs. ThreadSanitizer's clone hook, run in that
// child, then marks the parent itself as forked (it dies at its next thread)
// and resets the parent's own locks. Such a clone goes straight to the C
// library; the child only calls Qt, whose calls the checker ignores anyway.
extern "C" int clone(int (*fn)(void*), void* pile, int drapeaux, void* arg, ...) noexcept
{
    using Clone = int (*)(int (*)(void*), void*, int, void*, ...);
    va_list suite;
    va_start(suite, arg);
    pid_t* idParent = va_arg(suite, pid_t*);
    void* tls = va_arg(suite, void*);
    pid_t* idEnfant = va_arg(suite, pid_t*);
    va_end(suite);
    static const Clone libc = reinterpret_cast<Clone>(dlsym(dlopen("libc.so.6", RTLD_NOW | RTLD_NOLOAD), "clone"));
    static const Clone suivant = reinterpret_cast<Clone>(dlsym(RTLD_NEXT, "clone"));
    const bool processusPartageantLaMemoire = (drapeaux & CLONE_VM) && !(drapeaux & CLONE_THREAD);
    return (processusPartageantLaMemoire ? libc : suivant)(fn, pile, drapeaux, arg, idParent, tls, idEnfant);
}
#endif

// Every test program has a Qt application (offscreen) for its event loop and widgets.
int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // Workstation-local settings of a test run never touch the user's own.
    QTemporaryDir reglages;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, reglages.path());
    // Nor do the documents a test files: they go to a folder of the run, not the current one.
    QTemporaryDir documents;
    if (!qEnvironmentVariableIsSet("APPDATA"))
        qputenv("APPDATA", documents.path().toLocal8Bit());
    ::testing::InitGoogleTest(&argc, argv);
    surveillerPostesHorsCourse();
    const int resultat = RUN_ALL_TESTS();
    ecrireCoursesRelevees(argv[0]);
    return resultat;
}
