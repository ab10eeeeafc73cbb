#pragma once
#include <QColor>
#include <QString>
#include <QVector>
#include <functional>

namespace kavro::monitoring {

// Colours of the progress log: black lines are normal, every other colour bold.
QColor corPreta();
QColor corVermelha();
QColor corVerde();
QColor corAzul();
QColor corDestaque();  // the application palette's highlight colour (notices)

// Kinds of a logged call and their words in IDENTIFICADOR.
enum TipoLog : int { Inclusao = 0, Alteracao = 1, Consulta = 2, Exclusao = 3, Patch = 4 };
// "INCLUSÃO", "ALTERAÇÃO", "CONSULTA", "EXCLUSÃO", "PATCH"; empty for any other number.
QString palavraTipo(int tipo);
// The identifier followed by a blank and the kind word, the word alone for an empty
// identifier, the identifier unchanged for an unknown kind.
QString identificadorComTipo(const QString& identificador, int tipo);

// SITUACAO and RESOLVE_INTEGRACAO of a status. A failure row (`falha`) is always pending, and
// one whose status reads 200-299 is classed "Integração Pendente (Falha)".
struct ClasseStatus {
    QString situacao;
    int resolve = 1;
};
ClasseStatus classificaStatus(int status, bool falha = false);

// Texts of a row cut as the table keeps them (first 2000 characters).
QString corta2000(const QString& texto);

// Secrets never reach a line, nor a row's request and reply texts: the masking of
// platform/MascaraSegredos.h (token pairs, credential headers, and every given secret, such as the
// API's password, the token in use or the base64 of the basic credentials, in each of its forms).
// Only for what is shown or logged: what is read, decided from or looked up by stays as it came.
QString mascaraSegredos(const QString& texto, const QStringList& segredos = {});

// One row of KAVRO_MAT.INTEGRACAO_LOG ready to be written, with the pointer move it implies.
struct LinhaLog {
    // From KAVRO_MAT.SQ_INTEGRACAO_LOG: taken when a row that waits is built; 0 for a row written
    // at once, whose insert takes the next number itself.
    qint64 idIntegracaoLog = 0;
    qint64 idIntegracaoRecurso = 0;
    QString timestampLog;  // dd/mm/yyyy hh:mm:ss, the workstation's local time
    QString identificador;
    QString chave;
    QString situacao;
    QString jsonEnvio;
    QString jsonRetorno;
    QString mensagemRetorno;
    int resolveIntegracao = 1;
    bool movePonteiro = true;
};

// Log rows written while a unit of work is open would be undone with it. While a `LogAdiado`
// holds, rows are kept in memory and written when it is released (after the commit or the
// rollback), in the order they were made.
class LogAdiado {
public:
    bool ativo() const { return m_nivel > 0; }
    void inicia() { ++m_nivel; }
    // Ends one level; at the last, writes the rows kept through `grava`. A row that cannot be
    // written raises the database's error after the others were tried.
    void termina(const std::function<void(const LinhaLog&)>& grava);
    void guarda(const LinhaLog& linha) { m_linhas.append(linha); }

private:
    int m_nivel = 0;
    QVector<LinhaLog> m_linhas;
};

// Writes one row and moves the resource's pointer (when the row says so), on Data_Base.
// While a `PonteirosDaExecucao` holds, a pointer this session has already committed at the
// row's value (rows of the same second) is not written again.
void gravaLinhaLog(const LinhaLog& linha);
// How many pointer moves `gravaLinhaLog` has written in this process: a configuration read
// before a later move holds an old pointer.
quint64 movimentosDePonteiro();

// The pointers a run has committed, by resource: a monitoring run logs every request, many
// of them in the same second, and each would set its resource's pointer to the value it
// already has. Nested scopes share the outermost one's memory; nothing of it outlives it.
class PonteirosDaExecucao {
public:
    PonteirosDaExecucao();
    ~PonteirosDaExecucao();
    PonteirosDaExecucao(const PonteirosDaExecucao&) = delete;
    PonteirosDaExecucao& operator=(const PonteirosDaExecucao&) = delete;
};
// A pointer written elsewhere than by `gravaLinhaLog`: the run no longer knows its value.
void ponteiroGravadoFora(qint64 idIntegracaoRecurso);

}  // namespace kavro::monitoring
