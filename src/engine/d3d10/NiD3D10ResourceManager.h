#pragma once
// Creates the Direct3D 10 resources of the renderer. Holds one reference on the device.
// Rendering thread only.

#include <d3d10.h>

#include <cstdint>

class NiD3D10ResourceManager {
public:
    explicit NiD3D10ResourceManager(ID3D10Device* device);
    ~NiD3D10ResourceManager();
    NiD3D10ResourceManager(const NiD3D10ResourceManager&) = delete;
    NiD3D10ResourceManager& operator=(const NiD3D10ResourceManager&) = delete;

    ID3D10Device* GetDevice() const { return m_pkDevice; }

    // A new buffer (one reference, the caller's) or null. A failing device call reports error 8
    // with its HRESULT; a success without a buffer reports error 8 too.
    ID3D10Buffer* CreateBuffer(uint32_t size, uint32_t bindFlags, D3D10_USAGE usage, uint32_t cpuFlags,
                               uint32_t miscFlags, const D3D10_SUBRESOURCE_DATA* initialData);

private:
    ID3D10Device* m_pkDevice;
};
