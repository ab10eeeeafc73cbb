#pragma once
// Runs one of the built programs of host/ as a user would, offscreen, and keeps what it said.
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace kavro::test {

struct ProgramRun {
    int exitCode;    // -1: it did not finish within two minutes; -2: it crashed
    QString errors;  // its standard error
    QString output;  // its standard output
};

// The variables by which Qt finds a display: without them the programs run as on a machine
// with no graphical session (a server, a terminal over ssh).
inline const QStringList kDisplayVariables = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"};

// `program` is the file name under the build's host/ folder; the variables in `unset` are removed
// from the environment it inherits.
inline ProgramRun runHostProgram(const QString& program, const QStringList& arguments, const QStringList& unset = {}) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    for (const QString& name : unset) env.remove(name);
    process.setProcessEnvironment(env);
    process.start(QString(KAVRO_BINARY_DIR) + "/host/" + program, arguments);
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return {-1, "the program did not finish", {}};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2,
            QString::fromUtf8(process.readAllStandardError()), QString::fromUtf8(process.readAllStandardOutput())};
}

// The last `count` lines of what a program said, the final empty one included (Qt's own
// warnings, such as a missing runtime folder, may come first).
inline QStringList lastLines(const QString& text, qsizetype count) { return text.split('\n').mid(text.count('\n') - count); }

}  // namespace kavro::test
