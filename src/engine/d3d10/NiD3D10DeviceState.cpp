/*
 * Mirrors the shaders and resource views bound to three Direct3D 10 stages, so they can be read
 * back without asking the device. The public VS, GS and PS methods pick a stage and go through the
 * shared private helpers, and BindShaderResources alone chooses the device call for views.
 * References on cached views and shaders are taken by Cache and given up by ReleaseCom. With a
 * null device the mirror is still updated and only the forwarding is skipped.
 */
#include "engine/d3d10/NiD3D10DeviceState.h"

namespace {

template <class T>
void ReleaseCom(T*& object)
{
    if (object) {
        object->Release();
        object = nullptr;
    }
}

// Makes `cached` hold `object` with one reference of its own.
template <class T>
void Cache(T*& cached, T* object)
{
    // Without this test, setting the same object again would release it before AddRef, and it
    // could be destroyed in between if the cache held the last reference.
    if (cached == object) {
        return;
    }
    ReleaseCom(cached);
    cached = object;
    if (cached) {
        cached->AddRef();
    }
}

} // namespace

NiD3D10DeviceState::NiD3D10DeviceState(ID3D10Device* device) : m_pkDevice(device)
{
    if (m_pkDevice) {
        m_pkDevice->AddRef();
    }
}

NiD3D10DeviceState::~NiD3D10DeviceState()
{
    // Only the cache's references go here; the device's own bindings are left as they are.
    for (auto& stage : m_apkViews) {
        for (ID3D10ShaderResourceView*& view : stage) {
            ReleaseCom(view);
        }
    }
    ReleaseCom(m_pkVertexShader);
    ReleaseCom(m_pkGeometryShader);
    ReleaseCom(m_pkPixelShader);
    // Released last, so the device is still referenced while its views and shaders go.
    ReleaseCom(m_pkDevice);
}

void NiD3D10DeviceState::BindShaderResources(Stage stage, uint32_t first, uint32_t count,
                                             ID3D10ShaderResourceView* const* views)
{
    if (!m_pkDevice) {
        return;
    }
    switch (stage) {
    case VERTEX:
        m_pkDevice->VSSetShaderResources(first, count, views);
        break;
    case GEOMETRY:
        m_pkDevice->GSSetShaderResources(first, count, views);
        break;
    default:
        m_pkDevice->PSSetShaderResources(first, count, views);
        break;
    }
}

void NiD3D10DeviceState::SetShaderResources(Stage stage, uint32_t first, uint32_t count,
                                            ID3D10ShaderResourceView* const* views)
{
    // This check must precede the subtraction below, which would wrap for a first slot above 16.
    if (first >= VIEW_COUNT || !views) {
        return;
    }
    // With first 14 and count 5 the count becomes 2, so only slots 14 and 15 are written.
    if (count > VIEW_COUNT - first) {
        count = VIEW_COUNT - first;
    }
    BindShaderResources(stage, first, count, views);
    for (uint32_t i = 0; i < count; ++i) {
        // A null entry in the caller's array empties that slot of the cache.
        Cache(m_apkViews[stage][first + i], views[i]);
    }
}

void NiD3D10DeviceState::ClearShaderResources(Stage stage)
{
    // Iterates by reference so that ReleaseCom nulls the array entry itself and not a copy.
    for (ID3D10ShaderResourceView*& view : m_apkViews[stage]) {
        ReleaseCom(view);
    }
    ID3D10ShaderResourceView* const none[VIEW_COUNT] = {};
    BindShaderResources(stage, 0, VIEW_COUNT, none);
}

ID3D10ShaderResourceView* NiD3D10DeviceState::GetShaderResource(Stage stage, uint32_t slot) const
{
    // The pointer is returned without a reference of its own; a caller that keeps it past the next
    // change to the slot must call AddRef.
    return slot < VIEW_COUNT ? m_apkViews[stage][slot] : nullptr;
}

void NiD3D10DeviceState::VSSetShaderResources(uint32_t first, uint32_t count, ID3D10ShaderResourceView* const* views)
{
    SetShaderResources(VERTEX, first, count, views);
}

void NiD3D10DeviceState::GSSetShaderResources(uint32_t first, uint32_t count, ID3D10ShaderResourceView* const* views)
{
    SetShaderResources(GEOMETRY, first, count, views);
}

void NiD3D10DeviceState::PSSetShaderResources(uint32_t first, uint32_t count, ID3D10ShaderResourceView* const* views)
{
    SetShaderResources(PIXEL, first, count, views);
}

void NiD3D10DeviceState::VSClearShaderResources()
{
    ClearShaderResources(VERTEX);
}

void NiD3D10DeviceState::GSClearShaderResources()
{
    ClearShaderResources(GEOMETRY);
}

void NiD3D10DeviceState::PSClearShaderResources()
{
    ClearShaderResources(PIXEL);
}

ID3D10ShaderResourceView* NiD3D10DeviceState::GetVSShaderResource(uint32_t slot) const
{
    return GetShaderResource(VERTEX, slot);
}

ID3D10ShaderResourceView* NiD3D10DeviceState::GetGSShaderResource(uint32_t slot) const
{
    return GetShaderResource(GEOMETRY, slot);
}

ID3D10ShaderResourceView* NiD3D10DeviceState::GetPSShaderResource(uint32_t slot) const
{
    return GetShaderResource(PIXEL, slot);
}

void NiD3D10DeviceState::VSSetShader(ID3D10VertexShader* shader)
{
    Cache(m_pkVertexShader, shader);
    if (m_pkDevice) {
        m_pkDevice->VSSetShader(shader);
    }
}

void NiD3D10DeviceState::GSSetShader(ID3D10GeometryShader* shader)
{
    Cache(m_pkGeometryShader, shader);
    if (m_pkDevice) {
        m_pkDevice->GSSetShader(shader);
    }
}

void NiD3D10DeviceState::PSSetShader(ID3D10PixelShader* shader)
{
    Cache(m_pkPixelShader, shader);
    if (m_pkDevice) {
        m_pkDevice->PSSetShader(shader);
    }
}

void NiD3D10DeviceState::VSClearShader()
{
    // Passing null through the setter makes Cache release the old shader and store null.
    VSSetShader(nullptr);
}

void NiD3D10DeviceState::GSClearShader()
{
    GSSetShader(nullptr);
}

void NiD3D10DeviceState::PSClearShader()
{
    PSSetShader(nullptr);
}
