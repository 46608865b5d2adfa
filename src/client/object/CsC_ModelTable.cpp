/*
 * Turns the model file into a map of models, each owning a map of animation groups, and answers
 * lookups from it. Load obtains the bytes and LoadFromBytes parses them record by record, with
 * ReadGroup building each group; counts are checked against the bytes left before records are
 * allocated for them. Loading is all or nothing: a failure at any record clears what was built.
 * The maps hold raw pointers, so a record must go through the delete helpers when it is replaced
 * or removed.
 */
#include "client/object/CsC_ModelTable.h"

#include "client/table/CsTableReader.h"
#include "client/table/TableFile.h"

#include "base/CsLogFile.h"
#include "pack/PackArchives.h"

#include <cstring>
#include <memory>

CsC_ModelTable* g_pModelTable = nullptr;

namespace {

constexpr size_t kGroupHeaderBytes = sizeof(sMODEL_GROUP::sHEADER);

// Frees a group with its entries.
void DeleteGroup(sMODEL_GROUP* pGroup)
{
    pGroup->DeleteEntries();
    delete pGroup;
}

void DeleteModel(CsC_ModelTable::sMODEL* pModel)
{
    for (auto& [nKey, pGroup] : pModel->kGroups)
        DeleteGroup(pGroup);
    pModel->kGroups.clear();
    delete pModel;
}

// Whether `nCount` records of `nBytes` each can still be there.
bool Fits(const CsTableReader& kReader, int64_t nCount, size_t nBytes)
{
    // The 64-bit count takes both an unsigned 32-bit and a negative signed count without wrapping.
    // Three 196-byte models need 588 bytes, so with 500 left the file is refused before the first
    // one is read.
    return nCount >= 0 && static_cast<uint64_t>(nCount) * nBytes <= kReader.Remaining();
}

// Reads one group block into a new group; null when the block is short or damaged.
sMODEL_GROUP* ReadGroup(CsTableReader& kReader)
{
    // Until release() this pointer owns the group, so each early return also frees the entries
    // already added.
    auto pGroup = std::unique_ptr<sMODEL_GROUP, void (*)(sMODEL_GROUP*)>(new sMODEL_GROUP, DeleteGroup);
    sMODEL_GROUP::sHEADER& kHeader = pGroup->kHeader;
    if (!kReader.Read(kHeader) || kHeader.nEventCount < 0 || kHeader.nShaderCount < 0)
        return nullptr;
    const uint64_t nNeeded = static_cast<uint64_t>(kHeader.nEventCount) * sizeof(sMODEL_EVENT) +
                             static_cast<uint64_t>(kHeader.nShaderCount) * sizeof(sMODEL_SHADER);
    if (nNeeded > kReader.Remaining())
        return nullptr;

    for (int32_t i = 0; i < kHeader.nEventCount; ++i) {
        auto* pEvent = new sMODEL_EVENT;
        // A record the group did not accept still belongs to this loop and is deleted here; an
        // accepted one is freed with the group.
        if (!kReader.ReadBytes(pEvent, sizeof(sMODEL_EVENT)) || !pGroup->InsertEvent(pEvent)) {
            delete pEvent;
            return nullptr;
        }
        pEvent->szText[sizeof(pEvent->szText) - 1] = '\0';
    }
    for (int32_t i = 0; i < kHeader.nShaderCount; ++i) {
        auto* pShader = new sMODEL_SHADER;
        if (!kReader.ReadBytes(pShader, sizeof(sMODEL_SHADER)) || !pGroup->kShaders.Append(pShader)) {
            delete pShader;
            return nullptr;
        }
        pShader->szNodeName[sizeof(pShader->szNodeName) - 1] = '\0';
    }
    kHeader.nShaderCount = pGroup->kShaders.nCount;
    return pGroup.release();
}

} // namespace

bool MapHasKey(const CsC_ModelTable* pTable, uint32_t nModelID)
{
    return pTable != nullptr && pTable->HasModel(nModelID);
}

CsC_ModelTable::CsC_ModelTable() = default;

CsC_ModelTable::~CsC_ModelTable()
{
    Clear();
}

