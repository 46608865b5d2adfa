// Per-draw values of effect parameters: the choice of source, then the object (light and texture
// effect) values, textures from the object, from effects or loaded from a file, global shader
// constants and the object's extra data. The predefined values are in _predefined.cpp.
#include "engine/shaderlib/NiD3DXEffectParamBinding.h"

#include "engine/dx9/NiD3DShaderConstantMap.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/dx9/NiDX9TexturePreparer.h"
#include "engine/main/object/NiColorExtraData.h"
#include "engine/main/object/NiBooleanExtraData.h"
#include "engine/main/scene/NiDynamicEffectState.h"
#include "engine/main/object/NiFloatExtraData.h"
#include "engine/main/object/NiFloatsExtraData.h"
#include "engine/main/geometry/NiGeometry.h"
#include "engine/main/object/NiIntegerExtraData.h"
#include "engine/main/scene/NiPropertyState.h"
#include "engine/main/render/NiShaderMappingTable.h"
#include "engine/main/render/NiShaderRegistry.h"
#include "engine/main/scene/NiTextureEffect.h"
#include "engine/main/scene/NiTexturingProperty.h"
#include "engine/shaderlib/NiD3DXEffectArrayPacking.h"

#include <d3dx9tex.h>

#include <cstring>

namespace {

using Binding = NiD3DXEffectParamBinding;
using Record = NiD3DXEffectParamRecord;

// Process-wide working storage, reused by every parameter of every draw (main thread only).
alignas(16) float s_afObjectValue[16];
// Holds a float array widened to four floats per element between unpacking and SetVectorArray in
// SetBytes. The next array parameter overwrites it, so nothing may keep a pointer into it.
alignas(16) float s_afUnpacked[Record::ARRAY_FLOATS];

// Any success code counts as set, and any failure becomes RESULT_CANNOT_SET, so the original
// HRESULT does not reach the caller.
uint32_t Result(HRESULT result)
{
    return SUCCEEDED(result) ? Binding::RESULT_SET : Binding::RESULT_CANNOT_SET;
}

// The Direct3D texture of an engine texture through the renderer's texture preparer.
IDirect3DBaseTexture9* PrepareTexture(NiTexture* texture)
{
    // With no current renderer, no preparer or no texture the answer is null, which
    // SetTextureValue turns into its fallback or into RESULT_NO_VALUE.
    NiDX9Renderer* renderer = NiDX9Renderer::GetCurrentDX9();
    NiDX9TexturePreparer* preparer = renderer ? renderer->GetTexturePreparer() : nullptr;
    if (!texture || !preparer)
        return nullptr;
    // The preparer call takes these three flags as arguments; nothing here reads them afterwards.
    bool changed = false;
    bool mipmapped = false;
    bool nonPowerOfTwo = false;
    return preparer->PrepareForRendering(texture, changed, mipmapped, nonPowerOfTwo);
}

// The texture of a texture map identifier: one of the eight named maps, a decal or a shader map.
NiTexture* MapTexture(const NiTexturingProperty* texturing, uint32_t mapId)
{
    // Identifiers below MAP_BASE name no map. That covers 0, which GetTextureMapId gives when
    // there is no map name.
    if (!texturing || mapId < Binding::MAP_BASE)
        return nullptr;
    const NiTexturingProperty::Map* map = nullptr;
    // The ranges are tested from the highest down because a shader map identifier is also above
    // MAP_DECAL. For example 0x2000003 is shader map 3; tested against the decal range first, it
    // would become decal index 0x1000003. An index past the property's count gives no map.
    if (mapId >= Binding::MAP_SHADER) {
        const uint32_t index = mapId - Binding::MAP_SHADER;
        map = index < texturing->GetShaderMapCount() ? texturing->GetShaderMap(index) : nullptr;
    } else if (mapId >= Binding::MAP_DECAL) {
        const uint32_t index = mapId - Binding::MAP_DECAL;
        map = index < texturing->GetDecalMapCount() ? texturing->GetDecalMap(index) : nullptr;
    } else if (mapId <= Binding::MAP_PARALLAX && (mapId & 0xFFFFF) == 0) {
        // For example 0x500000 shifted right by 20 bits is 5, less 2 is slot 3. An identifier with
        // any of its low 20 bits set, such as 0x500001, fails the test above and finds no map.
        map = texturing->GetMap((mapId >> 20) - 2); // base 0x200000 is slot 0 ... parallax slot 7
    }
    return map ? map->GetTexture() : nullptr;
}

// A 3x3 (or 4x3) matrix of nine (twelve) floats widened to 4x4: rows of four with a zero fourth
// column, the fourth row from the value when it has one, else zero, and the last element 1.
void WidenMatrix(const float* value, bool fourthRow, D3DXMATRIX& out)
{
    std::memset(static_cast<float*>(out), 0, sizeof(D3DXMATRIX));
    // The source is packed three floats to a row without padding, so value[5] lands in row 1,
    // column 2.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            out.m[row][column] = value[row * 3 + column];
    // Elements 9 to 11 are read only when the caller says they exist; a nine-float value ends
    // before them.
    if (fourthRow)
        for (int column = 0; column < 3; ++column)
            out.m[3][column] = value[9 + column];
    out._44 = 1.0f;
}

} // namespace

