#include "support/TestDatabase.h"
#include "support/TestProgram.h"
#include "platform/HttpClient.h"
#include "platform/Session.h"
#include "simulator/ServidorFalso.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>

// Every test program runs with a QApplication (offscreen platform under ctest) and the
// machine's locale pinned to C, so nothing silently depends on a workstation's settings.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QLocale::setDefault(QLocale::c());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    if (!kavro::test::selectTestsOfFile()) return 1;
    // A fake server waits for the connections the library keeps to it: close them first.
    kavro::simulator::ServidorFalso::antesDeParar([] { kavro::platform::closeKeptHttpClients(); });
    const int result = RUN_ALL_TESTS();
    kavro::platform::Session::detach();
    kavro::test::TestDatabase::cleanUp();
    return result;
}
