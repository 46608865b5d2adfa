/*
 * Builds the surroundings the encyclopedia window needs, takes them down again and drives the
 * window by cursor. Start saves the globals it replaces (cursor host, two window creators, player
 * data) and Stop puts them back, so the two go in pairs. Tables installs the game tables and fires
 * the deck event at the model, which Start must have created by then. Open keeps the window
 * pointer that Mouse, Click and RowPoint use without a null test, so they come after a successful
 * Open.
 */
#include "EncyclopediaWindowSupport.h"

#include "client/shell/contents/CreateContentsObject.h"
#include "client/shell/event/GameEventMng.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cListBox.h"
#include "client/ui/cScrollBar.h"
#include "client/ui/cString.h"
#include "client/ui/cStringParser.h"
#include "client/windows/character/CharacterWindows.h"
#include "support/windows/CursorClick.h"
#include "support/client/FakeContentsFactory.h"

#include <gtest/gtest.h>

#include <utility>

namespace test {

namespace {

IUIContentBase* MakeContents(int nID)
{
    return nID == CONTENTS_ENCYCLOPEDIA ? new EncyclopediaContents : nullptr;
}

} // namespace

void EncyclopediaWindowFixture::Start()
{
    cString::CreateElementPools();
    cStringParser::Create();
    m_pSavedCursorHost = UI::SetCursorHost(nullptr);
    m_pCursor = std::make_unique<CCursor>();
    m_pfnSavedCreator = UI::GetWindowCreator(cEncyclopedia::kWindowType);
    m_pfnSavedStatistics = UI::GetWindowCreator(WT_ENCYCLOPEDIA_STATISTICS);
    RegisterCharacterWindows();
    m_pFlows = std::make_unique<CFlowMgr>();
    m_pFlows->Init();
    ASSERT_NE(cGameInterface::Create(), nullptr);
    // The fake factory lives just around CreateContents, the one call here that has to build a
    // content object through MakeContents.
    auto pFakeContents = std::make_unique<test::FakeContentsFactory>(&MakeContents);
    m_pRegistry = std::make_unique<ContentsSystem>();
    m_pRegistry->CreateContents(CONTENTS_ENCYCLOPEDIA);
    pFakeContents.reset();
    m_pContents = dynamic_cast<EncyclopediaContents*>(m_pRegistry->GetContents(CONTENTS_ENCYCLOPEDIA));
    ASSERT_NE(m_pContents, nullptr);
    m_pData = std::make_unique<CDataMng>();
    m_pData->GetInven().SetOpenSlotCount(21);
    m_pSavedData = std::exchange(g_pDataMng, m_pData.get());
}

void EncyclopediaWindowFixture::Stop()
{
    m_pWindow = nullptr;
    // The windows go while the player data, the model and the flows still exist; the tables
    // outlast all of these and are dropped near the end.
    cGameInterface::DestroyGameIF();
    g_pDataMng = m_pSavedData;
    m_pData.reset();
    m_pRegistry.reset();
    m_pContents = nullptr;
    m_pFlows.reset();
    UI::RegisterWindowCreator(cEncyclopedia::kWindowType, m_pfnSavedCreator);
    UI::RegisterWindowCreator(WT_ENCYCLOPEDIA_STATISTICS, m_pfnSavedStatistics);
    m_pCursor.reset();
    UI::SetCursorHost(m_pSavedCursorHost);
    m_pTables.reset();
    cStringParser::Destroy();
    cString::DestroyElementPools();
}

void EncyclopediaWindowFixture::Tables(const std::vector<BookFamily>& kFamilies, const std::vector<BookDeck>& kDecks,
                                       const std::vector<int32_t>& kExceptions)
{
    m_pTables = std::make_unique<EncyclopediaTables>(kFamilies, kDecks, kExceptions);
    sBOOK_DECK_USE kUse{0, 0};
    g_pGameEventMng->FireEvent(EncyclopediaContents::EVENT_USE_DECK, &kUse);
}

cEncyclopedia* EncyclopediaWindowFixture::Open()
{
    m_pWindow = dynamic_cast<cEncyclopedia*>(g_pGameIF->OpenWindow(cEncyclopedia::kWindowType));
    EXPECT_NE(m_pWindow, nullptr);
    return m_pWindow;
}

int EncyclopediaWindowFixture::Mouse(CsPoint kPoint, int nState)
{
    m_pCursor->SetPos(kPoint);
    m_pCursor->SetButtonState(nState);
    return m_pWindow->Update_ForMouse();
}

int EncyclopediaWindowFixture::Click(CsPoint kPoint)
{
    return ClickFrames(*m_pCursor, kPoint, [this] { return m_pWindow->Update_ForMouse(); });
}

void EncyclopediaWindowFixture::Draw()
{
    if (m_pWindow != nullptr)
        m_pWindow->Render();
}

// Rows scrolled off above the view add no height: with the bar at 2, row 4 lies below the heights
// of rows 2 and 3 plus 8 for each. nRow counts from the list's start and must not be less than the
// bar's position, or no row matches and y ends below the last one.
CsPoint EncyclopediaWindowFixture::RowPoint(int nRow, CsPoint kLocal) const
{
    const cListBox* pList = m_pWindow->GetList();
    const int nFirst = pList->GetScrollBar() != nullptr ? pList->GetScrollBar()->GetCurPos() : 0;
    int y = pList->GetClient().y;
    int nIndex = 0;
    for (const cListBoxItem* pItem : pList->GetItems()) {
        if (nIndex < nFirst) {
            ++nIndex;
            continue;
        }
        if (nIndex == nRow)
            break;
        y += pItem->m_nHeight + 8;
        ++nIndex;
    }
    return {pList->GetClient().x + kLocal.x, y + kLocal.y};
}

} // namespace test
