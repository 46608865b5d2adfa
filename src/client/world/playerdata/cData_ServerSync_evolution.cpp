// The answers to an item that opens a partner evolution slot (kinds 0 and 1): the slot's flags, the
// items used, the message and the show that goes with it.
#include "client/world/playerdata/cData_ServerSync.h"

#include "client/object/CsC_AvObject.h"
#include "client/object/CsC_ModelTable.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/event/GameEventMng.h"
#include "client/table/CsItemMng_records.h"
#include "client/table/CsPelkoMng.h"
#include "client/table/CsPelkoMng_records.h"
#include "client/ui/ICameraView.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/IWorldHost.h"
#include "client/world/ICharacters.h"

#include <cstring>
#include <string>

namespace {

constexpr uint32_t kSlotOpened = 1u << 0;
// The mask is 2 + 4 + 8 = 14. It includes kSlotSecondMethod, so opening a slot by the first method
// also clears the mark of the second.
constexpr uint32_t kSlotStateBits = (1u << 1) | (1u << 2) | (1u << 3);
constexpr uint32_t kSlotSecondMethod = 1u << 3;
constexpr int kMsgSlotOpened = 30040;
constexpr int kMsgSlotSecond = 30011;
constexpr int kEventSlotOpened = 152;
// The sub type of the items that open the burst forms, and the models that show their own effect.
constexpr int32_t kBurstSubType = 2;
constexpr uint32_t kFirstOwnEffectModel = 71015;
constexpr uint32_t kLastOwnEffectModel = 71018;
constexpr float kEffectScale = 1.0f;
constexpr uint32_t kOwnEffectFlags = 66064;
constexpr uint32_t kTamerEffectFlags = 528;
constexpr uint32_t kSuccessEffectFlags = 16;
constexpr int32_t kSuccessAnimation = 901112;
constexpr char kBurstSound[] = "game\\bust_evo.wav";
constexpr char kBurstCamera[] = "Bustcamera.nif";
constexpr char kItemEffect[] = "system\\Evo_Effect.nif";
constexpr char kItemSound[] = "game\\Evo_Item.wav";
constexpr char kSuccessEffect[] = "System\\Tactics_success.nif";
constexpr char kSuccessSound[] = "system\\Tactics_yes.wav";
constexpr char kOwnEffectName[] = "Evo_Effect.nif";

// "Evo_Effect.nif" in the folder of the model's file; empty without a model record.
std::string OwnEvolutionEffect(uint32_t nModelID)
{
    // A missing table and a missing record both end in an empty string, which the caller takes as
    // no effect to show.
    const CsC_ModelTable::sMODEL* pModel = g_pModelTable != nullptr ? g_pModelTable->GetModel(nModelID) : nullptr;
    if (pModel == nullptr)
        return {};
    // The length is limited to the array's size, so a path that fills the array without a closing
    // zero is still read within bounds.
    const std::string kPath(pModel->kInfo.szPath, strnlen(pModel->kInfo.szPath, sizeof(pModel->kInfo.szPath)));
    const size_t nSlash = kPath.find_last_of("\\/");
    // The separator is kept with the folder: "a\\b\\c.nif" becomes "a\\b\\Evo_Effect.nif", and a
    // path without a folder gives the bare file name.
    return (nSlash == std::string::npos ? std::string() : kPath.substr(0, nSlash + 1)) + kOwnEffectName;
}

wchar_t* PartnerName(uint32_t nModelID)
{
    const CsPelkoMng::sINFO* pInfo = g_pPelkoMng != nullptr ? FindRecord(g_pPelkoMng->GetPelkoMap(), nModelID) : nullptr;
    return pInfo != nullptr ? const_cast<wchar_t*>(pInfo->szName) : nullptr;
}

} // namespace

