#pragma once
// The route returns as the user starts them: the main screen opened on the import fixture, with
// the route plans' searches counted from the moment it opens.
#include "routing/import/ImportacaoFixture.h"

#include "platform/DataSet.h"
#include "routing/screen/TF_IntegracaoPedidosRoteirizacao.h"

#include <QApplication>
#include <memory>

namespace kavro::test::importacao {

// The question "&Processar Retorno" asks first.
inline const QString kPerguntaRetorno = QString::fromUtf8("Deseja Confirmar o Processo de Retorno?");

class TelaRetornoTest : public ImportacaoTest {
protected:
    void TearDown() override {
        tela.reset();
        ImportacaoTest::TearDown();
    }

    // The main screen as the user opens it; the route plans' searches are counted from here.
    routing::TF_IntegracaoPedidosRoteirizacao& abreTela() {
        tela = std::make_unique<routing::TF_IntegracaoPedidosRoteirizacao>();
        tela->show();
        QObject::connect(tela->qryRetorno, &platform::DataSet::reset, tela.get(), [this] {
            if (tela->qryRetorno->isOpen()) ++buscasRetorno;
        });
        buscasRetorno = 0;
        return *tela;
    }

    // The screens of this kind still alive (an import screen must be released when the click ends).
    template <class Tela>
    static int telasVivas() {
        int vivas = 0;
        for (QWidget* w : QApplication::allWidgets())
            if (qobject_cast<Tela*>(w)) ++vivas;
        return vivas;
    }

    std::unique_ptr<routing::TF_IntegracaoPedidosRoteirizacao> tela;
    int buscasRetorno = 0;
};

}  // namespace kavro::test::importacao
