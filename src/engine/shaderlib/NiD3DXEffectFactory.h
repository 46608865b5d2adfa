#pragma once
// Compiles effect files for the renderer's device and keeps every loaded file by its path. One per
// process. Compilation defines "_DX9" and, while the fallback switch is on (the default, which also
// makes ".fxl" files loadable), "TELLURAX_USE_D3DX_FALLBACKS", both as "1".
//
// The factory is bound to at most one renderer and its device. Changing the device or unbinding
// releases every compiled effect; the files keep what was parsed from them and are compiled again
// on their next use.

#include "engine/system/NiTStringMap.h"

#include <d3dx9effect.h>

#include <cstdint>

class NiD3DXEffectFile;
class NiRenderer;

class NiD3DXEffectFactory {
public:
    static NiD3DXEffectFactory* GetInstance(bool create);
    // Releases every file's effect, forgets the files and lets the device and renderer go.
    static void Shutdown();

    static void SetRenderer(NiRenderer* renderer);
    static NiRenderer* GetRenderer() { return ms_pkRenderer; }
    static void SetD3DDevice(IDirect3DDevice9* device);
    static IDirect3DDevice9* GetD3DDevice() { return ms_pkDevice; }
    static void ReleaseAllEffects();

    static NiD3DXEffectFile* GetEffectFile(const char* path);
    static bool InsertEffectFile(NiD3DXEffectFile* file);  // by its name; not for an empty name
    // Takes the path out when it lists that file (any file for a null one).
    static void RemoveEffectFile(const char* path, NiD3DXEffectFile* file = nullptr);

    // The file of that path: loaded, or compiled again when it lacks a device effect and a
    // renderer is bound; null when it cannot be compiled.
    static NiD3DXEffectFile* LoadEffectFile(const char* path);
    // Compiles the path into `file` (a new file when null). False, with the report, for a missing
    // or unknown name, a file that cannot be found, a failed compile or a failed parse.
    static bool CreateEffectFromFile(const char* path, NiD3DXEffectFile*& file);
    // Whether the path can be opened: as given, else below the effect folder (never set in this
    // program). `out` receives the path to open.
    static bool ResolveEffectPath(const char* path, char* out, size_t outSize);

    // Once per reset count: every device effect is told of the loss (the reset).
    static void HandleLostDevice(uint32_t resetCount);
    static void HandleResetDevice(uint32_t resetCount);

    static void SetFallbacksEnabled(bool enabled);
    static bool GetFallbacksEnabled() { return ms_bFallbacks; }
    const D3DXMACRO* GetDefines() const { return m_akDefines; }

private:
    // The notification on every file's device effect, once per reset count (lastCount remembers it).
    void ForEachDeviceEffect(int32_t& lastCount, uint32_t resetCount,
                             HRESULT (STDMETHODCALLTYPE ID3DXEffect::*notify)());
    NiD3DXEffectFactory();
    ~NiD3DXEffectFactory();
    void UpdateDefines();

    // By path; the keys are the files' own names (not copied), the files are not owned.
    NiTStringPointerMap<NiD3DXEffectFile*> m_kFiles{59, false};
    D3DXMACRO m_akDefines[3] = {};
    int32_t m_iLastLost = -1;
    int32_t m_iLastReset = -1;

    static NiD3DXEffectFactory* ms_pkInstance;
    static NiRenderer* ms_pkRenderer;
    static IDirect3DDevice9* ms_pkDevice;  // counted
    static bool ms_bFallbacks;
};
