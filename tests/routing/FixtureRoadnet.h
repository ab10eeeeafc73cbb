#pragma once
// The export fixture's company with what the Roadnet files show besides it: a representative
// and a product description with ";" and line breaks, a product of the CCO classification, a
// third item for order 9003 and an order 9004 of 1234.567 kg, all of it CCO.
#include "routing/ExportFixture.h"

#include <QLocale>

#include <locale>
#include <string>

namespace kavro::test::roadnet {

// After `exportacao::criaCadastros`:
//   9003 gets P50 (CCO, 10 kg a unit) × 2 units: 20 kg of CCO, 28.5 kg in all, 4 units;
//   9004 customer 201 at its own address, representative 8: P50 1234.567 kg (not by unit), so
//        1234.567 kg of CCO and 1234.567 / 10 = 123.4567 units.
inline void criaCadastrosRoadnet() {
    owner(R"(
INSERT INTO kavro_fin.representante (codigo_representante, razao_social, nome_fantasia)
  VALUES (8, E'Vendas;Norte\nLtda', 'Norte');
INSERT INTO kavro_ven.produto (sequencial_produto, codigo_produto, descricao, situacao, sequencial_linha,
                               quantidade_caixa, peso_bruto, peso_liquido, codigo_unidade_peso, codigo_unidade_medida,
                               tipo_classificacao)
  VALUES (50, 'P50', E'Costela; Ripa\r\nCCO', 0, 8, 1, 10, 10, NULL, 'KG', 'CCO');
INSERT INTO kavro_ven.pedido (sequencial_pedido, codigo_empresa, numero_pedido, fechado, situacao, data_emissao,
                              data_entrega, codigo_cliente, sequencial_local_entrega, codigo_representante,
                              id_categoria_pedido)
  VALUES (9004, 1, 504, 1, 'L', '2024-05-15', NULL, 201, NULL, 8, 1);
INSERT INTO kavro_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto, expedido,
                                   tipo_unidade_medida, quantidade, valor_unitario)
  VALUES (6, 9003, 50, 0, 'U', 2, 30),
         (7, 9004, 50, 0, 'P', 1234.567, 30);
)");
}

// The export fixture with the Roadnet additions, the server's clock on the export day.
inline void criaCadastrosRoadnetNoDia() {
    exportacao::criaCadastros();
    criaCadastrosRoadnet();
    exportacao::relogioDasExportacoes();
}

// A numbers' punctuation of the C++ library with "," for decimals and "." between thousands.
class VirgulaDecimal : public std::numpunct<char> {
protected:
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

// The process's locale for the life of the object: Qt's default locale and the C++ library's
// global one, both with "," for decimals (Brazilian Portuguese) or both "C".
class LocaleDoProcesso {
public:
    explicit LocaleDoProcesso(bool virgulaDecimal) : m_qt(QLocale()), m_cpp(std::locale()) {
        QLocale::setDefault(virgulaDecimal ? QLocale(QLocale::Portuguese, QLocale::Brazil) : QLocale::c());
        std::locale::global(virgulaDecimal ? std::locale(std::locale::classic(), new VirgulaDecimal)
                                           : std::locale::classic());
    }
    ~LocaleDoProcesso() {
        QLocale::setDefault(m_qt);
        std::locale::global(m_cpp);
    }
    LocaleDoProcesso(const LocaleDoProcesso&) = delete;
    LocaleDoProcesso& operator=(const LocaleDoProcesso&) = delete;

private:
    QLocale m_qt;
    std::locale m_cpp;
};

}  // namespace kavro::test::roadnet
