#pragma once
// The engine's description of one shader as a shader library publishes it: the shader's own
// requirements (NiShaderDescription: name, description, version ranges, platforms), its tweakable
// attributes, how many implementations it has and one requirement record per implementation slot.
//
// The requirement records are counted: a technique or implementation that built one may keep it
// after the description has gone.

#include "engine/main/object/NiPointer.h"
#include "engine/main/render/NiShaderAttributeInfo.h"
#include "engine/main/render/NiShaderDescription.h"
#include "engine/system/NiTArray.h"
#include "engine/system/NiTLinkedList.h"

#include <cstdint>

class NiShaderInfo : public NiShaderDescription {
public:
    NiShaderInfo();
    ~NiShaderInfo() override;  // releases the requirement records and the attributes

    // The implementations the shader offers (set by the library that builds the description).
    uint32_t GetImplementationCount() const { return m_uiImplementationCount; }
    void SetImplementationCount(uint32_t count) { m_uiImplementationCount = count; }

    // --- attributes, in the order added ---
    // Appends the attribute (counted); null is ignored.
    void AddAttributeInfo(NiShaderAttributeInfo* attribute);
    // The first attribute whose name equals `name` exactly (letter case counts); null for a null
    // name or when there is none.
    NiShaderAttributeInfo* GetAttributeInfoByName(const char* name) const;
    uint32_t GetAttributeInfoCount() const { return m_kAttributes.GetSize(); }

    // --- per-implementation requirement records, by implementation slot ---
    // Stores `record` (counted) at `index`, growing the slots as needed; a record already there is
    // released. False, changing nothing, for an index the slots cannot hold.
    bool SetRequirementInfo(uint32_t index, NiShaderDescription* record);
    NiShaderDescription* GetRequirementInfo(uint32_t index) const;  // null for an empty slot or beyond
    uint32_t GetRequirementInfoCount() const { return m_kRequirements.GetSize(); }  // one past the highest slot

private:
    uint32_t m_uiImplementationCount = 0;
    NiTObjectArray<NiShaderDescriptionPtr> m_kRequirements;
    NiTLinkedList<NiShaderAttributeInfoPtr> m_kAttributes;
};

using NiShaderInfoPtr = NiPointer<NiShaderInfo>;
