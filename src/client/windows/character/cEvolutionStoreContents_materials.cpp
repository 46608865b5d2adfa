// The evolution store model's exchanges and rules: loading an NPC's exchanges from the extra exchange
// table, whether the player owns each material, the material checks of the get action and the stored
// partners the item tab may take.
#include "client/windows/character/cEvolutionStoreContents.h"

#include "client/lobby/ItemNameText.h"
#include "client/object/CsC_ModelTable.h"
#include "client/table/CsExtraEvolutionMng.h"
#include "client/table/CsPelkoMng.h"
#include "client/windows/common/BannerRecords.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/playerdata/sCHAR_INFO.h"

#include "client/shell/IMessageBoxes.h"

#include <algorithm>

namespace {

// Builds the exchange lists of an NPC and decides whether the player can pay for them.
// LoadExchanges turns table records into sExchangeData through MakeExchange, and RefreshConditions
// then fills the owned flags the windows show. CheckMaterials does not trust those flags but asks
// IsOwned again, against the live data. QualifyingPartners is the one rule for partners, shared by
// the ownership test, the candidate list and RequestExchange, so a change there reaches them all.
// Portraits are left empty when a table is not loaded.
std::string CreaturePortrait(int32_t nCreatureID)
{
    if (g_pModelTable == nullptr || g_pPelkoMng == nullptr)
        return {};
    return g_pModelTable->GetSmallIconPath(g_pPelkoMng->GetModelId(static_cast<uint32_t>(nCreatureID)));
}

// bOwned stays 0 until RefreshConditions runs, and strIcon stays empty for items.
cEvolutionStoreContents::sMaterialData ItemMaterial(int32_t nItemID, int32_t nCount)
{
    cEvolutionStoreContents::sMaterialData kMaterial;
    kMaterial.nKind = cEvolutionStoreContents::kKindItem;
    kMaterial.nID = nItemID;
    kMaterial.nAmount = nCount;
    kMaterial.strName = GetItemNameText(static_cast<uint32_t>(nItemID));
    return kMaterial;
}

// nAmount holds a level here, not a count; IsOwned tells the two meanings apart by nKind.
cEvolutionStoreContents::sMaterialData PartnerMaterial(int32_t nCreatureID, int32_t nLeastLevel)
{
    cEvolutionStoreContents::sMaterialData kMaterial;
    kMaterial.nKind = cEvolutionStoreContents::kKindPartner;
    kMaterial.nID = nCreatureID;
    kMaterial.nAmount = nLeastLevel;
    kMaterial.strName = banner::CreatureName(static_cast<uint32_t>(nCreatureID));
    kMaterial.strIcon = CreaturePortrait(nCreatureID);
    return kMaterial;
}

// A tab that is neither partner nor item gets no name or icon, and its main materials are read as
// items.
cEvolutionStoreContents::sExchangeData MakeExchange(uint16_t nTab, const CsExtraEvolutionMng::sEXCHANGE& kRecord)
{
    cEvolutionStoreContents::sExchangeData kExchange;
    kExchange.nObtainedID = static_cast<int32_t>(kRecord.nTargetId);
    kExchange.nMoney = kRecord.nPrice;
    kExchange.nMode = static_cast<uint16_t>(kRecord.nMaterialRule);
    if (nTab == cEvolutionStoreContents::kTabPartner) {
        kExchange.strName = banner::CreatureName(kRecord.nTargetId);
        kExchange.strIcon = CreaturePortrait(kExchange.nObtainedID);
    } else if (nTab == cEvolutionStoreContents::kTabItem) {
        kExchange.strName = GetItemNameText(kRecord.nTargetId);
    }
    // For the item tab the pair's count is not used. A record with level 30 and two main pairs
    // yields two partner materials, both with nAmount 30.
    for (const CsExtraEvolutionMng::sMATERIAL& kPair : kRecord.vMain) {
        // The item tab takes partners: each main pair names a creature, the record its least level.
        kExchange.kMain.push_back(nTab == cEvolutionStoreContents::kTabItem
                                      ? PartnerMaterial(kPair.nId, kRecord.nRequiredLevel)
                                      : ItemMaterial(kPair.nId, kPair.nCount));
    }
    for (const CsExtraEvolutionMng::sMATERIAL& kPair : kRecord.vSub)
        kExchange.kSub.push_back(ItemMaterial(kPair.nId, kPair.nCount));
    return kExchange;
}

// The first material owned, or the end.
std::vector<cEvolutionStoreContents::sMaterialData>::const_iterator
FirstOwned(const std::vector<cEvolutionStoreContents::sMaterialData>& kList)
{
    // IsOwned is static, so its address is a plain function pointer and serves as the predicate
    // without an object.
    return std::find_if(kList.begin(), kList.end(), &cEvolutionStoreContents::IsOwned);
}

void PrintMissing(const cEvolutionStoreContents::sMaterialData& kMaterial)
{
    std::wstring strName = kMaterial.strName;
    PrintMessageByCode(kMaterial.nKind == cEvolutionStoreContents::kKindPartner
                           ? cEvolutionStoreContents::kMsgPartnerMissing
                           : cEvolutionStoreContents::kMsgItemMissing,
                       strName.data());
}

} // namespace

