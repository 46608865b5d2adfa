#pragma once
// The set-up of the game flows' tests: the client's flow factory over a flow manager, stub screens from
// the screen factory, recording contents in a contents registry, the recording game services, a
// recording flow host, the event bus, a driven millisecond clock and the started engine. Screens, contents and the host
// write into the services' log, so one log holds the order of everything a flow did
// ("screen 2 Setup", "content 2 Initialize", "host CursorReset", "UpdateTooltips", ...).

#include "client/app/flow/IFlowScreen.h"
#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/flow/CFlowMgr.h"
#include "client/shell/flow/CreateFlowObject.h"

#include "support/client/FakeClientClock.h"
#include "support/client/FakeFlowHost.h"
#include "support/client/FakeGameServices.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace flow_test {

class FlowTest : public testing::Test
{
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

    std::vector<std::string>& Log() { return m_kServices.kLog; }
    // Whether every line appears in the log, in this order (others between them allowed).
    ::testing::AssertionResult InOrder(const std::vector<std::string>& kLines) const;
    size_t Count(const std::string& kLine) const;

    EngineScope m_kEngine;
    test::FakeGameServices m_kServices;
    test::FakeFlowHost m_kHost;
    test::FakeClientClock m_kClock{kStart};
    GameEventMng m_kBus;
    CFlowMgr m_kFlows;
    std::unique_ptr<ContentsSystem> m_pContents;

private:
    FlowObjectFactoryFn m_pfnReplacedFlows = nullptr;
    Flow::FlowScreenFactoryFn m_pfnReplacedScreens = nullptr;
};

} // namespace flow_test
