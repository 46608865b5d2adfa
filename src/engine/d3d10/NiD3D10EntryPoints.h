#pragma once
// The Direct3D 10 runtime's entry points: the module handle, 26 slots (numbered from 1) and a lock.
// The client never loads the runtime, so the handle stays null and every wrapper answers as for an
// unloaded module: E_INVALIDARG (0x80070057) for the HRESULT wrappers, null for the profile
// wrappers. Only a test loader fills the table (SetModule, SetSlot); Unload frees the module and
// clears every slot. A loaded module whose slot is empty answers the same as an unloaded one.
// The wrappers pass their arguments unchanged to the slot and return its result.

#include <d3d10.h>
#include <d3d10shader.h>

#include <cstdint>

class NiD3D10EntryPoints {
public:
    static constexpr unsigned int SLOT_COUNT = 26;
    // The slots that have callers (the others are free for the runtime functions a loader chooses).
    enum Slot : unsigned int {
        SLOT_CREATE_BLOB = 1,
        SLOT_COMPILE_SHADER = 16,
        SLOT_GEOMETRY_SHADER_PROFILE = 18,
        SLOT_PIXEL_SHADER_PROFILE = 19,
        SLOT_VERTEX_SHADER_PROFILE = 20,
        SLOT_REFLECT_SHADER = 22,
    };

    static HMODULE GetModule();
    static void SetModule(HMODULE module);
    // Null for slot numbers outside 1-26.
    static FARPROC GetSlot(unsigned int slot);
    static void SetSlot(unsigned int slot, FARPROC function);
    // Frees the module (when one is loaded) and clears every slot; true.
    static bool Unload();

    // The lock's owner thread id (0 when free) and recursion count.
    static uint32_t GetLockOwner();
    static uint32_t GetLockCount();

    static HRESULT CreateBlob(SIZE_T bytes, ID3D10Blob** blob);
    static HRESULT CompileShader(LPCSTR source, SIZE_T length, LPCSTR fileName, const D3D10_SHADER_MACRO* defines,
                                 ID3D10Include* include, LPCSTR entryPoint, LPCSTR profile, UINT flags,
                                 ID3D10Blob** code, ID3D10Blob** errors);
    static LPCSTR GetGeometryShaderProfile(ID3D10Device* device);
    static LPCSTR GetPixelShaderProfile(ID3D10Device* device);
    static LPCSTR GetVertexShaderProfile(ID3D10Device* device);
    static HRESULT ReflectShader(const void* code, SIZE_T length, ID3D10ShaderReflection** reflection);
};
