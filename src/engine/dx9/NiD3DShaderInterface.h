#pragma once
// What binds a shader to the Direct3D 9 renderer: the device (counted), the renderer and its
// render-state manager (not counted), and the operations the renderer needs of every shader it
// draws with or keeps in its shader list (device-resource release and recreate around a reset,
// the program queries of its partition check, the vertex declaration).
//
// Binding (SetD3DRenderer) is done by Initialize and by the shader registry; the renderer's
// UnregisterShader and its destruction bind to nothing. Every operation of the shader list below has
// a harmless default; NiD3DShader gives the real ones.

#include "engine/main/render/NiShader.h"
#include "engine/main/render/NiShaderDeclaration.h"

#include <d3d9.h>

class NiDX9Renderer;
class NiDX9RenderStateManager;

class NiD3DShaderInterface : public NiShader {
public:
    static const NiRunTimeType ms_kRTTI;  // "NiD3DShaderInterface", below NiShader

    ~NiD3DShaderInterface() override;  // releases the device, forgets renderer and manager
    const NiRunTimeType* GetType() const override { return &ms_kRTTI; }

    // Stores the renderer, takes its device (AddRef the new, Release the old) and its render-state
    // manager. Null releases the device and clears both pointers.
    void SetD3DRenderer(NiDX9Renderer* renderer);
    NiDX9Renderer* GetD3DRenderer() const { return m_pkD3DRenderer; }
    IDirect3DDevice9* GetD3DDevice() const { return m_pkD3DDevice; }
    NiDX9RenderStateManager* GetD3DRenderState() const { return m_pkD3DRenderState; }

    // --- the operations added here, in their fixed order (defaults: nothing, null, false) ---
    virtual NiShaderDeclaration* GetVertexDeclaration() const;
    virtual void SetVertexDeclaration(NiShaderDeclaration* declaration);
    virtual void HandleLostDevice();   // hooks for shaders that own device objects of their own
    virtual void HandleResetDevice();
    // Before a device reset (or loss): Direct3D objects go, the shader counts as uninitialised.
    virtual void ReleaseDeviceResources();
    // After the reset: rebuilt, initialised again (only while bound to a renderer).
    virtual void RecreateDeviceResources();
    virtual bool AllPassesHaveVertexPrograms();
    virtual bool AnyPassHasVertexProgram();
    virtual bool AllPassesHavePixelPrograms();
    virtual bool AnyPassHasPixelProgram();
    // The shader is also the registry's default implementation of its name.
    virtual bool IsDefaultImplementation() const { return m_bDefaultImplementation; }
    virtual void SetDefaultImplementation(bool isDefault) { m_bDefaultImplementation = isDefault; }

protected:
    NiD3DShaderInterface() = default;

private:
    IDirect3DDevice9* m_pkD3DDevice = nullptr;  // counted
    NiDX9Renderer* m_pkD3DRenderer = nullptr;
    NiDX9RenderStateManager* m_pkD3DRenderState = nullptr;
    bool m_bDefaultImplementation = false;
};

using NiD3DShaderInterfacePtr = NiPointer<NiD3DShaderInterface>;
