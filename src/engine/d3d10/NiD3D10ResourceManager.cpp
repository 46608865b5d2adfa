/*
 * Makes Direct3D 10 buffers and reports the ones the device does not deliver. The reference taken
 * on construction and released on destruction keeps the device alive as long as this object. A
 * null device is accepted: CreateBuffer then returns null without a report.
 */
#include "engine/d3d10/NiD3D10ResourceManager.h"

#include "engine/d3d10/NiD3D10Error.h"

NiD3D10ResourceManager::NiD3D10ResourceManager(ID3D10Device* device) : m_pkDevice(device)
{
    if (m_pkDevice) {
        m_pkDevice->AddRef();
    }
}

NiD3D10ResourceManager::~NiD3D10ResourceManager()
{
    if (m_pkDevice) {
        m_pkDevice->Release();
    }
}

ID3D10Buffer* NiD3D10ResourceManager::CreateBuffer(uint32_t size, uint32_t bindFlags, D3D10_USAGE usage,
                                                   uint32_t cpuFlags, uint32_t miscFlags,
                                                   const D3D10_SUBRESOURCE_DATA* initialData)
{
    if (!m_pkDevice) {
        return nullptr;
    }
    D3D10_BUFFER_DESC desc = {};
    desc.ByteWidth = size;
    desc.Usage = usage;
    desc.BindFlags = bindFlags;
    desc.CPUAccessFlags = cpuFlags;
    desc.MiscFlags = miscFlags;
    ID3D10Buffer* buffer = nullptr;
    const HRESULT result = m_pkDevice->CreateBuffer(&desc, initialData, &buffer);
    if (SUCCEEDED(result) && buffer) {
        return buffer;
    }
    if (FAILED(result)) {
        NiD3D10Error::ReportError(NiD3D10Error::CREATE_BUFFER, "Error HRESULT = 0x%08X.",
                                  static_cast<unsigned int>(result));
    } else {
        NiD3D10Error::ReportError(NiD3D10Error::CREATE_BUFFER, "No error message from D3D10, but buffer is NULL.");
    }
    // Reached with a buffer only if the call failed yet set the pointer; its reference would leak,
    // as the caller gets null.
    if (buffer) {
        buffer->Release();
    }
    return nullptr;
}
