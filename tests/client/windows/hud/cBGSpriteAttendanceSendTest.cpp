// The attendance banner's enabled button sends the attendance request (3107) to the game server, only
// while the check is available.
#include "client/ui/CCursor.h"
#include "client/ui/ICursorHost.h"
#include "client/ui/cString.h"
#include "client/windows/hud/cBGSprite.h"
#include "client/world/playerdata/CDataMng.h"
#include "support/net/game/GameConnection.h"

#include <memory>

namespace {

constexpr uint16_t kAttendancePacket = 3107;

// Runs one attendance banner on top of a ready game connection, with its own player data and
// cursor in place of the global ones.
class cBGSpriteAttendanceSend : public test::ReadyGameConnectionTest {
protected:
    void SetUp() override
    {
        ReadyGameConnectionTest::SetUp();
        cString::CreateElementPools();
        m_pSavedCursorHost = UI::SetCursorHost(nullptr);
        m_pCursor = std::make_unique<CCursor>();
        m_pSavedData = g_pDataMng;
        // The data is installed before the banner is made and opened, so the banner works on the
        // state the tests set.
        g_pDataMng = &m_kData;
        m_pSprite = std::make_unique<cBGSprite>();
        m_pSprite->Open(cBGSprite::MODE_ATTENDANCE, false);
    }
    void TearDown() override
    {
        // The banner is destroyed first, while the data, cursor and element pools it was opened
        // with still exist.
        m_pSprite.reset();
        g_pDataMng = m_pSavedData;
        m_pCursor.reset();
        UI::SetCursorHost(m_pSavedCursorHost);
        cString::DestroyElementPools();
        ReadyGameConnectionTest::TearDown();
    }
    // Hover, press and release on the attendance button.
    void ClickButton()
    {
        // A click takes three updates, one per button state, so the banner sees the press and the
        // release as separate changes.
        for (int nState : {static_cast<int>(CCursor::NONE), static_cast<int>(CCursor::PRIMARY_DOWN),
                           static_cast<int>(CCursor::PRIMARY_UP)}) {
            // The point is the banner's corner (809, 641) plus the button's offset (5, 3) and 10
            // pixels inwards, which is (824, 654).
            m_pCursor->SetPos({809 + 5 + 10, 641 + 3 + 10});
            m_pCursor->SetButtonState(nState);
            m_pSprite->Update_ForMouse();
        }
    }

    CDataMng m_kData;
    CDataMng* m_pSavedData = nullptr;
    std::unique_ptr<cBGSprite> m_pSprite;
    std::unique_ptr<CCursor> m_pCursor;
    UI::ICursorHost* m_pSavedCursorHost = nullptr;
};

TEST_F(cBGSpriteAttendanceSend, TheEnabledButtonSendsTheRequestWhileTheCheckIsAvailable)
{
    m_kData.SetAttendance(true, 0);
    ClickButton();
    ExpectNext(kAttendancePacket, {});
}

TEST_F(cBGSpriteAttendanceSend, NothingIsSentWhileTheCheckWaits)
{
    // The time is 0 in both tests, so the flag alone decides whether the click sends a request.
    m_kData.SetAttendance(false, 0);
    ClickButton();
    ExpectNothingBeforeMarker();
}

} // namespace
