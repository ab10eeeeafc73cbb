/*
 * Finds out whether a company is an enabled taxpayer and builds the dialog that shows the answer.
 * ConsultaCNPJ clears the record, turns away invalid documents and repeats of failed queries, then
 * takes a reply text from the cache, the API or the kit and has it evaluated. The result code is
 * returned and the details stay in XMLCadastro, which callers read through cadastro() before the
 * next query overwrites it. Credentials are collected before a reply is obtained, because text
 * shown on screen passes through the mask built from them.
 */
#include "routing/registry/TF_SEFAZ.h"

#include "platform/Errors.h"
#include "platform/MascaraSegredos.h"
#include "routing/registry/ApiCadastro.h"
#include "routing/registry/ApoioCadastroBanco.h"
#include "routing/registry/CacheCadastro.h"
#include "routing/registry/ParametrosNFe.h"
#include "routing/registry/RespostaCadastro.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kavro::routing {

namespace {

// Texts that come from the registry or the postal service are shown as they are, never as markup.
QLabel* rotulo(const QString& nome, const QString& texto, QWidget* pai) {
    auto* l = new QLabel(texto, pai);
    l->setObjectName(nome);
    l->setTextFormat(Qt::PlainText);
    return l;
}

}  // namespace

TF_SEFAZ::TF_SEFAZ(QWidget* parent) : QDialog(parent) {
    setObjectName("F_SEFAZ");
    setWindowTitle("Consulta Cadastro");

    auto* principal = new QVBoxLayout(this);
    auto* linha = new QGridLayout;
    principal->addLayout(linha);

    linha->addWidget(rotulo("LUF", "UF", this), 0, 0);
    cmbUF = new QComboBox(this);
    cmbUF->setObjectName("cmbUF");
    cmbUF->setEditable(false);
    cmbUF->addItems(ufsBrasileiras());
    // No state is preselected, so the user has to choose one.
    cmbUF->setCurrentIndex(-1);
    cmbUF->installEventFilter(this);
    linha->addWidget(cmbUF, 1, 0);

    LTipoDocumento = rotulo("LTipoDocumento", "CNPJ", this);
    linha->addWidget(LTipoDocumento, 0, 1);
    edDocumento = new QLineEdit(this);
    edDocumento->setObjectName("edDocumento");
    edDocumento->setReadOnly(true);
    linha->addWidget(edDocumento, 1, 1);

    cxButton1 = new QPushButton("&Prosseguir", this);
    cxButton1->setObjectName("cxButton1");
    // Qt makes buttons in a dialog auto-default; turning that off keeps Enter from pressing this
    // one by accident.
    cxButton1->setAutoDefault(false);
    linha->addWidget(cxButton1, 1, 2);
    connect(cxButton1, &QPushButton::clicked, this, [this] { cxButton1Click(); });

    LProgresso = rotulo("LProgresso", kTextoInicial, this);
    LProgresso->setStyleSheet("color: blue;");
    LProgresso->setWordWrap(true);
    principal->addWidget(LProgresso);

    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    auto* painel = new QVBoxLayout(Panel1);
    L_nome = rotulo("L_nome", QString(), Panel1);
    painel->addWidget(L_nome);
    R_endereco1 = new QRadioButton(Panel1);
    R_endereco1->setObjectName("R_endereco1");
    // Both radio buttons have Panel1 as parent, so Qt makes them exclusive: checking the second
    // clears this one.
    R_endereco1->setChecked(true);
    painel->addWidget(R_endereco1);
    L_cep = rotulo("L_cep", QString(), Panel1);
    painel->addWidget(L_cep);
    R_endereco2 = new QRadioButton(Panel1);
    R_endereco2->setObjectName("R_endereco2");
    painel->addWidget(R_endereco2);
    b_confirmar = new QPushButton("C&onfirmar", Panel1);
    b_confirmar->setObjectName("b_confirmar");
    b_confirmar->setAutoDefault(false);
    painel->addWidget(b_confirmar);
    connect(b_confirmar, &QPushButton::clicked, this, [this] { b_confirmarClick(); });
    principal->addWidget(Panel1);

    adjustSize();
    // Measured after adjustSize, with Panel1 already in the layout, so this is the height that
    // fits the panel too.
    v_Height = height();
    criaTelaCep();
}

void TF_SEFAZ::Inicializa(double CodigoEmpresa) {
    Q_UNUSED(CodigoEmpresa);
    // The record is reset in place: a reference obtained earlier from cadastro() stays valid but
    // now sees an empty record.
    XMLCadastro = TXMLCadastro();
    _Resultado = -1;
}

