#pragma once
// The route returns as the user starts them: the main screen opened on the import fixture, with
// the route plans' searches counted from the moment it opens.
#include "routing/import/ImportacaoFixture.h"

#include "platform/DataSet.h"
#include "routing/screen/TF_IntegracaoPedidosRoteirizacao.h"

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

    std::unique_ptr<routing::TF_IntegracaoPedidosRoteirizacao> tela;
    int buscasRetorno = 0;
};

}  // namespace kavro::test::importacao
