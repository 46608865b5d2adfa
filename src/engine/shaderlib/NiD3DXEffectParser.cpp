/*
 * Turns one effect parameter at a time into the shared record ms_kParam. ParseParameter rejects
 * unusable types, sends textures to ReadTextureParameter, and tries the rest as an object
 * property, then as a predefined mapping, then as a plain value, so the first reader that accepts
 * decides the record's kind. Indexes missing from the effect come from static counters that
 * advance as parameters are parsed. The numbers therefore depend on parse order, and ResetCounters
 * has to run before each file. Nothing here locks the shared record or the counters.
 */
#include "engine/shaderlib/NiD3DXEffectParser.h"

#include "engine/main/render/NiShaderMappingTable.h"
#include "engine/main/render/NiShaderRegistry.h"
#include "engine/shaderlib/NiD3DXEffectAnnotations.h"
#include "engine/system/EnginePath.h"

#include <d3dx9shader.h>
#include <windows.h>

#include <cstring>

NiD3DXEffectParamRecord NiD3DXEffectParser::ms_kParam;
NiD3DXEffectTechniqueRecord NiD3DXEffectParser::ms_kTechnique;
uint32_t NiD3DXEffectParser::ms_uiShaderMapCounter = 0;
uint32_t NiD3DXEffectParser::ms_auiObjectCounters[11] = {};

