// NiTexturingProperty map records: Map, BumpMap, ParallaxMap and ShaderMap, their stream form,
// copies and equality.
#include "engine/main/scene/NiTexturingProperty.h"

#include "engine/main/object/NifStream.h"
#include "engine/main/object/NifVersion.h"

namespace {

// Packs a map's clamp mode, filter mode and texture index into one 16-bit flag word and keeps it
// with a shared texture and an optional transform that the map owns. The three derived records put
// the base part first in loading, saving, comparing and copying, then handle their own fields.
// Loading takes the texture only as a link id; the texturing property sets the pointer later, when
// it resolves links. Field order in each load and save pair is the file format, so both must
// change together.
constexpr uint32_t NIF_VERSION_10_3_0_4 = NifPackVersion(10, 3, 0, 4);  // no more two ignored words
constexpr uint32_t NIF_VERSION_20_1_0_2 = NifPackVersion(20, 1, 0, 2);  // the map flag word

// Value of the byte in front of the transform data; a map without a transform stores 0 there.
constexpr uint8_t HAS_TRANSFORM = 1;

} // namespace

// --- Map -----------------------------------------------------------------------------------------

NiTexturingProperty::Map::Map(NiTexture* texture, unsigned int uvSet, ClampMode clamp, FilterMode filter,
                              NiTextureTransform* transform)
    : m_usFlags(0), m_spTexture(texture), m_pkTextureTransform(transform)
{
    // The flag word starts at zero, so it holds just what these three calls put in.
    SetTextureIndex(uvSet);
    SetFilterMode(filter);
    SetClampMode(clamp);
}

NiTexturingProperty::Map::~Map()
{
    // The map is the sole owner of its transform, so a transform passed to the constructor or to
    // SetTextureTransform must not be shared with another map or freed by the caller.
    delete m_pkTextureTransform;
}

void NiTexturingProperty::Map::SetTextureIndex(unsigned int uvSet)
{
    SetField(m_usFlags, TEXCOORD_MASK, 0, uvSet);
}

void NiTexturingProperty::Map::SetFilterMode(unsigned int filter)
{
    SetField(m_usFlags, FILTER_MASK, FILTER_POS, filter);
}

void NiTexturingProperty::Map::SetClampMode(unsigned int clamp)
{
    SetField(m_usFlags, CLAMP_MASK, CLAMP_POS, clamp);
}

void NiTexturingProperty::Map::SetTextureTransform(NiTextureTransform* transform)
{
    // Setting the transform already held must do nothing; without this test it would be deleted
    // and then kept as a dangling pointer.
    if (transform != m_pkTextureTransform) {
        delete m_pkTextureTransform;
        m_pkTextureTransform = transform;
    }
}

void NiTexturingProperty::Map::LoadFromStream(NifStream& stream)
{
    // The id only queues the link and m_spTexture is left alone here. It must be read even for a
    // map without a texture, because later links are matched by order.
    stream.ReadLinkId();
    if (stream.GetFileVersion() >= NIF_VERSION_20_1_0_2) {
        stream.Read(m_usFlags);
    } else {
        // Older files spend three 32-bit words, in the order clamp, filter, texture index, on what
        // the flag word holds now. The setters pack them, so the rest of the code sees a single
        // form.
        uint32_t clamp = 0;
        uint32_t filter = 0;
        uint32_t uvSet = 0;
        stream.Read(clamp);
        stream.Read(filter);
        stream.Read(uvSet);
        SetClampMode(clamp);
        SetFilterMode(filter);
        SetTextureIndex(uvSet);
    }
    if (stream.GetFileVersion() < NIF_VERSION_10_3_0_4) {
        uint16_t ignored = 0;
        stream.Read(ignored);
        stream.Read(ignored);
    }
    uint8_t hasTransform = 0;
    stream.Read(hasTransform);
    // Frees a transform from before the load, since the assignment below bypasses
    // SetTextureTransform and would leak it.
    SetTextureTransform(nullptr);
    if (hasTransform == HAS_TRANSFORM) {  // any other value: no transform, and no transform bytes
        m_pkTextureTransform = new NiTextureTransform();
        m_pkTextureTransform->LoadBinary(stream);
    }
}

void NiTexturingProperty::Map::SaveToStream(NifStream& stream)
{
    // The texture must have been registered with the stream beforehand, which the property's
    // RegisterForSave does. The form written is the flag word one, without the separate or ignored
    // words.
    stream.WriteLinkId(m_spTexture);
    stream.Write(m_usFlags);
    stream.Write(static_cast<uint8_t>(m_pkTextureTransform ? HAS_TRANSFORM : 0));
    if (m_pkTextureTransform) {
        m_pkTextureTransform->SaveBinary(stream);
    }
}

bool NiTexturingProperty::Map::IsEqual(const Map& other) const
{
    // Textures are compared by IsEqualTo rather than by address, so two separately loaded ones can
    // match; a missing texture matches only another missing one.
    const bool texturesEqual = m_spTexture ? m_spTexture->IsEqualTo(other.m_spTexture) : !other.m_spTexture;
    if (!texturesEqual || m_usFlags != other.m_usFlags) {
        return false;
    }
    if (!m_pkTextureTransform || !other.m_pkTextureTransform) {
        // At least one side is null here, so the pointers are equal only when both are.
        return m_pkTextureTransform == other.m_pkTextureTransform;
    }
    return *m_pkTextureTransform == *other.m_pkTextureTransform;
}

