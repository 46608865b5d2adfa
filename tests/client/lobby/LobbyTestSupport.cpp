/*
 * Builds and dismantles the world a lobby test runs in, and drives its client against a loopback
 * account server. SetUp enters a temporary program folder before the shell objects exist, then
 * registers a contents factory and lets the registry create and connect its screens; TearDown
 * resets the network first and leaves the folder last. In between, a test connects, sends server
 * frames and pumps the network until the message-box recorder shows the reaction. That recorder is
 * the shared state behind the waiting and counting helpers.
 */
#include "LobbyTestSupport.h"

#include "client/lobby/CharacterCreateContents.h"
#include "client/lobby/CharacterSelectContents.h"
#include "client/network/GameProtocol.h"
#include "client/network/cNetwork.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/contents/eContentsID.h"
#include "client/ui/cString.h"

#include "support/TestFont.h"
#include "support/net/game/GameConnection.h"
#include "support/net/lobby/NetworkTestSupport.h"
#include "support/client/FakeContentsFactory.h"

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace lobbytest {

namespace {

// SetUp hands this function to the fake factory; an ID outside the switch yields null rather than
// a screen.
IUIContentBase* MakeLobbyContents(int nContentsID)
{
    switch (nContentsID) {
    case CONTENTS_LOGO:
        return new LogoContents;
    case CONTENTS_LOGIN:
        return new LoginContents;
    case CONTENTS_SECOND_PASSWORD:
        return new SecondPasswordContents;
    case CONTENTS_SERVER_SELECT:
        return new ServerSelectContents;
    case CONTENTS_CHARACTER_SELECT:
        return new CharacterSelectContents;
    case CONTENTS_CHARACTER_CREATE:
        return new CharacterCreateContents;
    default:
        return nullptr;
    }
}

} // namespace

LobbyFont::~LobbyFont()
{
    // The host pointer is still null when Install stopped early. Otherwise both font slots are
    // cleared before the font they point to is deleted.
    if (m_pHost != nullptr) {
        m_pHost->pFirstFont = nullptr;
        m_pHost->pSecondFont = nullptr;
    }
    m_kFont.Delete();
    if (m_bLibrary)
        CFont::ReleaseLibrary();
}

void LobbyFont::Install(test::TempDir& kFolder, test::FakeUiHost& kHost)
{
    ASSERT_TRUE(CFont::InitLibrary());
    // Set only once the library is up, so the destructor releases it even if a later assertion
    // leaves Install, but not when initialisation itself failed.
    m_bLibrary = true;
    const test::TestFont& kFace = test::TestFont::Gothic();
    const std::string kPath = kFolder.WriteFile(kFace.FileName(), kFace.Bytes()).string();
    ASSERT_TRUE(m_kFont.Create(kPath.c_str())) << kPath;
    m_pHost = &kHost;
    kHost.pFirstFont = &m_kFont;
    kHost.pSecondFont = &m_kFont;
}

void LobbyTest::SetUp()
{
    UITest::SetUp();
    // The installed version is a global that outlives the fixture, so TearDown puts this value
    // back for the next test.
    m_nSavedVersion = g_nInstalledVersion;
    m_pProgram = std::make_unique<test::TempDir>();
    m_pProgram->WriteFile("LauncherLib/vWQVN.ini", "[VERSION]\r\nversion=7\r\n");
    std::filesystem::create_directories(m_pProgram->Path() / "UserData");
    m_pInProgram = std::make_unique<test::ScopedCurrentDirectory>(m_pProgram->Path());
    m_pConfig = std::make_unique<CServiceConfig>();
    m_pConfig->SetServiceType(2);
    m_pEvents = std::make_unique<GameEventMng>();
    m_pFlows = std::make_unique<CFlowMgr>();
    m_pFlows->Init();
    m_pResist = std::make_unique<cResist>();
    m_pClock = std::make_unique<test::FakeClientClock>(kClockStart);
    cString::CreateElementPools();
    // The factory has to be in place before CreateAll asks for the screens.
    m_pFakeContents = std::make_unique<test::FakeContentsFactory>(&MakeLobbyContents);
    m_pContents = std::make_unique<ContentsSystem>();
    m_pContents->CreateAll();
    m_pContents->ConnectAll();
}

void LobbyTest::TearDown()
{
    nettest::ResetNetwork();
    m_pContents.reset();
    m_pFakeContents.reset();
    // The element pools go only after the contents, which were created while the pools existed.
    cString::DestroyElementPools();
    m_pClock.reset();
    m_pResist.reset();
    m_pFlows.reset();
    m_pEvents.reset();
    m_pConfig.reset();
    // The old current folder is restored before the temporary one is deleted, since Windows does
    // not remove a folder that a process is using as its current one.
    m_pInProgram.reset();
    m_pProgram.reset();
    g_nInstalledVersion = m_nSavedVersion;
    UITest::TearDown();
}

LoginContents* LobbyTest::Login() const
{
    // The cast gives null if the registry holds no contents of this type under the ID.
    return dynamic_cast<LoginContents*>(m_pContents->GetContents(CONTENTS_LOGIN));
}

LogoContents* LobbyTest::Logo() const
{
    return dynamic_cast<LogoContents*>(m_pContents->GetContents(CONTENTS_LOGO));
}

SecondPasswordContents* LobbyTest::SecondPassword() const
{
    return dynamic_cast<SecondPasswordContents*>(m_pContents->GetContents(CONTENTS_SECOND_PASSWORD));
}

ServerSelectContents* LobbyTest::ServerSelect() const
{
    return dynamic_cast<ServerSelectContents*>(m_pContents->GetContents(CONTENTS_SERVER_SELECT));
}

int LobbyTest::TopFlowAfterFrame()
{
    m_pFlows->Update();
    return m_pFlows->GetTopFlowID();
}

void LobbyTest::WriteChangeIp(int nPort)
{
    m_pProgram->WriteFile("__ChangeIP.ini", "[network]\r\nip=127.0.0.1\r\nport=" + std::to_string(nPort) + "\r\n");
}

std::unique_ptr<test::LoopbackGameServer> LobbyTest::StartAccountServer()
{
    auto pServer = nettest::MakePumpedServer();
    // The port is known only once the server exists, so the file is written after it.
    WriteChangeIp(pServer->Port());
    return pServer;
}

std::unique_ptr<test::LoopbackGameServer> LobbyTest::ConnectAccount()
{
    auto pServer = StartAccountServer();
    m_pConfig->LoadAccountServerAddress();
    EXPECT_TRUE(net::start(net::KIND_ACCOUNT, m_pConfig->GetAccountServerIP(), m_pConfig->GetAccountServerPort()));
    test::PeerFrame kLogin;
    // Waiting for the login frame proves the connection carries data before the test goes on.
    EXPECT_TRUE(pServer->WaitForFrameOfType(protocol::TypeLogin, kLogin, kWaitMs));
    // Boxes recorded while connecting are dropped, so Printed and Closed start from zero for the
    // test.
    m_kMessages.kPrinted.clear();
    m_kMessages.kClosed.clear();
    return pServer;
}

void LobbyTest::Answer(test::LoopbackGameServer& kServer, uint16_t nType, const std::vector<uint8_t>& kPayload)
{
    // Counted before sending, so an earlier close cannot end the wait: with one close already
    // recorded, pumping goes on until there are two.
    const auto nClosed = std::count(m_kMessages.kClosed.begin(), m_kMessages.kClosed.end(), net::MSG_WAITING);
    ASSERT_TRUE(kServer.SendFrame(nType, kPayload));
    ASSERT_TRUE(PumpUntil([&] {
        return std::count(m_kMessages.kClosed.begin(), m_kMessages.kClosed.end(), net::MSG_WAITING) > nClosed;
    }));
}

std::vector<uint8_t> LobbyTest::Received(test::LoopbackGameServer& kServer, uint16_t nType)
{
    test::PeerFrame kFrame;
    // A timeout gives an empty vector, which looks the same as a frame that arrived without a
    // payload.
    if (!kServer.WaitForFrameOfType(nType, kFrame, kWaitMs))
        return {};
    return kFrame.payload;
}

int LobbyTest::Printed(int nCode) const
{
    return static_cast<int>(std::count(m_kMessages.kPrinted.begin(), m_kMessages.kPrinted.end(), nCode));
}

bool LobbyTest::Closed(int nCode) const
{
    return std::count(m_kMessages.kClosed.begin(), m_kMessages.kClosed.end(), nCode) > 0;
}

int LobbyTest::TakeQuitCode()
{
    MSG kMessage;
    // Peeking does not block, and the filter leaves other messages queued. PM_REMOVE keeps the
    // quit message from reaching a later test.
    if (!PeekMessageW(&kMessage, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
        return -1;
    return static_cast<int>(kMessage.wParam);
}

bool LobbyTest::PumpUntil(const std::function<bool()>& kCondition, uint32_t uTimeoutMs)
{
    return test::PumpNetworkUntil(kCondition, uTimeoutMs);
}

} // namespace lobbytest
