/*
 * Builds the page on which the player picks a battle type: a row of picture cells above a select
 * and a close button. Build asks the model for the types and makes a cell for each, with the type
 * number attached as user data. Picking a cell runs OnTypeSelected, which hands the type to the
 * model and enables select; OnSelect then moves the model to its next step. The model answers
 * through Notify, which shows the page at step 0 and hides it at other steps.
 */
#include "client/windows/event/battle/CBattleRegistViews.h"

#include "client/ui/cButton.h"
#include "client/ui/cGridListBox.h"
#include "client/ui/cSprite.h"
#include "client/ui/cString.h"
#include "client/windows/event/battle/BattleScreenParts.h"

namespace {

constexpr int kWidth = 1024;
constexpr char kTopPicture[] = "Battle\\BattleTypeSelect\\Battle_Mode_Top.tga";
constexpr char kGlow[] = "Battle\\BattleTypeSelect\\battle_mode_glow.tga";
constexpr char kTypePicture[] = "Battle\\BattleTypeSelect\\Battle_Mode_Team.tga";
constexpr char kSelectTexture[] = "Battle\\Common\\Common_Btn.tga";
constexpr char kCloseTexture[] = "Battle\\Common\\Close_Btn.tga";
constexpr CsPoint kPictureAt{7, 7};
constexpr CsPoint kPictureSize{303, 442};
constexpr CsPoint kCaptionAt{158, 40}; // its centre
constexpr int kButtonClick = 1;

using TypeData = CBattleTypeSelectUI::sBattleTypeData;

// The cell: the type's picture and its caption centred over it.
cString* MakeTypeLine(uint32_t nType)
{
    auto* pLine = new cString;
    auto* pPicture = new cSprite;
    pPicture->Init(nullptr, 0, 0, kPictureSize.x, kPictureSize.y, kTypePicture, false, 1.0f, 1.0f, 1.0f);
    pLine->AddSprite(pPicture, kPictureAt.x, kPictureAt.y, kPictureSize.x, kPictureSize.y)->SetDeleteControl(1);
    cText::sTEXTINFO kCaption;
    battle_screen::InitText(kCaption, battle_screen::kLabelSize,
                            nType == 1 ? "PELKO_BATTLE_REGIST_TYPE_TEAM" : "PELKO_BATTLE_TYPE_ONTHE_ANVIL");
    // The line places its elements one after the other: the caption's offset reaches back over the picture.
    const int nCaptionWidth = kCaption.GetTextWidth();
    // The x offset is 158 - 303 less half the caption's width, so a caption 100 wide gets -195.
    // The width must be measured after InitText has set the font and text.
    pLine->AddText(&kCaption, kCaptionAt.x - kPictureSize.x - nCaptionWidth / 2, kCaptionAt.y);
    return pLine;
}

} // namespace

// Gaps lie between cells, so n cells need n - 1 of them: two types take 2 * kCellWidth + kCellGap.
// Zero types would give a negative width, which is why Build skips the grid for an empty list.
// From three types on the width is fixed at kWideGrid.
int CBattleTypeSelectUI::GridWidth(int nTypes)
{
    return nTypes > 2 ? kWideGrid : (kCellWidth + kCellGap) * nTypes - kCellGap;
}

void CBattleTypeSelectUI::Build()
{
    const CsPoint kScreen = battle_screen::ScreenSize();
    // A column of fixed width, centred on the screen and as high as it: on a screen 1280 wide it
    // starts at x 128.
    InitScript(nullptr, kScreen.x / 2 - kWidth / 2, 0, kWidth, kScreen.y, false);
    AddSprite(0, 40, kWidth, 128, kTopPicture);
    std::list<uint32_t> kTypes;
    if (m_kContents != nullptr)
        m_kContents->GetBattleTypes(kTypes);
    if (!kTypes.empty())
        BuildGrid(kTypes, kScreen.y);
    m_pSelect = battle_screen::AddLabelButton(*this, 341, kScreen.y - 75, kSelectTexture,
                                              "PELKO_BATTLE_REGIST_SELECT_TYPE");
    // Stays disabled until OnTypeSelected has given the model a type.
    m_pSelect->SetEnable(false);
    m_pSelect->AddEvent(kButtonClick, this, &CBattleTypeSelectUI::OnSelect);
    m_pClose = battle_screen::AddLabelButton(*this, 521, kScreen.y - 75, kCloseTexture, "PELKO_BATTLE_REGIST_CLOSE");
    m_pClose->AddEvent(kButtonClick, this, &CBattleTypeSelectUI::OnClose);
}

