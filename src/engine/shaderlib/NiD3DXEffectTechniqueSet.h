#pragma once
// The techniques of one effect file that declare the same shader name, by implementation number,
// and the description of that shader the library publishes.
//
// A request for an implementation the set has gets exactly that technique's shader (or null). Any
// other request gets the best one: the first technique, by number, whose shader validates. That
// choice is remembered; when its shader later fails, it is forgotten and the search runs again. A
// shader handed out as the best one carries implementation -1 (the registry's "best"), as the
// registry's release of it relies on.

#include "engine/shaderlib/NiD3DXEffectTechnique.h"
#include "engine/shaderlib/NiShaderInfo.h"

#include <vector>

class NiD3DXEffectAttributeList;

class NiD3DXEffectTechniqueSet : public NiRefObject {
public:
    explicit NiD3DXEffectTechniqueSet(const char* name);
    ~NiD3DXEffectTechniqueSet() override;

    // At index = its implementation; one already there is replaced.
    void AddTechnique(NiD3DXEffectTechnique* technique);
    NiD3DXEffectShader* GetShader(NiDX9Renderer* renderer, uint32_t implementation);
    // Built on the first call from the attributes and the techniques' requirements.
    NiShaderInfo* GetShaderInfo(NiD3DXEffectAttributeList& attributes);
    void ResetHandles();

    const char* GetName() const { return m_pcName; }
    uint32_t GetSize() const { return static_cast<uint32_t>(m_kTechniques.size()); }  // one past the highest
    NiD3DXEffectTechnique* GetTechnique(uint32_t index) const;  // null for an empty slot or beyond
    uint32_t GetTechniqueCount() const;  // non-empty slots

private:
    char* m_pcName = nullptr;
    std::vector<NiD3DXEffectTechniquePtr> m_kTechniques;
    NiD3DXEffectTechnique* m_pkChosen = nullptr;
    NiShaderInfoPtr m_spShaderInfo;
};

using NiD3DXEffectTechniqueSetPtr = NiPointer<NiD3DXEffectTechniqueSet>;
