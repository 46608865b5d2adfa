/*
 * Turns picks in the partner and evolution grids into what the window shows, and runs its frame,
 * mouse handling and release. A partner pick refills the evolution grid, plays the voice and sets
 * the Create button. A form pick only tells the contents; name, attribute and skills are written
 * when NOTIFY_PARTNER reaches Notify, which calls ShowEvolution. Grid items carry just ids, and
 * the handlers look up the entry in the contents or pass the ids on to it.
 */
#include "client/lobby/CPelkoCreate.h"

#include "client/lobby/ILobbyHost.h"
#include "client/lobby/LobbyText.h"

#include "base/StringReplace.h"
#include "client/shell/event/ContentsStream.h"
#include "client/ui/CCursor.h"
#include "client/ui/cButton.h"
#include "client/ui/cEditBox.h"
#include "client/ui/cGridListBox.h"
#include "client/ui/cImage.h"
#include "client/ui/cText.h"

CPelkoCreate::~CPelkoCreate()
{
    ReleaseParts();
}

void CPelkoCreate::Notify(const int& nNotifyID, ContentsStream& kStream)
{
    if (nNotifyID != CharacterCreateContents::NOTIFY_PARTNER)
        return;
    int32_t nPartnerID = 0;
    int32_t nCreatureID = 0;
    // The stream is read by position: partner id first, creature id second. Swapping the reads
    // would look up the wrong pair.
    kStream.ReadInt(nPartnerID);
    kStream.ReadInt(nCreatureID);
    ShowEvolution(nPartnerID, nCreatureID);
}

// ---------------------------------------------------------------- picking and showing

void CPelkoCreate::OnPartnerPicked(UI::UIEventMng* /*pSender*/, void* pArgument)
{
    const auto* pItem = static_cast<const cGridListBoxItem*>(pArgument);
    // The cast gives null for user data of another type. Each missing link in this chain ends as a
    // null pEntry, so the single test below covers a null item, foreign data, an unbound window
    // and an unknown partner.
    const auto* pInfo = pItem != nullptr ? dynamic_cast<const sPelkoInfo*>(pItem->GetUserData()) : nullptr;
    const CharacterCreateContents::sPartnerEntry* pEntry =
        pInfo != nullptr && m_kContents != nullptr ? m_kContents->FindPartner(pInfo->nPartnerID) : nullptr;
    if (pEntry == nullptr || m_pDescriptionText == nullptr)
        return;
    FillEvolutions(*pEntry);
    PlayVoice(pEntry->strVoice);
    m_pDescriptionText->SetText(pEntry->strDescription.c_str(), 450);
    // A partner that cannot be created can still be viewed; only the Create button is disabled.
    m_pCreate->SetEnable(pEntry->nCreatable != 0);
}

void CPelkoCreate::OnEvolutionPicked(UI::UIEventMng* /*pSender*/, void* pArgument)
{
    const auto* pItem = static_cast<const cGridListBoxItem*>(pArgument);
    const auto* pInfo = pItem != nullptr ? dynamic_cast<const sEvolutionInfo*>(pItem->GetUserData()) : nullptr;
    // Nothing on screen is changed here; the texts follow with the notification.
    if (pInfo != nullptr && m_kContents != nullptr)
        m_kContents->SelectPartner(pInfo->nPartnerID, pInfo->nCreatureID);
}

void CPelkoCreate::ShowEvolution(int nPartnerID, int nCreatureID)
{
    const CharacterCreateContents::sEvolutionEntry* pForm =
        m_kContents != nullptr ? m_kContents->FindEvolution(nPartnerID, nCreatureID) : nullptr;
    // For an unknown pair the details of the form shown before stay as they are.
    if (pForm == nullptr || m_pNameText == nullptr)
        return;
    std::wstring strName = Lobby::UIText("CHARACTER_CREATE_PELKO_SELECTED_NAME");
    ReplaceAllW(strName, L"#TargetName#", pForm->strName);
    ReplaceAllW(strName, L"#EvolType#", pForm->strEvolutionTypeName);
    m_pNameText->SetText(strName.c_str());
    // Attributes are shifted down by one: attribute 1 selects state 0, attribute 3 state 2.
    m_pAttributeIcon->SetState(pForm->nAttribute - 1);
    m_pAttributeText->SetText(pForm->strAttributeName.c_str());
    FillSkills(pForm->kSkills);
}

