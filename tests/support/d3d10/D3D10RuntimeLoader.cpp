/*
 * Fills the engine's entry-point table from the platform's d3d10.dll and empties it again at the
 * end of the loader's life. The constructor sets the module first and then one slot per wrapped
 * function; MakeDevice looks up its own function through that module. One string carries every
 * failure, and Loaded() is simply that string being empty.
 */
#include "support/d3d10/D3D10RuntimeLoader.h"

#include "engine/d3d10/NiD3D10EntryPoints.h"

#include <windows.h>

#include <cstdio>

namespace test {

namespace {

struct SlotName {
    unsigned int slot;
    const char* name;
};

// The runtime functions of the slots that have wrappers.
constexpr SlotName kSlots[] = {
    {NiD3D10EntryPoints::SLOT_CREATE_BLOB, "D3D10CreateBlob"},
    {NiD3D10EntryPoints::SLOT_COMPILE_SHADER, "D3D10CompileShader"},
    {NiD3D10EntryPoints::SLOT_GEOMETRY_SHADER_PROFILE, "D3D10GetGeometryShaderProfile"},
    {NiD3D10EntryPoints::SLOT_PIXEL_SHADER_PROFILE, "D3D10GetPixelShaderProfile"},
    {NiD3D10EntryPoints::SLOT_VERTEX_SHADER_PROFILE, "D3D10GetVertexShaderProfile"},
    {NiD3D10EntryPoints::SLOT_REFLECT_SHADER, "D3D10ReflectShader"},
};

} // namespace

D3D10RuntimeLoader::D3D10RuntimeLoader()
{
    HMODULE module = LoadLibraryA("d3d10.dll");
    if (!module) {
        m_reason = "d3d10.dll cannot be loaded on this platform";
        return;
    }
    NiD3D10EntryPoints::SetModule(module);
    // A missing function doesn't end the loop: its slot is set to null, the others are still
    // filled, and the reason names the last one missing.
    for (const SlotName& entry : kSlots) {
        FARPROC function = GetProcAddress(module, entry.name);
        if (!function) {
            m_reason = std::string("d3d10.dll has no ") + entry.name;
        }
        NiD3D10EntryPoints::SetSlot(entry.slot, function);
    }
}

// A failure in here also makes Loaded() false from then on, because both share m_reason.
ID3D10Device* D3D10RuntimeLoader::MakeDevice()
{
    if (!Loaded()) {
        return nullptr;
    }
    using CreateDevice = HRESULT(WINAPI*)(IDXGIAdapter*, D3D10_DRIVER_TYPE, HMODULE, UINT, UINT, ID3D10Device**);
    // The step through void (*)() keeps GCC from warning about a cast between unlike function
    // types.
    auto create = reinterpret_cast<CreateDevice>(
        reinterpret_cast<void (*)()>(GetProcAddress(NiD3D10EntryPoints::GetModule(), "D3D10CreateDevice")));
    if (!create) {
        m_reason = "d3d10.dll has no D3D10CreateDevice";
        return nullptr;
    }
    ID3D10Device* device = nullptr;
    const HRESULT result = create(nullptr, D3D10_DRIVER_TYPE_HARDWARE, nullptr, 0, D3D10_SDK_VERSION, &device);
    if (FAILED(result) || !device) {
        char text[96];
        // E_FAIL, for example, reads as 0x80004005.
        std::snprintf(text, sizeof text, "D3D10CreateDevice (hardware driver) failed with 0x%08lX",
                      static_cast<unsigned long>(result));
        m_reason = text;
        return nullptr;
    }
    return device;
}

// Runs after a failed load too, when SetModule was never called.
D3D10RuntimeLoader::~D3D10RuntimeLoader()
{
    NiD3D10EntryPoints::Unload();
}

} // namespace test
