/*
 * Holds surface colours together with two numbers that identify their state: a serial fixed at
 * construction and a revision moved by the colour setters. Cloning and loading write the fields
 * directly and leave the revision alone. Load and save share one field order and must be changed
 * together.
 */
#include "engine/main/scene/NiMaterialProperty.h"

#include "engine/main/render/NiRenderer.h"
#include "engine/main/object/NifStream.h"

#include <atomic>

NI_IMPLEMENT_RTTI(NiMaterialProperty, NiProperty);

namespace {

// The last serial handed out. Being atomic, it gives materials built on different threads
// different numbers, and its constant initial value is in place before any dynamic initialisation
// runs.
std::atomic<int32_t> g_iLastSerial{1};

} // namespace

NiMaterialProperty::NiMaterialProperty() : m_iSerial(++g_iLastSerial)
{
}

NiMaterialProperty::~NiMaterialProperty()
{
    // Runs in the destructor body, while the serial, colours and renderer data pointer can still
    // be read.
    NiRenderer::RemoveMaterial(this);
}

void NiMaterialProperty::SetAmbientColor(const NiColor& color)
{
    m_amb = color;
    // Counts even when the colour is the same. The unsigned counter wraps to 0 after its maximum,
    // so compare revisions for difference, not for size.
    ++m_uiRevision;
}

void NiMaterialProperty::SetDiffuseColor(const NiColor& color)
{
    m_diff = color;
    ++m_uiRevision;
}

void NiMaterialProperty::SetSpecularColor(const NiColor& color)
{
    m_spec = color;
    ++m_uiRevision;
}

void NiMaterialProperty::SetEmittance(const NiColor& color)
{
    m_emit = color;
    ++m_uiRevision;
}

NiObject* NiMaterialProperty::CreateClone(NiCloneContext& context)
{
    // The constructor draws the copy's serial; copying m_iSerial as well would give two live
    // materials one number.
    auto* copy = new NiMaterialProperty();
    CopyMembers(copy, context);
    copy->m_amb = m_amb;
    copy->m_diff = m_diff;
    copy->m_spec = m_spec;
    copy->m_emit = m_emit;
    copy->m_fShine = m_fShine;
    copy->m_fAlpha = m_fAlpha;
    return copy;
}

void NiMaterialProperty::LoadFromStream(NifStream& stream)
{
    NiProperty::LoadFromStream(stream);
    m_amb.LoadBinary(stream);
    m_diff.LoadBinary(stream);
    m_spec.LoadBinary(stream);
    m_emit.LoadBinary(stream);
    stream.Read(m_fShine);
    stream.Read(m_fAlpha);
}

void NiMaterialProperty::SaveToStream(NifStream& stream)
{
    NiProperty::SaveToStream(stream);
    m_amb.SaveBinary(stream);
    m_diff.SaveBinary(stream);
    m_spec.SaveBinary(stream);
    m_emit.SaveBinary(stream);
    stream.Write(m_fShine);
    stream.Write(m_fAlpha);
}

bool NiMaterialProperty::IsEqualTo(const NiObject* other) const
{
    if (!NiProperty::IsEqualTo(other)) {
        return false;
    }
    const auto* material = NiTypeCastTo<NiMaterialProperty>(const_cast<NiObject*>(other));
    // Floats are compared exactly, so a NaN in shininess or opacity makes a material unequal even
    // to itself.
    return material && m_amb == material->m_amb && m_diff == material->m_diff && m_spec == material->m_spec &&
           m_emit == material->m_emit && m_fShine == material->m_fShine && m_fAlpha == material->m_fAlpha;
}

void NiMaterialProperty::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiProperty::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(m_amb.DebugString("m_amb"));
    strings.Add(m_diff.DebugString("m_diff"));
    strings.Add(m_spec.DebugString("m_spec"));
    strings.Add(m_emit.DebugString("m_emit"));
    strings.Add(DebugStringFloat("m_fShine", m_fShine));
    strings.Add(DebugStringFloat("m_fAlpha", m_fAlpha));
}
