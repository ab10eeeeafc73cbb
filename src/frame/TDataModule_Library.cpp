/*
 * Manages the library's database sessions and the parameters that set them up. A connection
 * adopted from the host is passed on as it is, while one opened here as Database1 gets the role,
 * the regional settings and the company, in that order. The company comes from the stored
 * parameters, so these have to be set before such a connection is opened.
 */
#include "frame/TDataModule_Library.h"

#include "frame/RolePasswordSetting.h"
#include "platform/Errors.h"
#include "platform/Query.h"
#include "platform/RolePasswordProof.h"
#include "platform/Session.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlError>

namespace kavro::frame {

TDataModule_Library* DataModule_Library = nullptr;

QString hostExecutableFolder() { return QCoreApplication::applicationDirPath(); }

TDataModule_Library::TDataModule_Library() { DataModuleCreate(); }

void TDataModule_Library::DataModuleCreate() {
    const QString path = hostExecutableFolder() + "/" + kTranslationFileName;
    // A missing translation file is no error; loading is simply skipped.
    if (QFileInfo::exists(path)) cxLocalizer.loadFromFile(path, 1);
}

QSqlDatabase& TDataModule_Library::Database1() { return platform::Session::dataBase(); }

QString TDataModule_Library::param(const QString& name) const {
    for (const QString& line : m_params) {
        // Splits at the first "=", so a value may contain more of them: "A=B=C" answers "a" with
        // "B=C". Lines without "=" are passed over, and the first matching name wins.
        const qsizetype eq = line.indexOf('=');
        if (eq >= 0 && line.left(eq).compare(name, Qt::CaseInsensitive) == 0) return line.mid(eq + 1);
    }
    return QString();
}

void TDataModule_Library::adopt(const QSqlDatabase& hostDatabase) { platform::Session::attach(hostDatabase); }

void TDataModule_Library::detach() { platform::Session::detach(); }

QString TDataModule_Library::LeParametrosSessao() {
    // In LIKE the asterisks are plain characters and only % is a wildcard. A row "*BDE*X" with the
    // value 5 becomes the line "X=5".
    platform::Query q("select * from kavro.kavro_session where name like '*BDE*%' order by n_value");
    q.exec();
    QString text;
    while (q.next()) text += q.value("name").toString().remove("*BDE*") + "=" + q.value("c_value").toString() + "\n";
    // The rows are removed once read, so a second call finds nothing until new ones are written.
    platform::Query::execute("delete from kavro.kavro_session where name like '*BDE*%'");
    return text;
}

void TDataModule_Library::Database1AfterConnect(QSqlDatabase db) {
    // PostgreSQL has no password on SET ROLE: the role is enabled by answering a one-time
    // challenge of the server with the password, which itself never leaves this process.
    platform::enableRoleWithPassword(db, "kavro_user", rolePasswordSetting());
    platform::Query::execute(db, "SELECT kavro.set_nls_parameters()");
    bool ok = false;
    // An absent or unreadable parameter leaves ok false, and company 1 is used.
    double empresa = param("DEFAULT COMPANY").toDouble(&ok);
    platform::Query::execute(db, "SELECT pkg_kavro.set_empresa(:empresa)", {{"empresa", ok ? empresa : 1.0}});
}

// Changes the shared session but not the parameters, so a later Database1AfterConnect still starts
// from DEFAULT COMPANY.
void TDataModule_Library::SetEmpresa(double codigoEmpresa) {
    platform::Query::execute("SELECT pkg_kavro.set_empresa(:empresa)", {{"empresa", codigoEmpresa}});
}

QSqlDatabase TDataModule_Library::openOwnConnection(const QString& connectionName, const QString& user,
                                                    const QString& password, bool asDatabase1) {
    const QSqlDatabase& shared = Database1();
    QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", connectionName);
    db.setHostName(shared.hostName());
    db.setPort(shared.port());
    db.setDatabaseName(shared.databaseName());
    db.setUserName(user);
    db.setPassword(password);
    if (!db.open()) {
        // The error is copied before the handle is given up, and the handle is given up before
        // removeDatabase, which expects no copy of the connection to be in use.
        const QSqlError error = db.lastError();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        throw DbError(error.databaseText().isEmpty() ? error.text() : error.databaseText(), "CONNECT");
    }
    // Without asDatabase1 the connection has just its login: no role is enabled and no company set
    // here.
    if (asDatabase1) Database1AfterConnect(db);
    return db;
}

}  // namespace kavro::frame
