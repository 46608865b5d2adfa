// NiGeometry: NIF stream, equality, debug listing and cloning.
#include "engine/main/geometry/NiGeometry.h"

#include "engine/main/object/NiCloneContext.h"
#include "engine/main/render/NiMaterialLibrary.h"
#include "engine/main/render/NiRenderer.h"
#include "engine/main/render/NiSingleShaderMaterialLibrary.h"
#include "engine/main/object/NifStream.h"
#include "engine/main/object/NifVersion.h"

namespace {

// From this version a geometry lists its materials; before it, it names at most one shader.
constexpr uint32_t NIF_VERSION_MATERIAL_LIST = NIF_VERSION_20_2_0_5;
// From this version the default-material flag is stored.
constexpr uint32_t NIF_VERSION_DEFAULT_MATERIAL_FLAG = NifPackVersion(20, 2, 0, 7);

// A material record in the file: a string-table index and the extra value.
constexpr uint32_t MATERIAL_RECORD_BYTES = 8;

} // namespace

// Queues the data link, then the skin link; ResolveLinks must take them back in that order.
// Neither pointer is set until then.
void NiGeometry::LoadFromStream(NifStream& stream)
{
    NiAVObject::LoadFromStream(stream);
    stream.ReadLinkId();  // geometry data
    stream.ReadLinkId();  // skin instance
    LoadMaterials(stream);
    if (stream.HasReadError()) {
        return;
    }
    NiRenderer* renderer = NiRenderer::GetCurrent();
    // Without a material of its own the geometry gets the renderer's default, if there is a
    // renderer. The flag is then forced to true, whatever LoadMaterials read for it.
    if (m_uiMaterialCount == 0 && renderer) {
        renderer->ApplyDefaultMaterial(this);
        m_bDefaultMaterialNeedsUpdate = true;
    }
}

// Reads either of two layouts: one optional shader name with its extra value, or a counted list
// followed by the active index and, in later versions, the default-material flag.
void NiGeometry::LoadMaterials(NifStream& stream)
{
    if (stream.GetFileVersion() < NIF_VERSION_MATERIAL_LIST) {
        bool hasShader = false;
        stream.Read(hasShader);
        if (!hasShader) {
            return;
        }
        NiSharedString shaderName;
        stream.ReadSharedString(shaderName);
        uint32_t extra = 0;
        stream.Read(extra);
        // An empty name counts as no shader and attaches nothing.
        if (stream.HasReadError() || shaderName.GetLength() == 0) {
            return;
        }
        NiMaterialPtr material = NiSingleShaderMaterialLibrary::CreateSingleShaderMaterial(shaderName.CStr(), false);
        if (material) {
            AddMaterial(material, extra);
        }
        return;
    }

    uint32_t count = 0;
    // On failure nothing more is read, and the active index keeps its earlier value.
    if (!stream.ReadCount(count, MATERIAL_RECORD_BYTES)) {
        return;
    }
    for (uint32_t i = 0; i < count && !stream.HasReadError(); ++i) {
        NiSharedString name;
        stream.ReadSharedString(name);
        uint32_t extra = 0;
        stream.Read(extra);
        if (stream.HasReadError()) {
            return;
        }
        // A name neither the map nor a library knows attaches nothing; the active index read
        // below may then lie past the list, which means no active material.
        NiMaterialPtr material = NiMaterial::FindMaterial(name);
        // A material already known by that name is reused; the libraries are asked only when there
        // is none.
        if (!material) {
            material = NiMaterialLibrary::CreateMaterialByName(name);
        }
        AttachMaterial(material, extra);
    }
    uint32_t active = NO_ACTIVE_MATERIAL;
    // The index is in the file even when the list is empty, so it must be read to keep the stream
    // in step; with no materials its value is ignored.
    stream.Read(active);
    m_uiActiveMaterial = count == 0 ? NO_ACTIVE_MATERIAL : active;
    if (stream.GetFileVersion() >= NIF_VERSION_DEFAULT_MATERIAL_FLAG) {
        bool needsUpdate = true;
        stream.Read(needsUpdate);
        m_bDefaultMaterialNeedsUpdate = needsUpdate;
    }
}

void NiGeometry::ResolveLinks(NifStream& stream)
{
    NiAVObject::ResolveLinks(stream);
    if (stream.HasReadError()) {
        return;
    }
    NiObject* data = stream.GetNextLinkedObject();
    // The link comes from the file and may name an object of any class, so the type is checked
    // before the static_cast. A null link passes and leaves the geometry without data.
    if (data && !NiIsKindOf(NiGeometryData::ms_kRTTI, data)) {
        stream.SetReadError("a geometry's data link names an object that is not geometry data.");
        return;
    }
    m_spGeometryData = static_cast<NiGeometryData*>(data);
    // Must be the second link taken, matching the order of the ReadLinkId calls.
    NiObject* skin = stream.GetNextLinkedObject();
    if (skin && !NiIsKindOf(NiSkinInstance::ms_kRTTI, skin)) {
        stream.SetReadError("a geometry's skin link names an object that is not a skin instance.");
        return;
    }
    m_spSkinInstance = static_cast<NiSkinInstance*>(skin);
}

