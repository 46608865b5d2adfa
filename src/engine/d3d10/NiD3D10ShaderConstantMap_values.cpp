// The values of attribute, operator and object entries, and the data of constant and global entries
// as operands.
#include "engine/d3d10/NiD3D10ShaderConstantMap.h"

#include "engine/dx9/NiSCMExtraData.h"
#include "engine/main/geometry/NiGeometry.h"
#include "engine/main/math/NiMatrix4.h"
#include "engine/main/object/NiBooleanExtraData.h"
#include "engine/main/object/NiColorExtraData.h"
#include "engine/main/object/NiFloatExtraData.h"
#include "engine/main/object/NiFloatsExtraData.h"
#include "engine/main/object/NiIntegerExtraData.h"
#include "engine/main/render/NiShaderAttributeInfo.h"
#include "engine/main/render/NiShaderIndexTables.h"
#include "engine/main/render/NiShaderMappingTable.h"
#include "engine/main/render/NiShaderObjectValue.h"
#include "engine/main/render/NiShaderOperatorValue.h"
#include "engine/main/render/NiShaderRegistry.h"
#include "engine/main/scene/NiSpotLight.h"

#include <algorithm>
#include <cstring>

namespace {

using Info = NiShaderAttributeInfo;

// Operators read operands that may be operators themselves; a chain this deep is a loop.
constexpr uint32_t kMaxOperatorDepth = 8;

bool CopyFloats(const void* data, uint32_t bytes, float (&out)[16])
{
    if (!data) {
        return false;
    }
    std::memcpy(out, data, std::min<uint32_t>(bytes, sizeof(out)));
    return true;
}

// The object mappings written as matrices, and the two whose 3x3 part the shared value holds
// the other way round from the transform of mapping 12.
bool IsObjectMatrix(uint32_t id)
{
    return id == 12 || id == 13 || id == 16 || id == 17 || id == 23 || id == 24;
}

} // namespace

bool NiD3D10ShaderConstantMap::CopyData(const NiShaderConstantEntry& entry, float (&out)[16])
{
    std::memset(out, 0, sizeof(out));
    if (entry.GetKind() != KIND_GLOBAL) {
        return CopyFloats(entry.GetData(), entry.GetDataSize(), out);
    }
    uint32_t size = 0;
    const void* data = nullptr;
    if (!NiShaderRegistry::GetGlobalConstant(entry.GetKey(), size, data)) {
        return false;
    }
    return CopyFloats(data, std::min(size, entry.GetDataSize()), out);
}

NiExtraData* NiD3D10ShaderConstantMap::FindAttribute(const NiShaderConstantEntry& entry)
{
    NiGeometry* geometry = m_pkDraw ? m_pkDraw->m_pkGeometry : nullptr;
    if (!geometry) {
        return nullptr;
    }
    if (m_pkCache) {
        const uint32_t key = NiSCMExtraData::MakeKey(entry.GetShaderRegister(), m_pkDraw->m_uiPass);
        return m_pkCache->Lookup(*geometry, GetProgramType(), key, entry.GetKey());
    }
    return geometry->FindExtraDataByName(entry.GetKey());
}

