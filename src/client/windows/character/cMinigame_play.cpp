// The chance game's steps: the start and its countdown, the columns' frame step, the player's stop, the
// server's judgements and time-out answers, and the bar heights.
#include "client/windows/character/cMinigame.h"

#include "client/network/GamePayloads.h"
#include "client/shell/ClientTick.h"
#include "client/shell/event/GameEventMng.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/character/MakeTacticsContents.h"
#include "client/windows/hud/cBGSprite.h"

#include "net/NetLog.h"

namespace {

constexpr float kSecondsPerMs = 0.001f;

} // namespace

int cMinigame::IndicatorCell(int nFlagCount)
{
    // Indexed by the flag count, with 0 for no flags. The cells are not consecutive, which is why
    // a table is used: 2 flags give cell 5, but 3 give cell 7.
    static constexpr std::array<int, kColumnCount + 1> kCells = {0, 4, 5, 7, 8, 9, 10, 11};
    return nFlagCount >= 0 && nFlagCount <= kColumnCount ? kCells[static_cast<size_t>(nFlagCount)] : 0;
}

int cMinigame::BarHeight(uint32_t nElapsed, uint32_t nLimit)
{
    // A limit of 0 counts as full, which also keeps the division below from dividing by zero.
    if (nLimit == 0 || nElapsed > nLimit)
        return kBarRise;
    const float fFraction = static_cast<float>(nElapsed) / static_cast<float>(nLimit);
    // Cut to whole pixels: 500 ms of a 2000 ms limit give 0.25 * 151 = 37.75, drawn as 37.
    return static_cast<int>(fFraction * kBarRise);
}

int cMinigame::ColumnHeight(int i) const
{
    if (i < 0 || i >= kColumnCount || i > m_nCurrent)
        return 0;
    const sCOLUMN& kColumn = m_akColumns[static_cast<size_t>(i)];
    // For an ended column nTime already holds the elapsed time, so its bar stands still; for the
    // current one it is the start tick and the bar grows.
    const uint32_t nElapsed = i < m_nCurrent ? kColumn.nTime : GetClientTick() - kColumn.nTime;
    return BarHeight(nElapsed, kColumn.nLimit);
}

// --- start and frame ---

void cMinigame::Start()
{
    if (m_kContents == nullptr)
        return;
    m_akColumns[0].nLimit = m_kContents->GetFirstColumnLimit();
    cGameInterface::OpenWindowSafe(WT_BG_SPRITE, MakeTacticsContents::kCountdownSubID,
                                   MakeTacticsContents::kCountdownSubID, true);
    // The column's start tick serves as the countdown's start for now; UpdateCountdown replaces it
    // when the column really begins. The index falls back to 0 if the current column is past the
    // last.
    m_akColumns[m_nCurrent < kColumnCount ? m_nCurrent : 0].nTime = GetClientTick();
    // Stops are allowed from here on, but the mouse pass ignores the button until m_bRunning is
    // set.
    m_bStopAllowed = 1;
    m_bCountingDown = 1;
}

void cMinigame::Update(float*)
{
    if (m_bCountingDown != 0) {
        UpdateCountdown();
        return;
    }
    if (m_bRunning != 0) {
        StepColumns();
        UpdateMoveWindow();
    }
}

void cMinigame::UpdateCountdown()
{
    sCOLUMN& kColumn = m_akColumns[m_nCurrent < kColumnCount ? m_nCurrent : 0];
    const uint32_t nNow = GetClientTick();
    // Unsigned arithmetic read as signed keeps this right when the clock wraps. Started at 1000,
    // tick 2500 leaves 1499 ms, shown as 1.499; tick 4100 gives -101 and ends the countdown.
    const auto nLeft = static_cast<int32_t>(kColumn.nTime + kCountdownMs - nNow);
    if (cBGSprite* pCountdown = cBGSprite::Find(MakeTacticsContents::kCountdownSubID))
        pCountdown->SetValue(static_cast<float>(nLeft) * kSecondsPerMs);
    if (nLeft > 0)
        return;
    // The column's time starts afresh, or the three seconds of countdown would count against its
    // limit.
    kColumn.nTime = nNow;
    m_bRunning = 1;
    // The hatching model takes it as the game being played and closes the countdown.
    sTACTICS_FLAG kPlayed;
    kPlayed.nFlag = 1;
    kPlayed.nValue = 0;
    FireGameEvent(net::GE_TACTICS_FLAG, &kPlayed);
    m_bCountingDown = 0;
}

