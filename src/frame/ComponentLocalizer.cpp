/*
 * Parses an INI file into sections, keeps every section's name but the entries of only one, and
 * answers lookups from that table. Until loadFromFile has succeeded once, translate hands back the
 * built-in text. A later load replaces names, texts and language together, while a file that
 * cannot be opened leaves the earlier state untouched.
 */
#include "frame/ComponentLocalizer.h"

#include "platform/Errors.h"
#include "platform/FileErrors.h"

#include <QFile>
#include <QTextStream>

namespace kavro::frame {

namespace {
struct Section {
    QString name;
    QHash<QString, QString> entries;
};

QList<Section> parseIni(QTextStream& in) {
    QList<Section> sections;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#')) continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            sections.append({line.mid(1, line.size() - 2).trimmed(), {}});
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        // Drops a line with no '=' (eq is -1), with nothing before it ("=abc", eq 0), or above the
        // first section header.
        if (eq <= 0 || sections.isEmpty()) continue;
        // Only the key is trimmed around '=': "12 = Abrir" stores " Abrir" under "12". A repeated
        // key keeps its last value.
        sections.last().entries.insert(line.left(eq).trimmed(), line.mid(eq + 1));
    }
    return sections;
}
}  // namespace

void ComponentLocalizer::loadFromFile(const QString& path, int languageIndex) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw AppError(QString("Não foi possível ler o arquivo de tradução %1: %2").arg(path, platform::motivoErroArquivo(file)));
    QTextStream in(&file);
    const QList<Section> sections = parseIni(in);
    m_languages.clear();
    for (const Section& s : sections) m_languages << s.name;
    m_texts.clear();
    m_language.clear();
    if (!sections.isEmpty()) {
        // With 3 sections, index 5 becomes 2 and -1 becomes 0.
        const Section& chosen = sections.at(qBound(0, languageIndex, int(sections.size()) - 1));
        m_language = chosen.name;
        m_texts = chosen.entries;
    }
    m_active = true;
}

QString ComponentLocalizer::translate(const QString& id, const QString& builtIn) const {
    if (!m_active) return builtIn;
    return m_texts.value(id, builtIn);
}

}  // namespace kavro::frame
