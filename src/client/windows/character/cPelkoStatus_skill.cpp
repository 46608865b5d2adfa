// The skill tab: the current form's mastery and points, its skills, buying levels, deleting a memory
// skill, dragging and using.
#include "client/windows/character/cPelkoStatus.h"

#include "client/network/cCliGame.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/shell/formula/GameFormula.h"
#include "client/table/CsPelkoMng_records.h"
#include "client/table/CsSkillMng_records.h"
#include "client/ui/CCursor.h"
#include "client/ui/cButton.h"
#include "client/ui/cIcon.h"
#include "client/ui/cProgressBar.h"
#include "client/ui/cSprite.h"
#include "client/ui/cText.h"
#include "client/windows/character/CharacterRecords.h"
#include "client/windows/common/HudFrameSupport.h"
#include "client/windows/common/HudRecords.h"
#include "client/windows/common/cTooltip.h"
#include "client/windows/common/cTooltipMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CPelkoUser.h"
#include "client/world/skills/cSkillList.h"

#include <cwchar>
#include <string>

namespace {

constexpr char kBackground[] = "PelkoStatus\\NimbSill_Win.tga";
constexpr char kBarTexture[] = "PelkoStatus\\Nimb_ExpBar.tga";
constexpr char kPlusTexture[] = "PelkoStatus\\Plus_Butt.tga";
constexpr char kDeleteTexture[] = "System\\Ch_SkillDel.tga";
constexpr CsRect kBarRect{183, 112, 342, 119};
constexpr CsPoint kPointsAt{308, 89};
constexpr CsPoint kMasteryAt{213, 89};
constexpr int kPlusSize = 12;
// Button offsets count from the slot's top left corner: the first slot at 198, 177 puts its plus
// button at 225, 202.
constexpr CsPoint kPlusOffset{27, 25};
constexpr int kDeleteSize = 13;
constexpr CsPoint kDeleteOffset{10, 32};
// Three columns and two rows, read as index % 3 and index / 3. Index 4 lands at 245, 231, and more
// than six slots would run past these arrays.
constexpr int kSlotX[3] = {198, 245, 292};
constexpr int kSlotY[2] = {177, 231};
constexpr float kPieRadius = 16.0f;
constexpr int kTooltipSkillWidth = 360;
constexpr int kLockedMask = 4;
constexpr int kLockedValue = 1000;  // value5 of a locked skill's tooltip
constexpr float kGrey = 0.98f;

} // namespace

// All four conditions have to hold. With 3 points, a cost of 2 and level 4 of 10, an unlocked
// ordinary skill shows the button; at a cost of 4 it does not. Memory skills never show it,
// whatever the points.
bool cPelkoStatus::ShowsPlusButton(int nPoints, int nCost, int nLevel, int nMaxLevel, bool bMemory, bool bUnlocked)
{
    return bUnlocked && !bMemory && nCost <= nPoints && nLevel != nMaxLevel;
}

// The slot rectangles have to be placed before the buttons, whose positions are worked out from
// them. The skill list is fetched last and stays null without a partner, which the other methods
// of the tab test for.
void cPelkoStatus::CreateSkillTab()
{
    const auto Label = [this](int x, int y, const wchar_t* szKorean) {
        // The label is also kept in m_kSkillLabels, because RenderSkillTab draws the labels from
        // there.
        m_kSkillLabels.push_back(NewText(x, y, TranslateKorToEng(szKorean), 9, cText::ALIGN_CENTER));
    };
    Label(215, 72, L"스킬숙련도");
    Label(308, 72, L"스킬포인트");
    Label(208, 147, L"스킬");
    m_pSkillBack = NewSprite(0, 0, kWidth, kHeight, kBackground);
    m_pMasteryBar =
        AdoptControl(hud_frames::MakeBar(GetRoot(), kBarRect.left, kBarRect.top, kBarRect.right - kBarRect.left,
                                         kBarRect.bottom - kBarRect.top, kBarTexture));
    for (int i = 0; i < kSkillSlots; ++i) {
        sSLOT_RECT& kSlot = m_akSkill[static_cast<size_t>(i)];
        kSlot.SetPosSize(kSlotX[i % 3], kSlotY[i / 3], kSlotSize, kSlotSize);
        kSlot.nState = SlotMouseState::NONE;
        m_apPlus[static_cast<size_t>(i)] = NewButton(kSlot.left + kPlusOffset.x, kSlot.top + kPlusOffset.y, kPlusSize,
                                                     kPlusSize, kPlusTexture, 0, kPlusSize);
    }
    m_pPoints = NewText(kPointsAt.x, kPointsAt.y, L"", 9, cText::ALIGN_CENTER);
    m_pMastery = NewText(kMasteryAt.x, kMasteryAt.y, L"", 9, cText::ALIGN_CENTER);
    for (int i = 0; i < kSkillSlots; ++i) {
        const sSLOT_RECT& kSlot = m_akSkill[static_cast<size_t>(i)];
        m_apDelete[static_cast<size_t>(i)] = NewButton(kSlot.left + kDeleteOffset.x, kSlot.top + kDeleteOffset.y,
                                                       kDeleteSize, kDeleteSize, kDeleteTexture, 0, kDeleteSize);
    }
    // Fetched once here and then read by the whole tab, so it has to be fetched again if the
    // partner is replaced while the tab stays open.
    m_pSkills = m_pPartner != nullptr ? m_pPartner->GetSkillList() : nullptr;
}

