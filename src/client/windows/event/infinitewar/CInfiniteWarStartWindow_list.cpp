// The start window's stage list: one line per stage of the model's stage map in ascending stage order,
// each element at its own point from the line's origin, and the glow on the next stage.
#include "client/windows/event/infinitewar/CInfiniteWarStartWindow.h"

#include "base/StringReplace.h"
#include "client/table/CsUITextMng.h"
#include "client/ui/CFont.h"
#include "client/ui/cListBox.h"
#include "client/ui/cScrollBar.h"
#include "client/ui/cSprite.h"
#include "client/windows/common/LineOrigin.h"
#include "client/windows/event/infinitewar/InfiniteWarPopup.h"

namespace {

// Used for red, green and blue alike, which gives a near-white.
constexpr float kGrey = 0.98f;

// A sprite the line owns at (x, y) from its origin; a portrait's path is used as it stands.
cSprite* AddLineSprite(cString& kLine, const char* pcFile, bool bInterfaceFolder, int x, int y, int nWidth,
                       int nHeight)
{
    auto* pSprite = new cSprite;
    pSprite->Init(nullptr, 0, 0, nWidth, nHeight, pcFile, false, 1.0f, 1.0f, 1.0f, bInterfaceFolder);
    // SetDeleteControl(1) leaves deletion to the line, which is why the sprite is created here
    // with new and not deleted by this code.
    kLine.AddSprite(pSprite, line_origin::OffsetX(kLine, x), y)->SetDeleteControl(1);
    return pSprite;
}

// A text in the engine's second font, point size 11, at (x, y) from the line's origin.
cString::sTEXT* AddLineText(cString& kLine, const std::wstring& strText, float r, float g, float b, uint32_t uAlign,
                            int x, int y)
{
    cText::sTEXTINFO kInfo;
    kInfo.Init(CFont::GetSecondFont(), 11, r, g, b);
    kInfo.uAlign = uAlign;
    kInfo.SetText(strText);
    cString::sTEXT* pText = kLine.AddText(&kInfo, line_origin::OffsetX(kLine, x), y);
    pText->m_nWidth = 0;
    return pText;
}

// Looks up the text and puts the value in place of the token: with "#step#" and "3", the token in
// the stage text becomes 3. The token must match the one written in the text table, hash signs
// included.
std::wstring StageText(const char* pcKey, const wchar_t* pcToken, const std::wstring& strValue)
{
    std::wstring strText = GetUIText(pcKey);
    ReplaceAllW(strText, pcToken, strValue);
    return strText;
}

} // namespace

// Rebuilds the list from nothing, so it can run again whenever the stages change. The new lines
// come with their glow hidden, so HighlightNextStage has to run afterwards for a stage to be lit.
void CInfiniteWarStartWindow::FillStageList()
{
    // The rows hold raw pointers into the lines of the list, so they are dropped before the lines
    // are removed, and also when there is no list.
    m_kRows.clear();
    if (m_pList == nullptr)
        return;
    m_pList->RemoveAllItem();
    // Without a model or a stage map the list stays empty, but its scroll range is still brought
    // up to date below.
    const CInfiniteWarContents::StageMap* pStages = m_kContents != nullptr ? m_kContents->GetStageList() : nullptr;
    if (pStages != nullptr) {
        for (const auto& [nStage, kStage] : *pStages)
            AddStageLine(nStage, kStage);
    }
    m_pList->UpdateScrollRange();
}

// Uses m_pList without a check; FillStageList calls it only after testing the pointer.
void CInfiniteWarStartWindow::AddStageLine(int32_t nStage, const CInfiniteWarContents::sStageInfo& kStage)
{
    auto* pLine = new cString;
    sROW kRow;
    kRow.nStage = nStage;
    kRow.pGlow = AddLineSprite(*pLine, "InfiniteMatch\\Infinite_Match_glow.tga", true, 0, 0, 652, 69);
    kRow.pGlow->SetVisible(false);
    AddLineText(*pLine, StageText("INFINITEWAR_START_WINDOW_STEP_TEXT", L"#step#", std::to_wstring(nStage)), kGrey, kGrey, kGrey,
                cText::ALIGN_CENTER, 60, 27);
    AddLineSprite(*pLine, "InfiniteMatch\\Infinite_Match_circle.tga", true, 170, 4, 62, 62);
    kRow.strPortrait = kStage.kMonster.strPortrait;
    kRow.pPortrait = AddLineSprite(*pLine, kRow.strPortrait.c_str(), false, 172, 6, 57, 57);
    kRow.pName = AddLineText(*pLine, kStage.kMonster.strName, kGrey, kGrey, kGrey, cText::ALIGN_LEFT, 244, 27);
    // pWin and pLose are set only for a positive value. For 0 no text is added, and the pointer
    // keeps whatever default sROW gives it.
    if (kStage.nWinPoint > 0)
        kRow.pWin = AddLineText(*pLine,
                                StageText("INFINITEWAR_START_WINDOW_WIN_POINT_TEXT", L"#win#", InfiniteWarPoints(kStage.nWinPoint)),
                                0.0f, 1.0f, 0.0f, cText::ALIGN_LEFT, 600, 15);
    if (kStage.nLosePoint > 0)
        kRow.pLose = AddLineText(*pLine,
                                 StageText("INFINITEWAR_START_WINDOW_LOSE_POINT_TEXT", L"#lose#", InfiniteWarPoints(kStage.nLosePoint)),
                                 1.0f, 0.0f, 0.0f, cText::ALIGN_LEFT, 600, 38);
    AddLineSprite(*pLine, "InfiniteMatch\\Infinite_Match_line.tga", true, 0, 63, 730, 7);
    // Comes after the last element has been added, so that the measured size takes in the whole
    // line.
    pLine->CalMaxSize();
    auto* pItem = new cListBoxItem;
    pItem->SetItem(pLine);
    m_pList->AddItem(pItem);
    // The map stores a copy of the row, so this must stay behind the last assignment to kRow; a
    // pointer set later would not reach HighlightNextStage.
    m_kRows[nStage] = kRow;
}

void CInfiniteWarStartWindow::HighlightNextStage()
{
    if (m_kContents == nullptr)
        return;
    // When the next stage has no row, for example before the list is filled, the glows are left as
    // they are.
    const auto itNext = m_kRows.find(m_kContents->GetNextStage());
    if (itNext == m_kRows.end())
        return;
    itNext->second.pGlow->SetVisible(true);
    // With rows 1 to 5 and next stage 3, row 3 is lit and rows 4 and 5 are darkened; the loop does
    // not visit rows 1 and 2.
    for (auto it = std::next(itNext); it != m_kRows.end(); ++it)
        it->second.pGlow->SetVisible(false);
}