void cEvolutionStoreContents::LoadExchanges(int32_t nNpcID)
{
    // Cleared before the table checks, so an NPC without exchanges ends with an empty map and not
    // with the previous NPC's offers.
    m_mapExchange.clear();
    if (g_pExtraEvolutionMng == nullptr)
        return;
    const CsExtraEvolutionMng::KINDS* pKinds = g_pExtraEvolutionMng->FindKinds(static_cast<uint32_t>(nNpcID));
    if (pKinds == nullptr)
        return;
    for (const auto& [nTab, kRecords] : *pKinds) {
        ExchangeList kList;
        for (const CsExtraEvolutionMng::sEXCHANGE& kRecord : kRecords)
            kList.push_back(MakeExchange(nTab, kRecord));
        m_mapExchange.emplace(nTab, std::move(kList));  // a tab already there keeps its first list
    }
}

std::vector<int32_t> cEvolutionStoreContents::QualifyingPartners(int32_t nCreatureID, int32_t nLeastLevel)
{
    std::vector<int32_t> kIndexes;
    if (g_pDataMng == nullptr)
        return kIndexes;
    const cData_Tactics& kTactics = g_pDataMng->GetTactics();
    // Packet 3240 names slots 1-3 only, so a partner kept at a later index cannot be given here.
    const int32_t nLast = std::min(kTactics.GetOpenSlotCount(), kOfferableSlots);
    // With 5 open slots the loop covers indexes 0, 1 and 2; with 2 open slots, 0 and 1.
    for (int32_t i = 0; i < nLast; ++i) {
        const sCHAR_INFO* pRecord = kTactics.GetRecord(i);
        // The null test has to stay first, as the later parts read the record. A level equal to
        // the least level qualifies: level 20 passes for 20, level 19 does not.
        if (pRecord != nullptr && pRecord->IsUsed() && static_cast<int32_t>(pRecord->nBaseEvoUnit) == nCreatureID &&
            pRecord->nLevel >= nLeastLevel)
            kIndexes.push_back(i);
    }
    return kIndexes;
}

// Without player data, or with an unknown kind, the material counts as not owned.
bool cEvolutionStoreContents::IsOwned(const sMaterialData& kMaterial)
{
    if (g_pDataMng == nullptr)
        return false;
    switch (kMaterial.nKind) {
    case kKindItem:
        // The amount is raised to at least 0 before it becomes unsigned; -1 would otherwise turn
        // into 4294967295 and never be met. An amount of 0 is met even with none in the bag.
        return g_pDataMng->GetInven().GetCount(static_cast<uint32_t>(kMaterial.nID), false) >=
               static_cast<uint32_t>(std::max(kMaterial.nAmount, 0));
    case kKindPartner:
        return !QualifyingPartners(kMaterial.nID, kMaterial.nAmount).empty();
    default:
        return false;
    }
}

// Must run after loading and after a change of inventory or partners, since the flags are a
// snapshot. Telling the observers is left to the caller.
void cEvolutionStoreContents::RefreshConditions()
{
    for (auto& [nTab, kList] : m_mapExchange) {
        for (sExchangeData& kExchange : kList) {
            for (sMaterialData& kMaterial : kExchange.kMain)
                kMaterial.bOwned = IsOwned(kMaterial) ? 1 : 0;
            for (sMaterialData& kMaterial : kExchange.kSub)
                kMaterial.bOwned = IsOwned(kMaterial) ? 1 : 0;
        }
    }
}

bool cEvolutionStoreContents::CheckMaterials(const sExchangeData& kExchange) const
{
    switch (kExchange.nMode) {
    case kModeAll:
        // Main materials come before sub materials and the first one missing ends the check, so
        // the player sees one message at a time. An empty list asks for nothing and passes.
        for (const auto* pList : {&kExchange.kMain, &kExchange.kSub}) {
            for (const sMaterialData& kMaterial : *pList) {
                if (!IsOwned(kMaterial)) {
                    PrintMissing(kMaterial);
                    return false;
                }
            }
        }
        return true;
    case kModeAny:
        // Both lists must supply one owned material. If main is A (missing) and B (owned), and sub
        // is C and D (both missing), main passes, then C is named in the message and the exchange
        // is refused.
        for (const auto* pList : {&kExchange.kMain, &kExchange.kSub}) {
            // In this mode an empty list refuses without a message, as there is no material to
            // name. The test also keeps front() below from running on an empty list.
            if (pList->empty())
                return false;
            if (FirstOwned(*pList) == pList->end()) {
                PrintMissing(pList->front());
                return false;
            }
        }
        return true;
    // An unknown mode is refused, so a record with an unexpected rule cannot be exchanged.
    default:
        return false;
    }
}

void cEvolutionStoreContents::CollectCandidates(int32_t nCreatureID, int32_t nLeastLevel,
                                                std::vector<sPartnerCandidate>& kOut) const
{
    // Cleared first, so the caller's old entries disappear even when nobody qualifies.
    kOut.clear();
    for (const int32_t nIndex : QualifyingPartners(nCreatureID, nLeastLevel)) {
        sPartnerCandidate kCandidate;
        kCandidate.nStoredIndex = nIndex;
        // The candidates are of one creature and share its portrait; nStoredIndex is what tells
        // them apart.
        kCandidate.strIcon = CreaturePortrait(nCreatureID);
        kOut.push_back(kCandidate);
    }
}
