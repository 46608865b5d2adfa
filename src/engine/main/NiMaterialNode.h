#pragma once
// A node of a material graph: a named step of a generated shader program with the resources it
// takes in and those it gives out. Links (NiMaterialLink) join one node's output to another's input.

#include "engine/main/NiMaterialResource.h"
#include "engine/main/NiPointer.h"
#include "engine/main/NiRefObject.h"
#include "engine/main/NiRunTimeType.h"
#include "engine/main/NiSharedString.h"
#include "engine/system/NiTArray.h"

#include <cstdint>

class NiMaterialNode : public NiRefObject {
public:
    static const NiRunTimeType ms_kRTTI;  // "NiMaterialNode", a root type

    NiMaterialNode() = default;
    ~NiMaterialNode() override;  // releases the resources and the name

    virtual const NiRunTimeType* GetType() const { return &ms_kRTTI; }

    const NiSharedString& GetName() const { return m_kName; }
    void SetName(const NiSharedString& name) { m_kName = name; }

    // Resources are appended (counted); null is ignored.
    void AddInputResource(NiMaterialResource* resource);
    void AddOutputResource(NiMaterialResource* resource);
    uint32_t GetInputResourceCount() const { return m_kInputs.GetSize(); }
    uint32_t GetOutputResourceCount() const { return m_kOutputs.GetSize(); }
    NiMaterialResource* GetInputResource(uint32_t index) const;   // null past the count
    NiMaterialResource* GetOutputResource(uint32_t index) const;  // null past the count

private:
    NiSharedString m_kName;
    NiTObjectArray<NiMaterialResourcePtr> m_kInputs;
    NiTObjectArray<NiMaterialResourcePtr> m_kOutputs;
};

using NiMaterialNodePtr = NiPointer<NiMaterialNode>;
