#pragma once
#include "monitoring/core/IdentificadorValido.h"
#include "monitoring/core/JsonCampos.h"
#include "monitoring/core/OperacaoRest.h"

#include <QString>
#include <QVariant>

namespace kavro::platform {
class DataSet;
}

namespace kavro::monitoring {

// The identifier an accepted reply carries under `chave` (looked up as getCamposJsonString
// does), checked as `identificadorValido`. Nothing may be stored, nor sent later, under an id
// that is none.
QString identificadorObrigatorio(const RespostaRest& resposta, const QString& chave,
                                 int limite = kTamanhoMaximoIdentificador);

// Stores an identifier on the suite's row with one UPDATE on Data_Base; `sql` binds the text
// as :id and the row's key as :chave.
void gravaIdentificador(const QString& sql, const QString& id, const QVariant& chave);

// The current row's column as the request bodies send it (textoDaColuna).
QString textoCampo(const platform::DataSet* dados, const QString& coluna);

// The same, or "" when the data set has no current row (a query not opened by this action).
QString textoCampoOuVazio(const platform::DataSet* dados, const QString& coluna);

// A text as a JSON string value.
inline nlohmann::ordered_json textoJson(const QString& texto) { return texto.toStdString(); }

}  // namespace kavro::monitoring
