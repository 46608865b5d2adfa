// The message-box hooks: what the calls do before the windows install their handlers, and the
// forwarding once they have.
#include "client/shell/MessageHooks.h"

#include "support/net/NetLogTail.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<int> g_printed;
std::vector<void*> g_arguments;
std::vector<int> g_closed;
bool g_lastRunCancel = false;

int Print(int code, void* p1, void* p2, void* p3, void* p4, void* p5)
{
    g_printed.push_back(code);
    g_arguments = {p1, p2, p3, p4, p5};
    return 7;
}

bool Close(int code, bool runCancel)
{
    g_closed.push_back(code);
    g_lastRunCancel = runCancel;
    return true;
}

bool WindowManagerUp()
{
    return true;
}

} // namespace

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

TEST(MessageHooks, InstalledHandlersGetEveryCallAndTheDefaultsComeBack)
{
    g_printed.clear();
    g_closed.clear();
    EXPECT_EQ(nullptr, SetPrintMessageHandler(&Print));
    EXPECT_EQ(nullptr, SetCloseMessageBoxHandler(&Close));
    EXPECT_EQ(nullptr, SetWindowManagerQuery(&WindowManagerUp));

    int value = 5;
    EXPECT_EQ(7, PrintMessageByCode(10031, &value));
    EXPECT_EQ(std::vector<int>{10031}, g_printed);
    EXPECT_EQ((std::vector<void*>{&value, nullptr, nullptr, nullptr, nullptr}), g_arguments);
    EXPECT_TRUE(CloseMessageBoxByCode(10019, true));
    EXPECT_EQ(std::vector<int>{10019}, g_closed);
    EXPECT_TRUE(g_lastRunCancel);
    EXPECT_TRUE(IsWindowManagerCreated());

    EXPECT_EQ(&Print, SetPrintMessageHandler(nullptr));
    EXPECT_EQ(&Close, SetCloseMessageBoxHandler(nullptr));
    EXPECT_EQ(&WindowManagerUp, SetWindowManagerQuery(nullptr));
    EXPECT_EQ(0, PrintMessageByCode(10031));
    EXPECT_FALSE(CloseMessageBoxByCode(10019, true));
    EXPECT_FALSE(IsWindowManagerCreated());
    EXPECT_EQ(1u, g_printed.size());
}
