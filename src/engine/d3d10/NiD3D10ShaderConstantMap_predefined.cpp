// Predefined values: the shared values (NiShaderPredefinedValue) from the current Direct3D 10
// renderer, in the forms these constant buffers take, and the skin's bone-matrix arrays.
#include "engine/d3d10/NiD3D10Renderer.h"
#include "engine/d3d10/NiD3D10ShaderConstantMap.h"

#include "engine/main/geometry/NiSkinData.h"
#include "engine/main/geometry/NiSkinInstance.h"
#include "engine/main/math/NiMatrix4.h"
#include "engine/main/render/NiShaderPredefinedValue.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

using Table = NiShaderMappingTable;
using Value = NiShaderPredefinedValue;

bool In(uint32_t id, Table::PredefinedMapping first, Table::PredefinedMapping last)
{
    return Table::IsPredefinedIn(id, first, last);
}

// The alpha-test function (0-7) as three 0/1 components.
constexpr float kAlphaTestVectors[8][3] = {
    {0, 0, 0}, {1, 0, 1}, {1, 1, 0}, {1, 0, 0}, {0, 1, 1}, {0, 0, 1}, {0, 1, 0}, {1, 1, 1},
};
static_assert(std::size(kAlphaTestVectors) == 8);

// The renderer's matrices and camera distances; nothing without a current renderer.
Value::Sources RendererSources()
{
    Value::Sources sources;
    if (NiD3D10Renderer* renderer = NiD3D10Renderer::GetCurrentD3D10Renderer()) {
        sources.m_kCamera.m_pfWorld = renderer->GetWorldMatrix();
        sources.m_kCamera.m_pfView = renderer->GetViewMatrix();
        sources.m_kCamera.m_pfProjection = renderer->GetProjectionMatrix();
        sources.m_kCamera.m_pfInverseView = renderer->GetCameraMatrix();
        sources.m_kRange.m_bValid = true;
        renderer->GetRangeValues(sources.m_kRange.m_fNear, sources.m_kRange.m_fFar);
    }
    return sources;
}

// A texture transform's "Inv" forms are not inverted: they read as the plain member beside them.
uint32_t WithoutInverse(uint32_t id)
{
    const bool transform = In(id, Table::PREDEFINED_TEX_TRANSFORM_BASE, Table::PREDEFINED_INV_TEX_TRANSFORM_SHADER_TRANSPOSE) ||
                           In(id, Table::PREDEFINED_TEX_TRANSFORM_NORMAL, Table::PREDEFINED_INV_TEX_TRANSFORM_PARALLAX_TRANSPOSE);
    if (!transform) {
        return id;
    }
    const uint32_t first = id >= Table::PREDEFINED_TEX_TRANSFORM_NORMAL ? Table::PREDEFINED_TEX_TRANSFORM_NORMAL
                                                                          : Table::PREDEFINED_TEX_TRANSFORM_BASE;
    return ((id - first) & 1) ? id - 1 : id;
}

// The value in this library's form: matrices transposed unless the entry's switch turns that
// round, one float of a value meant for all four spread to all four, the alpha-test function as a
// vector. False when there is no value.
bool Convert(uint32_t id, Value& value, Value::Status status, bool transpose, float (&out)[16])
{
    std::memset(out, 0, sizeof(out));
    const bool written = status == Value::STATUS_VALUE || status == Value::STATUS_NO_TEXTURING ||
                         (status == Value::STATUS_NOTHING &&
                          (In(id, Table::PREDEFINED_MATERIAL_DIFFUSE, Table::PREDEFINED_MATERIAL_POWER) ||
                           In(id, Table::PREDEFINED_FOG_DENSITY, Table::PREDEFINED_FOG_COLOR) ||
                           In(id, Table::PREDEFINED_ALPHA_TEST_FUNCTION, Table::PREDEFINED_ALPHA_TEST_REF)));
    if (!written) {
        return false;
    }
    if (status == Value::STATUS_NOTHING) {
        return true;  // no property: zeros, counted as written
    }
    switch (value.m_eShape) {
    case Value::SHAPE_MATRIX:
        std::memcpy(out, value.m_afMatrix, sizeof(out));
        if (value.m_bTranspose != transpose) {
            NiMatrix4::Transpose(out);
        }
        return true;
    case Value::SHAPE_FUNCTION:
        std::memcpy(out, kAlphaTestVectors[value.m_uiFunction & 7], sizeof(kAlphaTestVectors[0]));
        return true;
    default:
        break;
    }
    std::memcpy(out, value.m_afFloats, sizeof(value.m_afFloats));
    const bool spread = id == Table::PREDEFINED_MATERIAL_POWER ||
                        In(id, Table::PREDEFINED_TIME, Table::PREDEFINED_TAN_TIME);
    if (spread) {
        out[1] = out[2] = out[3] = out[0];
    }
    return true;
}

} // namespace

