#include "FlowTestSupport.h"

#include "client/app/CEngine.h"
#include "client/app/flow/CreateClientFlow.h"
#include "client/shell/AppMessage.h"
#include "client/shell/contents/CreateContentsObject.h"
#include "client/shell/contents/IUIContentBase.h"
#include "client/shell/flow/CFlow.h"

#include <algorithm>

namespace flow_test {

namespace {

std::vector<std::string>* s_pLog = nullptr;

void Note(const std::string& kLine)
{
    if (s_pLog != nullptr)
        s_pLog->push_back(kLine);
}

// A screen that writes down what its flow asks of it.
class StubScreen final : public Flow::IFlowScreen
{
public:
    explicit StubScreen(int nFlowID) : m_strName("screen " + std::to_string(nFlowID) + " ") {}
    bool Setup() override
    {
        Note(m_strName + "Setup");
        return true;
    }
    // "Load faded" when a fade holds the flows as the screen loads.
    void Load() override { Note(m_strName + (g_pFlowMgr != nullptr && g_pFlowMgr->IsSuspended() ? "Load faded" : "Load")); }
    void Update() override { Note(m_strName + "Update"); }
    void UpdateFrame(float /*fFrameTime*/, double /*dCurrentTime*/) override { Note(m_strName + "UpdateFrame"); }
    void UpdateOverWorld(float /*fFrameTime*/, int /*nMouse*/) override { Note(m_strName + "UpdateOverWorld"); }
    intptr_t MsgProc(const App::sAPP_MESSAGE& /*kMessage*/) override
    {
        Note(m_strName + "MsgProc");
        return 0;
    }
    void RenderBackground() override { Note(m_strName + "RenderBackground"); }
    void Render3D() override { Note(m_strName + "Render3D"); }
    void RenderScreenUI() override { Note(m_strName + "RenderScreenUI"); }
    void ResetDevice() override { Note(m_strName + "ResetDevice"); }

private:
    std::string m_strName;
};

Flow::IFlowScreen* MakeStubScreen(int nFlowID)
{
    return new StubScreen(nFlowID);
}

// A content that writes down the life-cycle calls it gets.
class RecordingContent final : public IUIContentBase
{
public:
    explicit RecordingContent(int nID) : m_nID(nID), m_strName("content " + std::to_string(nID) + " ") {}
    int GetContentsID() const override { return m_nID; }
    bool Initialize() override
    {
        Note(m_strName + "Initialize");
        return true;
    }
    void Uninitialize() override {}
    bool ConnectContents(ContentsSystem* /*pRegistry*/) override { return true; }
    void Update(float /*fFrameTime*/) override {}
    void OnRouterEvent(const int& /*nRouterID*/) override {}
    void OnGameShow() override { Note(m_strName + "OnGameShow"); }
    void OnGameHide() override { Note(m_strName + "OnGameHide"); }
    void OnGameEnter() override { Note(m_strName + "OnGameEnter"); }
    void OnGameLeave() override { Note(m_strName + "OnGameLeave"); }
    void OnGameCovered(const int& nFlowID) override { Note(m_strName + "OnGameCovered " + std::to_string(nFlowID)); }
    void OnGameUncovered(const int& nFlowID) override
    {
        Note(m_strName + "OnGameUncovered " + std::to_string(nFlowID));
    }

private:
    int m_nID;
    std::string m_strName;
};

IUIContentBase* MakeRecordingContent(int nID)
{
    return new RecordingContent(nID);
}

} // namespace

FlowTest::EngineScope::EngineScope()
{
    CEngine::StartEngine();
}

FlowTest::EngineScope::~EngineScope()
{
    CEngine::ShutdownEngine();
}

FlowTest::FlowTest()
{
    s_pLog = &m_kServices.kLog;
    m_kHost.kOnCall = [](const std::string& kCall) { Note("host " + kCall); };
    m_pfnReplacedFlows = SetFlowObjectFactory(&CreateClientFlow);
    m_pfnReplacedScreens = Flow::SetFlowScreenFactory(&MakeStubScreen);
    m_kFlows.Init();
    const ContentsObjectFactoryFn pfnContents = SetContentsObjectFactory(&MakeRecordingContent);
    m_pContents = std::make_unique<ContentsSystem>();
    for (const int nID : kContents)
        m_pContents->CreateContents(nID);
    SetContentsObjectFactory(pfnContents);
    Log().clear();
}

FlowTest::~FlowTest()
{
    m_kFlows.Release();
    m_pContents.reset();
    Flow::SetFlowScreenFactory(m_pfnReplacedScreens);
    SetFlowObjectFactory(m_pfnReplacedFlows);
    s_pLog = nullptr;
}

void FlowTest::Frame(uint32_t uMilliseconds)
{
    m_kClock.uNow += uMilliseconds;
    m_kFlows.Update();
}

void FlowTest::SettleFades()
{
    for (int i = 0; i < 20 && (m_kFlows.IsSuspended() || m_kFlows.HasQueuedCommand()); ++i)
        Frame(100);
}

void FlowTest::EnterFlow(int nFlowID)
{
    m_kFlows.ChangeFlow(nFlowID);
    Frame();
    SettleFades();
    Log().clear();
}

void FlowTest::SendMessage(uint32_t uMessage)
{
    App::sAPP_MESSAGE kMessage{};
    kMessage.uMessage = uMessage;
    m_kFlows.MsgProc(kMessage);
}

::testing::AssertionResult FlowTest::InOrder(const std::vector<std::string>& kLines) const
{
    auto it = m_kServices.kLog.begin();
    for (const std::string& kLine : kLines) {
        it = std::find(it, m_kServices.kLog.end(), kLine);
        if (it == m_kServices.kLog.end()) {
            std::string strLog;
            for (const std::string& kEntry : m_kServices.kLog)
                strLog += "\n  " + kEntry;
            return ::testing::AssertionFailure() << "\"" << kLine << "\" missing or out of order in:" << strLog;
        }
        ++it;
    }
    return ::testing::AssertionSuccess();
}

size_t FlowTest::Count(const std::string& kLine) const
{
    return static_cast<size_t>(std::count(m_kServices.kLog.begin(), m_kServices.kLog.end(), kLine));
}

} // namespace flow_test
