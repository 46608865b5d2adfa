#pragma once
// The common set-up of the game windows' tests: the windows' seam and the UI host replaced by their
// recording fakes (sounds played are in m_kHost.kPlayed), and the printing call's five arguments built
// from the values a test names.

#include "support/client/FakeHostHooks.h"
#include "support/client/FakeWindowsHooks.h"

#include <gtest/gtest.h>

#include <array>

namespace test {

class WindowsTest : public testing::Test {
protected:
    FakeHostHooks m_kHost;
    FakeWindowsHooks m_kWindows;
};

// The five argument pointers of a printing call; the ones not given are null.
using MessageArgs = std::array<void*, 5>;

} // namespace test
