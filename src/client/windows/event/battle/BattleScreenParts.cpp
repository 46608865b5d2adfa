/*
 * Common parts for the battle screens: text styles, buttons and background bands for building a
 * screen, and cursor tests, grid lookup and tooltips for running it. The add functions place
 * controls on the owner they are given. The cursor helpers work in screen coordinates and cope
 * with a missing cursor, and the tooltip functions do nothing without a tooltip.
 */
#include "client/windows/event/battle/BattleScreenParts.h"

#include "client/shell/ShellGlobals.h"
#include "client/shell/event/ContentsStream.h"
#include "client/table/CsUITextMng.h"
#include "client/ui/CCursor.h"
#include "client/ui/CFont.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"
#include "client/ui/cGridListBox.h"
#include "client/ui/cScriptUI.h"
#include "client/windows/common/cTooltip.h"
#include "client/windows/common/cTooltipMng.h"

namespace battle_screen {

namespace {

constexpr char kTopBand[] = "Battle\\Common\\battle_bg_top.tga";
constexpr char kBottomBand[] = "Battle\\Common\\battle_bg_bot.tga";
constexpr int kBottomBandWidth = 1920;
constexpr char kArrowLeft[] = "Battle\\BattleModeSelect\\Arrow_Left.tga";
constexpr char kArrowRight[] = "Battle\\BattleModeSelect\\Arrow_Right.tga";
constexpr int kArrowWidth = 57;
constexpr int kArrowHeight = 64;
constexpr int kItemIconSize = 32;
constexpr int kTooltipWidth = 310;
constexpr int kTooltipSource = 0;
constexpr int kTooltipTextSize = 12;

cTooltip* Tooltip()
{
    return g_pTooltipMng != nullptr ? g_pTooltipMng->GetTooltip() : nullptr;
}

} // namespace

CsPoint ScreenSize()
{
    return {g_nScreenWidth, g_nScreenHeight};
}

CsPoint CursorPos()
{
    // Without a cursor the point lies just outside the screen.
    return g_pCursor != nullptr ? g_pCursor->GetPos() : CsPoint{-1, -1};
}

bool IsCursorOver(const cWindow* pControl)
{
    return pControl != nullptr && g_pCursor != nullptr && pControl->GetRect().PtInRect(CursorPos());
}

void InitText(cText::sTEXTINFO& kInfo, int nSize, const char* pcKey, uint32_t uAlign, float r, float g, float b)
{
    kInfo.Init(CFont::GetFirstFont(), nSize, r, g, b);
    kInfo.uAlign = uAlign;
    // A null key leaves the text unset, for labels whose words are filled in later.
    if (pcKey != nullptr)
        kInfo.SetText(GetUIText(pcKey));
}

cButton* AddLabelButton(cScriptUI& kOwner, int x, int y, const char* pcTexture, const char* pcKey)
{
    cButton* pButton =
        kOwner.AddButton(x, y, kButtonWidth, kButtonHeight, 0, kButtonHeight, pcTexture, UI_SOUND_NONE);
    // The result may be null, so callers have to check it before use.
    if (pButton == nullptr)
        return nullptr;
    cText::sTEXTINFO kLabel;
    InitText(kLabel, kLabelSize, pcKey, cText::ALIGN_CENTER);
    pButton->SetTextInfo(&kLabel);
    return pButton;
}

cButton* AddArrow(cScriptUI& kOwner, int x, int y, bool bLeft)
{
    return kOwner.AddButton(x, y, kArrowWidth, kArrowHeight, 0, kArrowHeight, bLeft ? kArrowLeft : kArrowRight,
                            UI_SOUND_NONE);
}

void AddBands(cScriptUI& kOwner, const CsPoint& kScreen)
{
    kOwner.AddSprite(0, 0, kScreen.x, kBandHeight, kTopBand);
    // The bottom band keeps its width of 1920 and is centred: on a screen 1280 wide it starts at
    // 640 - 960 = -320 and runs past both edges equally.
    kOwner.AddSprite(kScreen.x / 2 - kBottomBandWidth / 2, kScreen.y - kBandHeight, kBottomBandWidth, kBandHeight,
                     kBottomBand);
}

bool ReadStep(ContentsStream& kStream, int32_t& nStep)
{
    // A payload too short is left unread: the read position stays.
    const size_t nBefore = kStream.GetReadPos();
    kStream.ReadInt(nStep);
    // The read position is the only sign of success used here; nStep counts only when this returns
    // true.
    return kStream.GetReadPos() != nBefore;
}

bool CheckGrid(cGridListBox* pGrid, const CUSTOMDATA*& pData)
{
    // Cleared first, so the caller never sees data from an earlier call.
    pData = nullptr;
    if (!IsCursorOver(pGrid))
        return false;
    const CsPoint kCursor = CursorPos();
    pGrid->Update_ForMouse(kCursor.x, kCursor.y);
    if (const cGridListBoxItem* pCell = pGrid->HitTest(pGrid->ScreenToLocal(kCursor.x, kCursor.y)))
        pData = pCell->GetUserData();
    // True means only that the cursor is over the grid. Between cells pData is still null, so
    // callers must test both.
    return true;
}

void ShowItemTooltip(uint32_t nItemID)
{
    const CsPoint kCursor = CursorPos();
    if (cTooltip* pTooltip = Tooltip())
        pTooltip->SetTooltip(kCursor.x, kCursor.y, kItemIconSize, kItemIconSize, kTooltipWidth, cTooltip::KIND_ITEM,
                             static_cast<int>(nItemID), 0, kTooltipSource);
}

void ShowTextTooltip(const std::wstring& strText)
{
    const CsPoint kCursor = CursorPos();
    if (cTooltip* pTooltip = Tooltip())
        pTooltip->SetTextTooltip(kCursor.x, kCursor.y, 0, 0, strText.c_str(), kTooltipTextSize);
}

bool WasClicked(cButton* pButton)
{
    // This runs the button's mouse update and does not merely ask for a state, so a second call in
    // the same pass would update the button twice.
    return pButton != nullptr && pButton->Update_ForMouse() == kClicked;
}

} // namespace battle_screen
