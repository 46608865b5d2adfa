/*
 * Keeps and draws two stacks of short, timed notices. Each panel owns a fixed set of line records
 * whose pointers move between m_kFree and m_kShown: AddLine takes a record and puts it in front,
 * Update returns expired ones, and Render draws from front to back, newest first. CreatePanels has
 * to run before the panels can be used, and panel 0 looks at panel 1 to decide how faintly it is
 * drawn.
 */
#include "client/windows/common/cNoticeLines.h"

#include "client/shell/ShellGlobals.h"
#include "client/ui/IUiHost.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cSprite.h"
#include "client/ui/cStringParser.h"
#include "client/ui/cText.h"

#include <algorithm>
#include <cwchar>

cNoticeLines* g_pNoticeLines[2] = {nullptr, nullptr};

namespace {

constexpr int LARGE_POINTS = 15;
constexpr int SMALL_POINTS = 9;
constexpr float PUSHED_BACK_ALPHA = 0.6f;
constexpr float FADE_TIME = 0.6f;           // the strip fades out over the newest line's last moments
constexpr float STEPPED_BACK_STRIP = 0.6f;
constexpr float STEPPED_BACK_ENTRY = 0.5f;
// While one of these windows is shown the panels draw nothing: the NPC talk window and the quest accept
// and complete windows.
constexpr int HIDING_WINDOWS[] = {54, 59, 60};

} // namespace

void cNoticeLines::CreatePanels()
{
    for (int nKind = 0; nKind < 2; ++nKind) {
        if (g_pNoticeLines[nKind] != nullptr)
            continue;
        g_pNoticeLines[nKind] = new cNoticeLines;
        g_pNoticeLines[nKind]->Init(nKind);
    }
}

void cNoticeLines::DestroyPanels()
{
    for (cNoticeLines*& pPanel : g_pNoticeLines) {
        delete pPanel;
        pPanel = nullptr;
    }
}

cNoticeLines::~cNoticeLines()
{
    for (sLINE& kLine : m_aRecords)
        kLine.kLines.Delete();
}

void cNoticeLines::Init(int nKind)
{
    m_nKind = nKind;
    m_nCount = -1;
    m_szLastText[0] = L'\0';
    m_kShown.clear();
    m_kFree.clear();
    for (sLINE& kLine : m_aRecords)
        m_kFree.push_back(&kLine);
    if (m_pStrip == nullptr)
        m_pStrip = std::make_unique<cSprite>();
    m_pStrip->Init(nullptr, 0, 0, STRIP_WIDTH, STRIP_LINE_HEIGHT, "Region\\Region02.tga", false, 1.0f, 1.0f, 1.0f);
}

void cNoticeLines::BuildText(sLINE& kLine, const wchar_t* szText, int nPointSize)
{
    // AddLine passes a record's own text back in to change only its size; wcsncpy from a buffer
    // onto itself is undefined, so the copy is skipped then.
    if (szText != kLine.szText)
        std::wcsncpy(kLine.szText, szText, TEXT_LENGTH - 1);
    kLine.szText[TEXT_LENGTH - 1] = L'\0';
    kLine.kLines.Delete();
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(nPointSize, 0.98f, 0.98f, 0.98f);
    if (g_pStringParser != nullptr)
        g_pStringParser->AddStringListValue(&kLine.kLines, STRIP_WIDTH, kLine.szText, &kInfo);
}

void cNoticeLines::AddLine(const wchar_t* szText)
{
    if (szText == nullptr)
        return;
    // Compared over the 221 characters a record can keep, so a longer text that was cut when
    // stored is still recognised as a repeat.
    if (!m_kShown.empty() && std::wcsncmp(szText, m_szLastText, TEXT_LENGTH - 1) == 0) {
        sLINE* pNewest = m_kShown.front();
        pNewest->fTime = LINE_TIME;
        pNewest->kLines.SetAlpha(1.0f);
        return;
    }

    sLINE* pLine = nullptr;
    // A record is in one list or the other, so an empty m_kFree means all five are shown and the
    // oldest, at the back, is reused.
    if (!m_kFree.empty()) {
        pLine = m_kFree.back();
        m_kFree.pop_back();
    } else {
        pLine = m_kShown.back();
        m_kShown.pop_back();
    }
    if (!m_kShown.empty()) {
        sLINE* pPrevious = m_kShown.front();
        BuildText(*pPrevious, pPrevious->szText, SMALL_POINTS);
        pPrevious->kLines.SetAlpha(PUSHED_BACK_ALPHA);
    }
    BuildText(*pLine, szText, LARGE_POINTS);
    pLine->fTime = LINE_TIME;
    m_kShown.push_front(pLine);
    std::wcsncpy(m_szLastText, pLine->szText, TEXT_LENGTH);
    m_nCount = static_cast<int>(m_kShown.size());
}

