/*
 * Turns one parsed parameter record into a lasting binding between an effect parameter and its
 * value source. Initialize copies the name, kind and shape, and for value kinds publishes the
 * default either as a global constant in the shader registry or as an attribute in the file's
 * list. LinkHandle later finds the parameter in an attached effect by name. Release gives back the
 * texture, the global constant and the texts, and Clear also resets the remaining fields for
 * reuse.
 */
#include "engine/shaderlib/NiD3DXEffectParamBinding.h"

#include "engine/main/render/NiShaderAttributeInfo.h"
#include "engine/main/render/NiShaderDescriptionBase.h"
#include "engine/main/render/NiShaderRegistry.h"
#include "engine/shaderlib/NiD3DXEffectAttributeList.h"
#include "engine/system/EnginePath.h"

#include <cstring>
#include <strings.h>

namespace {

using Attribute = NiShaderAttributeInfo;
using Record = NiD3DXEffectParamRecord;

// The size is in bytes, and the data must cover all of it.
void AddGlobal(const char* name, uint32_t type, uint32_t size, const void* data)
{
    // A clash with a constant of another type keeps the other one; the parameter still works.
    NiShaderRegistry::AddGlobalConstant(NiSharedString(name), type, size, data);
}

// The range rule of vectors and arrays: no component's maximum below its minimum, and at least one
// above it.
bool HasRange(const float* minimum, const float* maximum, uint32_t count)
{
    // For minimum 0,0,0 and maximum 1,0,1 the result is true: one component rises and none falls.
    // Equal limits throughout give false, and so does 0,0 to 1,-1, because the second component
    // falls. Callers then pass null for both limits.
    bool above = false;
    for (uint32_t i = 0; i < count; ++i) {
        if (maximum[i] < minimum[i])
            return false;
        if (maximum[i] > minimum[i])
            above = true;
    }
    return above;
}

}  // namespace

NiD3DXEffectParamBinding::~NiD3DXEffectParamBinding()
{
    Release();
}

bool NiD3DXEffectParamBinding::IsLoadableFileName(const char* fileName)
{
    // Null, empty and unconfined names are refused, by the same path check that include names go
    // through.
    return fileName && *fileName && IsConfinedPath(fileName);
}

// Maps a name, in any letter case, to a map id. The index matters only for "decal" and for names
// not in the table: "decal" with 2 gives MAP_DECAL + 2, "Base" with 3 gives plain MAP_BASE, and an
// unlisted name with -1 gives MAP_SHADER + 0. A null name gives 0.
uint32_t NiD3DXEffectParamBinding::GetTextureMapId(const char* mapName, int32_t mapIndex)
{
    if (!mapName)
        return 0;
    static const struct {
        const char* name;
        uint32_t id;
    } kMaps[] = {
        {"base", MAP_BASE},   {"dark", MAP_DARK},     {"detail", MAP_DETAIL},     {"gloss", MAP_GLOSS},
        {"glow", MAP_GLOW},   {"bump", MAP_BUMP},     {"normal", MAP_NORMAL},     {"parallax", MAP_PARALLAX},
    };
    for (const auto& map : kMaps)
        if (strcasecmp(map.name, mapName) == 0)
            return map.id;
    uint32_t index = mapIndex < 0 ? 0u : static_cast<uint32_t>(mapIndex);
    if (strcasecmp(mapName, "decal") == 0)
        return MAP_DECAL + index;
    return MAP_SHADER + index;
}

