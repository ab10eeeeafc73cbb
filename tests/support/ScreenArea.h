#pragma once
#include <gtest/gtest.h>

class QWidget;

namespace kavro::test {

// The window takes the whole available area of its screen and no more: its frame covers the
// area and its client part is no larger than the area (or than the window's minimum size, where
// that is larger). A window left at its own size fails on one side or the other.
::testing::AssertionResult fillsAvailableArea(const QWidget& window);

}  // namespace kavro::test
