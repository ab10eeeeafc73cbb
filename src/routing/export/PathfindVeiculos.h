#pragma once
#include <QString>
#include <optional>

namespace kavro::platform {
class DataSet;
}

namespace kavro::routing {

class ProgressoExportacao;

// The Pathfind vehicle file REMESSA_VEICULO from the vehicle query (`sqlRemessaVeiculo`: the
// active vehicles of key list 2; it has no company parameter, so `codigoEmpresa` is not used).
// Written as the other Pathfind files (<folder>/REMESSA_VEICULO-dd-mm-yyyy.txt, first free "_n"),
// then the progress panel is hidden and "Arquivo gerado com sucesso!" shown; returns the full
// path. nullopt when it failed: "Não foi possível gerar o arquivo de remessa para veículos!" was
// shown and nothing of the file stays.
std::optional<QString> exportaVeiculosPathfind(const QString& pasta, int codigoEmpresa, platform::DataSet& veiculos,
                                               ProgressoExportacao* progresso);

}  // namespace kavro::routing