bool NiD3D10ShaderConstantMap::ComputePredefinedMatrix(uint32_t mapping, bool transpose, float (&out)[16],
                                                       const NiSkinInstance* skin)
{
    const bool matrix = In(mapping, Table::PREDEFINED_PROJ, Table::PREDEFINED_INV_SKIN_WORLD_VIEW_PROJ_TRANSPOSE) &&
                        !In(mapping, Table::PREDEFINED_BONE_MATRIX3, Table::PREDEFINED_SKIN_BONE_MATRIX4);
    if (!matrix && !In(mapping, Table::PREDEFINED_SKIN_WORLD, Table::PREDEFINED_INV_SKIN_WORLD_TRANSPOSE)) {
        return false;
    }
    Value::Sources sources = RendererSources();
    sources.m_pkSkin = skin;
    Value value;
    return Convert(mapping, value, value.Compute(mapping, sources), transpose, out);
}

bool NiD3D10ShaderConstantMap::ComputePredefined(const Slot& slot, float (&out)[16])
{
    const NiShaderConstantEntry& entry = *slot.m_spEntry;
    const uint32_t id = entry.GetExtra() & 0xFFFF;
    Value::Sources sources = RendererSources();
    if (m_pkDraw) {
        sources.m_pkGeometry = m_pkDraw->m_pkGeometry;
        sources.m_pkSkin = m_pkDraw->m_pkSkin;
        sources.m_pkState = m_pkDraw->m_pkState;
        sources.m_pkEffects = m_pkDraw->m_pkEffects;
    }
    sources.m_uiMapIndex = entry.GetExtra() >> 16;
    sources.m_eTextureForm = Value::TEXTURE_FORM_REGISTERS;
    const uint32_t computed = WithoutInverse(id);
    Value value;
    return Convert(id, value, value.Compute(computed, sources), slot.m_bTranspose, out);
}

bool NiD3D10ShaderConstantMap::WriteBones(const Slot& slot, uint8_t* buffer, uint32_t bufferSize)
{
    const NiSkinInstance* skin = m_pkDraw ? m_pkDraw->m_pkSkin : nullptr;
    const float* matrices = NiD3D10Renderer::GetBoneMatrices(skin);
    const uint32_t stored = NiD3D10Renderer::GetBoneMatrixRegisters(skin);
    const NiSkinData* data = skin ? skin->GetSkinData() : nullptr;
    const uint32_t id = slot.m_spEntry->GetExtra() & 0xFFFF;
    const uint32_t rows = id == Table::PREDEFINED_BONE_MATRIX3 || id == Table::PREDEFINED_SKIN_BONE_MATRIX3 ? 3 : 4;
    if (!matrices || !data || stored < rows) {
        return false;
    }
    const uint32_t bones = std::min(data->GetBoneCount(), skin->GetBoneSlotCount());
    const NiSkinPartition::Partition* partition = m_pkDraw->m_pkPartition;
    const uint32_t available = partition ? partition->m_usBones : bones;
    // A place read from a program's reflection covers the whole array: its elements are whole bones.
    Slot one = slot;
    one.m_uiElements = 1;
    uint32_t elements = slot.m_uiElements;
    if (!slot.m_uiElement) {
        one.m_uiElement = MakePlace(rows, 0);
        elements = (PlaceRegisters(slot.m_uiCount) + (PlaceComponents(slot.m_uiCount) ? 1 : 0)) / rows;
    }
    const uint32_t count = std::min(available, elements);
    const uint32_t registersPerElement =
        PlaceRegisters(one.m_uiElement) + (PlaceComponents(one.m_uiElement) ? 1 : 0);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t bone = partition ? (partition->m_pusBones ? partition->m_pusBones[i] : bones) : i;
        // A partition naming a bone the skin has no matrix for is damaged: the array is not written.
        if (bone >= bones) {
            return false;
        }
        one.m_uiStart = MakePlace(PlaceRegisters(slot.m_uiStart) + i * registersPerElement,
                                  i == 0 ? PlaceComponents(slot.m_uiStart) : 0);
        if (!WriteValue(one, matrices + size_t(bone) * stored * 4, rows * 16, buffer, bufferSize)) {
            return false;
        }
    }
    return count > 0;
}
