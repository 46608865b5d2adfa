/*
 * Shows the chosen tamer and forwards the player's input to the content. A pick in the grid only
 * calls SelectTamer; the texts, skills, values and costumes are filled when a NOTIFY_TAMER
 * notification brings a tamer id to ShowTamer. Each frame UpdateMouse offers the cursor to one
 * control after another, Update advances the model and the voice, and the render methods draw.
 */
#include "client/lobby/CCharacterCreate.h"

#include "client/lobby/ILobbyHost.h"
#include "client/lobby/LobbyText.h"

#include "base/StringReplace.h"
#include "client/object/CsC_AvObject.h"
#include "client/shell/event/ContentsStream.h"
#include "client/ui/CCursor.h"
#include "client/ui/cButton.h"
#include "client/ui/cEditBox.h"
#include "client/ui/cGridListBox.h"
#include "client/ui/cText.h"
#include "client/world/characters/CTamer.h"

#include <iterator>

namespace {

// The value texts from left to right show these base-value kinds.
constexpr std::array<int, 4> kValueKinds = {CharacterCreateContents::BASE_KIND_E, CharacterCreateContents::BASE_KIND_D,
                                            CharacterCreateContents::BASE_KIND_A, CharacterCreateContents::BASE_KIND_B};
// FillBaseValues uses one index for this array and for the four-element m_apValueText, so a fifth
// kind would run past the end of the texts.
static_assert(kValueKinds.size() == 4, "four value texts");

} // namespace

CCharacterCreate::~CCharacterCreate()
{
    ReleaseParts();
}

void CCharacterCreate::Notify(const int& nNotifyID, ContentsStream& kStream)
{
    if (nNotifyID != CharacterCreateContents::NOTIFY_TAMER)
        return;
    int32_t nTamerID = 0;
    kStream.ReadInt(nTamerID);
    ShowTamer(nTamerID);
}

// ---------------------------------------------------------------- a tamer

void CCharacterCreate::ShowTamer(int nTamerID)
{
    const CharacterCreateContents::sTamerEntry* pEntry =
        m_kContents != nullptr ? m_kContents->FindTamer(nTamerID) : nullptr;
    // The name text stands for the whole layout: m_pDescriptionText and m_pCreate are used below
    // without tests of their own, so they must exist whenever it does.
    if (pEntry == nullptr || m_pNameText == nullptr)
        return;
    std::wstring strName = Lobby::UIText("CHARACTER_CREATE_TAMER_SELECTED_NAME");
    ReplaceAllW(strName, L"#TargetName#", pEntry->strName);
    ReplaceAllW(strName, L"#Season#", pEntry->strSeason);
    m_pNameText->SetText(strName.c_str());
    m_pDescriptionText->SetText(pEntry->strDescription.c_str(), 450);
    // A tamer that cannot be created is still shown in full; only the create button is switched
    // off.
    m_pCreate->SetEnable(pEntry->nCreatable != 0);
    PlayVoice(pEntry->strVoice);
    FillSkills(pEntry->kSkills);
    FillBaseValues(pEntry->kBaseValues);
    FillCostumes(pEntry->nID, pEntry->kCostumes);
}

void CCharacterCreate::FillSkills(const CharacterCreateContents::SkillList& kSkills)
{
    if (m_pSkillGrid != nullptr)
        FillSkillGrid(*m_pSkillGrid, kSkills);
}

void CCharacterCreate::FillBaseValues(const std::map<int, int>& kValues)
{
    for (size_t i = 0; i < kValueKinds.size(); ++i) {
        if (m_apValueText[i] == nullptr)
            continue;
        const auto it = kValues.find(kValueKinds[i]);
        // A kind missing from the map blanks its text, otherwise the number of the tamer shown
        // before would stay. A stored 0 is still printed as a number.
        if (it == kValues.end())
            m_apValueText[i]->SetText(L"");
        else
            m_apValueText[i]->SetTextNumber(it->second);
    }
}

// ---------------------------------------------------------------- UI events

void CCharacterCreate::OnTamerPicked(UI::UIEventMng* /*pSender*/, void* pArgument)
{
    // The argument arrives as void*, so this cast relies on the grid passing a cGridListBoxItem.
    // The user data is checked at run time instead, and an item with other data is ignored.
    const auto* pItem = static_cast<const cGridListBoxItem*>(pArgument);
    const auto* pInfo = pItem != nullptr ? dynamic_cast<const sTamerInfo*>(pItem->GetUserData()) : nullptr;
    if (pInfo != nullptr && m_kContents != nullptr)
        m_kContents->SelectTamer(pInfo->nTamerID);
}

