#pragma once
// Where shader programs come from: the program-file directories (newest first, "\" separators), the
// creator for each file extension, and the vertex and pixel programs made so far, shared by name —
// a second request for a name already made returns the first program, whatever its file or source.
//
// The instance exists from the renderer's binding of the shader system to its unbinding; the creator
// map is process-wide (the renderer library's start-up fills it). Programs leave the tables when they
// are destroyed. Creation runs on the rendering thread; programs may be destroyed elsewhere, so the
// tables have a lock.

#include "engine/main/object/NiPointer.h"
#include "engine/main/object/NiRefObject.h"

#include <d3d9.h>

#include <cstdint>

class NiD3DPixelShader;
class NiD3DProgramCreator;
class NiD3DVertexShader;
class NiDX9Renderer;

class NiD3DShaderProgramFactory : public NiRefObject {
public:
    static constexpr uint32_t MAX_DIRECTORY_LENGTH = 260;  // directories this long or longer are ignored
    static constexpr uint32_t MAX_EXTENSION_LENGTH = 256;

    ~NiD3DShaderProgramFactory() override;

    static NiD3DShaderProgramFactory* GetInstance();
    static NiD3DShaderProgramFactory* Create();  // the instance, made when there is none
    static void Shutdown();                       // deletes the instance

    // Creators and new programs are made for this renderer (null: nothing holds its device).
    static void SetD3DRenderer(NiDX9Renderer* renderer);
    static NiDX9Renderer* GetD3DRenderer();

    // --- directories (nothing without an instance) ---
    static void AddProgramDirectory(const char* path);
    static void RemoveProgramDirectory(const char* path);
    static void RemoveAllProgramDirectories();
    static const char* GetFirstProgramDirectory();  // null at the end
    static const char* GetNextProgramDirectory();

    // The file as given when it exists, else its name and extension in each directory, newest first;
    // each directory without it reports (codes 1, 1). `out` receives the path found.
    static bool ResolveProgramFile(const char* file, char* out, uint32_t outSize);

    // --- creators by lower-case extension without its dot ---
    static bool RegisterCreator(const char* extension, NiD3DProgramCreator* creator);  // false: null or dotted
    static void UnregisterCreator(NiD3DProgramCreator* creator);  // every extension it has
    static NiD3DProgramCreator* GetCreatorForFile(const char* fileName);
    static void ShutdownCreators();  // forgets every extension (the creators are their owners')

    // --- the program tables (not counted) ---
    static NiD3DVertexShader* FindVertexShader(const char* name);
    static NiD3DPixelShader* FindPixelShader(const char* name);
    static void RegisterVertexShader(NiD3DVertexShader* program);  // under its name
    static void RegisterPixelShader(NiD3DPixelShader* program);
    static void UnregisterVertexShader(NiD3DVertexShader* program);  // only when it is the one listed
    static void UnregisterPixelShader(NiD3DPixelShader* program);

    // --- creation: null without an instance, file, buffer or size, or a creator for the extension ---
    static NiD3DVertexShader* CreateVertexShaderFromFile(const char* fileName, const char* name,
                                                         const char* entryPoint, const char* target,
                                                         IDirect3DVertexDeclaration9* declaration, uint32_t usage,
                                                         bool software, uint32_t errorCode = 0);
    // `fileName` only chooses the creator by its extension.
    static NiD3DVertexShader* CreateVertexShaderFromBuffer(const void* buffer, uint32_t size, const char* fileName,
                                                           const char* name, const char* entryPoint,
                                                           const char* target,
                                                           IDirect3DVertexDeclaration9* declaration, uint32_t usage,
                                                           bool software, uint32_t errorCode = 0);
    static NiD3DPixelShader* CreatePixelShaderFromFile(const char* fileName, const char* name,
                                                       const char* entryPoint, const char* target,
                                                       uint32_t errorCode = 0);
    static NiD3DPixelShader* CreatePixelShaderFromBuffer(const void* buffer, uint32_t size, const char* fileName,
                                                         const char* name, const char* entryPoint,
                                                         const char* target, uint32_t errorCode = 0);

    // The program's Direct3D shader again through the creator that made it.
    static bool RecreateVertexShader(NiD3DVertexShader* program);
    static bool RecreatePixelShader(NiD3DPixelShader* program);

private:
    NiD3DShaderProgramFactory();
};

using NiD3DShaderProgramFactoryPtr = NiPointer<NiD3DShaderProgramFactory>;
