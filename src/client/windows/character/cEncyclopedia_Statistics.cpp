/*
 * Fills a small script-drawn panel with six figures summed over the encyclopedia's families.
 * Create places the panel beside the encyclopedia window, adds a label and a value text per row,
 * keeps the returned pointers and ends with Calculate. Calculate turns the totals from Sum and
 * RateOf into strings and pushes them into whichever value texts exist, so it can run again on its
 * own. Update closes the panel or carries on a move that Update_ForMouse began, and Destroy drops
 * the pointers.
 */
#include "client/windows/character/cEncyclopedia_Statistics.h"

#include "base/StringFormat.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/ui/CCursor.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/character/cEncyclopedia.h"

#include <iterator>

namespace {

constexpr int kEncyclopediaWindow = cEncyclopedia::kWindowType;
// Labels are right-aligned on this x and values start from it. It equals kDragWidth (145), so the
// drag area ends where the values begin.
constexpr int kRowX = 145;
constexpr int kFirstRowY = 40;
constexpr int kRowStep = 20;
constexpr float kGrey = 0.98f;

// Row labels (rows 1-6) in their own language; the dictionary shows them.
constexpr const wchar_t* kLabels[] = {L"계열체 보유 :", L"도감 달성률 :", L"평 균   레 벨 :",
                                      L"총 합   레 벨 :", L"평균 스케일 :",  L"별 획득개수 :"};
// Create indexes kLabels by row, so a row added without a label must fail to compile.
static_assert(std::size(kLabels) == cEncyclopedia_Statistics::kRowCount);

constexpr const wchar_t* kCountFormat = L"%d 개";  // shown through the dictionary
constexpr const wchar_t* kPercentFormat = L"%d %%";
constexpr const wchar_t* kLevelFormat = L"%d Lv";

std::wstring Format(const wchar_t* szFormat, int nValue)
{
    std::wstring strText;
    FormatW(strText, szFormat, nValue);
    return strText;
}

// The design position of the encyclopedia window, or the one it opens at when it is not there.
CsPoint EncyclopediaPosition()
{
    if (const cBaseWindow* pWindow = g_pGameIF != nullptr ? g_pGameIF->GetWindow(kEncyclopediaWindow) : nullptr)
        return pWindow->GetRootClient();
    return cEncyclopedia::OpeningPosition();
}

} // namespace

bool cEncyclopedia_Statistics::BindContents()
{
    return m_kContents.Bind() != nullptr;
}

void cEncyclopedia_Statistics::Create(int)
{
    if (!BeginCreate())
        return;
    // Read once, here: with the encyclopedia at (100, 50) the panel is created at (483, 376).
    const CsPoint kBase = EncyclopediaPosition();
    InitScript("Encyclopedia\\Encyclopedia_StatBG.tga", kBase.x + kOffsetX, kBase.y + kOffsetY, kWidth, kHeight, true,
               ANCHOR_NONE, ANCHOR_NONE);

    cText::sTEXTINFO kTitle;
    kTitle.InitDefaultFont(11, kGrey, kGrey, kGrey);
    kTitle.uAlign = cText::ALIGN_CENTER;
    kTitle.SetText(TranslateKorToEng(L"*펠코 도감 통계*"));
    AddText(&kTitle, kWidth / 2, 12);

    // Labels end and values start at the same point.
    for (int i = 0; i < kRowCount; ++i) {
        const auto n = static_cast<size_t>(i);
        const int y = kFirstRowY + kRowStep * i;
        cText::sTEXTINFO kLabel;
        kLabel.InitDefaultFont(9, kGrey, kGrey, kGrey);
        kLabel.uAlign = cText::ALIGN_RIGHT;
        kLabel.SetText(TranslateKorToEng(kLabels[n]));
        m_apLabel[n] = AddText(&kLabel, kRowX, y);
        cText::sTEXTINFO kValue;
        kValue.InitDefaultFont(9, kGrey, kGrey, kGrey);
        kValue.SetText(L" ");
        m_apValue[n] = AddText(&kValue, kRowX, y);
    }
    // Has to come after the loop, which fills m_apValue; until then the value texts hold a blank.
    Calculate();
}

