// Operator entries: the product, quotient, sum or difference of two other entries of the map.
#include "engine/dx9/NiD3DShaderConstantMap.h"

#include "engine/main/object/NiColorExtraData.h"
#include "engine/main/object/NiFloatExtraData.h"
#include "engine/main/object/NiFloatsExtraData.h"
#include "engine/main/geometry/NiGeometry.h"
#include "engine/main/object/NiIntegerExtraData.h"
#include "engine/main/render/NiShaderAttributeInfo.h"
#include "engine/main/render/NiShaderMappingTable.h"
#include "engine/main/render/NiShaderRegistry.h"

#include <d3dx9math.h>

#include <algorithm>
#include <cstring>

namespace {

using Info = NiShaderAttributeInfo;

enum class Shape { None, Scalar, Vector, Matrix };

struct Operand {
    float value[16] = {};
    uint32_t type = 0;
};

Shape ShapeOf(uint32_t type)
{
    switch (type) {
    case Info::ATTRIB_TYPE_UNSIGNEDINT:
    case Info::ATTRIB_TYPE_FLOAT:
        return Shape::Scalar;
    case Info::ATTRIB_TYPE_POINT4:
    case Info::ATTRIB_TYPE_COLOR:
        return Shape::Vector;
    case Info::ATTRIB_TYPE_MATRIX4:
        return Shape::Matrix;
    default:
        return Shape::None;
    }
}

// A 3x3 (nine floats) as a 4x4 with a zero fourth row and column and 1 in the corner.
void WidenMatrix3(const float* nine, float (&out)[16])
{
    std::memset(out, 0, sizeof out);
    for (int r = 0; r < 3; ++r) {
        std::memcpy(out + r * 4, nine + r * 3, 12);
    }
    out[15] = 1.0f;
}

// An entry's own bytes as an operand (an unsigned integer copied bit for bit).
void LoadBytes(const void* data, uint32_t size, uint32_t type, Operand& operand)
{
    if (!data) {
        operand.type = 0;
        return;
    }
    operand.type = type;
    if (type == Info::ATTRIB_TYPE_MATRIX3 && size >= 36) {
        WidenMatrix3(static_cast<const float*>(data), operand.value);
        return;
    }
    std::memcpy(operand.value, data, std::min<uint32_t>(size, sizeof operand.value));
}

float Scalar(const Operand& operand)
{
    return operand.value[0];
}

} // namespace

