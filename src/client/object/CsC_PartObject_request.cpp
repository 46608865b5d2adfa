// CsC_PartObject's part files and part requests: which file each part uses, and the full, single and
// removal requests it hands to the loader.
#include "client/object/CsC_PartObject.h"

#include "client/object/CsC_LoadMng.h"
#include "client/object/CsC_ModelTable.h"
#include "client/object/sTCUnit.h"

#include "client/table/CsItemMng.h"
#include "client/table/CsItemMng_records.h"
#include "client/table/RecordLookup.h"

#include "pack/PackArchives.h"

#include <cstdio>
#include <cstring>

namespace {

// The position in the array is the part index, so the order must match PART_HEAD to PART_SHOES.
constexpr const char* kDefaultPartFiles[CsC_PartObject::kBodyPartCount] = { "Head.nif", "Up.nif", "Hand.nif",
                                                                            "Down.nif", "Shoes.nif" };
constexpr const char* kNoneCostumeFile = "NoneCostume.nif";
constexpr uint16_t kFirstPartItemType = 21; // a part of index i takes items of type 21 + i
constexpr uint8_t kTimeKindTimed = 2;

const CsItemMng::sINFO* FindItem(uint32_t nItemID)
{
    // Null stands for no item, for a missing item table and for an unknown id alike; callers treat
    // all three the same.
    if (nItemID == 0 || g_pItemMng == nullptr)
        return nullptr;
    return FindRecord(g_pItemMng->GetItemMap(), nItemID);
}

// The item type that decides the part an item fits; type 31 is worn as type 30 (index 9).
int32_t PartTypeOf(const CsItemMng::sINFO& kItem)
{
    return kItem.nClass == 31 ? 30 : kItem.nClass;
}

// The wearer type of an item (which tamer models may wear it, CsC_ModelTable::CanWear).
int32_t WearerTypeOf(const CsItemMng::sINFO& kItem)
{
    return kItem.nCol21;
}

// A timed item shows only until the end time its entry carries.
bool IsTimeLimited(const CsItemMng::sINFO& kItem)
{
    return kItem.nTimeKind == kTimeKindTimed && kItem.nUsePeriodMinutes != 0;
}

void CopyName(char* szOut, const char* szName)
{
    // Cuts at 31 characters and always terminates; the target must hold kFileNameChars bytes.
    std::snprintf(szOut, CsC_PartObject::kFileNameChars, "%s", szName);
}

void SetPartFile(sTCUnitPart::sPART& kPart, uint32_t nItemID, const char* szFile)
{
    kPart.nPartID = static_cast<int32_t>(nItemID);
    CopyName(kPart.szFile, szFile);
}

} // namespace

bool CsC_PartObject::HasItemRecord(uint32_t nItemID) const
{
    return FindItem(nItemID) != nullptr;
}

bool CsC_PartObject::MayWear(uint32_t nItemID) const
{
    const CsItemMng::sINFO* pItem = FindItem(nItemID);
    return pItem == nullptr || CsC_ModelTable::CanWear(m_nModelID, WearerTypeOf(*pItem));
}

bool CsC_PartObject::GetPartFileName(char* szOut, const sPART_ENTRY& kEntry)
{
    szOut[0] = '\0';
    const int32_t nIndex = kEntry.nPartIndex;
    // The clock is chosen before any item lookup: its item id is just a choice between two files,
    // 1 for the first and anything else for the second.
    if (nIndex == PART_CLOCK) {
        CopyName(szOut, kEntry.nItemID == 1 ? "sorn_clock.nif" : "sorn_clock2.nif");
        return true;
    }
    const CsItemMng::sINFO* pItem = FindItem(kEntry.nItemID);
    // The item's type must fit the index: a costume, index 5, needs type 26, and index 9 takes
    // types 30 and 31. A mismatch is treated as no item.
    if (pItem != nullptr && PartTypeOf(*pItem) != kFirstPartItemType + nIndex)
        pItem = nullptr;
    // A timed item needs an end time. With -1, or once the server time reaches the end, it counts
    // as no item, so a body part falls back to its default file.
    if (pItem != nullptr && IsTimeLimited(*pItem) && (kEntry.nExtra == -1 || GetServerTime() >= kEntry.nExtra))
        pItem = nullptr;
    if (pItem != nullptr) {
        // The model field may fill its array without a terminator, so its length is bounded and
        // passed as the print precision.
        const int nModelChars = static_cast<int>(strnlen(pItem->szModel, sizeof(pItem->szModel)));
        const int nLength = std::snprintf(szOut, kFileNameChars, "%.*s.nif", nModelChars, pItem->szModel);
        // snprintf returns the length it wanted to write. A model name of 27 characters gives 31
        // with the extension and fits; 28 gives 32 and does not, because the terminator needs the
        // last place.
        if (nLength > 0 && static_cast<size_t>(nLength) < kFileNameChars)
            return true;
        // A name that does not fit shows the default part.
        szOut[0] = '\0';
    }
    if (nIndex >= 0 && nIndex < kBodyPartCount) {
        CopyName(szOut, kDefaultPartFiles[nIndex]);
        return true;
    }
    // An index without a default file ends here with an empty name. For 10 and 11 that is a valid
    // answer; for the costume and the accessories it means there is nothing to load.
    return nIndex == PART_BODY_ITEM || nIndex == PART_STORED;
}

