// The name tables of the shader-constant mappings and the lookups over them.
#include "engine/main/NiShaderMappingTable.h"

#include "engine/system/NiMemObject.h"

#include <array>
#include <cstring>

// Both pointers are null before Initialize and again after Shutdown. This one also tells
// Initialize whether the tables are already built.
NiShaderMappingTable::MappingEntry* NiShaderMappingTable::ms_pkPredefinedTable = nullptr;
NiShaderMappingTable::MappingEntry* NiShaderMappingTable::ms_pkObjectTable = nullptr;

namespace {

// One row of literal data. It stays constant; Initialize copies it into the run-time table, where
// the name becomes a shared string.
struct NameRow {
    uint32_t id;
    const char* name;
};

// In lookup order: where an identifier has two names, the first is the one reported for it. The
// parallax transforms stand before the normal-map ones.
constexpr std::array<NameRow, NiShaderMappingTable::PREDEFINED_ENTRY_COUNT> kPredefinedNames = {{
    {0, "Invalid"},
    {1, "Proj"}, {1, "Projection"},
    {2, "InvProj"}, {2, "InvProjection"},
    {3, "View"}, {4, "InvView"}, {5, "World"}, {6, "InvWorld"},
    {7, "WorldView"}, {8, "InvWorldView"},
    {9, "ViewProj"}, {9, "ViewProjection"},
    {10, "InvViewProj"}, {10, "InvViewProjection"},
    {11, "WorldViewProj"}, {11, "WorldViewProjection"},
    {12, "InvWorldViewProj"}, {12, "InvWorldViewProjection"},
    {13, "ProjTranspose"}, {13, "ProjectionTranspose"},
    {14, "InvProjTranspose"}, {14, "InvProjectionTranspose"},
    {15, "ViewTranspose"}, {16, "InvViewTranspose"},
    {17, "WorldTranspose"}, {18, "InvWorldTranspose"},
    {19, "WorldViewTranspose"}, {20, "InvWorldViewTranspose"},
    {21, "ViewProjTranspose"}, {21, "ViewProjectionTranspose"},
    {22, "InvViewProjTranspose"}, {22, "InvViewProjectionTranspose"},
    {23, "WorldViewProjTranspose"}, {23, "WorldViewProjectionTranspose"},
    {24, "InvWorldViewProjTranspose"}, {24, "InvWorldViewProjectionTranspose"},
    {25, "SkinWorldView"}, {26, "InvSkinWorldView"},
    {27, "SkinWorldViewTranspose"}, {28, "InvSkinWorldViewTranspose"},
    {29, "SkinWorldViewProj"}, {29, "SkinWorldViewProjection"},
    {30, "InvSkinWorldViewProj"}, {30, "InvSkinWorldViewProjection"},
    {31, "SkinWorldViewProjTranspose"}, {31, "SkinWorldViewProjectionTranspose"},
    {32, "InvSkinWorldViewProjTranspose"}, {32, "InvSkinWorldViewProjectionTranspose"},
    {33, "BoneMatrix3"}, {34, "BoneMatrix4"}, {35, "SkinBoneMatrix3"}, {36, "SkinBoneMatrix4"},
    {37, "TexTransformBase"}, {38, "InvTexTransformBase"},
    {39, "TexTransformBaseTranspose"}, {40, "InvTexTransformBaseTranspose"},
    {41, "TexTransformDark"}, {42, "InvTexTransformDark"},
    {43, "TexTransformDarkTranspose"}, {44, "InvTexTransformDarkTranspose"},
    {45, "TexTransformDetail"}, {46, "InvTexTransformDetail"},
    {47, "TexTransformDetailTranspose"}, {48, "InvTexTransformDetailTranspose"},
    {49, "TexTransformGloss"}, {50, "InvTexTransformGloss"},
    {51, "TexTransformGlossTranspose"}, {52, "InvTexTransformGlossTranspose"},
    {53, "TexTransformGlow"}, {54, "InvTexTransformGlow"},
    {55, "TexTransformGlowTranspose"}, {56, "InvTexTransformGlowTranspose"},
    {57, "TexTransformBump"}, {58, "InvTexTransformBump"},
    {59, "TexTransformBumpTranspose"}, {60, "InvTexTransformBumpTranspose"},
    {61, "TexTransformDecal"}, {62, "InvTexTransformDecal"},
    {63, "TexTransformDecalTranspose"}, {64, "InvTexTransformDecalTranspose"},
    {65, "TexTransformShader"}, {66, "InvTexTransformShader"},
    {67, "TexTransformShaderTranspose"}, {68, "InvTexTransformShaderTranspose"},
    {69, "LightPosWS"}, {70, "LightDirWS"}, {71, "LightPosOS"}, {72, "LightDirOS"},
    {73, "MaterialDiffuse"}, {73, "Diffuse"},
    {74, "MaterialAmbient"}, {74, "Ambient"},
    {75, "MaterialSpecular"}, {75, "Specular"},
    {76, "MaterialEmissive"},
    {77, "MaterialPower"}, {77, "SpecularPower"},
    {78, "EyePos"}, {79, "EyeDir"}, {80, "TaylorSin"}, {81, "TaylorCos"},
    {82, "time"}, {83, "sin_time"}, {84, "cos_time"}, {85, "tan_time"}, {86, "time_sin_cos_tan"},
    {87, "AmbientLight"},
    {92, "TexTransformParallax"}, {93, "InvTexTransformParallax"},
    {94, "TexTransformParallaxTranspose"}, {95, "InvTexTransformParallaxTranspose"},
    {88, "TexTransformNormal"}, {89, "InvTexTransformNormal"},
    {90, "TexTransformNormalTranspose"}, {91, "InvTexTransformNormalTranspose"},
    {96, "SkinWorld"}, {97, "InvSkinWorld"}, {98, "SkinWorldTranspose"}, {99, "InvSkinWorldTranspose"},
    {100, "FogDensity"}, {101, "FogNearFar"}, {102, "FogColor"},
    {103, "BumpMatrix"}, {104, "BumpLumaAndScale"}, {105, "ParallaxOffset"},
    {106, "TexSizeBase"}, {107, "TexSizeDark"}, {108, "TexSizeDetail"}, {109, "TexSizeGloss"},
    {110, "TexSizeGlow"}, {111, "TexSizeBump"}, {112, "TexSizeNormal"}, {113, "TexSizeParallax"},
    {114, "TexSizeDecal"}, {115, "TexSizeShader"},
    {116, "AlphaTestFunction"}, {117, "AlphaTestRef"},
}};

// Indexed by identifier.
constexpr std::array<const char*, NiShaderMappingTable::OBJECT_MAPPING_COUNT> kObjectNames = {{
    "Invalid", "Dimmer", "UndimmedAmbient", "UndimmedDiffuse", "UndimmedSpecular", "Ambient", "Diffuse",
    "Specular", "WorldPosition", "ModelPosition", "WorldDirection", "ModelDirection", "WorldTransform",
    "ModelTransform", "SpotAttenuation", "Attenuation", "WorldProjectionMatrix", "ModelProjectionMatrix",
    "WorldProjectionTranslation", "ModelProjectionTranslation", "WorldClippingPlane", "ModelClippingPlane",
    "TexCoordGen", "WorldProjectionTransform", "ModelProjectionTransform", "WorldToShadowMapMatrix",
    "ShadowMap", "TexSizeShadow", "ShadowBias", "ShadowVSMPowerEpsilon",
}};

// A short initialiser list would leave rows empty without a word from the compiler.
template <class Rows, class NameOf>
constexpr bool EveryRowNamed(const Rows& rows, NameOf nameOf)
{
    // A row left out of the initialiser holds a null name pointer, which is what nameOf tests. The
    // static_asserts below run this loop at compile time, so a missing name stops the build.
    for (const auto& row : rows) {
        if (!nameOf(row)) {
            return false;
        }
    }
    return true;
}
static_assert(EveryRowNamed(kPredefinedNames, [](const NameRow& row) { return row.name; }));
static_assert(EveryRowNamed(kObjectNames, [](const char* name) { return name; }));

using Entry = NiShaderMappingTable::MappingEntry;

// The first entry whose name equals `name` ignoring case.
const Entry* FindByName(const Entry* table, const char* name)
{
    // The table arrives as a bare pointer, so its length comes from NiArrayCount; it must be an
    // array made by NiNewArray. The scan is linear and stops at the first match.
    for (uint32_t i = 0; i < NiArrayCount(table); ++i) {
        if (table[i].m_kName.EqualsText(name)) {
            return &table[i];
        }
    }
    return nullptr;
}

// Finds the name for an identifier by scanning from the front and copying the first match. For id
// 1 that is "Proj", since "Projection" comes one row later. When nothing matches, `name` keeps
// what the caller had in it.
bool NameOf(const Entry* table, uint32_t id, NiSharedString& name)
{
    for (uint32_t i = 0; i < NiArrayCount(table); ++i) {
        if (table[i].m_uiId == id) {
            name = table[i].m_kName;
            return true;
        }
    }
    return false;
}

} // namespace