bool NiD3D10ShaderConstantMap::AttributeValue(const NiShaderConstantEntry& entry, NiExtraData* extraData,
                                              float (&out)[16])
{
    std::memset(out, 0, sizeof(out));
    const auto* floats = NiTypeCastTo<NiFloatsExtraData>(extraData);
    const auto* color = NiTypeCastTo<NiColorExtraData>(extraData);
    switch (entry.GetAttributeType()) {
    case Info::ATTRIB_TYPE_BOOL: {
        const auto* flag = NiTypeCastTo<NiBooleanExtraData>(extraData);
        if (!flag) {
            return false;
        }
        const uint32_t bits = flag->GetValue() ? 1u : 0u;
        std::memcpy(out, &bits, sizeof(bits));
        return true;
    }
    case Info::ATTRIB_TYPE_UNSIGNEDINT: {
        const auto* number = NiTypeCastTo<NiIntegerExtraData>(extraData);
        if (!number) {
            return false;
        }
        const auto bits = static_cast<uint32_t>(number->GetValue());
        std::memcpy(out, &bits, sizeof(bits));
        return true;
    }
    case Info::ATTRIB_TYPE_FLOAT: {
        const auto* single = NiTypeCastTo<NiFloatExtraData>(extraData);
        if (!single) {
            return false;
        }
        out[0] = single->GetValue();
        return true;
    }
    case Info::ATTRIB_TYPE_COLOR:
    case Info::ATTRIB_TYPE_POINT4:
        if (color) {
            out[0] = color->GetRed(), out[1] = color->GetGreen(), out[2] = color->GetBlue(), out[3] = color->GetAlpha();
            return true;
        }
        if (entry.GetAttributeType() == Info::ATTRIB_TYPE_COLOR) {
            return false;
        }
        break;
    case Info::ATTRIB_TYPE_STRING:
    case Info::ATTRIB_TYPE_TEXTURE:
        return false;
    default:
        break;
    }
    return floats && CopyFloats(floats->GetArray(), floats->GetSize() * 4, out);
}

bool NiD3D10ShaderConstantMap::ComputeOperator(const Slot& slot, float (&out)[16], uint32_t depth)
{
    std::memset(out, 0, sizeof(out));
    const uint32_t extra = slot.m_spEntry->GetExtra();
    const uint32_t indices[2] = {extra & 0xFFF, (extra >> 12) & 0xFFF};
    if (depth >= kMaxOperatorDepth) {
        return false;
    }
    NiShaderOperatorValue::Operand operands[2];
    for (int i = 0; i < 2; ++i) {
        // An operand index outside the map, or at an emptied slot, names no operand.
        if (indices[i] >= m_kSlots.size() || !m_kSlots[indices[i]].m_spEntry) {
            return false;
        }
        const Slot& source = m_kSlots[indices[i]];
        if (!ComputeValue(source, operands[i].m_afValue, depth + 1)) {
            return false;
        }
        operands[i].m_uiType = source.m_spEntry->GetAttributeType();
    }
    // The entry's own transposition switch turns the transpose request round.
    const uint32_t effective = slot.m_bTranspose ? extra ^ (1u << 25) : extra;
    return NiShaderOperatorValue::Combine(effective, operands[0], operands[1], out);
}

bool NiD3D10ShaderConstantMap::ComputeObject(const Slot& slot, float (&out)[16])
{
    const NiShaderConstantEntry& entry = *slot.m_spEntry;
    const uint32_t id = entry.GetExtra() & 0xFFFF;
    // The shadow map and its values come from the effect's shadow generator, which draws here
    // never have: those mappings fail with their stand-ins.
    if (id >= 25) {
        NiShaderObjectValue::StoreDefault(id, out);
        if (id == 26) {
            out[3] = 1.0f;
        }
        return false;
    }
    const uint32_t objectType = NiShaderIndexTables::ObjectTypeFromFlags(entry.GetFlags());
    NiDynamicEffect* effect = NiShaderMappingTable::FindEffect(m_pkDraw ? m_pkDraw->m_pkEffects : nullptr, objectType,
                                                               entry.GetExtra() >> 16);
    const NiShaderObjectValue::Status status = NiShaderObjectValue::Compute(
        id, effect, m_pkDraw ? m_pkDraw->m_pkWorld : nullptr, m_pkDraw ? m_pkDraw->m_pkWorldBound : nullptr, out);
    if (status != NiShaderObjectValue::STATUS_VALUE) {
        if (id == 10 || id == 11) {
            out[0] = 1.0f;  // the stand-in direction is the x axis
        }
        return false;
    }
    if (id == 14 && NiTypeCastTo<NiSpotLight>(effect)) {
        // Outer cone cosine, inner cone cosine, exponent.
        std::swap(out[0], out[2]);
    }
    if (IsObjectMatrix(id)) {
        // The plain value is the row-vector form; the projection matrices hold P's rows, which this
        // form takes as columns.
        const bool projection = id == 16 || id == 17;
        if (slot.m_bTranspose != projection) {
            NiMatrix4::Transpose(out);
        }
    }
    return true;
}
