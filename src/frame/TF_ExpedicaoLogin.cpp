#include "frame/TF_ExpedicaoLogin.h"

#include "frame/DatabaseProcedures.h"
#include "platform/Dialogs.h"
#include "platform/HandlerGuard.h"
#include "platform/Session.h"

#include <QFocusEvent>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace kavro::frame {

namespace {
// The shared connection's options without its pass file: the check must use the typed
// password and nothing else.
QString optionsWithoutPassFile(const QString& options) {
    QStringList kept;
    for (const QString& option : options.split(';', Qt::SkipEmptyParts))
        if (!option.trimmed().startsWith("passfile", Qt::CaseInsensitive)) kept << option.trimmed();
    kept << "passfile=/dev/null";
    return kept.join(';');
}

// A leave of the field by the user (not by another window taking over).
bool leftByUser(QFocusEvent* event) {
    return event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason ||
           event->reason() == Qt::MouseFocusReason || event->reason() == Qt::OtherFocusReason ||
           event->reason() == Qt::ShortcutFocusReason;
}
}  // namespace

TF_ExpedicaoLogin::TF_ExpedicaoLogin(QWidget* parent) : TFilter(parent) {
    setObjectName("F_ExpedicaoLogin");
    setWindowTitle("Login");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    m_connectionName = QString("Database_Login_%1").arg(reinterpret_cast<quintptr>(this), 0, 16);

    Image1 = new QLabel(clientArea());
    Image1->setObjectName("Image1");
    Image1->setPixmap(style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(32, 32));
    Label1 = new QLabel("Digite o nome do usuário e a senha", clientArea());
    Label1->setObjectName("Label1");
    Usuario = new QLineEdit(clientArea());
    Usuario->setObjectName("Usuario");
    Senha = new QLineEdit(clientArea());
    Senha->setObjectName("Senha");
    Senha->setEchoMode(QLineEdit::Password);  // a "*" for every character, the case kept
    Label2 = new QLabel("&Usuário", clientArea());
    Label2->setObjectName("Label2");
    Label2->setBuddy(Usuario);
    Label3 = new QLabel("&Senha", clientArea());
    Label3->setObjectName("Label3");
    Label3->setBuddy(Senha);

    auto* form = new QFormLayout;
    form->addRow(Label2, Usuario);
    form->addRow(Label3, Senha);
    auto* layout = new QVBoxLayout(clientArea());
    layout->addWidget(Image1, 0, Qt::AlignLeft);
    layout->addWidget(Label1);
    layout->addLayout(form);

    // The user name is typed in upper case, as the suite shows user names.
    connect(Usuario, &QLineEdit::textEdited, this, [this](const QString& text) {
        const int caret = Usuario->cursorPosition();
        Usuario->setText(text.toUpper());
        Usuario->setCursorPosition(caret);
    });
}

TF_ExpedicaoLogin::~TF_ExpedicaoLogin() {
    if (QSqlDatabase::contains(m_connectionName)) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_connectionName);
    }
}

QSqlDatabase TF_ExpedicaoLogin::Database_Login() const {
    return QSqlDatabase::contains(m_connectionName) ? QSqlDatabase::database(m_connectionName, false)
                                                    : QSqlDatabase();
}

void TF_ExpedicaoLogin::showEvent(QShowEvent* event) {
    TFilter::showEvent(event);
    platform::runGuarded([this] { FormShow(); });
}

void TF_ExpedicaoLogin::FormShow() {
    Conectou = false;
    m_falhas = 0;
    Usuario->setText(UsuarioAtual().toUpper());
    Senha->setFocus();
}

void TF_ExpedicaoLogin::UsuarioExit() { Usuario->setText(Usuario->text().toUpper()); }

void TF_ExpedicaoLogin::SenhaExit() {
    if (isVisible() && !Senha->text().isEmpty()) B_OK->click();
}

// The key preview of the base dialog sees the events of every control: the two fields' exits
// are read there.
bool TF_ExpedicaoLogin::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && leftByUser(static_cast<QFocusEvent*>(event))) {
        if (watched == Usuario) platform::runGuarded([this] { UsuarioExit(); });
        if (watched == Senha) platform::runGuarded([this] { SenhaExit(); });
    }
    return TFilter::eventFilter(watched, event);
}

void TF_ExpedicaoLogin::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        B_Cancela->click();
        return;
    }
    TFilter::keyPressEvent(event);
}

// User names are matched as the suite matches them, whatever their case: roles are named in
// lower case. The password goes exactly as typed; an empty one never reaches the server (the
// client library would look for a stored one).
bool TF_ExpedicaoLogin::connectAs(const QString& user, const QString& password) {
    if (QSqlDatabase::contains(m_connectionName)) {
        QSqlDatabase::database(m_connectionName, false).close();
    } else {
        QSqlDatabase::addDatabase("QPSQL", m_connectionName);
    }
    if (user.trimmed().isEmpty() || password.isEmpty()) return false;
    const QSqlDatabase& shared = platform::Data_Base();
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    db.setHostName(shared.hostName());
    db.setPort(shared.port());
    db.setDatabaseName(shared.databaseName());
    db.setConnectOptions(optionsWithoutPassFile(shared.connectOptions()));
    db.setUserName(user.trimmed().toLower());
    db.setPassword(password);
    const bool connected = db.open();
    db.setPassword(QString());  // used for this connection only
    return connected;
}

void TF_ExpedicaoLogin::B_OKClick() {
    if (connectAs(Usuario->text(), Senha->text())) {
        const QSqlDatabase db = Database_Login();
        Current_User = UsuarioAtual(db);
        Codigo_User = CodigoUsuarioAtual(db);
        Conectou = true;
        accept();
        return;
    }
    Conectou = false;
    platform::ShowMessage(platform::MessageKind::Error, kMensagemFalha);
    Current_User.clear();
    // Guessing stops here: the caller sees a cancelled check.
    if (++m_falhas >= kTentativas) {
        reject();
        return;
    }
    // Emptied, so that moving on to the user field (a supervisor confirming with their own
    // login) does not run the refused pair again and use up a try.
    Senha->clear();
    Senha->setFocus();
}

void TF_ExpedicaoLogin::B_CancelaClick() { reject(); }

}  // namespace kavro::frame