uint32_t NiD3DShaderConstantMap::OperatorConstant(NiShaderConstantEntry* entry)
{
    const uint32_t extra = entry->GetExtra();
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
            if (!noValue) {
                ComputePredefined(source, operand.value, set);
            }
            operand.type = set ? Table::GetPredefinedAttributeType(id, source.GetRegisterCount() == 3 ? 3 : 4) : 0;
            break;
        }
        case KIND_CONSTANT:
            LoadBytes(source.GetData(), source.GetDataSize(), source.GetAttributeType(), operand);
            break;
        case KIND_GLOBAL: {
            uint32_t size = 0;
            const void* data = nullptr;
            if (!NiShaderRegistry::GetGlobalConstant(source.GetKey(), size, data)) {
                data = nullptr;
            }
            LoadBytes(data, size, source.GetAttributeType(), operand);
            break;
        }
        case KIND_ATTRIBUTE: {
            if (!m_kContext.m_pkGeometry) {
                return RESULT_NOTHING_TO_SET;
            }
            NiExtraData* found = m_kContext.m_pkGeometry->FindExtraDataByName(source.GetKey());
            if (!found) {
                return RESULT_ENTRY_NOT_FOUND;
            }
            operand.type = source.GetAttributeType();
            if (auto* number = NiTypeCastTo<NiIntegerExtraData>(found)) {
                operand.value[0] = float(number->GetValue());  // an integer becomes a float here
            } else if (auto* single = NiTypeCastTo<NiFloatExtraData>(found)) {
                operand.value[0] = single->GetValue();
            } else if (auto* color = NiTypeCastTo<NiColorExtraData>(found)) {
                const float rgba[4] = {color->GetRed(), color->GetGreen(), color->GetBlue(), color->GetAlpha()};
                std::memcpy(operand.value, rgba, sizeof rgba);
            } else if (auto* floats = NiTypeCastTo<NiFloatsExtraData>(found)) {
                LoadBytes(floats->GetArray(), floats->GetSize() * 4, operand.type, operand);
            } else {
                operand.type = 0;
            }
            if (operand.type == Info::ATTRIB_TYPE_UNSIGNEDINT) {
                operand.type = Info::ATTRIB_TYPE_FLOAT;
            }
            break;
        }
        default:
            operand.type = 0;
            break;
        }
    }
    if (operands[0].type == 0 || operands[1].type == 0) {
        NiShaderRegistry::ReportError(1, 0, "Invalid operands in OperatorConstant\n");
        return RESULT_NOTHING_TO_SET;
    }

    const Shape a = ShapeOf(operands[0].type);
    const Shape b = ShapeOf(operands[1].type);
    if (a == Shape::None || b == Shape::None) {
        return RESULT_NOTHING_TO_SET;
    }
    const float* x = operands[0].value;
    const float* y = operands[1].value;
    float* out = m_afValue;
    std::memset(out, 0, sizeof m_afValue);
    bool matrixResult = false;
    switch (extra >> 28) {
    case 1:  // multiply
        if (a == Shape::Vector && b == Shape::Scalar) {
            for (int i = 0; i < 4; ++i) out[i] = x[i] * Scalar(operands[1]);
        } else if (a == Shape::Vector && b == Shape::Vector) {
            for (int i = 0; i < 4; ++i) out[i] = x[i] * y[i];
        } else if (a == Shape::Vector && b == Shape::Matrix) {
            D3DXVec4Transform(reinterpret_cast<D3DXVECTOR4*>(out), reinterpret_cast<const D3DXVECTOR4*>(x),
                              reinterpret_cast<const D3DXMATRIX*>(y));
        } else if (a == Shape::Matrix && b == Shape::Scalar) {
            for (int i = 0; i < 16; ++i) out[i] = x[i] * Scalar(operands[1]);
            matrixResult = true;
        } else if (a == Shape::Matrix && b == Shape::Vector) {
            D3DXVec4Transform(reinterpret_cast<D3DXVECTOR4*>(out), reinterpret_cast<const D3DXVECTOR4*>(y),
                              reinterpret_cast<const D3DXMATRIX*>(x));
        } else if (a == Shape::Matrix && b == Shape::Matrix) {
            D3DXMatrixMultiply(reinterpret_cast<D3DXMATRIX*>(out), reinterpret_cast<const D3DXMATRIX*>(x),
                               reinterpret_cast<const D3DXMATRIX*>(y));
            matrixResult = true;
        } else {
            return RESULT_NOTHING_TO_SET;
        }
        break;
    case 2:  // divide
        if (a == Shape::Vector && b == Shape::Scalar) {
            for (int i = 0; i < 4; ++i) out[i] = x[i] / Scalar(operands[1]);
        } else if (a == Shape::Vector && b == Shape::Vector) {
            for (int i = 0; i < 4; ++i) out[i] = x[i] / y[i];
        } else if (a == Shape::Matrix && b == Shape::Scalar) {
            const float inverse = 1.0f / Scalar(operands[1]);
            for (int i = 0; i < 16; ++i) out[i] = x[i] * inverse;
            matrixResult = true;
        } else {
            return RESULT_NOTHING_TO_SET;
        }
        break;
    case 3:  // add
    case 4: {  // subtract
        const float sign = (extra >> 28) == 3 ? 1.0f : -1.0f;
        if (a == Shape::Matrix || b == Shape::Matrix) {
            return RESULT_NOTHING_TO_SET;
        }
        for (int i = 0; i < 4; ++i) {
            const float left = a == Shape::Scalar ? x[0] : x[i];
            const float right = b == Shape::Scalar ? y[0] : y[i];
            out[i] = left + sign * right;
        }
        break;
    }
    default:
        return RESULT_NOTHING_TO_SET;
    }
    if (matrixResult) {
        auto* matrix = reinterpret_cast<D3DXMATRIX*>(out);
        if (extra & (1u << 24)) {
            D3DXMATRIX inverse;
            if (D3DXMatrixInverse(&inverse, nullptr, matrix)) {
                *matrix = inverse;
            }
        }
        if (extra & (1u << 25)) {
            D3DXMATRIX transposed;
            D3DXMatrixTranspose(&transposed, matrix);
            *matrix = transposed;
        }
    }
    return SetValue(entry, out, 0);
}
