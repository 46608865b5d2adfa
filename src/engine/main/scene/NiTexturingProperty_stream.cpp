// NiTexturingProperty in NIF files: the flag word (or an old apply mode), the map slots, the shader
// maps, and the move of old-layout decals into the decal slots when the file is linked.
#include "engine/main/scene/NiTexturingProperty.h"

#include "engine/main/object/NifStream.h"
#include "engine/main/object/NifVersion.h"

namespace {

constexpr uint32_t NIF_VERSION_20_1_0_2 = NifPackVersion(20, 1, 0, 2);  // the flag word
constexpr uint32_t NIF_VERSION_NORMAL_PARALLAX_SLOTS = NIF_VERSION_20_2_0_5;
constexpr uint32_t OLD_LAYOUT_SLOTS = 6;  // slots before the decals in old files
constexpr uint32_t MAX_SLOTS = 0xFFFF;    // the map arrays count in 16 bits

NiTexture* NextLinkedTexture(NifStream& stream)
{
    NiObject* linked = stream.GetNextLinkedObject();
    auto* texture = NiTypeCastTo<NiTexture>(linked);
    if (linked && !texture) {
        stream.SetReadError("a texture link names an object that is not a texture.");
    }
    return texture;
}

} // namespace

NiTexturingProperty::Map* NiTexturingProperty::CreateMapForSlot(unsigned int slot, uint32_t fileVersion)
{
    if (slot == BUMP_INDEX) {
        return new BumpMap();
    }
    if (slot == PARALLAX_INDEX && fileVersion >= NIF_VERSION_NORMAL_PARALLAX_SLOTS) {
        return new ParallaxMap();
    }
    return new Map();
}

void NiTexturingProperty::LoadFromStream(NifStream& stream)
{
    NiProperty::LoadFromStream(stream);
    DeleteAllMaps();
    const uint32_t version = stream.GetFileVersion();
    if (version >= NIF_VERSION_20_1_0_2) {
        stream.Read(m_usFlags);
        SetField(m_usFlags, DECAL_COUNT_MASK, DECAL_COUNT_POS, 0);
    } else {
        uint32_t applyMode = APPLY_MODULATE;
        stream.Read(applyMode);
        if (applyMode == APPLY_HILIGHT || applyMode == APPLY_HILIGHT2) {
            applyMode = APPLY_MODULATE;
        }
        SetField(m_usFlags, APPLY_MODE_MASK, APPLY_MODE_POS, applyMode);
    }

    uint32_t count = 0;
    if (!stream.ReadCount(count, 1)) {
        return;
    }
    const bool oldLayout = version < NIF_VERSION_NORMAL_PARALLAX_SLOTS;
    const uint32_t capacity = oldLayout && count > OLD_LAYOUT_SLOTS ? count + 2 : count;
    if (capacity > MAX_SLOTS) {
        stream.SetReadError("a texturing property with more map slots than it can hold.");
        return;
    }
    m_kMaps.SetSize(capacity);
    stream.PushLinkCount(count);
    for (uint32_t i = 0; i < count && !stream.HasReadError(); ++i) {
        uint8_t present = 0;
        stream.Read(present);
        stream.PushLinkCount(present);
        Map* map = nullptr;
        if (present) {
            map = CreateMapForSlot(i, version);
            map->LoadFromStream(stream);
        }
        m_kMaps.SetAt(i, map);
    }
    if (stream.HasReadError()) {
        return;
    }

    uint32_t shaderCount = 0;
    if (!stream.ReadCount(shaderCount, 1)) {
        return;
    }
    if (shaderCount > MAX_SLOTS) {
        stream.SetReadError("a texturing property with more shader maps than it can hold.");
        return;
    }
    stream.PushLinkCount(shaderCount);
    if (shaderCount > 0) {
        m_pkShaderMaps = new ShaderMapArray(shaderCount, 1);
        for (uint32_t j = 0; j < shaderCount && !stream.HasReadError(); ++j) {
            uint8_t present = 0;
            stream.Read(present);
            stream.PushLinkCount(present);
            ShaderMap* map = nullptr;
            if (present) {
                map = new ShaderMap();
                map->LoadFromStream(stream);
            }
            m_pkShaderMaps->SetAt(j, map);
        }
    }
    UpdateMultiTexture(nullptr);
}

void NiTexturingProperty::ResolveLinks(NifStream& stream)
{
    NiProperty::ResolveLinks(stream);
    const uint32_t count = stream.GetNextLinkId();
    SetField(m_usFlags, DECAL_COUNT_MASK, DECAL_COUNT_POS, 0);
    unsigned int decals = 0;
    for (uint32_t i = 0; i < count; ++i) {
        if (stream.GetNextLinkId() == 0) {
            continue;
        }
        NiTexture* texture = NextLinkedTexture(stream);
        if (Map* map = GetMap(i)) {
            map->SetTexture(texture);
        }
        if (i >= DECAL_BASE) {
            ++decals;
        }
    }
    SetField(m_usFlags, DECAL_COUNT_MASK, DECAL_COUNT_POS, decals);
    if (stream.GetFileVersion() < NIF_VERSION_NORMAL_PARALLAX_SLOTS) {
        MoveOldLayoutDecals();
    }

    const uint32_t shaderCount = stream.GetNextLinkId();
    for (uint32_t j = 0; j < shaderCount; ++j) {
        if (stream.GetNextLinkId() == 0) {
            continue;
        }
        NiTexture* texture = NextLinkedTexture(stream);
        if (ShaderMap* map = GetShaderMap(j)) {
            map->SetTexture(texture);
        }
    }
}