// --- what a skill index shows ---

bool cPelkoStatus::IsUnlocked(int nIndex) const
{
    // A missing list, an empty index or a missing partner all count as locked. The limit itself is
    // inclusive: a skill learnt at level 11 is unlocked at exactly 11.
    const CsSkillMng::sINFO* pSkill = m_pSkills != nullptr ? m_pSkills->GetSkillData(nIndex) : nullptr;
    return pSkill != nullptr && m_pPartner != nullptr &&
           m_pPartner->GetBaseStat()->m_nLevel >= HudRecords::LearnLevel(*pSkill);
}

// Decides which button a slot carries: delete for memory skills, plus for the others. An empty
// index is not a memory skill.
bool cPelkoStatus::IsMemorySkill(int nIndex) const
{
    const CsSkillMng::sINFO* pSkill = m_pSkills != nullptr ? m_pSkills->GetSkillData(nIndex) : nullptr;
    return pSkill != nullptr && HudRecords::NeedsMemoryChips(*pSkill);
}

// Collects the current values for ShowsPlusButton. Drawing and mouse handling both ask this
// method, so a button reacts exactly when it is visible. A non-null pSlot also proves that
// m_pPartner is set, which the calls below depend on.
bool cPelkoStatus::PlusShown(int nIndex) const
{
    const CsSkillMng::sINFO* pSkill = m_pSkills != nullptr ? m_pSkills->GetSkillData(nIndex) : nullptr;
    const sEVOLUTION_SLOT* pSlot = m_pPartner != nullptr ? m_pPartner->GetCurEvolSlot() : nullptr;
    if (pSkill == nullptr || pSlot == nullptr)
        return false;
    return ShowsPlusButton(pSlot->GetSkillPoints(), HudRecords::SkillPoints(*pSkill),
                           m_pPartner->GetSkillLevel(m_pPartner->GetCurEvolSlotNumber(), nIndex),
                           HudRecords::MaxLevel(*pSkill), HudRecords::NeedsMemoryChips(*pSkill),
                           IsUnlocked(nIndex));
}

// --- frame ---

void cPelkoStatus::UpdateSkillTab()
{
    // Without a partner or a current slot the tab falls back to mastery 0, no points and an empty
    // gain instead of keeping old numbers.
    const sEVOLUTION_SLOT* pSlot = m_pPartner != nullptr ? m_pPartner->GetCurEvolSlot() : nullptr;
    const int nMastery = pSlot != nullptr ? pSlot->GetMasteryLevel() : 0;
    if (m_pMasteryBar != nullptr)
        hud_frames::SetBar(m_pMasteryBar, Low32(GameFormula::GetSkillMasteryExp(m_nCreatureId, nMastery)),
                           pSlot != nullptr ? pSlot->GetMasteryExp() : 0);
    if (m_pPoints != nullptr)
        m_pPoints->SetTextNumber(pSlot != nullptr ? pSlot->GetSkillPoints() : 0);
    if (m_pMastery == nullptr)
        return;
    // From kMasteryMax on, a red "Max" replaces the number. Both branches set the colour because
    // the text control is reused on each update.
    if (nMastery >= kMasteryMax) {
        m_pMastery->SetText(L"Max");
        m_pMastery->SetColor(1.0f, 0.0f, 0.0f);
    } else {
        m_pMastery->SetTextNumber(nMastery);
        m_pMastery->SetColor(kGrey, kGrey, kGrey);
    }
}

