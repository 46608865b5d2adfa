/*
 * Stands up the part of the client that the seal master window needs and takes it down again.
 * Start builds the pools, cursor, window manager, contents registry and player data; Tables then
 * installs the seal tables and lets the model group them; Open asks the model by event to show the
 * window. Mouse and Click set the cursor and run the window's mouse pass directly, so no frame
 * loop is involved. Several pieces live in globals, so each Start needs its Stop.
 */
#include "SealWindowSupport.h"

#include "client/shell/contents/CreateContentsObject.h"
#include "client/shell/event/GameEventMng.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cGridListBox.h"
#include "client/ui/cString.h"
#include "client/ui/cStringParser.h"
#include "client/windows/character/CharacterWindows.h"
#include "client/windows/common/cPopUpWindow.h"
#include "client/windows/common/cTooltipMng.h"
#include "support/client/FakeContentsFactory.h"

#include <gtest/gtest.h>

#include <utility>

namespace test {

namespace {

// Only the seal model is built; other content ids get null.
IUIContentBase* MakeContents(int nID)
{
    return nID == CONTENTS_ZAVO_VIRUZI ? new cZavoViruziContents : nullptr;
}

} // namespace

void SealWindowFixture::Start()
{
    cString::CreateElementPools();
    cStringParser::Create();
    m_pSavedCursorHost = UI::SetCursorHost(nullptr);
    m_pCursor = std::make_unique<CCursor>();
    // Read before RegisterCharacterWindows replaces it, so that Stop can put the earlier creator
    // back.
    m_pfnSavedCreator = UI::GetWindowCreator(cZavoViruzi::kWindowType);
    RegisterCharacterWindows();
    m_pFlows = std::make_unique<CFlowMgr>();
    m_pFlows->Init();
    ASSERT_NE(cGameInterface::Create(), nullptr);
    g_pPopUpWindow = new cPopUpWindow;
    g_pPopUpWindow->Create();
    m_pTooltips = std::make_unique<cTooltipMng>();
    m_pTooltips->Create();
    auto pFakeContents = std::make_unique<test::FakeContentsFactory>(&MakeContents);
    m_pRegistry = std::make_unique<ContentsSystem>();
    m_pRegistry->CreateContents(CONTENTS_ZAVO_VIRUZI);
    // The factory is needed only while CreateContents runs; the registry keeps the model
    // afterwards.
    pFakeContents.reset();
    m_pContents = dynamic_cast<cZavoViruziContents*>(m_pRegistry->GetContents(CONTENTS_ZAVO_VIRUZI));
    ASSERT_NE(m_pContents, nullptr);
    m_pData = std::make_unique<CDataMng>();
    m_pSavedData = std::exchange(g_pDataMng, m_pData.get());
}

void SealWindowFixture::Stop()
{
    // Windows go first, while the player data, the model and the tooltips they may use still
    // exist. The tables go after the model that reads them.
    cGameInterface::DestroyGameIF();
    g_pDataMng = m_pSavedData;
    m_pData.reset();
    m_pRegistry.reset();
    // A borrowed pointer into the registry, stale once the registry is gone.
    m_pContents = nullptr;
    m_pTooltips.reset();
    delete g_pPopUpWindow;
    g_pPopUpWindow = nullptr;
    m_pFlows.reset();
    UI::RegisterWindowCreator(cZavoViruzi::kWindowType, m_pfnSavedCreator);
    m_pCursor.reset();
    UI::SetCursorHost(m_pSavedCursorHost);
    m_pTables.reset();
    cStringParser::Destroy();
    cString::DestroyElementPools();
}

void SealWindowFixture::Tables(const std::vector<SealKind>& kSeals, const std::vector<SealGrouping>& kGrouping,
                               const std::vector<SealLeader>& kLeaders, const SealArt& kArt)
{
    m_pTables = std::make_unique<SealTables>(kSeals, kGrouping, kLeaders,
                                             std::vector<SealPlace>{{1, L"North"}, {2, L"South"}},
                                             std::vector<SealPlace>{{101, L"Forest"}, {102, L"Lake"}, {201, L"Dune"}},
                                             kArt);
    // Needs Start to have made the model, and must follow the new tables because the grouping is
    // built from them.
    m_pContents->OnGameEnter();
}

cZavoViruzi* SealWindowFixture::Window() const
{
    return g_pGameIF != nullptr ? dynamic_cast<cZavoViruzi*>(g_pGameIF->GetWindow(cZavoViruzi::kWindowType)) : nullptr;
}

cZavoViruzi* SealWindowFixture::Open()
{
    int32_t nMode = 1;
    g_pGameEventMng->FireEvent(GE_SEAL_MASTER_WINDOW, &nMode);
    cZavoViruzi* pWindow = Window();
    // Null covers both a window that doesn't exist and one that exists but stayed hidden.
    return pWindow != nullptr && pWindow->IsShowWindow() ? pWindow : nullptr;
}

int SealWindowFixture::Mouse(CsPoint kPoint, int nState)
{
    m_pCursor->SetPos(kPoint);
    m_pCursor->SetButtonState(nState);
    return Window()->Update_ForMouse();
}

int SealWindowFixture::Click(CsPoint kPoint, bool bSecondary)
{
    int nResult = 0;
    const int nDown = bSecondary ? CCursor::SECONDARY_DOWN : CCursor::PRIMARY_DOWN;
    const int nUp = bSecondary ? CCursor::SECONDARY_UP : CCursor::PRIMARY_UP;
    // The result is overwritten on each pass, so the caller gets the answer to the release.
    for (int nState : {int{CCursor::NONE}, nDown, nUp})
        nResult = Mouse(kPoint, nState);
    m_pCursor->SetButtonState(CCursor::NONE);
    return nResult;
}

void SealWindowFixture::Draw()
{
    if (cZavoViruzi* pWindow = Window())
        pWindow->Render();
}

// Uses the position from the last Draw, so draw after opening or scrolling. A card drawn at (120,
// 80) with local point (10, 5) gives (130, 85).
CsPoint SealWindowFixture::CardPoint(int32_t nSealID, CsPoint kLocal) const
{
    const auto& kCells = Window()->GetCells();
    const auto it = kCells.find(nSealID);
    if (it == kCells.end() || !it->second.pItem->IsEnable())
        return {-1, -1};
    const CsPoint kDrawn = it->second.pItem->GetDrawnPos();
    return {kDrawn.x + kLocal.x, kDrawn.y + kLocal.y};
}

} // namespace test
