/*
 * Manages the input and output resources of a material graph node: adding, creating, finding and
 * copying them. The create functions fill a new resource, append it to one of the two lists and
 * return a plain pointer to it. Lookups scan a list from the front, either by variable name or by
 * object identity. Clone builds a separate node whose resources are clones too, so nothing in the
 * lists is shared with the source.
 */
#include "engine/main/render/NiMaterialNode.h"

NI_IMPLEMENT_ROOT_RTTI(NiMaterialNode);

namespace {

NiMaterialResourcePtr MakeResource(const NiSharedString& type, const NiSharedString& semantic,
                                   const NiSharedString& label, const NiSharedString& variable, int32_t count,
                                   int32_t source, int32_t objectType, int32_t extraIndex)
{
    // The counted pointer owns the resource while it is filled in and handed back, before any list
    // holds it.
    NiMaterialResourcePtr resource = new NiMaterialResource();
    resource->SetType(type);
    resource->SetSemantic(semantic);
    resource->SetLabel(label);
    resource->SetVariable(variable);
    resource->SetCount(count);
    resource->SetSource(source);
    resource->SetObjectType(objectType);
    resource->SetExtraIndex(extraIndex);
    return resource;
}

} // namespace

NiMaterialNode::~NiMaterialNode()
{
    m_kInputs.RemoveAll();
    m_kOutputs.RemoveAll();
}

void NiMaterialNode::AddInputResource(NiMaterialResource* resource)
{
    // Null is dropped without notice, so the list does not grow and later indices are not shifted.
    if (resource) {
        m_kInputs.Add(resource);
    }
}

void NiMaterialNode::AddOutputResource(NiMaterialResource* resource)
{
    if (resource) {
        m_kOutputs.Add(resource);
    }
}

NiMaterialResource* NiMaterialNode::GetInputResource(uint32_t index) const
{
    return index < m_kInputs.GetSize() ? m_kInputs.Get(index) : nullptr;
}

NiMaterialResource* NiMaterialNode::GetOutputResource(uint32_t index) const
{
    return index < m_kOutputs.GetSize() ? m_kOutputs.Get(index) : nullptr;
}

NiMaterialResource* NiMaterialNode::FindByVariable(const ResourceArray& list, const NiSharedString& variable)
{
    for (uint32_t i = 0; i < list.GetSize(); ++i) {
        NiMaterialResource* resource = list.Get(i);
        // The first match in list order wins, so a later resource with the same variable can be
        // reached only by index.
        if (resource && resource->GetVariable() == variable) {
            return resource;
        }
    }
    return nullptr;
}

bool NiMaterialNode::Holds(const ResourceArray& list, const NiMaterialResource* resource)
{
    if (!resource) {
        return false;
    }
    for (uint32_t i = 0; i < list.GetSize(); ++i) {
        // Compares addresses, so a clone with equal contents does not count as held.
        if (list.Get(i) == resource) {
            return true;
        }
    }
    return false;
}

NiMaterialResource* NiMaterialNode::GetInputResourceByVariable(const NiSharedString& variable) const
{
    return FindByVariable(m_kInputs, variable);
}

NiMaterialResource* NiMaterialNode::GetOutputResourceByVariable(const NiSharedString& variable) const
{
    return FindByVariable(m_kOutputs, variable);
}

NiMaterialResource* NiMaterialNode::CreateInputResource(const NiSharedString& type, const NiSharedString& semantic,
                                                        const NiSharedString& label, const NiSharedString& variable,
                                                        int32_t count, int32_t source, int32_t objectType,
                                                        int32_t extraIndex)
{
    NiMaterialResourcePtr resource = MakeResource(type, semantic, label, variable, count, source, objectType,
                                                  extraIndex);
    // Inputs are not checked for duplicates: two calls with the same variable add two resources,
    // and GetInputResourceByVariable finds the first.
    m_kInputs.Add(resource);
    // The local reference ends on return, so the plain pointer relies on the list keeping the
    // resource alive.
    return resource;
}

NiMaterialResource* NiMaterialNode::CreateOutputResource(const NiSharedString& type, const NiSharedString& semantic,
                                                         const NiSharedString& label, const NiSharedString& variable,
                                                         int32_t count, int32_t source, int32_t objectType,
                                                         int32_t extraIndex)
{
    // Variable names are kept unique among outputs made here. A second request for a variable
    // returns the first resource unchanged and ignores the new type, semantic, count and other
    // arguments, so the caller may get a resource that differs from what it asked for.
    if (NiMaterialResource* existing = FindByVariable(m_kOutputs, variable)) {
        return existing;
    }
    NiMaterialResourcePtr resource = MakeResource(type, semantic, label, variable, count, source, objectType,
                                                  extraIndex);
    m_kOutputs.Add(resource);
    return resource;
}

NiMaterialResource* NiMaterialNode::CreateStaticOutput(const NiSharedString& type, const NiSharedString& value)
{
    NiMaterialResourcePtr resource = new NiMaterialResource();
    resource->SetType(type);
    // The value text is kept as the resource's default value, and no variable is set. Each call
    // adds another output, since there is no variable to match on.
    resource->SetDefaultValue(value);
    resource->SetSource(NiMaterialResource::SOURCE_STATIC);
    m_kOutputs.Add(resource);
    return resource;
}

bool NiMaterialNode::ContainsResource(const NiMaterialResource* resource) const
{
    // True for either list; a null resource is held by neither.
    return ContainsInputResource(resource) || ContainsOutputResource(resource);
}

bool NiMaterialNode::ContainsOutputResource(const NiMaterialResource* resource) const
{
    return Holds(m_kOutputs, resource);
}

bool NiMaterialNode::ContainsInputResource(const NiMaterialResource* resource) const
{
    return Holds(m_kInputs, resource);
}

NiMaterialNodePtr NiMaterialNode::Clone() const
{
    // The new node starts with empty lists, which CopyMembers needs because it only appends.
    // ContainsResource on the copy is false for the source's resources, so links made to the
    // source do not fit the copy and must be rebuilt against the clones.
    NiMaterialNodePtr copy = new NiMaterialNode();
    copy->CopyMembers(*this);
    return copy;
}

void NiMaterialNode::CopyMembers(const NiMaterialNode& source)
{
    m_kNodeType = source.m_kNodeType;
    m_kName = source.m_kName;
    // List order is kept, so an index in the source finds the matching clone here as long as the
    // source has no null entries, which are skipped.
    for (uint32_t i = 0; i < source.m_kInputs.GetSize(); ++i) {
        if (NiMaterialResource* resource = source.m_kInputs.Get(i)) {
            m_kInputs.Add(resource->Clone());
        }
    }
    for (uint32_t i = 0; i < source.m_kOutputs.GetSize(); ++i) {
        if (NiMaterialResource* resource = source.m_kOutputs.Get(i)) {
            // Each output is cloned on its own, so a resource that sits in both lists of the
            // source becomes two separate objects in the copy.
            m_kOutputs.Add(resource->Clone());
        }
    }
}