void cMinigame::StepColumns()
{
    if (m_nCurrent < kColumnCount) {
        sCOLUMN& kColumn = m_akColumns[m_nCurrent];
        const uint32_t nElapsed = GetClientTick() - kColumn.nTime;
        // With a limit of 3000 ms the letter is marked from 3000 ms on, and the time-out goes out
        // in the first frame past 3400 ms. In between, the player's stop is still accepted.
        if (nElapsed >= kColumn.nLimit && kColumn.nState == COLUMN_OPEN && m_bStopAllowed != 0)
            kColumn.nState = COLUMN_MARKED;
        if (nElapsed > kColumn.nLimit + kTimeoutGraceMs && m_bStopAllowed != 0) {
            // Cleared so that the time-out is sent once and no stop can follow it; BeginColumn
            // allows stops again after the server's answer.
            m_bStopAllowed = 0;
            if (m_kContents != nullptr)
                m_kContents->SendChanceTimeout();
        }
    }
    for (sCOLUMN& kColumn : m_akColumns) {
        if (kColumn.pLetter != nullptr)
            kColumn.pLetter->SetState(kColumn.nState);
    }
    if (m_nFlagCount == 0)
        return;
    const int nCell = IndicatorCell(m_nFlagCount);
    if (m_pLettersIndicator != nullptr)
        m_pLettersIndicator->SetState(nCell);
    if (m_pUpIndicator != nullptr)
        m_pUpIndicator->SetState(nCell);
}

// --- the player's stop and the server's answers ---

void cMinigame::Stop()
{
    if (m_bStopAllowed == 0 || m_nCurrent >= kColumnCount)
        return;
    // A press at 100 ms is dropped and one at 101 ms counts. A dropped press leaves stops allowed,
    // so the player can press again.
    if (GetClientTick() - m_akColumns[m_nCurrent].nTime < kEarliestStopMs)
        return;
    m_bStopAllowed = 0;
    if (m_kContents != nullptr)
        m_kContents->SendChanceStop(1, m_nCurrent);
}

// Turns nTime from a start tick into an elapsed time, so it must run once per column: a second
// call would subtract the elapsed time from the clock. An index past the last column is ignored,
// which OnTimeoutAcknowledged relies on.
void cMinigame::EndColumn(int i, uint8_t nState)
{
    if (i < 0 || i >= kColumnCount)
        return;
    sCOLUMN& kColumn = m_akColumns[static_cast<size_t>(i)];
    kColumn.nTime = GetClientTick() - kColumn.nTime;
    kColumn.nState = nState;
    if (kColumn.pLetter != nullptr)
        kColumn.pLetter->SetState(nState);
}

void cMinigame::BeginColumn(int i, uint32_t nLimit)
{
    m_nCurrent = static_cast<uint16_t>(i);
    // Reaching 7 reports the game as played through with 1, where Close sends 0. An index beyond
    // that just moves m_nCurrent on.
    if (i == kAllDone) {
        if (m_kContents != nullptr)
            m_kContents->SendChanceEnd(1);
    } else if (i < kColumnCount) {
        sCOLUMN& kColumn = m_akColumns[static_cast<size_t>(i)];
        kColumn.nTime = GetClientTick();
        kColumn.nLimit = nLimit;
    }
    m_bStopAllowed = 1;
}

void cMinigame::OnJudgedStop()
{
    if (m_kContents == nullptr)
        return;
    const int nNext = m_kContents->GetNextColumn();
    // The server names the column after the judged one: 1-7 (7 ends the game).
    if (nNext < 1 || nNext > kAllDone) {
        NET_LOG_ERROR("cMinigame::OnJudgedStop", "next column %d ignored", nNext);
        return;
    }
    const bool bFlagged = m_kContents->GetColumnFlag() != 0;
    if (bFlagged)
        ++m_nFlagCount;
    // The server's number is the column to start, so the judged one is the column before: 3 ends
    // index 2 and starts index 3.
    EndColumn(nNext - 1, bFlagged ? COLUMN_MARKED : COLUMN_UNMARKED);
    BeginColumn(nNext, m_kContents->GetNextColumnLimit());
}

void cMinigame::OnTimeoutAcknowledged()
{
    if (m_kContents == nullptr)
        return;
    // After the last column this only moves past it: nothing ends, starts or is sent.
    EndColumn(m_nCurrent, COLUMN_UNMARKED);
    // Has to follow EndColumn, because it moves m_nCurrent on and the new column would be ended
    // instead.
    BeginColumn(m_nCurrent + 1, m_kContents->GetTimeoutColumnLimit());
}

void cMinigame::OnFinalResult()
{
    m_bRunning = 1;
    // With a count of 0 StepColumns leaves both indicators at the cell they last showed.
    m_nFlagCount = 0;
}
