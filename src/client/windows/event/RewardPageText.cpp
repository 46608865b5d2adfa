/*
 * Shared building blocks for the pages of the reward board. UpdateHover decides each time whether
 * the hover frame is visible and where it belongs; RenderMark then draws a visible mark at such a
 * point.
 */
#include "client/windows/event/RewardPageText.h"

#include "client/ui/CCursor.h"
#include "client/ui/CFont.h"
#include "client/ui/cScriptUI.h"
#include "client/ui/cSprite.h"
#include "client/ui/cStringList.h"
#include "client/ui/cStringParser.h"
#include "client/windows/OwnedControls.h"

namespace reward_page {

void InitLabel(cText::sTEXTINFO& kInfo, int nSize, float r, float g, float b)
{
    kInfo.Init(CFont::GetSecondFont(), nSize, r, g, b);
    kInfo.uAlign = cText::ALIGN_CENTER;
}

void SetBlockText(cStringList& kBlock, const std::wstring& kText, cText::sTEXTINFO& kInfo)
{
    // The parser adds to the list, so old lines would stay above the new text without this.
    kBlock.Delete();
    if (g_pStringParser != nullptr)
        g_pStringParser->AddStringList(&kBlock, kProgressWidth, kText.c_str(), &kInfo);
}

std::unique_ptr<cSprite> MakeMark(int nWidth, int nHeight, const char* pcTexture)
{
    return MakeOwnedSprite(nullptr, 0, 0, nWidth, nHeight, pcTexture);
}

void UpdateHover(const std::vector<sEVENT_REWARD_ICON>& kIcons, const cScriptUI& kPage, cSprite& kHover,
                 CsPoint& kAt)
{
    constexpr int kFrameInset = 5;
    // Hidden first, so that the early returns below leave no frame over a reward the cursor has
    // left.
    kHover.SetVisible(false);
    if (g_pCursor == nullptr)
        return;
    const CsPoint kLocal = kPage.MousePosToWindowPos(g_pCursor->GetPos().x, g_pCursor->GetPos().y);
    const sEVENT_REWARD_ICON* pIcon = event_icons::FindIcon(kIcons, kLocal, true);
    if (pIcon == nullptr)
        return;
    // The frame starts 5 pixels up and left of the icon: an icon at (100, 60) puts it at (95, 55).
    kAt = {pIcon->x - kFrameInset, pIcon->y - kFrameInset};
    kHover.SetVisible(true);
    event_icons::ShowItemTooltip(*pIcon, kPage.GetRootClient());
}

void RenderMark(cSprite* pMark, const CsPoint& kOrigin, const CsPoint& kAt)
{
    if (pMark != nullptr && pMark->IsVisible())
        pMark->RenderAt(kOrigin.x + kAt.x, kOrigin.y + kAt.y);
}

} // namespace reward_page
