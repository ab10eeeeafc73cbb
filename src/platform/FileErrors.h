#pragma once
#include <QFileDevice>
#include <QString>

namespace kavro::platform {

// Why a file operation failed, as the user reads it: Portuguese, lower case, no final stop, to
// follow a message that names the file ("Não foi possível gravar o arquivo X: " + reason).
// The system's and Qt's own texts are in English; they never reach the user.

// From the system's error number (errno).
QString motivoErroArquivo(int codigoSistema);

// From the kind of failure a file device reports and the text that came with it (a file
// device's or a temporary folder's errorString): the system's reason when the text is one of
// the system's, else the kind of failure.
QString motivoErroArquivo(QFileDevice::FileError tipo, const QString& textoDoSistema);

// After a failed operation of a file device (QFile, QSaveFile).
QString motivoErroArquivo(const QFileDevice& arquivo);

}  // namespace kavro::platform