uint32_t NiD3DXEffectParamBinding::SetValue(ID3DXBaseEffect* effect, NiGeometry* geometry, const NiSkinInstance* skin,
                                            const NiSkinPartition::Partition* partition,
                                            NiDX9GeometryBufferData* /*bufferData*/, const NiPropertyState* state,
                                            const NiDynamicEffectState* effects, const NiTransform& world,
                                            const NiBound& worldBound, uint32_t /*pass*/, bool vertexShader)
{
    // The sources are tried in a fixed order and the first that applies decides the result: if it
    // has no value, the later ones are not tried.
    if (!effect || !m_hHandle)
        return RESULT_NO_VALUE; // not linked to a compiled effect
    if (m_uiPredefinedId != 0)
        return SetPredefinedValue(effect, geometry, skin, partition, state, effects, vertexShader);
    if (m_uiObjectPropertyId != 0)
        return SetObjectValue(effect, effects, world, worldBound);
    // Either field is enough: an object type can name a texture effect, and a map identifier can
    // name a map of the object's texturing property. SetTextureValue tries them in that order.
    if (m_uiObjectType != 0 || m_uiTextureMapId != 0)
        return SetTextureValue(effect, state, effects);
    if (m_uiKind == Record::KIND_NONE)
        return RESULT_NO_VALUE;
    // A texture parameter that gets this far has neither an object type nor a map identifier, so
    // the file it names is the source left for it.
    if (m_uiKind == Record::KIND_TEXTURE)
        return SetFileTexture(effect);
    // Without geometry neither a global constant nor extra data is set. SetExtraDataValue relies
    // on this test, as it uses the pointer unchecked.
    if (!geometry)
        return RESULT_NO_VALUE;
    return m_bGlobal ? SetGlobalValue(effect) : SetExtraDataValue(effect, geometry);
}

uint32_t NiD3DXEffectParamBinding::SetObjectValue(ID3DXBaseEffect* effect, const NiDynamicEffectState* effects,
                                                  const NiTransform& world, const NiBound& worldBound)
{
    // The mapping entry supplies the number of floats in the value, which picks the effect setter
    // further down.
    const NiShaderMappingTable::ObjectMappingInfo* info =
        NiShaderMappingTable::GetObjectMappingInfo(m_uiObjectPropertyId);
    if (!info || info->m_uiAttributeType == 0)
        return RESULT_NO_VALUE;
    // A negative index counts as the first effect of the type.
    NiDynamicEffect* dynamicEffect =
        NiShaderMappingTable::FindEffect(effects, m_uiObjectType, m_iIndex < 0 ? 0u : static_cast<uint32_t>(m_iIndex));
    const uint32_t computed = NiD3DShaderConstantMap::ComputeObjectValue(m_uiObjectPropertyId, dynamicEffect, &world,
                                                                         &worldBound, s_afObjectValue);
    // A missing effect is not a failure at this point: the buffer then holds default values, which
    // are still given to the effect.
    if (computed != NiD3DShaderConstantMap::RESULT_SUCCESS && computed != NiD3DShaderConstantMap::RESULT_EFFECT_MISSING)
        return RESULT_NO_VALUE;
    // This result stands for a value count that has no case below, for example 3.
    uint32_t result = RESULT_CANNOT_SET;
    switch (info->m_uiValueCount) {
    case 1:
        result = Result(effect->SetFloat(m_hHandle, s_afObjectValue[0]));
        break;
    case 4:
        result = Result(effect->SetVector(m_hHandle, reinterpret_cast<const D3DXVECTOR4*>(s_afObjectValue)));
        break;
    // SetMatrix reads sixteen floats for either count, so the buffer must stay at least that
    // large.
    case 12:
    case 16:
        result = Result(effect->SetMatrix(m_hHandle, reinterpret_cast<const D3DXMATRIX*>(s_afObjectValue)));
        break;
    default:
        break;
    }
    // A refusal by the effect takes precedence: the missing light or texture effect is reported
    // only if its defaults were accepted.
    if (result == RESULT_SET && computed == NiD3DShaderConstantMap::RESULT_EFFECT_MISSING)
        return RESULT_EFFECT_MISSING; // the defaults went in
    return result;
}

