// NiTexturingProperty: construction, the default and the map lookup names, map and shader-map
// access, cloning, equality and the debug listing. The stream form is in
// NiTexturingProperty_stream.cpp, the map records in NiTexturingProperty_map.cpp.
#include "engine/main/scene/NiTexturingProperty.h"

#include "engine/main/object/NiCloneContext.h"
#include "engine/main/image/NiSourceTexture.h"
#include "engine/system/EngineServices.h"

#include <algorithm>
#include <iterator>

NI_IMPLEMENT_RTTI(NiTexturingProperty, NiProperty);

namespace {

// Positions 0 to 7 equal the map slots, but the last two name groups: 8 stands for decals and 9
// for shader maps, although slot 9 of the map array is the second decal.
constexpr const char* MAP_NAMES[] = {"Base", "Dark", "Detail", "Gloss", "Glow",
                                     "Bump", "Normal", "Parallax", "Decal", "Shader"};
static_assert(std::size(MAP_NAMES) == NiTexturingProperty::MAP_NAME_COUNT);

// Covers only the slots of fixed meaning; CollectDebugStrings builds the decal labels itself.
constexpr const char* MAP_LABELS[] = {
    "MultiTexture Base Map",  "MultiTexture Dark Map",   "MultiTexture Detail Map", "MultiTexture Gloss Map",
    "MultiTexture Glow Map",  "MultiTexture Bump Map",   "MultiTexture Normal Map", "MultiTexture Parallax Map",
};
static_assert(std::size(MAP_LABELS) == NiTexturingProperty::DECAL_BASE);

// Indexed by FilterMode. A map keeps its filter in four bits, which can hold values up to 15, so
// lookups must check the range.
constexpr const char* FILTER_NAMES[] = {
    "FILTER_NEAREST",         "FILTER_BILERP",          "FILTER_TRILERP",
    "FILTER_NEAREST_MIPNEAREST", "FILTER_NEAREST_MIPLERP", "FILTER_BILERP_MIPNEAREST",
};
static_assert(std::size(FILTER_NAMES) == NiTexturingProperty::FILTER_MAX_MODES);

constexpr const char* CLAMP_NAMES[] = {"CLAMP_S_CLAMP_T", "CLAMP_S_WRAP_T", "WRAP_S_CLAMP_T", "WRAP_S_WRAP_T"};
static_assert(std::size(CLAMP_NAMES) == NiTexturingProperty::CLAMP_MAX_MODES);

// The highest usable slot is 65534, as holding it takes a size of 65535, the largest 16-bit count.
constexpr unsigned int MAX_SLOTS = 0xFFFF;  // the map arrays count in 16 bits

// The lookup names, set by CreateDefault and cleared by ReleaseDefault.
NiSharedString s_akMapNames[NiTexturingProperty::MAP_NAME_COUNT];

} // namespace

NiTexturingProperty::NiTexturingProperty()
{
    // Writing the last slot, even with null, is what gives the array its size; the initializer in
    // the class only reserves room. Without it GetMapCount would not report nine slots.
    m_kMaps.SetAt(DEFAULT_MAP_SLOTS - 1, nullptr);  // size 9, every slot empty
}

// The delegated constructor prepares the empty slots first. The map takes its own reference on the
// texture, so the local pointer may go out of scope.
NiTexturingProperty::NiTexturingProperty(const char* fileName) : NiTexturingProperty()
{
    const NiSharedString name(fileName);
    NiSourceTexturePtr texture = NiSourceTexture::CreateFromFile(name.CStr(), g_kDefaultTexturePrefs);
    SetMap(BASE_INDEX, new Map(texture, 0));
}

NiTexturingProperty::NiTexturingProperty(NiPixelData* pixelData) : NiTexturingProperty()
{
    NiSourceTexturePtr texture = NiSourceTexture::CreateFromPixelData(pixelData, g_kDefaultTexturePrefs);
    SetMap(BASE_INDEX, new Map(texture, 0));
}

NiTexturingProperty::~NiTexturingProperty()
{
    DeleteAllMaps();
}

