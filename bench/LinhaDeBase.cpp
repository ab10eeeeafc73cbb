/*
 * Cuts out of the fake's log what one stage caused, then sends those same requests again without
 * the application's work around them. The constructor notes how many requests and connections
 * exist, registra stores the later ones in the stage, and medeLinhasDeBase times the stored
 * requests. The mark must therefore be taken before a stage and registra called right after it,
 * ahead of any repeat.
 */
#include "LinhaDeBase.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <set>
#include <string>

namespace kavro::bench {

MarcaDoFalso::MarcaDoFalso(const simulator::ServidorFalso& servidor)
    : m_servidor(servidor), m_requisicoes(servidor.recebidas().size()), m_conexoes(servidor.conexoesAceitas()) {}

void MarcaDoFalso::registra(EtapaComRequisicoes& etapa) const {
    const auto recebidas = m_servidor.recebidas();
    // With 7 requests logged at the mark and 10 now, entries 7 to 9 are the stage's; this relies
    // on the log only growing.
    etapa.pedidos.assign(recebidas.begin() + std::ptrdiff_t(m_requisicoes), recebidas.end());
    etapa.requisicoes = etapa.pedidos.size();
    etapa.conexoes = m_servidor.conexoesAceitas() - m_conexoes;
}

namespace {

// Headers the manager writes itself, and the ones the fake's server adds for the peer's address.
bool cabecalhoProprio(const std::string& nome) {
    static const std::set<std::string> proprios = {"host",        "content-length", "connection", "accept-encoding",
                                                   "accept-language", "user-agent", "remote_addr", "remote_port",
                                                   "local_addr",  "local_port"};
    return proprios.count(nome) > 0;
}

double repete(QNetworkAccessManager& manager, const std::string& base, const std::vector<simulator::RequisicaoRecebida>& pedidos) {
    QElapsedTimer tempo;
    tempo.start();
    for (const simulator::RequisicaoRecebida& p : pedidos) {
        const std::string alvo = base + p.caminho + (p.consulta.empty() ? "" : "?" + p.consulta);
        QNetworkRequest requisicao(QUrl::fromEncoded(QByteArray::fromStdString(alvo)));
        for (const auto& [nome, valor] : p.cabecalhos)
            if (!cabecalhoProprio(nome)) requisicao.setRawHeader(QByteArray::fromStdString(nome), QByteArray::fromStdString(valor));
        QNetworkReply* resposta = manager.sendCustomRequest(requisicao, QByteArray::fromStdString(p.metodo),
                                                           QByteArray::fromStdString(p.corpo));
        QEventLoop espera;
        QObject::connect(resposta, &QNetworkReply::finished, &espera, &QEventLoop::quit);
        // A reply already finished would send no further signal, and the loop would wait forever.
        if (!resposta->isFinished()) espera.exec();
        resposta->readAll();
        delete resposta;
    }
    return tempo.nsecsElapsed() / 1e9;
}

}  // namespace

void medeLinhasDeBase(const simulator::ServidorFalso& servidor, std::vector<EtapaComRequisicoes>& etapas) {
    QNetworkAccessManager manager;
    // A stage without requests keeps its default baseline; one manager serves all the others, so
    // connections can be reused between stages.
    for (EtapaComRequisicoes& e : etapas)
        if (!e.pedidos.empty()) e.linhaDeBaseSegundos = repete(manager, servidor.base(), e.pedidos);
}

}  // namespace kavro::bench
