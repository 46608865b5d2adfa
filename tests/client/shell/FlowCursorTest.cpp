// What the flows ask of the host's cursor services, and when.
#include "client/shell/AppMessage.h"
#include "client/shell/flow/CFlow.h"
#include "client/shell/flow/CFlowMgr.h"
#include "client/shell/flow/CreateFlowObject.h"
#include "client/shell/flow/eFlowID.h"
#include "support/client/FakeFlowHost.h"
#include "support/client/FakeFlowFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>
#include <memory>

namespace {

// Written by both the flows and the host's callback, so that one list shows how their steps
// interleave.
std::vector<std::string> g_steps;

// The cursor services and the end of the render target, in the words these tests expect.
void NoteCursorStep(const std::string& kCall)
{
    // A call that is neither here nor a cursor message is dropped, which keeps the host's other
    // services out of the expected lists.
    static const std::map<std::string, std::string> kWords = {{"EndTarget", "EndTarget"},
                                                              {"CursorEndFrame", "cursor end frame"},
                                                              {"CursorRenderIcon", "cursor icon"},
                                                              {"CursorReset", "cursor reset"}};
    const std::string kMessage = "CursorMessage ";
    // rfind with position 0 tests for a prefix. What follows it is kept, so "CursorMessage 513"
    // becomes "cursor message 513".
    if (kCall.rfind(kMessage, 0) == 0) {
        g_steps.push_back("cursor message " + kCall.substr(kMessage.size()));
        return;
    }
    const auto it = kWords.find(kCall);
    if (it != kWords.end())
        g_steps.push_back(it->second);
}

// Overrides without calling the base, and leaves Enter and Leave alone, so the cursor resets in
// the log come from the base flow's own life cycle.
class StepFlow : public Flow::CFlow
{
public:
    explicit StepFlow(int nFlowID) : CFlow(nFlowID) {}
    intptr_t MsgProc(const App::sAPP_MESSAGE&) override
    {
        g_steps.push_back("flow message");
        return 0;
    }

protected:
    void Update() override { g_steps.push_back("Update"); }
    void PreRender() override { g_steps.push_back("PreRender"); }
    void RenderOverlay() override { g_steps.push_back("RenderOverlay"); }
};

Flow::CFlow* MakeStepFlow(int nFlowID)
{
    return new StepFlow(nFlowID);
}

class FlowCursorTest : public testing::Test
{
protected:
    void SetUp() override
    {
        g_steps.clear();
        m_pFakeFlows = std::make_unique<test::FakeFlowFactory>(&MakeStepFlow);
        m_kHost.kOnCall = &NoteCursorStep;
        ASSERT_TRUE(m_kFlows.Init());
    }
    void TearDown() override
    {
        // Flows that leave here still call the host, which is a member and therefore exists until
        // the fixture is destroyed.
        m_kFlows.Release();
        m_pFakeFlows.reset();
    }

    // Declared before the manager, so it is constructed first and destroyed last.
    test::FakeFlowHost m_kHost;
    CFlowMgr m_kFlows;
    std::unique_ptr<test::FakeFlowFactory> m_pFakeFlows;
};

TEST_F(FlowCursorTest, TheCursorSeesMessagesFirstEndsTheFrameAfterTheUpdateAndDrawsLast)
{
    ASSERT_TRUE(m_kFlows.PushFlow(FLOW_LOGO));
    m_kFlows.Update();
    // The first reset belongs to entering the flow; the rest is one frame.
    EXPECT_EQ(g_steps, (std::vector<std::string>{"cursor reset", "Update", "PreRender", "cursor end frame",
                                                 "RenderOverlay", "cursor icon", "EndTarget"}));
    g_steps.clear();
    // 0x0201 is 513 in decimal, the number expected in the log.
    m_kFlows.MsgProc(App::sAPP_MESSAGE{nullptr, 0x0201, 0, 0, {}});
    EXPECT_EQ(g_steps, (std::vector<std::string>{"cursor message 513", "flow message"}));
}

TEST_F(FlowCursorTest, BeginCoverUncoverAndEndResetTheCursor)
{
    ASSERT_TRUE(m_kFlows.PushFlow(FLOW_LOGO));
    m_kFlows.Update();
    g_steps.clear();
    ASSERT_TRUE(m_kFlows.PushFlow(FLOW_LOGIN));  // covers the logo flow, enters the login flow
    m_kFlows.Update();
    // One reset for the covered flow and one for the entered flow.
    EXPECT_EQ(std::count(g_steps.begin(), g_steps.end(), "cursor reset"), 2);
    g_steps.clear();
    ASSERT_TRUE(m_kFlows.PopFlow(FLOW_LOGIN));  // leaves the login flow, uncovers the logo flow
    m_kFlows.Update();
    EXPECT_EQ(std::count(g_steps.begin(), g_steps.end(), "cursor reset"), 2);
    g_steps.clear();
    m_kFlows.Release();
    // The logo flow is the last one on the stack, so its leaving gives a single reset.
    EXPECT_EQ(g_steps, std::vector<std::string>{"cursor reset"});
}

TEST_F(FlowCursorTest, NoMessageReachesTheCursorWithoutATopFlow)
{
    // The stack is empty, so the message must stop in the manager before it gets to the cursor.
    m_kFlows.MsgProc(App::sAPP_MESSAGE{nullptr, 0x0200, 0, 0, {}});
    EXPECT_TRUE(g_steps.empty());
}

} // namespace
