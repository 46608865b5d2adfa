#pragma once
// What one pass of one of our effects needs on a device: its vertex and pixel shaders, their
// constant tables, and its state assignments (with the sampler_state blocks of the samplers its
// shaders read) read into device states. Made on the first validation or use of the pass.
//
// Applying a pass goes through the effect's state manager when one is set, else to the device:
// shaders, states in the order written, then the constants the two constant tables place, each
// parameter's value laid out as the table's class says (a column-major matrix one column per
// register).

#include "platform/d3dxfx/FxEffectData.h"
#include "platform/d3dxfx/FxStates.h"

#include <d3dx9.h>

#include <functional>
#include <string>
#include <vector>

namespace fx {

// A top-level parameter by name, or null.
using FxParameterLookup = std::function<FxParameter*(const char* name)>;

class FxPassObjects {
public:
    FxPassObjects() = default;
    ~FxPassObjects();
    FxPassObjects(const FxPassObjects&) = delete;
    FxPassObjects& operator=(const FxPassObjects&) = delete;

    // Reads the constant tables and the states (no device needed); false with the reason when a
    // state is unknown. Done once: later calls answer the first outcome.
    bool Prepare(const FxPass& pass, const FxParameterLookup& lookup);
    // Prepare, then the shaders on the device (once); false when either fails.
    bool Create(IDirect3DDevice9* device, const FxPass& pass, const FxParameterLookup& lookup);
    const std::string& GetError() const { return m_kError; }

    // Shaders, states and textures.
    void ApplyStates(IDirect3DDevice9* device, ID3DXEffectStateManager* manager, const FxParameterLookup& lookup) const;
    // The constants of both shaders from the parameters' current values.
    void ApplyConstants(IDirect3DDevice9* device, ID3DXEffectStateManager* manager,
                        const FxParameterLookup& lookup) const;

    // Whether the constant tables or the state assignments read the parameter (a sampler's texture
    // included).
    bool Reads(const FxParameter& parameter) const;

private:
    struct Table {
        ID3DXConstantTable* table = nullptr;
        bool vertex = false;
    };

    bool ReadSamplers(const Table& table, const FxParameterLookup& lookup);
    void ApplyTable(const Table& table, IDirect3DDevice9* device, ID3DXEffectStateManager* manager,
                    const FxParameterLookup& lookup) const;

    bool m_bPrepared = false;
    bool m_bPrepareResult = false;
    bool m_bCreated = false;
    bool m_bCreateResult = false;
    std::string m_kError;
    IDirect3DVertexShader9* m_pkVertexShader = nullptr;
    IDirect3DPixelShader9* m_pkPixelShader = nullptr;
    Table m_akTables[2];
    std::vector<FxState> m_kStates;
};

}  // namespace fx
