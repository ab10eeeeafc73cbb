/*
 * Creates and frees the frame's shared dialogs through global pointers and routes application
 * errors to F_Erro. The handler reads F_Erro anew for every error, so it can be installed before
 * the dialogs exist and keeps working once they are freed.
 */
#include "frame/FrameDialogs.h"

#include "frame/TF_Erro.h"
#include "frame/TF_PesquisaGlobal.h"
#include "frame/TF_PesquisaGlobal2.h"
#include "frame/TF_PesquisaGlobal5.h"
#include "frame/TF_PesquisaGlobal5Report.h"
#include "platform/Dialogs.h"
#include "platform/HandlerGuard.h"

namespace kavro::frame {

namespace {
// Clearing the global first means code that runs during the destructor finds null instead of a
// half-destroyed dialog. A null global passes through harmlessly.
template <typename T>
void release(T*& global) {
    T* object = global;
    global = nullptr;
    delete object;
}
}  // namespace

void createFrameDialogs() {
    F_PesquisaGlobal = new TF_PesquisaGlobal;
    F_PesquisaGlobal2 = new TF_PesquisaGlobal2;
    F_PesquisaGlobal5 = new TF_PesquisaGlobal5;
    F_PesquisaGlobal5Report = new TF_PesquisaGlobal5Report;
    F_Erro = new TF_Erro;
}

void freeFrameDialogs() {
    release(F_PesquisaGlobal);
    release(F_PesquisaGlobal2);
    release(F_PesquisaGlobal5);
    release(F_PesquisaGlobal5Report);
    release(F_Erro);
}

void installExceptionHandler() {
    platform::setExceptionHandler([](const std::exception& e) {
        if (F_Erro)
            F_Erro->Translate(e);
        else  // the library is shutting down: the plainest box still tells the user
            platform::dialogs().message(platform::MessageKind::Error, rawMessageOf(e), platform::ButtonOk);
    });
}

}  // namespace kavro::frame