void NiShaderMappingTable::Initialize()
{
    // A repeated call returns here and leaves the existing tables in place, so neither array is
    // allocated twice.
    if (ms_pkPredefinedTable) {
        return;
    }
    ms_pkPredefinedTable = NiNewArray<MappingEntry>(PREDEFINED_ENTRY_COUNT);
    for (uint32_t i = 0; i < PREDEFINED_ENTRY_COUNT; ++i) {
        // The identifier has to be stored with each row because position and identifier drift
        // apart as soon as a second name appears: "InvProj" is at index 3 but has id 2.
        ms_pkPredefinedTable[i].m_uiId = kPredefinedNames[i].id;
        ms_pkPredefinedTable[i].m_kName = kPredefinedNames[i].name;
    }
    ms_pkObjectTable = NiNewArray<MappingEntry>(OBJECT_MAPPING_COUNT);
    for (uint32_t i = 0; i < OBJECT_MAPPING_COUNT; ++i) {
        // The object names have no second spellings, so here the index is the identifier: "Dimmer"
        // is 1 and "ShadowVSMPowerEpsilon" is 29. Inserting a name in the middle of kObjectNames
        // would renumber all those after it.
        ms_pkObjectTable[i].m_uiId = i;
        ms_pkObjectTable[i].m_kName = kObjectNames[i];
    }
    // Fills the separate table of sizes and types, so that one call to Initialize makes names and
    // value information ready together.
    InitObjectMappingInfo();
}

