// The skill tab: basic, active and passive tamer skills, their use, drag and deletion.
#include "client/windows/character/cTamerStatus.h"

#include "client/shell/IMessageBoxes.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/table/CsSkillMng.h"
#include "client/table/CsSkillMng_records.h"
#include "client/ui/CCursor.h"
#include "client/ui/cButton.h"
#include "client/ui/cIcon.h"
#include "client/ui/cSprite.h"
#include "client/ui/cText.h"
#include "client/windows/character/CharacterRecords.h"
#include "client/windows/common/cTooltip.h"
#include "client/world/characters/CTamerUser.h"
#include "client/world/skills/cSkillList.h"

#include <array>

namespace {

constexpr char kBackground[] = "TamerStatus\\Skill_Win.tga";
constexpr char kDeleteButton[] = "System\\Ch_SkillDel.tga";
constexpr int kDeleteSize = 13;
constexpr float kPieRadius = 16.0f;
constexpr int kTooltipSkillWidth = 360;
// Basic skills whose code lies here (modulo 1,000,000) are shown elsewhere, not on this tab.
constexpr int32_t kHiddenCodeFirst = 3001;
constexpr int32_t kHiddenCodeLast = 3099;
constexpr int32_t kCodeModulo = 1000000;

constexpr CsRect kBasicRects[cTamerStatus::kBasicSkills] = {
    {42, 90, 74, 122},   {89, 90, 121, 122},   {136, 90, 168, 122},   {183, 90, 215, 122},
    {42, 136, 74, 168},  {89, 136, 121, 168},  {136, 136, 168, 168},  {183, 136, 215, 168},
};
constexpr int kGroupX[cTamerStatus::kGroupSkills] = {42, 89, 136, 183};
constexpr int kActiveY = 220;
constexpr int kPassiveY = 345;

cSkillList* PlayerSkills()
{
    // Looked up anew on each call instead of being kept, so a change of tamer needs no notice
    // here. Null without a player tamer, which callers have to test.
    CTamerUser* pTamer = GetPlayerTamerUser();
    return pTamer != nullptr ? pTamer->GetSkillList() : nullptr;
}

bool IsBasic(const cSkillList::sSKILL& kSkill)
{
    return kSkill.pSkill != nullptr && kSkill.pSkill->nRangeMode == 0;
}

bool IsTamerSkillRecord(const cSkillList::sSKILL& kSkill)
{
    return g_pSkillMng != nullptr && kSkill.pSkill != nullptr && g_pSkillMng->IsTamerSkill(kSkill.pSkill->nCode);
}

} // namespace

bool cTamerStatus::IsShownBasicSkill(int32_t nSkillCode)
{
    // Both ends of the range are hidden. Code 8003050 leaves 3050 and is hidden; 8003100 leaves
    // 3100 and is shown.
    const int32_t nRest = nSkillCode % kCodeModulo;
    return nRest < kHiddenCodeFirst || nRest > kHiddenCodeLast;
}

void cTamerStatus::CreateSkillTab()
{
    for (int i = 0; i < kBasicSkills; ++i) {
        // The cast assigns only the rectangle part of the slot, so the mouse state has to be set
        // on its own in the next line.
        static_cast<CsRect&>(m_akBasic[static_cast<size_t>(i)]) = kBasicRects[i];
        m_akBasic[static_cast<size_t>(i)].nState = SlotMouseState::NONE;
    }
    for (int n = 0; n < kGroupSkills; ++n) {
        m_akActive[static_cast<size_t>(n)].SetPosSize(kGroupX[n], kActiveY, kSlotSize, kSlotSize);
        m_akActive[static_cast<size_t>(n)].nState = SlotMouseState::NONE;
        m_akPassive[static_cast<size_t>(n)].SetPosSize(kGroupX[n], kPassiveY, kSlotSize, kSlotSize);
        m_akPassive[static_cast<size_t>(n)].nState = SlotMouseState::NONE;
    }
    m_kSkillTexts.push_back(NewText(50, 61, TranslateKorToEng(L"기본 스킬"), 9, cText::ALIGN_CENTER));
    m_kSkillTexts.push_back(NewText(50, 191, TranslateKorToEng(L"엑티브 스킬"), 9, cText::ALIGN_CENTER));
    m_kSkillTexts.push_back(NewText(50, 317, TranslateKorToEng(L"패시브 스킬"), 9, cText::ALIGN_CENTER));
    m_pSkillBack = NewSprite(0, 0, kWidth, kBackHeight, kBackground);
    for (int n = 0; n < kGroupSkills; ++n) {
        const sSLOT_RECT& kSlot = m_akActive[static_cast<size_t>(n)];
        // Placed from the active slot above it: slot 0 at (42, 220) gives a button at (52, 258), 6
        // pixels below the slot's lower edge at 252. The slots must therefore have their places
        // before this loop.
        m_apSkillDelete[static_cast<size_t>(n)] =
            NewButton(kSlot.left + 10, kSlot.top + 38, kDeleteSize, kDeleteSize, kDeleteButton, 0, kDeleteSize);
    }
}

