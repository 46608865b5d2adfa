/*
 * Builds a read-only sheet from one mail and shows the items its text names. Create does the work:
 * it takes the mail from the model, adds sender, time and text as rows, then runs ParseItemCodes,
 * whose results decide between the present text and the deletion note and feed the icons and
 * tooltips. Item ids and counts are parallel vectors read with the same index. Confirm has the
 * model delete the mail before the sheet closes.
 */
#include "client/windows/social/cMail.h"

#include "base/StringFormat.h"
#include "base/StringReplace.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/table/CsUITextMng.h"
#include "client/ui/CCursor.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"
#include "client/ui/cIcon.h"
#include "client/ui/cScrollBar.h"
#include "client/ui/cString.h"
#include "client/ui/cStringParser.h"
#include "client/windows/common/cTooltip.h"
#include "client/windows/common/cTooltipMng.h"
#include "client/windows/social/MailContents.h"

#include <ctime>

namespace {

constexpr int kClicked = 4;
constexpr int kRowPoints = 9;
constexpr int kTitlePoints = 11;
constexpr float kGrey = 0.98f;
constexpr int kPageRows = 11;
// The lefts are 47 apart and a slot is 32 wide, which leaves 15 pixels between neighbours.
constexpr int kSlotLefts[cMail::kSlotCount] = {35, 82, 129, 176, 223, 270};
constexpr int kSlotTop = 354;

// The mail's time as UTC: year, month (1-12), day, hour, minute.
std::wstring TimeRow(uint32_t nTime)
{
    const __time64_t nSeconds = static_cast<__time64_t>(nTime);
    std::tm kTime{};
    std::wstring strRow;
    // A failed conversion gives an empty row, which AddRows skips, so the sheet then has no time
    // line.
    if (_gmtime64_s(&kTime, &nSeconds) != 0)
        return strRow;
    // tm_year counts from 1900 and tm_mon from 0: a time of 86400 gives 1970, 1, 2, 0, 0.
    FormatW(strRow, TranslateKorToEng(L"보낸    시각 : %d년 %d월 %d일 %d시 %d분"), kTime.tm_year + 1900,
            kTime.tm_mon + 1, kTime.tm_mday, kTime.tm_hour, kTime.tm_min);
    return strRow;
}

} // namespace

cMail::cMail() : m_kContents(this, {})
{
    SetWindowName(kWindowName);
}

cMail::~cMail()
{
    Destroy();
}

bool cMail::BindContents()
{
    return m_kContents.Bind() != nullptr;
}

cText::sTEXTINFO cMail::RowStyle() const
{
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(kRowPoints, 0.0f, 0.0f, 0.0f);
    kInfo.bShadow = 0;
    kInfo.uAlign = cText::ALIGN_LEFT;
    return kInfo;
}

void cMail::Create(int)
{
    // 176 and 223 are half of kWidth (353, rounded down) and of kHeight (446), which centres the
    // sheet: 1024 x 768 gives 336, 161. A change of size has to change them too.
    const int x = g_nScreenWidth / 2 - 176;
    const int y = g_nScreenHeight / 2 - 223;
    for (int n = 0; n < kSlotCount; ++n)
        m_akSlots[n].SetPosSize(kSlotLefts[n], kSlotTop, kSlotSize, kSlotSize);
    if (!BeginCreate())
        return;
    InitScript("Mail\\Letter.tga", x, y, kWidth, kHeight, true, ANCHOR_NONE, ANCHOR_NONE);
    m_pOk = AddButtonType(133, 407, 78, 22, 0, TranslateKorToEng(L"확인"), UI_SOUND_NONE);
    m_pScrollBar = AddScrollBar(0, 328, 20, 16, 379, 16, 15, 18, 27, 341, 345, kPageRows);
    m_kRows.SetScrollBar(m_pScrollBar);

    const MailContents* pModel = m_kContents.Get();
    // A copy, so the sheet keeps its content if the model's mail changes later; without a model a
    // default mail is used and the sheet is still built.
    const MailContents::sMAIL kMail = pModel != nullptr ? pModel->GetMail() : MailContents::sMAIL{};
    cText::sTEXTINFO kInfo = RowStyle();
    std::wstring strRow;
    FormatW(strRow, TranslateKorToEng(L"보내는 사람 : %s"), kMail.strSender.c_str());
    AddRows(strRow);
    AddRows(TimeRow(kMail.nTime));
    AddRows(TranslateKorToEng(L"내         용 :"));
    if (g_pStringParser != nullptr && !kMail.strText.empty())
        g_pStringParser->AddStringListMail(&m_kRows, kRowWidth, kMail.strText.c_str(), &kInfo);
    // Runs after the body, since a grant's description is appended to the rows, and before the
    // checks of m_strProduct, which it fills.
    ParseItemCodes(kMail.strText);
    if (!m_strProduct.empty())
        AddPresentText(kMail.strSender);
    if (m_pScrollBar != nullptr)
        m_pScrollBar->SetRange(0, m_kRows.GetSize());

    if (m_strProduct.empty()) {
        cText::sTEXTINFO kNote;
        kNote.InitDefaultFont(kRowPoints, 0.98f, 0.1f, 0.1f);
        kNote.bShadow = 0;
        kNote.uAlign = cText::ALIGN_CENTER;
        kNote.SetText(TranslateKorToEng(L"* 해당 메일은 확인 시 삭제 됩니다. *"));
        m_pDeletionNote = AddText(&kNote, 168, 297);
    }
    cText::sTEXTINFO kTitle;
    kTitle.InitDefaultFont(kTitlePoints, kGrey, kGrey, kGrey);
    kTitle.uAlign = cText::ALIGN_CENTER;
    kTitle.SetText(TranslateKorToEng(L"케스트본부 메일"));
    AddText(&kTitle, 173, 12);
    cText::sTEXTINFO kLabel;
    kLabel.InitDefaultFont(kRowPoints, kGrey, kGrey, kGrey);
    kLabel.SetText(TranslateKorToEng(L"아이템 목록"));
    AddText(&kLabel, 36, 328);
}

