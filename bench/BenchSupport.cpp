/*
 * Gives the benchmark programs their PostgreSQL sessions, a throwaway database per data size,
 * dialogs that answer themselves, and the printing of results. BancoDeBench drives the rest: it
 * takes its settings through env, opens sessions with connect and issues its setup statements with
 * run, then attaches the login role's session to the process-wide platform::Session until it is
 * destroyed. Failures travel as exceptions, which executaBench turns into an exit code. The
 * imprime functions only format measures that were already taken.
 */
#include "BenchSupport.h"

#include "platform/Session.h"

#include <QDateTime>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>
#include <stdexcept>
#include <unistd.h>

namespace kavro::bench {

// A variable that is set but empty is refused like an unset one, since both read as an empty
// string.
QString env(const char* name) {
    const QString value = qEnvironmentVariable(name);
    if (value.isEmpty()) throw std::runtime_error(std::string(name) + " is not set: run eval \"$(scripts/db env)\" first");
    return value;
}

QSqlDatabase connect(const QString& connection, const QString& database, bool asOwner) {
    QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", connection);
    db.setHostName(env("KAVRO_PGHOST"));
    db.setPort(env("KAVRO_PGPORT").toInt());
    db.setDatabaseName(database);
    db.setUserName(asOwner ? env("KAVRO_PGOWNER") : env("KAVRO_PGUSER"));
    if (!asOwner) db.setConnectOptions("passfile=" + env("KAVRO_PGPASSFILE"));
    if (!db.open())
        throw std::runtime_error("cannot connect to " + database.toStdString() + ": " + db.lastError().text().toStdString());
    return db;
}

// The text goes to the server unprepared, which is what lets one call hold several statements. The
// error quotes just the first 120 characters, because seeding statements can be very long.
void run(QSqlDatabase db, const QString& sql) {
    QSqlQuery q(db);
    if (!q.exec(sql)) throw std::runtime_error(sql.left(120).toStdString() + ": " + q.lastError().text().toStdString());
}

QString literal(const QString& texto) {
    return "'" + QString(texto).replace("'", "''") + "'";
}

void confere(bool ok, const QString& what) {
    if (!ok) throw std::runtime_error("check failed: " + what.toStdString());
}

// The buttons are a bit mask. A dialog offering Yes is answered without being recorded, so
// messages holds just the texts that had no Yes button, and a caller can treat a non-empty list as
// a sign of trouble.
int SilentDialogs::message(platform::MessageKind, const QString& text, int buttons, const QString&) {
    if (buttons & platform::ButtonYes) return platform::ButtonYes;
    messages << text;
    return platform::ButtonOk;
}

QDateTime SilentDialogs::localNow() { return QDateTime::currentDateTime(); }

BancoDeBench::BancoDeBench(const QString& prefixo, int tamanho) {
    const QString sufixo = QString("%1_%2").arg(prefixo).arg(tamanho);
    // The process id keeps simultaneous runs apart: size 1000 in process 4242 gives
    // prefix_4242_1000. Connection names leave it out because they are local to the process.
    m_nome = QString("%1_%2_%3").arg(prefixo).arg(getpid()).arg(tamanho);
    m_admin = connect("admin_" + sufixo, "postgres", true);
    run(m_admin, QString("DROP DATABASE IF EXISTS %1").arg(m_nome));
    run(m_admin, QString("CREATE DATABASE %1 TEMPLATE kavro_template").arg(m_nome));
    m_owner = connect("owner_" + sufixo, m_nome, true);
    m_app = connect("app_" + sufixo, m_nome, false);
    platform::Session::attach(m_app);
}

// The session is detached before it closes, so the platform layer does not keep a closed one. The
// drop runs from the admin session, since a database cannot be dropped from within, and its result
// is ignored so that the destructor does not throw.
BancoDeBench::~BancoDeBench() {
    platform::Session::detach();
    m_app.close();
    m_owner.close();
    QSqlQuery(m_admin).exec(QString("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_nome));
    m_admin.close();
}

void imprimeTamanho(const QString& titulo, const Etapas& etapas) {
    std::printf("\n%s\n", qPrintable(titulo));
    std::printf("  %-26s %10s %12s %16s\n", "stage", "seconds", "peak MiB", "peak growth MiB");
    for (const auto& [etapa, m] : etapas)
        std::printf("  %-26s %10.3f %12.1f %16.1f\n", qPrintable(etapa), m.segundos, m.picoMiB, m.acrescimoMiB);
}

void imprimeRazoes(const std::map<int, Etapas>& resultados) {
    if (resultados.size() < 2) return;
    // The map is ordered by size, so its first entry is the smallest size and its last the
    // largest.
    const auto& [menor, pequenos] = *resultados.begin();
    const auto& [maior, grandes] = *resultados.rbegin();
    const QLocale c(QLocale::English);
    std::printf("\nratio %s / %s\n", qPrintable(c.toString(maior)), qPrintable(c.toString(menor)));
    std::printf("  %-26s %10s %16s\n", "stage", "seconds", "peak growth");
    for (const auto& [etapa, grande] : grandes) {
        const auto pequeno = pequenos.find(etapa);
        if (pequeno == pequenos.end()) continue;
        // Growth prints as 0.00 when the small size grew by nothing, which avoids dividing by
        // zero. Otherwise 30 MiB over 12 MiB prints 2.50.
        std::printf("  %-26s %10.2f %16.2f\n", qPrintable(etapa), grande.segundos / pequeno->second.segundos,
                    pequeno->second.acrescimoMiB > 0 ? grande.acrescimoMiB / pequeno->second.acrescimoMiB : 0.0);
    }
}

void imprimeEtapasComRequisicoes(const QString& titulo, const std::vector<EtapaComRequisicoes>& etapas) {
    std::printf("\n%s\n", qPrintable(titulo));
    std::printf("  %-26s %9s %11s %9s %11s %9s %9s %13s\n", "stage", "requests", "connections", "seconds",
                "baseline s", "/baseline", "peak MiB", "peak grow MiB");
    for (const EtapaComRequisicoes& e : etapas) {
        // A negative baseline means not measured and prints a dash. A baseline of exactly zero
        // prints 0.000, but its ratio is still a dash.
        const QString base = e.linhaDeBaseSegundos < 0 ? "-" : QString::number(e.linhaDeBaseSegundos, 'f', 3);
        const QString razao = e.linhaDeBaseSegundos > 0 ? QString::number(e.medida.segundos / e.linhaDeBaseSegundos, 'f', 2) : "-";
        std::printf("  %-26s %9zu %11zu %9.3f %11s %9s %9.1f %13.1f\n", qPrintable(e.nome), e.requisicoes, e.conexoes,
                    e.medida.segundos, qPrintable(base), qPrintable(razao), e.medida.picoMiB, e.medida.acrescimoMiB);
    }
}

int executaBench(const std::function<void()>& corpo) {
    try {
        corpo();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench failed: %s\n", e.what());
        return 1;
    }
    return 0;
}

}  // namespace kavro::bench