uint32_t NiD3DXEffectParamBinding::SetTextureValue(ID3DXBaseEffect* effect, const NiPropertyState* state,
                                                   const NiDynamicEffectState* effects)
{
    IDirect3DBaseTexture9* texture = nullptr;
    const uint32_t index = m_iIndex < 0 ? 0u : static_cast<uint32_t>(m_iIndex);
    // Only object types from environment map to fog map look for a texture effect. If none is
    // found, or it yields no texture, the object's own map is tried next.
    if (m_uiObjectType >= NiShaderMappingTable::OBJECT_ENVIRONMENT_MAP &&
        m_uiObjectType <= NiShaderMappingTable::OBJECT_FOG_MAP) {
        auto* textureEffect =
            NiTypeCastTo<NiTextureEffect>(NiShaderMappingTable::FindEffect(effects, m_uiObjectType, index));
        texture = textureEffect ? PrepareTexture(textureEffect->GetEffectTexture()) : nullptr;
    }
    // Lights (types 2-7) would give their shadow generator's map; the shadow maps of this program
    // carry no texture, so they fall through to the texture map as general lights do.
    if (!texture) {
        if (m_uiTextureMapId == 0)
            return RESULT_NO_VALUE;
        const auto* texturing =
            state ? static_cast<const NiTexturingProperty*>(state->GetProperty(NiProperty::TYPE_TEXTURING)) : nullptr;
        // A null property state or a missing map needs no test of its own, since MapTexture and
        // PrepareTexture both pass null through.
        texture = PrepareTexture(MapTexture(texturing, m_uiTextureMapId));
    }
    if (!texture)
        return RESULT_NO_VALUE;
    return Result(effect->SetTexture(m_hHandle, texture));
}

uint32_t NiD3DXEffectParamBinding::SetFileTexture(ID3DXBaseEffect* effect)
{
    // Loading happens on the first draw that needs the texture, and later draws reuse m_pkTexture.
    // A parameter with a target name is not loaded from a file. After a failed load the pointer
    // stays null, so the next call tries again.
    if (!m_pkTexture && !m_pcTargetName && IsLoadableFileName(m_pcFileName)) {
        NiDX9Renderer* renderer = NiDX9Renderer::GetCurrentDX9();
        IDirect3DDevice9* device = renderer ? renderer->GetD3DDevice() : nullptr;
        if (device) {
            switch (m_uiTextureType) {
            case Record::TEXTURE_2D: {
                IDirect3DTexture9* texture = nullptr;
                // The default size and level arguments take the dimensions from the file and build
                // a full mipmap chain. A managed texture survives a device reset, so it need not
                // be reloaded then.
                if (SUCCEEDED(D3DXCreateTextureFromFileExA(device, m_pcFileName, D3DX_DEFAULT, D3DX_DEFAULT,
                                                           D3DX_DEFAULT, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED,
                                                           D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, &texture)))
                    m_pkTexture = texture;
                break;
            }
            case Record::TEXTURE_VOLUME: {
                IDirect3DVolumeTexture9* texture = nullptr;
                // Unlike the other two kinds, a volume texture is created with a single mipmap
                // level, the 1 after the three dimensions.
                if (SUCCEEDED(D3DXCreateVolumeTextureFromFileExA(
                        device, m_pcFileName, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 1, 0, D3DFMT_UNKNOWN,
                        D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, &texture)))
                    m_pkTexture = texture;
                break;
            }
            case Record::TEXTURE_CUBE: {
                IDirect3DCubeTexture9* texture = nullptr;
                if (SUCCEEDED(D3DXCreateCubeTextureFromFileExA(device, m_pcFileName, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                                               D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT,
                                                               D3DX_DEFAULT, 0, nullptr, nullptr, &texture)))
                    m_pkTexture = texture;
                break;
            }
            default:
                break; // an unknown texture type is never loaded
            }
        }
    }
    if (!m_pkTexture)
        return RESULT_NO_VALUE;
    return Result(effect->SetTexture(m_hHandle, m_pkTexture));
}

