# How the tree is built quickly enough for a small machine: the headers every source reads are
# parsed once per library instead of once per source, and linking uses lld when the machine has it.

# Qt and the standard library, as the sources include them (never a header of this project: a
# change to one of those must not rebuild everything).
set(kavro_pch_common
  <QString> <QStringList> <QVariant> <QVector> <QList> <QHash> <QMap> <QSet> <QByteArray>
  <QDate> <QDateTime> <QLocale> <QRegularExpression> <QFile> <QFileInfo> <QDir> <QUrl>
  <QCoreApplication> <QSqlDatabase> <QSqlQuery> <QSqlError>
  <QWidget> <QDialog> <QLabel> <QLineEdit> <QComboBox> <QToolButton> <QTableView> <QHeaderView>
  <QVBoxLayout> <QHBoxLayout> <QAction> <QKeyEvent> <QApplication>
  <functional> <memory> <optional> <stdexcept> <string> <utility> <vector>)
set(kavro_pch_tests ${kavro_pch_common} <QTemporaryDir> <QTest> <QSignalSpy> <gtest/gtest.h> <gmock/gmock.h>)

# The libraries of src/ share one compiled header (same flags), built by the platform library.
function(kavro_library_precompiled_headers target)
  if(target STREQUAL "kavro_platform")
    target_precompile_headers(${target} PRIVATE ${kavro_pch_common})
  else()
    target_precompile_headers(${target} REUSE_FROM kavro_platform)
  endif()
endfunction()

# Test code waits on the database and the fake servers, not on the processor: it is compiled
# without optimisation and with line tables only (file and line of every frame), which takes a
# fraction of the time. The code under test keeps the build's own flags.
set(kavro_test_compile_options -O0 -g1)
set(kavro_test_unity_batch 8)

# The test programs share their flags and one compiled header, built by the test support library.
function(kavro_test_build_settings target)
  target_compile_options(${target} PRIVATE ${kavro_test_compile_options})
  if(target STREQUAL "kavro_test_support")
    target_precompile_headers(${target} PRIVATE ${kavro_pch_tests})
  else()
    target_precompile_headers(${target} REUSE_FROM kavro_test_support)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${kavro_test_unity_batch})
  endif()
endfunction()

# lld links the test programs and the plug-in several times faster than the default linker.
include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=lld" kavro_has_lld)
if(kavro_has_lld)
  add_link_options(-fuse-ld=lld)
endif()
