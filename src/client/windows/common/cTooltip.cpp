/*
 * Runs a tooltip from request to screen. A window asks through one of the three setters, which
 * compare the request with the stored one and, when it differs, empty the lines, build new ones
 * and size the frame to them. Render or RenderBeside then asks ReadyToDraw whether the show delay
 * has passed and places the panel. Each draw attempt uses up the request, so the windows have to
 * ask again every frame. The time-left entries point into the lines, so the two have to be emptied
 * together.
 */
#include "client/windows/common/cTooltip.h"

#include "client/network/GameRules.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/ui/IInterfaceHost.h"
#include "client/ui/cPopUp.h"
#include "client/ui/cSprite.h"
#include "client/ui/cStringParser.h"
#include "client/windows/OwnedControls.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

namespace {

// The stored show delay is the single-precision 0.3; the clock difference it is compared with is a double.
constexpr float kShowDelay = 0.3f;

bool IsPopUpMenuOpen()
{
    return UI::GetInterfaceHost().IsPopUpMenuOpen();
}

// Bits 17-31 of the record's first word: the stack count of an item slot.
uint16_t DataWordOf(const void* pData)
{
    // No record counts as 0. Otherwise at least four bytes must be readable at pData; memcpy
    // copies them without any demand on alignment.
    if (pData == nullptr)
        return 0;
    uint32_t uFirst = 0;
    std::memcpy(&uFirst, pData, sizeof(uFirst));
    // The shift leaves 15 bits, which fit the 16-bit result: a first word of 0x00060005 gives 3.
    return static_cast<uint16_t>(uFirst >> 17);
}

} // namespace

cTooltip::cTooltip() = default;

cTooltip::~cTooltip()
{
    // Inside a destructor the call resolves to cTooltip::Delete, even for a derived object. It
    // also runs after an explicit Delete, so the steps there have to bear being repeated.
    Delete();
}

void cTooltip::Delete()
{
    // The entries hold plain pointers to text elements, so they go before the line lists do.
    m_kTimeLeft.clear();
    m_kTimeLeft.shrink_to_fit();
    m_nTimeLeftCapacity = 0;
    m_pFrame.reset();
    m_pDivider.reset();
    m_pUpArrow.reset();
    m_pDownArrow.reset();
    m_pEmptySlot.reset();
    m_pMailIcon.reset();
    m_kMainLines.Delete();
    m_kSideLines.Delete();
}

void cTooltip::Create()
{
    m_pFrame = std::make_unique<cPopUp>();
    // The 10 x 10 size is only a start; each new content resizes the frame.
    m_pFrame->Init(nullptr, 0, 0, 10, 10, 16, 16, "Control_G\\Popup\\N2Dlg", "tga", false);
    auto MakeSprite = [](int nWidth, int nHeight, const char* pcFile) {
        return MakeOwnedSprite(nullptr, 0, 0, nWidth, nHeight, pcFile);
    };
    m_pDivider = MakeSprite(294, 1, "Control_G\\Popup\\N2Dlg_Line.tga");
    m_pUpArrow = MakeSprite(19, 19, "PelkoStatus\\Up.tga");
    m_pDownArrow = MakeSprite(19, 19, "PelkoStatus\\Down.tga");
    m_pEmptySlot = MakeSprite(15, 15, "Control_G\\Tooltip\\Emptyslot.tga");
    m_pMailIcon = MakeSprite(32, 19, "Mail\\Letter_One.tga");
    // Until this runs the delay is 0. The float 0.3 widens to slightly more than the double 0.3,
    // so a difference of exactly 0.3 still waits.
    m_dShowDelay = static_cast<double>(kShowDelay);
}

// --- requests ---

bool cTooltip::SameIds(const sREQUEST& kRequest) const
{
    // The data record is compared by address only; a change inside it goes unnoticed here, which
    // is why SetTooltip checks the data word as well.
    return kRequest.nKind == m_nKind && kRequest.nMainId == m_nMainId && kRequest.nSubId == m_nSubId &&
           std::equal(std::begin(kRequest.anValue), std::end(kRequest.anValue), std::begin(m_anValue)) &&
           kRequest.pData == m_pData;
}

void cTooltip::StoreIds(const sREQUEST& kRequest)
{
    // Has to store every field that SameIds compares. One left out could make the same request
    // look new in each frame, and the restarted delay would keep the tooltip hidden.
    m_nKind = kRequest.nKind;
    m_nMainId = kRequest.nMainId;
    m_nSubId = kRequest.nSubId;
    std::copy(std::begin(kRequest.anValue), std::end(kRequest.anValue), std::begin(m_anValue));
    m_pData = kRequest.pData;
}

