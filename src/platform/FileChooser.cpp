/*
 * Makes a Qt file dialog follow the fixed regional settings by putting a proxy model over its file
 * system model. The proxy writes the display text of the size, type and date columns itself and
 * passes other requests on, so names and icons stay Qt's.
 */
#include "platform/FileChooser.h"

#include "platform/Regional.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>

namespace kavro::platform {

namespace {
// The columns of Qt's file list (the name is the first).
enum ColunaDaLista { Tamanho = 1, Tipo = 2, Modificado = 3 };

QString tipoDoArquivo(const QFileInfo& arquivo) {
    if (arquivo.isDir()) return "Pasta";
    const QString sufixo = arquivo.suffix();
    // Only the part after the last dot counts: "dados.tar.gz" gives "Arquivo GZ".
    return sufixo.isEmpty() ? QString("Arquivo") : "Arquivo " + sufixo.toUpper();
}

// The dialog's file list with the size, type and date columns rewritten.
class ListaDeArquivos : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        const auto* arquivos = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !arquivos || !index.isValid()) return QIdentityProxyModel::data(index, role);
        // The file system model understands only its own indexes, so the proxy's index is mapped
        // before any question.
        const QModelIndex origem = mapToSource(index);
        switch (index.column()) {
        case Tamanho:
            return arquivos->isDir(origem) ? QString() : Regional::locale().formattedDataSize(arquivos->size(origem));
        case Tipo: return tipoDoArquivo(arquivos->fileInfo(origem));
        case Modificado: return Regional::locale().toString(arquivos->lastModified(origem), QLocale::ShortFormat);
        default: return QIdentityProxyModel::data(index, role);
        }
    }
};
}  // namespace

void prepareFileChooser(QFileDialog& chooser) {
    // A native dialog ignores a proxy model, so this comes before setProxyModel.
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    chooser.setLocale(Regional::locale());
    // The dialog does not take ownership of a proxy, so making it the parent is what frees it.
    chooser.setProxyModel(new ListaDeArquivos(&chooser));
}

}  // namespace kavro::platform