bool CsC_PartObject::CostumeFileExists(const char* szName) const
{
    char szPath[sTCUnit::kPathChars];
    const int nLength = std::snprintf(szPath, sizeof(szPath), "%s\\%s", m_szModelDir, szName);
    // A path too long for the buffer counts as a missing file, so a cut path is never looked up.
    return nLength > 0 && static_cast<size_t>(nLength) < sizeof(szPath) && FileExistsInPackOrDisk(0, szPath);
}

void CsC_PartObject::FillDefault(sTCUnitPart::sPART& kPart, int32_t nIndex)
{
    // Valid for indexes 0 to 4 only, as there are five default files. FillWearable has the same
    // limit, since it may end here.
    SetPartFile(kPart, 0, kDefaultPartFiles[nIndex]);
}

void CsC_PartObject::FillWearable(sTCUnitPart::sPART& kPart, const sPART_ENTRY& kEntry)
{
    if (!MayWear(kEntry.nItemID)) {
        FillDefault(kPart, kEntry.nPartIndex);
        return;
    }
    kPart.nPartID = static_cast<int32_t>(kEntry.nItemID);
    // The result can be ignored, because a body part index always gets a name. An expired item
    // keeps its id in nPartID while the file is the default one.
    GetPartFileName(kPart.szFile, kEntry);
}

sTCUnitPart* CsC_PartObject::AllocPartUnit(int32_t nKind, uint32_t dwMode, int32_t nPartIndex)
{
    // The cast holds only for kinds whose record is a sTCUnitPart, so callers must pass a part
    // kind. The model id stored here is the one the result is later checked against.
    auto* pUnit = static_cast<sTCUnitPart*>(sTCUnit::Alloc(nKind, m_nModelID));
    pUnit->dwPropFlags = m_kCreate.dwPropFlags;
    pUnit->dwLoadOption = m_kCreate.dwLoadOption;
    pUnit->dwNodeOption = m_kCreate.dwNodeOption;
    pUnit->pOwner = this;
    pUnit->szPath[0] = '\0';
    pUnit->nPartIndex = nPartIndex;
    pUnit->dwPartMode = dwMode;
    // Every entry is emptied, so entries the caller leaves alone carry no item or file from an
    // earlier request.
    for (sTCUnitPart::sPART& kPart : pUnit->aParts)
        kPart = sTCUnitPart::sPART{};
    pUnit->kExtra = sTCUnitPart::sPART{};
    return pUnit;
}

void CsC_PartObject::PushPartUnit(sTCUnit* pUnit)
{
    // The priority is set before the request is queued; afterwards it belongs to the loader, or is
    // already back on its list.
    if (IsUrgentLoad())
        pUnit->nPriority = sTCUnit::PRIORITY_URGENT;
    QueueRequest(pUnit);
}

void CsC_PartObject::QueueRequest(sTCUnit* pUnit)
{
    if (g_pCsCLoadMng != nullptr)
        g_pCsCLoadMng->PushLoad(pUnit);
    else
        sTCUnit::Release(pUnit);
}