// Recognises a slot by its address, so callers must pass the member itself, never a copy. Basic
// slot i stands for list entry i directly: when that entry is not basic or is hidden, the slot
// stays empty and later skills do not move up. Active and passive slots instead ask the list for
// the n-th skill of their group.
int cTamerStatus::SkillIndexOf(const sSLOT_RECT* pSlot) const
{
    const cSkillList* pList = PlayerSkills();
    if (pList == nullptr || pSlot == nullptr)
        return -1;
    for (int i = 0; i < kBasicSkills; ++i) {
        if (pSlot != &m_akBasic[static_cast<size_t>(i)])
            continue;
        const cSkillList::sSKILL* pSkill = pList->GetSkill(i);
        return pSkill != nullptr && IsBasic(*pSkill) && IsShownBasicSkill(pSkill->pSkill->nCode) ? i : -1;
    }
    for (int n = 0; n < kGroupSkills; ++n) {
        if (pSlot == &m_akActive[static_cast<size_t>(n)])
            return pList->FindActiveIndex(n);
        if (pSlot == &m_akPassive[static_cast<size_t>(n)])
            return pList->FindPassiveIndex(n);
    }
    return -1;
}

void cTamerStatus::RenderSkillTab()
{
    if (m_pSkillBack != nullptr)
        m_pSkillBack->Render();
    cSkillList* pList = PlayerSkills();
    const auto RenderSlot = [this, pList](sSLOT_RECT& kSlot) {
        const CsPoint kAt = ScreenOf(kSlot);
        const int nIndex = SkillIndexOf(&kSlot);
        const cSkillList::sSKILL* pSkill = pList != nullptr ? pList->GetSkill(nIndex) : nullptr;
        if (pSkill != nullptr && g_pIcon != nullptr) {
            g_pIcon->RenderSkill(pSkill->pSkill, kAt.x, kAt.y);
            // The pie gets the time left and the full length. A cooldown of 10 started at 100 has
            // 10 - (103 - 100) = 7 left at time 103.
            if (pSkill->IsCooling(g_dGameTime))
                g_pIcon->RenderCoolPie(kAt.x, kAt.y, kPieRadius, pSkill->dCoolLength - (g_dGameTime - pSkill->dCoolStart),
                                       pSkill->dCoolLength);
        }
        // After the icon, so that the mask lies over it. It also runs for empty slots, whose hover
        // would otherwise never be cleared.
        RenderSlotState(kSlot, kAt);
    };
    for (sSLOT_RECT& kSlot : m_akBasic)
        RenderSlot(kSlot);
    for (sSLOT_RECT& kSlot : m_akActive)
        RenderSlot(kSlot);
    for (sSLOT_RECT& kSlot : m_akPassive)
        RenderSlot(kSlot);
    for (int n = 0; n < kGroupSkills; ++n) {
        const cSkillList::sSKILL* pSkill = pList != nullptr ? pList->FindActive(n) : nullptr;
        cButton* pDelete = m_apSkillDelete[static_cast<size_t>(n)];
        // MouseSkillTab makes the same test, so a button that is not drawn does not take clicks
        // either. Change the two together.
        if (pDelete != nullptr && pSkill != nullptr && CharacterRecords::IsDeletableSkill(*pSkill))
            pDelete->Render();
    }
    for (cText* pText : m_kSkillTexts)
        pText->Render();
}

