// The partner creation window's layout: the background, the main part and the partner part, the
// partner grid's portraits and a partner's evolution forms.
#include "client/lobby/CPelkoCreate.h"

#include "client/lobby/LobbyCamera.h"
#include "client/lobby/LobbyLayout.h"
#include "client/lobby/LobbyText.h"

#include "client/shell/ShellGlobals.h"
#include "client/ui/cButton.h"
#include "client/ui/cGridListBox.h"
#include "client/ui/cImage.h"
#include "client/ui/cScrollBar.h"
#include "client/ui/cSprite.h"
#include "client/ui/cString.h"

namespace {

// Three rows of 72 (216) fit into the height of 220, and six columns (432) into the 444 pixels
// left of the scroll bar.
constexpr int kPartnerGridWidth = 460;
constexpr int kPartnerGridHeight = 220;
constexpr int kScrollBarWidth = 16;

cText::sTEXTINFO GoldLabel(const char* szKey)
{
    cText::sTEXTINFO kInfo = Lobby::MakeTextInfo(11, CharacterCreateWindow::kGold[0], CharacterCreateWindow::kGold[1],
                                                 CharacterCreateWindow::kGold[2]);
    kInfo.SetText(Lobby::UIText(szKey));
    return kInfo;
}

} // namespace

void CPelkoCreate::Create()
{
    SetLobbyCamera();
    // Has to come before FillPartnerGrid, which makes one item for each entry of this list.
    if (m_kContents != nullptr)
        m_kContents->BuildPartnerList();
    CreateBackground();
    SaveMusicVolume();
    CreateMainControls("CHARACTER_CREATE_PELKO_TITLE", "CHARACTER_CREATE_PELKO_NAME_INPUT_EMPTY_MSG");
    // The part is built before it is filled, because picking a partner writes to its description
    // text and evolution grid as well as to the Create button.
    CreatePartnerPart();
    FillPartnerGrid();
}

void CPelkoCreate::CreatePartnerPart()
{
    // On 1024 x 768 the part stands at (494, 88). It is 512 wide and placed 530 from the right,
    // which leaves 18 pixels at the right edge and centres it vertically.
    m_kPartnerPart.InitScript("Lobby\\CharacterCreate\\ListBack.tga", g_nScreenWidth - kPartnerPartFromRight,
                              (g_nScreenHeight - kPartnerPartHeight) / 2, 512, kPartnerPartHeight, false);
    m_pPartnerGrid = AddGrid(m_kPartnerPart, 30, 30, kPartnerGridWidth, kPartnerGridHeight, 0, kPartnerItemSize,
                             kPartnerItemSize, "Lobby\\CharacterCreate\\pelko_glow.tga", true);
    // Attached while the grid is still empty, so that the first selection made by FillPartnerGrid
    // can already reach the handler.
    m_pPartnerGrid->AddEvent(cGridListBox::EVENT_SELECT_CHANGED, this, &CPelkoCreate::OnPartnerPicked);
    auto* pBar = new cScrollBar;
    // The bar belongs to the grid and takes its last 16 pixels, from x 444. The row count 220 / 72
    // is an integer division and gives 3, so a change of the item size carries through.
    pBar->Init(0, m_pPartnerGrid, kPartnerGridWidth - kScrollBarWidth, 0, kScrollBarWidth, kPartnerGridHeight,
               kScrollBarWidth, kScrollBarWidth, 0, 0, kPartnerGridWidth, kPartnerGridHeight,
               kPartnerGridHeight / kPartnerItemSize, false);
    m_pPartnerGrid->AddScrollBar(pBar);

    m_kPartnerPart.AddSprite(6, 266, 500, 38, "Lobby\\CharacterCreate\\char_gline.tga");
    cText::sTEXTINFO kName = Lobby::MakeTextInfo(15, 0.0f, kTextGrey, 0.0f);
    m_pNameText = m_kPartnerPart.AddText(&kName, 21, 276);
    m_pAttributeIcon = new cImage;
    m_pAttributeIcon->Init(m_kPartnerPart.GetRoot(), 450, 267, kAttributeIconSize, kAttributeIconSize,
                           "CommonUI\\Pelko_Attributetype.tga", false, 1.0f, 1.0f, 1.0f);
    // One cell is as large as the control, 36 x 36; ShowEvolution chooses the state.
    m_pAttributeIcon->SetTexToken(kAttributeIconSize, kAttributeIconSize);
    m_kPartnerPart.AddChildControl(m_pAttributeIcon);
    cText::sTEXTINFO kAttribute = Lobby::MakeTextInfo(12, 247.0f / 255.0f, 211.0f / 255.0f, 0.6f,
                                                      cText::ALIGN_RIGHT | cText::ALIGN_VCENTER);
    // Right-aligned at 440, so longer names grow to the left and keep 10 pixels clear of the icon
    // at 450.
    m_pAttributeText = m_kPartnerPart.AddText(&kAttribute, 440, 287);
    m_kPartnerPart.AddSprite(6, 304, 494, 105, "Lobby\\CharacterCreate\\TextBack_line.tga");
    cText::sTEXTINFO kDescription = Lobby::MakeTextInfo(10, kTextGrey);
    m_pDescriptionText = m_kPartnerPart.AddText(&kDescription, 21, 309);

    cText::sTEXTINFO kEvolutionLabel = GoldLabel("CHARACTER_CREATE_PELKO_EVOLUTION_INFO");
    m_kPartnerPart.AddText(&kEvolutionLabel, 24, 413);
    m_pEvolutionGrid = AddGrid(m_kPartnerPart, 21, 438, 460, 45, 10, kEvolutionItemSize, kEvolutionItemSize,
                               "Icon\\Mask_Over.tga", true);
    m_pEvolutionGrid->AddEvent(cGridListBox::EVENT_SELECT_CHANGED, this, &CPelkoCreate::OnEvolutionPicked);
    cText::sTEXTINFO kSkillLabel = GoldLabel("CHARACTER_CREATE_PELKO_HAVE_SKILL");
    m_kPartnerPart.AddText(&kSkillLabel, 24, 511);
    // No selection handler is attached here: skills are only hovered for their tooltip, which
    // UpdateMouse shows.
    m_pSkillGrid = AddGrid(m_kPartnerPart, 21, 536, 460, 35, 10, kSkillIconSize, kSkillIconSize, "Icon\\Mask_Over.tga",
                           false);
}