void CCharacterCreate::OnCostumeButton(UI::UIEventMng* /*pSender*/, void* pArgument)
{
    // The ids hang on the button inside the item, not on the item, whose own user data is the
    // tooltip name. Costume id 0, the take-off item, is passed on like any other.
    const auto* pElement = static_cast<const cString::sBUTTON*>(pArgument);
    const cButton* pButton = pElement != nullptr ? pElement->m_pButton : nullptr;
    const auto* pInfo = pButton != nullptr ? dynamic_cast<const sCostumeInfo*>(pButton->GetUserData()) : nullptr;
    if (pInfo != nullptr && m_kContents != nullptr)
        m_kContents->ChangeCostume(pInfo->nCostumeID);
}

void CCharacterCreate::OnArrowLeft(UI::UIEventMng* /*pSender*/, void* /*pArgument*/)
{
    if (m_pTamerGrid != nullptr)
        m_pTamerGrid->SelectPrev();
}

void CCharacterCreate::OnArrowRight(UI::UIEventMng* /*pSender*/, void* /*pArgument*/)
{
    if (m_pTamerGrid != nullptr)
        m_pTamerGrid->SelectNext();
}

void CCharacterCreate::OnCreateButton(UI::UIEventMng* /*pSender*/, void* /*pArgument*/)
{
    if (m_kContents != nullptr && m_pNameBox != nullptr)
        m_kContents->CheckTamerName(m_pNameBox->GetFullText().c_str());
}

// ---------------------------------------------------------------- frame and mouse

int CCharacterCreate::UpdateMouse()
{
    if (m_kContents == nullptr || m_pTamerGrid == nullptr)
        return 0;
    // The first control that takes the mouse ends the search with 1, so one tested later gets
    // nothing in that frame. The main part therefore takes precedence over the arrows, and the
    // arrows over the grids.
    if (UpdateMainMouse())
        return 1;
    if (Clicked(m_pArrowLeft) || Clicked(m_pArrowRight))
        return 1;
    if (g_pCursor == nullptr)
        return 0;
    const CsPoint kPos = g_pCursor->GetPos();
    if (m_pTamerGrid->IsInside(kPos)) {
        m_pTamerGrid->Update_ForMouse(kPos.x, kPos.y);
        return 1;
    }
    // FillCostumes hides this part for a tamer without costumes; without the visibility test the
    // hidden grid's area would still swallow the mouse.
    if (m_kCostumePart.IsVisible() && m_pCostumeGrid->IsInside(kPos)) {
        m_pCostumeGrid->Update_ForMouse(kPos.x, kPos.y);
        ShowCostumeTooltip();
        return 1;
    }
    if (m_pSkillGrid->IsInside(kPos)) {
        m_pSkillGrid->Update_ForMouse(kPos.x, kPos.y);
        ShowSkillTooltip(*m_pSkillGrid, 0);
        return 1;
    }
    return 0;
}

void CCharacterCreate::ShowCostumeTooltip()
{
    // UpdateMouse calls this after Update_ForMouse, so that the item under the cursor is the one
    // of this frame.
    const cGridListBoxItem* pItem = m_pCostumeGrid != nullptr ? m_pCostumeGrid->GetMouseOverItem() : nullptr;
    const auto* pName = pItem != nullptr ? dynamic_cast<const sCostumeName*>(pItem->GetUserData()) : nullptr;
    if (pName == nullptr)
        return;
    const CsPoint kAt = pItem->GetDrawnPos();
    GetLobbyHost().SetTextTooltip(kAt.x, kAt.y, kCostumeItemWidth, kCostumeItemHeight, pName->strName.c_str(),
                                   kCostumeFontSize);
}

void CCharacterCreate::Update(float fFrameTime)
{
    if (m_kContents == nullptr)
        return;
    m_kContents->UpdateTamerModel(fFrameTime);
    UpdateVoice();
}

void CCharacterCreate::RenderModel()
{
    // Drawing the model apart from RenderParts lets the flow put it over the window's own script
    // and under the parts.
    if (m_kContents != nullptr && m_kContents->GetTamerModel() != nullptr)
        m_kContents->GetTamerModel()->Render();
}

void CCharacterCreate::RenderParts()
{
    if (m_kContents == nullptr)
        return;
    m_kMain.RenderScript();
    m_kTamerPart.RenderScript();
    m_kCostumePart.RenderScript();
}

void CCharacterCreate::ReleaseParts()
{
    ReleaseMainParts();
    m_kTamerPart.DeleteScript();
    m_kCostumePart.DeleteScript();
    // The parts own these controls, so the pointers are dead once the scripts are deleted. Null
    // pointers make later calls of UpdateMouse, FillCostumes and the arrow handlers return without
    // effect.
    m_pArrowLeft = m_pArrowRight = nullptr;
    m_pTamerGrid = m_pSkillGrid = m_pCostumeGrid = nullptr;
    m_pNameText = m_pDescriptionText = nullptr;
    m_apValueText.fill(nullptr);
}
