#pragma once
// The base of the two Direct3D 9 shader libraries (effect files and binary shader files): the
// renderer the library makes shaders for, and the counted description of the shaders it offers.
//
// The renderer is held as NiRenderer (not counted): this library never calls the Direct3D 9
// renderer's own operations. Shaders come from the subclasses; this base answers null and false.
//
// Two folder texts belong to the Direct3D 9 library layer as a whole. Nothing in this program
// sets them to a text; each library's shutdown clears both.

#include "engine/main/render/NiShaderLibrary.h"
#include "engine/main/render/NiShaderLibraryDescription.h"

class NiD3DShaderLibrary : public NiShaderLibrary {
public:
    explicit NiD3DShaderLibrary(const char* name);  // no renderer, no description
    ~NiD3DShaderLibrary() override;                  // releases the description

    // --- NiShaderLibrary operations ---
    // ReleaseShaderByName with the shader's name and implementation; false for null. The effect
    // and binary libraries share this.
    bool ReleaseShader(NiShader* shader) override;
    NiShaderLibraryDescription* GetLibraryDescription() override { return m_spLibraryDescription; }
    // The new description gains a reference, the old one loses one (nothing when they are the same).
    void SetLibraryDescription(NiShaderLibraryDescription* description) override;
    void SetRenderer(NiRenderer* renderer) override { m_pkRenderer = renderer; }

    NiRenderer* GetRenderer() const { return m_pkRenderer; }

    // --- the layer's folder texts: a copy of the text, or none for null or "" ---
    static void SetShaderFolder(const char* folder);
    static const char* GetShaderFolder();   // null when none
    static void SetProgramFolder(const char* folder);
    static const char* GetProgramFolder();  // null when none

private:
    NiRenderer* m_pkRenderer = nullptr;  // not counted
    void* m_pvUnused = nullptr;          // kept null; nothing reads it
    NiShaderLibraryDescriptionPtr m_spLibraryDescription;
};

using NiD3DShaderLibraryPtr = NiPointer<NiD3DShaderLibrary>;
