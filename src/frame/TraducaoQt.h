#pragma once

namespace kavro::frame {

// Qt's own texts (standard buttons "Sim", "Não", "Cancelar", file dialogs, print preview) in
// Brazilian Portuguese, from Qt's translation file, from the library's start-up to LibExit (or
// its unload, when the host never called LibExit). Nothing is installed without an application
// object, or when the host already translates Qt's texts (its choice of language stands).
void instalaTraducaoQt();
// Takes back what instalaTraducaoQt installed, if anything.
void removeTraducaoQt();

}  // namespace kavro::frame
