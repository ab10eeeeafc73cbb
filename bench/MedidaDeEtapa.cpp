/*
 * Measures one stage by running it between two readings of the process's own /proc/self/status,
 * with the kernel's peak counter reset just before, so the growth is the new peak less the
 * starting size.
 */
#include "MedidaDeEtapa.h"

#include <QElapsedTimer>
#include <QFile>

namespace kavro::bench {

namespace {

// A field of /proc/self/status, in MiB.
double statusMiB(const char* field) {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field)) return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

void resetPeak() {
    QFile clear("/proc/self/clear_refs");
    // Writing 5 asks Linux to lower VmHWM to the current resident size.
    if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

}  // namespace

Medida mede(const std::function<void()>& etapa) {
    resetPeak();
    const double inicio = statusMiB("VmRSS:");
    QElapsedTimer timer;
    timer.start();
    etapa();
    Medida m;
    m.segundos = timer.nsecsElapsed() / 1e9;
    m.picoMiB = statusMiB("VmHWM:");
    m.acrescimoMiB = m.picoMiB - inicio;
    return m;
}

}  // namespace kavro::bench
