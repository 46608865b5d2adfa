#pragma once
// Lists of shader files found in folders, and the shader-description compile driver on top of one.
//
// Two process-wide instances: the compile instance (GetCompilerInstance), made for one
// CompileShaderDirectory call and destroyed at its end, and the binary-file instance (GetInstance),
// which collects ".NSB" files for the binary shader libraries. Each is made on first request. Not
// locked: start-up runs them on one thread.

#include "engine/system/NiMemObject.h"

#include <string>
#include <vector>

class NSBShaderLib;

class NSBShaderLoader : public NiMemObject {
public:
    static NSBShaderLoader* GetCompilerInstance();
    static void DestroyCompilerInstance();
    static NSBShaderLoader* GetInstance();
    static void DestroyInstance();

    // Adds the folder's files (and with `recurse` its sub-folders' files) whose extension is
    // `extension` (with its point, any letter case), in the order the file system lists them
    // (ScanShaderFolder). The number added; 0 for a null or empty folder or extension.
    unsigned int CollectFiles(const char* directory, const char* extension, bool recurse);
    // Appends a copy of the path when its extension equals `extension` ignoring case.
    bool AddFileWithExtension(const char* path, const char* extension);

    // Parses every collected file as a shader description and writes each shader of a file that
    // parsed without errors as "<shader name>.NSB" beside it (replacing any older file). The number
    // of files written. A shader whose name does not fit a file name is reported and skipped; a path
    // that does not fit 259 characters or a failed write is skipped silently.
    unsigned int CompileCollectedFiles();

    // Collects the folder's ".NSB" files and loads them into the library (LoadFoundFiles).
    bool LoadFolder(NSBShaderLib* library, const char* directory, bool recurse);
    // Loads each collected file whose base name the library does not hold yet as a new shader. A
    // file that does not load is dropped, and so is one whose shader name the library holds (failed
    // or loaded as the library counts it). False only when a file failed and none loaded.
    bool LoadFoundFiles(NSBShaderLib* library);

    // --- the collected paths, in order ---
    unsigned int GetFileCount() const { return static_cast<unsigned int>(m_kFiles.size()); }
    const char* GetFirstFile();  // then GetNextFile; null at the end
    const char* GetNextFile();
    void RemoveAllFiles();

private:
    NSBShaderLoader() = default;

    size_t m_uiIterator = 0;
    std::vector<std::string> m_kFiles;

    static NSBShaderLoader* ms_pkCompilerInstance;
    static NSBShaderLoader* ms_pkInstance;
};

// Compiles every ".NSF" file of the directory (and with `recurse` of its sub-directories) into ".NSB"
// files beside it, through a fresh compile instance; the number of ".NSB" files written. The
// application's run-parser callback (NiShaderRegistry::RunParsers) calls it at start-up.
unsigned int CompileShaderDirectory(const char* directory, bool recurse);
