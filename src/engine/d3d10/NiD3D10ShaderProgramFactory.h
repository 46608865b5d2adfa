#pragma once
// Where Direct3D 10 programs come from: the program directories, the creator for each file
// extension, and the vertex, geometry and pixel programs made so far, kept by name per stage (a
// second request for a name returns the first program, even without its device shader).
//
// One instance, from the library's start-up to its shut-down. Rendering thread only.

#include "engine/d3d10/NiD3D10ProgramCreator.h"
#include "engine/main/render/NiShaderProgramFiles.h"

#include <map>
#include <string>

class NiD3D10ShaderProgramFactory {
public:
    static constexpr uint32_t MAX_PATH_LENGTH = 260;

    static NiD3D10ShaderProgramFactory* Create();  // the instance, made when there is none
    static void Destroy();
    static NiD3D10ShaderProgramFactory* GetInstance();

    // --- directories (nothing without an instance) ---
    static void AddProgramDirectory(const char* path);
    static void RemoveProgramDirectory(const char* path);
    static void RemoveAllProgramDirectories();
    static const char* GetFirstProgramDirectory();  // null at the end
    static const char* GetNextProgramDirectory();

    // --- creators by lower-case extension without its dot (nothing without an instance) ---
    static bool RegisterCreator(const char* extension, NiD3D10ProgramCreator* creator);  // false: null or dotted
    static void UnregisterCreator(NiD3D10ProgramCreator* creator);  // every extension it has
    static NiD3D10ProgramCreator* GetCreatorForFile(const char* fileName);

    // --- programs by name (the factory holds a reference) ---
    static NiD3D10VertexShader* FindVertexProgram(const char* name);
    static NiD3D10GeometryShader* FindGeometryProgram(const char* name);
    static NiD3D10PixelShader* FindPixelProgram(const char* name);
    static void RegisterVertexProgram(NiD3D10VertexShader* program);  // under its name
    static void RegisterGeometryProgram(NiD3D10GeometryShader* program);
    static void RegisterPixelProgram(NiD3D10PixelShader* program);
    // Lets go of every program held by name (a program no shader holds any more goes with its
    // device shader), e.g. before the device or the compiler runtime goes away.
    static void RemoveAllPrograms();

    // --- files ---
    // The file as given when it exists, else in the directories, newest first (each miss reported).
    // `out` holds MAX_PATH_LENGTH characters.
    static bool FindProgramFile(const char* fileName, char* out);
    // The whole file in a new code buffer (the caller releases it); null when missing or empty.
    static ID3D10Blob* LoadProgramFile(const char* fileName);

    // A program cached under the request's program name, else the file compiled by the creator for
    // its extension and cached. Geometry programs made here never stream out.
    static bool CreateVertexShaderFromFile(const char* fileName, const NiD3D10CompileRequest& request,
                                           NiD3D10VertexShaderPtr& program);
    static bool CreateGeometryShaderFromFile(const char* fileName, const NiD3D10CompileRequest& request,
                                             NiD3D10GeometryShaderPtr& program);
    static bool CreatePixelShaderFromFile(const char* fileName, const NiD3D10CompileRequest& request,
                                          NiD3D10PixelShaderPtr& program);

private:
    NiD3D10ShaderProgramFactory() = default;

    NiShaderProgramDirectories m_kDirectories;
    NiProgramCreatorTable<NiD3D10ProgramCreator> m_kCreators;
    std::map<std::string, NiD3D10VertexShaderPtr> m_kVertexPrograms;
    std::map<std::string, NiD3D10GeometryShaderPtr> m_kGeometryPrograms;
    std::map<std::string, NiD3D10PixelShaderPtr> m_kPixelPrograms;
};
