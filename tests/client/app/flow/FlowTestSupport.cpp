/*
 * Records what game flows do as lines of text, so that a test can check their order. Replaced
 * factories hand the flows stub screens and the registry recording contents; these and the host
 * write through FlowTest::Note into the log of the one running test. Note polls the watches before
 * it adds its line, so a change in watched state lands ahead of the call that follows it. Frame
 * drives everything: it moves the clock, updates the flows and polls once more. OverlayScope turns
 * geometry recorded by the test renderer into names, in the list form that WatchLines takes.
 */
#include "FlowTestSupport.h"

#include "client/app/engine/CEngine.h"
#include "client/shell/AppMessage.h"
#include "client/shell/contents/CreateContentsObject.h"
#include "client/shell/contents/IUIContentBase.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/flow/CFlow.h"
#include "support/client/FakeContentsFactory.h"
#include "../ProgramRegistries.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cSprite.h"
#include "client/ui/cString.h"
#include "client/ui/cStringParser.h"

#include "support/TestFont.h"

#include <algorithm>

namespace flow_test {

namespace {

// Set first in the constructor and cleared last in the destructor's body. While it is null, Note
// drops its line.
FlowTest* s_pRunning = nullptr; // the flow test whose log the stubs write into

void Note(const std::string& kLine)
{
    FlowTest::Note(kLine);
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
    // The calls with empty bodies leave no line, so they never appear between the life-cycle lines
    // a test compares.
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

// The order rests on the members of FlowTest: m_kEngine is declared ahead of the flows, so it is
// constructed before them and destroyed after them. Moving the member would break that.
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
    // Comes before the set-up below, so that lines written by it already have a log to go to.
    s_pRunning = this;
    m_kHost.kOnCall = [](const std::string& kCall) { Note("host " + kCall); };
    m_pProgramFlows = std::make_unique<app_test::ProgramFlows>();
    m_pfnReplacedScreens = Flow::SetFlowScreenFactory(&MakeStubScreen);
    m_kFlows.Init();
    // The fake factory is needed only while the loop creates the contents. It is dropped right
    // afterwards, and the contents stay with the registry.
    auto pFakeContents = std::make_unique<test::FakeContentsFactory>(&MakeRecordingContent);
    m_pContents = std::make_unique<ContentsSystem>();
    for (const int nID : kContents)
        m_pContents->CreateContents(nID);
    pFakeContents.reset();
    // Lines written during the set-up are thrown away, so each test starts with an empty log.
    Log().clear();
}

FlowTest::~FlowTest()
{
    // The flows go first, while their contents and the screen factory still stand. A derived
    // fixture may have released them already, so this can be a second call.
    m_kFlows.Release();
    m_pContents.reset();
    Flow::SetFlowScreenFactory(m_pfnReplacedScreens);
    m_pProgramFlows.reset();
    // The log and the watches are declared after the flows and so are destroyed before them. A
    // line noted by a later member's destructor must not reach them.
    s_pRunning = nullptr;
}

void FlowTest::Frame(uint32_t uMilliseconds)
{
    // The clock moves before the update, so the flows see the new time within this frame. The poll
    // at the end picks up changes that no later line has brought in.
    m_kClock.uNow += uMilliseconds;
    m_kFlows.Update();
    Poll();
}

void FlowTest::SettleFades()
{
    // A queued command counts as unsettled too, as it has yet to be carried out. The limit of 20
    // frames is 2 seconds of driven time; when it is reached, the loop ends without reporting a
    // failure.
    for (int i = 0; i < 20 && (m_kFlows.IsSuspended() || m_kFlows.HasQueuedCommand()); ++i)
        Frame(100);
}

void FlowTest::EnterFlow(int nFlowID)
{
    m_kFlows.ChangeFlow(nFlowID);
    Frame();
    SettleFades();
    // Log polls before it answers, so changes the watches saw while entering are taken in and
    // cleared along with the rest.
    Log().clear();
}

void FlowTest::SendMessage(uint32_t uMessage)
{
    App::sAPP_MESSAGE kMessage{};
    kMessage.uMessage = uMessage;
    m_kFlows.MsgProc(kMessage);
}

std::vector<std::string>& FlowTest::Log()
{
    Poll();
    return m_kLog;
}

// A watch stays for the life of the fixture. Whatever it captures by reference has to outlive the
// last poll, and a line noted while the flows are released polls as well.
void FlowTest::WatchLines(std::function<std::vector<std::string>()> fnNewLines)
{
    m_kWatches.push_back(std::move(fnNewLines));
}

void FlowTest::Watch(std::function<std::string()> fnState)
{
    // The state is read once now, so registering a watch writes nothing. The last text is held by
    // a shared pointer because a std::function may be copied, and the copies have to share it.
    auto pLast = std::make_shared<std::string>(fnState());
    WatchLines([fnState, pLast]() {
        std::string strNow = fnState();
        if (strNow == *pLast)
            return std::vector<std::string>{};
        *pLast = strNow;
        // An empty text is still remembered as the last one: a state going "A", "", "A" writes "A"
        // again on its return.
        return strNow.empty() ? std::vector<std::string>{} : std::vector<std::string>{strNow};
    });
}

void FlowTest::WatchGrowth(const std::string& strLine, std::function<size_t()> fnCount)
{
    // The count seen last also follows a fall. Going 3, 0, 1 writes one line at the step from 0 to
    // 1, and a jump from 2 to 5 writes one line as well, not three.
    auto pSeen = std::make_shared<size_t>(fnCount());
    WatchLines([strLine, fnCount, pSeen]() {
        const size_t nNow = fnCount();
        const bool bGrew = nNow > *pSeen;
        *pSeen = nNow;
        return bGrew ? std::vector<std::string>{strLine} : std::vector<std::string>{};
    });
}

// Watches are asked in the order they were added. A watch must not call Note, Log, Count or
// InOrder, since each of them polls again and would recurse.
void FlowTest::Poll()
{
    for (const auto& fnNewLines : m_kWatches)
        for (std::string& strLine : fnNewLines())
            m_kLog.push_back(std::move(strLine));
}

void FlowTest::Note(const std::string& kLine)
{
    if (s_pRunning == nullptr)
        return;
    s_pRunning->Poll();
    s_pRunning->m_kLog.push_back(kLine);
}

::testing::AssertionResult FlowTest::InOrder(const std::vector<std::string>& kLines)
{
    Poll();
    auto it = m_kLog.begin();
    for (const std::string& kLine : kLines) {
        // The search goes on from just behind the previous match, so each log entry serves once.
        // With a log of A, B, C the lines A, C are found, C, A fails at A, and A, A would need two
        // entries.
        it = std::find(it, m_kLog.end(), kLine);
        if (it == m_kLog.end()) {
            std::string strLog;
            for (const std::string& kEntry : m_kLog)
                strLog += "\n  " + kEntry;
            return ::testing::AssertionFailure() << "\"" << kLine << "\" missing or out of order in:" << strLog;
        }
        ++it;
    }
    return ::testing::AssertionSuccess();
}

size_t FlowTest::Count(const std::string& kLine)
{
    Poll();
    // Counts whole lines only: "screen 5 Update" does not include "screen 5 UpdateFrame".
    return static_cast<size_t>(std::count(m_kLog.begin(), m_kLog.end(), kLine));
}

// The old screen size is saved in the initialiser list, before the body overwrites the globals.
OverlayScope::OverlayScope() : m_nSavedWidth(g_nScreenWidth), m_nSavedHeight(g_nScreenHeight)
{
    g_nScreenWidth = 1024;
    g_nScreenHeight = 768;
    spRenderer = new test::TestRenderer(); // current
    m_strSavedPath = GetInterfacePath();
    EXPECT_TRUE(SetInterfacePath(m_kFolder.Narrow().c_str()));
    cSprite::CreateSharedProperties();
    cString::CreateElementPools();
    cStringParser::Create();
    EXPECT_TRUE(CFont::InitLibrary());
    const test::TestFont& kFace = test::TestFont::Gothic();
    // The font is created from a file in the temporary folder. The folder is declared before the
    // font, so it is destroyed after it.
    const std::string strPath = m_kFolder.WriteFile(kFace.FileName(), kFace.Bytes()).string();
    EXPECT_TRUE(m_kFont.Create(strPath.c_str()));
    m_kHost.pFirstFont = &m_kFont;
}

// Undoes the constructor in reverse: the font before its library, then the parser, the pools and
// the shared properties, and the renderer only after them.
OverlayScope::~OverlayScope()
{
    m_kFont.Delete();
    CFont::ReleaseLibrary();
    cStringParser::Destroy();
    cString::DestroyElementPools();
    cSprite::DeleteSharedProperties();
    SetInterfacePath(m_strSavedPath.c_str());
    spRenderer = nullptr;
    g_nScreenWidth = m_nSavedWidth;
    g_nScreenHeight = m_nSavedHeight;
}

bool OverlayScope::Name(const std::string& strName, const std::function<void()>& fnRender)
{
    spRenderer->m_kDrawn.clear();
    fnRender();
    // Geometry is known by its address, so a name holds only while the same objects are drawn
    // again. Geometry rebuilt after this call is not recognised.
    std::set<const void*> kGeometry(spRenderer->m_kDrawn.begin(), spRenderer->m_kDrawn.end());
    spRenderer->m_kDrawn.clear();
    m_nSeen = 0;
    if (kGeometry.empty())
        return false;
    m_kNames.emplace_back(strName, std::move(kGeometry));
    return true;
}

std::vector<std::string> OverlayScope::NewDraws()
{
    const std::vector<const void*>& kDrawn = spRenderer->m_kDrawn;
    // A record shorter than the position reached must have been cleared, so reading starts again
    // at its beginning.
    if (kDrawn.size() < m_nSeen)
        m_nSeen = 0; // the record was emptied
    std::vector<std::string> kLines;
    for (; m_nSeen < kDrawn.size(); ++m_nSeen) {
        for (const auto& [strName, kGeometry] : m_kNames) {
            if (kGeometry.count(kDrawn[m_nSeen]) == 0)
                continue;
            // Draws of fade, fade, text, fade give fade, text, fade. Geometry without a name is
            // passed over, and a run that spans two calls is reported in both.
            if (kLines.empty() || kLines.back() != strName)
                kLines.push_back(strName);
            // Geometry listed under several names counts for the one given first.
            break;
        }
    }
    return kLines;
}

} // namespace flow_test
