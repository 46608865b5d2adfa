/*
 * Builds one NiDX9AdapterInfo for each adapter Direct3D reports, in adapter order, and owns them
 * through raw pointers. Destroy frees them, from the destructor and at the start of Create.
 */
#include "engine/dx9/NiDX9SystemInfo.h"

#include "engine/dx9/NiDX9AdapterInfo.h"

NiDX9SystemInfo::~NiDX9SystemInfo()
{
    Destroy();
}

bool NiDX9SystemInfo::Create(IDirect3D9* d3d, const D3DFORMAT* candidates, uint32_t candidateCount)
{
    Destroy();
    // By now the old descriptions are gone, even though the call fails.
    if (!d3d) {
        return false;
    }
    const UINT count = d3d->GetAdapterCount();
    m_kAdapters.SetSize(count);
    for (UINT adapter = 0; adapter < count; ++adapter) {
        auto* info = new NiDX9AdapterInfo(adapter);
        info->Build(d3d, candidates, candidateCount);
        m_kAdapters.SetAt(adapter, info);
    }
    return true;
}

void NiDX9SystemInfo::Destroy()
{
    for (uint32_t i = 0; i < m_kAdapters.GetSize(); ++i) {
        delete m_kAdapters.GetAt(i);
    }
    m_kAdapters.RemoveAll();
    m_kAdapters.SetSize(0);
}

const NiDX9AdapterInfo* NiDX9SystemInfo::GetAdapter(uint32_t adapter) const
{
    // Before Create the size is 0, so index 0 already gives null.
    return adapter < m_kAdapters.GetSize() ? m_kAdapters.GetAt(adapter) : nullptr;
}
