#pragma once
// One typed value of a material graph that a node takes in or gives out, known by the variable name
// under which the node's generated code uses it.

#include "engine/main/NiPointer.h"
#include "engine/main/NiRefObject.h"
#include "engine/main/NiSharedString.h"

class NiMaterialResource : public NiRefObject {
public:
    NiMaterialResource() = default;
    ~NiMaterialResource() override;  // releases the variable name

    const NiSharedString& GetVariable() const { return m_kVariable; }
    void SetVariable(const NiSharedString& variable) { m_kVariable = variable; }

private:
    NiSharedString m_kVariable;
};

using NiMaterialResourcePtr = NiPointer<NiMaterialResource>;
