#pragma once
// What the encyclopedia window's tests share: the 1024 x 768 screen, the rich-text pools and parser, the
// cursor, the flows, the window manager with the character group registered, the contents registry with
// the encyclopedia model (content 28), the player data (its inventory) and the tables. The game-event bus
// and the message boxes come from the test (a plain bus or a live game connection's).

#include "EncyclopediaTestSupport.h"

#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/flow/CFlowMgr.h"
#include "client/ui/CCursor.h"
#include "client/ui/ICursorHost.h"
#include "client/ui/WindowFactory.h"
#include "client/windows/character/EncyclopediaContents.h"
#include "client/windows/character/cEncyclopedia.h"
#include "client/world/playerdata/CDataMng.h"

#include <memory>
#include <vector>

namespace test {

class EncyclopediaWindowFixture
{
public:
    // Builds everything but the tables; call after the bus exists.
    void Start();
    void Stop();

    // The tables, then the model's entries and decks (deck event 150 {0, 0}).
    void Tables(const std::vector<BookFamily>& kFamilies, const std::vector<BookDeck>& kDecks = {},
                const std::vector<int32_t>& kExceptions = {});
    // Opens window 141 through the manager.
    cEncyclopedia* Open();
    // The cursor at a screen point in a button state, then the window's mouse pass; its answer.
    int Mouse(CsPoint kPoint, int nState);
    // A full click (rest, press, release) at a screen point.
    int Click(CsPoint kPoint);
    // Draws the window once without a device (places the rows' elements).
    void Draw();
    // The screen point of a point of the list's row i (row-local coordinates), as last drawn.
    CsPoint RowPoint(int nRow, CsPoint kLocal) const;

    EncyclopediaContents* Contents() const { return m_pContents; }
    cEncyclopedia* Window() const { return m_pWindow; }
    CCursor& Cursor() { return *m_pCursor; }
    CDataMng& Data() { return *m_pData; }

private:
    std::unique_ptr<EncyclopediaTables> m_pTables;
    std::unique_ptr<CCursor> m_pCursor;
    std::unique_ptr<CFlowMgr> m_pFlows;
    std::unique_ptr<ContentsSystem> m_pRegistry;
    std::unique_ptr<CDataMng> m_pData;
    EncyclopediaContents* m_pContents = nullptr;
    cEncyclopedia* m_pWindow = nullptr;
    UI::ICursorHost* m_pSavedCursorHost = nullptr;
    UI::WindowCreator m_pfnSavedCreator = nullptr;
    UI::WindowCreator m_pfnSavedStatistics = nullptr;
    CDataMng* m_pSavedData = nullptr;
};

} // namespace test
