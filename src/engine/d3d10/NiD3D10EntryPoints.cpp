/*
 * Routes a few Direct3D 10 library calls through one process-wide table of function pointers
 * guarded by a critical section. Each wrapper has Resolve fetch its slot, cast to the right
 * signature, and calls it after the lock is released. The module handle and the slots are set
 * separately, and Resolve needs both: a filled slot is ignored while the handle is null. Because
 * the lock does not cover the call itself, Unload must not run while a wrapper is inside the
 * module.
 */
#include "engine/d3d10/NiD3D10EntryPoints.h"

#include "engine/system/NiCriticalSection.h"

#include <windows.h>

namespace {

struct Table {
    NiCriticalSection m_kLock;
    HMODULE m_hModule = nullptr;
    FARPROC m_apfnSlots[NiD3D10EntryPoints::SLOT_COUNT] = {};
};

// The local static is built on first use, so the table and its lock exist even for a caller that
// runs during static initialisation.
Table& Entries()
{
    static Table table;
    return table;
}

// The slot's function as `Function`, or null while the module is not loaded.
template <class Function>
Function Resolve(unsigned int slot)
{
    Table& table = Entries();
    NiCriticalSectionLock lock(table.m_kLock);
    if (!table.m_hModule) {
        return nullptr;
    }
    // Slot numbers start at 1, so slot 16 reads index 15. The range is not checked here; pass only
    // the Slot constants.
    return reinterpret_cast<Function>(reinterpret_cast<void*>(table.m_apfnSlots[slot - 1]));
}

using CreateBlobFunction = HRESULT(WINAPI*)(SIZE_T, ID3D10Blob**);
using CompileShaderFunction = HRESULT(WINAPI*)(LPCSTR, SIZE_T, LPCSTR, const D3D10_SHADER_MACRO*, ID3D10Include*,
                                               LPCSTR, LPCSTR, UINT, ID3D10Blob**, ID3D10Blob**);
using ProfileFunction = LPCSTR(WINAPI*)(ID3D10Device*);
using ReflectShaderFunction = HRESULT(WINAPI*)(const void*, SIZE_T, ID3D10ShaderReflection**);

LPCSTR Profile(unsigned int slot, ID3D10Device* device)
{
    auto function = Resolve<ProfileFunction>(slot);
    return function ? function(device) : nullptr;
}

} // namespace

HMODULE NiD3D10EntryPoints::GetModule()
{
    Table& table = Entries();
    NiCriticalSectionLock lock(table.m_kLock);
    return table.m_hModule;
}

// Stores the handle and nothing else: an earlier handle is not freed and the slots stay, so call
// Unload before replacing a module. Unload later frees the handle given here.
void NiD3D10EntryPoints::SetModule(HMODULE module)
{
    Table& table = Entries();
    NiCriticalSectionLock lock(table.m_kLock);
    table.m_hModule = module;
}

FARPROC NiD3D10EntryPoints::GetSlot(unsigned int slot)
{
    // Slot 0 would wrap to a huge index; slot 26 maps to the last index, 25.
    if (slot < 1 || slot > SLOT_COUNT) {
        return nullptr;
    }
    Table& table = Entries();
    NiCriticalSectionLock lock(table.m_kLock);
    return table.m_apfnSlots[slot - 1];
}

void NiD3D10EntryPoints::SetSlot(unsigned int slot, FARPROC function)
{
    if (slot < 1 || slot > SLOT_COUNT) {
        return;
    }
    Table& table = Entries();
    NiCriticalSectionLock lock(table.m_kLock);
    table.m_apfnSlots[slot - 1] = function;
}

bool NiD3D10EntryPoints::Unload()
{
    Table& table = Entries();
    NiCriticalSectionLock lock(table.m_kLock);
    // The slots are cleared only along with a loaded module, since their pointers would dangle
    // after FreeLibrary. Slots filled while the handle is null are kept.
    if (table.m_hModule) {
        FreeLibrary(table.m_hModule);
        table.m_hModule = nullptr;
        for (FARPROC& slot : table.m_apfnSlots) {
            slot = nullptr;
        }
    }
    return true;
}

uint32_t NiD3D10EntryPoints::GetLockOwner()
{
    // Read without entering the lock, because entering would make the caller the owner and change
    // the answer.
    return Entries().m_kLock.GetOwningThreadId();
}

uint32_t NiD3D10EntryPoints::GetLockCount()
{
    return Entries().m_kLock.GetLockCount();
}

HRESULT NiD3D10EntryPoints::CreateBlob(SIZE_T bytes, ID3D10Blob** blob)
{
    auto function = Resolve<CreateBlobFunction>(SLOT_CREATE_BLOB);
    // When the slot cannot be resolved, *blob is not written, so callers should set it to null
    // beforehand.
    return function ? function(bytes, blob) : E_INVALIDARG;
}

HRESULT NiD3D10EntryPoints::CompileShader(LPCSTR source, SIZE_T length, LPCSTR fileName,
                                          const D3D10_SHADER_MACRO* defines, ID3D10Include* include,
                                          LPCSTR entryPoint, LPCSTR profile, UINT flags, ID3D10Blob** code,
                                          ID3D10Blob** errors)
{
    auto function = Resolve<CompileShaderFunction>(SLOT_COMPILE_SHADER);
    // Neither output blob is written on this E_INVALIDARG, so there is no compiler message to
    // read.
    return function ? function(source, length, fileName, defines, include, entryPoint, profile, flags, code, errors)
                    : E_INVALIDARG;
}

LPCSTR NiD3D10EntryPoints::GetGeometryShaderProfile(ID3D10Device* device)
{
    return Profile(SLOT_GEOMETRY_SHADER_PROFILE, device);
}

LPCSTR NiD3D10EntryPoints::GetPixelShaderProfile(ID3D10Device* device)
{
    return Profile(SLOT_PIXEL_SHADER_PROFILE, device);
}

LPCSTR NiD3D10EntryPoints::GetVertexShaderProfile(ID3D10Device* device)
{
    return Profile(SLOT_VERTEX_SHADER_PROFILE, device);
}

HRESULT NiD3D10EntryPoints::ReflectShader(const void* code, SIZE_T length, ID3D10ShaderReflection** reflection)
{
    auto function = Resolve<ReflectShaderFunction>(SLOT_REFLECT_SHADER);
    return function ? function(code, length, reflection) : E_INVALIDARG;
}