QString TF_SEFAZ::NomeDocumento() const {
    switch (_TipoDocumento) {
    case tdCNPJ: return "CNPJ";
    case tdIE: return "IE";
    case tdCPF: return "CPF";
    }
    return QString();
}

bool TF_SEFAZ::eventFilter(QObject* watched, QEvent* event) {
    // The state is picked from the list only: typing into it does nothing.
    if (watched == cmbUF && event->type() == QEvent::KeyPress) {
        const auto* tecla = static_cast<QKeyEvent*>(event);
        // Only printable text is swallowed. Arrow keys carry no text, and Enter and Tab carry
        // control characters, so keyboard navigation still works.
        if (!tecla->text().isEmpty() && tecla->text().at(0).isPrint()) return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TF_SEFAZ::progresso(const QString& texto) {
    LProgresso->setText(texto);
    // Shown at once, while the query blocks the screen.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TF_SEFAZ::mostraCadastro() {
    // The address parts are joined before masking: "Rua A", "10", "Centro", "Santos" and "SP"
    // become "Rua A 10 Centro Santos-SP". An empty part leaves its space behind.
    L_nome->setText(mostrado(XMLCadastro.Nome));
    R_endereco1->setText(mostrado(XMLCadastro.Endereco + " " + XMLCadastro.Numero + " " + XMLCadastro.Bairro + " " +
                                  XMLCadastro.Cidade + "-" + XMLCadastro.UF));
    L_cep->setText(mostrado(XMLCadastro.CEP));
}

// The line that tells the answer's status and reason.
void TF_SEFAZ::progressoRetorno() {
    progresso(mostrado("Retorno: " + XMLCadastro.SituacaoRetorno + " - " + XMLCadastro.MotivoRetorno));
}

int TF_SEFAZ::ConsultaCNPJ(double CodigoEmpresa, const QString& CNPJ, const QString& UF) {
    progresso("Incializando variáveis de ambiente");
    Inicializa(CodigoEmpresa);
    _TipoDocumento = tdCNPJ;
    _Documento = CNPJ;

    // A document the registry cannot answer for is not sent.
    const QString invalido = motivoDocumentoInvalido(CNPJ, UF);
    // Not recorded in m_falhas: the test costs no query and gives the same reason again next time.
    if (!invalido.isEmpty()) {
        XMLCadastro.MotivoRetorno = invalido;
        progresso(invalido);
        return kConsultaSemResposta;
    }
    const QString chave = CNPJ + "|" + UF;
    // Replays the stored failure with its reason. Without this, ten orders of one customer could
    // each wait out the default 12 seconds, two minutes in all.
    if (const auto falha = m_falhas.constFind(chave); falha != m_falhas.constEnd()) {
        XMLCadastro = *falha;
        progressoRetorno();
        return kConsultaSemResposta;
    }

    int resultado = kConsultaSemResposta;
    try {
        progresso("Manager eDoc Consultando Sefaz");
        Texto texto;
        bool obtido = false;
        try {
            texto = consultaCadastroSefaz(CNPJ, UF);
            obtido = true;
        } catch (const DbError&) {
            // A database failure skips the next handler, which would take its message as the
            // reason, and leaves for the outer try.
            throw;
        } catch (const AppError& falha) {
            // The specific reason is kept and the flow goes on to progressoRetorno with the result
            // still "no answer"; the general text of the outer handler is not used.
            XMLCadastro.MotivoRetorno = falha.message();
        }
        if (obtido) {
            // Stored before the evaluation, so that the outer handler still finds the raw reply if
            // the evaluation throws.
            XMLCadastro.XML = texto.xml;
            progresso("Analisando retorno");
            // The reply is cached only if it was just fetched, gives one of the two taxpayer
            // results and fits the size limit. A larger one is still used for this answer.
            AvaliacaoCadastro avaliacao = avaliaRespostaCadastro(texto.xml, CNPJ, apoioCadastroBanco());
            // Only a registry answer about the taxpayer is kept for the day.
            if (!texto.doCache &&
                (avaliacao.resultado == kContribuinteHabilitado || avaliacao.resultado == kContribuinteNaoHabilitado) &&
                texto.xml.size() <= kTamanhoMaximoCache)
                gravaCacheCadastro(CNPJ, UF, texto.xml);
            // Replaces the whole record, so the evaluation's record has to carry everything
            // callers read, the XML included.
            XMLCadastro = avaliacao.cadastro;
            resultado = avaliacao.resultado;
        }
        progressoRetorno();
    } catch (const AppError&) {
        // Fields that may be half filled are dropped, but the raw reply survives, since the order
        // check stores it with the occurrence.
        const QString xml = XMLCadastro.XML;
        XMLCadastro = TXMLCadastro();
        XMLCadastro.XML = xml;
        XMLCadastro.MotivoRetorno = "Conexão com eDoc falhou";
        progresso(XMLCadastro.MotivoRetorno);
        resultado = kConsultaSemResposta;
    }
    if (resultado == kContribuinteHabilitado || resultado == kContribuinteNaoHabilitado) mostraCadastro();
    // Placed after both handlers, so a failure is remembered whichever way it arose.
    if (resultado == kConsultaSemResposta) m_falhas.insert(chave, XMLCadastro);
    return resultado;
}

TF_SEFAZ::Texto TF_SEFAZ::consultaCadastroSefaz(const QString& CNPJ, const QString& UF) {
    // Read before the cache, so without parameters the query fails even when a stored reply
    // exists.
    const std::optional<ParametrosNFe> parametros = leParametrosNFe();
    if (!parametros) throw AppError(kMotivoSemParametros);
    // The manager may echo the credentials it was sent. Its answer is read, decided from and kept
    // as it came; only what the screen shows of it is masked.
    guardaSegredos({parametros->edocSenha, platform::credencialBasica(parametros->edocUsuario, parametros->edocSenha),
                    parametros->senhaCertificado});
    const std::optional<QString> cache = leCacheCadastro(CNPJ, UF);
    // A stored text without a status tag is ignored and a fresh query is made.
    if (cache && FindString("<cStat>", *cache)) return {*cache, true};
    // Only the exact value "N" selects the kit; anything else, empty included, goes to the API.
    if (parametros->mensageiro != "N")
        return {consultaApiCadastro(IdHTTP1, montaRequisicaoCadastro(*parametros, CNPJ, UF, m_tempoLimiteMs)), false};
    return {consultaKit(*parametros, CNPJ, UF), false};
}

void TF_SEFAZ::guardaSegredos(const QStringList& segredos) {
    // Repeated credentials are skipped, so the list grows with distinct values and not with the
    // number of queries.
    for (const QString& segredo : segredos)
        if (!segredo.isEmpty() && !m_segredos.contains(segredo)) m_segredos << segredo;
}

QString TF_SEFAZ::mostrado(const QString& texto) const { return platform::mascaraSegredos(texto, m_segredos); }

QString TF_SEFAZ::motivoMostrado() const { return mostrado(XMLCadastro.MotivoRetorno); }

QString TF_SEFAZ::consultaKit(const ParametrosNFe& p, const QString& CNPJ, const QString& UF) {
    std::unique_ptr<KitNFe> kit = m_fabricaKit ? m_fabricaKit() : criaClienteKitNFe();
    kit->DiagnosticMode = false;
    kit->AtualizarArquivoServidores = false;
    kit->TempoLimiteMs = m_tempoLimiteMs;
    const QString configuracao =
        m_arquivoConfiguracaoKit.isEmpty() ? arquivoConfiguracaoKitNFe() : m_arquivoConfiguracaoKit;
    QString xml;
    try {
        if (QFileInfo::exists(configuracao)) {
            kit->LoadConfig(configuracao);
            // Set after LoadConfig, so that the company's parameters win over whatever the file
            // holds for these fields.
            kit->CNPJ = p.cnpj;
            kit->UF = p.uf;
            kit->CaminhoCertificado = p.caminhoCertificado;
            kit->SenhaCertificado = p.senhaCertificado;
        }
        xml = kit->ConsultarCadastro(CNPJ, "CNPJ", UF);
    } catch (const AppError&) {
        throw;
    } catch (const std::exception& falha) {
        // ConsultaCNPJ handles only AppError; unwrapped, another exception would escape it instead
        // of becoming a "no answer" result.
        throw AppError(QString("Falha do kit NF-e: %1").arg(QString::fromLocal8Bit(falha.what())));
    }
    // A blank reply counts as a failure here and never reaches the evaluation.
    if (xml.trimmed().isEmpty()) throw AppError("O kit NF-e não retornou conteúdo.");
    return xml;
}

}  // namespace kavro::routing
