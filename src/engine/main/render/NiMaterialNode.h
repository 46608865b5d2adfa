#pragma once
// A node of a material graph: a named step of a generated shader program with the resources it
// takes in and those it gives out. Links (NiMaterialLink) join one node's output to another's input;
// the program writer owns them.
//
// Lists keep the order of addition, which is the order of the fragment function's parameters
// (inputs, then outputs). A resource belongs to one list of one node: clones get their own copies.
// Names compare by shared-string handle (exactly).

#include "engine/main/render/NiMaterialResource.h"
#include "engine/main/object/NiPointer.h"
#include "engine/main/object/NiRefObject.h"
#include "engine/main/object/NiRunTimeType.h"
#include "engine/main/object/NiSharedString.h"
#include "engine/main/object/NiTRefArray.h"

#include <cstdint>

class NiMaterialNode : public NiRefObject {
public:
    static const NiRunTimeType ms_kRTTI;  // "NiMaterialNode", a root type

    NiMaterialNode() = default;
    ~NiMaterialNode() override;  // releases the resources and the texts

    // --- the virtual operations added here, in their fixed order ---
    virtual const NiRunTimeType* GetType() const { return &ms_kRTTI; }
    // Pointer identity: true when the very object is in the node's inputs or outputs.
    virtual bool ContainsResource(const NiMaterialResource* resource) const;
    virtual bool ContainsOutputResource(const NiMaterialResource* resource) const;
    virtual bool ContainsInputResource(const NiMaterialResource* resource) const;
    // A node of the node's own class (a plain NiMaterialNode for this class and for the interface
    // nodes, which lose their interface type) filled by its CopyMembers from this node.
    virtual NiPointer<NiMaterialNode> Clone() const;
    // Copies the node type and the name and appends a clone of each of the source's inputs and
    // outputs, in order.
    virtual void CopyMembers(const NiMaterialNode& source);

    // The program kinds a fragment is written for, joined by "/" ("Vertex", "Vertex/Pixel"); empty on
    // interface nodes. Kept and copied; nothing tests it.
    const NiSharedString& GetNodeType() const { return m_kNodeType; }
    void SetNodeType(const NiSharedString& type) { m_kNodeType = type; }
    const NiSharedString& GetName() const { return m_kName; }
    void SetName(const NiSharedString& name) { m_kName = name; }

    // Resources are appended (counted); null is ignored.
    void AddInputResource(NiMaterialResource* resource);
    void AddOutputResource(NiMaterialResource* resource);
    uint32_t GetInputResourceCount() const { return m_kInputs.GetSize(); }
    uint32_t GetOutputResourceCount() const { return m_kOutputs.GetSize(); }
    NiMaterialResource* GetInputResource(uint32_t index) const;   // null past the count
    NiMaterialResource* GetOutputResource(uint32_t index) const;  // null past the count

    // The first resource of the list whose Variable is this handle; null when none.
    NiMaterialResource* GetInputResourceByVariable(const NiSharedString& variable) const;
    NiMaterialResource* GetOutputResourceByVariable(const NiSharedString& variable) const;

    // Makes a resource with these values and appends it to the inputs.
    NiMaterialResource* CreateInputResource(const NiSharedString& type, const NiSharedString& semantic,
                                            const NiSharedString& label, const NiSharedString& variable,
                                            int32_t count = 1, int32_t source = NiMaterialResource::SOURCE_VALUE,
                                            int32_t objectType = 0, int32_t extraIndex = 0);
    // The same on the outputs, except that an output with this Variable already there is returned
    // unchanged (whatever the other values): interface nodes receive each input or uniform once,
    // however many fragments use it.
    NiMaterialResource* CreateOutputResource(const NiSharedString& type, const NiSharedString& semantic,
                                             const NiSharedString& label, const NiSharedString& variable,
                                             int32_t count = 1, int32_t source = NiMaterialResource::SOURCE_VALUE,
                                             int32_t objectType = 0, int32_t extraIndex = 0);
    // A literal output: Type `type`, DefaultValue `value`, Source SOURCE_STATIC, no variable.
    NiMaterialResource* CreateStaticOutput(const NiSharedString& type, const NiSharedString& value);

private:
    using ResourceArray = NiTRefArray<NiMaterialResource>;

    static NiMaterialResource* FindByVariable(const ResourceArray& list, const NiSharedString& variable);
    static bool Holds(const ResourceArray& list, const NiMaterialResource* resource);

    NiSharedString m_kNodeType;
    NiSharedString m_kName;
    ResourceArray m_kInputs;
    ResourceArray m_kOutputs;
};

using NiMaterialNodePtr = NiPointer<NiMaterialNode>;
