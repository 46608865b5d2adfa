/*
 * Turns compiled shader code into program objects and rebuilds their Direct3D shaders later from
 * the code each program keeps. Creation makes the device shader first and wraps it in a program
 * only on success, so a failure returns null with nothing half built. All creators share one
 * renderer and one counted device, which SetD3DRenderer must supply before any shader can be made.
 * First-time creation reports its errors to the shader registry, whereas recreation only returns
 * false.
 */
#include "engine/dx9/NiD3DProgramCreator.h"

#include "engine/dx9/NiD3DPixelShader.h"
#include "engine/dx9/NiD3DShaderProgramFactory.h"
#include "engine/dx9/NiD3DVertexShader.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/main/render/NiShaderRegistry.h"

#include <windows.h>

NiDX9Renderer* NiD3DProgramCreator::ms_pkD3DRenderer = nullptr;
IDirect3DDevice9* NiD3DProgramCreator::ms_pkD3DDevice = nullptr;
uint32_t NiD3DProgramCreator::ms_uiExtraFlags = 0;

void NiD3DProgramCreator::SetD3DRenderer(NiDX9Renderer* renderer)
{
    // The new device gains its reference before the old one loses its own, so setting the same
    // renderer again cannot drop the device's count to zero in between. A null renderer just
    // releases the held device.
    IDirect3DDevice9* device = renderer ? renderer->GetD3DDevice() : nullptr;
    if (device) {
        device->AddRef();
    }
    if (ms_pkD3DDevice) {
        ms_pkD3DDevice->Release();
    }
    ms_pkD3DDevice = device;
    ms_pkD3DRenderer = renderer;
}

// The path buffer must hold MAX_PATH characters. A null or empty name is reported separately from
// a file that cannot be resolved, both under the caller's error code.
bool NiD3DProgramCreator::FindProgramFile(const char* fileName, char* path, uint32_t errorCode)
{
    if (!fileName || !*fileName) {
        NiShaderRegistry::ReportError(1, errorCode, "Invalid shader file name\n");
        return false;
    }
    if (!NiD3DShaderProgramFactory::ResolveProgramFile(fileName, path, MAX_PATH)) {
        NiShaderRegistry::ReportError(1, errorCode, "Failed to find shader program file %s\n", fileName);
        return false;
    }
    return true;
}

IDirect3DVertexShader9* NiD3DProgramCreator::CreateVertexHandle(const void* code, const char* name,
                                                                uint32_t errorCode)
{
    IDirect3DVertexShader9* shader = nullptr;
    // A missing device is treated as E_FAIL, so it takes the same reporting path as a refused
    // shader.
    const HRESULT result =
        ms_pkD3DDevice ? ms_pkD3DDevice->CreateVertexShader(static_cast<const DWORD*>(code), &shader) : E_FAIL;
    if (FAILED(result) || !shader) {
        // Two reports are made: the first carries the HRESULT, the second names the program, with
        // an empty text for a null name.
        NiShaderRegistry::ReportError(1, errorCode, "Failed to create vertex shader\nError 0x%08x\n",
                                      static_cast<unsigned int>(result));
        NiShaderRegistry::ReportError(1, errorCode, "Failed CreateVertexShader call on %s\n", name ? name : "");
        return nullptr;
    }
    return shader;
}

IDirect3DPixelShader9* NiD3DProgramCreator::CreatePixelHandle(const void* code, const char* name,
                                                              uint32_t errorCode)
{
    IDirect3DPixelShader9* shader = nullptr;
    // As for vertex shaders, having no device becomes an ordinary failure with E_FAIL.
    const HRESULT result =
        ms_pkD3DDevice ? ms_pkD3DDevice->CreatePixelShader(static_cast<const DWORD*>(code), &shader) : E_FAIL;
    if (FAILED(result) || !shader) {
        NiShaderRegistry::ReportError(1, errorCode, "Failed to create pixel shader\nError 0x%08x\n",
                                      static_cast<unsigned int>(result));
        NiShaderRegistry::ReportError(1, errorCode, "Failed CreatePixelShader call on %s\n", name ? name : "");
        return nullptr;
    }
    return shader;
}

NiD3DVertexShader* NiD3DProgramCreator::MakeVertexProgram(const std::vector<unsigned char>& code, const char* name,
                                                          const char* fileName,
                                                          IDirect3DVertexDeclaration9* declaration, uint32_t usage,
                                                          bool software, NiD3DProgramCreator* creator,
                                                          uint32_t errorCode)
{
    // Created before the program object, so the early return has nothing to clean up.
    IDirect3DVertexShader9* shader = CreateVertexHandle(code.data(), name, errorCode);
    if (!shader) {
        return nullptr;
    }
    auto* program = new NiD3DVertexShader(ms_pkD3DRenderer);
    program->SetName(name);
    program->SetShaderProgramFileName(fileName);
    // Code and creator are stored together because recreating the shader needs both: the bytes to
    // feed the device and the creator to do it.
    program->SetCode(static_cast<uint32_t>(code.size()), code.data());
    program->SetCreator(creator);
    program->SetShaderHandle(shader);
    program->SetDeclaration(declaration);
    program->SetUsage(usage);
    program->SetSoftwareVertexProcessing(software);
    return program;
}

NiD3DPixelShader* NiD3DProgramCreator::MakePixelProgram(const std::vector<unsigned char>& code, const char* name,
                                                        const char* fileName, NiD3DProgramCreator* creator,
                                                        uint32_t errorCode)
{
    IDirect3DPixelShader9* shader = CreatePixelHandle(code.data(), name, errorCode);
    if (!shader) {
        return nullptr;
    }
    auto* program = new NiD3DPixelShader(ms_pkD3DRenderer);
    program->SetName(name);
    program->SetShaderProgramFileName(fileName);
    program->SetCode(static_cast<uint32_t>(code.size()), code.data());
    program->SetCreator(creator);
    // Passes on the reference that creation returned; the program releases it in
    // ReleaseDeviceObject, so it must not be released here.
    program->SetShaderHandle(shader);
    return program;
}

bool NiD3DProgramCreator::RecreateVertexShader(NiD3DVertexShader* program)
{
    // A program without kept code cannot be rebuilt, and it is left untouched in that case, as it
    // is without a device.
    if (!program || !program->GetCode() || !ms_pkD3DDevice) {
        return false;
    }
    if (program->HasShaderHandle()) {
        program->ReleaseDeviceObject();
    }
    IDirect3DVertexShader9* shader = nullptr;
    // Only the result is returned here, with no report to the registry; the caller decides what a
    // failure means.
    if (FAILED(ms_pkD3DDevice->CreateVertexShader(static_cast<const DWORD*>(program->GetCode()), &shader))) {
        return false;
    }
    program->SetShaderHandle(shader);
    return true;
}

bool NiD3DProgramCreator::RecreatePixelShader(NiD3DPixelShader* program)
{
    if (!program || !program->GetCode() || !ms_pkD3DDevice) {
        return false;
    }
    // SetShaderHandle merely overwrites the pointer, so an existing shader has to be released
    // first or its reference would be lost. If creation then fails, the program is left with no
    // shader.
    if (program->HasShaderHandle()) {
        program->ReleaseDeviceObject();
    }
    IDirect3DPixelShader9* shader = nullptr;
    if (FAILED(ms_pkD3DDevice->CreatePixelShader(static_cast<const DWORD*>(program->GetCode()), &shader))) {
        return false;
    }
    program->SetShaderHandle(shader);
    return true;
}