// Draws the background first, then the bar and numbers, then each filled slot from bottom to top:
// icon, lock mask, cooldown pie, slot state and finally its button. A different order would hide
// the later marks under the icon.
void cPelkoStatus::RenderSkillTab()
{
    if (m_pSkillBack != nullptr)
        m_pSkillBack->Render();
    if (m_pMasteryBar != nullptr)
        m_pMasteryBar->Render();
    if (m_pPoints != nullptr)
        m_pPoints->Render();
    if (m_pMastery != nullptr)
        m_pMastery->Render();
    for (int i = 0; i < kSkillSlots && m_pSkills != nullptr; ++i) {
        const cSkillList::sSKILL* pSkill = m_pSkills->GetSkill(i);
        if (pSkill == nullptr)
            continue;
        sSLOT_RECT& kSlot = m_akSkill[static_cast<size_t>(i)];
        const CsPoint kAt = ScreenOf(kSlot);
        if (g_pIcon != nullptr) {
            g_pIcon->RenderSkill(pSkill->pSkill, kAt.x, kAt.y);
            if (!IsUnlocked(i))
                g_pIcon->RenderMask(kLockedMask, kAt.x, kAt.y, kSlotSize, kSlotSize);
            // The first length is the time left: a cooldown of 10 started at 100 leaves 7 of 10 at
            // game time 103.
            if (pSkill->IsCooling(g_dGameTime))
                g_pIcon->RenderCoolPie(kAt.x, kAt.y, kPieRadius, pSkill->dCoolLength - (g_dGameTime - pSkill->dCoolStart),
                                       pSkill->dCoolLength);
        }
        RenderSlotState(kSlot, kAt);
        // The two buttons exclude each other, and PlusShown would also refuse a memory skill.
        if (IsMemorySkill(i)) {
            if (cButton* pDelete = m_apDelete[static_cast<size_t>(i)])
                pDelete->Render();
        } else if (PlusShown(i)) {
            if (cButton* pPlus = m_apPlus[static_cast<size_t>(i)])
                pPlus->Render();
        }
    }
    for (cText* pText : m_kSkillLabels)
        pText->Render();
}

// --- mouse ---

