/*
 * Checks how the flow manager turns requests into life-cycle calls, frames and messages, using
 * flows that log what is done to them. A request is queued and told to the flows at once, and the
 * next Update carries it out and then gives the flows their frame. The tests compare the complete
 * log, so order counts as much as content. Switches held in globals add the frame steps to the
 * log, run code inside a flow's Initialize or make it fail, and the fixture resets them for each
 * test. Some tests also install a fake host, whose service calls go into the same log under the id
 * -1.
 */
#include "client/shell/AppMessage.h"
#include "client/shell/flow/CFlow.h"
#include "client/shell/flow/CFlowMgr.h"
#include "client/shell/flow/CreateFlowObject.h"
#include "client/shell/flow/eFlowID.h"
#include "support/client/FakeFlowHost.h"
#include "support/client/FakeFlowFactory.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>
#include <memory>

namespace {

std::vector<std::string> g_log;
bool g_logFrames = false;                // the frame steps too, not only the life-cycle
std::function<void(int)> g_onInitialize; // runs inside a flow's Initialize
bool g_initializeSucceeds = true;
// The factory answers nullptr for this id. It shows up as 7 in the expected lines.
constexpr int kFlowWithoutClass = FLOW_PELKO_CREATE;

void Say(int flowID, const std::string& what)
{
    g_log.push_back(std::to_string(flowID) + " " + what);
}

// Appends the argument after a space: flow 9 covered by 10 gives "9 OnCovered 10".
void Say(int flowID, const std::string& what, int argument)
{
    Say(flowID, what + " " + std::to_string(argument));
}

// A flow that writes what the manager does with it into g_log.
class RecordingFlow : public Flow::CFlow
{
public:
    explicit RecordingFlow(int flowID) : CFlow(flowID) {}
    ~RecordingFlow() override { Say(GetFlowID(), "deleted"); }

    // Logs before it calls the base, so "Enter" stands ahead of the "Initialize" that the base may
    // trigger. A repeated Enter is logged even when the base does nothing more.
    void Enter() override
    {
        Say(GetFlowID(), "Enter");
        CFlow::Enter();
    }
    void Leave(int nextFlowID) override
    {
        Say(GetFlowID(), "Leave", nextFlowID);
        CFlow::Leave(nextFlowID);
    }
    void OnCovered(int flowID) override { Say(GetFlowID(), "OnCovered", flowID); }
    void OnUncovered(int flowID) override { Say(GetFlowID(), "OnUncovered", flowID); }
    intptr_t MsgProc(const App::sAPP_MESSAGE& message) override
    {
        Say(GetFlowID(), "MsgProc", static_cast<int>(message.uMessage));
        // Differs from the 0 that the manager answers when no flow got the message, so the tests
        // can tell the two apart.
        return 1;
    }
    bool OnDeviceReset(bool before, void*) override
    {
        Say(GetFlowID(), "OnDeviceReset", before ? 1 : 0);
        // The manager's NotifyDeviceReset is expected to answer true even though the flow answers
        // false here.
        return false;
    }
    void OnChangeRequested(int flowID) override { Say(GetFlowID(), "ChangeRequested", flowID); }
    void OnPushRequested(int flowID) override { Say(GetFlowID(), "PushRequested", flowID); }
    void OnPopRequested() override { Say(GetFlowID(), "PopRequested"); }

protected:
    // The hook runs before the result is decided, so it takes effect even when
    // g_initializeSucceeds is false. In that case the base's Initialize is not called at all.
    bool Initialize() override
    {
        if (g_logFrames)
            Say(GetFlowID(), "Initialize");
        if (g_onInitialize)
            g_onInitialize(GetFlowID());
        return g_initializeSucceeds && CFlow::Initialize();
    }
    void Uninitialize() override
    {
        if (g_logFrames)
            Say(GetFlowID(), "Uninitialize");
    }
    void Update() override { Frame("Update"); }
    void PreRender() override { Frame("PreRender"); }
    void RenderBackground() override { Frame("RenderBackground"); }
    void Render3D() override { Frame("Render3D"); }
    void Render3DExtra() override { Frame("Render3DExtra"); }
    void RenderOverlay() override { Frame("RenderOverlay"); }

private:
    // The frame steps share this switch, so life-cycle tests can run frames without filling the
    // log.
    void Frame(const char* step)
    {
        if (g_logFrames)
            Say(GetFlowID(), step);
    }
};

Flow::CFlow* MakeRecordingFlow(int flowID)
{
    return flowID == kFlowWithoutClass ? nullptr : new RecordingFlow(flowID);
}

enum class Op { Push, Pop, Change, ClearAndChange };
struct Step
{
    Op op;
    int flowID;
};

class FlowMgrTest : public testing::Test
{
protected:
    // The switches are globals and would otherwise carry over from one test to the next.
    void SetUp() override
    {
        g_log.clear();
        g_logFrames = false;
        g_onInitialize = nullptr;
        g_initializeSucceeds = true;
        pFakeFlows = std::make_unique<test::FakeFlowFactory>(&MakeRecordingFlow);
        ASSERT_TRUE(flows.Init());
    }
    void TearDown() override
    {
        // Has to come before host.reset(), because flows that leave here still call the host.
        flows.Release();
        pFakeFlows.reset();
        host.reset();
        // The hooks capture the fixture or locals of a test body, so none may remain after the
        // test.
        g_onInitialize = nullptr;
    }

