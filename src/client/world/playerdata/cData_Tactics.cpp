// The mercenary records: life cycle, the records the server sends and the frames that show them.
#include "client/world/playerdata/cData_Tactics.h"

#include "client/world/IWorldHost.h"

#include "net/NetLog.h"

#include <algorithm>

// Level, experience, evolution slots and the other fields keep their old values, so nothing should
// be read from them once the record has been emptied.
void cData_Tactics::EmptyRecord(sCHAR_INFO& kRecord)
{
    kRecord.kType.Clear();
    kRecord.nBaseEvoUnit = 0;
}

void cData_Tactics::ShowFrame(int32_t nIndex, uint32_t nBaseEvoUnit)
{
    GetWorldHost().SetTactics(nIndex, nBaseEvoUnit);
}

void cData_Tactics::Init()
{
    // Neither this call nor Init itself runs ShowFrame, so the frames are not blanked here;
    // RefreshFrames has to follow for them to show the emptied records.
    Release();
    m_nOpenSlotCount = 0;
    m_nFrameCount = kFrameCount;
}

void cData_Tactics::SetFrameCount(int32_t nCount)
{
    m_nFrameCount = std::clamp(nCount, 0, kRecordCount);
}

void cData_Tactics::Release()
{
    for (sCHAR_INFO& kRecord : m_aRecord)
        EmptyRecord(kRecord);
}

sCHAR_INFO* cData_Tactics::GetRecord(int32_t nIndex)
{
    return nIndex >= 0 && nIndex < kRecordCount ? &m_aRecord[nIndex] : nullptr;
}

const sCHAR_INFO* cData_Tactics::GetRecord(int32_t nIndex) const
{
    return nIndex >= 0 && nIndex < kRecordCount ? &m_aRecord[nIndex] : nullptr;
}

sCHAR_INFO* cData_Tactics::FindFreeRecord()
{
    // The second bound is needed because SetOpenSlotCount stores its value unchecked: a count of 8
    // still stops after record 5, and a negative count searches nothing and gives null.
    for (int32_t i = 0; i < m_nOpenSlotCount && i < kRecordCount; ++i) {
        if (!m_aRecord[i].IsUsed())
            return &m_aRecord[i];
    }
    return nullptr;
}

void cData_Tactics::SetRecord(int32_t nIndex, const sCHAR_INFO& kSource)
{
    sCHAR_INFO* pRecord = GetRecord(nIndex);
    if (pRecord == nullptr) {
        // The index comes from the server: one outside the six records would write past them.
        LogTraceBegin(__FILE__, "cData_Tactics::SetRecord");
        LogTraceEnd("mercenary record %d is outside 0-%d\n", nIndex, kRecordCount - 1);
        return;
    }
    *pRecord = kSource;
    // The frame is updated after the copy, since it takes the base evolution unit from the stored
    // record.
    ShowFrame(nIndex, pRecord->nBaseEvoUnit);
}

void cData_Tactics::ClearRecord(int32_t nIndex)
{
    sCHAR_INFO* pRecord = GetRecord(nIndex);
    if (pRecord == nullptr)
        return;
    EmptyRecord(*pRecord);
    ShowFrame(nIndex, 0);
}

void cData_Tactics::RefreshFrames() const
{
    // Records behind the last frame are left out: with three frames only records 0-2 are drawn.
    for (int32_t i = 0; i < m_nFrameCount && i < kRecordCount; ++i)
        ShowFrame(i, m_aRecord[i].nBaseEvoUnit);
}

bool cData_Tactics::IsSlotUsed(int32_t nSlot) const
{
    const sCHAR_INFO* pRecord = GetRecord(nSlot);
    return pRecord != nullptr && pRecord->IsUsed();
}
