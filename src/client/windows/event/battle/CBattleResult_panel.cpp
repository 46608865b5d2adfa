/*
 * Builds the outcome and reward panel as a script UI of its own, which Layout adds to the screen.
 * BuildPanel places the picture, back and title, then the list and its scroll bar, and calls
 * FillRewards, which needs m_pRewards to exist. FillRewards turns each reward line of the model
 * into a list item whose user data carries the item id for the tooltip in UpdateMouse.
 */
#include "client/windows/event/battle/CBattleResult.h"

#include "client/ui/cListBox.h"
#include "client/ui/cScrollBar.h"
#include "client/ui/cSprite.h"
#include "client/ui/cString.h"
#include "client/windows/event/battle/BattleScreenParts.h"


namespace {

constexpr CsPoint kPanelSize{323, 628};
constexpr CsPoint kListAt{47, 290};
// The height fits exactly four reward lines: 4 * 64 for the lines and 3 * 10 for the gaps between
// them make 286.
constexpr CsPoint kListSize{245, 286};
constexpr int kListGapY = 10;
constexpr int kScrollStyle = 3;
constexpr int kScrollWidth = 16;
constexpr int kScrollButtonHeight = 15;
constexpr int kWheelWidth = 224;
constexpr int kScrollRange = 4;
constexpr char kSlot[] = "Battle\\Result\\battle_result_slot.tga";
constexpr CsPoint kSlotSize{224, 64};
constexpr CsPoint kIconAt{12, 16};
constexpr int kIconSize = 32;
constexpr int kItemIconKind = 1;
constexpr CsPoint kNameAt{60, 12};

} // namespace

const char* CBattleResult::OutcomePicture(int nOutcome)
{
    // Only the sign counts: values above zero win and values below zero lose.
    if (nOutcome > 0)
        return "Battle\\Result\\batte_win.tga";
    if (nOutcome == 0)
        return "Battle\\Result\\batte_draw.tga";
    return "Battle\\Result\\batte_lose.tga";
}

void CBattleResult::BuildPanel(const CsPoint& kScreen)
{
    auto* pPanel = new cScriptUI;
    // Fixed at 100 from the left, and 93 above the vertical middle: on a screen 1080 high, (1080 -
    // 628) / 2 - 93 gives y 133.
    pPanel->InitScript(nullptr, 100, (kScreen.y - kPanelSize.y) / 2 - 93, kPanelSize.x, kPanelSize.y, false);
    // Without a model the panel falls back to the draw picture.
    m_pcOutcome = OutcomePicture(m_kContents != nullptr ? m_kContents->GetBattleOutcome() : 0);
    m_pOutcome = pPanel->AddSprite(1, 0, 321, 242, m_pcOutcome);
    // The back starts at y 186 while the outcome picture reaches down to 242, so the two overlap
    // by 56 pixels.
    pPanel->AddSprite(0, 186, 323, 442, "Battle\\Result\\battle_result_Back.tga");
    cText::sTEXTINFO kTitle;
    battle_screen::InitText(kTitle, battle_screen::kLabelSize, "PELKO_BATTLE_RESULT_REWARD_UI_TITLE");
    // 161 is the middle of the 323 wide panel; half the text width is taken off to centre the
    // title. A title 100 wide starts at 111.
    pPanel->AddText(&kTitle, 161 - kTitle.GetTextWidth() / 2, 214);

    m_pRewards = new cListBox;
    m_pRewards->Init(pPanel->GetRoot(), kListAt.x, kListAt.y, kListSize.x, kListSize.y, nullptr, false);
    m_pRewards->SetItemGap(0, kListGapY);
    m_pRewards->SetItemHeight(kLineHeight);
    pPanel->AddChildControl(m_pRewards);
    auto* pBar = new cScrollBar;
    // The bar lies inside the list at its right edge, x 245 - 16 = 229, which leaves 5 pixels
    // beside the 224 wide slot.
    pBar->Init(kScrollStyle, m_pRewards, kListSize.x - kScrollWidth, 0, kScrollWidth, kListSize.y, kScrollWidth,
               kScrollButtonHeight, 0, 0, kWheelWidth, kListSize.y, kScrollRange, false);
    pBar->ChangeGBImg("Item_Make\\Make_WheelBar_Bag_Mid.tga", false);
    m_pRewards->AddScrollBar(pBar);
    FillRewards();
    AddChildScriptUI(pPanel);
}

void CBattleResult::FillRewards()
{
    if (m_kContents == nullptr)
        return;
    for (const CBattleSystemContents::sRewardLine& kReward : m_kContents->GetRewardLines()) {
        auto* pLine = new cString;
        // The line places its elements one after the other: each offset reaches back to the slot's origin.
        auto* pSlot = new cSprite;
        pSlot->Init(nullptr, 0, 0, kSlotSize.x, kSlotSize.y, kSlot, false, 1.0f, 1.0f, 1.0f);
        pLine->AddSprite(pSlot, 0, 0, kSlotSize.x, kSlotSize.y)->SetDeleteControl(1);
        // The running position counts element widths, not offsets. After the slot it is 224, so
        // the offset 12 - 224 = -212 puts the icon at 12. After the icon it is 256, so the name's
        // offset of -196 puts it at 60.
        pLine->AddIcon(kIconSize, kIconSize, kItemIconKind, static_cast<int>(kReward.nItemID),
                       static_cast<int>(kReward.nCount), kIconAt.x - kSlotSize.x, kIconAt.y);
        cText::sTEXTINFO kName;
        battle_screen::InitText(kName, 11, nullptr, cText::ALIGN_LEFT, 0.98f, 0.98f, 0.98f);
        // Added empty, then given the name wrapped: the same text again would not be drawn anew.
        if (cString::sTEXT* pName = pLine->AddText(&kName, kNameAt.x - kSlotSize.x - kIconSize, kNameAt.y))
            pName->SetTextWidth(kReward.strItemName.c_str(), kNameWidth);
        auto* pItem = new cListBoxItem;
        pItem->SetItem(pLine);
        pItem->SetUserData(new sRewardItemData(kReward.nItemID));
        m_pRewards->AddItem(pItem);
    }
}
