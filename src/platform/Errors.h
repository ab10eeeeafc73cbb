#pragma once
#include <QString>
#include <exception>
#include <stdexcept>

namespace kavro {

// An error whose message is meant for the user. Everything the library raises derives from it,
// so the exception dialog can show any of them.
class AppError : public std::runtime_error {
public:
    explicit AppError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// A failed database statement: carries the server's raw message (which the exception dialog
// hands to the database for translation) and the statement that failed.
class DbError : public AppError {
public:
    DbError(const QString& rawMessage, const QString& statement, const QString& sqlState = {})
        : AppError(rawMessage), m_statement(statement), m_sqlState(sqlState) {}
    const QString& statement() const { return m_statement; }
    const QString& sqlState() const { return m_sqlState; }

private:
    QString m_statement;
    QString m_sqlState;
};

// The text of the silent abort, for the places that do name it (an import that stops after its
// own message reports it as its error).
inline constexpr const char* kTextoAbortoSilencioso = "Operation aborted";

// The silent abort: ends the current user action after a message was already shown.
// The handler guard swallows it; nothing is shown.
class SilentAbort : public std::exception {
public:
    const char* what() const noexcept override { return kTextoAbortoSilencioso; }
};

[[noreturn]] inline void Abort() { throw SilentAbort(); }

// The text of any failure caught: an AppError's message, another exception's own text (the silent
// abort's is kTextoAbortoSilencioso), else a fixed text.
inline QString textoDaFalha(const std::exception_ptr& falha) {
    try {
        std::rethrow_exception(falha);
    } catch (const AppError& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Erro desconhecido.");
    }
}

}  // namespace kavro
