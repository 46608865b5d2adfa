#pragma once
// The fixture of the tamer status window's tests: the test fonts, a 1024 x 768 screen, the rich-text pools,
// the cursor, the game events, the window manager with the character group registered, the tooltip set,
// the player data (g_pDataMng) and the character manager with the player's tamer, all installed while the
// test runs; the printed messages and their boxes' values are recorded.

#include "client/shell/cResist.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/flow/CFlowMgr.h"
#include "client/ui/CCursor.h"
#include "client/ui/ICursorHost.h"
#include "client/ui/WindowFactory.h"
#include "client/windows/character/cTamerStatus.h"
#include "client/windows/common/cTooltipMng.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CTamerUser.h"

#include "support/client/FakeMessageBoxes.h"
#include "support/client/FakeWorld.h"
#include "support/ui/FontTestSupport.h"

#include <memory>
#include <vector>

namespace test {

// The player's tamer, made as the world makes it (model 80001), loaded on request.
class WindowTamer : public CTamerUser
{
public:
    WindowTamer();
    ~WindowTamer() override;
    WindowTamer(const WindowTamer&) = delete;
    WindowTamer& operator=(const WindowTamer&) = delete;

    // The model and its parts stand loaded (load state 63), as after the loader.
    void StandLoaded() { m_nLoadState = kLoadedState; }
};

class TamerStatusTest : public FontTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens window 52 through the window manager; asserts it exists.
    cTamerStatus* Open();
    // The cursor at a point of the window (window coordinates) in a button state, then the window's mouse
    // pass; its answer.
    int Mouse(CsPoint kWindowPoint, int nState);
    // The screen point of a window point.
    CsPoint Screen(CsPoint kWindowPoint) const;
    // The centre of a slot, in window coordinates.
    static CsPoint Centre(const CsRect& kSlot) { return {(kSlot.left + kSlot.right) / 2, (kSlot.top + kSlot.bottom) / 2}; }
    // An item record in an item slot.
    static cItemData Item(uint32_t nId, uint32_t nCount = 1);

    FakeMessageBoxes m_kMessages;
    FakeWorld m_kWorld;
    std::unique_ptr<CCursor> m_pCursor;
    std::unique_ptr<GameEventMng> m_pEvents;
    std::unique_ptr<cResist> m_pResist;
    std::unique_ptr<CFlowMgr> m_pFlows;
    std::unique_ptr<cTooltipMng> m_pTooltips;
    std::unique_ptr<CDataMng> m_pData;
    CCharMng m_kChars;
    std::unique_ptr<WindowTamer> m_pTamer;
    cTamerStatus* m_pWindow = nullptr;

private:
    UI::ICursorHost* m_pSavedCursorHost = nullptr;
    UI::WindowCreator m_pfnSavedCreator = nullptr;
    CDataMng* m_pSavedData = nullptr;
    CCharMng* m_pSavedChars = nullptr;
};

} // namespace test
