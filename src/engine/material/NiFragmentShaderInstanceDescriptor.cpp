/*
 * Holds a material descriptor as a member of a shader's instance descriptor, with construction and
 * assignment both going through CopyFrom. Cast uses the run-time type to get from the base class
 * back to this one.
 */
#include "engine/material/NiFragmentShaderInstanceDescriptor.h"

constinit const NiRunTimeType NiFragmentShaderInstanceDescriptor::ms_kRTTI(
    "NiFragmentShaderInstanceDescriptor", &NiShader::NiShaderInstanceDescriptor::ms_kRTTI);

NiFragmentShaderInstanceDescriptor::NiFragmentShaderInstanceDescriptor(const NiMaterialDescriptor& descriptor)
{
    m_kDescriptor.CopyFrom(descriptor);
}

// The base part is default-constructed, so just the material descriptor carries over from the
// other object.
NiFragmentShaderInstanceDescriptor::NiFragmentShaderInstanceDescriptor(const NiFragmentShaderInstanceDescriptor& other)
    : NiShader::NiShaderInstanceDescriptor()
{
    m_kDescriptor.CopyFrom(other.m_kDescriptor);
}

NiFragmentShaderInstanceDescriptor&
NiFragmentShaderInstanceDescriptor::operator=(const NiFragmentShaderInstanceDescriptor& other)
{
    m_kDescriptor.CopyFrom(other.m_kDescriptor);
    return *this;
}

NiFragmentShaderInstanceDescriptor::~NiFragmentShaderInstanceDescriptor() = default;

// Null input gives null, so callers need one test for both a missing and a foreign descriptor.
const NiFragmentShaderInstanceDescriptor*
NiFragmentShaderInstanceDescriptor::Cast(const NiShader::NiShaderInstanceDescriptor* descriptor)
{
    return descriptor && descriptor->IsKindOf(ms_kRTTI)
               ? static_cast<const NiFragmentShaderInstanceDescriptor*>(descriptor)
               : nullptr;
}
