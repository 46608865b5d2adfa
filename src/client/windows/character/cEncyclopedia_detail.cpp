// The encyclopedia window's detail panel: the hovered family's name, level, size, its two strongest
// enhancement values and its description, drawn at the cursor once the family has been hovered 0.4 s.
#include "client/windows/character/cEncyclopedia.h"

#include "client/shell/ShellGlobals.h"
#include "client/table/CsTacticsMng.h"
#include "client/ui/CCursor.h"
#include "client/ui/cSprite.h"
#include "client/ui/cString.h"
#include "client/ui/cStringList.h"
#include "client/ui/cStringParser.h"
#include "client/ui/cText.h"

#include <string>

namespace {

constexpr int kPanelWidth = 228;
constexpr int kPanelHeight = 250;
constexpr int kDescWidth = 205;
// The order AT, CT, EV, BL must match m_anTopValue in RequestDetail, because one index from
// m_anTop selects both the icon and the value.
constexpr const char* kStatIcons[] = {
    "Encyclopedia\\Encyclopedia_Tooltip_AT.tga", "Encyclopedia\\Encyclopedia_Tooltip_CT.tga",
    "Encyclopedia\\Encyclopedia_Tooltip_EV.tga", "Encyclopedia\\Encyclopedia_Tooltip_BL.tga"};

std::wstring NumberOrDash(int nValue, bool bShown)
{
    return bShown ? std::to_wstring(nValue) : std::wstring(L"-");
}

} // namespace

// Deletes any earlier panel first, so it can be called again. Everything is created at (0, 0), as
// RenderDetail supplies the position on each draw.
void cEncyclopedia::CreateDetailPanel()
{
    DeleteDetailPanel();
    m_pDetailBack = std::make_unique<cSprite>();
    m_pDetailBack->Init(nullptr, 0, 0, kPanelWidth, kPanelHeight, "Encyclopedia\\Encyclopedia_Tooltip.tga", false, 1.0f,
                        1.0f, 1.0f);
    // Text 0 is the name, 1 the level, 2 the size, and 3 and 4 the two top values; RequestDetail
    // and RenderDetail rely on this order.
    for (size_t i = 0; i < m_apDetailText.size(); ++i) {
        cText::sTEXTINFO kInfo;
        kInfo.InitDefaultFont(9, 0.98f, 0.98f, 0.98f);
        if (i == 0)
            kInfo.uAlign = cText::ALIGN_CENTER;  // the name, centred on the panel
        kInfo.SetText(L" ");
        m_apDetailText[i] = std::make_unique<cText>();
        m_apDetailText[i]->Init(nullptr, 0, 0, kInfo, false);
    }
    m_pDetailDesc = std::make_unique<cStringList>();
    for (size_t i = 0; i < m_apStatIcon.size(); ++i) {
        m_apStatIcon[i] = std::make_unique<cSprite>();
        m_apStatIcon[i]->Init(nullptr, 0, 0, 26, 16, kStatIcons[i], false, 1.0f, 1.0f, 1.0f);
    }
}

void cEncyclopedia::DeleteDetailPanel()
{
    m_pDetailBack.reset();
    for (std::unique_ptr<cText>& pText : m_apDetailText)
        pText.reset();
    m_pDetailDesc.reset();
    for (std::unique_ptr<cSprite>& pIcon : m_apStatIcon)
        pIcon.reset();
}

void cEncyclopedia::ResetDetailPanel()
{
    if (m_pDetailBack != nullptr)
        m_pDetailBack->ResetDevice();
    for (const std::unique_ptr<cText>& pText : m_apDetailText) {
        if (pText != nullptr)
            pText->ResetDevice();
    }
    if (m_pDetailDesc != nullptr)
        m_pDetailDesc->ResetDevice();
    for (const std::unique_ptr<cSprite>& pIcon : m_apStatIcon) {
        if (pIcon != nullptr)
            pIcon->ResetDevice();
    }
}

