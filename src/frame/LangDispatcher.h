#pragma once
#include <QStringList>

namespace kavro::frame {

// The interface language of the library: 1 Portuguese, 2 Spanish, 3 English. No screen carries
// translated texts of its own; the setting is held for the components that follow it.
class LangDispatcher {
public:
    static QStringList languages() { return {"Portuguese", "Spanish", "English"}; }
    int activeLanguage() const { return m_active; }
    void setActiveLanguage(int language) { m_active = language; }

private:
    int m_active = 1;
};

}  // namespace kavro::frame
