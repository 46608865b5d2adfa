// The message-box seam: what the calls do before the windows install their implementation, and the
// forwarding once they have.
#include "client/shell/MessageHooks.h"

#include "support/client/FakeMessageHooks.h"
#include "support/net/NetLogTail.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

// With no hooks installed, printing answers 0 and closing answers false, yet both must leave a log
// line naming the function and the code. The log is read after the calls so that it can hold their
// lines.
TEST(MessageHooks, WithoutHandlersACodeLeavesANetworkLogLineAndTheWindowManagerIsAbsent)
{
    const nettest::LogTail log;
    EXPECT_EQ(0, PrintMessageByCode(10003));
    EXPECT_FALSE(CloseMessageBoxByCode(10019, false));
    EXPECT_FALSE(IsWindowManagerCreated());
    const std::string lines = log.Tail();
    EXPECT_NE(std::string::npos, lines.find("PrintMessageByCode message 10003")) << lines;
    EXPECT_NE(std::string::npos, lines.find("CloseMessageBoxByCode message box 10019")) << lines;
}

// The fake installs itself on construction, so the calls reach it without a setter;
// SetMessageHooks(nullptr) later returns its address as proof.
TEST(MessageHooks, InstalledHandlersGetEveryCallAndTheDefaultsComeBack)
{
    test::FakeMessageHooks kFake;
    // Differs from the default 0, so a 7 can only be the fake's answer.
    kFake.nPrintAnswer = 7;
    kFake.bWindowManagerUp = true;

    int value = 5;
    EXPECT_EQ(7, PrintMessageByCode(10031, &value));
    EXPECT_EQ(std::vector<int>{10031}, kFake.kPrinted);
    // The pointer is passed on unchanged, and the four arguments left out arrive as null.
    EXPECT_EQ((std::array<void*, 5>{&value, nullptr, nullptr, nullptr, nullptr}), kFake.kLastArguments);
    EXPECT_TRUE(CloseMessageBoxByCode(10019, true));
    EXPECT_EQ(std::vector<int>{10019}, kFake.kClosed);
    EXPECT_EQ(std::vector<bool>{true}, kFake.kClosedRunCancel);
    EXPECT_TRUE(IsWindowManagerCreated());

    EXPECT_EQ(&kFake, SetMessageHooks(nullptr));
    EXPECT_EQ(0, PrintMessageByCode(10031));
    EXPECT_FALSE(CloseMessageBoxByCode(10019, true));
    EXPECT_FALSE(IsWindowManagerCreated());
    // The print after the removal must not have been recorded, so the count stays at 1.
    EXPECT_EQ(1u, kFake.kPrinted.size());
    EXPECT_EQ(nullptr, SetMessageHooks(&kFake)) << "nothing was installed after the removal";
}

// The question without handlers must stay above the fake, whose construction installs it. The box
// list then decides: 12001 is open, 10017 is not.
TEST(MessageHooks, ABoxOfACodeIsOpenOnlyWhileTheInstalledHandlersSaySo)
{
    EXPECT_FALSE(IsMessageBoxOpen(12001)) << "no boxes without handlers";
    test::FakeMessageHooks kFake;
    kFake.kOpenBoxes = {12001};
    EXPECT_TRUE(IsMessageBoxOpen(12001));
    EXPECT_FALSE(IsMessageBoxOpen(10017));
}
