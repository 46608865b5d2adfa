#include "support/d3d9/StandaloneObjects.h"

namespace test {

namespace {
constexpr DWORD kEndToken = 0x0000FFFF;
constexpr size_t kMaxTokens = 1 << 20;  // a runaway guard for code without an end token
} // namespace

std::vector<DWORD> CopyShaderCode(const DWORD* code)
{
    std::vector<DWORD> copy;
    if (!code) {
        return copy;
    }
    for (size_t i = 0; i < kMaxTokens; ++i) {
        copy.push_back(code[i]);
        if (code[i] == kEndToken) {
            break;
        }
    }
    return copy;
}

StandaloneDeclaration::StandaloneDeclaration(IDirect3DDevice9* device, const D3DVERTEXELEMENT9* elements)
    : StandaloneChild<IDirect3DVertexDeclaration9>(device)
{
    for (size_t i = 0; elements && i < MAXD3DDECLLENGTH + 1; ++i) {
        m_elements.push_back(elements[i]);
        if (elements[i].Stream == 0xFF) {
            break;
        }
    }
}

HRESULT StandaloneDeclaration::GetDeclaration(D3DVERTEXELEMENT9* elements, UINT* count)
{
    if (!count) {
        return D3DERR_INVALIDCALL;
    }
    const UINT total = static_cast<UINT>(m_elements.size());
    if (elements) {
        std::memcpy(elements, m_elements.data(), total * sizeof(D3DVERTEXELEMENT9));
    }
    *count = total;
    return D3D_OK;
}

} // namespace test
