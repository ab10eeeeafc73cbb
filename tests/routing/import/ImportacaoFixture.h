#pragma once
// Company 1 of the export fixture with what a route import meets: an order of company 2 (9100),
// a cancelled (9004) and a refused (9005) order, an order already on load list 555 of an earlier
// import (9006), vehicle 31 "ABC 1D23" (owner 70) and inactive 32 "XYZ9Z99". Every test starts
// with no route plan and no order on a load list but 9006.
#include "routing/ExportFixture.h"
#include "support/QStringPrinter.h"
#include "routing/import/ImportacaoPathfind.h"
#include "routing/import/LinhasPathfind.h"
#include "support/DatabaseTest.h"
#include "support/ScriptedDialogs.h"

namespace kavro::test::importacao {

// Runs each statement on its own: several in one call would hide a refusal after the first.
inline void comoDono(std::initializer_list<const char*> comandos) {
    for (const char* sql : comandos) TestDatabase::instance().ownerExec(QString::fromUtf8(sql));
}

inline void criaCadastrosImportacao() {
    exportacao::criaCadastros();
    comoDono({
             "INSERT INTO kavro_fro.proprietario (codigo_proprietario, descricao) VALUES (70, 'Frota Própria')",
             "INSERT INTO kavro_fis.empresa (codigo_empresa, razao_social, cgc) VALUES (2, 'Outra Empresa', '99.999.999/0001-99')",
             "UPDATE kavro_fis.empresa SET cgc = '11.222.333/0001-81' WHERE codigo_empresa = 1",
             "INSERT INTO kavro_ven.pedido (sequencial_pedido, codigo_empresa, numero_pedido, fechado, situacao, codigo_cliente) VALUES (9100, 2, 600, 1, 'L', 200), (9004, 1, 504, 1, 'C', 200), (9005, 1, 505, 1, 'R', 200), (9006, 1, 506, 1, 'L', 200)",
             "INSERT INTO kavro_ven.romaneio (sequencial_romaneio, codigo_empresa) VALUES (555, 1)",
             "UPDATE kavro_ven.pedido SET sequencial_romaneio = 555 WHERE sequencial_pedido = 9006",
             "UPDATE kavro_fro.equipamento SET codigo_proprietario = 70 WHERE codigo_equipamento = 31"});
}

// Leaves the database as criaCadastrosImportacao made it.
inline void desfazImportacoes() {
    comoDono({
        "UPDATE kavro_ven.pedido SET sequencial_romaneio = NULL, usuario_inclusao_romaneio = NULL, data_inclusao_romaneio = NULL, ordem_carregamento = NULL, ordem_entrega = NULL WHERE sequencial_pedido <> 9006",
        "DELETE FROM kavro_fro.item_lancamento_despesa",
        "DELETE FROM kavro_fro.lancamento_despesa",
        "DELETE FROM kavro_ven.retorno_roteirizador_pedido",
        "DELETE FROM kavro_ven.romaneio WHERE sequencial_romaneio <> 555",
        "DELETE FROM kavro_ven.retorno_roteirizador",
        "DELETE FROM kavro_ven.retorno_roteirizador_inconsis",
        "UPDATE kavro_ven.parametros SET frete_padrao = NULL, atualizar_coordenadas_cliente = 0, id_categoria_viagem = NULL",
        "UPDATE kavro_fin.cliente SET latitude = '-23.5505199', longitude = '-46.6333094' WHERE codigo_cliente = 200",
        "UPDATE kavro_fin.local_entrega SET latitude = NULL, longitude = NULL"});
}

// Pending orders 1001, 1002, ... of company 1 (numbers 701, 702, ...), customer 200.
inline void criaPedidosPendentes(int quantos) {
    QStringList valores;
    for (int i = 1; i <= quantos; ++i) valores << QString("(%1, 1, %2, 1, 'L', 200)").arg(1000 + i).arg(700 + i);
    TestDatabase::instance().ownerExec("INSERT INTO kavro_ven.pedido (sequencial_pedido, codigo_empresa, numero_pedido, "
                                       "fechado, situacao, codigo_cliente) VALUES " + valores.join(", "));
}

class ImportacaoTest : public DatabaseTest {
protected:
    static void SetUpTestSuite() {
        static bool feito = false;
        if (!feito) criaCadastrosImportacao();
        feito = true;
    }
    void SetUp() override {
        DatabaseTest::SetUp();
        desfazImportacoes();
        contexto.codigoEmpresa = 1;
        contexto.inconsistencias = &lista;
    }
    double importa(const QStringList& linhas, const QString& nome = "retorno.txt") {
        bytes = pathfind::arquivo(linhas);
        return routing::ImportacaoPathfind(contexto).importa(nome, bytes);
    }
    // Rows an import leaves behind (the fixture's own load list 555 aside).
    static int restos() {
        return scalar("SELECT (SELECT count(*) FROM kavro_ven.retorno_roteirizador) + "
                      "(SELECT count(*) FROM kavro_ven.romaneio WHERE sequencial_romaneio <> 555) + "
                      "(SELECT count(*) FROM kavro_ven.retorno_roteirizador_pedido) + "
                      "(SELECT count(*) FROM kavro_ven.pedido WHERE sequencial_romaneio IS NOT NULL "
                      "   AND sequencial_pedido <> 9006) + "
                      "(SELECT count(*) FROM kavro_fro.lancamento_despesa) + "
                      "(SELECT count(*) FROM kavro_fro.item_lancamento_despesa)")
            .toInt();
    }
    QStringList mensagens() const { return dialogos.messageTexts(); }
    // "order|plate|message" of each row of the import's list.
    QStringList listadas() const {
        QStringList linhas;
        for (const routing::Inconsistencia& i : lista.linhas())
            linhas << QString("%1|%2|%3").arg(i.sequencialPedido).arg(i.placa, i.descricao);
        return linhas;
    }
    // The first column of each row the query returns, as text.
    static QStringList coluna(const QString& sql) {
        platform::Query q(sql);
        q.exec();
        QStringList valores;
        while (q.next()) valores << q.value(0).toString();
        return valores;
    }

    ScriptedDialogs dialogos;
    routing::ListaInconsistencias lista;
    routing::ContextoImportacao contexto;
    QByteArray bytes;
};

}  // namespace kavro::test::importacao