namespace {

using namespace NiD3DXEffectAnnotations;

// Null stands both for a missing annotation and for one GetString can't read, so callers treat the
// two alike.
const char* FindStringAnnotation(ID3DXBaseEffect* effect, D3DXHANDLE owner, const char* wanted)
{
    D3DXHANDLE handle = effect->GetAnnotationByName(owner, wanted);
    LPCSTR text = nullptr;
    if (!handle || FAILED(effect->GetString(handle, &text)))
        return nullptr;
    return text;
}

bool FindIntAnnotation(ID3DXBaseEffect* effect, D3DXHANDLE owner, const char* wanted, int32_t& value)
{
    D3DXHANDLE handle = effect->GetAnnotationByName(owner, wanted);
    return handle && ReadInt(effect, handle, value);
}

// Probes by opening and closing at once. A directory, or a file that another process holds open
// for writing, also counts as not readable. Failure is INVALID_HANDLE_VALUE, not null, hence the
// explicit comparison.
bool FileOpensForReading(const char* fileName)
{
    HANDLE file = CreateFileA(fileName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(file);
    return true;
}

}  // namespace

void NiD3DXEffectParser::ResetCounters()
{
    ms_uiShaderMapCounter = 0;
    memset(ms_auiObjectCounters, 0, sizeof(ms_auiObjectCounters));
}

uint32_t* NiD3DXEffectParser::GetObjectCounter(uint32_t objectType)
{
    // Types count from 1, so type 9 uses slot 8. Rejecting 0, the unknown type, also keeps the
    // subtraction from wrapping around.
    if ((objectType >= 1 && objectType <= 7) || objectType == 9 || objectType == 10)
        return &ms_auiObjectCounters[objectType - 1];
    return nullptr;
}

int32_t NiD3DXEffectParser::TakeObjectIndex(uint32_t objectType, bool haveIndex, int32_t index)
{
    if (haveIndex)
        return index;
    uint32_t* counter = GetObjectCounter(objectType);
    if (!counter)
        return -1;
    // Hands out the old value and then advances: the first PointLight parameter without an index
    // gets 0, the next 1. An explicit index returns earlier and leaves the counter alone.
    return static_cast<int32_t>((*counter)++);
}

// Null covers a bad index as well as a valid parameter that yields no record, so a caller can't
// take null as the end of the parameter list.
NiD3DXEffectParamRecord* NiD3DXEffectParser::ParseParameter(ID3DXBaseEffect* effect, uint32_t index)
{
    if (!effect)
        return nullptr;
    D3DXHANDLE parameter = effect->GetParameter(nullptr, index);
    D3DXPARAMETER_DESC desc = {};
    if (!parameter || FAILED(effect->GetParameterDesc(parameter, &desc)))
        return nullptr;
    ms_kParam.Reset();

    switch (desc.Type) {
    case D3DXPT_TEXTURE:
    case D3DXPT_TEXTURE2D:
    case D3DXPT_TEXTURE3D:
    case D3DXPT_TEXTURECUBE:
        return ReadTextureParameter(effect, parameter, desc) ? &ms_kParam : nullptr;
    case D3DXPT_BOOL:
    case D3DXPT_INT:
    case D3DXPT_FLOAT:
        break;
    default:
        return nullptr;
    }

    // Dropped before any classification; otherwise a numeric parameter with this semantic could
    // end up as a plain value record.
    if (Is(desc.Semantic, "StandardsGlobal"))
        return nullptr;

    bool attribute = false;
    bool global = false;
    const char* semantic = desc.Semantic;
    // A VarType annotation outranks the semantic: once it exists, a semantic of "ATTRIBUTE" or
    // "GLOBAL" is no longer examined here. With "PREDEFINED" the mapping name comes from
    // DefinedMapping, and if that is absent the null semantic skips the predefined step.
    if (const char* varType = FindStringAnnotation(effect, parameter, "VarType")) {
        if (Is(varType, "ATTRIBUTE"))
            attribute = true;
        else if (Is(varType, "GLOBAL"))
            global = true;
        else if (Is(varType, "PREDEFINED"))
            semantic = FindStringAnnotation(effect, parameter, "DefinedMapping");
    } else if (semantic) {
        attribute = strcmp(semantic, "ATTRIBUTE") == 0;
        global = strcmp(semantic, "GLOBAL") == 0;
    }

    // Declared attributes and globals go straight to their value. The others try the object
    // reading first, since it needs an Object annotation and is the more specific one; a parameter
    // that matches neither still becomes a value record with m_bGlobal false.
    if (!attribute && !global) {
        if (ReadObjectParameter(effect, parameter, desc))
            return &ms_kParam;
        ms_kParam.Reset();
        if (semantic && ReadPredefinedParameter(effect, parameter, desc, semantic))
            return &ms_kParam;
        ms_kParam.Reset();
    }
    return ReadValueParameter(effect, parameter, desc, global) ? &ms_kParam : nullptr;
}

bool NiD3DXEffectParser::ReadTextureParameter(ID3DXBaseEffect* effect, D3DXHANDLE parameter,
                                              const D3DXPARAMETER_DESC& desc)
{
    NiD3DXEffectParamRecord& record = ms_kParam;
    record.m_uiKind = NiD3DXEffectParamRecord::KIND_TEXTURE;
    record.m_pcName = desc.Name;
    const char* objectName = nullptr;
    bool haveObjectIndex = false;
    int32_t objectIndex = -1;

    // Annotations may come in any order, so the loop only collects them. Choices that depend on
    // several of them wait until it has finished.
    for (uint32_t i = 0; i < desc.Annotations; ++i) {
        Annotation annotation;
        if (!GetAnnotation(effect, parameter, i, annotation))
            continue;
        if (ReadCommon(effect, annotation, record))
            continue;
        const char* name = annotation.desc.Name;
        if (Is(name, "name"))
            record.m_pcFileName = ReadString(effect, annotation);
        else if (Is(name, "function"))
            record.m_pcFunctionName = ReadString(effect, annotation);
        else if (Is(name, "target"))
            record.m_pcTargetName = ReadString(effect, annotation);
        else if (Is(name, "width"))
            ReadInt(effect, annotation.handle, record.m_iWidth);
        else if (Is(name, "height"))
            ReadInt(effect, annotation.handle, record.m_iHeight);
        else if (Is(name, "depth"))
            ReadInt(effect, annotation.handle, record.m_iDepth);
        else if (Is(name, "type")) {
            // Without a "type" annotation the record keeps its TEXTURE_2D default; a text other
            // than "volume" or "cube" replaces that with TEXTURE_UNKNOWN.
            const char* type = ReadString(effect, annotation);
            record.m_uiTextureType = Is(type, "volume") ? NiD3DXEffectParamRecord::TEXTURE_VOLUME
                                     : Is(type, "cube") ? NiD3DXEffectParamRecord::TEXTURE_CUBE
                                                        : NiD3DXEffectParamRecord::TEXTURE_UNKNOWN;
        } else if (Is(name, "NTM"))
            record.m_pcMapName = ReadString(effect, annotation);
        else if (Is(name, "NTMIndex"))
            ReadInt(effect, annotation.handle, record.m_iMapIndex);
        else if (Is(name, "Object"))
            objectName = ReadString(effect, annotation);
        else if (Is(name, "ObjectIndex"))
            haveObjectIndex = ReadInt(effect, annotation.handle, objectIndex);
    }

    // An Object annotation beats NTM, whichever was listed first. An EnvironmentMap (type 8) has
    // no counter, so without ObjectIndex its index is -1.
    if (objectName) {
        record.m_uiObjectType = GetObjectType(objectName);
        record.m_iObjectIndex = TakeObjectIndex(record.m_uiObjectType, haveObjectIndex, objectIndex);
        record.m_pcMapName = nullptr;
    }
    IDirect3DBaseTexture9* texture = nullptr;
    if (SUCCEEDED(effect->GetTexture(parameter, &texture)) && texture) {
        // The record does not keep a reference: the effect holds the texture as long as it lives.
        record.m_pkInitialTexture = texture;
        texture->Release();
    }
    // A name that leaves the data folders is kept unprobed: the texture load refuses it later.
    if (record.m_pcFileName && IsConfinedPath(record.m_pcFileName) && !FileOpensForReading(record.m_pcFileName))
        record.m_pcFileName = nullptr;
    // Must follow the file probe: a texture whose only source was an unreadable file has just lost
    // its name and becomes a "shader" map here.
    if (!record.m_pcMapName && !record.m_pcFileName && !record.m_pcFunctionName && !objectName)
        record.m_pcMapName = "shader";
    // Two bare textures in one file get map indexes 0 and 1. One with its own NTMIndex keeps it
    // and uses up no number.
    if (record.m_pcMapName && strcmp(record.m_pcMapName, "shader") == 0 && record.m_iMapIndex == -1)
        record.m_iMapIndex = static_cast<int32_t>(ms_uiShaderMapCounter++);
    return true;
}

bool NiD3DXEffectParser::ReadObjectParameter(ID3DXBaseEffect* effect, D3DXHANDLE parameter,
                                             const D3DXPARAMETER_DESC& desc)
{
    const char* objectName = FindStringAnnotation(effect, parameter, "Object");
    if (!objectName)
        return false;
    const char* property = FindStringAnnotation(effect, parameter, "ObjectProperty");
    if (!property)
        property = desc.Semantic;
    if (!property)
        return false;
    uint32_t objectType = GetObjectType(objectName);
    if (objectType == 0)
        return false;
    uint32_t propertyId = 0;
    // Before CreateObjectPropertyTable has run this lookup fails for every name, and object
    // parameters would fall through to the other readings.
    if (!LookupObjectProperty(property, propertyId))
        return false;
    // Tested with the base identifier, before the switch below shifts it. A rejected parameter is
    // reported but not lost: ParseParameter goes on to the predefined and value readings.
    if (!NiShaderMappingTable::IsObjectMappingValid(propertyId, objectType)) {
        NiShaderRegistry::ReportError(
            1, 0, "NiD3DXEffectParser Error: Semantic specified for incompatible object type on \"%s\" parameter\n",
            desc.Name ? desc.Name : "");
        return false;
    }
    int32_t objectIndex = -1;
    bool haveIndex = FindIntAnnotation(effect, parameter, "ObjectIndex", objectIndex);

    // Annotations pick a variant of the base property by shifting its identifier: Diffuse (6) with
    // Usage "Undimmed" becomes 3, and World (12) with Space "Model" becomes 13. Attenuation (15)
    // with "Spot" becomes 14, the same identifier the name SpotAttenuation gives directly.
    switch (propertyId) {
    case 5:
    case 6:
    case 7:
        if (Is(FindStringAnnotation(effect, parameter, "Usage"), "Undimmed"))
            propertyId -= 3;
        break;
    case 8:
    case 10:
    case 12:
    case 16:
    case 18:
    case 20:
        if (Is(FindStringAnnotation(effect, parameter, "Space"), "Model"))
            propertyId += 1;
        break;
    case 15:
        if (Is(FindStringAnnotation(effect, parameter, "Attenuation"), "Spot"))
            propertyId = 14;
        break;
    default:
        break;
    }

    NiD3DXEffectParamRecord& record = ms_kParam;
    record.m_uiKind = NiD3DXEffectParamRecord::KIND_OBJECT;
    record.m_pcName = desc.Name;
    record.m_uiObjectPropertyId = propertyId;
    record.m_uiObjectType = objectType;
    // Taken only after every rejection is past, so a refused parameter doesn't consume a number.
    record.m_iObjectIndex = TakeObjectIndex(objectType, haveIndex, objectIndex);
    return true;
}

bool NiD3DXEffectParser::ReadPredefinedParameter(ID3DXBaseEffect* effect, D3DXHANDLE parameter,
                                                 const D3DXPARAMETER_DESC& desc, const char* semantic)
{
    uint32_t id = 0;
    uint32_t suffix = 4;
    if (!FindPredefinedSemantic(semantic, id, suffix))
        return false;
    NiD3DXEffectParamRecord& record = ms_kParam;
    record.m_uiKind = NiD3DXEffectParamRecord::KIND_PREDEFINED;
    record.m_pcName = desc.Name;
    record.m_pcSemantic = semantic;
    record.m_uiPredefinedId = id;
    // Only mappings in the bone-matrix range keep their array size: an array of 30 bone matrices
    // records 30, any other mapping 1.
    const bool boneMatrices = NiShaderMappingTable::IsPredefinedIn(id, NiShaderMappingTable::PREDEFINED_BONE_MATRIX3,
                                                                   NiShaderMappingTable::PREDEFINED_SKIN_BONE_MATRIX4);
    record.m_uiElementCount = boneMatrices ? desc.Elements : 1;
    // NTMIndex is the one annotation read for this kind; ReadCommon isn't called, so the shared
    // annotations have no effect here.
    for (uint32_t i = 0; i < desc.Annotations; ++i) {
        Annotation annotation;
        if (GetAnnotation(effect, parameter, i, annotation) && Is(annotation.desc.Name, "NTMIndex"))
            ReadInt(effect, annotation.handle, record.m_iMapIndex);
    }
    return true;
}