void NiShaderMappingTable::Shutdown()
{
    NiDeleteArray(ms_pkObjectTable);
    // Nulling both pointers after the delete lets a later Initialize build the tables afresh
    // instead of returning early.
    ms_pkObjectTable = nullptr;
    NiDeleteArray(ms_pkPredefinedTable);
    ms_pkPredefinedTable = nullptr;
}

uint32_t NiShaderMappingTable::GetPredefinedEntryCount()
{
    return NiArrayCount(ms_pkPredefinedTable);
}

uint32_t NiShaderMappingTable::GetObjectEntryCount()
{
    return NiArrayCount(ms_pkObjectTable);
}

// Copies `name` to `outName` and cuts off a suffix made of an underscore and one figure, whose
// value goes to `index`. "World_3" gives "World" and 3. Without such a suffix the whole name is
// copied and `index` is left alone, so the caller can preset a default. False means a null
// argument, a buffer that is too small or a name that is too long.
bool NiShaderMappingTable::SplitIndexSuffix(const char* name, char* outName, size_t capacity, uint32_t& index)
{
    // A buffer one byte short of NAME_BUFFER_SIZE is still accepted. The length check below uses
    // the real capacity, so it keeps the copy within bounds in that case too.
    if (!name || !outName || capacity < NAME_BUFFER_SIZE - 1) {
        return false;
    }
    const size_t length = std::strlen(name);
    // A name of exactly `capacity` characters is refused as well, because the terminator needs a
    // byte of its own.
    if (length >= capacity) {
        return false;
    }
    std::memcpy(outName, name, length + 1);
    // Only the first underscore is looked at. In "sin_time" a letter follows it, so the name stays
    // whole, as the table needs. A name that starts with an underscore is not split either, since
    // nothing would remain.
    const char* underscore = std::strchr(name, '_');
    if (!underscore || underscore == name) {
        return true;
    }
    const char figure = underscore[1];
    // The order of the tests matters: if the underscore ends the string, the figure test fails on
    // the terminator and the byte after it is never read. A suffix of two figures, as in
    // "World_12", is not split off.
    if (figure >= '0' && figure <= '9' && underscore[2] == '\0') {
        outName[underscore - name] = '\0';
        index = static_cast<uint32_t>(figure - '0');
    }
    return true;
}

bool NiShaderMappingTable::FindPredefined(const char* name, uint32_t& id, uint32_t& index)
{
    char stripped[NAME_BUFFER_SIZE];
    // `index` is written here, before the table is searched, so it may have changed even when the
    // name turns out to be unknown. `id` changes only on success.
    if (!SplitIndexSuffix(name, stripped, sizeof(stripped), index)) {
        return false;
    }
    const MappingEntry* entry = FindByName(ms_pkPredefinedTable, stripped);
    if (!entry) {
        return false;
    }
    id = entry->m_uiId;
    return true;
}

uint32_t NiShaderMappingTable::GetPredefinedTypeByName(const char* name)
{
    uint32_t id = 0;
    // Four rows is the default that a name without a suffix keeps: "World" is looked up with 4,
    // "World_3" with 3, which selects the 3x3 type for a matrix mapping.
    uint32_t rows = 4;
    // The name "Invalid" is a real table row with id 0, so finding it counts as success in
    // FindPredefined. It has no value type and is sorted out here.
    if (!FindPredefined(name, id, rows) || id == 0) {
        return ATTRIB_TYPE_UNDEFINED;
    }
    return GetPredefinedAttributeType(id, rows);
}

bool NiShaderMappingTable::FindObjectMapping(const char* name, uint32_t& id)
{
    // Object mapping names are compared whole, with no suffix split off, so "Dimmer_1" does not
    // match "Dimmer".
    const MappingEntry* entry = FindByName(ms_pkObjectTable, name);
    if (!entry) {
        return false;
    }
    id = entry->m_uiId;
    return true;
}

bool NiShaderMappingTable::GetPredefinedName(uint32_t id, NiSharedString& name)
{
    return NameOf(ms_pkPredefinedTable, id, name);
}

bool NiShaderMappingTable::GetObjectMappingName(uint32_t id, NiSharedString& name)
{
    // Id 0 succeeds with "Invalid", so true does not by itself mean a usable mapping. Ids from 30
    // up give false.
    return NameOf(ms_pkObjectTable, id, name);
}