// Deletes the owned maps and leaves no slots and no shader array. The flag word is not touched, so
// outside destruction a caller would have to bring it up to date.
void NiTexturingProperty::DeleteAllMaps()
{
    for (unsigned int i = 0; i < m_kMaps.GetSize(); ++i) {
        delete m_kMaps.GetAt(i);
    }
    // Drops the pointers just deleted, so nothing can reach them through GetMap.
    m_kMaps.RemoveAll();
    if (m_pkShaderMaps) {
        for (unsigned int i = 0; i < m_pkShaderMaps->GetSize(); ++i) {
            delete m_pkShaderMaps->GetAt(i);
        }
        delete m_pkShaderMaps;
        m_pkShaderMaps = nullptr;
    }
}

// --- the default and the lookup names -------------------------------------------------------------

NiTexturingProperty* NiTexturingProperty::GetDefault()
{
    return NiTypeCastTo<NiTexturingProperty>(GetDefaultOfType(TYPE_TEXTURING));
}

void NiTexturingProperty::CreateDefault()
{
    // The default property and the lookup names share one lifetime: this sets both, and
    // ReleaseDefault clears both.
    SetDefaultOfType(TYPE_TEXTURING, new NiTexturingProperty());
    for (unsigned int i = 0; i < MAP_NAME_COUNT; ++i) {
        s_akMapNames[i] = MAP_NAMES[i];
    }
}

void NiTexturingProperty::ReleaseDefault()
{
    SetDefaultOfType(TYPE_TEXTURING, nullptr);
    for (NiSharedString& name : s_akMapNames) {
        name.Release();
    }
}

// On failure `index` keeps its old value, so the result must be tested first.
bool NiTexturingProperty::GetMapIndexFromName(const NiSharedString& name, unsigned int& index)
{
    for (unsigned int i = 0; i < MAP_NAME_COUNT; ++i) {
        if (s_akMapNames[i].EqualsText(name.CStr())) {
            index = i;
            return true;
        }
    }
    return false;
}

const NiSharedString& NiTexturingProperty::GetMapName(unsigned int index)
{
    // The method returns a reference, so the null handle must outlive the call; a plain local
    // would dangle.
    static const NiSharedString s_kNone;
    return index < MAP_NAME_COUNT ? s_akMapNames[index] : s_kNone;
}

// Null, not a placeholder text, marks an unknown value; callers that print the name must
// substitute their own, as NiTextureEffect does.
const char* NiTexturingProperty::GetFilterModeName(unsigned int filter)
{
    return filter < FILTER_MAX_MODES ? FILTER_NAMES[filter] : nullptr;
}

const char* NiTexturingProperty::GetClampModeName(unsigned int clamp)
{
    return clamp < CLAMP_MAX_MODES ? CLAMP_NAMES[clamp] : nullptr;
}

// --- flags and maps ------------------------------------------------------------------------------

void NiTexturingProperty::UpdateMultiTexture(Map* map)
{
    // A non-null argument settles the answer without a scan. The scan starts at slot 1 because the
    // base map alone does not count as multi-texturing.
    bool multi = map != nullptr;
    for (unsigned int i = 1; !multi && i < m_kMaps.GetSize(); ++i) {
        multi = m_kMaps.GetAt(i) != nullptr;
    }
    SetField(m_usFlags, MULTITEXTURE_MASK, 0, multi ? 1u : 0u);
}

// Counts filled slots, not the highest one: decals in slots 8 and 10 with slot 9 empty give 2,
// stored as 0x0020 in the flag word.
void NiTexturingProperty::RecountDecals()
{
    unsigned int decals = 0;
    for (unsigned int i = DECAL_BASE; i < m_kMaps.GetSize(); ++i) {
        decals += m_kMaps.GetAt(i) != nullptr;
    }
    SetField(m_usFlags, DECAL_COUNT_MASK, DECAL_COUNT_POS, decals);
}

// Makes room for `slot` without storing anything there; SetMap does that afterwards.
bool NiTexturingProperty::EnsureMapCapacity(unsigned int slot)
{
    if (slot >= MAX_SLOTS) {
        return false;
    }
    if (slot >= m_kMaps.GetAllocatedSize()) {
        // With nine slots allocated and a growth step of 1, slot 9 asks for 9 + 1 = 10. The max
        // keeps the request above `slot` even if the step is 0, and the min keeps it within 16
        // bits.
        m_kMaps.SetSize(std::min(slot + std::max(m_kMaps.GetGrowBy(), 1u), MAX_SLOTS));
    }
    // Tests the allocation again, so growth that did not happen is reported to the caller as
    // false.
    return slot < m_kMaps.GetAllocatedSize();
}

