#pragma once
#include "frame/ComponentLocalizer.h"
#include "frame/LangDispatcher.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace kavro::frame {

// The library's one data module: the shared database `Data_Base` (Database1), the interface
// language and the component translator.
class TDataModule_Library {
public:
    TDataModule_Library();  // runs DataModuleCreate

    QSqlDatabase& Database1();
    LangDispatcher siLangDispatcher_Main;
    ComponentLocalizer cxLocalizer;

    // Database1's parameter list, "name=value" lines; replaced by the handed-over parameters.
    const QStringList& params() const { return m_params; }
    void setParams(const QStringList& lines) { m_params = lines; }
    QString param(const QString& name) const;  // empty when absent

    // Adopts the host's open connection (the after-connect statements do not run for it).
    void adopt(const QSqlDatabase& hostDatabase);
    void detach();

    // The handed-over parameters of this session as "name=value" lines, consumed.
    QString LeParametrosSessao();
    // The three statements run after Database1 opened a connection by itself.
    void Database1AfterConnect(QSqlDatabase db);
    void SetEmpresa(double codigoEmpresa);

    // A connection of the library's own on the same database as Database1, with the given
    // login. With `asDatabase1` the after-connect statements run on it.
    QSqlDatabase openOwnConnection(const QString& connectionName, const QString& user, const QString& password,
                                   bool asDatabase1) ;

private:
    void DataModuleCreate();
    QStringList m_params;
};

extern TDataModule_Library* DataModule_Library;

// The folder of the running host program, where the component translation file lives.
QString hostExecutableFolder();
inline constexpr const char* kTranslationFileName = "traducaodevexpress.ini";

}  // namespace kavro::frame
