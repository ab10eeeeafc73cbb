/*
 * Looks up Brazilian postal codes through a web service, in both directions. Consulta asks for one
 * code, fills Dados from the first answer and, when the city data is usable, has SincronizaTabelas
 * add the missing city and postal-code rows. The dialog's search goes from address to codes:
 * B_LocalizaClick fills the grid, and Pesquisa, once the dialog is accepted, hands the current
 * row's code to Consulta, so both uses end in the same Dados. Consulta turns exceptions into a
 * return code, while SincronizaTabelas and the search handler let them pass.
 */
#include "routing/registry/TF_CEP.h"

#include "frame/ContextMenu.h"
#include "frame/DatabaseProcedures.h"
#include "frame/InstallationSetting.h"
#include "platform/Dialogs.h"
#include "platform/HandlerGuard.h"
#include "platform/Query.h"
#include "services/IJQZCep.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <climits>

namespace kavro::routing {

using platform::Query;

namespace {

bool somenteDigitosCEP(const QString& texto) {
    // The loop alone would accept an empty text, so it is refused first.
    if (texto.isEmpty()) return false;
    for (QChar c : texto)
        if (c < '0' || c > '9') return false;
    return true;
}

// Five digits, "-" and three digits.
bool cepBemFormado(const QString& cep) {
    // The total size of nine with five digits before the hyphen leaves exactly three after it, as
    // in "01310-100".
    return cep.size() == 9 && cep[5] == '-' && somenteDigitosCEP(cep.left(5)) && somenteDigitosCEP(cep.mid(6));
}

// A city row needs its state, its name and a municipality code that fits the table's number.
bool cidadeGravavel(const TDadosCEP& d) {
    // isLetter accepts letters of any script; the tests against 0x80 narrow the state to two ASCII
    // letters.
    const bool ufValida = d.UF.size() == 2 && d.UF[0].isLetter() && d.UF[1].isLetter() && d.UF[0].unicode() < 0x80 &&
                          d.UF[1].unicode() < 0x80;
    // Eighteen digits always fit a signed 64-bit integer, so the toLongLong in SincronizaTabelas
    // cannot overflow. The name is trimmed only for this test and is stored as it came.
    return ufValida && !d.Municipio.trimmed().isEmpty() && somenteDigitosCEP(d.CodigoMunicipio) &&
           d.CodigoMunicipio.size() <= 18;
}

// The in-memory table's text fields keep at most their declared size.
struct CampoCEP {
    const char* nome;
    const char* titulo;
    // Greatest number of characters B_LocalizaClick keeps in a cell of this column.
    int tamanho;
};
// The order here is the grid's column order. The values in B_LocalizaClick must follow it, and
// Pesquisa relies on the postal code being column 0.
constexpr CampoCEP kCamposCEP[] = {{"Cep", "CEP", 20},
                             {"Endereco", "Endereco", 100},
                             {"Bairro", "Bairro", 100},
                             {"Municipio", "Municipio", 100},
                             {"Uf", "UF", 20}};

void maiusculas(QLineEdit* edit) {
    // textEdited is emitted for the user's typing but not for setText, so the call below does not
    // trigger this handler again.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& texto) {
        const QString maiusculo = texto.toUpper();
        if (maiusculo == texto) return;
        // setText moves the cursor to the end; without restoring it, typing in the middle of a
        // word would jump to the end after each lower-case letter.
        const int cursor = edit->cursorPosition();
        edit->setText(maiusculo);
        edit->setCursorPosition(cursor);
    });
}

// This setting and the next are requested anew for each service call; the dialog keeps no copy.
QString hashAutenticacao() { return frame::installationSetting("KAVRO_CEP_HASH_AUT", "cep_hash_aut"); }
QString infoAutenticacao() { return frame::installationSetting("KAVRO_CEP_INFO", "cep_info"); }

}  // namespace

QString formataCep(const QString& digitos) {
    // Five characters or fewer have no second part, so they come back without a hyphen. "01310100"
    // gives "01310-100".
    if (digitos.size() <= 5) return digitos;
    return digitos.left(5) + '-' + digitos.mid(5);
}

