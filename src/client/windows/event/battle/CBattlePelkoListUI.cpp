/*
 * Shows the creatures that may take part as a grid of framed pictures between two arrows. Build
 * fills the grid once from the model and stores each creature's name in its cell, where CheckMouse
 * finds it for the tooltip. The arrows go through Scroll, which keeps the first shown row in
 * m_nRow, and Notify only switches the visibility with the step.
 */
#include "client/windows/event/battle/CBattleRegistViews.h"

#include "client/ui/cButton.h"
#include "client/ui/cGridListBox.h"
#include "client/ui/cSprite.h"
#include "client/ui/cString.h"
#include "client/windows/event/battle/BattleScreenParts.h"

namespace {

constexpr CsPoint kSize{910, 272};
constexpr CsPoint kGridAt{68, 100};
// Nine columns and two rows of cells without gaps: 9 x 86 = 774 and 2 x 86 = 172, so a page holds
// 18 creatures. The two rows match kPageRows.
constexpr CsPoint kGridSize{774, 172};
constexpr int kCell = 86;
constexpr char kSelected[] = "Battle\\BattleModeSelect\\SelectedSlot_Img.tga";
constexpr char kSlotFrame[] = "Battle\\BattleModeSelect\\Slot_Bg.tga";
// Frame and picture are both centred in the 86-pixel cell: (86 - 68) / 2 = 9 and (86 - 64) / 2 =
// 11. A change of one size needs its offset changed too.
constexpr CsPoint kFrameAt{9, 9};
constexpr int kFrameSize = 68;
constexpr CsPoint kPictureAt{11, 11};
constexpr int kPictureSize = 64;
constexpr int kButtonClick = 1;

using PelkoData = CBattlePelkoListUI::sPelkoData;

// The slot frame and, over it, the creature's picture (its path used as stored).
cString* MakePelkoLine(const std::string& strPicture)
{
    // The frame has to be added first: the picture's offset subtracts the frame's width, 11 - 68 =
    // -57, which only fits when the frame stands before it in the line.
    auto* pLine = new cString;
    auto* pFrame = new cSprite;
    pFrame->Init(nullptr, 0, 0, kFrameSize, kFrameSize, kSlotFrame, false, 1.0f, 1.0f, 1.0f);
    pLine->AddSprite(pFrame, kFrameAt.x, kFrameAt.y, kFrameSize, kFrameSize)->SetDeleteControl(1);
    auto* pPicture = new cSprite;
    pPicture->Init(nullptr, 0, 0, kPictureSize, kPictureSize, strPicture.c_str(), false, 1.0f, 1.0f, 1.0f, false);
    // The line places its elements one after the other: the picture's offset reaches back over the frame.
    pLine->AddSprite(pPicture, kPictureAt.x - kFrameSize, kPictureAt.y, kPictureSize, kPictureSize)
        ->SetDeleteControl(1);
    return pLine;
}

} // namespace

void CBattlePelkoListUI::Build()
{
    const CsPoint kScreen = battle_screen::ScreenSize();
    // Centred across the screen, ending 100 pixels above the bottom: on a screen 1080 high the
    // view runs from 708 to 980.
    InitScript(nullptr, kScreen.x / 2 - 455, kScreen.y - 372, kSize.x, kSize.y, false);
    AddSprite(232, 0, 446, 118, "Battle\\BattleModeSelect\\battle_mode_Text.tga");
    cText::sTEXTINFO kHeading;
    battle_screen::InitText(kHeading, battle_screen::kLabelSize, "PELKO_BATTLE_REGIST_JOINED_PELKO",
                            cText::ALIGN_CENTER);
    AddText(&kHeading, 455, 45);
    m_pLeft = battle_screen::AddArrow(*this, 1, 154, true);
    m_pLeft->AddEvent(kButtonClick, this, &CBattlePelkoListUI::OnLeft);
    m_pRight = battle_screen::AddArrow(*this, 852, 154, false);
    m_pRight->AddEvent(kButtonClick, this, &CBattlePelkoListUI::OnRight);

    m_pGrid = new cGridListBox;
    m_pGrid->Init(GetRoot(), kGridAt.x, kGridAt.y, kGridSize.x, kGridSize.y, 0, 0, kCell, kCell, 0,
                  cGridListBox::ANCHOR_TOP_LEFT, nullptr, false, 0);
    m_pGrid->SetMouseOverImg(kSelected);
    m_pGrid->SetSelectImg(kSelected);
    m_pGrid->SetHighlightBehind(false);
    AddChildControl(m_pGrid);
    // The creatures as they are now: the list is not rebuilt when the model's list changes later.
    if (m_kContents == nullptr)
        return;
    int nIndex = 0;
    for (const auto& [nType, kPreview] : m_kContents->GetEnterablePreviews()) {
        auto* pCell = new cGridListBoxItem(nIndex++, kCell, kCell);
        pCell->SetItem(MakePelkoLine(kPreview.strPortrait));
        pCell->SetUserData(new PelkoData(nType, kPreview.strName));
        m_pGrid->AddItem(pCell);
    }
}

void CBattlePelkoListUI::Notify(const int& nNotifyID, ContentsStream& kStream)
{
    int32_t nStep = 0;
    if (nNotifyID == BN_STEP_CHANGED && battle_screen::ReadStep(kStream, nStep))
        SetVisible(nStep == 1);
}

// m_nRow follows only when the asked row exists. With 5 rows the right arrow goes 0, 2, 4; the
// next click asks for 6, which is not below 5, so the row stays 4. From row 0 the left arrow asks
// for -2 and the grid is not called at all.
void CBattlePelkoListUI::Scroll(int nDelta)
{
    if (m_pGrid == nullptr)
        return;
    const int nRow = m_nRow + nDelta;
    // The grid keeps its position for a row outside its rows; it answers how many rows it has.
    if (nRow >= 0 && nRow < m_pGrid->SetCurRow(nRow))
        m_nRow = nRow;
}

void CBattlePelkoListUI::OnLeft(UI::UIEventMng*, void*)
{
    Scroll(-kPageRows);
}

void CBattlePelkoListUI::OnRight(UI::UIEventMng*, void*)
{
    Scroll(kPageRows);
}

int CBattlePelkoListUI::CheckMouse()
{
    // A completed click on an arrow ends the pass here, before the remaining controls are asked.
    if (battle_screen::WasClicked(m_pLeft) || battle_screen::WasClicked(m_pRight))
        return 1;
    const CUSTOMDATA* pCellData = nullptr;
    if (!battle_screen::CheckGrid(m_pGrid, pCellData))
        return 0;
    const auto* pData = dynamic_cast<const PelkoData*>(pCellData);
    // A creature without a name gets no tooltip, but the grid still takes the mouse.
    if (pData != nullptr && !pData->strName.empty())
        battle_screen::ShowTextTooltip(pData->strName);
    return 1;
}
