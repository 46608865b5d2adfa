#pragma once
// Which shaders and shader-resource views are bound to the vertex, geometry and pixel stages, kept
// beside the Direct3D 10 device every change is forwarded to. The cache holds one reference on each
// bound view and shader (and on the device); a replaced or cleared one is released.
//
// Set*ShaderResources (first slot, count, views): ignored for a first slot of 16 or more or null
// views; the count is cut to 16 - first; the device receives (first, cut count, views), then each
// cached slot that differs takes the new view. Clear*ShaderResources releases the 16 cached views
// and binds 16 null views from slot 0. Set*Shader always hands the shader to the device (the same one
// again too); Clear*Shader releases the cached one and binds null. Main (rendering) thread only.

#include <d3d10.h>

#include <cstdint>

class NiD3D10DeviceState {
public:
    static constexpr uint32_t VIEW_COUNT = 16;

    explicit NiD3D10DeviceState(ID3D10Device* device);
    ~NiD3D10DeviceState();  // releases every cached view and shader and the device
    NiD3D10DeviceState(const NiD3D10DeviceState&) = delete;
    NiD3D10DeviceState& operator=(const NiD3D10DeviceState&) = delete;

    void VSSetShaderResources(uint32_t first, uint32_t count, ID3D10ShaderResourceView* const* views);
    void GSSetShaderResources(uint32_t first, uint32_t count, ID3D10ShaderResourceView* const* views);
    void PSSetShaderResources(uint32_t first, uint32_t count, ID3D10ShaderResourceView* const* views);
    void VSClearShaderResources();
    void GSClearShaderResources();
    void PSClearShaderResources();

    void VSSetShader(ID3D10VertexShader* shader);
    void GSSetShader(ID3D10GeometryShader* shader);
    void PSSetShader(ID3D10PixelShader* shader);
    void VSClearShader();
    void GSClearShader();
    void PSClearShader();

    // The cached view of a stage's slot (null beyond 15), and the cached shaders.
    ID3D10ShaderResourceView* GetVSShaderResource(uint32_t slot) const;
    ID3D10ShaderResourceView* GetGSShaderResource(uint32_t slot) const;
    ID3D10ShaderResourceView* GetPSShaderResource(uint32_t slot) const;
    ID3D10VertexShader* GetVertexShader() const { return m_pkVertexShader; }
    ID3D10GeometryShader* GetGeometryShader() const { return m_pkGeometryShader; }
    ID3D10PixelShader* GetPixelShader() const { return m_pkPixelShader; }

private:
    enum Stage : uint32_t { VERTEX, GEOMETRY, PIXEL, STAGE_COUNT };

    void SetShaderResources(Stage stage, uint32_t first, uint32_t count, ID3D10ShaderResourceView* const* views);
    void ClearShaderResources(Stage stage);
    void BindShaderResources(Stage stage, uint32_t first, uint32_t count, ID3D10ShaderResourceView* const* views);
    ID3D10ShaderResourceView* GetShaderResource(Stage stage, uint32_t slot) const;

    ID3D10Device* m_pkDevice;
    ID3D10ShaderResourceView* m_apkViews[STAGE_COUNT][VIEW_COUNT] = {};
    ID3D10VertexShader* m_pkVertexShader = nullptr;
    ID3D10GeometryShader* m_pkGeometryShader = nullptr;
    ID3D10PixelShader* m_pkPixelShader = nullptr;
};
