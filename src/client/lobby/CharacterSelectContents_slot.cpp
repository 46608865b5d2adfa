// A character slot record of the selection screen: the fields of its gate list entry and the three
// models the character manager makes for it (tamer, partner and pet) before the lobby camera.
#include "client/lobby/CharacterSelectContents.h"

#include "client/map/nsCSGBFUNC.h"
#include "client/network/GatePayloads.h"
#include "client/object/CsC_AvObject.h"
#include "client/object/CsC_PartObject.h"
#include "client/table/CsMapListMng.h"
#include "client/table/CsPelkoMng.h"
#include "client/table/CsPelkoMng_records.h"
#include "client/table/CsZavoViruziMng.h"
#include "client/table/CsZavoViruziMng_records.h"
#include "client/world/characters/CPelko.h"
#include "client/world/characters/CTamer.h"
#include "client/world/characters/CCharMng.h"

#include <array>
#include <cwchar>
#include <iterator>

namespace {

// Load flags of the tamer and partner models, and of the pet.
constexpr uint32_t kCharacterProps = 0x1001;
constexpr uint32_t kCharacterLoad = 0x1100;
constexpr uint32_t kPetProps = 0x1;
constexpr uint32_t kPetLoad = 0x111;

// The tamer types with a frame of their own in the icon strip, in frame order from 1.
constexpr std::array<uint32_t, 11> kIconTypes = {80003, 80002, 80004, 80005, 80006, 80007,
                                                  80008, 80009, 80010, 80011, 80012};
static_assert(kIconTypes.size() == 11, "frames 1 to 11 of the icon strip");

std::wstring MapNameOf(int nMapID)
{
    // Map 0, a missing map table and an unknown map all give an empty name, so the record can
    // still be filled.
    if (nMapID == 0 || g_pMapListMng == nullptr)
        return {};
    const CsMapListMng::sMAP* pMap = g_pMapListMng->FindMap(nMapID);
    if (pMap == nullptr)
        return {};
    return std::wstring(pMap->szName, wcsnlen(pMap->szName, std::size(pMap->szName)));
}

// The pet's scale: the size percentage of the first seal whose model is the pet's; 1 without one.
float PetScaleOf(uint32_t nModelID)
{
    // The manager is not tested here because MakePet, the caller, has already done so. The first
    // match in the map's order wins, and an nScale of 150 gives 1.5.
    for (const auto& [nKey, pSeal] : g_pZavoViruziMng->GetSealMap()) {
        if (pSeal != nullptr && static_cast<uint32_t>(pSeal->nModelId) == nModelID)
            return 0.01f * static_cast<float>(pSeal->nScale);
    }
    return 1.0f;
}

} // namespace

// The tamer type keeps its default of 0, so a new record counts as empty until Fill runs.
CharacterSelectContents::sSlotInfo::sSlotInfo(int nSlotNumber, bool bLockedSlot)
    : nSlot(nSlotNumber), bLocked(bLockedSlot ? 1 : 0)
{
}

int CharacterSelectContents::sSlotInfo::IconIndexOf(uint32_t nTamerType)
{
    // Frames follow the table's order, not the numeric one: 80003 stands at index 0 and gives 1,
    // while 80002 at index 1 gives 2.
    for (size_t i = 0; i < kIconTypes.size(); ++i) {
        if (kIconTypes[i] == nTamerType)
            return static_cast<int>(i) + 1;
    }
    return 0;
}

void CharacterSelectContents::sSlotInfo::Fill(const sGateCharacterEntry& kEntry)
{
    // A record filled before (a repeated answer) gives its models back first.
    Clear();
    // The lock is left as it was, since the entry's values do not touch it.
    nSlot = static_cast<int8_t>(kEntry.nSlot);
    nMapID = static_cast<int16_t>(kEntry.nMapID);
    strMapName = MapNameOf(nMapID);
    strTamerName = kEntry.strTamerName;
    nTamerType = kEntry.nTamerType;
    nTamerLevel = kEntry.nTamerLevel;
    strPelkoName = kEntry.strPartnerName;
    nPelkoType = kEntry.nPartnerType;
    nPelkoLevel = kEntry.nPartnerLevel;
    // The pet's id arrives in the entry's nPartnerValue2; 0 makes MakePet leave the pet out.
    nPetID = kEntry.nPartnerValue2;
    nRelocateState = 0;
    // Runs after the fields are stored because the models are made from them: the tamer and
    // partner types, the partner's level and the pet's id are read from the record, and only the
    // equipment from the entry.
    MakeModels(kEntry);
    nIconIndex = IconIndexOf(nTamerType);
}