TF_CEP::TF_CEP(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("F_CEP"));
    setWindowTitle(QStringLiteral("Pesquisa CEP"));
    auto* raiz = new QVBoxLayout(this);

    auto* barra = new QToolBar(this);
    barra->setObjectName(QStringLiteral("ToolBar1"));
    const auto botao = [&](const char* nome, const QString& texto) {
        auto* b = new QToolButton(barra);
        b->setObjectName(QLatin1String(nome));
        b->setText(texto);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        barra->addWidget(b);
        return b;
    };
    B_OK = botao("B_OK", QStringLiteral("&OK"));
    B_Cancela = botao("B_Cancela", QStringLiteral("&Cancela"));
    B_Localiza = botao("B_Localiza", QStringLiteral("&Localizar"));
    raiz->addWidget(barra);

    auto* topo = new QWidget(this);
    topo->setObjectName(QStringLiteral("Panel1"));
    auto* grade = new QGridLayout(topo);
    const auto edit = [&](const char* nome, const QString& rotulo, int linha, int coluna) {
        auto* e = new QLineEdit(topo);
        e->setObjectName(QLatin1String(nome));
        maiusculas(e);
        auto* l = new QLabel(rotulo, topo);
        l->setBuddy(e);
        grade->addWidget(l, linha, coluna);
        // The label takes the given column and the field the next one, so callers pass 0 or 2 and
        // the form fills four grid columns.
        grade->addWidget(e, linha, coluna + 1);
        return e;
    };
    edtMunic = edit("edtMunic", QStringLiteral("Município"), 0, 0);
    edtUf = edit("edtUf", QStringLiteral("UF"), 0, 2);
    edtEnd = edit("edtEnd", QStringLiteral("Endereço"), 1, 0);
    edtBairro = edit("edtBairro", QStringLiteral("Bairro"), 1, 2);
    auto* limite = new QHBoxLayout;
    limite->addWidget(new QLabel(QStringLiteral("Limitar ao máximo"), topo));
    spnLimite = new QSpinBox(topo);
    spnLimite->setObjectName(QStringLiteral("spnLimite"));
    spnLimite->setRange(0, INT_MAX);
    spnLimite->setValue(30);
    limite->addWidget(spnLimite);
    limite->addWidget(new QLabel(QStringLiteral("Resultados"), topo));
    limite->addStretch();
    grade->addLayout(limite, 2, 0, 1, 4);
    raiz->addWidget(topo);

    // Columns and titles both come from kCamposCEP, so a new field there widens the model by
    // itself, but B_LocalizaClick must then supply its value.
    CDS = new QStandardItemModel(0, static_cast<int>(std::size(kCamposCEP)), this);
    CDS->setObjectName(QStringLiteral("CDS"));
    for (int i = 0; i < static_cast<int>(std::size(kCamposCEP)); ++i)
        CDS->setHeaderData(i, Qt::Horizontal, QString::fromUtf8(kCamposCEP[i].titulo));
    cxGrid1 = new QTableView(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setModel(CDS);
    cxGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // With a single selected row, the current index that Pesquisa reads identifies the user's
    // choice.
    cxGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    cxGrid1->horizontalHeader()->setStretchLastSection(true);
    raiz->addWidget(cxGrid1, 1);

    PopupMenu1 = frame::addContextMenu(this, cxGrid1, QStringLiteral("PopupMenu1"));
    QAction* pesquisar = frame::addMenuItem(PopupMenu1, QStringLiteral("Pesquisar1"), QStringLiteral("&Localizar"),
                                            QKeySequence(Qt::Key_F3), Qt::WidgetWithChildrenShortcut);
    QAction* ok = frame::addMenuItem(PopupMenu1, QStringLiteral("OK1"), QStringLiteral("OK"), QKeySequence(Qt::Key_Return),
                                     Qt::WidgetShortcut);
    QAction* cancela = frame::addMenuItem(PopupMenu1, QStringLiteral("Cancela1"), QStringLiteral("Cancela"),
                                          QKeySequence(Qt::Key_Escape), Qt::WidgetShortcut);
    // The F3 key works anywhere on the screen; Enter and Esc on the grid.
    addAction(pesquisar);
    // These two use Qt::WidgetShortcut, which reacts only while the widget holding the action has
    // the focus; hence they are added to the grid itself.
    cxGrid1->addAction(ok);
    cxGrid1->addAction(cancela);

    using platform::onEvent;
    onEvent(B_Localiza, &QToolButton::clicked, this, [this] { B_LocalizaClick(); });
    onEvent(B_OK, &QToolButton::clicked, this, [this] { B_OKClick(); });
    onEvent(B_Cancela, &QToolButton::clicked, this, [this] { B_CancelaClick(); });
    onEvent(cxGrid1, &QTableView::doubleClicked, this, [this] { cxGrid1DBTableView1DblClick(); });
    onEvent(pesquisar, &QAction::triggered, this, [this] { Pesquisar1Click(); });
    onEvent(ok, &QAction::triggered, this, [this] { OK1Click(); });
    onEvent(cancela, &QAction::triggered, this, [this] { Cancela1Click(); });

    resize(760, 480);
    Inicializa();
}

