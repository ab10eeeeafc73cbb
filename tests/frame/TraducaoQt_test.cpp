// Qt's standard buttons in Portuguese while the library is loaded, unless the host translates them.
#include "frame/TraducaoQt.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTranslator>
#include <gtest/gtest.h>

using namespace kavro::frame;

namespace {

// Each call builds a new message box, so its button texts come from the translators installed at
// that moment. The two tests compare those texts before and after instalaTraducaoQt and
// removeTraducaoQt, first alone and then with another translator already in place. Translators
// belong to the application object, not to a test, so each test takes out what it installed. The
// '&' that marks a shortcut key is dropped before comparing.
QStringList textosDosBotoes() {
    QMessageBox caixa(QMessageBox::Question, "Confirmação", "Deseja continuar?",
                      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QStringList textos;
    for (auto botao : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
        textos << caixa.button(botao)->text().remove('&');
    return textos;
}

TEST(TraducaoQt, BotoesPadraoEmPortuguesEnquantoABibliotecaEstaCarregada) {
    ASSERT_EQ(textosDosBotoes(), QStringList({"Yes", "No", "Cancel"}));
    instalaTraducaoQt();
    EXPECT_EQ(textosDosBotoes(), QStringList({"Sim", "Não", "Cancelar"}));
    instalaTraducaoQt();  // a second start-up installs nothing more
    removeTraducaoQt();
    // One removal brings the English texts back after two installs, so the calls need not be
    // paired.
    EXPECT_EQ(textosDosBotoes(), QStringList({"Yes", "No", "Cancel"}));
    removeTraducaoQt();
}

TEST(TraducaoQt, UmaTraducaoDoHospedeiroPrevalece) {
    // The host's own translation of Qt's texts, here Spanish.
    QTranslator doHospedeiro;
    ASSERT_TRUE(doHospedeiro.load("qtbase_es", QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
    QCoreApplication::installTranslator(&doHospedeiro);
    const QStringList doHospedeiroTextos = textosDosBotoes();
    // Without this check, a Spanish file that changed none of the three texts would let the
    // comparisons below pass on English.
    ASSERT_NE(doHospedeiroTextos, QStringList({"Yes", "No", "Cancel"}));

    instalaTraducaoQt();
    EXPECT_EQ(textosDosBotoes(), doHospedeiroTextos);
    removeTraducaoQt();
    EXPECT_EQ(textosDosBotoes(), doHospedeiroTextos) << "the host's translation is left in place";
    QCoreApplication::removeTranslator(&doHospedeiro);
}

}  // namespace
