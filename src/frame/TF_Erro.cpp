#include "frame/TF_Erro.h"

#include "frame/ContextMenu.h"
#include "frame/TF_ProcessarContabilizacaoInconsistencia.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/HandlerGuard.h"
#include "platform/Query.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>

namespace kavro::frame {

TF_Erro* F_Erro = nullptr;

namespace {
constexpr QLatin1StringView kMarcaContabilizacao("CTB_ONLINE");

// Runs a statement of the error handling itself; its failure is returned, never thrown.
std::optional<QString> tryExecute(const QString& sql) {
    try {
        platform::Query::execute(sql);
        return std::nullopt;
    } catch (const std::exception& e) {
        return rawMessageOf(e);
    }
}
}  // namespace

QString rawMessageOf(const std::exception& e) {
    if (const auto* db = dynamic_cast<const DbError*>(&e)) {
        // The database driver ends the server's text with the SQLSTATE already; it is added
        // only to a text that lacks it.
        const QString code = "(" + db->sqlState() + ")";
        if (db->sqlState().size() == 5 && !db->message().trimmed().endsWith(code)) return db->message() + " " + code;
        return db->message();
    }
    if (const auto* app = dynamic_cast<const AppError*>(&e)) return app->message();
    return QString::fromUtf8(e.what());
}

TF_Erro::TF_Erro(QWidget* parent) : QDialog(parent) {
    setObjectName("F_Erro");
    setWindowTitle("Mensagem");
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::Base, Qt::white);
    setPalette(white);
    resize(440, 220);

    Image1 = new QLabel(this);  // background: the white of the dialog
    Image1->setObjectName("Image1");
    Image1->hide();
    Image2 = new QLabel(this);
    Image2->setObjectName("Image2");
    Image2->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(48, 48));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName("SpeedButton1");
    SpeedButton1->setText("&OK");
    SpeedButton1->setMinimumWidth(75);

    PopupMenu1 = addContextMenu(this, Memo1, "PopupMenu1");
    Copiarinformaestcnicas1 = addMenuItem(PopupMenu1, "Copiarinformaestcnicas1", "Copiar informações técnicas");
    Fechar1 = addMenuItem(PopupMenu1, "Fechar1", "Fechar", QKeySequence(Qt::Key_Return), Qt::WindowShortcut);
    addAction(Fechar1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Image2, 0, Qt::AlignHCenter);
    layout->addWidget(Memo1, 1);
    layout->addWidget(SpeedButton1, 0, Qt::AlignHCenter);

    platform::onEvent(SpeedButton1, &QToolButton::clicked, this, [this](auto&&...) { SpeedButton1Click(); });
    platform::onEvent(Fechar1, &QAction::triggered, this, [this](auto&&...) { SpeedButton1Click(); });
    platform::onEvent(Copiarinformaestcnicas1, &QAction::triggered, this,
                      [this](auto&&...) { Copiarinformaestcnicas1Click(); });
}

void TF_Erro::Translate(const std::exception& e) noexcept {
    QString raw;
    try {
        raw = rawMessageOf(e);
        if (raw.contains(kMarcaContabilizacao))
            processaInconsistenciasContabeis(raw);
        else
            mostraMensagem(raw);
    } catch (...) {
        // Showing the dialog itself failed: the plainest box still tells the user.
        try {
            platform::dialogs().message(platform::MessageKind::Error, raw, platform::ButtonOk);
        } catch (...) {
        }
    }
}

// The database's wording of the message, or the raw message when the database cannot answer
// (no connection, an aborted transaction).
void TF_Erro::mostraMensagem(const QString& raw) {
    sMensagemTecnica = raw;
    QString shown;
    try {
        shown = platform::Query::scalar("select pkg_erro.mensagem_erro(:mensagem) mensagem", {{"mensagem", raw}})
                    .toString();
    } catch (const std::exception&) {
        shown.clear();
    }
    Memo1->setPlainText(shown.isEmpty() ? raw : shown);
    setResult(QDialog::Rejected);
    platform::dialogs().showModal(*this);
}

// The inconsistencies are recorded, listed when there are any, and discarded in every case.
// With nothing to list (or when recording or listing fails) the error is shown as any other.
void TF_Erro::processaInconsistenciasContabeis(const QString& raw) {
    bool listed = false;
    if (!tryExecute("SELECT pkg_inconsistencia_contabil.grava_inconsistencia()")) {
        try {
            TF_ProcessarContabilizacaoInconsistencia form;
            form.Q_Inconsistencia->close();
            form.Q_Inconsistencia->open();
            if (!form.Q_Inconsistencia->isEmpty()) {
                platform::dialogs().showModal(form);
                listed = true;
            }
        } catch (const std::exception&) {
            listed = false;
        }
    }
    std::optional<QString> cleanupFailure = tryExecute("SELECT pkg_inconsistencia_contabil.zera_inconsistencia()");
    std::optional<QString> deleteFailure = tryExecute("DELETE FROM kavro_fis.inconsistencia_contabilizacao");
    if (!listed) mostraMensagem(raw);
    if (!cleanupFailure) cleanupFailure = deleteFailure;
    if (cleanupFailure) mostraMensagem(*cleanupFailure);
}

void TF_Erro::SpeedButton1Click() { accept(); }

void TF_Erro::Copiarinformaestcnicas1Click() {
    const QStringList lines{"****** Mensagem Exibida ******", Memo1->toPlainText(), QString(),
                            "****** Mensagem Técnica ******", sMensagemTecnica};
    platform::dialogs().setClipboardText(lines.join("\n"));
}

}  // namespace kavro::frame