uint32_t NiD3DXEffectParamBinding::SetGlobalValue(ID3DXBaseEffect* effect)
{
    uint32_t size = 0;
    const void* data = nullptr;
    // The constant is looked up by parameter name on every call, so a changed value reaches the
    // effect at the next draw.
    if (!NiShaderRegistry::GetGlobalConstant(m_kName, size, data) || !data)
        return RESULT_NO_VALUE;
    switch (m_uiKind) {
    case Record::KIND_FLOAT:
        // Scalars must match their stored size exactly: 4 bytes for a float or an integer, 1 for a
        // boolean. Any other size sets nothing.
        return size == 4 ? Result(effect->SetFloat(m_hHandle, *static_cast<const float*>(data))) : RESULT_NO_VALUE;
    case Record::KIND_BOOL:
        return size == 1 ? Result(effect->SetBool(m_hHandle, *static_cast<const uint8_t*>(data) != 0))
                         : RESULT_NO_VALUE;
    case Record::KIND_UNSIGNEDINT:
        return size == 4 ? Result(effect->SetInt(m_hHandle, *static_cast<const INT*>(data))) : RESULT_NO_VALUE;
    default:
        // Matrices, vectors and float arrays depend on their size in bytes, which SetBytes checks.
        return SetBytes(effect, data, size);
    }
}

uint32_t NiD3DXEffectParamBinding::SetExtraDataValue(ID3DXBaseEffect* effect, NiGeometry* geometry)
{
    // The kind of the parameter decides which extra data class is accepted; an entry with the
    // right name but another class gives no value.
    NiExtraData* extra = geometry->FindExtraDataByName(m_kName);
    if (!extra)
        return RESULT_NO_VALUE;
    switch (m_uiKind) {
    case Record::KIND_FLOAT:
        if (const auto* value = NiTypeCastTo<NiFloatExtraData>(extra))
            return Result(effect->SetFloat(m_hHandle, value->GetValue()));
        return RESULT_NO_VALUE;
    case Record::KIND_BOOL:
        if (const auto* value = NiTypeCastTo<NiBooleanExtraData>(extra))
            return Result(effect->SetBool(m_hHandle, value->GetValue()));
        return RESULT_NO_VALUE;
    case Record::KIND_UNSIGNEDINT:
        if (const auto* value = NiTypeCastTo<NiIntegerExtraData>(extra))
            return Result(effect->SetInt(m_hHandle, value->GetValue()));
        return RESULT_NO_VALUE;
    case Record::KIND_VECTOR:
        if (const auto* color = NiTypeCastTo<NiColorExtraData>(extra)) {
            // A three-element parameter gets 1 as its fourth component whatever the colour's
            // alpha. With an alpha of 0.5, a four-element one gets 0.5.
            const float alpha = m_uiElementCount == 3 ? 1.0f : color->GetAlpha();
            const D3DXVECTOR4 vector(color->GetRed(), color->GetGreen(), color->GetBlue(), alpha);
            return Result(effect->SetVector(m_hHandle, &vector));
        }
        // A vector whose extra data is not a colour may still be a list of floats, which is tried
        // after the switch.
        break;
    case Record::KIND_MATRIX:
        if (const auto* floats = NiTypeCastTo<NiFloatsExtraData>(extra)) {
            // Sixteen values are a full matrix; fewer go through the 3x3 (4x3) widening.
            const uint32_t size = floats->GetSize() == 16 ? 64 : floats->GetSize() * 4;
            return SetBytes(effect, floats->GetArray(), size);
        }
        return RESULT_NO_VALUE;
    default:
        break;
    }
    // Reached by vectors that are not colours and by kinds without a case above, such as float
    // arrays. The size passed on is in bytes, four per float.
    if (const auto* floats = NiTypeCastTo<NiFloatsExtraData>(extra))
        return SetBytes(effect, floats->GetArray(), floats->GetSize() * 4);
    return RESULT_NO_VALUE;
}

