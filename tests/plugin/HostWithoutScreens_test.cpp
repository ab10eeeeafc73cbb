// A C host that has no QApplication (a console program, or one that loads the library too
// early): the library cannot build its dialogs, so every call says why on the host's standard
// error and returns; the host goes on and LibExit works. Python's ctypes stands in for the C
// host: it calls the three exports with C's calling convention and has no Qt of its own.
#include <QProcess>

#include <gtest/gtest.h>

namespace {

const char* const kHost = R"PY(
import ctypes, sys
lib = ctypes.CDLL(sys.argv[1])
lib.Ex_F_IntegracaoPedidosRoteirizacao.argtypes = [ctypes.c_void_p, ctypes.c_bool]
lib.DBSync(None, None, None)
lib.Ex_F_IntegracaoPedidosRoteirizacao(None, False)
lib.LibExit()
print("host alive", flush=True)
)PY";

TEST(HostWithoutScreens, EveryCallIsReportedOnStandardErrorAndTheHostGoesOn) {
    QProcess host;
    host.start("python3", {"-c", kHost, KAVRO_PLUGIN_PATH});
    ASSERT_TRUE(host.waitForFinished(60000));
    const std::string err = host.readAllStandardError().toStdString();
    EXPECT_EQ(host.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(host.exitCode(), 0) << err;
    EXPECT_EQ(host.readAllStandardOutput().toStdString(), "host alive\n");
    EXPECT_EQ(err,
              "kavro_roteirizacao: A biblioteca precisa da aplicação com janelas do programa que a carrega; ela não "
              "foi iniciada.\n"
              "kavro_roteirizacao: A biblioteca não foi inicializada.\n"
              "kavro_roteirizacao: A biblioteca não foi inicializada.\n");
}

}  // namespace
