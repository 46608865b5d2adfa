// The server's data trade results (events 72-74): read whole first, then written into the two partner
// records the server's slot numbers name, the cost taken and the pages told. A result that names no
// record, claims more than 16 evolution slots or ends before its layout does is dropped as a whole: the
// server's numbers never reach past the records.
#include "client/windows/event/datatrade/DataTradeContents.h"

#include "base/CsLogFile.h"
#include "client/shell/event/ContentsStream.h"
#include "client/windows/event/datatrade/DataTradeRecord.h"
#include "client/world/playerdata/CDataMng.h"

#include <array>
#include <cstring>

namespace {

constexpr int kEnchantCount = DataTradeRecord::kEnchantValues;
constexpr int kSlotRecords = sCHAR_INFO::kEvolutionSlots;
constexpr int kMaxSlotCount = kSlotRecords - 1; // record 0 carries no slot

// Reads the stream's bytes from its start; a read past the written bytes marks the stream short and
// gives zeros.
class ResultReader
{
public:
    explicit ResultReader(const ContentsStream& kStream) : m_pData(kStream.GetData()), m_nSize(kStream.GetWritePos()) {}

    template <class T> T Read()
    {
        T kValue{};
        ReadBytes(&kValue, sizeof(kValue));
        return kValue;
    }
    void ReadBytes(void* pOut, size_t n)
    {
        if (m_bShort || m_nSize - m_nPos < n) {
            m_bShort = true;
            return;
        }
        std::memcpy(pOut, m_pData + m_nPos, n);
        m_nPos += n;
    }
    // A counted array: its count, then the elements only when the count is the expected one.
    template <class T, size_t N> bool ReadArray(std::array<T, N>& kOut)
    {
        const int32_t nCount = Read<int32_t>();
        if (m_bShort || nCount != static_cast<int32_t>(N))
            return false;
        ReadBytes(kOut.data(), sizeof(T) * N);
        return !m_bShort;
    }
    bool IsShort() const { return m_bShort; }

private:
    const uint8_t* m_pData;
    size_t m_nSize;
    size_t m_nPos = 0;
    bool m_bShort = false;
};

struct sSIDES
{
    sCHAR_INFO* apRecord[2] = {};
};

// The records of the two slot bytes at the stream's start; false (logged) when either names none.
bool ReadSides(ResultReader& kReader, sSIDES& kSides, const wchar_t* pKind)
{
    for (sCHAR_INFO*& pRecord : kSides.apRecord) {
        const uint8_t nSlot = kReader.Read<uint8_t>();
        pRecord = kReader.IsShort() ? nullptr : DataTradeRecord::FindBySlot(nSlot);
        if (pRecord == nullptr) {
            WriteTextLog(g_pCriticalLog, L"DataTradeContents: the %ls result names no partner record (slot %d)", pKind,
                         static_cast<int>(nSlot));
            return false;
        }
    }
    return true;
}

bool DropShort(const ResultReader& kReader, const wchar_t* pKind)
{
    if (!kReader.IsShort())
        return false;
    WriteTextLog(g_pCriticalLog, L"DataTradeContents: the %ls result ends early", pKind);
    return true;
}

struct sENCHANT_SIDE
{
    uint16_t nLevel = 0;
    std::array<uint16_t, kEnchantCount> aFirst{};
    std::array<uint16_t, kEnchantCount> aSecond{};
    bool bFirst = false; // the array was in the stream
    bool bSecond = false;
};

using EvoRecord = std::array<uint8_t, sizeof(sEVOLUTION_SLOT)>;

struct sEVOLUTION_SIDE
{
    uint8_t nCount = 0;
    std::array<EvoRecord, kSlotRecords> aSlots{};
    bool bSlots = false; // the array was in the stream
};

// Record k takes the low 26 bits of the first word, the low 4 bits of the second and the six bytes.
void CopyEvolutionSlot(sEVOLUTION_SLOT& kSlot, const EvoRecord& kSource)
{
    sEVOLUTION_SLOT kIn;
    std::memcpy(&kIn, kSource.data(), sizeof(kIn));
    kSlot.nPacked = (kSlot.nPacked & ~DataTradeRecord::kMasteryBits) | (kIn.nPacked & DataTradeRecord::kMasteryBits);
    kSlot.nFlags = (kSlot.nFlags & ~DataTradeRecord::kStateBits) | (kIn.nFlags & DataTradeRecord::kStateBits);
    std::memcpy(kSlot.aBytes, kIn.aBytes, sizeof(kSlot.aBytes));
}

} // namespace

