// The encyclopedia button with its data unknown asks the game server for it (packet 3234, empty) and
// prints 10019.
#include "client/shell/flow/CFlowMgr.h"
#include "client/ui/CCursor.h"
#include "client/ui/ICursorHost.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/hud/cMainBar.h"
#include "support/net/game/GameConnection.h"
#include "support/ui/FontTestSupport.h"

#include <memory>

namespace {

// The test expects this packet with an empty body, so the request carries no fields.
constexpr uint16_t kEncyclopediaPacket = 3234;

// A live game connection that the fixture below drives (the connection fixture's own steps).
class Connection final : public test::ReadyGameConnectionTest
{
public:
    // gtest keeps SetUp and TearDown protected; these public wrappers let another fixture hold the
    // connection as a plain member and choose when it starts.
    void Start() { SetUp(); }
    void Stop() { TearDown(); }
    using GameConnectionTest::ExpectNext;
    using GameConnectionTest::printed;

private:
    // TestBody is pure virtual in gtest, so the class needs this empty body before it can be a
    // member.
    void TestBody() override {}
};

class MainBarEncyclopediaSend : public test::FontTest
{
protected:
    void SetUp() override
    {
        FontTest::SetUp();
        SetScreen(1024, 768);
        m_kNet.Start();
        m_pSavedCursorHost = UI::SetCursorHost(nullptr);
        m_pCursor = std::make_unique<CCursor>();
        m_pFlows = std::make_unique<CFlowMgr>();
        m_pFlows->Init();
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_NE(cGameInterface::Create(), nullptr);
        m_kBar.Open(0, false);
    }
    void TearDown() override
    {
        // Teardown undoes SetUp in reverse, so the bar closes while the interface, flows and
        // cursor still exist.
        m_kBar.CloseInternal();
        cGameInterface::DestroyGameIF();
        m_pFlows.reset();
        m_pCursor.reset();
        UI::SetCursorHost(m_pSavedCursorHost);
        m_kNet.Stop();
        FontTest::TearDown();
    }

    Connection m_kNet;
    cMainBar m_kBar;
    std::unique_ptr<CCursor> m_pCursor;
    std::unique_ptr<CFlowMgr> m_pFlows;
    UI::ICursorHost* m_pSavedCursorHost = nullptr;
};

TEST_F(MainBarEncyclopediaSend, AnUnknownEncyclopediaIsRequested)
{
    const CsPoint kButton = m_kBar.GetButton(cMainBar::BUTTON_ENCYCLOPEDIA)->GetClient();
    // Hover, press and release at one point, 10 pixels inside the button's corner, with an update
    // after each, make up one click.
    for (int nState : {CCursor::NONE, CCursor::PRIMARY_DOWN, CCursor::PRIMARY_UP}) {
        m_pCursor->SetPos({kButton.x + 10, kButton.y + 10});
        m_pCursor->SetButtonState(nState);
        m_kBar.Update_ForMouse();
    }
    EXPECT_EQ(m_kNet.printed->kPrinted, (std::vector<int>{10019}));
    m_kNet.ExpectNext(kEncyclopediaPacket, {});
}

} // namespace
