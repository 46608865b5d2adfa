#pragma once
// One typed value of a material graph that a node takes in or gives out: a fragment parameter, a
// stage input or output, a shader constant, a sampler or a literal. Nodes and links know it by its
// Variable, the name under which the node's generated code uses it.
//
// All texts are shared strings (compared by handle, so exactly); an empty field is the null handle.

#include "engine/main/object/NiPointer.h"
#include "engine/main/object/NiRefObject.h"
#include "engine/main/object/NiSharedString.h"

#include <cstdint>

class NiMaterialResource : public NiRefObject {
public:
    // Where the value comes from (Source).
    enum : int32_t {
        SOURCE_VALUE = 0,       // a fragment parameter or a stage input or output; no constant
        SOURCE_OBJECT = 1,      // a value of a scene object (ObjectType names the kind, ExtraIndex which)
        SOURCE_PREDEFINED = 2,  // a predefined constant or a texture sampler (ExtraIndex: its index suffix)
        SOURCE_STATIC = 3,      // a literal: written as Type followed by DefaultValue
        SOURCE_ATTRIBUTE = 4,   // a shader attribute constant
        SOURCE_GLOBAL = 5,      // a global constant registered under Variable
    };

    NiMaterialResource() = default;  // texts empty, Count 1, Source, ExtraIndex and ObjectType 0
    ~NiMaterialResource() override;

    // A new resource with all nine fields copied (the texts share their handles).
    NiPointer<NiMaterialResource> Clone() const;

    const NiSharedString& GetType() const { return m_kType; }  // the HLSL type: "float3", "sampler2D" ...
    void SetType(const NiSharedString& type) { m_kType = type; }
    // What the value is ("Position", "Normal", "TexCoord" ...): the program writer's structure
    // semantics, the fragment material's constant mapping name.
    const NiSharedString& GetSemantic() const { return m_kSemantic; }
    void SetSemantic(const NiSharedString& semantic) { m_kSemantic = semantic; }
    const NiSharedString& GetLabel() const { return m_kLabel; }  // the space or role: "World", "Light" ...
    void SetLabel(const NiSharedString& label) { m_kLabel = label; }
    const NiSharedString& GetVariable() const { return m_kVariable; }
    void SetVariable(const NiSharedString& variable) { m_kVariable = variable; }
    // Literal HLSL in parentheses, "(1.0, 0.0, 0.0)"; for a SOURCE_STATIC resource the value itself.
    const NiSharedString& GetDefaultValue() const { return m_kDefaultValue; }
    void SetDefaultValue(const NiSharedString& value) { m_kDefaultValue = value; }
    int32_t GetCount() const { return m_iCount; }  // array length; 1 for a single value
    void SetCount(int32_t count) { m_iCount = count; }
    int32_t GetSource() const { return m_iSource; }
    void SetSource(int32_t source) { m_iSource = source; }
    int32_t GetExtraIndex() const { return m_iExtraIndex; }
    void SetExtraIndex(int32_t index) { m_iExtraIndex = index; }
    int32_t GetObjectType() const { return m_iObjectType; }
    void SetObjectType(int32_t type) { m_iObjectType = type; }

private:
    NiSharedString m_kType;
    NiSharedString m_kSemantic;
    NiSharedString m_kLabel;
    NiSharedString m_kVariable;
    NiSharedString m_kDefaultValue;
    int32_t m_iCount = 1;
    int32_t m_iSource = SOURCE_VALUE;
    int32_t m_iExtraIndex = 0;
    int32_t m_iObjectType = 0;
};

using NiMaterialResourcePtr = NiPointer<NiMaterialResource>;
