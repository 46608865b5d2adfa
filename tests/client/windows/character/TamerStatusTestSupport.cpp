/*
 * Builds the client state that a tamer status window needs, drives the window for the tests and
 * takes that state down again. SetUp puts the fixture's own data and character managers into the
 * globals and keeps the previous pointers, which TearDown puts back. Open gets the window from the
 * interface manager and stores the pointer that Screen and Mouse work on, so a test calls Open
 * before Mouse.
 */
#include "TamerStatusTestSupport.h"

#include "client/shell/cResist.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/flow/CFlowMgr.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cString.h"
#include "client/ui/cStringParser.h"
#include "client/windows/character/CharacterWindows.h"

namespace test {

WindowTamer::WindowTamer()
{
    sCREATE_INFO kCreate;
    kCreate.dwPropFlags = 0x1121;
    kCreate.dwLoadOption = 0x1111;
    InitTamer(1, 80001, 0.0f, 0.0f, 0.0f, 0.0f, L"Taichi", &kCreate, 0);
}

WindowTamer::~WindowTamer()
{
    PreDelete();
    ResetObject();
}

void TamerStatusTest::SetUp()
{
    FontTest::SetUp();
    SetScreen(1024, 768);
    cString::CreateElementPools();
    cStringParser::Create();
    m_pSavedCursorHost = UI::SetCursorHost(nullptr);
    m_pCursor = std::make_unique<CCursor>();
    m_pResist = std::make_unique<cResist>();
    m_pEvents = std::make_unique<GameEventMng>();
    // Read before the character group registers its own creators, so that TearDown can register
    // the earlier one again.
    m_pfnSavedCreator = UI::GetWindowCreator(cTamerStatus::kWindowType);
    RegisterCharacterWindows();
    m_pFlows = std::make_unique<CFlowMgr>();
    m_pFlows->Init();
    ASSERT_NE(cGameInterface::Create(), nullptr);
    m_pTooltips = std::make_unique<cTooltipMng>();
    m_pTooltips->Create();
    m_pData = std::make_unique<CDataMng>();
    m_pSavedData = std::exchange(g_pDataMng, m_pData.get());
    m_kChars.InitTables();
    m_pSavedChars = std::exchange(g_pCharMng, &m_kChars);
    m_pTamer = std::make_unique<WindowTamer>();
    m_kChars.AddTamer(1, m_pTamer.get());
    m_kChars.SetMyTamer(m_pTamer.get());
}

void TamerStatusTest::TearDown()
{
    m_pWindow = nullptr;
    cGameInterface::DestroyGameIF();
    // The manager was given a raw pointer, so both the player's entry and table entry 1 are
    // cleared before the tamer is destroyed.
    m_kChars.SetMyTamer(nullptr);
    m_kChars.Tamers().Remove(1);
    m_pTamer.reset();
    // Both globals let go of the fixture's objects before the player data is freed.
    g_pCharMng = m_pSavedChars;
    g_pDataMng = m_pSavedData;
    m_pData.reset();
    m_pTooltips.reset();
    m_pFlows.reset();
    UI::RegisterWindowCreator(cTamerStatus::kWindowType, m_pfnSavedCreator);
    m_pEvents.reset();
    m_pResist.reset();
    m_pCursor.reset();
    UI::SetCursorHost(m_pSavedCursorHost);
    cStringParser::Destroy();
    cString::DestroyElementPools();
    FontTest::TearDown();
}

cTamerStatus* TamerStatusTest::Open()
{
    cBaseWindow* pWindow = g_pGameIF->OpenWindow(cTamerStatus::kWindowType);
    m_pWindow = dynamic_cast<cTamerStatus*>(pWindow);
    EXPECT_NE(m_pWindow, nullptr);
    return m_pWindow;
}

CsPoint TamerStatusTest::Screen(CsPoint kWindowPoint) const
{
    // Without a window the root counts as (0, 0) and the point comes back unchanged. With a root
    // at (100, 50), the window point (5, 27) becomes (105, 77).
    const CsPoint kRoot = m_pWindow != nullptr ? m_pWindow->GetRootClient() : CsPoint{};
    return {kRoot.x + kWindowPoint.x, kRoot.y + kWindowPoint.y};
}

int TamerStatusTest::Mouse(CsPoint kWindowPoint, int nState)
{
    m_pCursor->SetPos(Screen(kWindowPoint));
    m_pCursor->SetButtonState(nState);
    return m_pWindow->Update_ForMouse();
}

cItemData TamerStatusTest::Item(uint32_t nId, uint32_t nCount)
{
    cItemData kItem{};
    kItem.m_nType = cItemData::PackType(nId, nCount);
    return kItem;
}

} // namespace test
