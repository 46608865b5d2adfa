/*
 * Builds light data byte by byte as tests need it and stands in for the renderer's constant table.
 * A LightBlock starts from a caller-given count word, appends records in call order through one
 * byte writer, and its bytes go to MapRoot, which hangs them on a fresh node. ScopedConstants
 * registers zeroed constants before the code under test runs, and Read fetches what that code left
 * there while the registration lasts.
 */
#include "MapLightSupport.h"

#include "engine/main/object/NiBinaryExtraData.h"
#include "engine/main/object/NiSharedString.h"
#include "engine/main/render/NiShaderAttributeInfo.h"
#include "engine/main/render/NiShaderRegistry.h"

#include <cstring>

namespace map_test {

sLIGHT_INFO LightInfo(int32_t nType, const LightSwitches& kSwitches)
{
    sLIGHT_INFO kInfo;
    kInfo.s_nType = nType;
    kInfo.s_bEnabled = kSwitches.enabled;
    kInfo.s_bCastShadow = kSwitches.castShadow;
    kInfo.s_bAffectsObjects = kSwitches.affectsObjects;
    kInfo.s_bAffectsCharacters = kSwitches.affectsCharacters;
    kInfo.s_bMainLight = kSwitches.mainLight;
    return kInfo;
}

LightBlock& LightBlock::Directional(const LightSwitches& kSwitches, const sLIGHT_DIR_INFO& kDir)
{
    // The info record comes first and its type tells the reader which block follows, so the two
    // writes must keep this order.
    m_kBytes.Record(LightInfo(sLIGHT_INFO::DIRECTIONAL, kSwitches)).Record(kDir);
    return *this;
}

LightBlock& LightBlock::Point(const LightSwitches& kSwitches, const sLIGHT_POINT_INFO& kPoint)
{
    m_kBytes.Record(LightInfo(sLIGHT_INFO::POINT, kSwitches)).Record(kPoint);
    return *this;
}

LightBlock& LightBlock::Record(const sLIGHT_INFO& kInfo)
{
    m_kBytes.Record(kInfo);
    return *this;
}

LightBlock& LightBlock::Raw(const std::string& kBytes)
{
    m_kBytes.Bytes(kBytes);
    return *this;
}

NiPointer<NiNode> MapRoot(const std::string& kBlock)
{
    NiPointer<NiNode> spRoot = new NiNode();
    auto* pData = new NiBinaryExtraData();
    // The length is passed explicitly because the block is binary and may hold zero bytes.
    pData->SetValue(static_cast<uint32_t>(kBlock.size()), kBlock.data());
    spRoot->AddExtraData(NiSharedString("LightInfo"), pData);
    return spRoot;
}

ScopedConstants::ScopedConstants(std::initializer_list<Entry> kEntries) : m_kEntries(kEntries)
{
    // Sixteen floats are 64 bytes, the size of a matrix entry; an entry may not ask for more, as
    // uFloats * 4 bytes are announced for this buffer.
    const std::vector<float> kZero(16, 0.0f);
    for (const Entry& kEntry : m_kEntries) {
        // The type follows from the float count: 16 gives a matrix, 3 a point, and other counts a
        // float type whose size still covers all their floats.
        const uint32_t uType = kEntry.uFloats == 16  ? NiShaderAttributeInfo::ATTRIB_TYPE_MATRIX4
                               : kEntry.uFloats == 3 ? NiShaderAttributeInfo::ATTRIB_TYPE_POINT3
                                                     : NiShaderAttributeInfo::ATTRIB_TYPE_FLOAT;
        NiShaderRegistry::AddGlobalConstant(NiSharedString(kEntry.szName), uType, kEntry.uFloats * 4, kZero.data());
    }
}

ScopedConstants::~ScopedConstants()
{
    for (const Entry& kEntry : m_kEntries)
        NiShaderRegistry::ReleaseGlobalConstant(NiSharedString(kEntry.szName));
}

std::vector<float> ScopedConstants::Read(const char* szName)
{
    uint32_t uSize = 0;
    const void* pData = nullptr;
    if (!NiShaderRegistry::GetGlobalConstant(NiSharedString(szName), uSize, pData) || pData == nullptr)
        return {};
    // The registry reports bytes, so a 64-byte matrix becomes 16 floats.
    std::vector<float> kValues(uSize / sizeof(float));
    std::memcpy(kValues.data(), pData, kValues.size() * sizeof(float));
    return kValues;
}

} // namespace map_test