TF_CEP::~TF_CEP() = default;

void TF_CEP::setFabricaServico(FabricaServico fabrica) { m_fabrica = std::move(fabrica); }

std::unique_ptr<services::IJQZCep> TF_CEP::servico() {
    // A factory that was set takes precedence. It must return a client, because the callers
    // dereference the result without testing it.
    if (m_fabrica) return m_fabrica();
    return services::GetIJQZCep(false, QString(), nullptr);
}

// Replaces the whole record, so no field of an earlier answer survives into the next one.
void TF_CEP::Inicializa() { Dados = TDadosCEP(); }

int TF_CEP::Consulta(const QString& pCEP) {
    // Returns before Inicializa, so a malformed code leaves the previous Dados in place.
    if (!cepBemFormado(pCEP)) return kNaoEncontrado;
    try {
        Inicializa();
        QString digitos = pCEP;
        // Removes the hyphen at index 5, since the service is asked with eight digits: "01310-100"
        // becomes "01310100".
        digitos.remove(5, 1);
        services::CepStructArray lista;
        {
            // The inner block releases the client before the answer is examined and the database
            // work starts.
            const auto srv = servico();
            lista = srv->ConsultaCep(hashAutenticacao(), digitos, infoAutenticacao());
        }
        if (lista.isEmpty()) return kNaoEncontrado;
        // Only the first answer is used, even when the service returns several.
        const services::CepStruct& primeiro = lista.first();
        // An answer whose postal code is not eight digits cannot be stored nor shown.
        if (primeiro.cep.size() != 8 || !somenteDigitosCEP(primeiro.cep)) return kFalha;
        Dados.CodigoMunicipio = primeiro.cod_munic;
        Dados.CEP = formataCep(primeiro.cep);
        Dados.Endereco = primeiro.endereco;
        Dados.UF = primeiro.uf;
        Dados.Municipio = primeiro.nome_munic;
        Dados.Bairro = primeiro.bairro;
        // Tested beforehand because SincronizaTabelas throws on such a city, which would turn an
        // address that was found into kFalha.
        if (cidadeGravavel(Dados)) {
            SincronizaTabelas();
        } else {
            // The address was found; without a usable city nothing is recorded, but a city
            // already there under the same state and name is still named.
            const QVariant id = Query::scalar(
                QStringLiteral("SELECT ID_CIDADE FROM KAVRO_FIN.CIDADE WHERE UF = :uf AND DESCRICAO = :descricao"),
                {{QStringLiteral("uf"), Dados.UF}, {QStringLiteral("descricao"), Dados.Municipio}});
            // Without a matching row IDCidade stays 0, and the result is still kEncontrado.
            if (!id.isNull()) Dados.IDCidade = id.toDouble();
        }
        return kEncontrado;
    } catch (...) {
        // Covers the service and the database alike. Dados may already hold the address when a
        // statement fails, so callers must go by the return code and not by whether Dados is
        // filled.
        return kFalha;
    }
}

