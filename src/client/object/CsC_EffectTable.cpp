/*
 * Parses the effect file's bytes into heap records, held by raw pointer in a map keyed by name
 * hash, and answers lookups from that map. Load picks the source and passes the bytes to
 * LoadFromBytes, which calls ReadRecord per record and gives up on the first bad one. The map owns
 * the records and a record owns its sounds, so removal goes through DeleteInfo. A pointer from
 * Find or FindByHash is good until the table is cleared, reloaded or destroyed.
 */
#include "client/object/CsC_EffectTable.h"

#include "client/table/CsTableReader.h"
#include "client/table/TableFile.h"

#include "base/CsLogFile.h"
#include "pack/PackArchives.h"
#include "pack/PackPathHash.h"

CsC_EffectTable* g_pEffectTable = nullptr;

namespace {

// The sum of the fixed reads in ReadRecord: hash 4, file 260, count 4, scale mode 4, scale 4,
// attach 4, offsets 12. A changed read needs a changed sum.
constexpr size_t kRecordBytes = 292; // a record without its sounds
constexpr size_t kSoundBytes = 4 + sEFFECT_SOUND::kFileChars;

void DeleteInfo(sEFFECT_INFO* pInfo)
{
    for (sEFFECT_SOUND* pSound : pInfo->kSounds)
        delete pSound;
    delete pInfo;
}

// One record with its sounds, or null when the bytes end early or the sound count does not fit.
sEFFECT_INFO* ReadRecord(CsTableReader& kReader)
{
    auto* pInfo = new sEFFECT_INFO;
    bool bOk = kReader.Read(pInfo->nNameHash) && kReader.ReadBytes(pInfo->szFile, sizeof(pInfo->szFile)) &&
               kReader.Read(pInfo->nSoundCount) && kReader.Read(pInfo->nScaleMode) && kReader.Read(pInfo->fScale) &&
               kReader.Read(pInfo->dwAttach) && kReader.Read(pInfo->fOffsetX) && kReader.Read(pInfo->fOffsetY) &&
               kReader.Read(pInfo->fOffsetZ);
    // With 400 bytes left, 400 / 164 gives 2, so a count of 3 is refused before a sound is
    // allocated. Dividing avoids the overflow that multiplying a huge count could cause.
    bOk = bOk && pInfo->nSoundCount >= 0 &&
          static_cast<size_t>(pInfo->nSoundCount) <= kReader.Remaining() / kSoundBytes;
    for (int32_t i = 0; bOk && i < pInfo->nSoundCount; ++i) {
        auto* pSound = new sEFFECT_SOUND;
        bOk = kReader.Read(pSound->fTime) && kReader.ReadBytes(pSound->szFile, sizeof(pSound->szFile));
        pSound->szFile[sizeof(pSound->szFile) - 1] = '\0';
        // Pushed even after a failed read, so that DeleteInfo below frees this sound with the
        // rest.
        pInfo->kSounds.push_back(pSound);
    }
    if (!bOk) {
        DeleteInfo(pInfo);
        return nullptr;
    }
    pInfo->szFile[sizeof(pInfo->szFile) - 1] = '\0';
    return pInfo;
}

} // namespace

CsC_EffectTable::~CsC_EffectTable()
{
    Clear();
}

bool CsC_EffectTable::Load()
{
    Clear();
    std::vector<uint8_t> kBytes;
    const eTableFileResult eResult = PackHasFile(kArchive, kFilePath) ? ReadPackTableFile(kArchive, kFilePath, kBytes)
                                                                      : ReadLooseTableFile(kFilePath, kBytes);
    if (eResult != eTableFileResult::Ok)
        return false;
    if (!LoadFromBytes(kBytes)) {
        WriteTextLog(g_pCriticalLog, L"Effect table: %hs is short or damaged; the table stays empty", kFilePath);
        return false;
    }
    return true;
}

bool CsC_EffectTable::LoadFromBytes(const std::vector<uint8_t>& kBytes)
{
    Clear();
    CsTableReader kReader(kBytes);
    int32_t nRecords = 0;
    bool bOk = kReader.ReadCount(nRecords, kRecordBytes);
    for (int32_t i = 0; bOk && i < nRecords; ++i) {
        sEFFECT_INFO* pInfo = ReadRecord(kReader);
        bOk = pInfo != nullptr;
        if (!bOk)
            break;
        // Indexing the map creates a null slot for a new hash, so a non-null slot means a
        // duplicate. The reference lets the assignment below write into the map.
        sEFFECT_INFO*& pSlot = m_kInfos[pInfo->nNameHash];
        if (pSlot != nullptr)
            DeleteInfo(pSlot);
        pSlot = pInfo;
    }
    if (!bOk)
        Clear();
    return bOk;
}

void CsC_EffectTable::Clear()
{
    for (auto& [nHash, pInfo] : m_kInfos)
        DeleteInfo(pInfo);
    m_kInfos.clear();
}

const sEFFECT_INFO* CsC_EffectTable::Find(const char* szName) const
{
    return szName != nullptr ? FindByHash(static_cast<int32_t>(PackPathHash(szName))) : nullptr;
}

const sEFFECT_INFO* CsC_EffectTable::FindByHash(int32_t nHash) const
{
    const auto it = m_kInfos.find(nHash);
    return it != m_kInfos.end() ? it->second : nullptr;
}
