#pragma once
// The graphical interface of the programs of this folder, started once their command line has
// been read.
#include <QApplication>
#include <QString>
#include <QWidget>
#include <memory>

namespace kavro::host {

// The application object of the screens. Where Qt can start no graphical platform (no display,
// a display that does not answer, a platform that cannot be loaded) it would end the process
// with an abort; instead the program says so in Portuguese, prefixed with `programa`, and ends
// with kSaidaFalha, before anything is opened.
std::unique_ptr<QApplication> iniciaInterfaceGrafica(int& argc, char** argv, const char* programa);

// Saves a picture of `tela` as it is painted now in `caminho` and says on standard error where,
// or that it could not; whether it was saved.
bool salvaImagem(QWidget& tela, const QString& caminho);

}  // namespace kavro::host
