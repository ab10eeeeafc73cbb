#include "frame/TraducaoQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace kavro::frame {

namespace {
QTranslator*& instalada() {
    static QTranslator* traducao = nullptr;
    return traducao;
}

// Qt's standard buttons take their texts from this context: when "&Yes" comes back changed,
// the host has installed a translation of Qt's texts already.
bool hostJaTraduz() {
    return QCoreApplication::translate("QPlatformTheme", "&Yes") != QLatin1String("&Yes");
}
}  // namespace

void instalaTraducaoQt() {
    if (instalada() || !QCoreApplication::instance() || hostJaTraduz()) return;
    auto* traducao = new QTranslator;
    if (!traducao->load("qtbase_pt_BR", QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(traducao)) {
        delete traducao;
        return;
    }
    instalada() = traducao;
}

void removeTraducaoQt() {
    QTranslator* traducao = instalada();
    if (!traducao) return;
    instalada() = nullptr;
    if (QCoreApplication::instance()) QCoreApplication::removeTranslator(traducao);
    delete traducao;
}

}  // namespace kavro::frame