bool CsC_ModelTable::Load()
{
    // Needed here too: when the file cannot be read, LoadFromBytes is not reached and old models
    // would remain.
    Clear();
    std::vector<uint8_t> kBytes;
    // The archive's copy wins; if it is there but cannot be read, the loose file is not tried.
    const eTableFileResult eResult = PackHasFile(kArchive, kFilePath) ? ReadPackTableFile(kArchive, kFilePath, kBytes)
                                                                      : ReadLooseTableFile(kFilePath, kBytes);
    if (eResult != eTableFileResult::Ok) {
        WriteTextLog(g_pCriticalLog, L"Model table: %hs could not be read", kFilePath);
        return false;
    }
    if (!LoadFromBytes(kBytes)) {
        WriteTextLog(g_pCriticalLog, L"Model table: %hs is short or damaged; the table stays empty", kFilePath);
        return false;
    }
    return true;
}

bool CsC_ModelTable::LoadFromBytes(const std::vector<uint8_t>& kBytes)
{
    Clear();
    CsTableReader kReader(kBytes);
    uint32_t nModels = 0;
    bool bOk = kReader.Read(nModels) && Fits(kReader, nModels, sizeof(sMODEL_INFO));
    for (uint32_t i = 0; bOk && i < nModels; ++i) {
        auto* pModel = new sMODEL;
        bOk = kReader.Read(pModel->kInfo) && Fits(kReader, pModel->kInfo.nGroupCount, kGroupHeaderBytes);
        for (int32_t g = 0; bOk && g < pModel->kInfo.nGroupCount; ++g) {
            sMODEL_GROUP* pGroup = ReadGroup(kReader);
            bOk = pGroup != nullptr;
            if (!bOk)
                break;
            // A later group of the same key replaces the earlier one.
            sMODEL_GROUP*& pSlot = pModel->kGroups[static_cast<uint32_t>(pGroup->kHeader.nKey)];
            // The map lookup creates a null slot for a new key, so a non-null one means a
            // duplicate.
            if (pSlot != nullptr)
                DeleteGroup(pSlot);
            pSlot = pGroup;
        }
        if (!bOk) {
            // This model is not in the table yet, so the Clear below would miss it.
            DeleteModel(pModel);
            break;
        }
        pModel->kInfo.szPath[sizeof(pModel->kInfo.szPath) - 1] = '\0';
        // Duplicates shrink the count: a stored 3 with keys 1, 2 and 2 becomes 2.
        pModel->kInfo.nGroupCount = static_cast<int32_t>(pModel->kGroups.size());
        // A later record of the same id replaces the earlier one.
        sMODEL*& pSlot = m_kModels[pModel->kInfo.nModelID];
        if (pSlot != nullptr)
            DeleteModel(pSlot);
        pSlot = pModel;
    }
    if (!bOk)
        Clear();
    return bOk;
}

void CsC_ModelTable::Clear()
{
    // Pointers obtained from GetModel are invalid after this.
    for (auto& [nID, pModel] : m_kModels)
        DeleteModel(pModel);
    m_kModels.clear();
}

CsC_ModelTable::sMODEL* CsC_ModelTable::GetModel(uint32_t nModelID) const
{
    const auto it = m_kModels.find(nModelID);
    return it == m_kModels.end() ? nullptr : it->second;
}

std::string CsC_ModelTable::GetSmallIconPath(uint32_t nModelID) const { return _IconPath(nModelID, "S.tga"); }
std::string CsC_ModelTable::GetLargeIconPath(uint32_t nModelID) const { return _IconPath(nModelID, "L.tga"); }
std::string CsC_ModelTable::GetXLIconPath(uint32_t nModelID) const { return _IconPath(nModelID, "XL.tga"); }
std::string CsC_ModelTable::GetEvoIconPath(uint32_t nModelID) const { return _IconPath(nModelID, "_evo.tga"); }

std::string CsC_ModelTable::_IconPath(uint32_t nModelID, const char* szSuffix) const
{
    const sMODEL* pModel = GetModel(nModelID);
    std::string kPath = pModel != nullptr ? pModel->kInfo.szPath : "Data\\Dummy\\dummy";
    // Drop a drive, then the file name's extension (from its last dot).
    if (kPath.size() >= 2 && kPath[1] == ':')
        kPath.erase(0, 2);
    // A dot counts only after the last separator: Data\v1.2\wolf stays whole, while
    // C:\Data\wolf.nif with S.tga becomes \Data\wolfS.tga.
    const size_t nNameStart = kPath.find_last_of("\\/");
    const size_t nDot = kPath.rfind('.');
    if (nDot != std::string::npos && (nNameStart == std::string::npos || nDot > nNameStart))
        kPath.erase(nDot);
    return kPath + szSuffix;
}
