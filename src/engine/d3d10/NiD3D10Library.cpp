/*
 * Sets up and tears down the static data of the Direct3D 10 library. Registration hands the init
 * and shutdown functions to the engine once, and a started flag turns repeated calls of either
 * into no-ops. Init creates the program factory before registering the HLSL creator with it, and
 * shutdown takes the creator out before the factory goes.
 */
#include "engine/d3d10/NiD3D10Library.h"

#include "engine/d3d10/NSBD3D10ShaderLib.h"
#include "engine/d3d10/NiD3D10EntryPoints.h"
#include "engine/d3d10/NiD3D10Error.h"
#include "engine/d3d10/NiD3D10GeometryPacker.h"
#include "engine/d3d10/NiD3D10HLSLProgramCreator.h"
#include "engine/d3d10/NiD3D10SCMDataName.h"
#include "engine/d3d10/NiD3D10ShaderProgramFactory.h"
#include "engine/d3d10/NiD3D10ShaderRegistry.h"
#include "engine/d3d10/NiD3D10VertexDescription.h"
#include "engine/system/EngineStartup.h"

namespace {

bool s_bStarted = false;
int s_iRegistrations = 0;
NiD3D10HLSLProgramCreator* s_pkHLSLCreator = nullptr;

// One creator object serves all four extensions, so it is deleted once, not per extension.
void CreateHLSLCreator()
{
    s_pkHLSLCreator = new NiD3D10HLSLProgramCreator;
    for (const char* extension : {"hlsl", "vsh", "gsh", "psh"}) {
        NiD3D10ShaderProgramFactory::RegisterCreator(extension, s_pkHLSLCreator);
    }
}

void DestroyHLSLCreator()
{
    // Must come before the delete, because the factory was given this raw pointer.
    NiD3D10ShaderProgramFactory::UnregisterCreator(s_pkHLSLCreator);
    delete s_pkHLSLCreator;
    s_pkHLSLCreator = nullptr;
}

} // namespace

// No static registration object: the engine must start the Direct3D 9 library first, and only the
// order of the explicit install calls guarantees that.
int NiD3D10LibraryRegister()
{
    // The first call sees 0, registers the pair and returns 1; a second call returns 2 and
    // registers nothing.
    if (s_iRegistrations++ == 0) {
        RegisterLibraryInitShutdown(NiD3D10LibraryInit, NiD3D10LibraryShutdown);
    }
    return s_iRegistrations;
}

void NiD3D10LibraryInit()
{
    if (s_bStarted) {
        return;
    }
    s_bStarted = true;
    NiD3D10Error::Create();
    NiD3D10GeometryPacker::CreateTable();
    NiD3D10SCMDataName::Set();
    NiD3D10ShaderRegistry::Create();
    NiD3D10ShaderProgramFactory::Create();
    NiD3D10VertexDescription::BuildFormatTables();
    CreateHLSLCreator();
    SetD3D10BinaryLibraryCreator(CreateD3D10BinaryShaderLibrary);
}

void NiD3D10LibraryShutdown()
{
    if (!s_bStarted) {
        return;
    }
    s_bStarted = false;
    SetD3D10BinaryLibraryCreator(nullptr);
    NiD3D10EntryPoints::Unload();
    DestroyHLSLCreator();
    NiD3D10ShaderProgramFactory::Destroy();
    NiD3D10GeometryPacker::DestroyTable();
    NiD3D10ShaderRegistry::Destroy();
    NiD3D10SCMDataName::Release();
    NiD3D10Error::Destroy();
}

bool NiD3D10LibraryIsStarted()
{
    return s_bStarted;
}
