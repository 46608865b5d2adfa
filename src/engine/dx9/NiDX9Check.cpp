/*
 * Turns Direct3D results into debugger output. NiDX9Check lets success through silently and sends
 * a failure to NiDX9Trace with the name GetD3DErrorName finds in a fixed table. The code keeps no
 * changing state, so the calls need no order.
 */
#include "engine/dx9/NiDX9Check.h"

#include "engine/main/object/NiObjectNET.h"

#include <cstdarg>
#include <cstdio>
#include <iterator>

namespace {

struct ErrorName {
    HRESULT m_eResult;
    const char* m_pcName;
};

// The # operator takes the argument unexpanded, so the text is the constant's name and not the
// expression behind its macro.
#define NI_DX9_ERROR(result) {result, #result}

constexpr ErrorName kErrorNames[] = {
    NI_DX9_ERROR(E_FAIL),
    NI_DX9_ERROR(E_OUTOFMEMORY),
    NI_DX9_ERROR(E_INVALIDARG),
    NI_DX9_ERROR(D3DERR_OUTOFVIDEOMEMORY),
    NI_DX9_ERROR(D3DERR_WRONGTEXTUREFORMAT),
    NI_DX9_ERROR(D3DERR_UNSUPPORTEDCOLOROPERATION),
    NI_DX9_ERROR(D3DERR_UNSUPPORTEDCOLORARG),
    NI_DX9_ERROR(D3DERR_UNSUPPORTEDALPHAOPERATION),
    NI_DX9_ERROR(D3DERR_UNSUPPORTEDALPHAARG),
    NI_DX9_ERROR(D3DERR_TOOMANYOPERATIONS),
    NI_DX9_ERROR(D3DERR_CONFLICTINGTEXTUREFILTER),
    NI_DX9_ERROR(D3DERR_UNSUPPORTEDFACTORVALUE),
    NI_DX9_ERROR(D3DERR_CONFLICTINGRENDERSTATE),
    NI_DX9_ERROR(D3DERR_UNSUPPORTEDTEXTUREFILTER),
    NI_DX9_ERROR(D3DERR_CONFLICTINGTEXTUREPALETTE),
    NI_DX9_ERROR(D3DERR_DRIVERINTERNALERROR),
    NI_DX9_ERROR(D3DERR_NOTFOUND),
    NI_DX9_ERROR(D3DERR_MOREDATA),
    NI_DX9_ERROR(D3DERR_DEVICELOST),
    NI_DX9_ERROR(D3DERR_DEVICENOTRESET),
    NI_DX9_ERROR(D3DERR_NOTAVAILABLE),
    NI_DX9_ERROR(D3DERR_INVALIDDEVICE),
    NI_DX9_ERROR(D3DERR_INVALIDCALL),
};
static_assert(std::size(kErrorNames) == 23);

#undef NI_DX9_ERROR

} // namespace

const char* GetD3DErrorName(HRESULT result)
{
    for (const ErrorName& entry : kErrorNames) {
        if (entry.m_eResult == result) {
            return entry.m_pcName;
        }
    }
    return "UNKNOWN!";
}

void NiDX9Trace(const char* format, ...)
{
    char text[1024];
    va_list arguments;
    va_start(arguments, format);
    // Longer text is cut and still gets its terminating zero, so the debugger receives a complete
    // string.
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    OutputDebugStringA(text);
}

bool NiDX9Check(HRESULT result, const char* call)
{
    // SUCCEEDED accepts every non-negative result, so success codes other than D3D_OK pass too.
    if (SUCCEEDED(result)) {
        return true;
    }
    NiDX9Trace("NiDX9Renderer> %s failed: %s\n", call, GetD3DErrorName(result));
    return false;
}

const char* NiDX9TraceName(const NiObjectNET* object)
{
    const char* name = object ? static_cast<const char*>(object->GetName()) : nullptr;
    // The name is meant for a %s argument, which must not be a null pointer.
    return name ? name : "";
}
