#include "GraphicalInterface.h"

#include "CommandLine.h"

#include <cstdio>
#include <cstdlib>

namespace kavro::host {

namespace {

const char* programaIniciando = nullptr;
QtMessageHandler tratadorAnterior = nullptr;

// Installed only while the application object is made. Qt's warnings (the reason it gives) go
// on as they would; its fatal message is the end of the start: said in the user's words, and
// the process ends here, with nothing opened and nothing to release.
void tratadorDuranteOInicio(QtMsgType tipo, const QMessageLogContext& contexto, const QString& mensagem) {
    if (tipo != QtFatalMsg) {
        if (tratadorAnterior) tratadorAnterior(tipo, contexto, mensagem);
        return;
    }
    std::fprintf(stderr,
                 "%s: não foi possível iniciar a interface gráfica: não há tela disponível "
                 "(defina DISPLAY com um servidor gráfico acessível)\n",
                 programaIniciando);
    std::fflush(nullptr);
    std::_Exit(kSaidaFalha);
}

}  // namespace

std::unique_ptr<QApplication> iniciaInterfaceGrafica(int& argc, char** argv, const char* programa) {
    programaIniciando = programa;
    tratadorAnterior = qInstallMessageHandler(tratadorDuranteOInicio);
    auto app = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(tratadorAnterior);
    return app;
}

bool salvaImagem(QWidget& tela, const QString& caminho) {
    const bool salva = tela.grab().save(caminho);
    std::fprintf(stderr, salva ? "imagem da tela salva em %s\n" : "não foi possível salvar a imagem da tela em %s\n",
                 qPrintable(caminho));
    return salva;
}

}  // namespace kavro::host
