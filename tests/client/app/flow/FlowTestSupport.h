#pragma once
// The set-up of the game flows' tests: the client's flow factory over a flow manager, stub screens from
// the screen factory, recording contents in a contents registry, a recording flow host, the event bus, a
// driven millisecond clock and the started engine. Screens, contents and the host write into one log, so
// it holds the order of everything a flow did ("screen 2 Setup", "content 2 Initialize", "host
// CursorReset", ...). What the flows do to the game's real objects shows in the same log through
// watches: a watch's line goes in when the state it watches has changed since the last look, before the
// next line a screen, a content or the host writes (and at the end of a frame).

#include "client/app/flow/IFlowScreen.h"
#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/flow/CFlowMgr.h"
#include "client/shell/flow/CreateFlowObject.h"

#include "client/ui/CFont.h"

#include "support/TempDir.h"
#include "support/client/FakeClientClock.h"
#include "support/client/FakeFlowHost.h"
#include "support/client/FakeUiHost.h"
#include "support/engine/TestRenderer.h"
#include "../ProgramRegistries.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace flow_test {

class FlowTest : public testing::Test
{
public:
    // Writes a line into the log of the running flow test (after a look at the watches).
    static void Note(const std::string& kLine);
    // Watches what happened since the last look: the lines fnNewLines answers go into the log, in order.
    void WatchLines(std::function<std::vector<std::string>()> fnNewLines);
    // Watches a state: whenever fnState answers a text other than the one it answered last, that text
    // goes into the log (an empty text writes nothing).
    void Watch(std::function<std::string()> fnState);
    // Watches a count: each time it has grown since the last look, the line goes into the log.
    void WatchGrowth(const std::string& strLine, std::function<size_t()> fnCount);
    // Looks at every watch now.
    void Poll();

protected:
    static constexpr uint32_t kStart = 100000;
    // The contents the registry holds: every one a lobby or world flow tells.
    static constexpr int kContents[] = {2, 3, 4, 5, 6, 7, 14, 19};

    FlowTest();
    ~FlowTest() override;

    // The engine, started first and stopped last: the fades' overlays are engine objects.
    struct EngineScope
    {
        EngineScope();
        ~EngineScope();
    };

    // Runs one frame of the flows, the clock having moved on by the milliseconds first.
    void Frame(uint32_t uMilliseconds = 16);
    // Frames of 100 ms until no fade holds the flows (at most 20).
    void SettleFades();
    // Changes to the flow and lets its fade-in end; the log starts empty afterwards.
    void EnterFlow(int nFlowID);
    void SendMessage(uint32_t uMessage);

    std::vector<std::string>& Log();
    // Whether every line appears in the log, in this order (others between them allowed).
    ::testing::AssertionResult InOrder(const std::vector<std::string>& kLines);
    size_t Count(const std::string& kLine);

    EngineScope m_kEngine;
    test::FakeFlowHost m_kHost;
    test::FakeClientClock m_kClock{kStart};
    GameEventMng m_kBus;
    CFlowMgr m_kFlows;
    std::unique_ptr<ContentsSystem> m_pContents;

private:
    std::vector<std::string> m_kLog;
    std::vector<std::function<std::vector<std::string>()>> m_kWatches;
    std::unique_ptr<app_test::ProgramFlows> m_pProgramFlows;
    Flow::FlowScreenFactoryFn m_pfnReplacedScreens = nullptr;
};

// The user interface the flows' overlays draw with, for the test's lifetime: a 1024 x 768 screen, the
// recording renderer as the current one, an interface folder, the shared sprite properties, the rich-text
// pools and parser, and the host's first font (the test Gothic face).
class OverlayScope
{
public:
    OverlayScope();
    ~OverlayScope();
    OverlayScope(const OverlayScope&) = delete;
    OverlayScope& operator=(const OverlayScope&) = delete;

    // Names what fnRender draws (the renderer's record is emptied before and after): a later draw of
    // that geometry is a draw of the name. False when fnRender drew nothing.
    bool Name(const std::string& strName, const std::function<void()>& fnRender);
    // The names of what was drawn since the last look, in order, each run of draws of one name once.
    std::vector<std::string> NewDraws();

    NiPointer<test::TestRenderer> spRenderer;

private:
    std::vector<std::pair<std::string, std::set<const void*>>> m_kNames;
    size_t m_nSeen = 0;
    test::TempDir m_kFolder;
    test::FakeUiHost m_kHost;
    CFont m_kFont;
    int m_nSavedWidth = 0;
    int m_nSavedHeight = 0;
    std::string m_strSavedPath;
};

} // namespace flow_test