// Returns false when the record yields no usable binding, and NiD3DXEffectFile::Parse then deletes
// the object. The global flag and the name are stored before the kind is looked at, because
// Release needs both to find the constant again.
bool NiD3DXEffectParamBinding::Initialize(const Record& description, NiD3DXEffectAttributeList* attributes)
{
    m_uiKind = description.m_uiKind;
    m_bGlobal = description.m_bGlobal;
    m_kName = NiSharedString(description.m_pcName);
    const char* name = description.m_pcName;
    bool hidden = description.m_bHidden;

    switch (description.m_uiKind) {
    case Record::KIND_MATRIX: {
        m_uiElementCount = description.m_uiRows * description.m_uiColumns;
        m_uiColumns = description.m_uiColumns;
        m_uiRows = description.m_uiRows;
        bool is3x3 = description.m_uiRows == 3 && description.m_uiColumns == 3;
        // A 3x3 value is nine floats in a row, as game code publishes it and as the per-draw value
        // reads it back (the global keeps its 48 bytes, the last three zero).
        float part[12] = {};
        // The source has four floats per row and the packed copy three: row 1, column 2 moves from
        // index 6 to index 5. The array has 12 floats so that the 48 bytes published for a global
        // can be read from it.
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                part[row * 3 + column] = description.m_afMatrix[row * 4 + column];
        if (m_bGlobal) {
            // A shape other than 3x3 is published as a full 4x4 of 64 bytes, while m_uiRows and
            // m_uiColumns keep the parameter's real shape.
            AddGlobal(name, is3x3 ? Attribute::ATTRIB_TYPE_MATRIX3 : Attribute::ATTRIB_TYPE_MATRIX4, is3x3 ? 48 : 64,
                      is3x3 ? part : description.m_afMatrix);
        } else if (attributes && is3x3) {
            attributes->AddMatrix3(name, hidden, part);
        } else if (attributes) {
            attributes->AddMatrix4(name, hidden, description.m_afMatrix);
        }
        return true;
    }
    case Record::KIND_VECTOR:
        return InitializeVector(description, attributes);
    case Record::KIND_FLOAT: {
        m_uiElementCount = 1;
        if (m_bGlobal) {
            AddGlobal(name, Attribute::ATTRIB_TYPE_FLOAT, 4, &description.m_fValue);
        } else if (attributes) {
            // Equal limits or a maximum of 0 are taken as no range given: 0 to 1 is passed on,
            // while -1 to 0 is not.
            bool ranged = description.m_fMin != description.m_fMax && description.m_fMax != 0.0f;
            attributes->AddFloat(name, hidden, description.m_fValue, ranged ? &description.m_fMin : nullptr,
                                 ranged ? &description.m_fMax : nullptr);
        }
        return true;
    }
    case Record::KIND_BOOL: {
        m_uiElementCount = 1;
        if (m_bGlobal) {
            AddGlobal(name, Attribute::ATTRIB_TYPE_BOOL, 1, &description.m_bValue);
        } else if (attributes) {
            attributes->AddBool(name, hidden, description.m_bValue);
        }
        return true;
    }
    case Record::KIND_UNSIGNEDINT: {
        m_uiElementCount = 1;
        if (m_bGlobal) {
            AddGlobal(name, Attribute::ATTRIB_TYPE_UNSIGNEDINT, 4, &description.m_uiValue);
        } else if (attributes) {
            // The same rule as for floats: 0 to 8 is passed on as a range, 0 to 0 is not.
            bool ranged = description.m_uiMin != description.m_uiMax && description.m_uiMax != 0;
            attributes->AddUnsignedInt(name, hidden, description.m_uiValue, ranged ? &description.m_uiMin : nullptr,
                                       ranged ? &description.m_uiMax : nullptr);
        }
        return true;
    }
    case Record::KIND_TEXTURE:
        return InitializeTexture(description, attributes);
    case Record::KIND_PREDEFINED:
        // No default value is published for this kind. The record's element count goes into a
        // field of its own, while m_uiElementCount stays 1.
        m_uiElementCount = 1;
        m_uiPredefinedId = description.m_uiPredefinedId;
        m_uiPredefinedElementCount = description.m_uiElementCount;
        m_iIndex = description.m_iMapIndex;
        return true;
    case Record::KIND_OBJECT:
        // Only the ids that identify the object's property are kept; neither a constant nor an
        // attribute is made.
        m_uiElementCount = 1;
        m_uiObjectPropertyId = description.m_uiObjectPropertyId;
        m_uiObjectType = description.m_uiObjectType;
        m_iIndex = description.m_iObjectIndex;
        return true;
    case Record::KIND_FLOATARRAY:
        return InitializeArray(description, attributes);
    default:
        return false;
    }
}

