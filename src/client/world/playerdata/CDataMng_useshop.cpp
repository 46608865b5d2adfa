// CDataMng's item use for shop items: the space a personal shop needs around the tamer and the opening
// of a personal or consignment shop from an item.
#include "client/network/port/WindowTypes.h"
#include "client/world/playerdata/CDataMng.h"

#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/object/CsC_AvObject.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/event/GameEventMng.h"
#include "client/table/CsBaseMng.h"
#include "client/ui/cGameInterface.h"
#include "client/world/characters/CNpc.h"
#include "client/world/characters/CNpcMng.h"
#include "client/world/playerdata/ItemUseFields.h"
#include "client/world/playerdata/ItemUseHandlers.h"
#include "client/world/IWorldHost.h"
#include "client/world/ICharacters.h"
#include "client/world/characters/cStateFlags.h"
#include "client/shell/formula/GameFormula.h"

#include <cmath>
#include <vector>

namespace {

constexpr int kMsgRiding = 30014;
constexpr int kMsgBusy = 30024;
constexpr int kMsgTooClose = 30350;
constexpr int kMsgTired = 30358;
constexpr int kMsgNotHere = 30336;
constexpr int kMsgStoreRefused = 30376;
constexpr int kMsgConfirmStart = 30176;

constexpr int kEventAskConsignment = 305; // a 32-bit value: non-zero refuses the consignment shop

constexpr int kPersonalShopFromItem = 2; // the shop window's sub id without a connection
constexpr int32_t kNoInteraction = 177;  // the NPC manager's window type while no NPC window is bound

constexpr int32_t kPlayModeNormal = 1;
constexpr uint16_t kSubPersonal = 1;
constexpr uint16_t kSubConsignment = 3;
constexpr int32_t kActionPersonal = 1;
constexpr int32_t kActionConsignment = 4;

// Something a shop keeps its distance from stands closer than the base settings' shop distance.
bool IsCrowded(const NiPoint3& kTamerPos)
{
    const float fDistance = g_pBaseMng != nullptr ? g_pBaseMng->GetPersonStore().fDistance : 0.0f;
    std::vector<NiPoint3> kPlaces;
    GetCharacters().CollectShopNeighbours(kPlaces);
    if (g_pNpcObjMng != nullptr)
        g_pNpcObjMng->ForEachObject([&](CsC_AvObject* pNpc) { kPlaces.push_back(pNpc->GetPos()); });
    for (const NiPoint3& kPlace : kPlaces) {
        if (GameFormula::GetDistance2D(kPlace.x, kPlace.y, kTamerPos.x, kTamerPos.y) < fDistance)
            return true;
    }
    return false;
}

} // namespace

bool CDataMng::CheckShopSpace()
{
    ICharacters& kSeam = GetCharacters();
    CsC_AvObject* pTamer = kSeam.GetPlayerTamer();
    CsC_AvObject* pPartner = kSeam.GetPlayerPartner();
    if (pTamer != nullptr && kSeam.IsRiding(pTamer)) {
        PrintMessageByCode(kMsgRiding);
        return false;
    }
    const bool bNpcWindow = g_pGameIF != nullptr && g_pGameIF->IsOpenNpcWindow(true);
    if (bNpcWindow || (pPartner != nullptr && kSeam.IsInBattle(pPartner)) || m_kServerSync.IsSkillPending() ||
        HasMessageBox()) {
        PrintMessageByCode(kMsgBusy);
        return false;
    }
    const cStateFlags* pFlags = pTamer != nullptr ? kSeam.GetStateFlags(pTamer) : nullptr;
    if (pFlags != nullptr && (pFlags->GetFlags() & cStateFlags::FATIGUE) != 0) {
        PrintMessageByCode(kMsgTired);
        return false;
    }
    if (pTamer != nullptr && IsCrowded(pTamer->GetPos())) {
        PrintMessageByCode(kMsgTooClose);
        return false;
    }
    return true;
}

namespace ItemUse {

// A personal shop (sub type 1) or consignment shop (3) opened from an item, in play mode 1 only, on a map
// whose NPC manager has no NPC window bound.
void ShopItem(const sUSE& u)
{
    if (g_nPlayMode != kPlayModeNormal) {
        if (g_nPlayMode == 2 || g_nPlayMode == 3)
            PrintMessageByCode(kMsgNotHere);
        return;
    }
    const uint16_t nSub = SubType(u.kItem);
    if (nSub != kSubPersonal && nSub != kSubConsignment)
        return;
    if (g_pNpcObjMng == nullptr || g_pNpcObjMng->GetWindowType() != kNoInteraction ||
        cGameInterface::IsShowWindowSafe(WT_PERSON_STORE) || !u.kData.CheckShopSpace())
        return;
    if (nSub == kSubConsignment) {
        int32_t nRefused = 0;
        FireGameEvent(kEventAskConsignment, &nRefused);
        if (nRefused != 0) {
            PrintMessageByCode(kMsgStoreRefused);
            return;
        }
    }
    cData_Inven::StartCooldown(&u.kItem);
    ICharacters& kSeam = GetCharacters();
    if (CsC_AvObject* pPartner = kSeam.GetPlayerPartner())
        pPartner->DeletePath();
    GetWorldHost().SetTarget(nullptr, false);
    if (CsC_AvObject* pTamer = kSeam.GetPlayerTamer())
        pTamer->DeletePath();
    if (u.kSlot.m_nUsePeriod == cItemData::kPeriodNotStarted) {
        u.kData.LockPos(u.nPos);
        AskWithValues(kMsgConfirmStart, u.Name(), { u.nPos });
        return;
    }
    cData_Inven::StartCooldown(&u.kItem);
    if (net::g_pGame != nullptr)
        net::g_pGame->SendPersonStore_1510(nSub == kSubPersonal ? kActionPersonal : kActionConsignment, u.nPos);
    else if (nSub == kSubConsignment && g_pGameIF != nullptr)
        g_pGameIF->OpenWindow(WT_PERSON_STORE, kPersonalShopFromItem);
    cData_Inven& kInven = u.kData.GetInven();
    kInven.UnlockItemByType(Type(u.kItem), kSubPersonal);
    kInven.UnlockItemByType(Type(u.kItem), kSubConsignment);
}

} // namespace ItemUse
