// The names program generators give to texture coordinates, samplers and uniforms, and the
// fragments they take from the material's libraries.
#include "engine/material/NiFragmentMaterial.h"

#include "engine/main/render/NiMaterialNode.h"
#include "engine/main/render/NiMaterialResource.h"
#include "engine/main/render/NiShaderMappingTable.h"

#include <cstdio>

namespace {

// snprintf cuts a longer name to 259 characters plus its zero, so an oversized map or uniform name
// is shortened and does not overrun the stack buffer.
constexpr size_t NAME_SIZE = 260;

} // namespace

// Index 0 is numbered like the others, giving "UVSet0", unlike the sampler variables below, which
// leave index 0 bare. The longest result, five letters, ten digits and the zero, takes 16 of the
// 32 bytes.
NiSharedString NiFragmentMaterial::GetTexCoordName(uint32_t index) const
{
    char name[32];
    snprintf(name, sizeof(name), "UVSet%u", index);
    return name;
}

// The variable is the map name with the index behind it, except for index 0: "Base" with index 0
// stays "Base", with index 2 it becomes "Base2". The bare map name and the index are passed on
// separately as well, so neither has to be parsed out of the variable.
NiMaterialResource* NiFragmentMaterial::AddTextureSampler(NiMaterialNode* uniforms, const char* mapName,
                                                          uint32_t samplerKind, uint32_t index, uint32_t objectType)
{
    if (!uniforms || !mapName) {
        return nullptr;
    }
    char variable[NAME_SIZE];
    if (index != 0) {
        snprintf(variable, sizeof(variable), "%s%u", mapName, index);
    } else {
        snprintf(variable, sizeof(variable), "%s", mapName);
    }
    // Kind 1 is the cube sampler; any other value falls back to a 2D sampler and is not rejected.
    return uniforms->CreateOutputResource(samplerKind == 1 ? "samplerCUBE" : "sampler2D", mapName, NiSharedString(),
                                          variable, 1, NiMaterialResource::SOURCE_PREDEFINED,
                                          static_cast<int32_t>(objectType), static_cast<int32_t>(index));
}

// Passes false for numbering, so the variable is the same text for each index; the index still
// reaches the resource as a value.
NiMaterialResource* NiFragmentMaterial::AddPredefinedUniform(NiMaterialNode* uniforms, uint32_t mappingId,
                                                             uint32_t matrixRows, uint32_t count, uint32_t index)
{
    return CreatePredefinedUniform(uniforms, mappingId, matrixRows, count, index, false);
}

// Looks the name and type up in the mapping table and returns null when the id has no name there.
// For a mapping named "World" and index 2 the variable is "g_World2" when numbered and "g_World"
// otherwise; index 0 stays bare in both cases.
NiMaterialResource* NiFragmentMaterial::CreatePredefinedUniform(NiMaterialNode* uniforms, uint32_t mappingId,
                                                                uint32_t matrixRows, uint32_t count, uint32_t index,
                                                                bool numbered)
{
    NiSharedString name;
    if (!uniforms || !NiShaderMappingTable::GetPredefinedName(mappingId, name)) {
        return nullptr;
    }
    char variable[NAME_SIZE];
    if (numbered && index != 0) {
        snprintf(variable, sizeof(variable), "g_%s%u", name.CStr(), index);
    } else {
        snprintf(variable, sizeof(variable), "g_%s", name.CStr());
    }
    // The type depends on the row count as well as on the mapping, so one mapping id can be
    // declared with different types.
    const NiSharedString type = GetTypeName(NiShaderMappingTable::GetPredefinedAttributeType(mappingId, matrixRows));
    return uniforms->CreateOutputResource(type, name, NiSharedString(), variable, static_cast<int32_t>(count),
                                          NiMaterialResource::SOURCE_PREDEFINED, 0, static_cast<int32_t>(index));
}

// Variables are built as "g_", prefix, mapping name and index. With prefix "Point" and name
// "Color", index 0 gives "g_PointColor0", index 1 "g_PointColor" and index 2 "g_PointColor2".
NiMaterialResource* NiFragmentMaterial::AddObjectUniform(NiMaterialNode* uniforms, uint32_t mappingId,
                                                         uint32_t objectType, uint32_t index, const char* prefix,
                                                         uint32_t count)
{
    NiSharedString name;
    if (!uniforms || !NiShaderMappingTable::GetObjectMappingName(mappingId, name)) {
        return nullptr;
    }
    // Mappings past the table read its last row.
    const uint32_t row = mappingId < NiShaderMappingTable::OBJECT_MAPPING_COUNT
                             ? mappingId
                             : NiShaderMappingTable::OBJECT_MAPPING_COUNT - 1;
    const NiShaderMappingTable::ObjectMappingInfo* info = NiShaderMappingTable::GetObjectMappingInfo(row);
    // Without a row the type is looked up for code 0, so the uniform is still created.
    const NiSharedString type = GetTypeName(info ? info->m_uiAttributeType : 0);

    // Index 1 goes unnumbered: the first light of a kind is "...0", the second bare, then "...2".
    char variable[NAME_SIZE];
    // A null pointer for %s is undefined behaviour, so a missing prefix becomes empty text before
    // formatting.
    if (!prefix) {
        prefix = "";
    }
    if (index == 1) {
        snprintf(variable, sizeof(variable), "g_%s%s", prefix, name.CStr());
    } else {
        snprintf(variable, sizeof(variable), "g_%s%s%u", prefix, name.CStr(), index);
    }
    return uniforms->CreateOutputResource(type, name, NiSharedString(), variable, static_cast<int32_t>(count),
                                          NiMaterialResource::SOURCE_OBJECT, static_cast<int32_t>(objectType),
                                          static_cast<int32_t>(index));
}

// The name serves as both resource name and shader variable, without the "g_" that predefined and
// object uniforms get. Shader text must therefore use the name exactly as given here.
NiMaterialResource* NiFragmentMaterial::AddAttributeUniform(NiMaterialNode* uniforms, const char* name,
                                                            uint32_t typeCode, uint32_t count)
{
    if (!uniforms || !name) {
        return nullptr;
    }
    return uniforms->CreateOutputResource(GetTypeName(typeCode), name, NiSharedString(), name,
                                          static_cast<int32_t>(count), NiMaterialResource::SOURCE_ATTRIBUTE);
}

// Differs from AddAttributeUniform just in the source it records; the name is again used
// unprefixed for the variable.
NiMaterialResource* NiFragmentMaterial::AddGlobalUniform(NiMaterialNode* uniforms, const char* name, uint32_t typeCode,
                                                         uint32_t count)
{
    if (!uniforms || !name) {
        return nullptr;
    }
    return uniforms->CreateOutputResource(GetTypeName(typeCode), name, NiSharedString(), name,
                                          static_cast<int32_t>(count), NiMaterialResource::SOURCE_GLOBAL);
}

// Libraries are asked in list order and the first hit is returned, so a fragment in an earlier
// library hides one of the same name in a later one. The list must hold no null pointers, since
// each entry is dereferenced untested.
NiMaterialFragmentNodePtr NiFragmentMaterial::GetFragment(const NiSharedString& name) const
{
    for (const NiFragmentLibraryPtr& library : m_kLibraries) {
        if (NiMaterialFragmentNodePtr fragment = library->GetNode(name, true)) {
            return fragment;
        }
    }
    return nullptr;
}
