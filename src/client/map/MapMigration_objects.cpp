// The steps that rewrite the leaves' blocks: the object records of every "_object" block (shortened,
// given their flag word, marked, widened, animated) and the "_data" headers' fifth layer. Every record
// is read within its block: a count that runs past the bytes stops the migration.
#include "client/map/MapMigration.h"

#include "client/map/CsGBObject.h"
#include "client/map/CsGBObjectResMng.h"
#include "client/map/sUSER_DEFINE.h"

#include <algorithm>
#include <cstring>

namespace map_migration {

namespace {

constexpr uint32_t TAG_REFERENCE = 101;
constexpr size_t HEAD_SIZE = 8;
constexpr size_t BODY_SIZE = 360;
constexpr size_t FLAG_OFFSET = 332;
constexpr size_t OLD_PATH_SIZE = 260;
constexpr size_t DATA_OBJECT_COUNT = 24;
constexpr size_t OLD_DATA_HEADER = 1076;
constexpr size_t OLD_LAYER_CODE = 1068;

// A full record: reads from `p` (at most `nAvail` bytes), appends the new record to the output and
// answers the bytes consumed, or 0 when the record does not fit.
using RecordRewrite = std::function<size_t(const uint8_t* p, size_t nAvail, Bytes& kOut)>;

// The flag word of the user data of the model a record names; 0 when the model cannot be loaded.
uint32_t ModelFlags(const uint8_t* pBody)
{
    CsGBObject::sINFO kInfo;
    CsGBObject::sINFO::Reset(kInfo);
    const auto* szText = reinterpret_cast<const char*>(pBody + 4);
    const size_t nLength = strnlen(szText, std::min(OLD_PATH_SIZE, sizeof(kInfo.szPath) - 1));
    std::memcpy(kInfo.szPath, szText, nLength);
    kInfo.szPath[nLength] = 0;
    const sUSER_DEFINE* pUserDefine = g_ObjectResMng.LoadModel(kInfo);
    return pUserDefine ? pUserDefine->m_dwFlags : 0;
}

// The bytes of an optional block "uint32 count a, a x `nFirst` bytes, uint32 count b, b x `nSecond`
// bytes" starting at `nPos`; 0 when it runs past `nEnd`.
size_t TwoArrays(const uint8_t* p, size_t nPos, size_t nEnd, size_t nFirst, size_t& nSecondCount)
{
    if (nPos + 4 > nEnd)
        return 0;
    const uint64_t nA = ReadU32(p + nPos);
    const uint64_t nAfterA = nPos + 4 + nFirst * nA;
    if (nAfterA + 4 > nEnd)
        return 0;
    nSecondCount = ReadU32(p + nAfterA);
    const uint64_t nAfterB = nAfterA + 4 + nSecondCount;
    return nAfterB > nEnd ? 0 : static_cast<size_t>(nAfterB - nPos);
}

// The leaf's "_data" block. A leaf without terrain has none; one whose node block says it holds terrain
// must have it (false, logged, when it is missing).
bool LeafData(const sMAP_MIGRATION& kMigration, const std::string& strKey, Bytes& kData, bool& bPresent)
{
    const std::string strName = strKey + "_data";
    bPresent = CopyBlock(kMigration.pMapRoot, strName.c_str(), kData);
    Bytes kNode;
    if (bPresent || !CopyBlock(kMigration.pMapRoot, strKey.c_str(), kNode) || kNode.empty() || kNode[0] != 1)
        return true;
    return Fail(kMigration, L"a leaf with terrain has no block", strName.c_str());
}

// Rewrites the "_object" block of every leaf whose header counts objects, record by record. Reference
// records are copied; bytes after the counted records are kept.
bool RewriteLeafObjects(sMAP_MIGRATION& kMigration, const RecordRewrite& fnFull)
{
    for (const std::string& strKey : kMigration.fnLeafKeys())
    {
        Bytes kData;
        bool bPresent = false;
        if (!LeafData(kMigration, strKey, kData, bPresent))
            return false;
        if (!bPresent)
            continue; // a leaf without terrain has no objects
        if (kData.size() < 28)
            return Fail(kMigration, L"header too short:", (strKey + "_data").c_str());
        const uint32_t nCount = ReadU32(kData.data() + DATA_OBJECT_COUNT);
        if (nCount == 0)
            continue;
        const std::string strName = strKey + "_object";
        Bytes kOld;
        if (!CopyBlock(kMigration.pMapRoot, strName.c_str(), kOld))
            return Fail(kMigration, L"objects counted and no block", strName.c_str());
        Bytes kNew;
        size_t nPos = 0;
        for (uint32_t i = 0; i < nCount; ++i)
        {
            const size_t nAvail = kOld.size() - nPos;
            if (nAvail < HEAD_SIZE)
                return Fail(kMigration, L"fewer records than counted in", strName.c_str());
            const uint8_t* p = kOld.data() + nPos;
            size_t nUsed = 0;
            if (ReadU32(p) == TAG_REFERENCE)
            {
                const uint32_t nSize = ReadU32(p + 4);
                nUsed = nSize >= HEAD_SIZE && nSize <= nAvail ? nSize : 0;
                kNew.insert(kNew.end(), p, p + nUsed);
            }
            else
                nUsed = fnFull(p, nAvail, kNew);
            if (nUsed == 0)
                return Fail(kMigration, L"a record does not fit", strName.c_str());
            nPos += nUsed;
        }
        kNew.insert(kNew.end(), kOld.begin() + static_cast<std::ptrdiff_t>(nPos), kOld.end());
        ReplaceBlock(kMigration.pMapRoot, strName.c_str(), kNew);
    }
    return true;
}

// The records of the current layout, changed by `fnChange` within their stated size (at least a body).
bool ChangeCurrentRecords(sMAP_MIGRATION& kMigration,
                          const std::function<bool(Bytes& kRecord)>& fnChange)
{
    return RewriteLeafObjects(kMigration, [&](const uint8_t* p, size_t nAvail, Bytes& kOut) -> size_t {
        const uint32_t nSize = ReadU32(p + 4);
        if (nSize < HEAD_SIZE + BODY_SIZE || nSize > nAvail)
            return 0;
        Bytes kRecord(p, p + nSize);
        if (!fnChange(kRecord))
            return 0;
        kOut.insert(kOut.end(), kRecord.begin(), kRecord.end());
        return nSize;
    });
}

void AppendHead(Bytes& kOut, const uint8_t* p, size_t nSize)
{
    const size_t nAt = kOut.size();
    kOut.insert(kOut.end(), p, p + HEAD_SIZE);
    WriteU32(kOut.data() + nAt + 4, static_cast<uint32_t>(nSize));
}

} // namespace

// Old body of 352 bytes with its vertex array and, for models flagged 0x40, two more arrays: the new
// record keeps the first 336 bytes of the body, 20 zero bytes and no tail.
bool ShortenObjectRecords(sMAP_MIGRATION& kMigration)
{
    return RewriteLeafObjects(kMigration, [](const uint8_t* p, size_t nAvail, Bytes& kOut) -> size_t {
        constexpr size_t OLD_BODY = 352;
        if (nAvail < HEAD_SIZE + OLD_BODY)
            return 0;
        const uint8_t* pBody = p + HEAD_SIZE;
        uint16_t nV = 0;
        std::memcpy(&nV, pBody + 336, sizeof(nV));
        size_t nEnd = HEAD_SIZE + OLD_BODY + 8 * static_cast<size_t>(nV);
        if (nEnd > nAvail)
            return 0;
        if (ModelFlags(pBody) & 0x40)
        {
            size_t nB = 0;
            const size_t nArrays = TwoArrays(p, nEnd, nAvail, 8, nB);
            if (nArrays == 0)
                return 0;
            nEnd += nArrays;
        }
        AppendHead(kOut, p, HEAD_SIZE + 356);
        kOut.insert(kOut.end(), pBody, pBody + 336);
        kOut.resize(kOut.size() + 20, 0);
        return nEnd;
    });
}

// The header gains the map id; every full body grows to 360 bytes with the model's flag word at 332.
bool InsertMapIdAndFlagWords(sMAP_MIGRATION& kMigration)
{
    Bytes kInfo;
    if (!CopyBlock(kMigration.pMapRoot, "RootInfo", kInfo) || kInfo.size() < 900)
        return Fail(kMigration, L"missing or too short:", "RootInfo");
    kInfo.insert(kInfo.begin() + 900, 4, 0);
    ReplaceBlock(kMigration.pMapRoot, "RootInfo", kInfo);

    return RewriteLeafObjects(kMigration, [](const uint8_t* p, size_t nAvail, Bytes& kOut) -> size_t {
        constexpr size_t OLD_BODY = 356;
        if (nAvail < HEAD_SIZE + OLD_BODY)
            return 0;
        const uint8_t* pBody = p + HEAD_SIZE;
        const auto n = static_cast<int32_t>(ReadU32(pBody + 336));
        const auto m = static_cast<int32_t>(ReadU32(pBody + 340));
        if (n < 0 || m < 0)
            return 0;
        uint64_t nEnd = HEAD_SIZE + OLD_BODY + (n != 0 ? 10ull * n + 8ull * m : 0);
        if (nEnd > nAvail)
            return 0;
        const uint32_t dwFlags = ModelFlags(pBody);
        if (dwFlags & 0x80)
        {
            size_t nJ = 0;
            const size_t nArrays = TwoArrays(p, static_cast<size_t>(nEnd), nAvail, 8, nJ);
            if (nArrays == 0)
                return 0;
            nEnd += nArrays;
        }
        const size_t nTail = static_cast<size_t>(nEnd) - HEAD_SIZE - OLD_BODY;
        AppendHead(kOut, p, HEAD_SIZE + BODY_SIZE + nTail);
        const size_t nAt = kOut.size();
        kOut.resize(nAt + BODY_SIZE, 0);
        uint8_t* pNew = kOut.data() + nAt;
        std::memcpy(pNew, pBody, 4);
        std::memcpy(pNew + 4, pBody + 4, strnlen(reinterpret_cast<const char*>(pBody + 4), OLD_PATH_SIZE - 1));
        std::memcpy(pNew + 264, pBody + 264, FLAG_OFFSET - 264);
        WriteU32(pNew + FLAG_OFFSET, dwFlags & ~0x400u);
        std::memcpy(pNew + 336, pBody + 332, 24);
        kOut.insert(kOut.end(), pBody + OLD_BODY, pBody + OLD_BODY + nTail);
        return static_cast<size_t>(nEnd);
    });
}

bool MarkDarkMapObjects(sMAP_MIGRATION& kMigration)
{
    return ChangeCurrentRecords(kMigration, [](Bytes& kRecord) {
        uint8_t* pFlags = kRecord.data() + HEAD_SIZE + FLAG_OFFSET;
        if (ReadU32(pFlags) & (0x80 | 0x800))
            WriteU32(pFlags, ReadU32(pFlags) | 0x10000);
        return true;
    });
}

// The dark map's texels become three bytes each: the old bytes stay, 2k zero bytes follow them.
bool WidenDarkMapTexels(sMAP_MIGRATION& kMigration)
{
    return ChangeCurrentRecords(kMigration, [](Bytes& kRecord) {
        const uint8_t* pBody = kRecord.data() + HEAD_SIZE;
        if ((ReadU32(pBody + FLAG_OFFSET) & 0x10000) == 0)
            return true;
        const auto n = static_cast<int32_t>(ReadU32(pBody + 340));
        const auto m = static_cast<int32_t>(ReadU32(pBody + 344));
        if (n < 0 || m < 0)
            return false;
        const uint64_t nDark = HEAD_SIZE + BODY_SIZE + (n != 0 ? 10ull * n + 8ull * m : 0);
        size_t nTexels = 0;
        if (nDark > kRecord.size())
            return false;
        const size_t nBlock = TwoArrays(kRecord.data(), static_cast<size_t>(nDark), kRecord.size(), 8, nTexels);
        if (nBlock == 0)
            return false;
        // Inserted right after the texels, which is the record's end unless a portal block follows.
        kRecord.insert(kRecord.begin() + static_cast<std::ptrdiff_t>(nDark + nBlock), 2 * nTexels, 0);
        WriteU32(kRecord.data() + 4, static_cast<uint32_t>(kRecord.size()));
        return true;
    });
}

bool SetObjectAnimation(sMAP_MIGRATION& kMigration)
{
    return ChangeCurrentRecords(kMigration, [](Bytes& kRecord) {
        uint8_t* pBody = kRecord.data() + HEAD_SIZE;
        pBody[164] = 1;
        WriteF32(pBody + 168, 0.0f);
        WriteF32(pBody + 172, 1.0f);
        return true;
    });
}

// The leaf headers get an empty fifth layer name and their layer code x 10; the alpha stream's 32-bit
// images lose their alpha (MapMigration_streams.cpp).
bool AddFifthLayer(sMAP_MIGRATION& kMigration)
{
    for (const std::string& strKey : kMigration.fnLeafKeys())
    {
        const std::string strName = strKey + "_data";
        Bytes kData;
        bool bPresent = false;
        if (!LeafData(kMigration, strKey, kData, bPresent))
            return false;
        if (!bPresent)
            continue; // a leaf without terrain
        if (kData.size() < OLD_DATA_HEADER)
            return Fail(kMigration, L"header too short:", strName.c_str());
        kData.insert(kData.begin() + OLD_LAYER_CODE, 260, 0);
        uint8_t* pCode = kData.data() + OLD_LAYER_CODE + 260;
        WriteU32(pCode, static_cast<uint32_t>(static_cast<int32_t>(ReadU32(pCode)) * 10));
        ReplaceBlock(kMigration.pMapRoot, strName.c_str(), kData);
    }
    return true;
}

} // namespace map_migration
