// The chain of map versions, from 0.4.2 to the current 1.0.19, and the block helpers of its steps.
#include "client/map/MapMigration.h"

#include "base/CsLogFile.h"

#include "engine/main/object/NiBinaryExtraData.h"
#include "engine/main/scene/NiNode.h"

#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

// Packs one byte per part: 1.0.19 gives 65536 + 0 + 19 = 65555. The parts are ORed, so a minor or
// patch above 255 would spill into its neighbour.
constexpr uint32_t Version(uint32_t nMajor, uint32_t nMinor, uint32_t nPatch)
{
    return (nMajor << 16) | (nMinor << 8) | nPatch;
}

using namespace map_migration;

// Each row's dwTo is the next row's dwFrom; a gap would end the climb early, since the lookup
// matches dwFrom exactly.
constexpr sMAP_MIGRATION_STEP MIGRATION_STEPS[] = {
    {Version(0, 4, 2), Version(1, 0, 0), VersionOnly},
    {Version(1, 0, 0), Version(1, 0, 1), VersionOnly},
    {Version(1, 0, 1), Version(1, 0, 2), VersionOnly},
    {Version(1, 0, 2), Version(1, 0, 3), InsertSkyBoxPath},
    {Version(1, 0, 3), Version(1, 0, 4), InsertFog},
    {Version(1, 0, 4), Version(1, 0, 5), ShortenObjectRecords},
    {Version(1, 0, 5), Version(1, 0, 6), InsertViewDistances},
    {Version(1, 0, 6), Version(1, 0, 7), InsertMapIdAndFlagWords},
    {Version(1, 0, 7), Version(1, 0, 8), InsertPathHeader},
    {Version(1, 0, 8), Version(1, 0, 9), MarkDarkMapObjects},
    {Version(1, 0, 9), Version(1, 0, 10), SplitRootInfo},
    {Version(1, 0, 10), Version(1, 0, 11), AddFifthLayerAndClearAlpha},
    {Version(1, 0, 11), Version(1, 0, 12), MakeLightInfo},
    {Version(1, 0, 12), Version(1, 0, 13), VersionOnly},
    {Version(1, 0, 13), Version(1, 0, 14), RewriteShadowStreams},
    {Version(1, 0, 14), Version(1, 0, 15), WidenDarkMapTexels},
    {Version(1, 0, 15), Version(1, 0, 16), SetObjectAnimation},
    {Version(1, 0, 16), Version(1, 0, 17), SetCellObjectGrid},
    {Version(1, 0, 17), Version(1, 0, 18), GrowCellObjectKinds},
    {Version(1, 0, 18), Version(1, 0, 19), CutFieldAndRebuildPath},
};
static_assert(std::size(MIGRATION_STEPS) == 20);
// Pins both ends of the chain: 0.4.2 packs to 4 * 256 + 2 = 1026.
static_assert(MIGRATION_STEPS[0].dwFrom == 1026 && MIGRATION_STEPS[19].dwTo == 65555);

} // namespace

const sMAP_MIGRATION_STEP* FindMapMigrationStep(uint32_t dwVersion)
{
    for (const sMAP_MIGRATION_STEP& kStep : MIGRATION_STEPS)
        if (kStep.dwFrom == dwVersion)
            return &kStep;
    // The current version, 65555, also lands here, because no row starts from it.
    return nullptr;
}

std::wstring FormatMapVersion(uint32_t dwVersion)
{
    wchar_t szText[32];
    // Bits above the major byte are dropped. The longest text, "Version 255.255.255", has 19
    // characters and fits the buffer.
    std::swprintf(szText, std::size(szText), L"Version %d.%d.%d", static_cast<int>((dwVersion >> 16) & 255),
                  static_cast<int>((dwVersion >> 8) & 255), static_cast<int>(dwVersion & 255));
    return szText;
}

namespace map_migration {

bool VersionOnly(sMAP_MIGRATION& /*kMigration*/)
{
    return true;
}

bool CopyBlock(NiNode* pMapRoot, const char* szName, Bytes& kOut)
{
    // A block of that name but another extra-data type fails the cast and counts as missing, as
    // does a null root.
    const auto* pBlock =
        pMapRoot ? dynamic_cast<const NiBinaryExtraData*>(pMapRoot->FindExtraDataByName(szName)) : nullptr;
    if (!pBlock)
        return false;
    // The bytes are copied, so a step can still read them after ReplaceBlock has removed the block
    // they came from.
    kOut.assign(pBlock->GetValue(), pBlock->GetValue() + pBlock->GetSize());
    return true;
}

void ReplaceBlock(NiNode* pMapRoot, const char* szName, const Bytes& kBytes)
{
    // The root is used unchecked here, unlike in CopyBlock, so it must not be null.
    pMapRoot->RemoveExtraDataByName(szName);
    auto* pBlock = new NiBinaryExtraData;
    pBlock->SetValue(static_cast<uint32_t>(kBytes.size()), kBytes.data());
    pMapRoot->AddExtraData(szName, pBlock);
}

bool Fail(const sMAP_MIGRATION& kMigration, const wchar_t* szWhat, const char* szBlock)
{
    WriteTextLog(g_pCriticalLog, L"Map %hs: migration stopped, %ls \"%hs\"",
                 kMigration.szMapPath ? kMigration.szMapPath : "", szWhat, szBlock);
    return false;
}

uint32_t ReadU32(const uint8_t* p)
{
    // Copied bytewise because a word may start at an unaligned offset in a block.
    uint32_t n = 0;
    std::memcpy(&n, p, sizeof(n));
    return n;
}

void WriteU32(uint8_t* p, uint32_t n)
{
    std::memcpy(p, &n, sizeof(n));
}

void WriteF32(uint8_t* p, float f)
{
    std::memcpy(p, &f, sizeof(f));
}

uint64_t GridVertexCount(const Bytes& kRootInfo)
{
    if (kRootInfo.size() < 16)
        return 0;
    const auto nX = static_cast<int32_t>(ReadU32(kRootInfo.data() + 4));
    const auto nY = static_cast<int32_t>(ReadU32(kRootInfo.data() + 12));
    // Counts are read as signed, so 0xFFFFFFFF is -1 and gives 0. The product is 64-bit: 65536 x
    // 65536 would wrap to 0 in 32 bits.
    return nX > 0 && nY > 0 ? static_cast<uint64_t>(nX) * static_cast<uint64_t>(nY) : 0;
}

} // namespace map_migration
