// Operator entries: the product, quotient, sum or difference of two other entries of the map.
#include "engine/dx9/NiD3DShaderConstantMap.h"

#include "engine/main/object/NiColorExtraData.h"
#include "engine/main/object/NiFloatExtraData.h"
#include "engine/main/object/NiFloatsExtraData.h"
#include "engine/main/geometry/NiGeometry.h"
#include "engine/main/object/NiIntegerExtraData.h"
#include "engine/main/render/NiShaderAttributeInfo.h"
#include "engine/main/render/NiShaderMappingTable.h"
#include "engine/main/render/NiShaderOperatorValue.h"
#include "engine/main/render/NiShaderRegistry.h"

#include <algorithm>
#include <cstring>

namespace {

using Info = NiShaderAttributeInfo;
using Operand = NiShaderOperatorValue::Operand;

} // namespace

// Evaluates both operands into local storage, then combines them into m_afValue and sets that.
// Unlike the constant, global and attribute setters, it gives each operand a type, and type 0
// marks one without a usable value. RESULT_NOTHING_TO_SET is not success, so SetShaderConstants
// counts it as a failure.
uint32_t NiD3DShaderConstantMap::OperatorConstant(NiShaderConstantEntry* entry)
{
    const uint32_t extra = entry->GetExtra();
    // The low 12 bits are the first operand's index and the next 12 the second's: an extra of
    // 0x01005003 gives entries 3 and 5. The whole word goes to Combine later.
    const uint32_t indices[2] = {extra & 0xFFF, (extra >> 12) & 0xFFF};
    // An index beyond the array or at an empty slot names no operand.
    NiShaderConstantEntry* entries[2] = {GetEntryAt(indices[0]), GetEntryAt(indices[1])};
    if (!entries[0] || !entries[1]) {
        NiShaderRegistry::ReportError(1, 0, "Invalid entries in OperatorConstant\n");
        return RESULT_NOTHING_TO_SET;
    }
    Operand operands[2];
    for (int i = 0; i < 2; ++i) {
        NiShaderConstantEntry& source = *entries[i];
        Operand& operand = operands[i];
        switch (source.GetKind()) {
        case KIND_PREDEFINED: {
            using Table = NiShaderMappingTable;
            const uint32_t id = source.GetInternalID();
            // No operand: bone matrices, light vectors, Taylor coefficients, the normal and parallax
            // texture transforms, bump values and texture sizes.
            const bool noValue =
                Table::IsPredefinedIn(id, Table::PREDEFINED_BONE_MATRIX3, Table::PREDEFINED_SKIN_BONE_MATRIX4) ||
                Table::IsPredefinedIn(id, Table::PREDEFINED_LIGHT_POS_WS, Table::PREDEFINED_LIGHT_DIR_OS) ||
                Table::IsPredefinedIn(id, Table::PREDEFINED_TAYLOR_SIN, Table::PREDEFINED_TAYLOR_COS) ||
                Table::IsPredefinedIn(id, Table::PREDEFINED_TEX_TRANSFORM_NORMAL,
                                      Table::PREDEFINED_INV_TEX_TRANSFORM_PARALLAX_TRANSPOSE) ||
                Table::IsPredefinedIn(id, Table::PREDEFINED_BUMP_MATRIX, Table::PREDEFINED_TEX_SIZE_SHADER);
            bool set = false;
            // The result code of ComputePredefined is dropped here. What counts is the set flag:
            // while it stays false, the operand gets type 0 and the check after the loop rejects
            // it.
            if (!noValue) {
                ComputePredefined(source, operand.m_afValue, set);
            }
            // The same matrix mapping can fill three or four registers, so the source's register
            // count takes part in choosing the type. Any count other than 3 is treated as 4.
            operand.m_uiType = set ? Table::GetPredefinedAttributeType(id, source.GetRegisterCount() == 3 ? 3 : 4) : 0;
            break;
        }
        case KIND_CONSTANT:
            NiShaderOperatorValue::LoadBytes(source.GetData(), source.GetDataSize(), source.GetAttributeType(), operand);
            break;
        case KIND_GLOBAL: {
            uint32_t size = 0;
            const void* data = nullptr;
            // An unregistered global does not return here, it goes on to LoadBytes with null data
            // and size 0.
            if (!NiShaderRegistry::GetGlobalConstant(source.GetKey(), size, data)) {
                data = nullptr;
            }
            NiShaderOperatorValue::LoadBytes(data, size, source.GetAttributeType(), operand);
            break;
        }
        case KIND_ATTRIBUTE: {
            if (!m_kContext.m_pkGeometry) {
                return RESULT_NOTHING_TO_SET;
            }
            // The lookup goes straight to the geometry by name, without the cache FindAttribute
            // uses. The entry's own data is no fallback here, so absent extra data ends the
            // operator.
            NiExtraData* found = m_kContext.m_pkGeometry->FindExtraDataByName(source.GetKey());
            if (!found) {
                return RESULT_ENTRY_NOT_FOUND;
            }
            operand.m_uiType = source.GetAttributeType();
            // The class of the extra data decides how the floats are read, while the type stays
            // the one the entry declares.
            if (auto* number = NiTypeCastTo<NiIntegerExtraData>(found)) {
                operand.m_afValue[0] = float(number->GetValue());  // an integer becomes a float here
            } else if (auto* single = NiTypeCastTo<NiFloatExtraData>(found)) {
                operand.m_afValue[0] = single->GetValue();
            } else if (auto* color = NiTypeCastTo<NiColorExtraData>(found)) {
                const float rgba[4] = {color->GetRed(), color->GetGreen(), color->GetBlue(), color->GetAlpha()};
                std::memcpy(operand.m_afValue, rgba, sizeof rgba);
            } else if (auto* floats = NiTypeCastTo<NiFloatsExtraData>(found)) {
                NiShaderOperatorValue::LoadBytes(floats->GetArray(), floats->GetSize() * 4, operand.m_uiType, operand);
            } else {
                operand.m_uiType = 0;
            }
            // The stored number is already a float, so the type has to follow. An integer 3 is
            // held as 3.0f and must be combined as a float, not as integer bits.
            if (operand.m_uiType == Info::ATTRIB_TYPE_UNSIGNEDINT) {
                operand.m_uiType = Info::ATTRIB_TYPE_FLOAT;
            }
            break;
        }
        // Operator and object entries are not accepted as operands. This also keeps evaluation
        // from recursing, even if an operator names itself.
        default:
            operand.m_uiType = 0;
            break;
        }
    }
    if (operands[0].m_uiType == 0 || operands[1].m_uiType == 0) {
        NiShaderRegistry::ReportError(1, 0, "Invalid operands in OperatorConstant\n");
        return RESULT_NOTHING_TO_SET;
    }
    // Combine takes the operation from the same extra word that held the indices. The operands
    // have their own arrays, so writing m_afValue cannot disturb them.
    if (!NiShaderOperatorValue::Combine(extra, operands[0], operands[1], m_afValue)) {
        return RESULT_NOTHING_TO_SET;
    }
    return SetValue(entry, m_afValue, 0);
}
