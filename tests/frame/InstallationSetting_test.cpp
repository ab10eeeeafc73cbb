// Installation settings: the environment first, then the first line of the user's setting file,
// else empty (or the caller's error when the setting is required).
#include "frame/InstallationSetting.h"
#include "platform/Errors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using kavro::frame::installationSetting;
using kavro::frame::requiredInstallationSetting;

// Points the user's configuration directory at a temporary one, so the tests neither read nor
// write the real settings.
class InstallationSetting : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(config.isValid());
        savedConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        // The environment takes precedence, so a leftover value would hide the file in the file
        // tests.
        qunsetenv("KAVRO_TEST_SETTING");
        // QFile does not create missing directories, so writeFile depends on this one.
        QDir(config.path()).mkpath("kavro");
    }
    void TearDown() override {
        qputenv("XDG_CONFIG_HOME", savedConfig);
        qunsetenv("KAVRO_TEST_SETTING");
    }
    // The file is closed when f goes out of scope, so the content is on disk before the caller
    // looks the setting up.
    void writeFile(const QByteArray& content) {
        QFile f(config.path() + "/kavro/test_setting");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // Deletes the directory and its files when the fixture object is destroyed, after TearDown.
    QTemporaryDir config;
    QByteArray savedConfig;
};

TEST_F(InstallationSetting, EnvironmentWinsOverTheFile) {
    writeFile("from-file\n");
    qputenv("KAVRO_TEST_SETTING", "from-env");
    EXPECT_EQ(installationSetting("KAVRO_TEST_SETTING", "test_setting"), "from-env");
}

TEST_F(InstallationSetting, FileGivesItsFirstLineTrimmed) {
    writeFile("  https://cep.example.test  \nsecond line\n");
    EXPECT_EQ(installationSetting("KAVRO_TEST_SETTING", "test_setting"), "https://cep.example.test");
}

TEST_F(InstallationSetting, NeitherGivesEmptyAndARequiredSettingRaisesTheCallersText) {
    // No test file was written and SetUp cleared the variable, so both sources are missing here.
    EXPECT_TRUE(installationSetting("KAVRO_TEST_SETTING", "test_setting").isEmpty());
    try {
        requiredInstallationSetting("KAVRO_TEST_SETTING", "test_setting", "Configure o teste.");
        // Reached only when the call returns without throwing.
        FAIL() << "no error";
    } catch (const kavro::AppError& e) {
        EXPECT_STREQ(e.what(), "Configure o teste.");
    }
}

}  // namespace
