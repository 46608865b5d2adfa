// The player's own skill lists and the drawing of one entry (icon and cooldown pie).
#include "client/world/skills/cSkillList.h"

#include "client/shell/ShellGlobals.h"
#include "client/shell/event/sCHAT_MSG.h"
#include "client/ui/cIcon.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/ICharacters.h"

namespace {

constexpr float kPieRadius = 16.0f; // over a 32 x 32 icon
constexpr int32_t kChatDeveloperNotice = 3339;

} // namespace

cSkillList* GetOwnSkillList(int32_t nOwner)
{
    // The bounds are checked before the index reaches GetMyPelko; -1 is the lowest value let
    // through because it stands for the tamer.
    if (g_pCharMng == nullptr || nOwner < -1 || nOwner >= CCharMng::kMyPelkoSlots)
        return nullptr;
    CsC_AvObject* pOwner = nOwner == -1 ? g_pCharMng->GetMyTamer() : g_pCharMng->GetMyPelko(nOwner);
    return pOwner != nullptr ? GetCharacters().GetSkillList(pOwner) : nullptr;
}

void RenderSkillEntry(const cSkillList::sSKILL& kEntry, int x, int y)
{
    if (g_pIcon == nullptr)
        return;
    g_pIcon->RenderSkill(kEntry.pSkill, x, y);
    const double dNow = g_dGameTime;
    // The pie gets the time left and the full length. An entry started at 100 with length 8 has 5
    // of 8 left at 103; IsCooling ensures the time left is above 0.
    if (kEntry.IsCooling(dNow))
        g_pIcon->RenderCoolPie(x, y, kPieRadius, kEntry.dCoolLength - (dNow - kEntry.dCoolStart), kEntry.dCoolLength);
}

void EndRunningCooldowns(cSkillList& kList)
{
    for (int32_t i = 0; i < kList.GetCount(); ++i) {
        cSkillList::sSKILL* pEntry = kList.GetSkill(i);
        // Only the start is moved far into the past. The length is kept, so the next use cools
        // down as usual.
        if (pEntry != nullptr && pEntry->IsCooling(g_dGameTime))
            pEntry->dCoolStart = cSkillList::kNeverUsed;
    }
}

void ResetRunningCooldowns(cSkillList& kList)
{
    // The chat line follows even when nothing was cooling.
    EndRunningCooldowns(kList);
    FireChatLine(0, kChatDeveloperNotice, L"스킬 쿨타임 초기화 효과 발동");
}
