// Windows that open maximised fill their screen's available area by themselves, before (and
// whether or not) a window manager answers the maximise request, and the print preview opens so.
#include "platform/MaximisedWindow.h"
#include "platform/QtDialogs.h"
#include "support/ScreenArea.h"

#include <QApplication>
#include <QDialog>
#include <QPainter>
#include <QPrinter>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

using namespace kavro;

namespace {

struct OwnSize {
    const char* name;
    QSize size;
};

class MaximisedWindow : public ::testing::TestWithParam<OwnSize> {};

// Shown without any event processed the window has only its own geometry: a platform that
// ignores the maximised state (a bare X server) shows exactly this.
TEST_P(MaximisedWindow, FillsTheAvailableAreaBeforeAndAfterThePlatformAnswers) {
    QWidget window;
    window.resize(GetParam().size);
    platform::openMaximised(window);
    window.show();
    EXPECT_TRUE(test::fillsAvailableArea(window));
    EXPECT_TRUE(window.windowState().testFlag(Qt::WindowMaximized));
    QApplication::processEvents();
    EXPECT_TRUE(test::fillsAvailableArea(window));
    EXPECT_TRUE(window.windowState().testFlag(Qt::WindowMaximized));
}

INSTANTIATE_TEST_SUITE_P(OwnSizes, MaximisedWindow,
                         ::testing::Values(OwnSize{"smallerThanTheScreen", {320, 200}},
                                           OwnSize{"largerThanTheScreen", {4000, 3000}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MaximisedWindow, ThePrintPreviewOpensFillingTheAvailableArea) {
    platform::QtDialogs dialogs;
    bool seen = false;
    ::testing::AssertionResult fills = ::testing::AssertionFailure() << "no preview was shown";
    QTimer::singleShot(0, [&] {
        QWidget* preview = QApplication::activeModalWidget();
        if (!preview) return;
        seen = true;
        fills = test::fillsAvailableArea(*preview);
        static_cast<QDialog*>(preview)->reject();
    });
    int pagesPainted = 0;
    dialogs.printPreview("Pedidos Inconsistentes", [&](QPrinter& printer) {
        QPainter painter(&printer);
        painter.drawText(100, 100, "Página 1 de 1");
        ++pagesPainted;
    });
    EXPECT_TRUE(seen);
    EXPECT_TRUE(fills);
    EXPECT_GE(pagesPainted, 1);
}

}  // namespace