bool cPelkoStatus::MouseSkillTab(int nCursor)
{
    // Buttons are asked before the slots because they belong to the slots' area and must win over
    // a press on the skill itself. Result 4 triggers the action; any other non-zero result only
    // takes the mouse. Delete buttons of ordinary skills are not drawn, so they are skipped here
    // too.
    for (int i = 0; i < kSkillSlots && m_pSkills != nullptr; ++i) {
        cButton* pDelete = m_apDelete[static_cast<size_t>(i)];
        if (pDelete == nullptr || !IsMemorySkill(i))
            continue;
        const int nButton = pDelete->Update_ForMouse();
        if (nButton == 4) {
            DeleteSkill(i);
            return true;
        }
        if (nButton != 0)
            return true;
    }
    cTooltip* pTooltip = g_pTooltipMng != nullptr ? g_pTooltipMng->GetTooltip() : nullptr;
    for (int i = 0; i < kSkillSlots && m_pSkills != nullptr; ++i) {
        cButton* pPlus = m_apPlus[static_cast<size_t>(i)];
        if (pPlus == nullptr || !PlusShown(i))
            continue;
        const int nButton = pPlus->Update_ForMouse();
        if (nButton == 0)
            continue;
        // The handling goes on after a purchase, so the cost tooltip stays up while the cursor is
        // on the button. The cost comes from the skill table and does not change with the
        // purchase.
        if (nButton == 4)
            RaiseSkill(i);
        const CsSkillMng::sINFO* pSkill = m_pSkills->GetSkillData(i);
        if (pTooltip != nullptr && pSkill != nullptr) {
            wchar_t szText[128];
            // The translated text serves as the format string, so each translation has to keep
            // exactly one %d for the cost.
            std::swprintf(szText, std::size(szText), TranslateKorToEng(L"레벨업 하기 위해서 %d 포인트가 필요합니다."),
                          HudRecords::SkillPoints(*pSkill));
            const sSLOT_RECT& kSlot = m_akSkill[static_cast<size_t>(i)];
            const CsPoint kAt = ScreenOf({kSlot.left + kPlusOffset.x, kSlot.top + kPlusOffset.y, 0, 0});
            pTooltip->SetTextTooltip(kAt.x, kAt.y, kPlusSize, kPlusSize, szText, 9);
        }
        return true;
    }

    const CsPoint kPoint = WindowPoint();
    // Starts a drag: a slot still marked as pressed while the held cursor has left it hands its
    // skill to the cursor. This runs before Apply, which works on the same slot states.
    if (nCursor == CCursor::PRIMARY_HELD)
        SkillButtonUp(SlotMouseState::LEFT_PRESSED, false, kPoint);
    // Only unlocked slots take part in hover and press. Their pointers are packed at the front, so
    // with slots 0 and 2 unlocked the span holds two entries and no null, and state changes still
    // reach m_akSkill.
    std::array<sSLOT_RECT*, kSkillSlots> apUnlocked{};
    size_t nUnlocked = 0;
    for (int i = 0; i < kSkillSlots; ++i)
        if (IsUnlocked(i))
            apUnlocked[nUnlocked++] = &m_akSkill[static_cast<size_t>(i)];
    sSLOT_RULE kRule;
    kRule.bReleaseIsIdle = true;
    const bool bTaken = SlotMouseState::Apply(nCursor, kPoint, std::span(apUnlocked.data(), nUnlocked), kRule);

    const int nSlotNumber = m_pPartner != nullptr ? m_pPartner->GetCurEvolSlotNumber() : 0;
    // Locked skills get a tooltip as well, marked by kLockedValue. The loop stops at the first
    // slot under the cursor.
    for (int i = 0; i < kSkillSlots && m_pSkills != nullptr; ++i) {
        const sSLOT_RECT& kSlot = m_akSkill[static_cast<size_t>(i)];
        if (m_pSkills->GetSkill(i) == nullptr || !kSlot.PtInRect(kPoint))
            continue;
        if (pTooltip != nullptr) {
            const CsPoint kAt = ScreenOf(kSlot);
            pTooltip->SetTooltip(kAt.x, kAt.y, kSlotSize, kSlotSize, kTooltipSkillWidth, cTooltip::KIND_SKILL, i, 0,
                                 nSlotNumber, 0, kWindowType, 0, IsUnlocked(i) ? 0 : kLockedValue);
        }
        break;
    }
    // The mastery area takes the mouse even without a partner and then shows zero gained.
    if (kMasteryRect.PtInRect(kPoint)) {
        const sEVOLUTION_SLOT* pSlot = m_pPartner != nullptr ? m_pPartner->GetCurEvolSlot() : nullptr;
        const int nMastery = pSlot != nullptr ? pSlot->GetMasteryLevel() : 0;
        const CsPoint kAt = ScreenOf(kMasteryRect);
        hud_frames::ShowExpTooltip(kAt.x, kAt.y, kMasteryRect.right - kMasteryRect.left,
                                   kMasteryRect.bottom - kMasteryRect.top, pSlot != nullptr ? pSlot->GetMasteryExp() : 0,
                                   GameFormula::GetSkillMasteryExp(m_nCreatureId, nMastery));
        return true;
    }
    return bTaken;
}

// Handles the first slot whose state equals nButton and whose hit test equals bInside. A left
// press puts the skill on the cursor, which MouseSkillTab requests with bInside false once the
// cursor has left the slot. Any other button uses the skill, but only inside the slot. Locked
// skills do neither, yet their state is still cleared.
void cPelkoStatus::SkillButtonUp(int nButton, bool bInside, CsPoint kPoint)
{
    for (int i = 0; i < kSkillSlots; ++i) {
        sSLOT_RECT& kSlot = m_akSkill[static_cast<size_t>(i)];
        if (kSlot.nState != nButton || kSlot.PtInRect(kPoint) != bInside)
            continue;
        if (m_pSkills != nullptr && IsUnlocked(i)) {
            if (nButton == SlotMouseState::LEFT_PRESSED) {
                if (g_pCursor != nullptr) {
                    g_pCursor->SetIcon(CCursor::ICON_PARTNER_SKILL, i, 1, &kSlot);
                    g_pCursor->SetIconSubInfo(0, 0, 0);
                }
            } else if (bInside) {
                cData_ServerSync* pSync = g_pDataMng != nullptr ? &g_pDataMng->GetServerSync() : nullptr;
                // While the server still has to answer for another skill, only a message is shown.
                // A repeat of the same index is passed on to UseSkill.
                if (pSync != nullptr && pSync->IsPending(CPelkoUser::kServerSyncSkill) &&
                    pSync->GetValueA(CPelkoUser::kServerSyncSkill) != i)
                    PrintMessageByCode(kMsgSkillWaiting);
                else
                    m_pSkills->UseSkill(i);
            }
        }
        // The state equalled nButton at the top of the loop and is read again here, because
        // SetIcon was given the slot. A slot that has become FIXED in the meantime keeps that
        // state.
        if (kSlot.nState != SlotMouseState::FIXED)
            kSlot.nState = SlotMouseState::NONE;
        return;
    }
}