bool NiTexturingProperty::SetMap(unsigned int slot, Map* map)
{
    // Comes before the capacity check so that emptying a slot beyond the end does not enlarge the
    // array.
    if (!map && slot >= m_kMaps.GetSize()) {
        return true;  // already empty
    }
    if (!EnsureMapCapacity(slot)) {
        return false;
    }
    // A slot can be allocated yet lie beyond the current size, in which case there is no previous
    // map to read.
    Map* old = slot < m_kMaps.GetSize() ? m_kMaps.GetAt(slot) : nullptr;
    // Storing the same map again must stop here; going on would delete the map that the slot still
    // points to.
    if (old == map) {
        return true;
    }
    m_kMaps.SetAt(slot, map);
    delete old;
    // Must follow the store: when `map` is null, the scan has to see this slot already empty.
    // Clearing slot 2 while slot 5 is filled keeps the bit set; clearing the last filled slot
    // above 0 resets it.
    if (slot >= 1) {
        UpdateMultiTexture(map);
    }
    if (slot >= DECAL_BASE) {
        RecountDecals();
    }
    return true;
}

NiTexturingProperty::BumpMap* NiTexturingProperty::GetBumpMap() const
{
    // The slot number does not prove the type, since SetMap accepts any Map in any slot. The kind
    // test is what makes the downcast valid.
    Map* map = GetMap(BUMP_INDEX);
    return map && map->GetKind() == Map::KIND_BUMP_MAP ? static_cast<BumpMap*>(map) : nullptr;
}

NiTexturingProperty::ParallaxMap* NiTexturingProperty::GetParallaxMap() const
{
    Map* map = GetMap(PARALLAX_INDEX);
    return map && map->GetKind() == Map::KIND_PARALLAX_MAP ? static_cast<ParallaxMap*>(map) : nullptr;
}

void NiTexturingProperty::SetFirstMapTexture(NiTexture* texture)
{
    // The new map starts with the default flags 0x3100. SetMap stores it before the texture is
    // set, so the property owns it from then on.
    if (!GetMap(BASE_INDEX)) {
        SetMap(BASE_INDEX, new Map());
    }
    GetMap(BASE_INDEX)->SetTexture(texture);
}

void NiTexturingProperty::SetFirstMapMode(unsigned int filterMode)
{
    // The map may have no texture yet; one set later through SetFirstMapTexture goes into this
    // same map and leaves the filter mode alone.
    if (!GetMap(BASE_INDEX)) {
        SetMap(BASE_INDEX, new Map());
    }
    GetMap(BASE_INDEX)->SetFilterMode(filterMode);
}

NiTexturingProperty::ShaderMap* NiTexturingProperty::GetShaderMap(unsigned int index) const
{
    return m_pkShaderMaps && index < m_pkShaderMaps->GetSize() ? m_pkShaderMaps->GetAt(index) : nullptr;
}

// Unlike SetMap, this leaves the flag word alone: shader maps count neither as multi-texture nor
// as decals.
bool NiTexturingProperty::SetShaderMap(unsigned int index, ShaderMap* map)
{
    if (index >= MAX_SLOTS) {
        return false;
    }
    // Happens even when `map` is null, and IsEqualTo tells an empty array from none, so such a
    // call can change the outcome of a comparison.
    if (!m_pkShaderMaps) {
        m_pkShaderMaps = new ShaderMapArray(0, 1);
    }
    if (index < m_pkShaderMaps->GetSize()) {
        ShaderMap* old = m_pkShaderMaps->GetAt(index);
        // Skips the delete when the same map is stored again, which would otherwise free a map
        // still in use.
        if (old != map) {
            m_pkShaderMaps->SetAt(index, map);
            delete old;
        }
        return true;
    }
    // Beyond the size there is nothing to empty, so the array does not grow for a null map.
    if (!map) {
        return true;
    }
    if (index >= m_pkShaderMaps->GetAllocatedSize()) {
        // The same growth rule as in EnsureMapCapacity: index 0 in a new array asks for min(0 + 1,
        // 65535) = 1 entry.
        m_pkShaderMaps->SetSize(std::min(index + std::max(m_pkShaderMaps->GetGrowBy(), 1u), MAX_SLOTS));
        if (index >= m_pkShaderMaps->GetAllocatedSize()) {
            // On failure the map was not stored, so it still belongs to the caller.
            return false;
        }
    }
    m_pkShaderMaps->SetAt(index, map);
    return true;
}