bool cTamerStatus::MouseSkillTab(int nCursor)
{
    cSkillList* pList = PlayerSkills();
    for (int n = 0; n < kGroupSkills; ++n) {
        const cSkillList::sSKILL* pSkill = pList != nullptr ? pList->FindActive(n) : nullptr;
        cButton* pDelete = m_apSkillDelete[static_cast<size_t>(n)];
        if (pDelete == nullptr || pSkill == nullptr || !CharacterRecords::IsDeletableSkill(*pSkill))
            continue;
        const int nButton = pDelete->Update_ForMouse();
        if (nButton == 4) {
            DeleteSkill(n);
            return true;
        }
        // Any other reaction of the button also takes the mouse, which keeps the slots and the
        // title bar from seeing it.
        if (nButton != 0)
            return true;
    }

    const CsPoint kPoint = WindowPoint();
    // With the button still held, false picks a pressed slot the pointer has already left: this is
    // where a drag starts. It comes before Apply, which works on the states of the same slots.
    if (nCursor == CCursor::PRIMARY_HELD)
        SkillButtonUp(SlotMouseState::LEFT_PRESSED, false, kPoint);

    // The basic slots the rule moves: empty ones and those whose skill is no tamer skill of the table.
    std::array<sSLOT_RECT*, kBasicSkills + 2 * kGroupSkills> apSlots{};
    // Counts the entries really filled, at most 8 + 4 + 4 = 16. The span and the tooltip loop
    // below stop there, because the rest of the array is null.
    size_t nSlots = 0;
    for (int i = 0; i < kBasicSkills; ++i) {
        const cSkillList::sSKILL* pSkill = pList != nullptr ? pList->GetSkill(SkillIndexOf(&m_akBasic[static_cast<size_t>(i)])) : nullptr;
        // A basic slot left out here gets neither a mouse state from Apply nor a tooltip from the
        // loop below.
        if (pSkill == nullptr || !IsTamerSkillRecord(*pSkill))
            apSlots[nSlots++] = &m_akBasic[static_cast<size_t>(i)];
    }
    for (sSLOT_RECT& kSlot : m_akActive)
        apSlots[nSlots++] = &kSlot;
    for (sSLOT_RECT& kSlot : m_akPassive)
        apSlots[nSlots++] = &kSlot;
    sSLOT_RULE kRule;
    kRule.bReleaseIsIdle = true;
    const bool bTaken = SlotMouseState::Apply(nCursor, kPoint, std::span(apSlots.data(), nSlots), kRule);

    for (size_t n = 0; n < nSlots; ++n) {
        const int nIndex = SkillIndexOf(apSlots[n]);
        if (nIndex < 0 || !apSlots[n]->PtInRect(kPoint))
            continue;
        // One tooltip is enough, so the first slot under the pointer that shows a skill ends the
        // loop. The skill is named by its list index, not its code.
        RequestTooltip(*apSlots[n], kTooltipSkillWidth, cTooltip::KIND_SKILL, nIndex, 0, kWindowType, nullptr);
        break;
    }
    return bTaken;
}

// Finishes a press for the one slot whose state matches the button and whose position matches
// bInside. A left press puts the skill on the cursor, whether released on the slot or dragged off
// it; a right press uses the skill, but only when released on the slot.
void cTamerStatus::SkillButtonUp(int nButton, bool bInside, CsPoint kPoint)
{
    cSkillList* pList = PlayerSkills();
    const auto Try = [&](sSLOT_RECT& kSlot) {
        if (kSlot.nState != nButton || kSlot.PtInRect(kPoint) != bInside)
            return false;
        const int nIndex = SkillIndexOf(&kSlot);
        if (pList != nullptr && nIndex >= 0) {
            if (nButton == SlotMouseState::LEFT_PRESSED) {
                if (g_pCursor != nullptr)
                    g_pCursor->SetIcon(CCursor::ICON_TAMER_SKILL, nIndex, 1, &kSlot);
            } else if (bInside) {
                pList->UseSkill(nIndex);
            }
        }
        // Tested after SetIcon, which receives the slot's address: a slot that is FIXED by then
        // keeps that state. Otherwise the press is cleared, so that the next call does not act on
        // it again.
        if (kSlot.nState != SlotMouseState::FIXED)
            kSlot.nState = SlotMouseState::NONE;
        // True for an empty slot too: its press is used up and the search ends.
        return true;
    };
    for (sSLOT_RECT& kSlot : m_akBasic)
        if (Try(kSlot))
            return;
    for (sSLOT_RECT& kSlot : m_akActive)
        if (Try(kSlot))
            return;
    for (sSLOT_RECT& kSlot : m_akPassive)
        if (Try(kSlot))
            return;
}

// Takes the position among the active skills, 0 to 3, not a list index. It removes nothing itself:
// it shows the message and leaves the skill's record number with the box.
void cTamerStatus::DeleteSkill(int nActive)
{
    cSkillList* pList = PlayerSkills();
    const cSkillList::sSKILL* pSkill = pList != nullptr ? pList->FindActive(nActive) : nullptr;
    if (pSkill == nullptr || pSkill->pSkill == nullptr || g_pSkillMng == nullptr)
        return;
    const CsSkillMng::sTAMER_SKILL* pTamerSkill = g_pSkillMng->FindTamerSkill(-1, pSkill->pSkill->nCode);
    if (pTamerSkill == nullptr)
        return;
    // A local copy gives the message a writable buffer, so the table record's own name is not
    // handed out.
    std::wstring strName = pSkill->pSkill->szName;
    PrintMessageByCode(kMsgDeleteSkill, strName.data());
    const int32_t nRecord = pTamerSkill->nIndex;
    // Must follow PrintMessageByCode, since the value goes to the last box opened. It is the tamer
    // skill record's nIndex, neither the list index nor the skill code.
    GetMessageBoxes().KeepValuesInLastBox(&nRecord, 1);
}