    bool Request(const Step& step)
    {
        switch (step.op) {
        case Op::Push:
            return flows.PushFlow(step.flowID);
        case Op::Pop:
            return flows.PopFlow(step.flowID);
        case Op::Change:
            return flows.ChangeFlow(step.flowID);
        case Op::ClearAndChange:
            return flows.ClearAndChangeFlow(step.flowID);
        }
        return false;
    }
    // Makes the request and runs one Update, which carries it out and also gives the flows a
    // frame. The ASSERT returns from this helper alone, so a refused request fails the test but
    // does not stop its body.
    void Run(const Step& step)
    {
        ASSERT_TRUE(Request(step));
        flows.Update();
    }
    // Asks for the ids one after another, so the result is in id order and not in stack order: 7
    // pushed over 9 gives {7, 9}.
    std::vector<int> Stack() const
    {
        std::vector<int> ids;
        for (int id = 0; id < FLOW_COUNT; ++id) {
            if (flows.IsFlowOnStack(id))
                ids.push_back(id);
        }
        return ids;
    }

    std::unique_ptr<test::FakeFlowFactory> pFakeFlows;
    // Installs the tests' host: its frame services' calls go into g_log as those of flow -1 (the cursor's
    // are not looked at here). It outlives the flows, whose leaving (in TearDown) still reaches the host.
    void InstallHost()
    {
        host.emplace();
        host->kOnCall = [](const std::string& kCall) {
            if (kCall.rfind("Cursor", 0) != 0)
                Say(-1, kCall);
        };
    }