void cEncyclopedia_Statistics::Destroy()
{
    DeleteScript();
    // The script owns the texts, so the pointers must not outlive it. Once they are null,
    // Calculate still updates the strings but skips the texts.
    m_apLabel.fill(nullptr);
    m_apValue.fill(nullptr);
}

void cEncyclopedia_Statistics::Update(float*)
{
    // The panel belongs to the encyclopedia window.
    if (!cGameInterface::IsShowWindowSafe(kEncyclopediaWindow)) {
        Close(true);
        return;
    }
    UpdateMoveWindow();
}

int cEncyclopedia_Statistics::Update_ForMouse()
{
    const int nResult = cBaseWindow::Update_ForMouse();
    if (g_pCursor != nullptr) {
        const CsPoint kRoot = GetRootClient();
        // Any hit result other than OUTSIDE starts the move. The base class result is returned
        // either way.
        if (g_pCursor->CheckClickBox(kRoot.x, kRoot.y, kDragWidth, kHeight) != CCursor::OUTSIDE)
            BeginMoveWindow();
    }
    return nResult;
}

bool cEncyclopedia_Statistics::OnEscape()
{
    Close(false);
    return true;
}

// Works in three steps: excepted families are skipped, completeness is counted for the rest
// whatever their level, and a level of 0 then leaves the family out of the sums. A complete family
// at level 10 with grade 2 beside an incomplete one at level 0 gives 2 counted, 1 complete, 1
// registered and 3 stars.
cEncyclopedia_Statistics::sTOTALS cEncyclopedia_Statistics::Sum(const EncyclopediaContents& kContents)
{
    sTOTALS kTotals;
    for (const auto& [nFamilyID, pEntry] : kContents.m_mapBook) {
        if (EncyclopediaContents::IsExceptedFamily(nFamilyID))
            continue;
        ++kTotals.nCounted;
        if (pEntry->bComplete != 0)
            ++kTotals.nComplete;
        if (pEntry->nLevel == 0)
            continue;
        ++kTotals.nRegistered;
        kTotals.nTotalLevel += pEntry->nLevel;
        kTotals.nTotalSize += pEntry->nSize;
        kTotals.nStars += pEntry->nGrade + 1;
    }
    return kTotals;
}

int cEncyclopedia_Statistics::RateOf(const sTOTALS& kTotals)
{
    if (kTotals.nCounted == 0)
        return 0;
    // The cast cuts the fraction off: 2 complete of 3 gives 66.67, shown as 66.
    const float fRate = static_cast<float>(kTotals.nComplete) / static_cast<float>(kTotals.nCounted) * 100.0f;
    return static_cast<int>(fRate);
}

void cEncyclopedia_Statistics::Calculate()
{
    const sTOTALS kTotals = m_kContents != nullptr ? Sum(*m_kContents) : sTOTALS{};
    const wchar_t* szCount = TranslateKorToEng(kCountFormat);
    m_astrValue[0] = Format(szCount, kTotals.nComplete);
    m_astrValue[1] = Format(kPercentFormat, RateOf(kTotals));
    // Testing the total also protects the divisor, because a total can only leave 0 in the same
    // pass that raises nRegistered. The division drops the remainder: levels 10 and 15 average to
    // 12.
    m_astrValue[2] = Format(kLevelFormat, kTotals.nTotalLevel != 0 ? kTotals.nTotalLevel / kTotals.nRegistered : 0);
    m_astrValue[3] = Format(kLevelFormat, kTotals.nTotalLevel);
    m_astrValue[4] = Format(kPercentFormat, kTotals.nTotalSize != 0 ? kTotals.nTotalSize / kTotals.nRegistered : 0);
    m_astrValue[5] = Format(szCount, kTotals.nStars);
    for (size_t i = 0; i < m_apValue.size(); ++i) {
        if (m_apValue[i] != nullptr)
            m_apValue[i]->SetText(m_astrValue[i].c_str());
    }
}