sCHAR_INFO* DataTradeRecord::FindBySlot(int nSlot)
{
    return g_pDataMng != nullptr ? g_pDataMng->GetTactics().GetRecord(nSlot - 1) : nullptr;
}

void DataTradeContents::OnScaleResult(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    ContentsStream kStream = *static_cast<ContentsStream*>(pPayload);
    ResultReader kReader(kStream);
    sSIDES kSides;
    if (!ReadSides(kReader, kSides, L"size"))
        return;
    const uint16_t anScale[2] = {kReader.Read<uint16_t>(), kReader.Read<uint16_t>()};
    const uint8_t anHatch[2] = {kReader.Read<uint8_t>(), kReader.Read<uint8_t>()};
    if (DropShort(kReader, L"size"))
        return;
    for (int i = 0; i < 2; ++i) {
        kSides.apRecord[i]->fScale = static_cast<float>(anScale[i] / 10000.0);
        DataTradeRecord::SetHatchLevel(*kSides.apRecord[i], anHatch[i]);
    }
    ConsumeCostItems(DT_TYPE_SCALE);
    kStream.SetReadPos(0);
    NotifyObservers(DT_NOTIFY_SCALE_RESULT, kStream);
}

void DataTradeContents::OnUpgradeResult(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    ContentsStream kStream = *static_cast<ContentsStream*>(pPayload);
    ResultReader kReader(kStream);
    sSIDES kSides;
    if (!ReadSides(kReader, kSides, L"enchant"))
        return;
    sENCHANT_SIDE akSide[2];
    for (sENCHANT_SIDE& kSide : akSide) {
        kSide.nLevel = kReader.Read<uint16_t>();
        kSide.bFirst = kReader.ReadArray(kSide.aFirst);
        kSide.bSecond = kReader.ReadArray(kSide.aSecond);
    }
    if (DropShort(kReader, L"enchant"))
        return;
    for (int s = 0; s < 2; ++s) {
        sCHAR_INFO& kRecord = *kSides.apRecord[s];
        DataTradeRecord::SetEnchantLevel(kRecord, akSide[s].nLevel);
        for (int i = 0; i < kEnchantCount; ++i) {
            if (akSide[s].bFirst)
                DataTradeRecord::SetFirstEnchant(kRecord, i, akSide[s].aFirst[static_cast<size_t>(i)]);
            if (akSide[s].bSecond)
                DataTradeRecord::SetSecondEnchant(kRecord, i, akSide[s].aSecond[static_cast<size_t>(i)]);
        }
    }
    ConsumeCostItems(DT_TYPE_UPGRADE);
    kStream.SetReadPos(0);
    NotifyObservers(DT_NOTIFY_UPGRADE_RESULT, kStream);
}

void DataTradeContents::OnEvolutionResult(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    ContentsStream kStream = *static_cast<ContentsStream*>(pPayload);
    ResultReader kReader(kStream);
    sSIDES kSides;
    if (!ReadSides(kReader, kSides, L"evolution"))
        return;
    sEVOLUTION_SIDE akSide[2];
    for (sEVOLUTION_SIDE& kSide : akSide) {
        kSide.nCount = kReader.Read<uint8_t>();
        kSide.bSlots = kReader.ReadArray(kSide.aSlots);
        if (!kReader.IsShort() && kSide.nCount > kMaxSlotCount) {
            WriteTextLog(g_pCriticalLog, L"DataTradeContents: the evolution result claims %d slots",
                         static_cast<int>(kSide.nCount));
            return;
        }
    }
    if (DropShort(kReader, L"evolution"))
        return;
    for (int s = 0; s < 2; ++s) {
        sCHAR_INFO& kRecord = *kSides.apRecord[s];
        kRecord.nEvoSlotCount = akSide[s].nCount;
        if (!akSide[s].bSlots)
            continue;
        for (int k = 1; k <= akSide[s].nCount; ++k)
            CopyEvolutionSlot(kRecord.aEvoSlot[k], akSide[s].aSlots[static_cast<size_t>(k)]);
    }
    ConsumeCostItems(DT_TYPE_EVOLUTION);
    kStream.SetReadPos(0);
    NotifyObservers(DT_NOTIFY_EVOLUTION_RESULT, kStream);
}