    // Optional, so that tests can run without a host. Standing before the manager, it is also
    // destroyed after it.
    std::optional<test::FakeFlowHost> host;
    CFlowMgr flows;
};

TEST_F(FlowMgrTest, CommandScriptsGiveTheLifeCycleCallsInOrder)
{
    struct Case
    {
        const char* name;
        std::vector<Step> before;
        Step step;
        std::vector<std::string> calls;
        std::vector<int> stackIDs; // in id order
        int top;
    };
    // The request is told to the flows from the bottom up, before anything changes. Leave carries
    // the next id for a plain change ("1 Leave 2") and -1 for a pop or a clear. In the pop through
    // two flows, 11 goes first, then 10 is uncovered and removed in its turn, and both OnUncovered
    // calls carry the requested id 10. Pushing an id already on the stack is accepted and told,
    // but leaves the stack as it was.
    const Case cases[] = {
        {"push 1 on an empty stack", {}, {Op::Push, 1}, {"1 Enter"}, {1}, 1},
        {"change 2",
         {{Op::Push, 1}},
         {Op::Change, 2},
         {"1 ChangeRequested 2", "1 Leave 2", "1 deleted", "2 Enter"},
         {2},
         2},
        {"push 10 over 9",
         {{Op::Push, 9}},
         {Op::Push, 10},
         {"9 PushRequested 10", "9 OnCovered 10", "10 Enter"},
         {9, 10},
         10},
        {"push of the top id", {{Op::Push, 9}}, {Op::Push, 9}, {"9 PushRequested 9"}, {9}, 9},
        {"push of an id below the top",
         {{Op::Push, 9}, {Op::Push, 10}},
         {Op::Push, 9},
         {"9 PushRequested 9", "10 PushRequested 9"},
         {9, 10},
         10},
        {"pop 10",
         {{Op::Push, 9}, {Op::Push, 10}},
         {Op::Pop, 10},
         {"9 PopRequested", "10 PopRequested", "10 Leave -1", "10 deleted", "9 OnUncovered 10"},
         {9},
         9},
        {"pop down through two flows",
         {{Op::Push, 9}, {Op::Push, 10}, {Op::Push, 11}},
         {Op::Pop, 10},
         {"9 PopRequested", "10 PopRequested", "11 PopRequested", "11 Leave -1", "11 deleted", "10 OnUncovered 10",
          "10 Leave -1", "10 deleted", "9 OnUncovered 10"},
         {9},
         9},
        {"pop of an id not on the stack", {{Op::Push, 9}}, {Op::Pop, 5}, {"9 PopRequested"}, {9}, 9},
        {"pop of the bottom id", {{Op::Push, 1}}, {Op::Pop, 1}, {"1 PopRequested", "1 Leave -1", "1 deleted"}, {}, -1},
        {"clear and change 3 over three flows",
         {{Op::Push, 9}, {Op::Push, 10}, {Op::Push, 11}},
         {Op::ClearAndChange, 3},
         {"9 ChangeRequested 3", "10 ChangeRequested 3", "11 ChangeRequested 3", "11 Leave -1", "11 deleted",
          "10 Leave -1", "10 deleted", "9 Leave -1", "9 deleted", "3 Enter"},
         {3},
         3},
        {"change on an empty stack", {}, {Op::Change, 5}, {"5 Enter"}, {5}, 5},
        {"change to the top id", {{Op::Push, 5}}, {Op::Change, 5}, {"5 ChangeRequested 5"}, {5}, 5},
        {"push of an id without class",
         {{Op::Push, 9}},
         {Op::Push, kFlowWithoutClass},
         {"9 PushRequested 7", "9 OnCovered 7"},
         {kFlowWithoutClass, 9},
         kFlowWithoutClass},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the stack left by the previous row; the lines this writes are cleared again
        // below.
        flows.Release();
        for (const Step& step : c.before)
            Run(step);
        g_log.clear();
        Run(c.step);
        EXPECT_EQ(c.calls, g_log);
        EXPECT_EQ(c.stackIDs, Stack());
        EXPECT_EQ(static_cast<int>(c.stackIDs.size()), flows.GetFlowCount());
        EXPECT_EQ(c.top, flows.GetTopFlowID());
        EXPECT_FALSE(flows.HasQueuedCommand());
    }
}

TEST_F(FlowMgrTest, TheTopIsTheLastPushedAndAnEmptyStackDrawsNothing)
{
    EXPECT_EQ(-1, flows.GetTopFlowID());
    Run({Op::Push, 9});
    Run({Op::Push, 10});
    EXPECT_EQ(10, flows.GetTopFlowID());
    // Update returns the number of flows that got a frame, here 9 and 10.
    EXPECT_EQ(2, flows.Update()) << "both flows get a frame";
    // 9 lies under 10, so this pop takes both off and leaves the stack empty.
    Run({Op::Pop, 9});
    EXPECT_EQ(-1, flows.GetTopFlowID());
    EXPECT_EQ(0, flows.GetFlowCount());
    EXPECT_EQ(0, flows.Update()) << "the next frame draws nothing";
}

TEST_F(FlowMgrTest, AnIdWithoutClassStaysOnTheStackWithoutObject)
{
    Run({Op::Push, 9});
    Run({Op::Push, kFlowWithoutClass});
    EXPECT_EQ(kFlowWithoutClass, flows.GetTopFlowID());
    EXPECT_EQ(nullptr, flows.GetFlow(kFlowWithoutClass));
    // MakeRecordingFlow would build a flow for either id, so a null here means that it was not
    // asked.
    EXPECT_EQ(nullptr, CreateFlowObject(FLOW_COUNT)) << "ids past the table have no class";
    EXPECT_EQ(nullptr, CreateFlowObject(-1));

    g_log.clear();
    // Two ids are on the stack, but one of them has no object to draw.
    EXPECT_EQ(1, flows.Update()) << "frames skip the id";
    EXPECT_EQ(0, flows.MsgProc(App::sAPP_MESSAGE{nullptr, WM_KEYDOWN, 0, 0, {}})) << "messages skip it";
    EXPECT_TRUE(flows.NotifyDeviceReset(false, nullptr));
    EXPECT_EQ(std::vector<std::string>{"9 OnDeviceReset 0"}, g_log) << "notifications skip it";

    g_log.clear();
    Run({Op::Pop, kFlowWithoutClass});
    // No Leave and no deletion for 7, as there is no object, yet 9 is still told that it was
    // uncovered.
    EXPECT_EQ((std::vector<std::string>{"9 PopRequested", "9 OnUncovered 7"}), g_log);
    EXPECT_EQ(9, flows.GetTopFlowID());
}

TEST_F(FlowMgrTest, ARequestWhileOneIsQueuedIsRefusedWithoutNotifications)
{
    Run({Op::Push, 9});
    g_log.clear();
    // Takes the one place in the queue, so the four requests below are refused whatever their kind
    // or id.
    EXPECT_TRUE(flows.ChangeFlow(3));
    EXPECT_FALSE(flows.PushFlow(4));
    EXPECT_FALSE(flows.PopFlow(9));
    EXPECT_FALSE(flows.ChangeFlow(5));
    EXPECT_FALSE(flows.ClearAndChangeFlow(2));
    EXPECT_EQ(std::vector<std::string>{"9 ChangeRequested 3"}, g_log) << "only the accepted request is told";
    EXPECT_EQ(9, flows.GetTopFlowID()) << "nothing runs before the next frame";

    flows.Update();
    EXPECT_EQ(3, flows.GetTopFlowID());
    EXPECT_EQ(1, flows.GetFlowCount());
    // This push stays queued when the test ends; Release in TearDown drops it.
    EXPECT_TRUE(flows.PushFlow(4)) << "the queue is empty again";
}

TEST_F(FlowMgrTest, ACommandQueuedByAFlowsInitializeRunsInTheSamePass)
{
    g_onInitialize = [this](int flowID) {
        // The hook runs for flow 2 as well. Without this test it would ask for flow 2 again from
        // inside its own Initialize.
        if (flowID == 1) {
            EXPECT_TRUE(flows.PushFlow(2));
        }
    };
    // A single Update has to carry out both pushes: the one made here and the one that flow 1
    // queues while it is being entered.
    Run({Op::Push, 1});
    EXPECT_EQ((std::vector<std::string>{"1 Enter", "1 PushRequested 2", "1 OnCovered 2", "2 Enter"}), g_log);
    EXPECT_EQ(2, flows.GetTopFlowID());
    EXPECT_FALSE(flows.HasQueuedCommand());
}

TEST_F(FlowMgrTest, OnlyTheTopFlowGetsMessagesAndNoneWhileExecutingOrSuspended)
{
    const App::sAPP_MESSAGE keyDown{nullptr, WM_KEYDOWN, 0, 0, {}};
    Run({Op::Push, 9});
    Run({Op::Push, 10});
    g_log.clear();
    // The 1 is the flow's own answer. WM_KEYDOWN is 256, the number in the log.
    EXPECT_EQ(1, flows.MsgProc(keyDown));
    EXPECT_EQ(std::vector<std::string>{"10 MsgProc 256"}, g_log);

    // While a command runs (here: inside the entered flow's Initialize).
    intptr_t answerWhileExecuting = -1;
    // Sends a message from inside the command. The answer must be 0, and the log below must hold
    // no MsgProc line.
    g_onInitialize = [&](int) { answerWhileExecuting = flows.MsgProc(keyDown); };
    g_log.clear();
    Run({Op::Push, 11});
    EXPECT_EQ(0, answerWhileExecuting);
    EXPECT_EQ((std::vector<std::string>{"9 PushRequested 11", "10 PushRequested 11", "10 OnCovered 11", "11 Enter"}),
              g_log);

    // While suspended: no message, and a queued command waits until the manager resumes.
    flows.SuspendAll();
    g_log.clear();
    EXPECT_EQ(0, flows.MsgProc(keyDown));
    // Accepted and told to the three flows although the manager is suspended; only the execution
    // waits.
    EXPECT_TRUE(flows.PopFlow(11));
    EXPECT_FALSE(flows.PushFlow(12)) << "a second request before the first ran";
    flows.Update();
    EXPECT_EQ(11, flows.GetTopFlowID()) << "the command waits while suspended";
    flows.ResumeAll();
    flows.Update();
    EXPECT_EQ(10, flows.GetTopFlowID());
    // The PopRequested lines date from the request, and the lines from "11 Leave -1" on from the
    // first Update after resuming.
    EXPECT_EQ((std::vector<std::string>{"9 PopRequested", "10 PopRequested", "11 PopRequested", "11 Leave -1",
                                        "11 deleted", "10 OnUncovered 11"}),
              g_log);
}

TEST_F(FlowMgrTest, APausedFlowDrawsButSkipsItsLogicStep)
{
    // The render steps need a host; without one the frame would end after PreRender.
    InstallHost();
    Run({Op::Push, 9});
    // Set after the push, so the frame that entered the flow is not logged.
    g_logFrames = true;

    struct Case
    {
        bool suspended;
        std::vector<std::string> calls;
    };
    // The third row repeats the first to show that resuming brings the logic step back.
    const Case cases[] = {
        {false, {"9 Update", "9 PreRender", "9 RenderBackground", "9 Render3D", "9 Render3DExtra", "9 RenderOverlay"}},
        {true, {"9 PreRender", "9 RenderBackground", "9 Render3D", "9 Render3DExtra", "9 RenderOverlay"}},
        {false, {"9 Update", "9 PreRender", "9 RenderBackground", "9 Render3D", "9 Render3DExtra", "9 RenderOverlay"}},
    };
    for (const Case& c : cases) {
        if (c.suspended)
            flows.SuspendAll();
        else
            flows.ResumeAll();
        EXPECT_EQ(c.suspended, flows.GetFlow(9)->IsPaused());
        g_log.clear();
        flows.Update();
        std::vector<std::string> flowCalls;
        for (const std::string& call : g_log) {
            // Keeps the lines of flow 9; those of the host start with "-1 ".
            if (call.rfind("9 ", 0) == 0)
                flowCalls.push_back(call);
        }
        EXPECT_EQ(c.calls, flowCalls) << (c.suspended ? "suspended" : "running");
    }
}

TEST_F(FlowMgrTest, AFlowWithItsFrameSkipFlagGetsNoFrame)
{
    Run({Op::Push, 9});
    Run({Op::Push, 10});
    // The flag is set on the lower flow, so 10 on top still gets its frame and the count falls
    // from 2 to 1.
    flows.GetFlow(9)->SetFrameSkip(true);
    g_logFrames = true;
    g_log.clear();
    EXPECT_EQ(1, flows.Update());
    EXPECT_EQ((std::vector<std::string>{"10 Update", "10 PreRender"}), g_log) << "only 10 gets a frame";
}

TEST_F(FlowMgrTest, TheDefaultStepsReachTheHostInFrameOrder)
{
    InstallHost();
    g_logFrames = true;
    Run({Op::Push, 9});
    // Enter and Initialize come from the push, and the remaining lines are the frame that the same
    // Update gives the new flow.
    EXPECT_EQ((std::vector<std::string>{"9 Enter", "9 Initialize", "-1 SetStencilClear 0", "-1 UpdateFrameRate",
                                        "-1 UpdateEngine", "-1 UpdateCamera", "-1 UpdateSound",
                                        "-1 UpdateEditComposition", "9 Update", "9 PreRender", "-1 BeginScene",
                                        "-1 BeginTarget 0", "9 RenderBackground", "9 Render3D", "9 Render3DExtra",
                                        "9 RenderOverlay", "-1 EndTarget", "-1 EndScene", "-1 Present"}),
              g_log);

    struct Case
    {
        const char* name;
        bool frameRate, scene, target;
        std::vector<std::string> calls;
    };
    // The part of a frame that comes before drawing, shared by the two cases in which the timer
    // lets the frame go on.
    const std::vector<std::string> beginFrame = {"-1 UpdateFrameRate", "-1 UpdateEngine",          "-1 UpdateCamera",
                                                 "-1 UpdateSound",     "-1 UpdateEditComposition", "9 Update",
                                                 "9 PreRender"};
    auto with = [&](std::vector<std::string> tail) {
        std::vector<std::string> calls = beginFrame;
        calls.insert(calls.end(), tail.begin(), tail.end());
        return calls;
    };
    // In each row one service refuses, and the log ends with the call that was refused. With no
    // scene, for example, "-1 BeginScene" is the last line, so none of the render steps and no
    // Present follow.
    const Case cases[] = {
        {"the frame timer refuses: RunFrame stops", false, true, true, {"-1 UpdateFrameRate"}},
        {"no scene", true, false, true, with({"-1 BeginScene"})},
        {"no render target", true, true, false, with({"-1 BeginScene", "-1 BeginTarget 0"})},
    };
    for (const Case& c : cases) {
        host->bFrameRate = c.frameRate;
        host->bScene = c.scene;
        host->bTarget = c.target;
        g_log.clear();
        // The flow still counts as 1 when its frame was cut short: the result does not tell
        // whether anything was drawn.
        EXPECT_EQ(1, flows.Update()) << c.name;
        EXPECT_EQ(c.calls, g_log) << c.name;
    }
}

TEST_F(FlowMgrTest, WithoutHostAFrameRunsTheLogicAndDrawsNothing)
{
    g_logFrames = true;
    Run({Op::Push, 9});
    g_log.clear();
    flows.Update();
    // PreRender still runs, as it comes before the first call that needs a scene.
    EXPECT_EQ((std::vector<std::string>{"9 Update", "9 PreRender"}), g_log);
}

TEST_F(FlowMgrTest, EnterAndLeaveHappenOnceAndAFailedInitializeLeavesTheFlowOut)
{
    g_logFrames = true;
    // Driven directly and never put on the manager's stack, so the log shows what the flow does by
    // itself.
    RecordingFlow flow(9);
    EXPECT_TRUE(flow.IsAlive());
    flow.Enter();
    flow.Enter();
    EXPECT_TRUE(flow.IsEntered());
    EXPECT_TRUE(flow.IsActiveFlow());
    flow.Leave(-1);
    flow.Leave(-1);
    EXPECT_FALSE(flow.IsEntered());
    EXPECT_FALSE(flow.IsActiveFlow());
    // The second Enter and the second Leave log their own line, but no further Initialize or
    // Uninitialize follows.
    EXPECT_EQ(
        (std::vector<std::string>{"9 Enter", "9 Initialize", "9 Enter", "9 Leave -1", "9 Uninitialize", "9 Leave -1"}),
        g_log);

    g_initializeSucceeds = false;
    g_log.clear();
    flow.Enter();
    EXPECT_FALSE(flow.IsEntered());
    // The flow was not entered, so this Leave must not lead to an Uninitialize.
    flow.Leave(3);
    EXPECT_EQ((std::vector<std::string>{"9 Enter", "9 Initialize", "9 Leave 3"}), g_log) << "nothing to leave";
}

TEST_F(FlowMgrTest, ReleaseLeavesAndDeletesEveryFlowTopFirstAndDropsTheQueue)
{
    Run({Op::Push, 9});
    Run({Op::Push, 10});
    // Queued without an Update, so flow 11 is never created.
    ASSERT_TRUE(flows.PushFlow(11));
    g_log.clear();
    flows.Release();
    // Release sends no PopRequested and no OnUncovered: flow 9 is left and deleted without being
    // told that 10 has gone.
    EXPECT_EQ((std::vector<std::string>{"10 Leave -1", "10 deleted", "9 Leave -1", "9 deleted"}), g_log);
    EXPECT_EQ(0, flows.GetFlowCount());
    EXPECT_FALSE(flows.HasQueuedCommand());
    EXPECT_EQ(0, flows.Update());
}

// Does without the fixture, whose own manager would already have set the global pointer.
TEST(CFlowMgrGlobal, TheGlobalPointerLivesWithTheManager)
{
    EXPECT_EQ(nullptr, g_pFlowMgr);
    {
        CFlowMgr flows;
        EXPECT_EQ(&flows, g_pFlowMgr);
    }
    EXPECT_EQ(nullptr, g_pFlowMgr);
}

} // namespace
