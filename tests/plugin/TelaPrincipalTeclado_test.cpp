// The main screen of the shipped library as a user at the desk meets it: Esc with the "Empresa"
// list open closes the list and not the screen (nor, through it, the host), Esc on the screen is
// still "&Sair", and the "Período" calendar speaks Portuguese on a machine set to English (the
// test program runs with the C locale).
#include "PluginFixture.h"
#include "routing/FixturePedidos.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QTest>
#include <QToolButton>

namespace kavro::test {
namespace {

// Two companies the user may work with, so that the "Empresa" list has something to open.
class TelaPrincipalTeclado : public PluginFixture {
protected:
    static void SetUpTestSuite() { pedidos::criaCadastrosBase(); }
};

// The pop-up that opened, or nullptr when none did within two seconds.
QWidget* popupAberto() {
    QWidget* popup = nullptr;
    (void)QTest::qWaitFor([&] { return (popup = QApplication::activePopupWidget()) != nullptr; }, 2000);
    return popup;
}

TEST_F(TelaPrincipalTeclado, EscClosesTheCompanyListOnlyAndThenTheScreen) {
    QWidget* tela = openMainScreen();
    ASSERT_NE(tela, nullptr);
    tela->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(tela));
    auto* empresa = childNamed<QComboBox>(tela, "cmbEmpresa");
    ASSERT_NE(empresa, nullptr);
    empresa->setFocus();
    empresa->showPopup();
    QWidget* lista = popupAberto();
    ASSERT_NE(lista, nullptr);

    QTest::keyClick(lista->focusWidget() ? lista->focusWidget() : lista, Qt::Key_Escape);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(tela->isVisible());

    QTest::keyClick(empresa, Qt::Key_Escape);
    EXPECT_FALSE(tela->isVisible());
}

TEST_F(TelaPrincipalTeclado, PeriodCalendarShowsMonthAndDayNamesInPortuguese) {
    QWidget* tela = openMainScreen();
    ASSERT_NE(tela, nullptr);
    auto* inicio = childNamed<QDateEdit>(tela, "edtDataInicial");
    ASSERT_NE(inicio, nullptr);
    inicio->setDate(QDate(2024, 12, 5));
    QTest::mouseClick(inicio, Qt::LeftButton, {}, QPoint(inicio->width() - 6, inicio->height() / 2));
    QWidget* popup = popupAberto();
    ASSERT_NE(popup, nullptr);
    QCalendarWidget* calendario = inicio->calendarWidget();
    EXPECT_EQ(calendario->findChild<QToolButton*>("qt_calendar_monthbutton")->text(), "dezembro");
    EXPECT_EQ(calendario->locale().dayName(calendario->firstDayOfWeek(), QLocale::LongFormat), "domingo");
    popup->close();
    childNamed<QToolButton>(tela, "B_Sair")->click();
}

}  // namespace
}  // namespace kavro::test
