/*
 * Keeps two owned texts, with ReplaceText as the one place that allocates and frees them. The
 * setters pass it the new text, and the destructor passes null to free what is held.
 */
#include "engine/main/render/NiShaderDescriptionBase.h"

#include "engine/system/NiMemObject.h"

#include <cstring>

NiShaderDescriptionBase::~NiShaderDescriptionBase()
{
    ReplaceText(m_pcName, nullptr);
    ReplaceText(m_pcDescription, nullptr);
}

const char* NiShaderDescriptionBase::GetName() const
{
    return m_pcName;
}

const char* NiShaderDescriptionBase::GetDescription() const
{
    return m_pcDescription;
}

void NiShaderDescriptionBase::SetName(const char* name)
{
    ReplaceText(m_pcName, name);
}

void NiShaderDescriptionBase::SetDescription(const char* description)
{
    ReplaceText(m_pcDescription, description);
}

void NiShaderDescriptionBase::ReplaceText(char*& held, const char* text)
{
    // Copy before freeing: the new text may be the held one (SetName(GetName())).
    char* copy = nullptr;
    if (text && *text) {
        size_t bytes = std::strlen(text) + 1;
        copy = static_cast<char*>(NiMemAlloc(bytes));
        // Throwing here, ahead of the free, leaves the old text in place and still owned when
        // memory runs out.
        if (!copy) {
            throw NiBadAlloc();
        }
        std::memcpy(copy, text, bytes);
    }
    NiMemFree(held);
    held = copy;
}
