// A right press on an action command sends the command to the game server (packet 1058 with -1).
#include "client/ui/CCursor.h"
#include "client/ui/ICursorHost.h"
#include "client/ui/cString.h"
#include "client/windows/common/cPopUpWindow.h"
#include "support/ByteWriter.h"
#include "support/net/game/GameConnection.h"
#include "support/net/game/GameTables.h"

#include <climits>
#include <cwchar>
#include <memory>

namespace {

constexpr uint16_t kEmotionPacket = 1058;

class PopUpActionSend : public test::ReadyGameConnectionTest {
protected:
    void SetUp() override
    {
        ReadyGameConnectionTest::SetUp();
        cString::CreateElementPools();
        m_pSavedCursorHost = UI::SetCursorHost(nullptr);
        m_pCursor = std::make_unique<CCursor>();
    }
    void TearDown() override
    {
        m_pCursor.reset();
        UI::SetCursorHost(m_pSavedCursorHost);
        m_kMenu.reset();  // its lines go back to the element pools
        cString::DestroyElementPools();
        ReadyGameConnectionTest::TearDown();
    }

    static CsTamerMng::sEMOTION Command(int32_t nId, const wchar_t* szKeyword)
    {
        CsTamerMng::sEMOTION kCommand{};
        kCommand.nEmotionID = nId;
        std::wcsncpy(kCommand.szCommand[0], szKeyword, 15);
        kCommand.nCommandCount = 1;
        return kCommand;
    }

    // Presses over the line of the value (the menu never drawn: its frame stands at the anchor).
    void Press(int nValue, int nState)
    {
        int y = 100 + 7;
        for (const cString* pLine : m_kMenu->GetLines().GetList()) {
            if (pLine->m_anTag[0] == nValue)
                break;
            y += pLine->GetMaxSize().y + cPopUpWindow::LINE_GAP;
        }
        m_pCursor->SetPos({110, y + 1});
        m_pCursor->SetButtonState(nState);
        EXPECT_EQ(m_kMenu->Update_ForMouse(), 1);
    }

    std::unique_ptr<cPopUpWindow> m_kMenu = std::make_unique<cPopUpWindow>();
    std::unique_ptr<CCursor> m_pCursor;
    UI::ICursorHost* m_pSavedCursorHost = nullptr;
};

TEST_F(PopUpActionSend, ARightPressSendsTheCommandWithMinusOne)
{
    test::TamerTable kTable({}, {Command(6, L"/bow"), Command(7, L"/sit")});
    ASSERT_TRUE(kTable.Loaded());
    m_kMenu->SetPopup(100, 100, 130, 0, cPopUpWindow::KIND_ACTION, 0, 0);
    Press(6, CCursor::SECONDARY_DOWN);  // the first command: without a font the lines have no height
    EXPECT_FALSE(m_kMenu->IsShown());
    ExpectNext(kEmotionPacket, test::ByteWriter().U32(6).U32(0xFFFFFFFFu).Data());
    EXPECT_TRUE(lines.empty()) << "no chat line for a right press";
}

} // namespace