// Records that a family is hovered and, when the family changes, restarts the delay and refills
// the texts. Asking again for the same family leaves the clock and texts alone, which lets the
// delay run out.
void cEncyclopedia::RequestDetail(int32_t nFamilyID)
{
    // Set before the early return because Render clears it: the request has to be repeated between
    // draws for the panel to stay visible.
    m_bDetailRequest = true;
    if (nFamilyID == m_nDetailFamily)
        return;
    // An ID of 0 keeps the last family, yet the code below still restarts the delay and refills
    // that family's texts.
    if (nFamilyID != 0)
        m_nDetailFamily = nFamilyID;
    m_dDetailTime = g_dGameTime;
    const sBOOK_INFO* pEntry = m_kContents != nullptr ? m_kContents->FindBookInfo(m_nDetailFamily) : nullptr;
    if (pEntry == nullptr)
        return;

    // Level 0 means not registered, so level and size both show a dash.
    const bool bRegistered = pEntry->nLevel != 0;
    m_astrDetail[1] = NumberOrDash(pEntry->nLevel, bRegistered);
    m_astrDetail[2] = NumberOrDash(pEntry->nSize, bRegistered);

    m_anTopValue = {pEntry->nAT, pEntry->nCT, pEntry->nEV, pEntry->nBL};
    for (int n = 0; n < 2; ++n) {
        m_anTop[static_cast<size_t>(n)] =
            EncyclopediaContents::GetTopStatIndex(n, pEntry->nAT, pEntry->nCT, pEntry->nEV, pEntry->nBL);
        // m_anTop holds stat indexes, not values: an index of 2 for n = 0 puts nEV into text 3 and
        // selects the EV icon. A value of 0 shows a dash, and RenderDetail leaves its icon out.
        const int nValue = m_anTopValue[static_cast<size_t>(m_anTop[static_cast<size_t>(n)])];
        m_astrDetail[static_cast<size_t>(3 + n)] = NumberOrDash(nValue, nValue != 0);
    }

    const CsTacticsMng::sEXPLAIN* pExplain =
        g_pTacticsMng != nullptr ? g_pTacticsMng->FindEntry(m_nDetailFamily) : nullptr;
    m_astrDetail[0] = pEntry->strName;
    for (size_t i = 0; i < m_apDetailText.size(); ++i) {
        if (m_apDetailText[i] != nullptr)
            m_apDetailText[i]->SetText(m_astrDetail[i].empty() ? L" " : m_astrDetail[i].c_str());
    }

    if (m_pDetailDesc == nullptr)
        return;
    // Emptied before the lookup result is used, so a family without an explanation shows no
    // description instead of the previous one.
    m_pDetailDesc->Delete();
    if (pExplain != nullptr && g_pStringParser != nullptr) {
        cText::sTEXTINFO kInfo;
        kInfo.InitDefaultFont(8, 0.98f, 0.98f, 0.98f);
        g_pStringParser->AddStringListValue(m_pDetailDesc.get(), kDescWidth, pExplain->szText, &kInfo);
    }
}

// Needs a request since the last Render, a group tab, and the full delay since the hovered family
// last changed.
bool cEncyclopedia::IsDetailDue() const
{
    // The delay is the single-precision 0.4 compared on the game clock.
    return m_bDetailRequest && IsGroupTab(m_nLastTab) &&
           g_dGameTime - m_dDetailTime >= static_cast<double>(kDetailDelay);
}

// Draws the window first so that the panel lies on top of it.
void cEncyclopedia::Render()
{
    RenderScript();
    if (IsDetailDue() && g_pCursor != nullptr) {
        const CsPoint kPos = g_pCursor->GetPos();
        RenderDetail(kPos.x, kPos.y);
    }
    // Cleared whether or not the panel was drawn, so it disappears on the next draw once nobody
    // asks for it.
    m_bDetailRequest = false;
}

void cEncyclopedia::RenderDetail(int x, int y)
{
    // The background stands for the whole panel: the parts below are used without a check of their
    // own, so all of them must be created and deleted together.
    if (m_pDetailBack == nullptr)
        return;
    m_pDetailBack->RenderAt(x, y);
    m_apDetailText[0]->RenderAt(x + 115, y + 11);
    m_apDetailText[1]->RenderAt(x + 86, y + 38);
    m_apDetailText[2]->RenderAt(x + 86, y + 62);
    for (int n = 0; n < 2; ++n) {
        const int nIndex = m_anTop[static_cast<size_t>(n)];
        // The stat index picks the icon while n picks the line, so the icons land at y + 37 and y
        // + 61, beside texts 3 and 4.
        if (m_anTopValue[static_cast<size_t>(nIndex)] != 0)
            m_apStatIcon[static_cast<size_t>(nIndex)]->RenderAt(x + 136, y + 37 + 24 * n);
    }
    m_apDetailText[3]->RenderAt(x + 185, y + 38);
    m_apDetailText[4]->RenderAt(x + 185, y + 62);
    m_pDetailDesc->Render(x + 10, y + 83);
}
