// The window check of the tutorial's conditions: the named window exists and, by its type, is in the
// state the condition asks for (the zone map's find mode, the NPC talked to, a registered item, an
// enabled button). Windows of other types pass as soon as they exist.
#include "client/windows/quest/tutorial/cTraceBase.h"

#include "client/network/port/WindowTypes.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/character/OvrelContents.h"
#include "client/windows/character/cEnchantTactics.h"
#include "client/windows/character/cMakeTactics.h"
#include "client/windows/character/cOvrelWindow.h"
#include "client/windows/quest/cQuestRev.h"
#include "client/windows/quest/cTalk.h"
#include "client/windows/quest/map/cZoneMap.h"
#include "client/world/characters/CNpc.h"
#include "client/world/characters/CNpcMng.h"
#include "client/table/cItemData.h"

#include <array>
#include <string_view>

namespace {

constexpr char kRegistIcon[] = "RegistIcon";
constexpr char kRequiteButton[] = "RequiteBtn";
constexpr char kRegistClone[] = "RegistPlexon";
constexpr char kRegistSubItem[] = "RegistSubItem";

bool HasItem(const cItemData* pItem) { return pItem != nullptr && pItem->GetId() != 0; }

// The zone map shown, in the find mode the control names (an empty name: any mode).
bool TestZoneMap(const cBaseWindow& kWindow, const std::string& strControl)
{
    const auto* pMap = dynamic_cast<const cZoneMap*>(&kWindow);
    if (pMap == nullptr || !pMap->IsShowWindow())
        return false;
    return strControl.empty() || pMap->GetFindMode() == cUITrace::FindModeOf(strControl);
}

// The egg sale or scan window shown; "RegistIcon" needs a registered egg.
bool TestEggWindow(const cBaseWindow& kWindow, const std::string& strControl)
{
    const auto* pEggs = dynamic_cast<const cOvrelWindow*>(&kWindow);
    if (pEggs == nullptr || !pEggs->IsShowWindow())
        return false;
    if (strControl != kRegistIcon)
        return true;
    return pEggs->GetContents() != nullptr && pEggs->GetContents()->GetRegisteredItem() != 0;
}

// The hatching window shown; "RegistIcon" an egg registered, "RequiteBtn" that button enabled, another
// name a control of that name.
bool TestHatching(const cBaseWindow& kWindow, const std::string& strControl)
{
    const auto* pHatch = dynamic_cast<const cMakeTactics*>(&kWindow);
    if (pHatch == nullptr || !pHatch->IsShowWindow())
        return false;
    if (strControl.empty())
        return true;
    if (strControl == kRegistIcon)
        return HasItem(pHatch->GetEggRecord());
    cWindow* pControl = pHatch->GetControl(strControl.c_str());
    if (strControl == kRequiteButton) {
        const auto* pButton = pControl != nullptr && pControl->GetType() == CT_BUTTON ? static_cast<cButton*>(pControl)
                                                                                       : nullptr;
        return pButton != nullptr && pButton->IsEnable();
    }
    return pControl != nullptr;
}

// The enchant window shown; "RegistPlexon" a clone registered, "RegistSubItem" a sub item, another name
// (the empty one too) a control of that name.
bool TestEnchant(const cBaseWindow& kWindow, const std::string& strControl)
{
    const auto* pEnchant = dynamic_cast<const cEnchantTactics*>(&kWindow);
    if (pEnchant == nullptr || !pEnchant->IsShowWindow())
        return false;
    if (strControl == kRegistClone)
        return HasItem(pEnchant->GetCloneSlot());
    if (strControl == kRegistSubItem)
        return HasItem(pEnchant->GetSecondSlot());
    return pEnchant->GetControl(strControl.c_str()) != nullptr;
}

} // namespace

int cUITrace::FindModeOf(const std::string& strControl)
{
    static constexpr std::array<std::string_view, cZoneMap::FIND_COUNT> kNames = {
        "Nomal", "Npc", "Monster", "MyPosition", "MyEmployment"};
    for (size_t i = 0; i < kNames.size(); ++i)
        if (strControl == kNames[i])
            return static_cast<int>(i);
    return -1;
}

bool cUITrace::Test(const int32_t* pQuestID)
{
    if (g_pGameIF == nullptr)
        return false;
    if (m_strWindowName.empty())
        return true;
    cBaseWindow* pWindow = g_pGameIF->GetWindowByName(m_strWindowName.c_str());
    return pWindow != nullptr && TestWindow(*pWindow, pQuestID);
}

bool cUITrace::IsTargetNpc(const CsC_AvObject* pNpc) const
{
    if (pNpc == nullptr)
        return false;
    if (m_nTargetType == TARGET_VOKAR)
        return g_pNpcObjMng != nullptr && pNpc == g_pNpcObjMng->GetEventNpc();
    const CNpc* pTableNpc = AsNpc(const_cast<CsC_AvObject*>(pNpc));
    return pTableNpc != nullptr && pTableNpc->GetNpcID() == static_cast<uint32_t>(m_nTargetID);
}

bool cUITrace::TestWindow(cBaseWindow& kWindow, const int32_t* pQuestID) const
{
    switch (kWindow.GetWindowType()) {
    case WT_ZONE_MAP:
        return TestZoneMap(kWindow, m_strControlName);
    case WT_TALK: {
        const auto* pTalk = dynamic_cast<const cTalk*>(&kWindow);
        return pTalk != nullptr && IsTargetNpc(pTalk->GetTarget());
    }
    case WT_OVREL_SELL:
    case WT_OVREL_SCAN:
        return TestEggWindow(kWindow, m_strControlName);
    case WT_QUEST_REV: {
        const auto* pOffer = dynamic_cast<const cQuestRev*>(&kWindow);
        return pOffer != nullptr && IsTargetNpc(pOffer->GetNpc()) && pQuestID != nullptr &&
               pOffer->GetQuestID() == static_cast<uint32_t>(*pQuestID);
    }
    case WT_MAKE_TACTICS:
        return TestHatching(kWindow, m_strControlName);
    case WT_ENCHANT_TACTICS:
        return TestEnchant(kWindow, m_strControlName);
    default:
        return true;
    }
}
