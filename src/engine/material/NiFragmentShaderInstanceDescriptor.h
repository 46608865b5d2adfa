#pragma once
// What a generated shader of a fragment material was built for: a copy of the material descriptor.
// The material finds its shaders again by comparing this with the descriptor of a geometry; the
// renderer's fragment shader keeps one by value.

#include "engine/main/render/NiMaterialDescriptor.h"
#include "engine/main/render/NiShader.h"

class NiFragmentShaderInstanceDescriptor : public NiShader::NiShaderInstanceDescriptor {
public:
    static const NiRunTimeType ms_kRTTI;  // "NiFragmentShaderInstanceDescriptor", base NiShaderInstanceDescriptor

    NiFragmentShaderInstanceDescriptor() = default;
    explicit NiFragmentShaderInstanceDescriptor(const NiMaterialDescriptor& descriptor);
    NiFragmentShaderInstanceDescriptor(const NiFragmentShaderInstanceDescriptor& other);
    NiFragmentShaderInstanceDescriptor& operator=(const NiFragmentShaderInstanceDescriptor& other);
    ~NiFragmentShaderInstanceDescriptor() override;

    const NiRunTimeType* GetType() const override { return &ms_kRTTI; }

    const NiMaterialDescriptor& GetDescriptor() const { return m_kDescriptor; }
    void SetDescriptor(const NiMaterialDescriptor& descriptor) { m_kDescriptor.CopyFrom(descriptor); }
    bool IsEqual(const NiMaterialDescriptor& descriptor) const { return m_kDescriptor.IsEqual(descriptor); }

    // The instance descriptor when it is one of this class (or derived), else null.
    static const NiFragmentShaderInstanceDescriptor* Cast(const NiShader::NiShaderInstanceDescriptor* descriptor);

private:
    NiMaterialDescriptor m_kDescriptor;
};
