/*
 * Collects file paths from folders and runs one of two jobs over the list: CompileCollectedFiles
 * parses shader descriptions and writes their shaders out as ".NSB" files, and LoadFoundFiles
 * reads ".NSB" files into a library. Collecting comes first and only appends, so paths stay listed
 * until RemoveAllFiles or the end of the instance. CompileShaderDirectory ends by destroying its
 * instance, so its next run starts with an empty list.
 */
#include "engine/shaderlib/NSBShaderLoader.h"

#include "engine/main/object/NiPathSplitter.h"
#include "engine/main/render/NiShaderRegistry.h"
#include "engine/shaderlib/NSBShader.h"
#include "engine/shaderlib/NSBShaderLib.h"
#include "engine/shaderlib/NSFParser.h"
#include "engine/shaderlib/ShaderFolderScan.h"

#include <cstring>

namespace {

constexpr size_t kPathBufferSize = 260;

} // namespace

NSBShaderLoader* NSBShaderLoader::ms_pkCompilerInstance = nullptr;
NSBShaderLoader* NSBShaderLoader::ms_pkInstance = nullptr;

NSBShaderLoader* NSBShaderLoader::GetCompilerInstance()
{
    if (!ms_pkCompilerInstance) {
        ms_pkCompilerInstance = new NSBShaderLoader;
    }
    return ms_pkCompilerInstance;
}

void NSBShaderLoader::DestroyCompilerInstance()
{
    delete ms_pkCompilerInstance;
    ms_pkCompilerInstance = nullptr;
}

NSBShaderLoader* NSBShaderLoader::GetInstance()
{
    if (!ms_pkInstance) {
        ms_pkInstance = new NSBShaderLoader;
    }
    return ms_pkInstance;
}

void NSBShaderLoader::DestroyInstance()
{
    delete ms_pkInstance;
    ms_pkInstance = nullptr;
}

unsigned int NSBShaderLoader::CollectFiles(const char* directory, const char* extension, bool recurse)
{
    if (!directory || !*directory || !extension || !*extension) {
        return 0;
    }
    return ScanShaderFolder(directory, recurse,
                            [this, extension](const char* path) { return AddFileWithExtension(path, extension); });
}

bool NSBShaderLoader::AddFileWithExtension(const char* path, const char* extension)
{
    if (!PathHasExtension(path, extension)) {
        return false;
    }
    m_kFiles.emplace_back(path);
    return true;
}

unsigned int NSBShaderLoader::CompileCollectedFiles()
{
    unsigned int written = 0;
    for (const std::string& source : m_kFiles) {
        // The parser keeps its shaders in static state, so they must be written out before the
        // next ParseFile; the inner loop takes everything it holds as coming from this source.
        if (NSFParser::ParseFile(source.c_str()) != 0) {
            continue;  // errors (already reported) or unreadable: nothing of the file is written
        }
        NiPathSplitter parts;
        if (!parts.Split(source.c_str())) {
            continue;
        }
        for (unsigned int i = 0; i < NSFParser::GetShaderCount(); ++i) {
            NSBShader* shader = NSFParser::GetShader(i);
            const char* name = shader->GetName() ? shader->GetName() : "";
            // The comparison leaves room for the terminating null; without it the strcpy below
            // could write past the array.
            if (std::strlen(name) >= sizeof(parts.m_acFname)) {
                NiShaderRegistry::ReportError(1, 1,
                                              "* WARNING: NSBShaderLoader::CompileCollectedFiles\n"
                                              "    %s: the shader name %s is too long for a file name\n"
                                              "    NOT WRITTEN!\n",
                                              source.c_str(), name);
                continue;
            }
            // Only the base name and extension are replaced, so the output lands beside the
            // source: shader Lake from C:\Shaders\Water.NSF goes to C:\Shaders\Lake.NSB.
            std::strcpy(parts.m_acFname, name);
            std::strcpy(parts.m_acExt, ".NSB");
            char output[kPathBufferSize];
            if (parts.Join(output, sizeof(output)) && shader->SaveBinary(output, false)) {
                ++written;
            }
        }
    }
    // Also the shaders of a last file that failed: nothing is left behind for a later run.
    NSFParser::ReleaseShaders();
    return written;
}

const char* NSBShaderLoader::GetFirstFile()
{
    m_uiIterator = 0;
    return GetNextFile();
}

const char* NSBShaderLoader::GetNextFile()
{
    // The pointer belongs to the string in the list, so adding or removing files can invalidate
    // it.
    return m_uiIterator < m_kFiles.size() ? m_kFiles[m_uiIterator++].c_str() : nullptr;
}

void NSBShaderLoader::RemoveAllFiles()
{
    m_kFiles.clear();
    m_uiIterator = 0;
}

unsigned int CompileShaderDirectory(const char* directory, bool recurse)
{
    NSBShaderLoader* loader = NSBShaderLoader::GetCompilerInstance();
    loader->CollectFiles(directory, ".NSF", recurse);
    const unsigned int written = loader->CompileCollectedFiles();
    NSBShaderLoader::DestroyCompilerInstance();
    return written;
}

bool NSBShaderLoader::LoadFolder(NSBShaderLib* library, const char* directory, bool recurse)
{
    CollectFiles(directory, ".NSB", recurse);
    return LoadFoundFiles(library);
}

bool NSBShaderLoader::LoadFoundFiles(NSBShaderLib* library)
{
    if (!library) {
        return false;
    }
    unsigned int loaded = 0;
    bool failed = false;
    for (const std::string& path : m_kFiles) {
        NiPathSplitter parts;
        if (!parts.Split(path.c_str())) {
            failed = true;
            continue;
        }
        // Compares the file's base name with the held shader names before anything is read.
        // InsertShader checks again with the name stored in the file, which may differ.
        if (library->FindShader(parts.m_acFname)) {
            continue;  // a file of the same base name came first
        }
        NSBShaderPtr shader = new NSBShader;
        // InsertShader must be tried first. As `shader` is not null here, it refuses only a
        // repeated name, and the library's own rule then says whether that counts as loaded.
        if (!shader->LoadBinary(path.c_str())) {
            failed = true;
        } else if (library->InsertShader(shader) || library->CountsRepeatedNameAsLoaded()) {
            ++loaded;  // a refused repeat of a held name is released with `shader`
        } else {
            failed = true;
        }
    }
    // An empty list, or one whose files were all skipped, gives true. So does one loaded file
    // beside two failed ones; two failed and none loaded gives false.
    return loaded > 0 || !failed;
}
