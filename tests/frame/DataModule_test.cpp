/*
 * Exercises the data module on a database session: it reads and consumes the parameters left in
 * kavro.kavro_session, sets the company, and opens a connection of its own that takes on a role.
 * Database tests begin with that table emptied, and those that open the extra connection also
 * clear it and the role password afterwards. The last two tests use small language files instead,
 * first on the localizer alone and then through the module's constructor.
 */
#include "frame/TDataModule_Library.h"
#include "platform/Errors.h"
#include "support/DatabaseTest.h"
#include "support/HandOver.h"
#include "support/LoginPassword.h"
#include "support/SecretRegistry.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

using namespace kavro;
using namespace kavro::frame;
using kavro::test::insertHandOver;

class DataModuleTest : public test::DatabaseTest {
protected:
    // Leftover rows of an earlier test would otherwise turn up in the parameter text compared
    // below.
    void SetUp() override {
        DatabaseTest::SetUp();
        exec("DELETE FROM kavro.kavro_session");
    }
};

TEST_F(DataModuleTest, HandOverIsReadInOrderAndConsumedOnce) {
    // The rows go in out of order, so the result shows that the number sorts them: 1, 2, 3 gives
    // company, server, language. Each *BDE* mark is dropped from the name, also the one in the
    // middle, which leaves SERVER NAME.
    insertHandOver(db, "*BDE*LANGUAGE", 3, "2");
    insertHandOver(db, "*BDE*DEFAULT COMPANY", 1, "5");
    insertHandOver(db, "*BDE*SERVER*BDE* NAME", 2, "/tmp");
    insertHandOver(db, "OUTRO PARAMETRO", 4, "fica");
    TDataModule_Library dm;
    EXPECT_EQ(dm.LeParametrosSessao(), "DEFAULT COMPANY=5\nSERVER NAME=/tmp\nLANGUAGE=2\n");
    // Reading deletes the rows it took and leaves the one without the mark, so a second read gives
    // an empty text.
    EXPECT_EQ(scalar("SELECT string_agg(name, ',') FROM kavro.kavro_session").toString(), "OUTRO PARAMETRO");
    EXPECT_EQ(dm.LeParametrosSessao(), "");
}

TEST_F(DataModuleTest, AnotherSessionsHandOverIsNeitherReadNorDeleted) {
    QSqlDatabase other = test::TestDatabase::instance().openSession("outra_sessao");
    // Both sessions write the same name, so the value alone, 3 or 2, tells whose row was read.
    insertHandOver(other, "*BDE*LANGUAGE", 1, "3");
    insertHandOver(db, "*BDE*LANGUAGE", 1, "2");
    TDataModule_Library dm;
    EXPECT_EQ(dm.LeParametrosSessao(), "LANGUAGE=2\n");
    EXPECT_EQ(platform::Query::scalar(other, "SELECT c_value FROM kavro.kavro_session WHERE name = '*BDE*LANGUAGE'")
                  .toString(), "3");
}

TEST_F(DataModuleTest, SetEmpresaSetsTheSessionsCompany) {
    TDataModule_Library dm;
    dm.SetEmpresa(9);
    EXPECT_EQ(scalar("SELECT pkg_kavro.get_empresa()").toInt(), 9);
}

// Stores a known role password once for the suite, through an owner session, and undoes after each
// test what would reach the next one: the environment variable and the named connection.
class AfterConnectTest : public DataModuleTest {
protected:
    static void SetUpTestSuite() {
        test::storeRolePassword(test::TestDatabase::instance().openOwnerSession("kavro_test_owner"), kRolePassword);
    }
    static inline const QString kRolePassword = test::registerSecret("papel: senha certa", "Teste-Papel-42");

    void TearDown() override {
        qunsetenv("KAVRO_ROLE_PASSWORD");
        // A test that stops halfway leaves the connection registered. The false argument fetches
        // it without reopening it, and the temporary handle is gone before removeDatabase, which
        // needs the connection to be out of use.
        if (QSqlDatabase::contains("propria")) {
            QSqlDatabase::database("propria", false).close();
            QSqlDatabase::removeDatabase("propria");
        }
        DataModuleTest::TearDown();
    }
};

