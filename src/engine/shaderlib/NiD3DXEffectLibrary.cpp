/*
 * Brings the effect library's process-wide state up and takes it down again, with one flag pairing
 * the two calls. Shutdown clears the flag last, so the library can be started afresh afterwards.
 */
#include "engine/shaderlib/NiD3DXEffectLibrary.h"

#include "engine/shaderlib/NiD3DShaderLibrary.h"
#include "engine/shaderlib/NiD3DXEffectFactory.h"
#include "engine/shaderlib/NiD3DXEffectFileFinder.h"
#include "engine/shaderlib/NiD3DXEffectParamBinding.h"
#include "engine/shaderlib/NiD3DXEffectParser.h"

namespace {

bool s_bStarted = false;

} // namespace

void NiD3DXEffectLibraryStartup()
{
    if (s_bStarted) {
        return;
    }
    NiD3DXEffectParser::CreateObjectPropertyTable();
    // Set once the table exists; from here on Shutdown has something to undo.
    s_bStarted = true;
}

void NiD3DXEffectLibraryShutdown()
{
    if (!s_bStarted) {
        return;
    }
    NiD3DXEffectParser::DestroyObjectPropertyTable();
    NiD3DXEffectParamBinding::ReleaseScratchBuffers();
    NiD3DShaderLibrary::SetShaderFolder(nullptr);
    NiD3DShaderLibrary::SetProgramFolder(nullptr);
    NiD3DXEffectFileFinder::Shutdown();
    NiD3DXEffectFactory::Shutdown();
    s_bStarted = false;
}

bool NiD3DXEffectLibraryIsStarted()
{
    return s_bStarted;
}