void cTooltip::ClearContent()
{
    m_kTimeLeft.clear();
    m_dHoverStart = g_dGameTime;
    m_kMainLines.Delete();
    m_kSideLines.Delete();
    ++m_nBuildCount;
}

void cTooltip::SetTooltip(int x, int y, int w, int h, int nMinWidth, int nKind, int nMainId, int nSubId,
                          int nValue1, int nValue2, int nValue3, int nValue4, int nValue5, int nValue6, void* pData)
{
    // Leaving before the request flag is set means this call does not keep the tooltip on screen.
    if (IsPopUpMenuOpen())
        return;
    m_ptAnchorSize = {w, h};
    m_bRequested = true;
    const uint16_t nDataWord = DataWordOf(pData);
    const sREQUEST kRequest{nKind, nMainId, nSubId, {nValue1, nValue2, nValue3, nValue4, nValue5, nValue6}, pData};
    // A moved control counts as a change and restarts the delay, but a new size or minimum width
    // alone does not.
    if (SameIds(kRequest) && nDataWord == m_nDataWord && m_ptAnchor.x == x && m_ptAnchor.y == y)
        return;

    m_ptAnchor = {x, y};
    m_nDataWord = nDataWord;
    ClearContent();
    m_nMinWidth = nMinWidth;
    // Build receives only the form flag and works from the stored request, so the ids have to be
    // in place before it runs.
    StoreIds(kRequest);
    Build(false);
    SizeToContent();
}

void cTooltip::SetTooltipCompare(int x, int y, int w, int h, int nMinWidth, int nKind, int nMainId, int nSubId,
                                 int nValue1, int nValue2, int nValue3, int nValue4, int nValue5, int nValue6,
                                 void* pData)
{
    // Stored ahead of the comparison, so the panel follows a moving anchor while its lines and
    // delay stay as they are.
    m_ptAnchor = {x, y};
    m_ptAnchorSize = {w, h};
    m_bRequested = true;
    const sREQUEST kRequest{nKind, nMainId, nSubId, {nValue1, nValue2, nValue3, nValue4, nValue5, nValue6}, pData};
    if (SameIds(kRequest))
        return;

    ClearContent();
    m_nMinWidth = nMinWidth;
    StoreIds(kRequest);
    // Kinds outside the range keep empty lists, but the frame is still sized.
    if (nKind >= KIND_ITEM && nKind <= KIND_GUILD_RANK)
        Build(true);
    SizeToContent();
}

void cTooltip::SetTextTooltip(int x, int y, int w, int h, const wchar_t* pText, int nPointSize)
{
    if (IsPopUpMenuOpen())
        return;
    m_ptAnchor = {x, y};
    m_ptAnchorSize = {w, h};
    m_bRequested = true;
    const wchar_t* pSafeText = pText != nullptr ? pText : L"";
    // Compares only the 259 characters that are stored. A 300-character text would otherwise
    // differ from its own cut copy in each frame and be rebuilt without end.
    if (m_nKind == KIND_TEXT && std::wcsncmp(m_szText, pSafeText, kTextSize - 1) == 0 && nPointSize == m_nPointSize)
        return;

    ClearContent();
    m_nKind = KIND_TEXT;
    std::wcsncpy(m_szText, pSafeText, kTextSize - 1);
    // wcsncpy writes no terminator when the source has 259 characters or more.
    m_szText[kTextSize - 1] = L'\0';
    m_nPointSize = nPointSize;

    cText::sTEXTINFO kInfo = TextInfo(nPointSize, kBody);
    if (g_pStringParser != nullptr)
        g_pStringParser->AddStringListValue(&m_kMainLines, kTextWrap, m_szText, &kInfo);
    for (cString* pLine : m_kMainLines.GetList())
        pLine->m_anTag[0] = -1;

    // Plain text bypasses SizeToContent, so no minimum width applies: a 200 x 14 content gives a
    // 220 x 26 frame.
    const CsPoint kSize = TextFrameSizeOf(m_kMainLines.CalMaxSize(kMainGap));
    m_nFrameWidth = kSize.x;
    m_nFrameHeight = kSize.y;
    if (m_pFrame != nullptr)
        m_pFrame->ReSize(0, 0, m_nFrameWidth, m_nFrameHeight);
}

CsPoint cTooltip::FrameSizeOf(const CsPoint& kContent, int nMinWidth)
{
    // Content of 150 x 40 with a minimum width of 200 gives 200 x 65, because 170 is below the
    // minimum.
    return {std::max(kContent.x + 20, nMinWidth), kContent.y + 25};
}

CsPoint cTooltip::TextFrameSizeOf(const CsPoint& kContent)
{
    return {kContent.x + 20, kContent.y + 12};
}