void cMail::AddRows(const std::wstring& strText)
{
    if (strText.empty() || g_pStringParser == nullptr)
        return;
    cText::sTEXTINFO kInfo = RowStyle();
    g_pStringParser->AddStringListValue(&m_kRows, kRowWidth, strText.c_str(), &kInfo);
}

// The product name is first parsed into a throwaway list, and its text is taken from there: the
// first element of each row, if it is a text element. The two placeholders of the UI text are then
// replaced, and the result goes below the rows added so far.
void cMail::AddPresentText(const std::wstring& strSender)
{
    if (g_pStringParser == nullptr)
        return;
    cText::sTEXTINFO kInfo = RowStyle();
    // The product's name as the markup parse lays it out, its rows joined again.
    cStringList kNameRows;
    g_pStringParser->AddStringList(&kNameRows, kRowWidth, m_strProduct.c_str(), &kInfo);
    std::wstring strName;
    for (const cString* pRow : kNameRows.GetList()) {
        const cString::sELEMENT* pFirst = pRow->GetElement(0);
        if (pFirst != nullptr && pFirst->GetType() == cString::TEXT)
            strName += static_cast<const cString::sTEXT*>(pFirst)->m_kText.GetInfo().GetText();
    }
    std::wstring strText = GetUIText(kPresentTextKey);
    ReplaceAllW(strText, L"#TamerName#", strSender);
    ReplaceAllW(strText, L"#ItemName#", strName);
    g_pStringParser->AddStringList(&m_kRows, kRowWidth, strText.c_str(), &kInfo);
}

void cMail::Destroy()
{
    m_strProduct.clear();
    m_kItemIDs.clear();
    m_kItemCounts.clear();
    // Detached before DeleteScript, so the list is not left pointing at a deleted bar.
    m_kRows.SetScrollBar(nullptr);  // the script's controls own the bar
    m_kRows.Delete();
    DeleteScript();
    m_pOk = nullptr;
    m_pScrollBar = nullptr;
    m_pDeletionNote = nullptr;
}

void cMail::Confirm()
{
    if (MailContents* pModel = m_kContents.Get())
        pModel->DeleteMail();
    Close(true);
}

void cMail::Update(float*)
{
    if (m_pScrollBar != nullptr)
        m_pScrollBar->SetRange(0, m_kRows.GetSize());
    UpdateMoveWindow();
}

int cMail::Update_ForMouse()
{
    const int nResult = cBaseWindow::Update_ForMouse();
    if (nResult == 0)
        return nResult;
    if (m_pOk != nullptr && m_pOk->Update_ForMouse() == kClicked) {
        Confirm();
        return nResult;
    }
    if (g_pCursor != nullptr && g_pTooltipMng != nullptr && g_pTooltipMng->GetTooltip() != nullptr) {
        const CsPoint kLocal = MousePosToWindowPos(g_pCursor->GetPos().x, g_pCursor->GetPos().y);
        const CsPoint kRoot = GetRootClient();
        // Both bounds are needed: with two ids the other four slots stay without a tooltip, and
        // with eight only the first six are reached. Render uses the same bounds for the icons.
        for (size_t n = 0; n < m_kItemIDs.size() && n < static_cast<size_t>(kSlotCount); ++n) {
            const CsRect& kSlot = m_akSlots[n];
            if (!kSlot.PtInRect(kLocal))
                continue;
            // The slot rectangles are relative to the sheet, so the hit test uses the local mouse
            // position, while the tooltip gets the root position added back.
            g_pTooltipMng->GetTooltip()->SetTooltip(kRoot.x + kSlot.left, kRoot.y + kSlot.top, kSlotSize, kSlotSize,
                                                    kTooltipWidth, cTooltip::KIND_ITEM,
                                                    static_cast<int>(m_kItemIDs[n]), 0);
            break;
        }
    }
    if (m_pScrollBar != nullptr && m_pScrollBar->Update_ForMouse() != 0)
        return nResult;
    // Reached when neither the button nor the bar took the mouse, so a drag is not limited to a
    // title strip.
    BeginMoveWindow();
    return nResult;
}

void cMail::Render()
{
    RenderScript();
    const CsPoint kRoot = GetRootClient();
    m_kRows.Render(kRoot.x + kRowsX, kRoot.y + kRowsY, kRowGap, cText::ALIGN_LEFT);
    // The rows are drawn before this check, so the text still shows when there is no icon drawer.
    if (g_pIcon == nullptr)
        return;
    for (size_t n = 0; n < m_kItemIDs.size() && n < static_cast<size_t>(kSlotCount); ++n) {
        const CsRect& kSlot = m_akSlots[n];
        g_pIcon->RenderItemById(m_kItemIDs[n], kRoot.x + kSlot.left, kRoot.y + kSlot.top, m_kItemCounts[n]);
    }
}

void cMail::ResetDevice()
{
    ResetDeviceScript();
    m_kRows.ResetDevice();
}

void cMail::ResetChildPosition()
{
    cBaseWindow::ResetChildPosition();
    m_kRows.ResetDevice();
}
