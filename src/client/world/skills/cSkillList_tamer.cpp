// Skills the owner uses on itself (kinds 11, 13, 24, 25) and the tamer-skill path: the tamer skill
// record's use type and sub-type choose between the request, the area rule, the jump booster window
// and the tamer summon window.
#include "client/world/skills/SkillUse.h"
#include "client/world/skills/SkillUseSteps.h"

#include "client/shell/IMessageBoxes.h"

#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/object/CsC_AvObject.h"
#include "client/object/CsC_World.h"
#include "client/table/CsSkillMng.h"
#include "client/ui/IInterfaceHost.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cGameInterface.h"
#include "client/world/skills/KeyedTamerSkill.h"
#include "client/world/IWorldHost.h"
#include "client/world/ICharacters.h"

namespace SkillUse {

namespace {

// Handed to SetPartnerOrder by UseSelfTargetSkill, with the owner as the target of its own order.
constexpr int32_t kOrderOwnAction = 3;
// The two area kinds that carry a rule: 1 refuses the maps listed for the tamer skill, 2 refuses
// the maps that are not listed.
constexpr int32_t kAreaRefuseListed = 1;
constexpr int32_t kAreaOnlyListed = 2;

// Which step a (use type, sub-type) pair leads to.
enum eSTEP : int32_t {
    STEP_NOTHING = 0,
    STEP_NPC_AREA_OR_REQUEST, // nothing while an NPC window is open; the area rule or the request
    STEP_REQUEST,             // the request
    STEP_NPC_JUMP_BOOSTER,    // area-limited only: the area rule, then the request or the jump booster
    STEP_NPC_AREA_ONLY,       // area-limited only: the area rule with the request
    STEP_SUMMON,              // the tamer summon window
};

// The path by skill kind (0 ends a row's kinds): the step of use type 2 and of use type 3 with
// sub-types 1, 2 and 3.
struct sPATH_ROW
{
    int32_t anKinds[3];
    // Indexed by the column FindStep works out: 0 for use type 2, otherwise the sub-type 1 to 3
    // itself.
    eSTEP aeStep[4];
};
// A kind may stand in one row only, because FindStep takes the first match. The summon window is
// reached only by kind 55 with use type 3 and sub-type 3.
constexpr sPATH_ROW kPath[] = {
    { { 11, 24, 25 }, { STEP_NPC_AREA_OR_REQUEST, STEP_NPC_JUMP_BOOSTER, STEP_NOTHING, STEP_NOTHING } },
    { { 12, 14, 0 }, { STEP_NPC_AREA_OR_REQUEST, STEP_NPC_AREA_OR_REQUEST, STEP_NOTHING, STEP_NOTHING } },
    { { 13, 0, 0 }, { STEP_REQUEST, STEP_NPC_AREA_OR_REQUEST, STEP_NPC_AREA_ONLY, STEP_NOTHING } },
    { { 55, 0, 0 }, { STEP_NPC_AREA_OR_REQUEST, STEP_NPC_AREA_OR_REQUEST, STEP_NOTHING, STEP_SUMMON } },
};

// Turns the use type and sub-type into a column, then searches the rows for the kind. Kind 24 with
// use type 3 and sub-type 1 gives column 1 of the first row, STEP_NPC_JUMP_BOOSTER; the same kind
// with sub-type 2 gives STEP_NOTHING.
eSTEP FindStep(int32_t nKind, int32_t nUseType, int32_t nSubType)
{
    int nColumn = -1;
    if (nUseType == 2)
        nColumn = 0;
    else if (nUseType == 3 && nSubType >= 1 && nSubType <= 3)
        nColumn = nSubType;
    // Every other use type, and use type 3 with a sub-type outside 1 to 3, must stop here, since
    // -1 would index before the row's steps.
    if (nColumn < 0)
        return STEP_NOTHING;
    for (const sPATH_ROW& kRow : kPath)
        for (int32_t nRowKind : kRow.anKinds)
            if (nRowKind != 0 && nRowKind == nKind)
                return kRow.aeStep[nColumn];
    return STEP_NOTHING;
}

// Without a game interface both window checks answer false, so they never block a step on their
// own.
bool IsNpcWindowOpen() { return g_pGameIF != nullptr && g_pGameIF->IsOpenNpcWindow(true); }
bool IsWindowShown(int nType) { return g_pGameIF != nullptr && g_pGameIF->IsShowWindow(nType); }

// Offline the request is silently dropped, and callers are not told.
void SendTamerSkillRequest(int32_t nTamerSkillIndex)
{
    if (net::g_pGame != nullptr)
        net::g_pGame->SendTamerAction_1327b(static_cast<uint32_t>(nTamerSkillIndex));
}

// True means refused, with the area message already shown. Unlike CheckSkillArea it sends nothing
// when the rule is met, so the caller can still choose between a request and a window.
bool RefuseUnlessAreaRuleMet(const sUSE& kUse, const CsSkillMng::sTAMER_SKILL& kTamerSkill)
{
    if (IsAreaRuleMet(kTamerSkill.nAreaKind, kTamerSkill.nIndex))
        return false;
    PrintMessageByCode(MSG_AREA, const_cast<wchar_t*>(kUse.kSkill.szName));
    return true;
}

void AreaOrRequest(const sUSE& kUse, const CsSkillMng::sTAMER_SKILL& kTamerSkill)
{
    if (kTamerSkill.IsAreaLimited())
        CheckSkillArea(kTamerSkill.nAreaKind, kTamerSkill.nIndex, kUse.kSkill.szName);
    else
        SendTamerSkillRequest(kTamerSkill.nIndex);
}

// Expects the area rule to have been checked by RunStep. The last-opened index is recorded even
// when OpenWindow gives no window; the keyed skill is set only for a real one.
void OpenJumpBooster(const sUSE& kUse, const CsSkillMng::sTAMER_SKILL& kTamerSkill)
{
    // Only area kind 1 is held back by an open summon window; with kind 2 the booster opens beside
    // it.
    if (kTamerSkill.nAreaKind == kAreaRefuseListed && IsWindowShown(WT_TAMER_SUMMON))
        return;
    if (g_pGameIF == nullptr || IsWindowShown(WT_JUMP_BUSTER))
        return;
    const cBaseWindow* pList = g_pGameIF->OpenWindow(WT_JUMP_BUSTER, 0, kJumpBoosterEffect);
    kUse.kList.SetLastOpened(kTamerSkill.nIndex);
    // The teleport list reads the skill that opened it under this kind and tells the server when it
    // closes (SendKeyedTamerSkill); opened by an item, it finds nothing there and says nothing.
    if (pList != nullptr)
        kUse.kList.SetKeyedSkill(kKeyedSkillTeleport, kUse.kSkill.nCode);
}

void OpenSummonWindow(const sUSE& kUse, const CsSkillMng::sTAMER_SKILL& kTamerSkill)
{
    if (IsNpcWindowOpen() || IsWindowShown(WT_JUMP_BUSTER) || !kTamerSkill.IsAreaLimited())
        return;
    // The area rule comes after the silent refusals, so its message appears only when no open
    // window or missing area limit has already stopped the use.
    if (RefuseUnlessAreaRuleMet(kUse, kTamerSkill) || g_pGameIF == nullptr)
        return;
    // Reached only after every refusal has passed, so a refused use leaves the naming dialog
    // alone.
    UI::GetInterfaceHost().DeleteDialog(UI::DIALOG_NAMING);
    cBaseWindow* pWindow = g_pGameIF->OpenWindow(WT_TAMER_SUMMON);
    if (pWindow == nullptr)
        return;
    pWindow->SetShowWindow(true);
    GetWorldHost().SetSummonWindow(pWindow);
    kUse.kList.SetLastOpened(kUse.nIndex);
}

// Answers 0 when an NPC window, a missing area limit or the jump booster's area check stops the
// step, and 1 once the step has been handed on. A 1 does not prove that a request went out:
// CheckSkillArea's own refusal is not passed back.
uint8_t RunStep(const sUSE& kUse, const CsSkillMng::sTAMER_SKILL& kTamerSkill, eSTEP eStep)
{
    switch (eStep) {
    case STEP_REQUEST:
        SendTamerSkillRequest(kTamerSkill.nIndex);
        return 1;
    case STEP_NPC_AREA_OR_REQUEST:
        if (IsNpcWindowOpen())
            return 0;
        AreaOrRequest(kUse, kTamerSkill);
        return 1;
    case STEP_NPC_JUMP_BOOSTER:
        // The order matters: RefuseUnlessAreaRuleMet prints a message, so it runs only when the
        // two silent checks have passed.
        if (IsNpcWindowOpen() || !kTamerSkill.IsAreaLimited() || RefuseUnlessAreaRuleMet(kUse, kTamerSkill))
            return 0;
        // The area rule is already met here, so other effects go straight to the request without a
        // second check in CheckSkillArea.
        if (kTamerSkill.GetEffectID() != kJumpBoosterEffect)
            SendTamerSkillRequest(kTamerSkill.nIndex);
        else
            OpenJumpBooster(kUse, kTamerSkill);
        return 1;
    case STEP_NPC_AREA_ONLY:
        if (IsNpcWindowOpen() || !kTamerSkill.IsAreaLimited())
            return 0;
        CheckSkillArea(kTamerSkill.nAreaKind, kTamerSkill.nIndex, kUse.kSkill.szName);
        return 1;
    case STEP_SUMMON:
        OpenSummonWindow(kUse, kTamerSkill);
        return 1;
    case STEP_NOTHING:
    default:
        return 0;
    }
}

} // namespace

// A kind other than 1 and 2 counts as met. On a listed map kind 1 gives false and kind 2 gives
// true. Without the skill manager the map counts as unlisted, so kind 1 passes and kind 2 fails.
bool IsAreaRuleMet(int32_t nAreaRule, int32_t nTamerSkillIndex)
{
    if (nAreaRule != kAreaRefuseListed && nAreaRule != kAreaOnlyListed)
        return true;
    const uint16_t nMapID = static_cast<uint16_t>(CsC_GetWorld().GetMapID());
    const bool bListed = g_pSkillMng != nullptr && g_pSkillMng->IsAreaListed(nTamerSkillIndex, nMapID);
    return nAreaRule == kAreaRefuseListed ? !bListed : bListed;
}

uint8_t UseTamerSkill(const sUSE& kUse)
{
    const CsSkillMng::sTAMER_SKILL* pTamerSkill =
        g_pSkillMng != nullptr ? g_pSkillMng->FindTamerSkill(-1, kUse.kSkill.nCode) : nullptr;
    // A skill code that no tamer skill uses has nothing to ask the server for.
    if (pTamerSkill == nullptr)
        return 0;
    ICharacters& kSeam = GetCharacters();
    // The battle state is read from the player's tamer, not from the owner of the skill.
    if (pTamerSkill->IsNotInBattle() && kSeam.IsInBattle(kSeam.GetPlayerTamer())) {
        PrintMessageByCode(MSG_IN_BATTLE);
        return 0;
    }
    return RunStep(kUse, *pTamerSkill,
                   FindStep(kUse.Kind(), pTamerSkill->GetUseType(), pTamerSkill->GetUseSubType()));
}

// A tamer goes to the tamer path before any point or item check. Another owner needs the item
// flag, and without it the use ends without a message.
uint8_t UseSelfSkill(const sUSE& kUse)
{
    if (kUse.IsTamer())
        return UseTamerSkill(kUse);
    if (!HasItemFlag(kUse) || !CheckPoints(kUse) || !CheckItems(kUse))
        return 0;
    SendPartnerAction(kUse, nullptr);
    return 1;
}

// A tamer takes the tamer path. Another owner pays attention to points first, then either sends
// the action to the server (item flag set) or starts a local skill attack on itself.
uint8_t UseSelfTargetSkill(const sUSE& kUse)
{
    if (kUse.IsTamer())
        return UseTamerSkill(kUse);
    if (!CheckPoints(kUse))
        return 0;
    if (HasItemFlag(kUse)) {
        if (!CheckItems(kUse))
            return 0;
        SendPartnerAction(kUse, nullptr);
        return 1;
    }
    ICharacters& kSeam = GetCharacters();
    if (kSeam.IsRiding(kUse.pOwner))
        return 0;
    kSeam.SetSkillAttack(kUse.pOwner, kUse.pOwner, 0.0f, kUse.nIndex, true);
    kSeam.SetPartnerOrder(kUse.pOwner, kOrderOwnAction, kUse.pOwner);
    return 1;
}

// The animation, point and busy checks apply before the paths split, so here they also cover the
// tamer path, which UseSelfSkill enters without them.
uint8_t UseItemSkill(const sUSE& kUse)
{
    if (!CheckAnimation(kUse) || !CheckPoints(kUse) || !CheckBusy(kUse))
        return 0;
    if (!HasItemFlag(kUse))
        return UseTamerSkill(kUse);
    if (!CheckItems(kUse))
        return 0;
    SendPartnerAction(kUse, nullptr);
    return 1;
}

} // namespace SkillUse