// --- cloning and equality --------------------------------------------------------------------------

NiTexturingProperty::Map* NiTexturingProperty::CopyMap(const Map* source)
{
    // By the map's own kind: a plain map stored in the bump slot must not be copied as a bump map.
    switch (source->GetKind()) {
    // Copy is not virtual, so each kind must be cast to its own class first. Calling it through
    // Map would give a plain map and lose the bump values, the parallax offset or the shader
    // identifier. A new kind needs a case here and in MapsEqual.
    case Map::KIND_BUMP_MAP:
        return static_cast<const BumpMap*>(source)->Copy();
    case Map::KIND_PARALLAX_MAP:
        return static_cast<const ParallaxMap*>(source)->Copy();
    case Map::KIND_SHADER_MAP:
        return static_cast<const ShaderMap*>(source)->Copy();
    default:
        return source->Copy();
    }
}

bool NiTexturingProperty::MapsEqual(const Map* a, const Map* b)
{
    // Two empty slots are equal; an empty and a filled one are not.
    if (!a || !b) {
        return a == b;
    }
    // Must come before the casts below, which treat both maps as the kind of `a`.
    if (a->GetKind() != b->GetKind()) {
        return false;
    }
    // IsEqual is not virtual either, so the kind selects the version that also compares the
    // derived class's own values.
    switch (a->GetKind()) {
    case Map::KIND_BUMP_MAP:
        return static_cast<const BumpMap*>(a)->IsEqual(*static_cast<const BumpMap*>(b));
    case Map::KIND_PARALLAX_MAP:
        return static_cast<const ParallaxMap*>(a)->IsEqual(*static_cast<const ParallaxMap*>(b));
    case Map::KIND_SHADER_MAP:
        return static_cast<const ShaderMap*>(a)->IsEqual(*static_cast<const ShaderMap*>(b));
    default:
        return a->IsEqual(*b);
    }
}

NiObject* NiTexturingProperty::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiTexturingProperty();
    CopyMembers(copy, context);
    // The maps below are stored directly and not through SetMap, so the multi-texture bit and
    // decal count are not recomputed; they come over with the whole flag word.
    copy->m_usFlags = m_usFlags;
    // The new property starts with nine slots. Matching the source's slot count first gives every
    // index below a place, including decals past slot 8.
    copy->m_kMaps.SetSize(m_kMaps.GetSize());
    for (unsigned int i = 0; i < m_kMaps.GetSize(); ++i) {
        const Map* map = m_kMaps.GetAt(i);
        // The clone owns new maps, so deleting one property leaves the other's maps intact; the
        // textures themselves stay shared.
        copy->m_kMaps.SetAt(i, map ? CopyMap(map) : nullptr);
    }
    if (m_pkShaderMaps) {
        // Created only when the source has an array, even an empty one, which keeps the difference
        // that IsEqualTo looks at.
        copy->m_pkShaderMaps = new ShaderMapArray(m_pkShaderMaps->GetSize(), 1);
        for (unsigned int i = 0; i < m_pkShaderMaps->GetSize(); ++i) {
            const ShaderMap* map = m_pkShaderMaps->GetAt(i);
            copy->m_pkShaderMaps->SetAt(i, map ? map->Copy() : nullptr);
        }
    }
    return copy;
}