// Reached through RecvServer once the request has stored its item code and quantity in the slot.
// Both kinds share the flag change, the item removal and the message; after that the second method
// leaves early.
void cData_ServerSync::AnswerEvolutionSlot(int32_t nKind, int32_t nSlot)
{
    const sSLOT& kSlot = m_aSlot[nKind];
    // The item code holds the type times 100 plus the sub type: 5302 splits into type 53 and sub
    // type 2, which takes the burst branch below.
    const int32_t nType = kSlot.nValueA / 100;
    const int32_t nSubType = kSlot.nValueA % 100;
    ICharacters& kSeam = GetCharacters();
    CsC_AvObject* pPartner = kSeam.GetPlayerPartner();
    CsC_AvObject* pTamer = kSeam.GetPlayerTamer();
    IWorldHost& kHooks = GetWorldHost();

    // Opening resets the state: flags of 10 become (10 & ~14) | 1 = 1. The second method only adds
    // its bit, so 1 becomes 9. Without flags this write is skipped, but the items are still used
    // up.
    if (uint32_t* pFlags = kSeam.GetEvolutionSlotFlags(pPartner, nSlot))
        *pFlags = nKind == EVOL_SLOT_OPEN ? (*pFlags & ~kSlotStateBits) | kSlotOpened : *pFlags | kSlotSecondMethod;
    if (nKind == EVOL_SLOT_OPEN) {
        // These refreshes come after the flags are written, so that they work from the new state.
        // The second method skips them.
        kSeam.RefreshEvolutionSlot(pPartner, nSlot);
        kHooks.SetQuickEvolPartner(pPartner);
        kHooks.RefreshPartnerStatus();
    }

    // The item's name is read before the items go.
    wchar_t* szItem = nullptr;
    if (g_pDataMng != nullptr) {
        cData_Inven& kInven = g_pDataMng->GetInven();
        if (const CsItemMng::sINFO* pItem = kInven.GetItemTable(kInven.FindItemByType(nType, nSubType)))
            szItem = const_cast<wchar_t*>(pItem->szName);
        // nValueB is the quantity the request stored from its B value, which was kept for this
        // step.
        kInven.DecreaseItemByType(nType, nSubType, static_cast<uint32_t>(kSlot.nValueB), false, false);
    }
    const uint32_t nModelID = kSeam.GetEvolutionSlotModel(pPartner, nSlot);

    // The second method has its own show on the tamer and returns here, so it reaches neither the
    // burst effects nor event 152.
    if (nKind == EVOL_SLOT_SECOND) {
        if (pTamer != nullptr) {
            pTamer->SetAnimation(kSuccessAnimation, 1.0f);
            pTamer->AddEffect(kSuccessEffect, kEffectScale, kSuccessEffectFlags, false);
            pTamer->PlaySound(kSuccessSound);
        }
        PrintMessageByCode(kMsgSlotSecond, szItem, PartnerName(nModelID));
        return;
    }

    PrintMessageByCode(kMsgSlotOpened, szItem, PartnerName(nModelID));
    if (nSubType == kBurstSubType) {
        if (pPartner != nullptr) {
            // Only the models 71015 to 71018, both ends included, look for an effect in their own
            // folder. For other models the string stays empty, and the partner just plays the
            // sound.
            const std::string kOwnEffect =
                nModelID >= kFirstOwnEffectModel && nModelID <= kLastOwnEffectModel ? OwnEvolutionEffect(nModelID) : "";
            if (!kOwnEffect.empty())
                pPartner->AddEffect(kOwnEffect.c_str(), kEffectScale, kOwnEffectFlags, false);
            pPartner->PlaySound(kBurstSound);
        }
        // The camera effect does not depend on the partner, so it plays even when there is none.
        UI::GetCameraView().PlayCameraEffect(kBurstCamera);
    } else if (pTamer != nullptr) {
        pTamer->AddEffect(kItemEffect, kEffectScale, kTamerEffectFlags, false);
        pTamer->PlaySound(kItemSound);
    }
    // The payload is two ints, the partner's table id and then the slot. It lives on the stack, so
    // a receiver must not keep the pointer after the event.
    int32_t aSlotOpened[2] = {static_cast<int32_t>(kSeam.GetTableID(pPartner)), nSlot};
    FireGameEvent(kEventSlotOpened, aSlotOpened);
}
