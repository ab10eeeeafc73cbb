/*
 * Restricts a run to the tests of one source file by rewriting GoogleTest's filter. The file's
 * name comes from the process's own command line and is cached; it also goes into the run's label.
 * Selection walks the registered tests, keeps those whose recorded source path fits and that pass
 * the filter already in force, and sets their exact names as the new filter.
 */
#include "support/TestProgram.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <fnmatch.h>
#include <string>

namespace kavro::test {

namespace {

QString programName() { return QFileInfo(QFile::symLinkTarget("/proc/self/exe")).completeBaseName(); }

// gtest's own filter syntax: "positive:patterns-negative:patterns".
bool matchesAny(const std::string& name, const std::string& patterns) {
    size_t start = 0;
    while (start <= patterns.size()) {
        // Without a further colon, `end` is the text's length, so `start` then passes it and the
        // loop stops. "A.*:B.*" is tried as "A.*", then "B.*".
        const size_t end = std::min(patterns.find(':', start), patterns.size());
        const std::string pattern = patterns.substr(start, end - start);
        if (!pattern.empty() && fnmatch(pattern.c_str(), name.c_str(), 0) == 0) return true;
        start = end + 1;
    }
    return false;
}

bool matchesFilter(const std::string& name, const std::string& filter) {
    const size_t dash = filter.find('-');
    const std::string positive = dash == std::string::npos ? filter : filter.substr(0, dash);
    const std::string negative = dash == std::string::npos ? std::string() : filter.substr(dash + 1);
    // "A.*-A.Slow" takes A.Fast and refuses A.Slow; "-A.Slow" has no positive part and so takes
    // everything else.
    return (positive.empty() || matchesAny(name, positive)) && !matchesAny(name, negative);
}

bool definedIn(const char* sourceFile, const QString& file) {
    const QString path = QString::fromUtf8(sourceFile);
    // The slash makes the match start at a whole path component: "Foo_test.cpp" does not select
    // "MyFoo_test.cpp".
    return path == file || path.endsWith("/" + file);
}

}  // namespace

QString selectedTestFile() {
    static const QString selected = [] {
        QFile cmdline("/proc/self/cmdline");
        if (!cmdline.open(QIODevice::ReadOnly)) return QString();
        // The kernel separates the arguments with NUL bytes; the first match wins.
        for (const QByteArray& arg : cmdline.readAll().split('\0')) {
            if (arg.startsWith(kTestFileOption)) return QString::fromUtf8(arg.mid(int(strlen(kTestFileOption))));
        }
        return QString();
    }();
    return selected;
}

QString testRunLabel() {
    const QString file = selectedTestFile();
    if (file.isEmpty()) return programName();
    return programName() + "-" + QFileInfo(file).completeBaseName();
}

bool selectTestsOfFile() {
    const QString file = selectedTestFile();
    if (file.isEmpty()) return true;
    // Read before the filter is overwritten below, so the user's choice still narrows the file's
    // tests.
    const std::string userFilter = GTEST_FLAG_GET(filter);
    std::string names;
    int defined = 0;
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    for (int s = 0; s < unit.total_test_suite_count(); ++s) {
        const ::testing::TestSuite& suite = *unit.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t) {
            const ::testing::TestInfo& info = *suite.GetTestInfo(t);
            if (!definedIn(info.file(), file)) continue;
            // Counted before the user's filter applies, so a file whose tests are all filtered out
            // is not mistaken for one that defines none.
            ++defined;
            const std::string name = std::string(info.test_suite_name()) + "." + info.name();
            if (!matchesFilter(name, userFilter)) continue;
            if (!names.empty()) names += ':';
            names += name;
        }
    }
    if (defined == 0) {
        std::fprintf(stderr, "%s defines no test of this program\n", qPrintable(file));
        return false;
    }
    // No test of the file matches the user's own filter: run none rather than all.
    GTEST_FLAG_SET(filter, names.empty() ? std::string("-*") : names);
    return true;
}

}  // namespace kavro::test
