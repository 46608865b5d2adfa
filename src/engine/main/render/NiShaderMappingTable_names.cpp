// The name tables of the shader-constant mappings and the lookups over them.
#include "engine/main/render/NiShaderMappingTable.h"

#include "engine/system/NiMemObject.h"

#include <array>
#include <cstring>

// Turns shader-constant names into identifiers and back by searching two tables from front to
// back. The constexpr rows are the source: static_asserts check them during the build, and
// Initialize copies them in the same order into heap arrays of shared strings, which the lookups
// then read. A predefined name first passes through SplitIndexSuffix, so one row serves both
// "World" and "World_3"; object names are matched as given. Because searches stop at the first
// hit, row order decides which of two names is reported for an identifier. Initialize must run
// before any lookup can succeed.
NiShaderMappingTable::MappingEntry* NiShaderMappingTable::ms_pkPredefinedTable = nullptr;
// Set and cleared together with the predefined table: Initialize looks only at that other pointer
// to decide whether both tables exist, so neither may be built or freed alone.
NiShaderMappingTable::MappingEntry* NiShaderMappingTable::ms_pkObjectTable = nullptr;

namespace {

using Table = NiShaderMappingTable;

// A compile-time row. It holds a plain literal because an NiSharedString needs the shared-string
// table, which is there only at run time; Initialize makes the conversion.
struct NameRow {
    uint32_t id;
    const char* name;
};

// In lookup order: where an identifier has two names, the first is the one reported for it. The
// parallax transforms stand before the normal-map ones.
constexpr std::array<NameRow, NiShaderMappingTable::PREDEFINED_ENTRY_COUNT> kPredefinedNames = {{
    {Table::PREDEFINED_INVALID, "Invalid"},
    {Table::PREDEFINED_PROJ, "Proj"},
    {Table::PREDEFINED_PROJ, "Projection"},
    {Table::PREDEFINED_INV_PROJ, "InvProj"},
    {Table::PREDEFINED_INV_PROJ, "InvProjection"},
    {Table::PREDEFINED_VIEW, "View"},
    {Table::PREDEFINED_INV_VIEW, "InvView"},
    {Table::PREDEFINED_WORLD, "World"},
    {Table::PREDEFINED_INV_WORLD, "InvWorld"},
    {Table::PREDEFINED_WORLD_VIEW, "WorldView"},
    {Table::PREDEFINED_INV_WORLD_VIEW, "InvWorldView"},
    {Table::PREDEFINED_VIEW_PROJ, "ViewProj"},
    {Table::PREDEFINED_VIEW_PROJ, "ViewProjection"},
    {Table::PREDEFINED_INV_VIEW_PROJ, "InvViewProj"},
    {Table::PREDEFINED_INV_VIEW_PROJ, "InvViewProjection"},
    {Table::PREDEFINED_WORLD_VIEW_PROJ, "WorldViewProj"},
    {Table::PREDEFINED_WORLD_VIEW_PROJ, "WorldViewProjection"},
    {Table::PREDEFINED_INV_WORLD_VIEW_PROJ, "InvWorldViewProj"},
    {Table::PREDEFINED_INV_WORLD_VIEW_PROJ, "InvWorldViewProjection"},
    {Table::PREDEFINED_PROJ_TRANSPOSE, "ProjTranspose"},
    {Table::PREDEFINED_PROJ_TRANSPOSE, "ProjectionTranspose"},
    {Table::PREDEFINED_INV_PROJ_TRANSPOSE, "InvProjTranspose"},
    {Table::PREDEFINED_INV_PROJ_TRANSPOSE, "InvProjectionTranspose"},
    {Table::PREDEFINED_VIEW_TRANSPOSE, "ViewTranspose"},
    {Table::PREDEFINED_INV_VIEW_TRANSPOSE, "InvViewTranspose"},
    {Table::PREDEFINED_WORLD_TRANSPOSE, "WorldTranspose"},
    {Table::PREDEFINED_INV_WORLD_TRANSPOSE, "InvWorldTranspose"},
    {Table::PREDEFINED_WORLD_VIEW_TRANSPOSE, "WorldViewTranspose"},
    {Table::PREDEFINED_INV_WORLD_VIEW_TRANSPOSE, "InvWorldViewTranspose"},
    {Table::PREDEFINED_VIEW_PROJ_TRANSPOSE, "ViewProjTranspose"},
    {Table::PREDEFINED_VIEW_PROJ_TRANSPOSE, "ViewProjectionTranspose"},
    {Table::PREDEFINED_INV_VIEW_PROJ_TRANSPOSE, "InvViewProjTranspose"},
    {Table::PREDEFINED_INV_VIEW_PROJ_TRANSPOSE, "InvViewProjectionTranspose"},
    {Table::PREDEFINED_WORLD_VIEW_PROJ_TRANSPOSE, "WorldViewProjTranspose"},
    {Table::PREDEFINED_WORLD_VIEW_PROJ_TRANSPOSE, "WorldViewProjectionTranspose"},
    {Table::PREDEFINED_INV_WORLD_VIEW_PROJ_TRANSPOSE, "InvWorldViewProjTranspose"},
    {Table::PREDEFINED_INV_WORLD_VIEW_PROJ_TRANSPOSE, "InvWorldViewProjectionTranspose"},
    {Table::PREDEFINED_SKIN_WORLD_VIEW, "SkinWorldView"},
    {Table::PREDEFINED_INV_SKIN_WORLD_VIEW, "InvSkinWorldView"},
    {Table::PREDEFINED_SKIN_WORLD_VIEW_TRANSPOSE, "SkinWorldViewTranspose"},
    {Table::PREDEFINED_INV_SKIN_WORLD_VIEW_TRANSPOSE, "InvSkinWorldViewTranspose"},
    {Table::PREDEFINED_SKIN_WORLD_VIEW_PROJ, "SkinWorldViewProj"},
    {Table::PREDEFINED_SKIN_WORLD_VIEW_PROJ, "SkinWorldViewProjection"},
    {Table::PREDEFINED_INV_SKIN_WORLD_VIEW_PROJ, "InvSkinWorldViewProj"},
    {Table::PREDEFINED_INV_SKIN_WORLD_VIEW_PROJ, "InvSkinWorldViewProjection"},
    {Table::PREDEFINED_SKIN_WORLD_VIEW_PROJ_TRANSPOSE, "SkinWorldViewProjTranspose"},
    {Table::PREDEFINED_SKIN_WORLD_VIEW_PROJ_TRANSPOSE, "SkinWorldViewProjectionTranspose"},
    {Table::PREDEFINED_INV_SKIN_WORLD_VIEW_PROJ_TRANSPOSE, "InvSkinWorldViewProjTranspose"},
    {Table::PREDEFINED_INV_SKIN_WORLD_VIEW_PROJ_TRANSPOSE, "InvSkinWorldViewProjectionTranspose"},
    {Table::PREDEFINED_BONE_MATRIX3, "BoneMatrix3"},
    {Table::PREDEFINED_BONE_MATRIX4, "BoneMatrix4"},
    {Table::PREDEFINED_SKIN_BONE_MATRIX3, "SkinBoneMatrix3"},
    {Table::PREDEFINED_SKIN_BONE_MATRIX4, "SkinBoneMatrix4"},
    {Table::PREDEFINED_TEX_TRANSFORM_BASE, "TexTransformBase"},
    {Table::PREDEFINED_INV_TEX_TRANSFORM_BASE, "InvTexTransformBase"},
    {Table::PREDEFINED_TEX_TRANSFORM_BASE_TRANSPOSE, "TexTransformBaseTranspose"},
    {Table::PREDEFINED_INV_TEX_TRANSFORM_BASE_TRANSPOSE, "InvTexTransformBaseTranspose"},
    {Table::PREDEFINED_TEX_TRANSFORM_DARK, "TexTransformDark"},
    {Table::PREDEFINED_INV_TEX_TRANSFORM_DARK, "InvTexTransformDark"},
    {Table::PREDEFINED_TEX_TRANSFORM_DARK_TRANSPOSE, "TexTransformDarkTranspose"},
    {Table::PREDEFINED_INV_TEX_TRANSFORM_DARK_TRANSPOSE, "InvTexTransformDarkTranspose"},
    {Table::PREDEFINED_TEX_TRANSFORM_DETAIL, "TexTransformDetail"},
    {Table::PREDEFINED_INV_TEX_TRANSFORM_DETAIL, "InvTexTransformDetail"},
    {Table::PREDEFINED_TEX_TRANSFORM_DETAIL_TRANSPOSE, "TexTransformDetailTranspose"},
    {Table::PREDEFINED_INV_TEX_TRANSFORM_DETAIL_TRANSPOSE, "InvTexTransformDetailTranspose"},
    {Table::PREDEFINED_TEX_TRANSFORM_GLOSS, "TexTransformGloss"},
    {Table::PREDEFINED_INV_TEX_TRANSFORM_GLOSS, "InvTexTransformGloss"},
    {Table::PREDEFINED_TEX_TRANSFORM_GLOSS_TRANSPOSE, "TexTransformGlossTranspose"},
    {Table::PREDEFINED_INV_TEX_TRANSFORM_GLOSS_TRANSPOSE, "InvTexTransformGlossTranspose"},
    {Table::PREDEFINED_TEX_TRANSFORM_GLOW, "TexTransformGlow"},
    {Table::PREDEFINED_INV_TEX_TRANSFORM_GLOW, "InvTexTransformGlow"},
    {Table::PREDEFINED_TEX_TRANSFORM_GLOW_TRANSPOSE, "TexTransformGlowTranspose"},
    {Table::PREDEFINED_INV_TEX_TRANSFORM_GLOW_TRANSPOSE, "InvTexTransformGlowTranspose"},
    {Table::PREDEFINED_TEX_TRANSFORM_BUMP, "TexTransformBump"},
    {Table::PREDEFINED_INV_TEX_TRANSFORM_BUMP, "InvTexTransformBump"},
    {Table::PREDEFINED_TEX_TRANSFORM_BUMP_TRANSPOSE, "TexTransformBumpTranspose"},
    {Table::PREDEFINED_INV_TEX_TRANSFORM_BUMP_TRANSPOSE, "InvTexTransformBumpTranspose"},
    {Table::PREDEFINED_TEX_TRANSFORM_DECAL, "TexTransformDecal"},
    {Table::PREDEFINED_INV_TEX_TRANSFORM_DECAL, "InvTexTransformDecal"},
    {Table::PREDEFINED_TEX_TRANSFORM_DECAL_TRANSPOSE, "TexTransformDecalTranspose"},
    {Table::PREDEFINED_INV_TEX_TRANSFORM_DECAL_TRANSPOSE, "InvTexTransformDecalTranspose"},
    {Table::PREDEFINED_TEX_TRANSFORM_SHADER, "TexTransformShader"},
    {Table::PREDEFINED_INV_TEX_TRANSFORM_SHADER, "InvTexTransformShader"},
    {Table::PREDEFINED_TEX_TRANSFORM_SHADER_TRANSPOSE, "TexTransformShaderTranspose"},
    {Table::PREDEFINED_INV_TEX_TRANSFORM_SHADER_TRANSPOSE, "InvTexTransformShaderTranspose"},
    {Table::PREDEFINED_LIGHT_POS_WS, "LightPosWS"},
    {Table::PREDEFINED_LIGHT_DIR_WS, "LightDirWS"},
    {Table::PREDEFINED_LIGHT_POS_OS, "LightPosOS"},
    {Table::PREDEFINED_LIGHT_DIR_OS, "LightDirOS"},
    {Table::PREDEFINED_MATERIAL_DIFFUSE, "MaterialDiffuse"},
    {Table::PREDEFINED_MATERIAL_DIFFUSE, "Diffuse"},
    {Table::PREDEFINED_MATERIAL_AMBIENT, "MaterialAmbient"},
    {Table::PREDEFINED_MATERIAL_AMBIENT, "Ambient"},
    {Table::PREDEFINED_MATERIAL_SPECULAR, "MaterialSpecular"},
    {Table::PREDEFINED_MATERIAL_SPECULAR, "Specular"},
    {Table::PREDEFINED_MATERIAL_EMISSIVE, "MaterialEmissive"},
    {Table::PREDEFINED_MATERIAL_POWER, "MaterialPower"},
    {Table::PREDEFINED_MATERIAL_POWER, "SpecularPower"},
    {Table::PREDEFINED_EYE_POS, "EyePos"},
    {Table::PREDEFINED_EYE_DIR, "EyeDir"},
    {Table::PREDEFINED_TAYLOR_SIN, "TaylorSin"},
    {Table::PREDEFINED_TAYLOR_COS, "TaylorCos"},
    {Table::PREDEFINED_TIME, "time"},
    {Table::PREDEFINED_SIN_TIME, "sin_time"},
    {Table::PREDEFINED_COS_TIME, "cos_time"},
    {Table::PREDEFINED_TAN_TIME, "tan_time"},
    {Table::PREDEFINED_TIME_SIN_COS_TAN, "time_sin_cos_tan"},
    {Table::PREDEFINED_AMBIENT_LIGHT, "AmbientLight"},
    {Table::PREDEFINED_TEX_TRANSFORM_PARALLAX, "TexTransformParallax"},
    {Table::PREDEFINED_INV_TEX_TRANSFORM_PARALLAX, "InvTexTransformParallax"},
    {Table::PREDEFINED_TEX_TRANSFORM_PARALLAX_TRANSPOSE, "TexTransformParallaxTranspose"},
    {Table::PREDEFINED_INV_TEX_TRANSFORM_PARALLAX_TRANSPOSE, "InvTexTransformParallaxTranspose"},
    {Table::PREDEFINED_TEX_TRANSFORM_NORMAL, "TexTransformNormal"},
    {Table::PREDEFINED_INV_TEX_TRANSFORM_NORMAL, "InvTexTransformNormal"},
    {Table::PREDEFINED_TEX_TRANSFORM_NORMAL_TRANSPOSE, "TexTransformNormalTranspose"},
    {Table::PREDEFINED_INV_TEX_TRANSFORM_NORMAL_TRANSPOSE, "InvTexTransformNormalTranspose"},
    {Table::PREDEFINED_SKIN_WORLD, "SkinWorld"},
    {Table::PREDEFINED_INV_SKIN_WORLD, "InvSkinWorld"},
    {Table::PREDEFINED_SKIN_WORLD_TRANSPOSE, "SkinWorldTranspose"},
    {Table::PREDEFINED_INV_SKIN_WORLD_TRANSPOSE, "InvSkinWorldTranspose"},
    {Table::PREDEFINED_FOG_DENSITY, "FogDensity"},
    {Table::PREDEFINED_FOG_NEAR_FAR, "FogNearFar"},
    {Table::PREDEFINED_FOG_COLOR, "FogColor"},
    {Table::PREDEFINED_BUMP_MATRIX, "BumpMatrix"},
    {Table::PREDEFINED_BUMP_LUMA_AND_SCALE, "BumpLumaAndScale"},
    {Table::PREDEFINED_PARALLAX_OFFSET, "ParallaxOffset"},
    {Table::PREDEFINED_TEX_SIZE_BASE, "TexSizeBase"},
    {Table::PREDEFINED_TEX_SIZE_DARK, "TexSizeDark"},
    {Table::PREDEFINED_TEX_SIZE_DETAIL, "TexSizeDetail"},
    {Table::PREDEFINED_TEX_SIZE_GLOSS, "TexSizeGloss"},
    {Table::PREDEFINED_TEX_SIZE_GLOW, "TexSizeGlow"},
    {Table::PREDEFINED_TEX_SIZE_BUMP, "TexSizeBump"},
    {Table::PREDEFINED_TEX_SIZE_NORMAL, "TexSizeNormal"},
    {Table::PREDEFINED_TEX_SIZE_PARALLAX, "TexSizeParallax"},
    {Table::PREDEFINED_TEX_SIZE_DECAL, "TexSizeDecal"},
    {Table::PREDEFINED_TEX_SIZE_SHADER, "TexSizeShader"},
    {Table::PREDEFINED_ALPHA_TEST_FUNCTION, "AlphaTestFunction"},
    {Table::PREDEFINED_ALPHA_TEST_REF, "AlphaTestRef"},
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
    // Too many initialisers for a std::array fail to compile, but missing ones are
    // value-initialised, giving id 0 and a null name. A null name is therefore the sign of a row
    // that was counted but not written.
    for (const auto& row : rows) {
        if (!nameOf(row)) {
            return false;
        }
    }
    return true;
}
// The lambda picks the name out of a row, which lets the same check serve NameRow and the bare
// strings below. The size checked is 138: 118 identifiers (0-117) plus 20 second names. Adding an
// alias means raising PREDEFINED_ENTRY_COUNT by one as well.
static_assert(EveryRowNamed(kPredefinedNames, [](const NameRow& row) { return row.name; }));
// For object names the position is the identifier, so this check catches a list that is too short
// but not two names that have changed places. Insert nothing in the middle: each later name would
// move to another identifier.
static_assert(EveryRowNamed(kObjectNames, [](const char* name) { return name; }));

// Every predefined identifier has a name to be found by.
constexpr bool EveryIdentifierNamed()
{
    // Starts at 0, so the "Invalid" row is required too, and ends at PREDEFINED_MAX inclusive. An
    // identifier appended to the enumeration is covered only once PREDEFINED_MAX is moved to it.
    for (uint32_t id = 0; id <= Table::PREDEFINED_MAX; ++id) {
        bool named = false;
        for (const NameRow& row : kPredefinedNames) {
            // Accumulates over the whole row list instead of stopping at a match, since an
            // identifier may have two rows and the rows are not sorted by identifier.
            named = named || row.id == id;
        }
        if (!named) {
            return false;
        }
    }
    return true;
}
// Stops the build when an identifier has no row, for example when a row was given the identifier
// of its neighbour by mistake. Without it GetPredefinedName would fail for that identifier only at
// run time.
static_assert(EveryIdentifierNamed());
// Binary shader files store the identifiers: each group keeps its first number.
static_assert(Table::PREDEFINED_SKIN_WORLD_VIEW == 25 && Table::PREDEFINED_BONE_MATRIX3 == 33 &&
              Table::PREDEFINED_TEX_TRANSFORM_BASE == 37 && Table::PREDEFINED_LIGHT_POS_WS == 69 &&
              Table::PREDEFINED_MATERIAL_DIFFUSE == 73 && Table::PREDEFINED_TIME == 82 &&
              Table::PREDEFINED_TEX_TRANSFORM_NORMAL == 88 && Table::PREDEFINED_SKIN_WORLD == 96 &&
              Table::PREDEFINED_FOG_DENSITY == 100 && Table::PREDEFINED_TEX_SIZE_BASE == 106 &&
              Table::PREDEFINED_MAX == 117);

using Entry = NiShaderMappingTable::MappingEntry;

// The first entry whose name equals `name` ignoring case.
const Entry* FindByName(const Entry* table, const char* name)
{
    // The bound is the count of the built array, not the constexpr size, so an unbuilt table gives
    // no passes and the lookup fails without touching an entry.
    for (uint32_t i = 0; i < NiArrayCount(table); ++i) {
        if (table[i].m_kName.EqualsText(name)) {
            // Points into the table itself, so the result must not be kept beyond Shutdown. The
            // callers here copy the identifier out at once.
            return &table[i];
        }
    }
    return nullptr;
}

// Reverse lookup shared by both tables. It has to search, because in the predefined table position
// and identifier differ: aliases push later rows down, so identifier 2 ("InvProj") stands at
// position 3, after "Invalid", "Proj" and "Projection".
bool NameOf(const Entry* table, uint32_t id, NiSharedString& name)
{
    for (uint32_t i = 0; i < NiArrayCount(table); ++i) {
        // The first matching row wins. Identifier 1 gives "Proj" rather than "Projection", and
        // identifier 73 gives "MaterialDiffuse" because that row stands before "Diffuse". Swapping
        // two alias rows changes the reported name but not what can be found.
        if (table[i].m_uiId == id) {
            name = table[i].m_kName;
            return true;
        }
    }
    return false;
}

} // namespace

// Copies the constexpr rows into the run-time tables, keeping their order, then fills the
// object-mapping info. After Shutdown it can be called again and builds everything anew.
void NiShaderMappingTable::Initialize()
{
    // A repeated call does nothing; without this test the new arrays would replace the pointers to
    // the old ones and leak them.
    if (ms_pkPredefinedTable) {
        return;
    }
    ms_pkPredefinedTable = NiNewArray<MappingEntry>(PREDEFINED_ENTRY_COUNT);
    for (uint32_t i = 0; i < PREDEFINED_ENTRY_COUNT; ++i) {
        ms_pkPredefinedTable[i].m_uiId = kPredefinedNames[i].id;
        ms_pkPredefinedTable[i].m_kName = kPredefinedNames[i].name;
    }
    ms_pkObjectTable = NiNewArray<MappingEntry>(OBJECT_MAPPING_COUNT);
    for (uint32_t i = 0; i < OBJECT_MAPPING_COUNT; ++i) {
        // The position becomes the identifier, so "Dimmer" at position 1 is object mapping 1. The
        // predefined rows above carry their identifiers explicitly instead.
        ms_pkObjectTable[i].m_uiId = i;
        ms_pkObjectTable[i].m_kName = kObjectNames[i];
    }
    InitObjectMappingInfo();
}

// Frees the name tables only; the object-mapping info array is static and keeps its contents.
void NiShaderMappingTable::Shutdown()
{
    NiDeleteArray(ms_pkObjectTable);
    // Clearing the pointers makes later lookups see an empty table rather than freed memory, and
    // clearing the predefined one lets Initialize build again.
    ms_pkObjectTable = nullptr;
    NiDeleteArray(ms_pkPredefinedTable);
    ms_pkPredefinedTable = nullptr;
}

// Reads the count from the array, so it also tells whether the tables are built: 138 after
// Initialize, counting rows and not distinct identifiers.
uint32_t NiShaderMappingTable::GetPredefinedEntryCount()
{
    return NiArrayCount(ms_pkPredefinedTable);
}

// Gives 30 once built, one entry for each object-mapping identifier including "Invalid".
uint32_t NiShaderMappingTable::GetObjectEntryCount()
{
    return NiArrayCount(ms_pkObjectTable);
}

// Copies the whole name first and then cuts the copy at the underscore if a single figure ends the
// name. Both failure returns come before any write, so on false `outName` and `index` are as the
// caller left them. The two buffers must not overlap, because memcpy does the copying.
bool NiShaderMappingTable::SplitIndexSuffix(const char* name, char* outName, size_t capacity, uint32_t& index)
{
    // The capacity is tested whatever the length of the name: 259 is accepted and 258 refused,
    // even for a name as short as "View".
    if (!name || !outName || capacity < NAME_BUFFER_SIZE - 1) {
        return false;
    }
    const size_t length = std::strlen(name);
    // Equality is refused as well, since the terminator needs a byte: a 260-byte buffer takes at
    // most 259 characters.
    if (length >= capacity) {
        return false;
    }
    std::memcpy(outName, name, length + 1);
    // Looks at the first underscore only. A name that starts with one is left whole, so stripping
    // never produces an empty name.
    const char* underscore = std::strchr(name, '_');
    if (!underscore || underscore == name) {
        return true;
    }
    const char figure = underscore[1];
    // The figure must be the last character: "World_12" stays whole and then matches no row, while
    // "time_sin_cos_tan" stays whole because 's' follows its first underscore. The test order
    // matters too: if the underscore ends the name, `figure` is the terminator and the range test
    // fails before underscore[2] would be read past the end.
    if (figure >= '0' && figure <= '9' && underscore[2] == '\0') {
        outName[underscore - name] = '\0';
        index = static_cast<uint32_t>(figure - '0');
    }
    return true;
}

// Strips the suffix, then searches for what is left, so "World_3" gives identifier 5 and index 3.
// On failure `id` is untouched, but `index` may already have been written, as for an unknown name
// ending in "_3". Since stripping comes first, a table name that itself ended in an underscore and
// one figure could never be found.
bool NiShaderMappingTable::FindPredefined(const char* name, uint32_t& id, uint32_t& index)
{
    char stripped[NAME_BUFFER_SIZE];
    // Also turns away a null name and one of 260 characters or more.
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

// Chains the name lookup to the type lookup: "World_3" yields MATRIX3, while plain "World" keeps
// the preset row count and yields MATRIX4.
uint32_t NiShaderMappingTable::GetPredefinedTypeByName(const char* name)
{
    uint32_t id = 0;
    // Has to be set before the call, because FindPredefined leaves it alone for a name without a
    // suffix.
    uint32_t rows = 4;
    // "Invalid" is a real row, so looking it up succeeds with identifier 0; the second test gives
    // it the same answer as an unknown name.
    if (!FindPredefined(name, id, rows) || id == 0) {
        return ATTRIB_TYPE_UNDEFINED;
    }
    return GetPredefinedAttributeType(id, rows);
}

// Searches the object table only. Some names occur in both tables with different identifiers:
// "Diffuse" is 6 here but 73 as a predefined mapping, so the caller must know which kind it wants.
// "Invalid" is found here and returns true with identifier 0.
bool NiShaderMappingTable::FindObjectMapping(const char* name, uint32_t& id)
{
    const MappingEntry* entry = FindByName(ms_pkObjectTable, name);
    if (!entry) {
        return false;
    }
    id = entry->m_uiId;
    return true;
}

// Identifier 0 succeeds and gives "Invalid"; failure means an identifier above 117 or tables that
// are not built. The suffix is not part of the stored name, so a row count split off earlier has
// to be added back by the caller.
bool NiShaderMappingTable::GetPredefinedName(uint32_t id, NiSharedString& name)
{
    return NameOf(ms_pkPredefinedTable, id, name);
}

// Object mappings have one name each, so here the name and FindObjectMapping are exact inverses
// for identifiers 0-29.
bool NiShaderMappingTable::GetObjectMappingName(uint32_t id, NiSharedString& name)
{
    return NameOf(ms_pkObjectTable, id, name);
}
