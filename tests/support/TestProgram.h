#pragma once
#include <QString>

namespace kavro::test {

// The tests of one folder are linked into one program; ctest runs it once per test source file,
// naming the file with --test-file=<path under tests/>, so each file still runs in a process of
// its own, on a database of its own, as if it were a program by itself.
inline constexpr const char* kTestFileOption = "--test-file=";

// The file named on the command line ("" when the program runs every test). Read from
// /proc/self/cmdline, so it is known while statics are set up, before main has the arguments.
QString selectedTestFile();

// A name for this run that tells the programs and their files apart ("tests_routing" or
// "tests_routing-ExportacaoGenerica_test"): names the run's database and secret file.
QString testRunLabel();

// Narrows the run to the tests defined in the selected file (after InitGoogleTest). Returns
// false, with the reason on stderr, when a file is selected and defines no test.
bool selectTestsOfFile();

}  // namespace kavro::test