// Each portrait is wrapped in a line and the line in an item, which carries the partner's id for
// OnPartnerPicked.
void CPelkoCreate::FillPartnerGrid()
{
    if (m_kContents == nullptr || m_pPartnerGrid == nullptr)
        return;
    // A running item number from 0, separate from the partner id kEntry.nID that the pick handler
    // reads from the user data.
    int nID = 0;
    for (const CharacterCreateContents::sPartnerEntry& kEntry : m_kContents->GetPartnerList()) {
        // Partners that cannot be created stay in the grid and can be picked, but their portrait
        // is drawn at 0.3 brightness.
        const float fShade = kEntry.nCreatable != 0 ? 1.0f : kDimmed;
        auto* pPortrait = new cSprite;
        pPortrait->Init(nullptr, 0, 0, kPortraitSize, kPortraitSize, kEntry.strPortrait.c_str(), false, fShade, fShade,
                        fShade);
        auto* pLine = new cString;
        // An offset of 4 centres the portrait in its cell: (72 - 64) / 2.
        cString::sSPRITE* pSprite = pLine->AddSprite(pPortrait, 4, 4);
        // No pointer to the portrait is kept here, so its release is left to the line through this
        // flag.
        pSprite->SetDeleteControl(1);
        auto* pItem = new cGridListBoxItem(nID++, kPartnerItemSize, kPartnerItemSize);
        pItem->SetItem(pLine);
        // The type has to be sPelkoInfo, since OnPartnerPicked casts to it and ignores an item
        // with other data.
        pItem->SetUserData(new sPelkoInfo(kEntry.nID, kEntry.nCreatable));
        m_pPartnerGrid->AddItem(pItem);
    }
    // Selected only after all items are in. When the grid reports the change, OnPartnerPicked
    // fills the evolution grid, whose own first selection leads on to SelectPartner.
    m_pPartnerGrid->SetSelectIndex(0, true);
}

void CPelkoCreate::FillEvolutions(const CharacterCreateContents::sPartnerEntry& kEntry)
{
    if (m_pEvolutionGrid == nullptr)
        return;
    // The grid is reused for every partner, so the former partner's forms must go first or the new
    // ones would be added behind them.
    m_pEvolutionGrid->RemoveAllItem();
    int nID = 0;
    for (const CharacterCreateContents::sEvolutionEntry& kForm : kEntry.kEvolutions) {
        auto* pBack = new cSprite;
        pBack->Init(nullptr, 0, 0, kEvolutionItemSize, kEvolutionItemSize, "Lobby\\CharacterCreate\\Evol_IconBG.tga",
                    false, 1.0f, 1.0f, 1.0f);
        auto* pIcon = new cImage;
        pIcon->Init(nullptr, 0, 0, kEvolutionIconSize, kEvolutionIconSize, kForm.strEvolutionIcon.c_str(), false, 1.0f,
                    1.0f, 1.0f);
        pIcon->SetTexToken(kEvolutionIconSize, kEvolutionIconSize);
        auto* pLine = new cString;
        // The background goes into the line before the icon, and both are flagged in the same way
        // as the portraits, as no pointer to them is kept here.
        pLine->AddSprite(pBack, 0, 0)->SetDeleteControl(1);
        pLine->InsertImage(pIcon, 0, 0, 0)->SetDeleteControl(1);
        auto* pItem = new cGridListBoxItem(nID++, kEvolutionItemSize, kEvolutionItemSize);
        pItem->SetItem(pLine);
        // Both ids are stored because a form is looked up by the pair of partner and creature.
        pItem->SetUserData(new sEvolutionInfo(kEntry.nID, kForm.nCreatureID));
        m_pEvolutionGrid->AddItem(pItem);
    }
    // Starts with the first form, so that a newly picked partner does not keep showing the details
    // of the previous one.
    m_pEvolutionGrid->SetSelectIndex(0, true);
}