bool NiGeometry::RegisterForSave(NifStream& stream)
{
    if (!NiAVObject::RegisterForSave(stream)) {
        return false;
    }
    if (m_spGeometryData) {
        m_spGeometryData->RegisterForSave(stream);
    }
    if (m_spSkinInstance) {
        m_spSkinInstance->RegisterForSave(stream);
    }
    // Materials are saved by name, not as objects, so only their names are registered, ahead of
    // the WriteSharedString calls in SaveToStream.
    for (uint32_t i = 0; i < m_uiMaterialCount; ++i) {
        if (NiMaterial* material = m_pkMaterials[i].GetMaterial()) {
            stream.RegisterSaveString(material->GetName());
        }
    }
    return true;
}

void NiGeometry::SaveToStream(NifStream& stream)
{
    NiAVObject::SaveToStream(stream);
    stream.WriteLinkId(m_spGeometryData);
    stream.WriteLinkId(m_spSkinInstance);
    stream.Write(m_uiMaterialCount);
    for (uint32_t i = 0; i < m_uiMaterialCount; ++i) {
        const NiMaterialEntry& entry = m_pkMaterials[i];
        // An entry without a material still writes a record, with an empty name, so the number of
        // records matches the count written above.
        stream.WriteSharedString(entry.GetMaterial() ? entry.GetMaterial()->GetName() : NiSharedString());
        stream.Write(entry.GetExtra());
    }
    stream.Write(m_uiActiveMaterial);
    stream.Write(m_bDefaultMaterialNeedsUpdate);
}

// Compares the skin and the data by content, not by pointer, along with the default-material flag.
// The material list and active index take no part.
bool NiGeometry::IsEqualTo(const NiObject* other) const
{
    if (!NiAVObject::IsEqualTo(other)) {
        return false;
    }
    const auto* geometry = static_cast<const NiGeometry*>(other);  // same type name as this
    // The negations compare presence only: one skin set and the other null means unequal. Past
    // this test, a skin here implies a skin there.
    if (!m_spSkinInstance != !geometry->m_spSkinInstance) {
        return false;
    }
    if (m_spSkinInstance && !m_spSkinInstance->IsEqualTo(geometry->m_spSkinInstance)) {
        return false;
    }
    if (m_bDefaultMaterialNeedsUpdate != geometry->m_bDefaultMaterialNeedsUpdate) {
        return false;
    }
    // Two geometries that both lack data are equal; one with and one without are not.
    if (!m_spGeometryData || !geometry->m_spGeometryData) {
        return !m_spGeometryData && !geometry->m_spGeometryData;
    }
    return m_spGeometryData->IsEqualTo(geometry->m_spGeometryData);
}

void NiGeometry::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiAVObject::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
}

// The copy is given the same data object, not a duplicate. Skin and materials are left to
// CloneFixup.
void NiGeometry::CopyMembers(NiGeometry* copy, NiCloneContext& context)
{
    copy->SetGeometryData(m_spGeometryData);
    copy->SetDefaultMaterialNeedsUpdateFlag(m_bDefaultMaterialNeedsUpdate);
    NiAVObject::CopyMembers(copy, context);
}

void NiGeometry::CloneFixup(NiCloneContext& context)
{
    NiAVObject::CloneFixup(context);
    auto* copy = static_cast<NiGeometry*>(context.FindClone(this));
    // No clone in this context means this geometry was not copied, so there is nothing to
    // complete.
    if (!copy) {
        return;
    }
    if (m_spSkinInstance) {
        NiObject* skinCopy = context.FindClone(m_spSkinInstance);
        // A skin already cloned in this context is reused, so geometries that shared a skin share
        // its copy. Otherwise it is cloned here and its own fixup run at once.
        if (!skinCopy) {
            skinCopy = m_spSkinInstance->CreateClone(context);
            m_spSkinInstance->CloneFixup(context);
        }
        copy->m_spSkinInstance = static_cast<NiSkinInstance*>(skinCopy);
    }
    for (uint32_t i = 0; i < m_uiMaterialCount; ++i) {
        copy->AttachMaterial(m_pkMaterials[i].GetMaterial(), m_pkMaterials[i].GetExtra());
    }
    // The active material is looked up again instead of copying its index, because an entry that
    // attaches nothing shifts the later ones. With an empty entry 0 and the active material at 1,
    // the copy finds it at 0.
    const int active = copy->FindMaterialIndex(GetActiveMaterial());
    // Without an active material the search result is ignored, and the copy has none either.
    copy->m_uiActiveMaterial = GetActiveMaterial() && active >= 0 ? static_cast<uint32_t>(active) : NO_ACTIVE_MATERIAL;
}