void CBattleTypeSelectUI::BuildGrid(const std::list<uint32_t>& kTypes, int nHeight)
{
    const int nWidth = GridWidth(static_cast<int>(kTypes.size()));
    m_pGrid = new cGridListBox;
    m_pGrid->Init(GetRoot(), kWidth / 2 - nWidth / 2, nHeight / 2 - 228, nWidth, kCellHeight, kCellGap, kCellGap,
                  kCellWidth, kCellHeight, 0, cGridListBox::ANCHOR_TOP_LEFT, nullptr, false, 0);
    m_pGrid->SetMouseOverImg(kGlow);
    m_pGrid->SetSelectImg(kGlow);
    m_pGrid->SetHighlightBehind(false);
    m_pGrid->AddEvent(cGridListBox::EVENT_SELECT_CHANGED, this, &CBattleTypeSelectUI::OnTypeSelected);
    int nIndex = 0;
    for (const uint32_t nType : kTypes) {
        auto* pCell = new cGridListBoxItem(nIndex++, kCellWidth, kCellHeight);
        pCell->SetItem(MakeTypeLine(nType));
        // The item's index is just its place in the row; the type travels in this object, and
        // OnTypeSelected casts back to the same class.
        pCell->SetUserData(new TypeData(nType));
        m_pGrid->AddItem(pCell);
    }
    AddChildControl(m_pGrid);
}

void CBattleTypeSelectUI::Notify(const int& nNotifyID, ContentsStream& kStream)
{
    int32_t nStep = 0;
    // The stream is read for a step change alone. If the read fails, the visibility stays as it
    // was.
    if (nNotifyID == BN_STEP_CHANGED && battle_screen::ReadStep(kStream, nStep))
        SetVisible(nStep == 0);
}

void CBattleTypeSelectUI::OnTypeSelected(UI::UIEventMng*, void* pArgument)
{
    const auto* pCell = static_cast<const cGridListBoxItem*>(pArgument);
    const auto* pData = pCell != nullptr ? dynamic_cast<const TypeData*>(pCell->GetUserData()) : nullptr;
    if (pData == nullptr || m_pSelect == nullptr)
        return;
    // Only the team battle is open to registration.
    if (pData->nType == 1 && m_kContents != nullptr) {
        // The type is set before the button is enabled, so OnSelect cannot advance on a first pick
        // the model has not received.
        m_kContents->SetBattleType(pData->nType);
        m_pSelect->SetEnable(true);
    } else {
        m_pSelect->SetEnable(false);
    }
}

void CBattleTypeSelectUI::OnSelect(UI::UIEventMng*, void*)
{
    if (m_kContents != nullptr)
        m_kContents->NextStep();
}

void CBattleTypeSelectUI::OnClose(UI::UIEventMng*, void*)
{
    if (m_kContents != nullptr)
        m_kContents->LeaveRegister();
}

int CBattleTypeSelectUI::CheckMouse()
{
    // Buttons come before the grid, and a click on one ends the check.
    if (battle_screen::WasClicked(m_pSelect) || battle_screen::WasClicked(m_pClose))
        return 1;
    const CUSTOMDATA* pCellData = nullptr;
    return battle_screen::CheckGrid(m_pGrid, pCellData) ? 1 : 0;
}
