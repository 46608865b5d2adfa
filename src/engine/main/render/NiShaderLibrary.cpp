/*
 * Owns the library's name and supplies base answers that find and release nothing, so a derived
 * library overrides just the operations it supports.
 */
#include "engine/main/render/NiShaderLibrary.h"

#include "engine/main/render/NiShaderDescriptionBase.h"

NiShaderLibrary::NiShaderLibrary(const char* name)
{
    // The member initializer has already made the pointer null, so ReplaceText receives a valid
    // held value.
    NiShaderDescriptionBase::ReplaceText(m_pcName, name);
}

NiShaderLibrary::~NiShaderLibrary()
{
    NiShaderDescriptionBase::ReplaceText(m_pcName, nullptr);
}

NiShader* NiShaderLibrary::GetShader(NiRenderer*, const char*, uint32_t)
{
    return nullptr;
}

bool NiShaderLibrary::ReleaseShader(NiShader*)
{
    return false;
}

bool NiShaderLibrary::ReleaseShaderByName(const char*, uint32_t)
{
    return false;
}

void NiShaderLibrary::SetRenderer(NiRenderer*)
{
}
