#pragma once
#include <QHash>
#include <QString>
#include <QStringList>

namespace kavro::frame {

// Translates the grid and editor components' own texts from an INI file beside the host's
// executable: each section is a language, each entry "text id=translated text".
class ComponentLocalizer {
public:
    // Loads the file and selects the language of the given index (counted from 0; an index past
    // the file's languages selects the last). Throws AppError when the file cannot be read.
    void loadFromFile(const QString& path, int languageIndex);
    bool isActive() const { return m_active; }
    QString languageName() const { return m_language; }
    QStringList languages() const { return m_languages; }
    // The translation of a component text, or the text itself while inactive or untranslated.
    QString translate(const QString& id, const QString& builtIn) const;

private:
    bool m_active = false;
    QString m_language;
    QStringList m_languages;
    QHash<QString, QString> m_texts;
};

}  // namespace kavro::frame
