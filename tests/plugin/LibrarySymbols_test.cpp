// The shipped library as the host's loader sees it: the symbols it exports and the code that
// runs while it loads.
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// The symbol names `nm` lists for the built library with these options.
QStringList symbolNames(const QStringList& options) {
    QProcess nm;
    nm.start("nm", options + QStringList{KAVRO_PLUGIN_PATH});
    if (!nm.waitForFinished(60000) || nm.exitStatus() != QProcess::NormalExit || nm.exitCode() != 0) {
        ADD_FAILURE() << "nm failed: " << nm.readAllStandardError().toStdString();
        return {};
    }
    QStringList names;
    for (const QString& line : QString::fromUtf8(nm.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
        names << line.section(' ', -1);
    return names;
}

// The host resolves three C functions; every C++ symbol of the library's own code stays
// inside it, so nothing of it can clash with the host's or another plug-in's symbols.
TEST(LibrarySymbols, ExportsOnlyItsThreeFunctions) {
    // Symbols the linker itself defines in every shared library.
    const QStringList linkerSymbols{"_init", "_fini", "_edata", "_end", "__bss_start"};
    QStringList own;
    for (const QString& name : symbolNames({"-D", "--defined-only"}))
        if (!linkerSymbols.contains(name)) own << name;
    own.sort();
    EXPECT_EQ(own, QStringList({"DBSync", "Ex_F_IntegracaoPedidosRoteirizacao", "LibExit"}))
        << own.join('\n').toStdString();
}

// The load block runs before the other files' globals are guaranteed to exist, so no file but
// the load block's own may build a global at load time (a QString, a list, a map...): such a
// global must be a literal, constexpr, or a function-local static.
TEST(LibrarySymbols, NoFileButTheLoadBlockBuildsGlobalsAtLoadTime) {
    const QStringList names = symbolNames({});
    ASSERT_FALSE(names.isEmpty()) << "the library has no symbol table to check";
    // _GLOBAL__sub_I_<file>, or with a priority: _GLOBAL__sub_I_<priority>_<n>_<file>.
    static const QRegularExpression initialiser("^_GLOBAL__sub_I_(?:(\\d{5})_\\d+_)?(.+?)(?:\\.cold)?$");
    QStringList files;
    for (const QString& name : names) {
        const QRegularExpressionMatch m = initialiser.match(name);
        if (!m.hasMatch()) continue;
        if (m.captured(1) == "00099") continue;  // the address sanitizer's registration of globals
        if (m.captured(2) != "LibraryExports.cpp" && !files.contains(m.captured(2))) files << m.captured(2);
    }
    files.sort();
    EXPECT_TRUE(files.isEmpty()) << "files with globals built at load time: " << files.join(", ").toStdString();
}

// The host may unload the library and load it again. A value type that Qt registers on first use
// and whose type description the library itself carries (flags, enums, structs in a QVariant)
// would stay in Qt's registry pointing into the unloaded library; the reloaded one then reads
// freed memory. Only the library's own screens and widgets may carry one (moc describes them;
// they are not put into QVariants).
TEST(LibrarySymbols, CarriesNoTypeDescriptionThatOutlivesAnUnload) {
    QProcess nm;
    nm.start("nm", {"-C", "--defined-only", KAVRO_PLUGIN_PATH});
    ASSERT_TRUE(nm.waitForFinished(60000) && nm.exitStatus() == QProcess::NormalExit && nm.exitCode() == 0);
    // "<address> <kind> <name>", the demangled name holding blanks of its own.
    static const QRegularExpression description("^\\S+ \\S (?:.*::)?QMetaTypeInterfaceWrapper<(.+)>::metaType$");
    QStringList outsiders;
    int descriptions = 0;
    for (const QString& line : QString::fromUtf8(nm.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch m = description.match(line);
        if (m.hasMatch()) ++descriptions;
        if (m.hasMatch() && !m.captured(1).startsWith("kavro::")) outsiders << m.captured(1);
    }
    // The library's own screens are described, so the reading of the symbols is not empty.
    EXPECT_GT(descriptions, 0);
    EXPECT_TRUE(outsiders.isEmpty()) << "types registered from inside the library: " << outsiders.join(", ").toStdString();
}

}  // namespace
