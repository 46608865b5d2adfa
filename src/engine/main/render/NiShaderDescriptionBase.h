#pragma once
// A name and a free-text description that shader libraries publish about themselves and their
// shaders. Both texts are owned copies on the engine heap; an unset text is null (never "").
// Not streamed, no run-time type object.

#include "engine/main/object/NiPointer.h"
#include "engine/main/object/NiRefObject.h"

class NiShaderDescriptionBase : public NiRefObject {
public:
    NiShaderDescriptionBase() = default;  // both texts null
    ~NiShaderDescriptionBase() override;  // frees both texts

    // --- the virtual operations added here, in their fixed order ---
    virtual const char* GetName() const;         // null when unset
    virtual const char* GetDescription() const;  // null when unset
    // Frees the held text; a non-empty text is then copied, a null or empty one leaves it null.
    virtual void SetName(const char* name);
    virtual void SetDescription(const char* description);

    // The owned-text rule of SetName for other holders of engine-heap texts: frees `*held` and
    // stores a fresh copy of a non-empty `text` (null otherwise).
    static void ReplaceText(char*& held, const char* text);

private:
    char* m_pcName = nullptr;
    char* m_pcDescription = nullptr;
};

using NiShaderDescriptionBasePtr = NiPointer<NiShaderDescriptionBase>;
