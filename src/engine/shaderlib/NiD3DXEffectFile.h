#pragma once
// One effect file: the compiled effect (or, compiled without a device, the effect compiler, which
// answers the same description queries) and everything parsed from it once: its parameters, its
// attributes and its techniques grouped by shader name. The effect may go and come back (device
// change, reload); the parsed content stays and only handles and device resources are renewed.
//
// Owned by the effect library; the factory lists it by name without owning it.

#include "engine/shaderlib/NiD3DXEffectAttributeList.h"
#include "engine/shaderlib/NiD3DXEffectTechniqueSet.h"
#include "engine/system/NiTStringMap.h"

#include <d3dx9effect.h>

#include <vector>

class NiD3DXEffectParamBinding;
class NiRenderer;

// Shader name to technique set: the keys are copies, each set is held by one reference.
class NiD3DXEffectTechniqueSetMap : public NiTStringPointerMap<NiD3DXEffectTechniqueSet*> {
public:
    NiD3DXEffectTechniqueSetMap() : NiTStringPointerMap(37, true) {}
    ~NiD3DXEffectTechniqueSetMap() override { RemoveAll(); }  // here, while the release below is ours

protected:
    void StoreEntry(Item* item, const char* const& key, NiD3DXEffectTechniqueSet* const& set) override
    {
        Parent::StoreEntry(item, key, set);
        if (set) {
            set->IncRefCount();
        }
    }
    void ReleaseEntry(Item* item) override
    {
        if (item->m_val) {
            item->m_val->DecRefCount();
            item->m_val = nullptr;
        }
        Parent::ReleaseEntry(item);
    }
};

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
    uint32_t GetTechniqueSetCount() const { return m_kTechniqueSets.GetCount(); }
    // Each set's description, in map order.
    NiShaderInfo* GetFirstShaderInfo();
    NiShaderInfo* GetNextShaderInfo();
    // Every technique of every set (sets in map order, techniques by number).
    NiD3DXEffectTechnique* GetFirstTechnique();
    NiD3DXEffectTechnique* GetNextTechnique();

    uint32_t GetParameterCount() const { return static_cast<uint32_t>(m_kParameters.size()); }
    NiD3DXEffectParamBinding* GetParameter(uint32_t index) const;
    NiD3DXEffectAttributeList& GetAttributeList() { return m_kAttributes; }

private:
    void AddTechnique(NiD3DXEffectTechnique* technique);

    char* m_pcName = nullptr;
    NiD3DXEffectTechniqueSetMap m_kTechniqueSets;
    std::vector<NiD3DXEffectParamBinding*> m_kParameters;  // owned
    NiTMapIterator m_kSetCursor = nullptr;
    NiD3DXEffectTechniqueSet* m_pkCurrentSet = nullptr;  // of the technique walk
    uint32_t m_uiTechniqueCursor = 0;
    NiD3DXEffectAttributeList m_kAttributes;
    ID3DXBaseEffect* m_pkEffect = nullptr;  // counted
    bool m_bDeviceEffect = false;
    bool m_bParsed = false;
};
