#pragma once
// The runtime's blob and compile entry points answered by the test, for one test's lifetime: a blob
// holds zeros, a compile answers the source as its code and records its profile and flags. Any
// loaded module stands in for the runtime; the table is emptied again at the end.

#include "engine/d3d10/NiD3D10EntryPoints.h"
#include "support/d3d10/FakeD3D10Resources.h"

#include <windows.h>

#include <string>

namespace test {

class ScriptedRuntime {
public:
    ScriptedRuntime()
    {
        s_iCompiles = 0;
        s_kProfile.clear();
        s_uiFlags = 0;
        NiD3D10EntryPoints::SetModule(LoadLibraryA("kernel32.dll"));
        NiD3D10EntryPoints::SetSlot(NiD3D10EntryPoints::SLOT_CREATE_BLOB,
                                    reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&CreateBlob)));
        NiD3D10EntryPoints::SetSlot(NiD3D10EntryPoints::SLOT_COMPILE_SHADER,
                                    reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&Compile)));
    }
    ~ScriptedRuntime() { NiD3D10EntryPoints::Unload(); }
    ScriptedRuntime(const ScriptedRuntime&) = delete;
    ScriptedRuntime& operator=(const ScriptedRuntime&) = delete;

    static int Compiles() { return s_iCompiles; }
    static const std::string& LastProfile() { return s_kProfile; }  // "" for a null profile
    static UINT LastFlags() { return s_uiFlags; }

private:
    static HRESULT WINAPI CreateBlob(SIZE_T bytes, ID3D10Blob** blob)
    {
        *blob = new FakeD3D10Blob(bytes);
        return S_OK;
    }
    static HRESULT WINAPI Compile(LPCSTR source, SIZE_T length, LPCSTR, const D3D10_SHADER_MACRO*, ID3D10Include*,
                                  LPCSTR, LPCSTR profile, UINT flags, ID3D10Blob** code, ID3D10Blob** errors)
    {
        ++s_iCompiles;
        s_kProfile = profile ? profile : "";
        s_uiFlags = flags;
        *code = new FakeD3D10Blob(std::string(source, length));
        if (errors) {
            *errors = nullptr;
        }
        return S_OK;
    }
    static inline int s_iCompiles = 0;
    static inline std::string s_kProfile;
    static inline UINT s_uiFlags = 0;
};

} // namespace test
