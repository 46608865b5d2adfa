#pragma once
// What the seal master window's tests share: the rich-text pools and parser, the cursor, the flows, the
// window manager with the character group registered, the tooltip holder and the pop-up menu, the
// contents registry with the seal model (content 32) and the player data. The game-event bus, the font
// and the message boxes come from the test.

#include "SealTestSupport.h"

#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/flow/CFlowMgr.h"
#include "client/ui/CCursor.h"
#include "client/ui/ICursorHost.h"
#include "client/ui/WindowFactory.h"
#include "client/windows/character/cZavoViruzi.h"
#include "client/windows/character/cZavoViruziContents.h"
#include "client/windows/common/cTooltipMng.h"
#include "client/world/playerdata/CDataMng.h"

#include <memory>
#include <vector>


namespace test {

class SealWindowFixture
{
public:
    // Builds everything but the tables; call after the bus exists.
    void Start();
    void Stop();

    // The tables, then the grouping built as on entering the game.
    void Tables(const std::vector<SealKind>& kSeals, const std::vector<SealGrouping>& kGrouping,
                const std::vector<SealLeader>& kLeaders = {}, const SealArt& kArt = {});
    // Asks the model to open the window (event 226, mode 1); the window, or null.
    cZavoViruzi* Open();
    // The cursor at a screen point in a button state, then the window's mouse pass; its answer.
    int Mouse(CsPoint kPoint, int nState);
    // A full click (rest, press, release) of the primary or the secondary button.
    int Click(CsPoint kPoint, bool bSecondary = false);
    // Draws the window once without a device (places the cards' elements).
    void Draw();
    // The screen point of a card's point (card-local), as last drawn; (-1, -1) for a card not shown.
    CsPoint CardPoint(int32_t nSealID, CsPoint kLocal) const;

    cZavoViruziContents* Contents() const { return m_pContents; }
    cZavoViruzi* Window() const;
    CCursor& Cursor() { return *m_pCursor; }

private:
    std::unique_ptr<SealTables> m_pTables;
    std::unique_ptr<CCursor> m_pCursor;
    std::unique_ptr<CFlowMgr> m_pFlows;
    std::unique_ptr<ContentsSystem> m_pRegistry;
    std::unique_ptr<CDataMng> m_pData;
    std::unique_ptr<cTooltipMng> m_pTooltips;
    cZavoViruziContents* m_pContents = nullptr;
    UI::ICursorHost* m_pSavedCursorHost = nullptr;
    UI::WindowCreator m_pfnSavedCreator = nullptr;
    CDataMng* m_pSavedData = nullptr;
};

} // namespace test