void TF_CEP::SincronizaTabelas() {
    // Repeated here because the method is public and can be called without passing through
    // Consulta.
    if (!cidadeGravavel(Dados))
        throw AppError(QStringLiteral("A cidade do CEP %1 não pode ser gravada: UF, município ou código IBGE inválido.")
                           .arg(Dados.CEP));
    Query cidade(QStringLiteral("SELECT ID_CIDADE FROM KAVRO_FIN.CIDADE WHERE UF = :uf AND DESCRICAO = :descricao"));
    // A city is recognised by state and exact name. The municipality code is not compared, and an
    // existing row is not updated with it.
    cidade.bind({{QStringLiteral("uf"), Dados.UF}, {QStringLiteral("descricao"), Dados.Municipio}});
    cidade.exec();
    if (cidade.next()) {
        Dados.IDCidade = cidade.value(0).toDouble();
    } else {
        Dados.IDCidade = frame::ProximoSequencial(QStringLiteral("KAVRO_FIN.SQ_CIDADE"));
        // The new sequence number serves as both ID_CIDADE and CODIGO. It is held as a double in
        // Dados and cast so that an integer is bound.
        Query::execute(QStringLiteral("INSERT INTO KAVRO_FIN.CIDADE (ID_CIDADE, CODIGO, DESCRICAO, UF, CODIGO_MUNICIPIO_IBGE) "
                                      "VALUES (:id, :id, :descricao, :uf, :ibge)"),
                       {{QStringLiteral("id"), static_cast<qlonglong>(Dados.IDCidade)},
                        {QStringLiteral("descricao"), Dados.Municipio},
                        {QStringLiteral("uf"), Dados.UF},
                        {QStringLiteral("ibge"), Dados.CodigoMunicipio.toLongLong()}});
    }
    // Must follow the city step, since the insert below stores the IDCidade obtained there. A
    // postal code already recorded keeps its row unchanged.
    const QVariant existe =
        Query::scalar(QStringLiteral("SELECT 1 FROM KAVRO_FIN.CEP WHERE CEP = :cep"), {{QStringLiteral("cep"), Dados.CEP}});
    if (existe.isNull())
        Query::execute(QStringLiteral("INSERT INTO KAVRO_FIN.CEP (CEP, LOGRADOURO, CODIGO_CIDADE, BAIRRO) "
                                      "VALUES (:cep, :logradouro, :cidade, :bairro)"),
                       {{QStringLiteral("cep"), Dados.CEP},
                        {QStringLiteral("logradouro"), Dados.Endereco},
                        {QStringLiteral("cidade"), static_cast<qlonglong>(Dados.IDCidade)},
                        {QStringLiteral("bairro"), Dados.Bairro}});
}

int TF_CEP::Pesquisa() {
    // Leaving without OK returns before Consulta, so Dados keeps its earlier content.
    if (platform::dialogs().showModal(*this) != QDialog::Accepted) return kCancelado;
    const QModelIndex atual = cxGrid1->currentIndex();
    // With no current row the code is empty, and Consulta answers kNaoEncontrado without calling
    // the service. Otherwise the row's code is queried again, which fills Dados and records the
    // rows.
    const QString cep = atual.isValid() ? CDS->index(atual.row(), 0).data().toString() : QString();
    return Consulta(cep);
}

void TF_CEP::B_LocalizaClick() {
    services::CepStructArray lista;
    {
        // The service is asked before the grid is cleared, so if the call throws, the previous
        // results stay on screen.
        const auto srv = servico();
        lista = srv->ConsultaEndereco(hashAutenticacao(), edtEnd->text(), edtBairro->text(), edtMunic->text(),
                                      edtUf->text(), spnLimite->value(), infoAutenticacao());
    }
    CDS->removeRows(0, CDS->rowCount());
    for (const services::CepStruct& c : lista) {
        // Same order as kCamposCEP, because the loop below pairs value and column by index.
        const QString valores[] = {formataCep(c.cep), c.endereco, c.bairro, c.nome_munic, c.uf};
        QList<QStandardItem*> linha;
        for (int i = 0; i < static_cast<int>(std::size(kCamposCEP)); ++i) {
            // Longer text is cut, not refused: a street of 130 characters shows its first 100.
            auto* item = new QStandardItem(valores[i].left(kCamposCEP[i].tamanho));
            item->setEditable(false);
            linha.append(item);
        }
        // The model takes ownership of the items.
        CDS->appendRow(linha);
    }
    // Makes the first result current, so OK can be pressed straight away. An empty answer leaves
    // no current row.
    if (CDS->rowCount() > 0) cxGrid1->setCurrentIndex(CDS->index(0, 0));
    cxGrid1->setFocus();
}

// Only closes the dialog as accepted; the query for the chosen row happens in Pesquisa after
// showModal returns.
void TF_CEP::B_OKClick() { accept(); }

void TF_CEP::B_CancelaClick() { reject(); }

// The double click and the menu handlers below forward to the button handlers, so a change to a
// button's action reaches its mouse and keyboard routes too.
void TF_CEP::cxGrid1DBTableView1DblClick() { B_OKClick(); }

void TF_CEP::Pesquisar1Click() { B_LocalizaClick(); }

void TF_CEP::OK1Click() { B_OKClick(); }

void TF_CEP::Cancela1Click() { B_CancelaClick(); }

}  // namespace kavro::routing