// Buys one level of the skill with the form's points: at once in the player's data, told to the server.
// Offline the server would never confirm it, so nothing changes.
void cPelkoStatus::RaiseSkill(int nIndex)
{
    const CsSkillMng::sINFO* pSkill = m_pSkills != nullptr ? m_pSkills->GetSkillData(nIndex) : nullptr;
    const int32_t nSlotNumber = m_pPartner != nullptr ? m_pPartner->GetCurEvolSlotNumber() : -1;
    sEVOLUTION_SLOT* pSlot = m_pPartner != nullptr ? m_pPartner->GetCurEvolSlot() : nullptr;
    // A missing partner leaves pSlot null, so this test also keeps the -1 slot number from being
    // used.
    if (pSkill == nullptr || pSlot == nullptr || net::g_pGame == nullptr)
        return;
    const int32_t nLevel = m_pPartner->GetSkillLevel(nSlotNumber, nIndex);
    m_pPartner->SetSkillLevel(nSlotNumber, nIndex, static_cast<uint8_t>(nLevel + 1));
    // The cost is not compared with the points here. MouseSkillTab only gets this far when
    // PlusShown is true, and another caller has to check the same, as the result is cut to 8 bits:
    // 5 points minus 2 gives 3, but 1 minus 2 would give 255.
    pSlot->SetSkillPoints(static_cast<uint8_t>(pSlot->GetSkillPoints() - HudRecords::SkillPoints(*pSkill)));
    net::g_pGame->SendStatUp_1104(static_cast<uint16_t>(m_pPartner->GetID()), static_cast<uint8_t>(nSlotNumber),
                                  static_cast<uint8_t>(nIndex));
    const CsPelkoMng::sINFO* pCreature = m_pPartner->GetTableInfo();
    // Both names are held in local strings because the message call takes their writable buffers,
    // which have to live until it returns. An unknown creature gives an empty name.
    std::wstring strCreature = pCreature != nullptr ? HudRecords::FieldText(pCreature->szName) : std::wstring();
    std::wstring strSkill = HudRecords::FieldText(pSkill->szName);
    PrintMessageByCode(kMsgSkillUp, strCreature.data(), strSkill.data());
}

// Removes nothing itself. It registers the request, shows the message with the skill's name and
// leaves the skill code with the message box.
void cPelkoStatus::DeleteSkill(int nIndex)
{
    const CsSkillMng::sINFO* pSkill = m_pSkills != nullptr ? m_pSkills->GetSkillData(nIndex) : nullptr;
    cData_ServerSync* pSync = g_pDataMng != nullptr ? &g_pDataMng->GetServerSync() : nullptr;
    // A request that is still pending blocks a second one, so repeated clicks do not stack up
    // boxes.
    if (pSkill == nullptr || pSync == nullptr || pSync->IsPending(kRequestSkillDelete))
        return;
    // A memory skill cannot be deleted while the partner's battle state is not 0; the click is
    // then dropped without a message.
    if (HudRecords::NeedsMemoryChips(*pSkill) && m_pPartner != nullptr && m_pPartner->GetBattleState() != 0)
        return;
    pSync->AddWait(kRequestSkillDelete, 0);
    std::wstring strSkill = HudRecords::FieldText(pSkill->szName);
    PrintMessageByCode(kMsgDeleteSkill, strSkill.data());
    const int32_t nCode = pSkill->nCode;
    // Has to come after PrintMessageByCode, since the code is attached to whichever box is last at
    // this moment.
    GetMessageBoxes().KeepValuesInLastBox(&nCode, 1);
}
