// The tamer creation window's layout: the background, the main part, the costume part and the tamer
// part, the tamer grid's portraits and the costume list of a tamer.
#include "client/lobby/CCharacterCreate.h"

#include "client/lobby/ItemNameText.h"
#include "client/lobby/LobbyCamera.h"
#include "client/lobby/LobbyLayout.h"
#include "client/lobby/LobbyText.h"

#include "client/shell/ShellGlobals.h"
#include "client/ui/cButton.h"
#include "client/ui/cGridListBox.h"
#include "client/ui/cImage.h"
#include "client/ui/cString.h"

#include <cstdio>

namespace {

constexpr int kCostumePartWidth = 156;
constexpr int kCostumePartHeight = 350;
constexpr int kPortraitWidth = 85;
constexpr int kPortraitHeight = 91;
// Text i is centred on kValueX[i] and shows the base value kValueKinds[i], so both arrays must
// keep the same order and length.
constexpr std::array<int, 4> kValueX = {239, 309, 379, 449};

// Nests a button in a line and the line in a grid item. Two pieces of user data are attached
// because two readers start from different ends: OnCostumeButton gets the button and needs the
// ids, while ShowCostumeTooltip gets the item and needs the name.
cGridListBoxItem* CostumeItem(int nID, const char* szPicture, int nCostumeID, int nTamerID, std::wstring strName)
{
    auto* pButton = new cButton;
    pButton->Init(nullptr, 0, 0, CCharacterCreate::kCostumeItemWidth, CCharacterCreate::kCostumeItemHeight, szPicture,
                  false);
    pButton->SetTexToken(0, CCharacterCreate::kCostumeItemHeight);
    pButton->SetUserData(new CCharacterCreate::sCostumeInfo(nCostumeID, nTamerID));
    auto* pLine = new cString;
    pLine->AddButton(pButton, nCostumeID, 0, 0, CCharacterCreate::kCostumeItemWidth,
                     CCharacterCreate::kCostumeItemHeight);
    auto* pItem = new cGridListBoxItem(nID, CCharacterCreate::kCostumeItemWidth, CCharacterCreate::kCostumeItemHeight);
    pItem->SetItem(pLine);
    pItem->SetUserData(new CCharacterCreate::sCostumeName(std::move(strName)));
    return pItem;
}

} // namespace

void CCharacterCreate::Create()
{
    SetLobbyCamera();
    // The list has to be built before FillTamerGrid reads it through GetTamerList.
    if (m_kContents != nullptr)
        m_kContents->BuildTamerList();
    SaveMusicVolume();
    CreateBackground();
    CreateMainControls("CHARACTER_CREATE_TAMER_TITLE", "CHARACTER_CREATE_TAMER_NAME_INPUT_EMPTY_MSG");
    CreateCostumePart();
    CreateTamerPart();
    // Filling comes last because it selects a tamer, and a selection can lead through the content
    // back to ShowTamer, which writes to the controls of all the parts.
    FillTamerGrid();
}

void CCharacterCreate::CreateCostumePart()
{
    // Centred vertically: on a screen 768 high the part starts at (768 - 350) / 2 = 209.
    m_kCostumePart.InitScript(nullptr, 10, (g_nScreenHeight - kCostumePartHeight) / 2, kCostumePartWidth,
                              kCostumePartHeight, false);
    cText::sTEXTINFO kTitle = Lobby::MakeTextInfo(13, kGold[0], kGold[1], kGold[2], cText::ALIGN_CENTER);
    kTitle.SetText(Lobby::UIText("CHARACTER_CREATE_TAMER_COSTUME_LIST_TITLE"));
    m_kCostumePart.AddText(&kTitle, kCostumePartWidth / 2, 0);
    // A single column in the middle of the part: the grid is exactly one item wide, and (156 - 52)
    // / 2 gives the x of 52.
    m_pCostumeGrid = AddGrid(m_kCostumePart, 52, 30, kCostumeItemWidth, 310, 0, kCostumeItemWidth, kCostumeItemHeight,
                             nullptr, false);
    m_pCostumeGrid->AddEvent(cGridListBox::EVENT_BUTTON, this, &CCharacterCreate::OnCostumeButton);
    // Stays hidden until FillCostumes receives a tamer that has costumes.
    m_kCostumePart.SetVisible(false);
}