bool NiD3DXEffectParamBinding::InitializeVector(const Record& description, NiD3DXEffectAttributeList* attributes)
{
    uint32_t components = description.m_uiComponents;
    m_uiElementCount = components;
    const char* name = description.m_pcName;
    bool hidden = description.m_bHidden;
    // Both limits are passed or neither, depending on whether all the components together form a
    // range.
    bool ranged = HasRange(description.m_afVectorMin, description.m_afVectorMax, components);
    const float* minimum = ranged ? description.m_afVectorMin : nullptr;
    const float* maximum = ranged ? description.m_afVectorMax : nullptr;

    // Colour is tested before the shape, so a three-component colour becomes a colour of 12 bytes
    // and not a point. As an attribute a colour needs 3 or 4 components; with any other count none
    // is added, yet the parameter is kept.
    if (description.m_bColor) {
        if (m_bGlobal)
            AddGlobal(name, Attribute::ATTRIB_TYPE_COLOR, 4 * components, description.m_afVector);
        else if (attributes && (components == 3 || components == 4))
            attributes->AddColor(name, hidden, components, description.m_afVector, minimum, maximum);
        return true;
    }
    // Only one-row vectors of two or three columns get the smaller point types. Every other shape
    // is handled as a point of four floats, 16 bytes.
    bool oneRow = description.m_uiRows == 1;
    if (oneRow && description.m_uiColumns == 2) {
        if (m_bGlobal)
            AddGlobal(name, Attribute::ATTRIB_TYPE_POINT2, 8, description.m_afVector);
        else if (attributes)
            attributes->AddPoint2(name, hidden, description.m_afVector, minimum, maximum);
    } else if (oneRow && description.m_uiColumns == 3) {
        if (m_bGlobal)
            AddGlobal(name, Attribute::ATTRIB_TYPE_POINT3, 12, description.m_afVector);
        else if (attributes)
            attributes->AddPoint3(name, hidden, description.m_afVector, minimum, maximum);
    } else {
        if (m_bGlobal)
            AddGlobal(name, Attribute::ATTRIB_TYPE_POINT4, 16, description.m_afVector);
        else if (attributes)
            attributes->AddPoint4(name, hidden, description.m_afVector, minimum, maximum);
    }
    return true;
}

bool NiD3DXEffectParamBinding::InitializeTexture(const Record& description, NiD3DXEffectAttributeList* attributes)
{
    m_uiElementCount = 1;
    if (m_bGlobal) {
        // A global texture is registered with a zero value, which reserves the name and type in
        // the registry.
        uint32_t none = 0;
        AddGlobal(description.m_pcName, Attribute::ATTRIB_TYPE_TEXTURE, 4, &none);
    }
    m_uiObjectType = description.m_uiObjectType;
    m_iIndex = description.m_iObjectIndex;
    // A non-zero object type means the texture comes from an object, found by type and index, so
    // the map, file and function names are not looked at.
    if (m_uiObjectType != 0)
        return true;

    m_uiTextureType = description.m_uiTextureType;
    // Without a map name a file name wins over a function name. With none of the three there is no
    // source for the texture, and the parameter is refused.
    if (!description.m_pcMapName) {
        if (description.m_pcFileName) {
            NiShaderDescriptionBase::ReplaceText(m_pcFileName, description.m_pcFileName);
            return true;
        }
        if (!description.m_pcFunctionName)
            return false;
        // The function name is kept in m_pcFileName. A target name is stored only on this path, so
        // its presence tells a generated texture from one read from a file.
        NiShaderDescriptionBase::ReplaceText(m_pcFileName, description.m_pcFunctionName);
        NiShaderDescriptionBase::ReplaceText(
            m_pcTargetName, description.m_pcTargetName ? description.m_pcTargetName : DEFAULT_TEXTURE_TARGET);
        return true;
    }
    // The map index replaces the object index stored above.
    m_iIndex = description.m_iMapIndex;
    m_uiTextureMapId = GetTextureMapId(description.m_pcMapName, description.m_iMapIndex);
    // Only ids from MAP_SHADER up get a texture attribute; the listed maps and a low decal id do
    // not. An unlisted name with index 2 has id MAP_SHADER + 2 and slot 2, and a negative index
    // means slot 0, as in GetTextureMapId.
    if (m_uiTextureMapId >= MAP_SHADER && attributes) {
        uint32_t slot = description.m_iMapIndex < 0 ? 0u : static_cast<uint32_t>(description.m_iMapIndex);
        attributes->AddTexture(description.m_pcName, description.m_bHidden, slot, description.m_pcFileName);
    }
    return true;
}

