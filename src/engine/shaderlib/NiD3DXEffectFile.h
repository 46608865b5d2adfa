#pragma once
// One effect file: the compiled effect (or, compiled without a device, the effect compiler, which
// answers the same description queries) and everything parsed from it once: its parameters, its
// attributes and its techniques grouped by shader name. The effect may go and come back (device
// change, reload); the parsed content stays and only handles and device resources are renewed.
//
// Owned by the effect library; the factory lists it by name without owning it.

#include "engine/shaderlib/NiD3DXEffectAttributeList.h"
#include "engine/shaderlib/NiD3DXEffectTechniqueSet.h"

#include <d3dx9effect.h>

#include <map>
#include <string>
#include <vector>

class NiD3DXEffectParamBinding;
class NiRenderer;

class NiD3DXEffectFile {
public:
    NiD3DXEffectFile();
    ~NiD3DXEffectFile();  // leaves the factory's list, releases the effect, frees the parameters
    NiD3DXEffectFile(const NiD3DXEffectFile&) = delete;
    NiD3DXEffectFile& operator=(const NiD3DXEffectFile&) = delete;

    void SetName(const char* name);
    const char* GetName() const { return m_pcName; }

    // Takes the effect over (one reference): the old one is released, the file parsed (once) and,
    // with a device, the handles linked. False for the effect already held, a failed parse or a
    // failed link.
    bool SetD3DXEffect(ID3DXBaseEffect* effect, IDirect3DDevice9* device);
    bool Parse(IDirect3DDevice9* device);
    bool LinkHandles();
    // Releases the effect; techniques forget their handles and their shaders their effect
    // resources, parameters their textures. Parsed content stays.
    void ReleaseD3DXEffect();
    // Compiles the file again for the renderer when it has no device effect, then links.
    bool Reload(NiRenderer* renderer);

    ID3DXBaseEffect* GetEffect() const { return m_pkEffect; }
    bool HasDeviceEffect() const { return m_pkEffect && m_bDeviceEffect; }
    bool IsParsed() const { return m_bParsed; }

    NiD3DXEffectTechniqueSet* GetTechniqueSet(const char* name) const;
    uint32_t GetTechniqueSetCount() const { return static_cast<uint32_t>(m_kTechniqueSets.size()); }
    // Each set's description, in name order.
    NiShaderInfo* GetFirstShaderInfo();
    NiShaderInfo* GetNextShaderInfo();
    // Every technique of every set (sets in name order, techniques by number).
    NiD3DXEffectTechnique* GetFirstTechnique();
    NiD3DXEffectTechnique* GetNextTechnique();

    uint32_t GetParameterCount() const { return static_cast<uint32_t>(m_kParameters.size()); }
    NiD3DXEffectParamBinding* GetParameter(uint32_t index) const;
    NiD3DXEffectAttributeList& GetAttributeList() { return m_kAttributes; }

private:
    void AddTechnique(NiD3DXEffectTechnique* technique);
    NiD3DXEffectTechnique* FindTechniqueFrom(uint32_t index);

    char* m_pcName = nullptr;
    std::map<std::string, NiD3DXEffectTechniqueSetPtr> m_kTechniqueSets;
    std::vector<NiD3DXEffectParamBinding*> m_kParameters;  // owned
    std::map<std::string, NiD3DXEffectTechniqueSetPtr>::iterator m_kSetCursor;
    uint32_t m_uiTechniqueCursor = 0;
    NiD3DXEffectAttributeList m_kAttributes;
    ID3DXBaseEffect* m_pkEffect = nullptr;  // counted
    bool m_bDeviceEffect = false;
    bool m_bParsed = false;
};
