#pragma once

namespace kavro::frame {

// The frame's process-wide dialogs, created while the library loads and freed by LibExit:
// F_PesquisaGlobal, F_PesquisaGlobal2, F_PesquisaGlobal5, F_PesquisaGlobal5Report and F_Erro,
// in this order (each global is cleared before its object is freed).
void createFrameDialogs();
void freeFrameDialogs();

// Makes F_Erro's Translate the application's exception handler.
void installExceptionHandler();

}  // namespace kavro::frame
