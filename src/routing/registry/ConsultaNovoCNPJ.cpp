// The dialog of the registry query: the user picks the state, runs the query and chooses the
// registry's address or the postal-code service's.
#include "routing/registry/TF_SEFAZ.h"
#include "routing/registry/TF_CEP.h"

#include "platform/Dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace kavro::routing {

namespace {

constexpr const char* kEscolhaEndereco = "Escolha o endereço e clique em \"Confirmar\".";
constexpr const char* kNovaConsulta = "Deseja efetuar nova consulta?";

}  // namespace

// Created without a parent, so no Qt parent deletes it: liberaTelaCep has to.
void TF_SEFAZ::criaTelaCep() { _F_CEP = new TF_CEP(nullptr); }

void TF_SEFAZ::liberaTelaCep() {
    delete _F_CEP;
    // Cleared so that a second release, such as the destructor's, deletes nothing.
    _F_CEP = nullptr;
}

TF_SEFAZ::~TF_SEFAZ() { liberaTelaCep(); }

// The fields are set before the modal call because FormShow reads them on showing. The result is
// whatever cxButton1Click last stored in _Resultado; closing the dialog does not change it.
int TF_SEFAZ::ConsultaNovoCNPJ(double CodigoEmpresa, const QString& CNPJ) {
    _CodigoEmpresa = CodigoEmpresa;
    _TipoDocumento = tdCNPJ;
    _Documento = CNPJ;
    platform::dialogs().showModal(*this);
    return _Resultado;
}

void TF_SEFAZ::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TF_SEFAZ::FormShow() {
    LTipoDocumento->setText(NomeDocumento());
    edDocumento->setText(_Documento);
    Panel1->hide();
    // The address panel's height is taken off until there is an answer to show: with v_Height 400
    // and a panel of 150 the dialog opens at 250. The minimum of 1 keeps the height positive.
    resize(width(), qMax(1, v_Height - Panel1->height()));
}

void TF_SEFAZ::cxButton1Click() {
    const QString uf = cmbUF->currentText();
    // The user asks again on purpose: an earlier failure of this document is not an answer now.
    m_falhas.remove(_Documento + "|" + uf);
    // The registry's own answer stays in `registro`, while _Resultado may be changed by the
    // postal-code look-up below.
    const int registro = ConsultaCNPJ(_CodigoEmpresa, _Documento, uf);
    _Resultado = registro;
    if (registro == kContribuinteHabilitado || registro == kContribuinteNaoHabilitado) {
        progresso("Validando CEP...");
        // Every usable answer starts again from the registry's address, so a choice made for an
        // earlier query does not carry over.
        R_endereco1->setChecked(true);
        R_endereco2->setEnabled(true);
        R_endereco2->setText(QString());
        if (!XMLCadastro.CEP.isEmpty()) {
            // The postal answer only decides which addresses are offered: a taxpayer the registry
            // reports as not enabled stays so whatever it says.
            switch (_F_CEP->Consulta(XMLCadastro.CEP)) {
            case TF_CEP::kNaoEncontrado:
                LProgresso->setText(TF_CEP::kMensagemNaoEncontrado);
                R_endereco2->setText(TF_CEP::kMensagemNaoEncontrado);
                R_endereco2->setEnabled(false);
                // 3 means enabled, but with a postal code that was not found. With registry result
                // 1 the same look-up leaves 1.
                if (registro == kContribuinteHabilitado) _Resultado = 3;
                break;
            case TF_CEP::kEncontrado: {
                LProgresso->setText(kEscolhaEndereco);
                const auto& d = _F_CEP->Dados;
                R_endereco2->setText(d.Endereco + " " + d.Bairro + " " + d.Municipio + "-" + d.UF);
                break;
            }
            case TF_CEP::kFalha:
                LProgresso->setText(TF_CEP::kMensagemFalhaComunicacao);
                R_endereco2->setEnabled(false);
                // A failed postal look-up turns an enabled answer into 9, which leads to the
                // question about a new query instead of the address panel.
                if (registro == kContribuinteHabilitado) _Resultado = 9;
                break;
            default: break;
            }
        } else {
            R_endereco2->setEnabled(false);
        }
    }
    // Results 0, 1 and 3 let the user confirm an address. After -1, 2 or 9 the dialog either stays
    // open for another state or is rejected, with _Resultado keeping the code in both cases.
    switch (_Resultado) {
    case 0:
    case 1:
    case 3:
        Panel1->show();
        resize(width(), v_Height);
        b_confirmar->setEnabled(true);
        break;
    case -1:
    case 2:
    case 9:
        if (platform::dialogs().message(platform::MessageKind::Confirmation, kNovaConsulta,
                                        platform::ButtonYes | platform::ButtonNo) == platform::ButtonYes) {
            cmbUF->setFocus();
            return;
        }
        reject();
        break;
    default: break;
    }
}

void TF_SEFAZ::b_confirmarClick() {
    // The enabled test matters because the option is disabled when there is no postal address to
    // copy.
    if (R_endereco2->isChecked() && R_endereco2->isEnabled()) {
        const auto& d = _F_CEP->Dados;
        XMLCadastro.Endereco = d.Endereco;
        XMLCadastro.Bairro = d.Bairro;
        XMLCadastro.Cidade = d.Municipio;
        XMLCadastro.UF = d.UF;
        // The registry's number belongs to the address just replaced, so it must not stay beside
        // the postal street.
        XMLCadastro.Numero.clear();
    }
    accept();
}

}  // namespace kavro::routing