void cNoticeLines::Update(float fDeltaTime)
{
    for (auto it = m_kShown.begin(); it != m_kShown.end();) {
        sLINE* pLine = *it;
        pLine->fTime -= fDeltaTime;
        if (pLine->fTime >= 0.0f) {
            ++it;
            continue;
        }
        m_kFree.push_back(pLine);
        it = m_kShown.erase(it);
        --m_nCount;
        if (m_nCount == 0)
            m_szLastText[0] = L'\0';
    }
}

void cNoticeLines::ExpireAll()
{
    // The lines stay in m_kShown so that Update does the return to m_kFree; from a time of 0, any
    // positive frame time takes them below zero.
    for (sLINE* pLine : m_kShown)
        pLine->fTime = 0.0f;
}

bool cNoticeLines::IsSteppedBack() const
{
    return m_nKind == 0 && g_pNoticeLines[1] != nullptr && g_pNoticeLines[1]->HasLines();
}

int cNoticeLines::GetStripHeight() const
{
    if (m_kShown.empty())
        return 0;
    return STRIP_LINE_HEIGHT * m_kShown.front()->kLines.GetSize();
}

float cNoticeLines::GetStripAlpha() const
{
    // The fade is tested before stepping back: with 0.3 seconds left the strip's alpha is 0.3 /
    // 0.6 = 0.5 in either case.
    if (!m_kShown.empty() && m_kShown.front()->fTime < FADE_TIME)
        return m_kShown.front()->fTime / FADE_TIME;
    return IsSteppedBack() ? STEPPED_BACK_STRIP : 1.0f;
}

float cNoticeLines::GetEntryAlpha() const
{
    return IsSteppedBack() ? STEPPED_BACK_ENTRY : 1.0f;
}

void cNoticeLines::Render()
{
    if (m_dDrawnTime == g_dGameTime)
        return;
    // Noted before the checks below, so a second call in the same frame ends at once even when the
    // first drew nothing.
    m_dDrawnTime = g_dGameTime;
    for (int nType : HIDING_WINDOWS)
        if (cGameInterface::IsShowWindowSafe(nType))
            return;
    if (m_kShown.empty())
        return;

    int nDesignWidth = 0;
    int nDesignHeight = 0;
    UI::GetUiHost().GetReferenceSize(nDesignWidth, nDesignHeight);
    if (m_pStrip != nullptr) {
        m_pStrip->SetAlpha(GetStripAlpha());
        m_pStrip->RenderSize((nDesignWidth - STRIP_WIDTH) / 2, STRIP_TOP, STRIP_WIDTH, GetStripHeight());
    }
    RenderLines(nDesignWidth);
}

void cNoticeLines::RenderLines(int nDesignWidth)
{
    const float fAlpha = GetEntryAlpha();
    int y = FIRST_ENTRY_TOP;
    bool bNewest = true;
    for (sLINE* pLine : m_kShown) {
        const int nWrapped = pLine->kLines.GetSize();
        // Entries stack upwards, so a wrapped older one starts higher by its extra rows: after the
        // newest at 170, a two-row entry starts at 130 and a single-row one above it at 110.
        if (!bNewest && nWrapped > 1)
            y -= ENTRY_STEP * (nWrapped - 1);
        pLine->kLines.SetAlpha(fAlpha);
        pLine->kLines.Render(nDesignWidth / 2, y, 0, static_cast<int>(cText::ALIGN_CENTER));
        y -= ENTRY_STEP;
        bNewest = false;
    }
}
