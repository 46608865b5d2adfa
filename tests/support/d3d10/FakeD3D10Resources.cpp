/*
 * Backs the recording device's buffers with ordinary memory of ByteWidth bytes.
 */
#include "support/d3d10/FakeD3D10Resources.h"

namespace test {

FakeD3D10Buffer::FakeD3D10Buffer(const D3D10_BUFFER_DESC& desc, const D3D10_SUBRESOURCE_DATA* initialData)
    : m_kDesc(desc), m_kBytes(desc.ByteWidth, 0)
{
    if (initialData && initialData->pSysMem) {
        const auto* bytes = static_cast<const uint8_t*>(initialData->pSysMem);
        // pSysMem must hold at least ByteWidth bytes, as no other length is known.
        m_kBytes.assign(bytes, bytes + desc.ByteWidth);
    }
}

HRESULT STDMETHODCALLTYPE FakeD3D10Buffer::Map(D3D10_MAP type, UINT, void** data)
{
    // Noted before the failure check, so refused maps are listed too.
    m_kMaps.push_back(type);
    if (m_bFailMap) {
        *data = nullptr;
        return E_FAIL;
    }
    *data = m_kBytes.data();
    return S_OK;
}

} // namespace test
