// The message-box and window services: what the calls do before the windows install their
// implementations, and the forwarding once they have.
#include "client/shell/IMessageBoxes.h"
#include "client/shell/IWindows.h"

#include "support/client/FakeMessageBoxes.h"
#include "support/client/FakeWindows.h"
#include "support/net/NetLogTail.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

// Nothing is installed here, so each call must give its neutral answer: 0, false or no window. The
// log text is taken after the calls, and the two searches look for the function name together with
// the code that was passed.
TEST(MessageBoxes, WithoutHandlersACodeLeavesANetworkLogLineAndTheWindowManagerIsAbsent)
{
    const nettest::LogTail log;
    EXPECT_EQ(0, PrintMessageByCode(10003));
    EXPECT_FALSE(CloseMessageBoxByCode(10019, false));
    EXPECT_FALSE(IsWindowManagerCreated());
    EXPECT_FALSE(HasMessageBox());
    // GetWindows hands out a usable object even with no windows installed, so callers need no
    // check before asking it.
    EXPECT_FALSE(GetWindows().IsShowWindow(52));
    const std::string lines = log.Tail();
    EXPECT_NE(std::string::npos, lines.find("PrintMessageByCode message 10003")) << lines;
    EXPECT_NE(std::string::npos, lines.find("CloseMessageBoxByCode message box 10019")) << lines;
}

// Constructing the two fakes is enough to install them: no setter is called before the first
// forwarded call, and the setters later return their addresses.
TEST(MessageBoxes, InstalledHandlersGetEveryCallAndTheDefaultsComeBack)
{
    test::FakeMessageBoxes kFake;
    test::FakeWindows kWindows;
    // Any answer other than the default 0 shows that the result came from the fake.
    kFake.nPrintAnswer = 7;
    kFake.nMessageBoxes = 2;
    kWindows.bWindowManagerUp = true;

    int value = 5;
    EXPECT_EQ(7, PrintMessageByCode(10031, &value));
    EXPECT_EQ(std::vector<int>{10031}, kFake.kPrinted);
    // Only one pointer was passed, so the other four of the five argument slots must arrive as
    // null.
    EXPECT_EQ((std::array<void*, 5>{&value, nullptr, nullptr, nullptr, nullptr}), kFake.kLastArguments);
    EXPECT_TRUE(CloseMessageBoxByCode(10019, true));
    EXPECT_EQ(std::vector<int>{10019}, kFake.kClosed);
    EXPECT_EQ(std::vector<bool>{true}, kFake.kClosedRunCancel);
    EXPECT_TRUE(IsWindowManagerCreated());
    EXPECT_TRUE(HasMessageBox()) << "a box is open while the count is above 0";

    // Setting null removes the handlers and returns the ones that were installed, which the test
    // compares by address.
    EXPECT_EQ(&kFake, SetMessageBoxes(nullptr));
    EXPECT_EQ(&kWindows, SetWindows(nullptr));
    EXPECT_EQ(0, PrintMessageByCode(10031));
    EXPECT_FALSE(CloseMessageBoxByCode(10019, true));
    EXPECT_FALSE(IsWindowManagerCreated());
    EXPECT_FALSE(HasMessageBox());
    // Still one entry: the second print of 10031 was answered by the default and did not reach the
    // removed fake.
    EXPECT_EQ(1u, kFake.kPrinted.size());
    EXPECT_EQ(nullptr, SetMessageBoxes(&kFake)) << "nothing was installed after the removal";
    EXPECT_EQ(nullptr, SetWindows(&kWindows));
}

// The first question has to come before the fake is constructed, since construction installs it.
// Afterwards the answer follows the fake's list: 12001 is in it, 10017 is not.
TEST(MessageBoxes, ABoxOfACodeIsOpenOnlyWhileTheInstalledHandlersSaySo)
{
    EXPECT_FALSE(IsMessageBoxOpen(12001)) << "no boxes without handlers";
    test::FakeMessageBoxes kFake;
    kFake.kOpenBoxes = {12001};
    EXPECT_TRUE(IsMessageBoxOpen(12001));
    EXPECT_FALSE(IsMessageBoxOpen(10017));
}