void CharacterSelectContents::sSlotInfo::MakeModels(const sGateCharacterEntry& kEntry)
{
    // Without the manager the record still counts as holding a character but has no models, so
    // users of the three pointers must test each for null, as UpdateSelectedModels does.
    if (g_pCharMng == nullptr)
        return;
    const uint32_t dwGeometry = static_cast<uint32_t>(nsCSGBFUNC::GetCharGeomOption());
    const CsC_AvObject::sCREATE_INFO kCharacter{kCharacterProps, kCharacterLoad, dwGeometry};

    CsC_PartObject::PartSet kParts;
    // Each part carries its equipment index as its slot, so the position in the entry's array
    // decides where the item goes.
    for (int i = 0; i < sGateCharacterEntry::kEquipmentSlots; ++i)
        kParts[i] = {kEntry.aEquipment[i].GetId(), i, kEntry.aEquipment[i].m_nUsePeriod};
    pTamer = g_pCharMng->AddTempTamer(kTamerX, kTamerY, 0.0f, kTamerHeading, nTamerType, kCharacter, kParts);

    pPelko = g_pCharMng->AddTempPelko(kCharacter, kPelkoX, kPelkoY, 0.0f, kPelkoHeading, nPelkoType);
    // The partner is made from its type alone; its level and scale are set afterwards. A partner
    // that could not be made does not stop the pet from being tried.
    if (pPelko != nullptr) {
        if (CsC_AvObject::sBASE_STAT* pStat = pPelko->GetBaseStat())
            pStat->m_nLevel = nPelkoLevel;
        const CsPelkoMng::sINFO* pInfo =
            g_pPelkoMng != nullptr ? FindRecord(g_pPelkoMng->GetPelkoMap(), nPelkoType) : nullptr;
        // A table value of 0 leaves the scale the model was created with, as a scale of 0 would
        // shrink it to nothing.
        if (pInfo != nullptr && pInfo->fCol6 != 0.0f)
            pPelko->SetScale(pInfo->fCol6);
    }
    MakePet();
}

void CharacterSelectContents::sSlotInfo::MakePet()
{
    // Only the pet table is tested; MakeModels has already returned if the character manager is
    // missing.
    if (nPetID == 0 || g_pZavoViruziMng == nullptr)
        return;
    const CsZavoViruziMng::sSEAL_LEADER* pLeader = g_pZavoViruziMng->FindSubEntry(nPetID);
    if (pLeader == nullptr)
        return;
    // The pet needs a temporary id before it is created, and a negative one leaves the slot
    // without a pet.
    const int32_t nIDX = g_pCharMng->NewTempID();
    if (nIDX < 0)
        return;
    const uint32_t nModelID = static_cast<uint32_t>(pLeader->nModelId);
    const uint32_t dwGeometry = static_cast<uint32_t>(nsCSGBFUNC::GetCharGeomOption());
    const CsC_AvObject::sCREATE_INFO kPet{kPetProps, kPetLoad, dwGeometry};
    pPet = g_pCharMng->CreatePat(static_cast<uint32_t>(nIDX), nModelID, kTamerX, kTamerY, 0.0f, kTamerHeading, kPet);
    if (pPet != nullptr)
        pPet->SetScale(PetScaleOf(nModelID));
}

void CharacterSelectContents::sSlotInfo::Clear()
{
    if (g_pCharMng != nullptr) {
        g_pCharMng->DeleteTempChar(pTamer);
        g_pCharMng->DeleteTempChar(pPelko);
        g_pCharMng->DeleteTempPat(pPet);
    }
    // Set to null even without a manager, so a second Clear, such as the one at the start of Fill,
    // cannot hand over the same model twice.
    pTamer = nullptr;
    pPelko = nullptr;
    pPet = nullptr;
    nMapID = 0;
    strMapName.clear();
    nIconIndex = -1;
    strTamerName.clear();
    // This is what makes HasCharacter false, so an unlocked slot is offered again by
    // GetFirstEmptySlot.
    nTamerType = 0;
    nTamerLevel = 1;
    strPelkoName.clear();
    nPelkoType = 0;
    nPelkoLevel = 1;
    nPetID = 0;
    nRelocateState = 0;
}
