#pragma once
// What every benchmark program needs: the private cluster's sessions, a database of its own
// cloned from the schema template, dialogs that answer by themselves, and a stage's time and
// memory.
#include "MedidaDeEtapa.h"
#include "platform/Dialogs.h"
#include "simulator/ServidorFalso.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <vector>

namespace kavro::bench {

// A variable of the cluster's environment (eval "$(scripts/db env)"); throws when it is unset.
QString env(const char* name);

// A named session to `database` of the private cluster, as its owner or as the login role.
QSqlDatabase connect(const QString& connection, const QString& database, bool asOwner);

// Runs `sql` (one or more statements without parameters); throws with the server's message.
void run(QSqlDatabase db, const QString& sql);

// A text as an SQL string literal (quotes doubled), for the seeding statements.
QString literal(const QString& texto);

// Throws "check failed: <what>" unless `ok`.
void confere(bool ok, const QString& what);

// Every question answered Yes, every message acknowledged and kept.
class SilentDialogs : public platform::Dialogs {
public:
    int message(platform::MessageKind, const QString& text, int buttons, const QString&) override;
    QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString existingFolder(const QString&, const QString&) override { return {}; }
    void setClipboardText(const QString&) override {}
    QString clipboardText() override { return {}; }
    bool openWithDesktop(const QString&) override { return false; }
    QDateTime localNow() override;
    int showModal(QDialog&) override { return 0; }
    void printPreview(const QString&, const std::function<void(QPrinter&)>&) override {}
    void print(const QString&, const std::function<void(QPrinter&)>&) override {}
    QStringList messages;
};

// A database of the benchmark's own, cloned from the schema template and dropped at the end,
// with an owner session (for seeding) and the login role's session attached as Data_Base.
class BancoDeBench {
public:
    BancoDeBench(const QString& prefixo, int tamanho);
    ~BancoDeBench();
    BancoDeBench(const BancoDeBench&) = delete;
    BancoDeBench& operator=(const BancoDeBench&) = delete;

    QSqlDatabase owner() const { return m_owner; }
    QSqlDatabase app() const { return m_app; }

private:
    QString m_nome;
    QSqlDatabase m_admin, m_owner, m_app;
};

using Etapas = std::map<QString, Medida>;

// Prints one size's stages: seconds, peak and peak growth.
void imprimeTamanho(const QString& titulo, const Etapas& etapas);
// Prints each stage's seconds and peak growth at the largest size over the smallest.
void imprimeRazoes(const std::map<int, Etapas>& resultados);

// One stage of a benchmark against a fake outside service: its measure, the requests it made
// and the connections the fake accepted for them, and the same requests' baseline (LinhaDeBase.h).
struct EtapaComRequisicoes {
    QString nome;
    Medida medida;
    std::size_t requisicoes = 0;
    std::size_t conexoes = 0;
    std::vector<simulator::RequisicaoRecebida> pedidos;
    double linhaDeBaseSegundos = -1;  // not measured
};

// Prints `titulo` and one line per stage: requests, connections, seconds, the baseline's seconds
// and the stage's over them, peak and peak growth.
void imprimeEtapasComRequisicoes(const QString& titulo, const std::vector<EtapaComRequisicoes>& etapas);

// The body of a benchmark program: runs `corpo`, printing its failure; the program's exit code.
int executaBench(const std::function<void()>& corpo);

}  // namespace kavro::bench