bool NiD3DXEffectParamBinding::InitializeArray(const Record& description, NiD3DXEffectAttributeList* attributes)
{
    uint32_t count = description.m_uiElementCount;
    m_uiElementCount = count;
    m_uiRows = description.m_uiRows;  // the element's shape, for packing values per draw
    m_uiColumns = description.m_uiColumns;
    // Starts from a four-float element; the switch below narrows it for one-row elements of one to
    // three columns. Ten elements of 1x3 are then 12 * 10 = 120 bytes, with 3 * 10 = 30 floats
    // checked for a range.
    uint32_t elementType = Attribute::ATTRIB_TYPE_POINT4;
    uint32_t elementSize = 16;
    uint32_t floats = 4;
    if (description.m_uiRows == 1) {
        switch (description.m_uiColumns) {
        case 1:
            elementType = Attribute::ATTRIB_TYPE_FLOAT;
            elementSize = 4;
            floats = 1;
            break;
        case 2:
            elementType = Attribute::ATTRIB_TYPE_POINT2;
            elementSize = 8;
            floats = 2;
            break;
        case 3:
            elementType = Attribute::ATTRIB_TYPE_POINT3;
            elementSize = 12;
            floats = 3;
            break;
        default:
            // Size and float count keep their starting values here. The colour flag matters only
            // in this branch, so a three-column colour array is stored as points.
            elementType = description.m_bColor ? Attribute::ATTRIB_TYPE_COLOR : Attribute::ATTRIB_TYPE_POINT4;
            break;
        }
    }
    if (m_bGlobal) {
        AddGlobal(description.m_pcName, Attribute::ATTRIB_TYPE_ARRAY, elementSize * count, description.m_afArray);
    } else if (attributes) {
        bool ranged = HasRange(description.m_afArrayMin, description.m_afArrayMax, floats * count);
        attributes->AddArray(description.m_pcName, description.m_bHidden, description.m_afArray, elementType,
                             elementSize, count, ranged ? description.m_afArrayMin : nullptr,
                             ranged ? description.m_afArrayMax : nullptr);
    }
    return true;
}

bool NiD3DXEffectParamBinding::LinkHandle(ID3DXBaseEffect* effect)
{
    // A handle belongs to the effect it came from, so this has to run again for each new effect. A
    // null effect, or one without a parameter of this name, clears the handle and gives false.
    m_hHandle = effect && m_kName ? effect->GetParameterByName(nullptr, m_kName) : nullptr;
    return m_hHandle != nullptr;
}

void NiD3DXEffectParamBinding::ReleaseTexture()
{
    if (m_pkTexture) {
        m_pkTexture->Release();
        // Cleared so that a second call does nothing, as when the effect is released first and the
        // binding is destroyed later.
        m_pkTexture = nullptr;
    }
}

void NiD3DXEffectParamBinding::Release()
{
    ReleaseTexture();
    // Needs the name, so it comes before the name is emptied below. That emptying also keeps a
    // repeated Release from giving the constant up twice.
    if (m_bGlobal && !m_kName.IsNull())
        NiShaderRegistry::ReleaseGlobalConstant(m_kName);
    NiShaderDescriptionBase::ReplaceText(m_pcFileName, nullptr);
    NiShaderDescriptionBase::ReplaceText(m_pcTargetName, nullptr);
    m_kName = NiSharedString();
}

void NiD3DXEffectParamBinding::Clear()
{
    // Runs before the fields are reset, because it reads m_bGlobal and m_kName to release the
    // global constant.
    Release();
    m_hHandle = nullptr;
    m_kName = NiSharedString();
    m_bGlobal = false;
    m_uiPredefinedId = 0;
    m_uiObjectPropertyId = 0;
    m_uiKind = NiD3DXEffectParamRecord::KIND_NONE;
    m_uiTextureType = 0;
    m_uiElementCount = 0;
    // The resting value is 1 here, not 0 as for the other counts.
    m_uiPredefinedElementCount = 1;
    m_iIndex = 0;
    m_uiTextureMapId = 0;
    m_uiColumns = 0;
    m_uiRows = 0;
    m_uiObjectType = 0;
    m_bUsed = false;
}
