/*
 * Gets the identifier out of an accepted REST reply, stores it through one bound UPDATE, and reads
 * data set columns as text.
 */
#include "monitoring/core/IdentificadorRetornado.h"

#include "monitoring/core/JsonCampos.h"
#include "monitoring/core/ValoresJson.h"
#include "platform/DataSet.h"
#include "platform/Query.h"

namespace kavro::monitoring {

// campoJson does not raise; a missing key comes back as `Nenhum`, which identificadorValido turns
// into an AppError naming the key.
QString identificadorObrigatorio(const RespostaRest& resposta, const QString& chave, int limite) {
    return identificadorValido(campoJson(resposta.texto, chave), chave, limite);
}

void gravaIdentificador(const QString& sql, const QString& id, const QVariant& chave) {
    platform::Query::execute(sql, {{":id", id}, {":chave", chave}});
}

QString textoCampo(const platform::DataSet* dados, const QString& coluna) {
    return textoDaColuna(dados->field(coluna));
}

QString textoCampoOuVazio(const platform::DataSet* dados, const QString& coluna) {
    // The null test must come first, since the other two call through the pointer.
    if (dados == nullptr || !dados->isOpen() || dados->eof()) return {};
    return textoCampo(dados, coluna);
}

}  // namespace kavro::monitoring
