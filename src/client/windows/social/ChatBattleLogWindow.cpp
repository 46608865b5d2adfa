/*
 * Turns combat results into delayed log lines. Notify builds a line, and a second one for a kill,
 * and queues them in m_kPending; Update counts the delays down and passes each due line to AddRow,
 * which wraps it into rows, after which OnRowsAddedEx trims the list and adjusts the bar. Rows are
 * appended at the end, so the trimming and drawing here differ from the base panel's newest-first
 * handling.
 */
#include "client/windows/social/ChatBattleLogWindow.h"

#include "client/shell/ShellGlobals.h"
#include "client/shell/option/COptionMng.h"
#include "client/ui/CFont.h"
#include "client/ui/cScrollBar.h"
#include "client/ui/cStringParser.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/characters/FindObjectByUID16.h"

namespace {

constexpr int kTextSize = 9;
constexpr int kTextX = 8;
constexpr int kTextY = 12;
constexpr int kRowGap = 3;

} // namespace

ChatBattleLogWindow::ChatBattleLogWindow()
    : ChatBase(COptionMng::OPTION_CHAT_BATTLE_LOG, {ChatContents::NOTIFY_BATTLE_LOG})
{
    m_nTextX = kTextX;
    m_nTextY = kTextY;
    m_nRowStep = kRowGap;
}

// The layout is saved first, while the window's state is still whole, and the chat is unbound
// last.
ChatBattleLogWindow::~ChatBattleLogWindow()
{
    SaveLayout();
    CloseInternal();
    m_kContents.Unbind();
}

void ChatBattleLogWindow::CloseInternal()
{
    // Waiting lines are dropped too, or they would show up in the emptied log later.
    m_kPending.clear();
    ChatBase::CloseInternal();
}

void ChatBattleLogWindow::Create(int nValue)
{
    // Must come before the base Create, which takes the level and position from the loaded layout.
    LoadLayout();
    ChatBase::Create(nValue);
}

void ChatBattleLogWindow::Notify(const int& nNotifyID, ContentsStream& kStream)
{
    if (nNotifyID != ChatContents::NOTIFY_BATTLE_LOG || g_pCharMng == nullptr)
        return;
    const sRESULT kResult = ReadResult(kStream);
    CsC_AvObject* pActor = FindObjectByUID16(kResult.nActor);
    CsC_AvObject* pTarget = FindObjectByUID16(kResult.nTarget);
    if (!IsShowWindow())
        return;
    auto pLine = std::make_unique<sPENDING>();
    pLine->fDelay = kResult.fDelay;
    // A false result means the fight does not concern the player, and the line is dropped.
    if (BuildLine(kResult, pActor, pTarget, *pLine))
        m_kPending.push_back(std::move(pLine));
    if (kResult.bKilled == 0)
        return;
    auto pKill = std::make_unique<sPENDING>();
    // The extra delay puts the kill after its hit: 0.5 s for the hit gives 0.6 s for the kill.
    pKill->fDelay = kResult.fDelay + kKillDelay;
    if (BuildKillLine(pActor, pTarget, *pKill))
        m_kPending.push_back(std::move(pKill));
}

void ChatBattleLogWindow::Update(float* pfElapsed)
{
    ChatBase::Update(pfElapsed);
    const float fElapsed = pfElapsed != nullptr ? *pfElapsed : g_fDeltaTime;
    // Each line runs down on its own, so rows appear in the order they fall due, not the order
    // they arrived. With 0.2 s frames, a delay of 0.5 shows on the third update.
    for (auto it = m_kPending.begin(); it != m_kPending.end();) {
        (*it)->fDelay -= fElapsed;
        if ((*it)->fDelay > 0.0f) {
            ++it;
            continue;
        }
        AddRow(**it);
        it = m_kPending.erase(it);
    }
}

void ChatBattleLogWindow::AddRow(const sPENDING& kLine)
{
    if (g_pStringParser == nullptr || kLine.szText[0] == L'\0')
        return;
    cText::sTEXTINFO kInfo;
    kInfo.Init(CFont::GetFirstFont(), kTextSize, kLine.afColour[0], kLine.afColour[1], kLine.afColour[2]);
    kInfo.bShadow = 1;
    // One line can wrap into several rows, so the number added is measured from the list.
    const int nBefore = m_kRows.GetSize();
    g_pStringParser->AddStringList(&m_kRows, kWrapWidth, kLine.szText, &kInfo);
    OnRowsAddedEx(m_kRows.GetSize() - nBefore);
}

void ChatBattleLogWindow::OnRowsAddedEx(int nCount)
{
    // The oldest row is at the head here, so trimming starts there.
    while (m_kRows.GetSize() > kRowLimit)
        m_kRows.RemoveHead();
    if (m_pScrollBar == nullptr)
        return;
    m_pScrollBar->SetRange(0, m_kRows.GetSize());
    if (m_pScrollBar->IsActive())
        m_nScrollPos += nCount;
    m_pScrollBar->SetCurPosIndex(m_nScrollPos);
}

void ChatBattleLogWindow::RenderRows()
{
    if (GetRoot() == nullptr)
        return;
    // The text offset is measured from the panel's top edge, while FirstRowPos measures from the
    // bottom.
    const CsPoint ptRoot = GetRoot()->GetClient();
    m_kRows.Render(ptRoot.x + m_nTextX, ptRoot.y + m_nTextY, m_nRowStep, 0);
}