uint32_t NiD3DXEffectParamBinding::SetBytes(ID3DXBaseEffect* effect, const void* data, uint32_t size)
{
    const auto* floats = static_cast<const float*>(data);
    switch (m_uiKind) {
    case Record::KIND_MATRIX: {
        if (size == 64)
            return Result(effect->SetMatrix(m_hHandle, reinterpret_cast<const D3DXMATRIX*>(floats)));
        // Any row count other than 3 needs twelve floats. A 36-byte value therefore suits a
        // three-row matrix but is refused for a four-row one, and a 48-byte value given to a
        // three-row matrix uses only its first nine floats.
        const bool fourthRow = m_uiRows != 3;
        if (size < (fourthRow ? 48u : 36u))
            return RESULT_NO_VALUE;
        D3DXMATRIX matrix;
        WidenMatrix(floats, fourthRow, matrix);
        return Result(effect->SetMatrix(m_hHandle, &matrix));
    }
    case Record::KIND_VECTOR: {
        D3DXVECTOR4 vector;
        // Short vectors are filled up with z = 0 and w = 1: two floats (5, 6) become (5, 6, 0, 1).
        // Sizes under 16 bytes other than 8 and 12 are refused, and beyond 16 only the first four
        // floats are used.
        if (size == 8)
            vector = D3DXVECTOR4(floats[0], floats[1], 0.0f, 1.0f);
        else if (size == 12)
            vector = D3DXVECTOR4(floats[0], floats[1], floats[2], 1.0f);
        else if (size >= 16)
            vector = D3DXVECTOR4(floats[0], floats[1], floats[2], floats[3]);
        else
            return RESULT_NO_VALUE;
        return Result(effect->SetVector(m_hHandle, &vector));
    }
    case Record::KIND_FLOATARRAY: {
        // Never more elements than the parameter has; a value shorter than the array sets its start.
        const uint32_t columns = m_uiColumns == 0 ? 1 : m_uiColumns;
        if (m_uiRows == 1 && columns == 1) {
            // For example 40 bytes hold ten floats, but a parameter of eight elements takes eight;
            // with 12 bytes only its first three are set.
            const uint32_t count = size / 4 < m_uiElementCount ? size / 4 : m_uiElementCount;
            return count ? Result(effect->SetFloatArray(m_hHandle, floats, count)) : RESULT_NO_VALUE;
        }
        // Elements four floats wide already have the layout SetVectorArray reads, so they go in
        // without unpacking.
        if (m_uiRows == 1 && columns == 4) {
            const uint32_t count = size / 16 < m_uiElementCount ? size / 16 : m_uiElementCount;
            return count
                       ? Result(effect->SetVectorArray(m_hHandle, reinterpret_cast<const D3DXVECTOR4*>(floats), count))
                       : RESULT_NO_VALUE;
        }
        if (m_uiRows != 1 || columns > 4)
            return RESULT_NO_VALUE; // only rows of vectors are packed
        // Only widths of two and three get here. With three columns an element takes 12 bytes, so
        // 60 bytes make five elements, and a partial element at the end is dropped.
        uint32_t count = size / (columns * 4);
        if (count > m_uiElementCount)
            count = m_uiElementCount;
        // This limit has to come before the unpacking, which writes into the fixed-size
        // s_afUnpacked.
        if (count > Record::MAX_ARRAY_ELEMENTS)
            count = Record::MAX_ARRAY_ELEMENTS;
        if (count == 0 || !NiD3DXEffectUnpackArray(floats, s_afUnpacked, columns, count))
            return RESULT_NO_VALUE;
        // SetVectorArray steps four floats per element, so narrower elements have to be widened
        // first or they would be read across their boundaries.
        return Result(effect->SetVectorArray(m_hHandle, reinterpret_cast<const D3DXVECTOR4*>(s_afUnpacked), count));
    }
    default:
        return RESULT_NO_VALUE;
    }
}