void cTooltip::SizeToContent()
{
    const CsPoint kSize = FrameSizeOf(m_kMainLines.CalMaxSize(kMainGap), m_nMinWidth);
    m_nFrameWidth = kSize.x;
    m_nFrameHeight = kSize.y;
    if (m_pFrame != nullptr)
        m_pFrame->ReSize(0, 0, m_nFrameWidth, m_nFrameHeight);
    if (m_pDivider != nullptr)
        m_pDivider->SetSize(m_nFrameWidth - 16, 1);
    // Fills in the remaining times at once, so a new tooltip need not wait for the next Update.
    RefreshTimeLeft();
}

// --- per frame ---

void cTooltip::Update(float /*fDeltaTime*/)
{
    if (m_bRequested)
        RefreshTimeLeft();
}

void cTooltip::RefreshTimeLeft()
{
    const uint32_t nNow = static_cast<uint32_t>(net::GetGameServerTime());
    for (const sTIME_LEFT& kEntry : m_kTimeLeft) {
        if (kEntry.pText == nullptr)
            continue;
        // The end marker is the largest 32-bit value, so it has to be caught before it is taken
        // for a time far ahead.
        if (kEntry.nEndTime == kPeriodEnded) {
            kEntry.pText->SetColor(kRed[0], kRed[1], kRed[2]);
            kEntry.pText->SetText(TranslateKorToEng(L"종료"));
        } else {
            kEntry.pText->SetText(GetTimeLeftText(kEntry.nEndTime, nNow, 0));
        }
    }
}

bool cTooltip::ReadyToDraw()
{
    if (!m_bRequested) {
        // Resetting the ids makes the next request with real ids rebuild. Moving the hover start
        // along in each idle frame makes the delay count from the last of them.
        m_nMainId = m_nSubId = -1;
        m_dHoverStart = g_dGameTime;
        return false;
    }
    if (g_dGameTime - m_dHoverStart < m_dShowDelay) {
        // Waiting uses up the request too. With a hover start of 10.0, a draw at 10.2 is refused
        // and one at 10.4 goes through, provided the request was renewed in between.
        m_bRequested = false;
        return false;
    }
    return true;
}

void cTooltip::DrawAt(int fx, int fy, int nSideManyY)
{
    if (m_pFrame != nullptr)
        m_pFrame->RenderAt(fx, fy);
    m_kMainLines.Render(fx + 10, fy + 10, kMainGap, 0);
    // A single side line sits at a fixed 22 pixels down; several start higher, at the offset the
    // caller gives.
    if (m_kSideLines.GetSize() > 0)
        m_kSideLines.Render(fx + 65, m_kSideLines.GetSize() == 1 ? fy + 22 : fy + nSideManyY, kSideGap, 0);
    m_bRequested = false;
    m_ptDrawn = {fx, fy};
}

void cTooltip::Render()
{
    if (!ReadyToDraw())
        return;
    // Right of the centre the frame ends at the control's left edge, otherwise it starts at the
    // right edge. On a 1024-wide screen a 200-wide frame for a control at x 800 starts at 600; for
    // a 32-wide control at x 100 it starts at 132.
    const int fx = m_ptAnchor.x > g_nScreenWidth / 2 ? m_ptAnchor.x - m_nFrameWidth : m_ptAnchor.x + m_ptAnchorSize.x;
    // In the lower half the bottom edges line up, so the frame grows upwards; in the upper half
    // the top edges do.
    const int fy = m_ptAnchor.y > g_nScreenHeight / 2 ? m_ptAnchor.y + m_ptAnchorSize.y - m_nFrameHeight : m_ptAnchor.y;
    DrawAt(fx, fy, 13);
}

void cTooltip::RenderBeside(int x, int y, bool bExact)
{
    if (!ReadyToDraw())
        return;
    // The side depends on this tooltip's own anchor, not on the x passed in. With a width of 200,
    // x 600 becomes 400 for an anchor on the right half.
    if (!bExact)
        x = m_ptAnchor.x > g_nScreenWidth / 2 ? x - m_nFrameWidth : x + m_nFrameWidth;
    DrawAt(x, y, 10);
}

void cTooltip::ResetDevice()
{
    // The pointers are null before Create and after Delete, hence the checks.
    if (m_pFrame != nullptr)
        m_pFrame->ResetDevice();
    m_kMainLines.ResetDevice();
    m_kSideLines.ResetDevice();
    for (cSprite* pSprite : {m_pUpArrow.get(), m_pDownArrow.get(), m_pMailIcon.get()}) {
        if (pSprite != nullptr)
            pSprite->ResetDevice();
    }
}
