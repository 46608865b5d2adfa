#pragma once
// The engine's shader registry on Direct3D 9: every shader by name and implementation number, the
// registered shader libraries (asked, in order, for a shader not made yet), the binding of shaders to
// the renderer, and the program directories of the program factory.
//
// The shader and library maps are the shared NiShaderMapRegistry's (keyed by name and implementation
// together); a shader being destroyed removes the entries that name it.
//
// RetrieveShader, ReleaseShader and ReleaseShaderByName may run on loader threads and hold the
// registry lock while they ask the libraries; everything else runs on the rendering thread.

#include "engine/main/render/NiShaderMapRegistry.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>

class NiDX9Renderer;

class NiDX9ShaderRegistry : public NiShaderMapRegistry {
public:
    // The Direct3D 9 registry; it becomes the engine's registry when there is none.
    static NiDX9ShaderRegistry* Create();
    static NiDX9ShaderRegistry* GetDX9Instance();  // the one made by Create, or null
    // Drops the one made by Create; after this the engine has no registry from it.
    static void Destroy();

    ~NiDX9ShaderRegistry() override;

    // --- NiShaderRegistry's operations ---
    NiShader* RetrieveShader(const char* name, uint32_t implementation, bool reportFailure) override;
    bool IsDefaultImplementation(NiShader* shader) override;
    void Do_AddProgramDirectory(const char* directory) override;

    // --- program versions: major in bits 8-15, minor in bits 0-7 ---
    static uint32_t GetMajorVertexShaderVersion(uint32_t version) { return (version >> 8) & 0xFFu; }
    static uint32_t GetMinorVertexShaderVersion(uint32_t version) { return version & 0xFFu; }
    static uint32_t CreateVertexShaderVersion(uint32_t major, uint32_t minor)
    {
        return 0xFFFE0000u | (major << 8) | minor;
    }
    static uint32_t GetMajorGeometryShaderVersion(uint32_t version) { return (version >> 8) & 0xFFu; }
    static uint32_t GetMinorGeometryShaderVersion(uint32_t version) { return version & 0xFFu; }
    static uint32_t CreateGeometryShaderVersion(uint32_t major, uint32_t minor)
    {
        return 0xFFFD0000u | (major << 8) | minor;
    }
    static uint32_t GetMajorPixelShaderVersion(uint32_t version) { return (version >> 8) & 0xFFu; }
    static uint32_t GetMinorPixelShaderVersion(uint32_t version) { return version & 0xFFu; }
    static uint32_t CreatePixelShaderVersion(uint32_t major, uint32_t minor)
    {
        return 0xFFFF0000u | (major << 8) | minor;
    }
    static const char* GetPlatformName() { return "DX9"; }

    // The highest program versions the registered shaders ask for; 0 (no requirement) until set.
    uint32_t GetRequiredVertexShaderVersion() const { return m_uiRequiredVertexVersion; }
    uint32_t GetRequiredPixelShaderVersion() const { return m_uiRequiredPixelVersion; }
    void SetRequiredVertexShaderVersion(uint32_t version) { m_uiRequiredVertexVersion = version; }
    void SetRequiredPixelShaderVersion(uint32_t version) { m_uiRequiredPixelVersion = version; }

    // --- program directories (the program factory's) ---
    const char* GetFirstProgramDirectory();
    const char* GetNextProgramDirectory();
    void RemoveProgramDirectory(const char* directory);
    void RemoveAllProgramDirectories();

    // --- renderer ---
    // Takes the engine registry's place when another holds it (its callbacks where set, and its
    // libraries), then binds this renderer and hands it to every library.
    void SetRenderer(NiDX9Renderer* renderer);
    NiDX9Renderer* GetRenderer() const { return m_pkRenderer; }
    void ReleaseDeviceResources();  // before a device reset
    void RecreateShaders();         // after it

protected:
    NiDX9ShaderRegistry() = default;

private:
    NiDX9Renderer* m_pkRenderer = nullptr;
    uint32_t m_uiRequiredVertexVersion = 0;
    uint32_t m_uiRequiredPixelVersion = 0;
};

using NiDX9ShaderRegistryPtr = NiPointer<NiDX9ShaderRegistry>;
