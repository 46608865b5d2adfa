#pragma once
// What the reward board's two pages share: labels in the engine's second font, the progress text (a
// rich-text block rebuilt from a UI text), the marks drawn at many places and the hovered reward.

#include "client/ui/cSprite.h"
#include "client/ui/cText.h"
#include "client/windows/event/EventRewardIcon.h"

#include <memory>
#include <string>
#include <vector>

class cScriptUI;
class cStringList;

namespace reward_page {

constexpr int kProgressWidth = 310;
constexpr int kProgressX = 498;
constexpr int kProgressY = 169;
constexpr int kProgressGap = 2;

// The style of a page label: the engine's second font at the size and colour, centred.
void InitLabel(cText::sTEXTINFO& kInfo, int nSize, float r, float g, float b);
// The block emptied, then the text parsed into it at the page's width with the style.
void SetBlockText(cStringList& kBlock, const std::wstring& kText, cText::sTEXTINFO& kInfo);

// A mark drawn by the page at many places (no parent, unscaled, hidden by nothing); the caller deletes it.
std::unique_ptr<cSprite> MakeMark(int nWidth, int nHeight, const char* pcTexture);
// The hover frame hidden, then shown over the reward with an item under the cursor (at its position
// minus 5, page-relative in kAt), whose item tooltip is set.
void UpdateHover(const std::vector<sEVENT_REWARD_ICON>& kIcons, const cScriptUI& kPage, cSprite& kHover,
                 CsPoint& kAt);
// The mark at the page-relative point of the page at kOrigin.
void RenderMark(cSprite* pMark, const CsPoint& kOrigin, const CsPoint& kAt);

} // namespace reward_page
