#pragma once
// The base of every shader library: a named source of shaders that the shader registry asks for a
// shader by name and implementation number. The effect-file and binary libraries derive from it and
// keep a counted reference to their NiShaderLibraryDescription.

#include "engine/main/object/NiPointer.h"
#include "engine/main/object/NiRefObject.h"

#include <cstdint>

class NiRenderer;
class NiShader;
class NiShaderLibraryDescription;

class NiShaderLibrary : public NiRefObject {
public:
    explicit NiShaderLibrary(const char* name);  // keeps a copy (null for a null or empty name)
    ~NiShaderLibrary() override;                  // frees the name

    const char* GetName() const { return m_pcName; }

    // --- the virtual operations added here, in their fixed order ---
    // The shader of that name and implementation made for the renderer; base: null.
    virtual NiShader* GetShader(NiRenderer* renderer, const char* name, uint32_t implementation);
    virtual bool ReleaseShader(NiShader* shader);                                 // base: false
    virtual bool ReleaseShaderByName(const char* name, uint32_t implementation);  // base: false
    virtual NiShaderLibraryDescription* GetLibraryDescription() = 0;
    virtual void SetLibraryDescription(NiShaderLibraryDescription* description) = 0;
    virtual void SetRenderer(NiRenderer* renderer);  // the renderer the shaders are for; base: nothing

private:
    char* m_pcName = nullptr;
};

using NiShaderLibraryPtr = NiPointer<NiShaderLibrary>;