void CPelkoCreate::FillSkills(const CharacterCreateContents::SkillList& kSkills)
{
    if (m_pSkillGrid != nullptr)
        FillSkillGrid(*m_pSkillGrid, kSkills);
}

void CPelkoCreate::OnCreateButton(UI::UIEventMng* /*pSender*/, void* /*pArgument*/)
{
    if (m_kContents != nullptr && m_pNameBox != nullptr)
        m_kContents->CreateCharacter(m_pNameBox->GetFullText().c_str());
}

// ---------------------------------------------------------------- frame and mouse

int CPelkoCreate::UpdateMouse()
{
    // The partner grid stands for all three grids: CreatePartnerPart makes them together and
    // ReleaseParts clears them together, so the other two are used below without a test.
    if (m_kContents == nullptr || m_pPartnerGrid == nullptr)
        return 0;
    // The main part goes first. When it takes the mouse, the grids are not updated and no tooltip
    // is set in this frame.
    if (UpdateMainMouse())
        return 1;
    if (g_pCursor == nullptr)
        return 0;
    const CsPoint kPos = g_pCursor->GetPos();
    // The first grid that holds the cursor takes the mouse, even when no item lies under it.
    if (m_pPartnerGrid->IsInside(kPos)) {
        m_pPartnerGrid->Update_ForMouse(kPos.x, kPos.y);
        return 1;
    }
    if (m_pEvolutionGrid->IsInside(kPos)) {
        m_pEvolutionGrid->Update_ForMouse(kPos.x, kPos.y);
        // ShowFormTooltip asks the grid for the hovered item, so the grid must get the cursor
        // position first.
        ShowFormTooltip();
        return 1;
    }
    if (m_pSkillGrid->IsInside(kPos)) {
        m_pSkillGrid->Update_ForMouse(kPos.x, kPos.y);
        ShowSkillTooltip(*m_pSkillGrid, 1);
        return 1;
    }
    return 0;
}

void CPelkoCreate::ShowFormTooltip()
{
    const cGridListBoxItem* pItem = m_pEvolutionGrid != nullptr ? m_pEvolutionGrid->GetMouseOverItem() : nullptr;
    const auto* pInfo = pItem != nullptr ? dynamic_cast<const sEvolutionInfo*>(pItem->GetUserData()) : nullptr;
    if (pInfo == nullptr)
        return;
    // The tooltip is given the item's own drawn position and size, not the cursor position.
    const CsPoint kAt = pItem->GetDrawnPos();
    GetLobbyHost().SetTooltip(kAt.x, kAt.y, kEvolutionItemSize, kEvolutionItemSize, kTooltipWidth, kFormTooltipKind,
                               pInfo->nPartnerID, pInfo->nCreatureID, 0);
}

void CPelkoCreate::Update(float fFrameTime)
{
    if (m_kContents == nullptr)
        return;
    UpdateScript(fFrameTime);
    m_kMain.UpdateScript(fFrameTime);
    m_kPartnerPart.UpdateScript(fFrameTime);
    m_kContents->UpdatePartnerModel(fFrameTime);
    UpdateVoice();
}

void CPelkoCreate::RenderModel()
{
    if (m_kContents != nullptr)
        m_kContents->RenderPartnerModel();
}

void CPelkoCreate::RenderParts()
{
    if (m_kContents == nullptr)
        return;
    m_kMain.RenderScript();
    m_kPartnerPart.RenderScript();
}

void CPelkoCreate::ReleaseParts()
{
    ReleaseMainParts();
    m_kPartnerPart.DeleteScript();
    // These point to controls of the part deleted above. Setting them to null makes UpdateMouse,
    // ShowEvolution and the partner pick return early.
    m_pPartnerGrid = m_pEvolutionGrid = m_pSkillGrid = nullptr;
    m_pNameText = m_pDescriptionText = m_pAttributeText = nullptr;
    m_pAttributeIcon = nullptr;
}