TEST_F(AfterConnectTest, OwnConnectionEnablesTheRoleAndSetsTheDefaultCompany) {
    qputenv("KAVRO_ROLE_PASSWORD", kRolePassword.toUtf8());
    // Company 1 is used both when the parameter is missing and when it is not a number (abc); 7 is
    // taken as given.
    for (const auto& [params, empresa] : {std::pair{QStringList{}, 1}, std::pair{QStringList{"DEFAULT COMPANY=7"}, 7},
                                          std::pair{QStringList{"DEFAULT COMPANY=abc"}, 1}}) {
        TDataModule_Library dm;
        dm.setParams(params);
        QSqlDatabase own = dm.openOwnConnection("propria", test::TestDatabase::instance().env().user, test::loginPassword().value_or(QString()), true);
        EXPECT_EQ(platform::Query::scalar(own, "SELECT current_user").toString(), "kavro_user");
        EXPECT_EQ(platform::Query::scalar(own, "SELECT pkg_kavro.get_empresa()").toInt(), empresa) << params.join(",").toStdString();
        own.close();
        // The variable still holds the connection after close, so it is replaced by an empty one
        // before the name is removed and used again in the next round.
        own = QSqlDatabase();
        QSqlDatabase::removeDatabase("propria");
    }
}

TEST_F(AfterConnectTest, WrongRolePasswordFailsWithoutShowingIt) {
    const QString wrong = test::registerSecret("papel: senha errada", "senha-errada-XYZ");
    qputenv("KAVRO_ROLE_PASSWORD", wrong.toUtf8());
    TDataModule_Library dm;
    try {
        dm.openOwnConnection("propria", test::TestDatabase::instance().env().user, test::loginPassword().value_or(QString()), true);
        FAIL() << "a wrong role password was accepted";
    } catch (const AppError& e) {
        // The message has to name the refused role and still leave out the password that was
        // tried.
        EXPECT_FALSE(e.message().contains(wrong));
        EXPECT_TRUE(e.message().contains(QString::fromUtf8("senha inválida para o papel KAVRO_USER"))) << e.message().toStdString();
    }
}

TEST_F(AfterConnectTest, WrongLoginIsRefusedByTheServer) {
    TDataModule_Library dm;
    EXPECT_THROW(dm.openOwnConnection("propria", test::TestDatabase::instance().env().user,
                                      test::registerSecret("login: senha errada", "not-the-password"), false),
                 DbError);
}

TEST(ComponentLocalizer, SelectsTheSecondLanguageOrTheLastOne) {
    QTemporaryDir dir;
    const QString two = dir.filePath("two.ini"), one = dir.filePath("one.ini");
    QFile f2(two);
    f2.open(QIODevice::WriteOnly);
    f2.write("[Portuguese]\nsdxGrid=Grade\n[English]\nsdxGrid=Grid\n");
    f2.close();
    QFile f1(one);
    f1.open(QIODevice::WriteOnly);
    f1.write("[Portuguese]\nsdxGrid=Grade\n");
    f1.close();
    ComponentLocalizer localizer;
    // Before a file is loaded, the text passed as second argument comes back.
    EXPECT_EQ(localizer.translate("sdxGrid", "built-in"), "built-in");
    localizer.loadFromFile(two, 1);
    EXPECT_EQ(localizer.languageName(), "English");
    EXPECT_EQ(localizer.translate("sdxGrid", "built-in"), "Grid");
    // Index 1 is the second section. This file has a single one, so the same index falls back to
    // the last section there is, Portuguese.
    localizer.loadFromFile(one, 1);
    EXPECT_EQ(localizer.languageName(), "Portuguese");
    EXPECT_THROW(localizer.loadFromFile(dir.filePath("missing.ini"), 1), AppError);
}

TEST(DataModuleCreate, TranslationFileBesideTheHostIsLoadedWhenPresent) {
    const QString path = QCoreApplication::applicationDirPath() + "/" + kTranslationFileName;
    QFile::remove(path);
    {
        TDataModule_Library dm;  // no file: no error, built-in texts
        EXPECT_FALSE(dm.cxLocalizer.isActive());
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The first section is empty, so the Spanish word can come from the second section alone.
    f.write("[Portuguese]\n[Spanish]\nsdxGrid=Cuadricula\n");
    f.close();
    TDataModule_Library dm;
    // The texts were read when dm was made, so the file can go before the checks and is not left
    // behind for other tests.
    QFile::remove(path);
    EXPECT_TRUE(dm.cxLocalizer.isActive());
    EXPECT_EQ(dm.cxLocalizer.translate("sdxGrid", "x"), "Cuadricula");
}
