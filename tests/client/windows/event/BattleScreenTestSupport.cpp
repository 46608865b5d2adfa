/*
 * Adds to the battle model's fixture what a battle screen needs to be built and used: rich text
 * pools, UI texts, a cursor and tooltips. SetUp creates them once the base fixture stands, and
 * TearDown removes the objects in reverse order before the base goes. A test then moves the
 * cursor, sets its button state and lets the screen check the mouse.
 */
#include "BattleScreenTestSupport.h"

#include "client/ui/cString.h"

namespace test {

void BattleScreenTest::SetUp()
{
    BattleSystemTest::SetUp();
    // A fatal failure in the base returns from the base function alone, so it has to be asked for
    // here.
    if (HasFatalFailure())
        return;
    cString::CreateElementPools();
    m_pTexts = std::make_unique<UITextTable>(std::vector<UITextTable::sROW>{
        {"PELKO_BATTLE_REGIST_TYPE_TEAM", L"Team"},
        {"PELKO_BATTLE_REGIST_TYPE_DEFANCE", L"Defence"},
        {"PELKO_BATTLE_TYPE_ONTHE_ANVIL", L"Soon"},
        {"PELKO_BATTLE_REGIST_SELECT_TYPE", L"Select"},
        {"PELKO_BATTLE_REGIST_CLOSE", L"Close"},
        {"PELKO_BATTLE_REGIST_BACK", L"Back"},
        {"PELKO_BATTLE_REGIST_MODE_REGIST", L"Register"},
        {"PELKO_BATTLE_REGIST_NEED_TICKET", L"Tickets"},
        {"PELKO_BATTLE_REGIST_JOIN_LIMIT", L"Entries"},
        {"PELKO_BATTLE_REGIST_MY_PELKO_INFO", L"Partner"},
        {"PELKO_BATTLE_REGIST_WIN_REWARD_ITEM", L"Win"},
        {"PELKO_BATTLE_REGIST_LOSE_REWARD_ITEM", L"Lose"},
        {"PELKO_BATTLE_REGIST_PELKO_LIMIT_LV", L"Level"},
        {"PELKO_BATTLE_JOIN_ENABLE", L"can join"},
        {"PELKO_BATTLE_JOIN_DISABLE", L"cannot join"},
        {"PELKO_BATTLE_REGIST_JOINED_PELKO", L"Joining"},
        {"PELKO_BATTLE_RESULT_REWARD_ITEM_MAIL_CONFIRM", L"By mail"},
        {"PELKO_BATTLE_RESULT_CLOSE", L"Close"},
        {"PELKO_BATTLE_RESULT_REWARD_UI_TITLE", L"Rewards"},
    });
    m_pSavedCursorHost = UI::SetCursorHost(nullptr);
    m_pCursor = std::make_unique<CCursor>();
    m_pTooltips = std::make_unique<cTooltipMng>();
    m_pTooltips->Create();
}

void BattleScreenTest::TearDown()
{
    m_pTooltips.reset();
    m_pCursor.reset();
    // The earlier host returns only after the test's own cursor is gone.
    UI::SetCursorHost(m_pSavedCursorHost);
    m_pTexts.reset();
    BattleSystemTest::TearDown();
}

void BattleScreenTest::Mouse(CsPoint kPoint, int nState)
{
    m_pCursor->SetPos(kPoint);
    m_pCursor->SetButtonState(nState);
}

CsPoint BattleScreenTest::Centre(const cWindow* pControl)
{
    const CsRect kRect = pControl->GetRect();
    // Edges 100 and 140 give 120.
    return {(kRect.left + kRect.right) / 2, (kRect.top + kRect.bottom) / 2};
}

} // namespace test
