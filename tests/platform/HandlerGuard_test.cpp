/*
 * Exceptions thrown in code run by onEvent or runGuarded end there: an error goes to the handler
 * set with setExceptionHandler, or to an error box when none is set or the handler itself throws.
 * The handler outlives a test, so each test sets the one it needs and leaves none behind.
 */
#include "platform/Errors.h"
#include "platform/HandlerGuard.h"
#include "support/ScriptedDialogs.h"

#include <QPushButton>
#include <gtest/gtest.h>

using namespace kavro;
using namespace kavro::platform;

TEST(HandlerGuard, ExceptionGoesToTheHandlerAndSilentAbortIsSwallowed) {
    QStringList handled;
    setExceptionHandler([&](const std::exception& e) { handled << QString::fromUtf8(e.what()); });
    QPushButton button;
    int step = 0;
    onEvent(&button, &QPushButton::clicked, &button, [&] {
        ++step;
        if (step == 1) throw AppError("falhou");
        Abort();
    });
    button.click();
    button.click();
    EXPECT_EQ(step, 2);
    EXPECT_EQ(handled, QStringList({"falhou"}));
    // The handler holds a reference to the local list, so it is removed before the list is
    // destroyed.
    setExceptionHandler(nullptr);
}

TEST(HandlerGuard, WithoutHandlerTheErrorIsShownInABox) {
    test::ScriptedDialogs dialogs;
    setExceptionHandler(nullptr);
    runGuarded([] { throw AppError("sem tratador"); });
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0].kind, MessageKind::Error);
    EXPECT_EQ(dialogs.messages()[0].text, "sem tratador");
}

TEST(HandlerGuard, AFailingHandlerDoesNotEscape) {
    test::ScriptedDialogs dialogs;
    setExceptionHandler([](const std::exception&) { throw AppError("tratador falhou"); });
    runGuarded([] { throw AppError("original"); });
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0].text, "tratador falhou");
    setExceptionHandler(nullptr);
}
