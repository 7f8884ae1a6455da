#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
    return RUN_ALL_TESTS();
}