// Old files hold their first two decals in slots 6 and 7 (A and B). The filled ones of the two go to
// the first decal slots, A before B, and the decals already there move up to make room; slots 6 and
// 7 end empty. (When only B is filled it takes slot 8, so no decal is overwritten.)
void NiTexturingProperty::MoveOldLayoutDecals()
{
    Map* moved[2] = {};
    unsigned int n = 0;
    for (unsigned int slot : {NORMAL_INDEX, PARALLAX_INDEX}) {
        if (Map* map = GetMap(slot)) {
            moved[n++] = map;
        }
    }
    if (n == 0) {
        return;
    }
    const unsigned int decals = GetDecalMapCount();
    if (decals != 0) {
        for (unsigned int slot = m_kMaps.GetSize(); slot-- > DECAL_BASE;) {
            if (!EnsureMapCapacity(slot + n)) {
                return;  // cannot happen below 65535 slots; keeps the old layout
            }
            m_kMaps.SetAt(slot + n, m_kMaps.GetAt(slot));
        }
    }
    for (unsigned int k = 0; k < n; ++k) {
        if (!EnsureMapCapacity(DECAL_BASE + k)) {
            return;
        }
        m_kMaps.SetAt(DECAL_BASE + k, moved[k]);  // overwrites the copies the move left behind
    }
    m_kMaps.SetAt(NORMAL_INDEX, nullptr);
    m_kMaps.SetAt(PARALLAX_INDEX, nullptr);
    SetField(m_usFlags, DECAL_COUNT_MASK, DECAL_COUNT_POS, decals + n);
}

bool NiTexturingProperty::RegisterForSave(NifStream& stream)
{
    if (!NiProperty::RegisterForSave(stream)) {
        return false;
    }
    for (unsigned int i = 0; i < m_kMaps.GetSize(); ++i) {
        const Map* map = m_kMaps.GetAt(i);
        if (map && map->GetTexture()) {
            map->GetTexture()->RegisterForSave(stream);
        }
    }
    for (unsigned int i = 0; i < GetShaderMapCount(); ++i) {
        const ShaderMap* map = m_pkShaderMaps->GetAt(i);
        if (map && map->GetTexture()) {
            map->GetTexture()->RegisterForSave(stream);
        }
    }
    return true;
}

void NiTexturingProperty::SaveToStream(NifStream& stream)
{
    NiProperty::SaveToStream(stream);
    stream.Write(m_usFlags);
    stream.Write(static_cast<uint32_t>(m_kMaps.GetSize()));
    for (unsigned int i = 0; i < m_kMaps.GetSize(); ++i) {
        Map* map = m_kMaps.GetAt(i);
        stream.Write(static_cast<uint8_t>(map ? 1 : 0));
        if (map) {
            SaveMapForSlot(stream, i, *map);
        }
    }
    stream.Write(static_cast<uint32_t>(GetShaderMapCount()));
    for (unsigned int i = 0; i < GetShaderMapCount(); ++i) {
        ShaderMap* map = m_pkShaderMaps->GetAt(i);
        stream.Write(static_cast<uint8_t>(map ? 1 : 0));
        if (map) {
            map->SaveToStream(stream);
        }
    }
}

// Readers choose the record by slot (bump fields in slot 5, the parallax offset in slot 7), so each
// slot is written in its own form whatever kind of map a caller stored there: a plain map in slot 5
// gets default bump fields, a bump map elsewhere loses them. The file always reads back.
void NiTexturingProperty::SaveMapForSlot(NifStream& stream, unsigned int slot, Map& map)
{
    const uint32_t kind = map.GetKind();
    if (slot == BUMP_INDEX) {
        if (kind == Map::KIND_BUMP_MAP) {
            map.SaveToStream(stream);
        } else {
            BumpMap defaults;
            map.Map::SaveToStream(stream);
            stream.Write(defaults.m_fLumaScale);
            stream.Write(defaults.m_fLumaOffset);
            stream.Write(defaults.m_fBumpMat00);
            stream.Write(defaults.m_fBumpMat01);
            stream.Write(defaults.m_fBumpMat10);
            stream.Write(defaults.m_fBumpMat11);
        }
    } else if (slot == PARALLAX_INDEX) {
        if (kind == Map::KIND_PARALLAX_MAP) {
            map.SaveToStream(stream);
        } else {
            map.Map::SaveToStream(stream);
            stream.Write(ParallaxMap().m_fParallaxOffset);
        }
    } else {
        map.Map::SaveToStream(stream);
    }
}