bool NiTexturingProperty::IsEqualTo(const NiObject* other) const
{
    if (!NiProperty::IsEqualTo(other)) {
        return false;
    }
    const auto* texturing = NiTypeCastTo<NiTexturingProperty>(const_cast<NiObject*>(other));
    // Slot counts matter even when the extra slots are empty: nine slots never equal ten. This
    // also makes the loop below valid for both arrays.
    if (!texturing || m_usFlags != texturing->m_usFlags || m_kMaps.GetSize() != texturing->m_kMaps.GetSize()) {
        return false;
    }
    for (unsigned int i = 0; i < m_kMaps.GetSize(); ++i) {
        if (!MapsEqual(m_kMaps.GetAt(i), texturing->m_kMaps.GetAt(i))) {
            return false;
        }
    }
    const ShaderMapArray* mine = m_pkShaderMaps;
    const ShaderMapArray* theirs = texturing->m_pkShaderMaps;
    if (!mine || !theirs) {
        return mine == theirs;  // an empty array and no array differ
    }
    if (mine->GetSize() != theirs->GetSize()) {
        return false;
    }
    for (unsigned int i = 0; i < mine->GetSize(); ++i) {
        // Compared position by position, so the same shader maps in another order are not equal.
        if (!MapsEqual(mine->GetAt(i), theirs->GetAt(i))) {
            return false;
        }
    }
    return true;
}

// --- debug listing --------------------------------------------------------------------------------

void NiTexturingProperty::CollectMapDebugStrings(const Map& map, NiDebugStringList& strings)
{
    // Lists what every kind of map has; CollectDebugStrings adds the values of a particular kind
    // before calling this.
    strings.Add(DebugStringPointer("m_spTexture ", map.GetTexture()));
    strings.Add(DebugStringEnum("Clamp Mode ", map.GetClampMode(), CLAMP_NAMES, CLAMP_MAX_MODES));
    strings.Add(DebugStringEnum("Filter Mode", map.GetFilterMode(), FILTER_NAMES, FILTER_MAX_MODES));
    strings.Add(DebugStringUInt("Texture Coord Index ", map.GetTextureIndex()));
}

void NiTexturingProperty::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiProperty::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    for (unsigned int slot = 0; slot < m_kMaps.GetSize(); ++slot) {
        const Map* map = m_kMaps.GetAt(slot);
        if (!map) {
            continue;
        }
        // Also guards the label table, which has entries for slots 0 to 7 only.
        if (slot < DECAL_BASE) {
            strings.Add(DebugStringUInt(MAP_LABELS[slot], slot));
        } else {
            char label[48];
            // Decals are numbered from 0, so slot 10 reads "MultiTexture Decal Map 2". The text
            // takes 23 characters and the number at most 10, which fits the 48 bytes with the
            // terminator.
            SafeFormat(label, sizeof(label), "MultiTexture Decal Map %u", slot - DECAL_BASE);
            strings.Add(DebugStringUInt(label, slot));
        }
        // Both tests are needed: the kind makes the cast valid, and the slot limits these values
        // to the place where GetBumpMap would find them.
        if (slot == BUMP_INDEX && map->GetKind() == Map::KIND_BUMP_MAP) {
            const auto* bump = static_cast<const BumpMap*>(map);
            strings.Add(DebugStringFloat("m_fLumaScale", bump->m_fLumaScale));
            strings.Add(DebugStringFloat("m_fLumaOffset", bump->m_fLumaOffset));
            strings.Add(DebugStringFloat("m_fBumpMat00", bump->m_fBumpMat00));
            strings.Add(DebugStringFloat("m_fBumpMat01", bump->m_fBumpMat01));
            strings.Add(DebugStringFloat("m_fBumpMat10", bump->m_fBumpMat10));
            strings.Add(DebugStringFloat("m_fBumpMat11", bump->m_fBumpMat11));
        } else if (slot == PARALLAX_INDEX && map->GetKind() == Map::KIND_PARALLAX_MAP) {
            strings.Add(DebugStringFloat("m_fParallaxOffset", static_cast<const ParallaxMap*>(map)->m_fParallaxOffset));
        }
        CollectMapDebugStrings(*map, strings);
    }
    // The count is 0 when there is no shader array, so the loop body can use the pointer without a
    // check of its own.
    for (unsigned int i = 0; i < GetShaderMapCount(); ++i) {
        if (const ShaderMap* map = m_pkShaderMaps->GetAt(i)) {
            strings.Add(DebugStringUInt("Shader Map", i));
            strings.Add(DebugStringUInt("m_uiID", map->m_uiID));
            CollectMapDebugStrings(*map, strings);
        }
    }
}