void NiTexturingProperty::Map::CopyMapMembers(const Map& source)
{
    m_usFlags = source.m_usFlags;
    m_spTexture = source.m_spTexture;
    // The texture is shared but the transform is rebuilt, because each map deletes its own. The
    // old transform goes before the source's is read, so the source must be a different map.
    SetTextureTransform(nullptr);
    if (const NiTextureTransform* transform = source.m_pkTextureTransform) {
        m_pkTextureTransform = new NiTextureTransform(transform->GetTranslate(), transform->GetRotate(),
                                                      transform->GetScale(), transform->GetCenter(),
                                                      transform->GetTransformMethod());
    }
}

NiTexturingProperty::Map* NiTexturingProperty::Map::Copy() const
{
    auto* copy = new Map();
    copy->CopyMapMembers(*this);
    return copy;
}

// --- BumpMap -------------------------------------------------------------------------------------

void NiTexturingProperty::BumpMap::LoadFromStream(NifStream& stream)
{
    // SaveMapForSlot in the property writes these same six values by hand for a plain map in the
    // bump slot, so a change of order or count here must be made there too.
    Map::LoadFromStream(stream);
    stream.Read(m_fLumaScale);
    stream.Read(m_fLumaOffset);
    stream.Read(m_fBumpMat00);
    stream.Read(m_fBumpMat01);
    stream.Read(m_fBumpMat10);
    stream.Read(m_fBumpMat11);
}

void NiTexturingProperty::BumpMap::SaveToStream(NifStream& stream)
{
    Map::SaveToStream(stream);
    stream.Write(m_fLumaScale);
    stream.Write(m_fLumaOffset);
    stream.Write(m_fBumpMat00);
    stream.Write(m_fBumpMat01);
    stream.Write(m_fBumpMat10);
    stream.Write(m_fBumpMat11);
}

bool NiTexturingProperty::BumpMap::IsEqual(const BumpMap& other) const
{
    // The values are compared exactly, with no tolerance.
    return Map::IsEqual(other) && m_fLumaScale == other.m_fLumaScale && m_fLumaOffset == other.m_fLumaOffset &&
           m_fBumpMat00 == other.m_fBumpMat00 && m_fBumpMat01 == other.m_fBumpMat01 &&
           m_fBumpMat10 == other.m_fBumpMat10 && m_fBumpMat11 == other.m_fBumpMat11;
}

NiTexturingProperty::BumpMap* NiTexturingProperty::BumpMap::Copy() const
{
    auto* copy = new BumpMap();
    // CopyMapMembers covers the base part only; a field added to this record needs its own line
    // here.
    copy->CopyMapMembers(*this);
    copy->m_fLumaScale = m_fLumaScale;
    copy->m_fLumaOffset = m_fLumaOffset;
    copy->m_fBumpMat00 = m_fBumpMat00;
    copy->m_fBumpMat01 = m_fBumpMat01;
    copy->m_fBumpMat10 = m_fBumpMat10;
    copy->m_fBumpMat11 = m_fBumpMat11;
    return copy;
}

// --- ParallaxMap ---------------------------------------------------------------------------------

void NiTexturingProperty::ParallaxMap::LoadFromStream(NifStream& stream)
{
    Map::LoadFromStream(stream);
    stream.Read(m_fParallaxOffset);
}

void NiTexturingProperty::ParallaxMap::SaveToStream(NifStream& stream)
{
    Map::SaveToStream(stream);
    stream.Write(m_fParallaxOffset);
}

bool NiTexturingProperty::ParallaxMap::IsEqual(const ParallaxMap& other) const
{
    return Map::IsEqual(other) && m_fParallaxOffset == other.m_fParallaxOffset;
}

NiTexturingProperty::ParallaxMap* NiTexturingProperty::ParallaxMap::Copy() const
{
    auto* copy = new ParallaxMap();
    copy->CopyMapMembers(*this);
    copy->m_fParallaxOffset = m_fParallaxOffset;
    return copy;
}

// --- ShaderMap -----------------------------------------------------------------------------------

NiTexturingProperty::ShaderMap::ShaderMap(NiTexture* texture, unsigned int uvSet, uint32_t id, ClampMode clamp,
                                          FilterMode filter, NiTextureTransform* transform)
    : Map(texture, uvSet, clamp, filter, transform), m_uiID(id)
{
}

void NiTexturingProperty::ShaderMap::LoadFromStream(NifStream& stream)
{
    Map::LoadFromStream(stream);
    stream.Read(m_uiID);
}

void NiTexturingProperty::ShaderMap::SaveToStream(NifStream& stream)
{
    Map::SaveToStream(stream);
    stream.Write(m_uiID);
}

bool NiTexturingProperty::ShaderMap::IsEqual(const ShaderMap& other) const
{
    return Map::IsEqual(other) && m_uiID == other.m_uiID;
}

NiTexturingProperty::ShaderMap* NiTexturingProperty::ShaderMap::Copy() const
{
    auto* copy = new ShaderMap();
    copy->CopyMapMembers(*this);
    copy->m_uiID = m_uiID;
    return copy;
}