// A kind other than 1 and 2 gives false without message or request, whereas IsAreaRuleMet calls it
// met; callers therefore test IsAreaLimited first. True means the rule was met and the request
// handed on.
bool CheckSkillArea(int32_t nAreaRule, int32_t nTamerSkillIndex, const wchar_t* szSkillName)
{
    if (nAreaRule != SkillUse::kAreaRefuseListed && nAreaRule != SkillUse::kAreaOnlyListed)
        return false;
    if (!SkillUse::IsAreaRuleMet(nAreaRule, nTamerSkillIndex)) {
        PrintMessageByCode(SkillUse::MSG_AREA, const_cast<wchar_t*>(szSkillName));
        return false;
    }
    SkillUse::SendTamerSkillRequest(nTamerSkillIndex);
    return true;
}

// An index of 0 leaves that character's animation as it is; tamer and partner are handled
// independently, so a missing one does not stop the other.
void PlaySkillAnis(int32_t nTamerAni, int32_t nPartnerAni)
{
    ICharacters& kSeam = GetCharacters();
    CsC_AvObject* pTamer = kSeam.GetPlayerTamer();
    if (nTamerAni != 0 && pTamer != nullptr)
        pTamer->SetAnimation(nTamerAni, 1.0f);
    CsC_AvObject* pPartner = kSeam.GetPlayerPartner();
    if (nPartnerAni != 0 && pPartner != nullptr)
        pPartner->SetAnimation(nPartnerAni, 1.0f);
}