void CCharacterCreate::CreateTamerPart()
{
    // On a 1024 by 768 screen the part starts at x = 1024 - 530 = 494 and y = (768 - 592) / 2 =
    // 88.
    m_kTamerPart.InitScript("Lobby\\CharacterCreate\\ListBack.tga", g_nScreenWidth - kTamerPartFromRight,
                            (g_nScreenHeight - kTamerPartHeight) / 2, 512, kTamerPartHeight, false);
    // The left arrow ends at 6 + 62 = 68 and the right one starts at 450, which leaves the tamer
    // grid its span from 70 to 446. UpdateMouse tests the arrows first, so an overlap would cost
    // the grid its clicks.
    m_pArrowLeft = m_kTamerPart.AddButton(6, 128, 62, 98, 62, 0, "CommonUI\\Arrow_Left.tga", kClickSound);
    m_pArrowLeft->AddEvent(1, this, &CCharacterCreate::OnArrowLeft);
    m_pArrowRight = m_kTamerPart.AddButton(450, 128, 62, 98, 62, 0, "CommonUI\\Arrow_Right.tga", kClickSound);
    m_pArrowRight->AddEvent(1, this, &CCharacterCreate::OnArrowRight);

    // The width of 376 is four items of 94, and the height of 300 has room for three rows of 99.
    m_pTamerGrid = AddGrid(m_kTamerPart, kTamerGridX, kTamerGridY, 376, 300, 0, kTamerItemWidth, kTamerItemHeight,
                           "Lobby\\CharacterCreate\\TamerIcon_glow.tga", true);
    m_pTamerGrid->AddEvent(cGridListBox::EVENT_SELECT_CHANGED, this, &CCharacterCreate::OnTamerPicked);

    m_kTamerPart.AddSprite(6, 337, 500, 38, "Lobby\\CharacterCreate\\char_gline.tga");
    cText::sTEXTINFO kName = Lobby::MakeTextInfo(15, kTextGrey);
    // The name and description get no text here; ShowTamer sets both.
    m_pNameText = m_kTamerPart.AddText(&kName, 21, 347);
    m_kTamerPart.AddSprite(6, 375, 494, 105, "Lobby\\CharacterCreate\\TextBack_line.tga");
    cText::sTEXTINFO kDescription = Lobby::MakeTextInfo(10, kTextGrey);
    m_pDescriptionText = m_kTamerPart.AddText(&kDescription, 21, 380);

    cText::sTEXTINFO kSkillLabel = Lobby::MakeTextInfo(11, kGold[0], kGold[1], kGold[2]);
    kSkillLabel.SetText(Lobby::UIText("CHARACTER_CREATE_TAMER_HAVE_SKILL"));
    m_kTamerPart.AddText(&kSkillLabel, 25, 510);
    m_pSkillGrid = AddGrid(m_kTamerPart, 18, 536, 460, 35, 10, kSkillIconSize, kSkillIconSize, "Icon\\Mask_Over.tga",
                           false);
    m_kTamerPart.AddSprite(204, 518, 282, 50, "Lobby\\CharacterCreate\\Char_status.tga");
    // Only the green component is nonzero, so the values appear in green. One description serves
    // all four texts, which differ just in their x.
    cText::sTEXTINFO kValue = Lobby::MakeTextInfo(11, 0.0f, kTextGrey, 0.0f, cText::ALIGN_CENTER);
    for (size_t i = 0; i < kValueX.size(); ++i)
        m_apValueText[i] = m_kTamerPart.AddText(&kValue, kValueX[i], 546);
}

void CCharacterCreate::FillTamerGrid()
{
    if (m_kContents == nullptr || m_pTamerGrid == nullptr)
        return;
    int nID = 0;
    for (const CharacterCreateContents::sTamerEntry& kEntry : m_kContents->GetTamerList()) {
        // A tamer that cannot be created gets an item all the same, with its portrait dimmed to
        // 0.3 of the full colour.
        const float fShade = kEntry.nCreatable != 0 ? 1.0f : kDimmed;
        auto* pPortrait = new cImage;
        pPortrait->Init(nullptr, 0, 0, kPortraitWidth, kPortraitHeight, "Lobby\\CharacterCreate\\TamerIcon_L.tga",
                        false, fShade, fShade, fShade);
        pPortrait->SetTexToken(kPortraitWidth, kPortraitHeight);
        auto* pLine = new cString;
        // All portraits use the same texture file; the icon index tells them apart.
        cString::sIMAGE* pImage = pLine->InsertImage(pPortrait, kEntry.nIconIndex, 4, 4);
        // No pointer to the portrait is kept here, so the line is told to delete it.
        pImage->SetDeleteControl(1);
        // The item id is the position in the list, counted from 0. The tamer's own id can differ
        // from it and travels in the user data.
        auto* pItem = new cGridListBoxItem(nID++, kTamerItemWidth, kTamerItemHeight);
        pItem->SetItem(pLine);
        pItem->SetUserData(new sTamerInfo(kEntry.nID, kEntry.nCreatable));
        m_pTamerGrid->AddItem(pItem);
    }
    m_pTamerGrid->SetSelectIndex(0, true);
}

void CCharacterCreate::FillCostumes(int nTamerID, const std::vector<int>& kCostumes)
{
    if (m_pCostumeGrid == nullptr)
        return;
    // The previous tamer's items are removed before the empty check, so none of them survives in
    // the hidden grid.
    m_pCostumeGrid->RemoveAllItem();
    m_kCostumePart.SetVisible(!kCostumes.empty());
    if (kCostumes.empty())
        return;
    int nID = 0;
    for (const int nCostume : kCostumes) {
        char szPicture[64];
        // The picture follows the position in the list, not the costume id: the first costume gets
        // lobby_costume_01.tga, the tenth lobby_costume_10.tga. Reordering the list therefore
        // changes the pictures.
        std::snprintf(szPicture, sizeof(szPicture), "Lobby\\CharacterCreate\\lobby_costume_%02d.tga", nID + 1);
        m_pCostumeGrid->AddItem(
            CostumeItem(nID, szPicture, nCostume, nTamerID, GetItemNameText(static_cast<uint32_t>(nCostume))));
        ++nID;
    }
    // After the loop nID equals the number of costumes, so with three of them, ids 0 to 2, the
    // take-off item gets id 3 and stands last.
    m_pCostumeGrid->AddItem(CostumeItem(nID, "Lobby\\SelectServer\\lobby_server_refresh.tga", 0, nTamerID,
                                        Lobby::UIText("CHARACTER_CREATE_TAMER_COSTUME_UNEQUIP")));
}
