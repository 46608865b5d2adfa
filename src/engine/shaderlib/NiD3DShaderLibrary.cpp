/*
 * Keeps the state that the Direct3D 9 shader libraries share. Releasing a shader object becomes a
 * ReleaseShaderByName call, and the two folder texts are file-level statics, so all library
 * instances see the same pair.
 */
#include "engine/shaderlib/NiD3DShaderLibrary.h"

#include "engine/main/render/NiShader.h"
#include "engine/main/render/NiShaderDescriptionBase.h"

namespace {

char* s_pcShaderFolder = nullptr;
char* s_pcProgramFolder = nullptr;

} // namespace

NiD3DShaderLibrary::NiD3DShaderLibrary(const char* name) : NiShaderLibrary(name)
{
}

NiD3DShaderLibrary::~NiD3DShaderLibrary()
{
    m_spLibraryDescription = nullptr;
    m_pvUnused = nullptr;
}

bool NiD3DShaderLibrary::ReleaseShader(NiShader* shader)
{
    if (!shader) {
        return false;
    }
    return ReleaseShaderByName(shader->GetName().CStr(), shader->GetImplementation());
}

void NiD3DShaderLibrary::SetLibraryDescription(NiShaderLibraryDescription* description)
{
    m_spLibraryDescription = description;
}

void NiD3DShaderLibrary::SetShaderFolder(const char* folder)
{
    if (folder != s_pcShaderFolder) {  // its own text would be freed before it is copied
        NiShaderDescriptionBase::ReplaceText(s_pcShaderFolder, folder);
    }
}

const char* NiD3DShaderLibrary::GetShaderFolder()
{
    return s_pcShaderFolder;
}

void NiD3DShaderLibrary::SetProgramFolder(const char* folder)
{
    // SetProgramFolder(GetProgramFolder()) passes the held pointer itself and changes nothing. The
    // test compares addresses, not characters, so an equal text stored elsewhere is still copied.
    if (folder != s_pcProgramFolder) {
        NiShaderDescriptionBase::ReplaceText(s_pcProgramFolder, folder);
    }
}

const char* NiD3DShaderLibrary::GetProgramFolder()
{
    return s_pcProgramFolder;
}
