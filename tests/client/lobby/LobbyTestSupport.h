#pragma once
// The lobby screens' common set-up: the UI fixture (1024 x 768, the recording renderer, an interface
// folder), a program folder as the current folder (version file, "UserData", the account server's
// "__ChangeIP.ini" and the background file go there), the shell's objects (service configuration of
// edition 2, game-event bus, flow manager, settings, contents registry making the lobby's contents), the
// message-box seam's recording fake, the client clock at 20 s, and a clean network layer afterwards.

#include "client/lobby/LoginContents.h"
#include "client/lobby/LogoContents.h"
#include "client/lobby/SecondPasswordContents.h"
#include "client/lobby/ServerSelectContents.h"

#include "client/shell/CServiceConfig.h"
#include "client/shell/cResist.h"
#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/contents/CreateContentsObject.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/flow/CFlowMgr.h"
#include "client/shell/flow/eFlowID.h"
#include "client/ui/CFont.h"

#include "support/TempDir.h"
#include "support/client/FakeClientClock.h"
#include "support/client/FakeMessageBoxes.h"
#include "support/net/LoopbackGameServer.h"
#include "support/ui/UITestSupport.h"
#include "support/client/FakeContentsFactory.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lobbytest {

constexpr uint32_t kWaitMs = 5000;
constexpr uint32_t kClockStart = 20000;

// The Gothic test face as the engine's first and second font while it lives, so the windows' texts are
// built (Install fails the test when the face does not load).
class LobbyFont
{
public:
    LobbyFont() = default;
    ~LobbyFont();
    LobbyFont(const LobbyFont&) = delete;
    LobbyFont& operator=(const LobbyFont&) = delete;

    void Install(test::TempDir& kFolder, test::FakeUiHost& kHost);

private:
    CFont m_kFont;
    bool m_bLibrary = false;
    test::FakeUiHost* m_pHost = nullptr;
};

class LobbyTest : public test::UITest
{
protected:
    void SetUp() override;
    void TearDown() override;

    LoginContents* Login() const;
    LogoContents* Logo() const;
    SecondPasswordContents* SecondPassword() const;
    ServerSelectContents* ServerSelect() const;
    // Runs the flow manager's frame (its queued command) and answers the top flow id.
    int TopFlowAfterFrame();

    // A serving loopback account server, with "./__ChangeIP.ini" pointing at it.
    std::unique_ptr<test::LoopbackGameServer> StartAccountServer();
    // The same with the account client connected to it (its stored login received), waiting boxes
    // forgotten.
    std::unique_ptr<test::LoopbackGameServer> ConnectAccount();
    // Sends a frame whose handler closes the waiting box 10019 and pumps until it did.
    void Answer(test::LoopbackGameServer& kServer, uint16_t nType, const std::vector<uint8_t>& kPayload);
    // The payload of the next frame of the type the server receives (empty when none came in time).
    static std::vector<uint8_t> Received(test::LoopbackGameServer& kServer, uint16_t nType);
    // How often the code was printed; whether a box of it was closed.
    int Printed(int nCode) const;
    bool Closed(int nCode) const;
    // The WM_QUIT waiting in this thread's queue: its code, or -1 without one (it is taken out).
    static int TakeQuitCode();
    void WriteChangeIp(int nPort);
    static bool PumpUntil(const std::function<bool()>& kCondition, uint32_t uTimeoutMs = kWaitMs);

    std::unique_ptr<test::TempDir> m_pProgram;
    std::unique_ptr<test::ScopedCurrentDirectory> m_pInProgram;
    std::unique_ptr<CServiceConfig> m_pConfig;
    std::unique_ptr<GameEventMng> m_pEvents;
    std::unique_ptr<CFlowMgr> m_pFlows;
    std::unique_ptr<cResist> m_pResist;
    std::unique_ptr<ContentsSystem> m_pContents;
    std::unique_ptr<test::FakeClientClock> m_pClock;
    test::FakeMessageBoxes m_kMessages;

private:
    std::unique_ptr<test::FakeContentsFactory> m_pFakeContents;
    int32_t m_nSavedVersion = 0;
};

} // namespace lobbytest
