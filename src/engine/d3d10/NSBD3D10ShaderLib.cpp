/*
 * Loads folders of binary shaders into a library and builds Direct3D 10 shaders from them by name.
 * Loading goes through the shared NSB folder loaders, while building waits until GetShader finds
 * the description and asks it for an implementation. The creator function ties a loaded library to
 * its renderer.
 */
#include "engine/d3d10/NSBD3D10ShaderLib.h"

#include "engine/d3d10/NiD3D10BinaryShader.h"
#include "engine/d3d10/NiD3D10Renderer.h"

NSBD3D10ShaderLib::NSBD3D10ShaderLib() : NSBShaderLib(true)
{
}

NSBD3D10ShaderLib* NSBD3D10ShaderLib::Create(int directoryCount, const char* const* directories, bool recurse)
{
    return static_cast<NSBD3D10ShaderLib*>(
        LoadNSBShaders(new NSBD3D10ShaderLib, directoryCount, directories, recurse));
}

bool NSBD3D10ShaderLib::LoadShaders(NSBD3D10ShaderLib* library, const char* directory, bool recurse)
{
    return LoadNSBShaderFolder(library, directory, recurse);
}

NiShader* NSBD3D10ShaderLib::GetShader(NiRenderer*, const char* name, uint32_t implementation)
{
    NSBShader* shader = FindShader(name);
    if (!shader) {
        return nullptr;
    }
    // The implementation keeps the built shader, so the pointer stays valid after this reference.
    NiPointer<NiD3D10BinaryShader> built = shader->GetD3D10Shader(implementation);
    return built;
}

NiShaderLibrary* CreateD3D10BinaryShaderLibrary(NiRenderer* renderer, int directoryCount,
                                                const char* const* directories, bool recurse)
{
    // A renderer of another kind is turned away before any folder is read.
    if (!NiIsKindOfClass<NiD3D10Renderer>(renderer)) {
        return nullptr;
    }
    NSBD3D10ShaderLib* library = NSBD3D10ShaderLib::Create(directoryCount, directories, recurse);
    // Create gives null when no shader loaded, and that null is passed on to the caller.
    if (library) {
        library->SetRenderer(renderer);
    }
    return library;
}