void CsC_PartObject::QueueBodyModel()
{
    sTCUnit* pUnit = sTCUnit::Alloc(sTCUnit::KIND_KFM, m_nModelID);
    pUnit->dwPropFlags = m_kCreate.dwPropFlags;
    pUnit->dwLoadOption = m_kCreate.dwLoadOption;
    pUnit->dwNodeOption = m_kCreate.dwNodeOption;
    pUnit->pOwner = this;
    pUnit->nSeqModelID = GetSequenceModelID();
    const CsC_ModelTable::sMODEL* pModel = g_pModelTable != nullptr ? g_pModelTable->GetModel(m_nModelID) : nullptr;
    // A model the table lacks still gives a request, with an empty path.
    pUnit->SetPath(pModel != nullptr ? pModel->kInfo.szPath : "");
    PushPartUnit(pUnit);
}

void CsC_PartObject::SetParts(const PartSet& kParts, bool bReloadModel)
{
    // The body is queued ahead of the parts that will hang on it.
    if (bReloadModel)
        QueueBodyModel();
    // The whole set is stored before any request is built, because EntryOf reads the stored
    // entries, not the argument.
    for (int32_t i = 0; i < kPartInfoCount; ++i)
        m_PartInfo[i] = { kParts[i].nItemID, kParts[i].nExtra };

    auto EntryOf = [this](int32_t nIndex) { return sPART_ENTRY{ m_PartInfo[nIndex].nItemID, nIndex, m_PartInfo[nIndex].nExtra }; };
    // Runs at most twice: a costume without a file name is cleared from the store, and the second
    // round then takes the branch without a costume.
    for (;;) {
        sTCUnitPart* pUnit = AllocPartUnit(sTCUnit::KIND_PART, MODE_BODY, 0);
        const sPART_ENTRY kCostume = EntryOf(PART_COSTUME);
        bool bDefaults = false;
        if (kCostume.nItemID == 0) {
            for (int32_t i = 0; i < kBodyPartCount; ++i)
                FillWearable(pUnit->aParts[i], EntryOf(i));
        } else if (!MayWear(kCostume.nItemID)) {
            // The mode stays MODE_BODY here: a costume that the model may not wear, or whose file
            // is missing, gives the five default parts and not the stored body items.
            bDefaults = true;
        } else {
            char szName[kFileNameChars];
            if (!GetPartFileName(szName, kCostume)) {
                // A costume without a file is forgotten, and the parts are asked for without it.
                sTCUnit::Release(pUnit);
                m_PartInfo[PART_COSTUME].nItemID = 0;
                continue;
            }
            if (CostumeFileExists(szName)) {
                // The costume travels in entry 0 and the mode says what it is; entries 1 to 4 stay
                // empty.
                pUnit->dwPartMode = MODE_COSTUME;
                SetPartFile(pUnit->aParts[0], kCostume.nItemID, szName);
            } else {
                bDefaults = true;
            }
        }
        if (bDefaults)
            for (int32_t i = 0; i < kBodyPartCount; ++i)
                FillDefault(pUnit->aParts[i], i);

        const sPART_ENTRY kAccessory = EntryOf(PART_ACCESSORY);
        char szName[kFileNameChars];
        if (kAccessory.nItemID != 0 && MayWear(kAccessory.nItemID) && GetPartFileName(szName, kAccessory)) {
            // The accessory rides along in kExtra and its flag is added to the mode: 1 becomes
            // 0x101 with body parts, 2 becomes 0x102 with a costume.
            pUnit->dwPartMode |= MODE_EXTRA;
            SetPartFile(pUnit->kExtra, kAccessory.nItemID, szName);
        }
        PushPartUnit(pUnit);
        return;
    }
}

void CsC_PartObject::ChangeModelWithParts(uint32_t nModelID)
{
    // The model id must change first: the requests built by SetParts copy it, and MayWear checks
    // the items against it.
    ChangeModel(nModelID);
    // The parts of the new model live in its own folder.
    SetModelDir(nModelID);
    PartSet kParts;
    for (int32_t i = 0; i < kPartInfoCount; ++i)
        kParts[i] = sPART_ENTRY{ m_PartInfo[i].nItemID, i, m_PartInfo[i].nExtra };
    SetParts(kParts, true);
}

