#pragma once
// How the renderer talks to Direct3D 9 about failures: every device or Direct3D call whose result
// matters goes through NiDX9Check (or NI_D3D_CHECK), which traces a failure with the call and the
// result's published name; every COM reference the renderer drops goes through NiDX9Release, and
// where the remaining count is known (the device at shutdown) NiDX9ReleaseExpecting traces a
// different count, which means a reference leaked somewhere.
//
// Traces go to the debugger output only (OutputDebugStringA): nothing in the program reads them,
// and no result depends on them.

#include <d3d9.h>

#include <cstdint>

// The symbolic name of a Direct3D 9 result ("D3DERR_DEVICELOST"), for the 23 results the renderer
// names in its traces; "UNKNOWN!" for every other value.
const char* GetD3DErrorName(HRESULT result);

// Formats a trace line (printf rules, at most 1023 characters) and hands it to the debugger output.
void NiDX9Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));

class NiObjectNET;
// An object's name for a trace line: "" for no object or no name.
const char* NiDX9TraceName(const NiObjectNET* object);

// True when `result` succeeded; otherwise traces "<call> failed: <name>" and returns false.
bool NiDX9Check(HRESULT result, const char* call);
#define NI_D3D_CHECK(call) NiDX9Check((call), #call)

// Releases the reference held in `object` (when any) and clears the pointer. Returns the count left.
template <class T>
ULONG NiDX9Release(T*& object)
{
    if (!object) {
        return 0;
    }
    T* released = object;
    object = nullptr;
    return released->Release();
}

// NiDX9Release, tracing when the count left is not `expected`.
template <class T>
void NiDX9ReleaseExpecting(T*& object, ULONG expected, const char* what)
{
    if (!object) {
        return;
    }
    const ULONG left = NiDX9Release(object);
    if (left != expected) {
        NiDX9Trace("NiDX9Renderer> %s still has %lu references after its release (expected %lu)\n", what,
                   static_cast<unsigned long>(left), static_cast<unsigned long>(expected));
    }
}

// Stores `object` in `slot` with a reference of its own, releasing what `slot` held.
template <class T>
void NiDX9Assign(T*& slot, T* object)
{
    if (object) {
        object->AddRef();
    }
    NiDX9Release(slot);
    slot = object;
}
