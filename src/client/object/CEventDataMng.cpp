/*
 * Loads the scene events from an archive or a loose file into a map by event id, and answers
 * lookups from it. Load picks the source and reports failures, while LoadFromBytes walks the bytes
 * strictly in order: events, their actors, and each actor's actions. Loading is all or nothing, so
 * one bad record leaves the map empty.
 */
#include "client/object/CEventDataMng.h"

#include "client/table/CsTableReader.h"
#include "client/table/TableFile.h"

#include "base/CsLogFile.h"
#include "base/CsMessage.h"
#include "pack/PackArchives.h"

#include <windows.h>

#include <cstring>

CEventDataMng* g_pEventDataMng = nullptr;

namespace {

constexpr size_t kActionHeadBytes = 8;
// A lower bound for any action, used to reject impossible action counts before reading. It must
// not exceed the smallest size that ActionSize gives for a known type.
constexpr size_t kSmallestAction = 12;
// Comes to 32 bytes: the actor count, the event id and six values of 4 bytes each.
constexpr size_t kEventHeadBytes = 4 + 4 + CEventDataMng::kHeaderValues * 4;
// Comes to 184 bytes: the 4-byte action count, then the parts of 76 and 104 bytes.
constexpr size_t kActorBytes = 4 + CEventDataMng::kActorFirstBytes + CEventDataMng::kActorSecondBytes;

// Gives 0 when fewer than four bytes lie at the offset. The copy avoids reading a uint32 through a
// pointer that may not be aligned.
uint32_t ReadU32At(const std::vector<uint8_t>& kBytes, size_t nOffset)
{
    uint32_t nValue = 0;
    if (kBytes.size() >= nOffset + 4)
        std::memcpy(&nValue, kBytes.data() + nOffset, 4);
    return nValue;
}

// Whether `nCount` items of at least `nBytes` each can still be there.
bool Fits(const CsTableReader& kReader, uint32_t nCount, size_t nBytes)
{
    // The product is formed in 64 bits because a 32-bit one could wrap: 0x20000000 events of 32
    // bytes would come out as 0 and pass.
    return static_cast<uint64_t>(nCount) * nBytes <= kReader.Remaining();
}

bool ReadActor(CsTableReader& kReader, CEventDataMng::sACTOR& kActor)
{
    uint32_t nActions = 0;
    if (!kReader.Read(nActions) || !kReader.ReadBytes(kActor.aFirst, sizeof(kActor.aFirst)) ||
        !kReader.ReadBytes(kActor.aSecond, sizeof(kActor.aSecond)) || !Fits(kReader, nActions, kSmallestAction))
        return false;
    for (uint32_t i = 0; i < nActions; ++i) {
        uint32_t nType = 0;
        if (!kReader.Read(nType))
            return false;
        const size_t nSize = CEventDataMng::ActionSize(nType);
        // The zero test must come first, or nSize - 4 would wrap. The type is already consumed, so
        // an action of type 4 needs 272 - 4 = 268 more bytes.
        if (nSize == 0 || nSize - 4 > kReader.Remaining())
            return false;
        auto pAction = std::make_unique<CEventDataMng::sACTION>();
        pAction->kBytes.resize(nSize);
        // The type goes back in front, so the stored bytes have the file's layout and GetType
        // finds it at offset 0.
        std::memcpy(pAction->kBytes.data(), &nType, 4);
        if (!kReader.ReadBytes(pAction->kBytes.data() + 4, nSize - 4))
            return false;
        kActor.kActions.push_back(std::move(pAction));
    }
    return true;
}

} // namespace

uint32_t CEventDataMng::sACTION::GetType() const { return ReadU32At(kBytes, 0); }
uint32_t CEventDataMng::sACTION::GetValue() const { return ReadU32At(kBytes, 4); }

size_t CEventDataMng::ActionSize(uint32_t nType)
{
    switch (nType) {
    case 1:
    case 3:
    case 5:
        return kSmallestAction;
    case 2:
        return 24;
    case 4:
        return 272;
    default:
        return 0;
    }
}

bool CEventDataMng::Load()
{
    Clear();
    std::vector<uint8_t> kBytes;
    // The archive wins whenever it lists the path; a failed read there does not fall back to the
    // loose file.
    if (PackHasFile(kArchive, kFilePath)) {
        if (ReadPackTableFile(kArchive, kFilePath, kBytes) != eTableFileResult::Ok) {
            WriteTextLog(g_pCriticalLog, L"Event data: %hs could not be read from the archive", kFilePath);
            return false;
        }
    } else {
        const eTableFileResult eResult = ReadLooseTableFile(kFilePath, kBytes);
        if (eResult == eTableFileResult::Missing) {
            CsMessageW(MB_OK, L"EventData.dat파일 없음");
            return false;
        }
        if (eResult != eTableFileResult::Ok) {
            WriteTextLog(g_pCriticalLog, L"Event data: %hs could not be read", kFilePath);
            return false;
        }
    }
    if (!LoadFromBytes(kBytes)) {
        WriteTextLog(g_pCriticalLog, L"Event data: %hs is short or damaged; the table stays empty", kFilePath);
        return false;
    }
    return true;
}

bool CEventDataMng::LoadFromBytes(const std::vector<uint8_t>& kBytes)
{
    Clear();
    CsTableReader kReader(kBytes);
    uint32_t nEvents = 0;
    bool bOk = kReader.Read(nEvents) && Fits(kReader, nEvents, kEventHeadBytes);
    for (uint32_t i = 0; bOk && i < nEvents; ++i) {
        uint32_t nActors = 0;
        auto pEvent = std::make_unique<sEVENT>();
        // In the file the actor count stands before the event id.
        bOk = kReader.Read(nActors) && kReader.Read(pEvent->nEventID) &&
              kReader.ReadBytes(pEvent->anHeader, sizeof(pEvent->anHeader)) && Fits(kReader, nActors, kActorBytes);
        for (uint32_t a = 0; bOk && a < nActors; ++a) {
            auto pActor = std::make_unique<sACTOR>();
            bOk = ReadActor(kReader, *pActor);
            pEvent->kActors.push_back(std::move(pActor));
        }
        // A later event of the same id replaces the earlier one.
        if (bOk)
            m_kEvents[pEvent->nEventID] = std::move(pEvent);
    }
    if (!bOk)
        Clear();
    return bOk;
}

void CEventDataMng::Clear()
{
    m_kEvents.clear();
}

const CEventDataMng::sEVENT* CEventDataMng::FindEvent(uint32_t nEventID) const
{
    // Uses find because operator[] would insert an empty event for an unknown id. The pointer
    // lasts until the table is cleared or loaded again.
    const auto it = m_kEvents.find(nEventID);
    return it == m_kEvents.end() ? nullptr : it->second.get();
}