void CsC_PartObject::RemovePart(int32_t nIndex)
{
    // Nothing is detached here. The slot is cleared when a result without a root for this index
    // reaches ApplyLoadedParts. The stored entry is not changed.
    PushPartUnit(AllocPartUnit(sTCUnit::KIND_EMPTY_PART, 0, nIndex));
}

void CsC_PartObject::SetPart(const sPART_ENTRY& kEntry)
{
    const int32_t nIndex = kEntry.nPartIndex;
    if (nIndex < 0 || nIndex > PART_CLOCK)
        return;
    // The clock, index 12, has no stored entry, so a later SetParts does not ask for it. The other
    // indexes are stored even when the code below queues nothing.
    if (nIndex < kPartInfoCount)
        m_PartInfo[nIndex] = { kEntry.nItemID, kEntry.nExtra };

    char szName[kFileNameChars];
    switch (nIndex) {
    case PART_ACCESSORY: {
        if (kEntry.nItemID == 0) {
            RemovePart(PART_ACCESSORY);
            return;
        }
        if (!MayWear(kEntry.nItemID))
            return;
        if (!GetPartFileName(szName, kEntry)) {
            // A removal is only worth a request when a loaded accessory holds a reference.
            if (m_PartRes[PART_ACCESSORY] != nullptr)
                RemovePart(PART_ACCESSORY);
            return;
        }
        sTCUnitPart* pUnit = AllocPartUnit(sTCUnit::KIND_PART_MODE, MODE_EXTRA, PART_ACCESSORY);
        // In a single change the accessory goes into entry 0, unlike in a full request, where it
        // uses kExtra.
        SetPartFile(pUnit->aParts[0], kEntry.nItemID, szName);
        PushPartUnit(pUnit);
        return;
    }
    case 7:
    case 8:
    case 9:
    case PART_BODY_ITEM:
    case PART_STORED:
        // For these indexes the change ends with the stored entry; no request is made.
        return;
    case PART_CLOCK: {
        sTCUnitPart* pUnit = AllocPartUnit(sTCUnit::KIND_PART_MODE, MODE_EXTRA, PART_CLOCK);
        GetPartFileName(szName, kEntry);
        SetPartFile(pUnit->aParts[0], kEntry.nItemID, szName);
        PushPartUnit(pUnit);
        return;
    }
    case PART_COSTUME: {
        // Starts as the request that brings the body parts back and becomes a costume request only
        // when every test passes. Item 0 has no record, so taking the costume off always leads to
        // the body parts.
        sTCUnitPart* pUnit = AllocPartUnit(sTCUnit::KIND_PART_MODE, MODE_BODY_AGAIN, PART_COSTUME);
        // The order matters: GetPartFileName fills szName, which CostumeFileExists reads.
        if (HasItemRecord(kEntry.nItemID) && GetPartFileName(szName, kEntry) && MayWear(kEntry.nItemID) &&
            CostumeFileExists(szName)) {
            pUnit->dwPartMode = MODE_COSTUME;
            SetPartFile(pUnit->aParts[0], kEntry.nItemID, szName);
        } else {
            for (int32_t i = 0; i < kBodyPartCount; ++i) {
                // The body parts come from the store, so items changed while the costume hid them
                // show up now.
                const sPART_ENTRY kBody{ m_PartInfo[i].nItemID, i, m_PartInfo[i].nExtra };
                FillWearable(pUnit->aParts[i], kBody);
            }
        }
        PushPartUnit(pUnit);
        return;
    }
    default:
        break;
    }

    // A body part under a worn costume stays hidden: nothing to load, unless the costume is the one
    // that shows the body.
    const sPART_ENTRY kCostume{ m_PartInfo[PART_COSTUME].nItemID, PART_COSTUME, m_PartInfo[PART_COSTUME].nExtra };
    if (kCostume.nItemID != 0) {
        char szCostume[kFileNameChars];
        GetPartFileName(szCostume, kCostume);
        if (std::strcmp(szCostume, kNoneCostumeFile) != 0)
            return;
    }
    // The slot travels in nPartIndex and the file in entry 0: new gloves give part index 2 with
    // their file in aParts[0], not in aParts[2].
    sTCUnitPart* pUnit = AllocPartUnit(sTCUnit::KIND_PART_MODE, MODE_BODY, nIndex);
    FillWearable(pUnit->aParts[0], kEntry);
    PushPartUnit(pUnit);
}
