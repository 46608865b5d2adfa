/*
 * Turns HLSL source or compiled code into program objects for the three shader stages, and gives
 * existing programs a new device shader. The Compile methods pick a profile, compile, and pass the
 * code to the matching Create method, which runs the shared Create template; the Recreate methods
 * share a second template that starts from the code the program holds. Overloads of MakeShader,
 * TakeStreamOutput and StreamOutputOf carry the differences between stages. References to blobs,
 * shaders and reflections received from calls here are released on success and failure alike.
 */
#include "engine/d3d10/NiD3D10HLSLProgramCreator.h"

#include "engine/d3d10/NiD3D10EntryPoints.h"
#include "engine/d3d10/NiD3D10Renderer.h"

namespace {

// Looked up anew at each call and not kept, so a shader is made on the device the renderer has at
// that moment. Callers treat null as failure and do not release the pointer.
ID3D10Device* CurrentDevice()
{
    NiD3D10Renderer* renderer = NiD3D10Renderer::GetCurrentD3D10Renderer();
    return renderer ? renderer->GetD3DDevice() : nullptr;
}

// Takes the pointer by reference so that the caller's variable becomes null too. Compile relies on
// this to return null after a failure, and a second Release on the same variable does nothing.
template <class T>
void Release(T*& object)
{
    if (object) {
        object->Release();
        object = nullptr;
    }
}

// The compiled code of `source` (null on failure; the error text is dropped).
ID3D10Blob* Compile(ID3D10Blob* source, const NiD3D10CompileRequest& request, const char* profile, uint32_t flags)
{
    ID3D10Blob* code = nullptr;
    ID3D10Blob* errors = nullptr;
    const HRESULT result = NiD3D10EntryPoints::CompileShader(
        static_cast<const char*>(source->GetBufferPointer()), source->GetBufferSize(), request.fileName,
        request.macros, request.include, request.entryPoint ? request.entryPoint : "main", profile, flags, &code,
        &errors);
    // The compiler can fill the error blob with warnings even when it succeeds, so it is released
    // before the result is looked at.
    Release(errors);
    if (FAILED(result)) {
        Release(code);
    }
    return code;
}

// Device shader creation per stage.
HRESULT MakeShader(ID3D10Device* device, ID3D10Blob* code, const NiD3D10StreamOutput&, ID3D10VertexShader** shader)
{
    return device->CreateVertexShader(code->GetBufferPointer(), code->GetBufferSize(), shader);
}

HRESULT MakeShader(ID3D10Device* device, ID3D10Blob* code, const NiD3D10StreamOutput&, ID3D10PixelShader** shader)
{
    return device->CreatePixelShader(code->GetBufferPointer(), code->GetBufferSize(), shader);
}

HRESULT MakeShader(ID3D10Device* device, ID3D10Blob* code, const NiD3D10StreamOutput& streamOutput,
                   ID3D10GeometryShader** shader)
{
    // Direct3D 10 fixes the stream-output layout when the geometry shader is created, so it cannot
    // be added to an existing shader and needs this separate device call.
    if (streamOutput.IsSet()) {
        return device->CreateGeometryShaderWithStreamOutput(code->GetBufferPointer(), code->GetBufferSize(),
                                                            streamOutput.entries, streamOutput.count,
                                                            streamOutput.stride, shader);
    }
    return device->CreateGeometryShader(code->GetBufferPointer(), code->GetBufferSize(), shader);
}

// Vertex and pixel programs reach this overload by conversion to the base class; for a geometry
// program the overload below is the closer match and wins.
void TakeStreamOutput(NiD3D10ShaderProgram*, const NiD3D10StreamOutput&) {}

void TakeStreamOutput(NiD3D10GeometryShader* program, const NiD3D10StreamOutput& streamOutput)
{
    // Kept in the program so that Recreate can ask the device for the same layout again.
    program->SetStreamOutputDeclaration(streamOutput.entries, streamOutput.count, streamOutput.stride);
}

NiD3D10StreamOutput StreamOutputOf(const NiD3D10ShaderProgram*)
{
    return {};
}

NiD3D10StreamOutput StreamOutputOf(const NiD3D10GeometryShader* program)
{
    return {program->GetStreamOutputEntries(), program->GetStreamOutputEntryCount(),
            program->GetStreamOutputStride()};
}

// On failure `program` is left as it was. Once the device shader exists the result is true,
// whatever happens to the reflection.
template <class Program>
bool Create(NiD3D10ProgramCreator* creator, ID3D10Blob* code, const NiD3D10CompileRequest& request,
            const NiD3D10StreamOutput& streamOutput, NiPointer<Program>& program)
{
    ID3D10Device* device = CurrentDevice();
    if (!device || !code) {
        return false;
    }
    // The type follows the program's GetShader, for example ID3D10GeometryShader* for a geometry
    // program, and so selects the MakeShader overload.
    std::remove_pointer_t<decltype(program->GetShader())> * shader = nullptr;
    if (FAILED(MakeShader(device, code, streamOutput, &shader)) || !shader) {
        Release(shader);
        return false;
    }
    program = new Program(code, shader);
    // Gives up the reference that device creation returned; the program must hold its own from the
    // constructor on.
    Release(shader);
    program->SetName(NiSharedString(request.programName));
    program->SetCreator(creator);
    TakeStreamOutput(program.Get(), streamOutput);

    ID3D10ShaderReflection* reflection = nullptr;
    // A program without reflection still counts as created, but NiD3D10Pass links no constant maps
    // for it.
    if (SUCCEEDED(NiD3D10EntryPoints::ReflectShader(code->GetBufferPointer(), code->GetBufferSize(), &reflection)) &&
        reflection) {
        program->SetShaderReflection(reflection, true);
    }
    Release(reflection);
    return true;
}

// Replaces only the device shader: the program object, its name and its reflection stay, so
// pointers held by passes remain valid. If the device refuses, the program's present shader is not
// touched.
template <class Program>
bool Recreate(Program* program)
{
    ID3D10Device* device = CurrentDevice();
    if (!device || !program || !program->GetCode()) {
        return false;
    }
    std::remove_pointer_t<decltype(program->GetShader())> * shader = nullptr;
    if (FAILED(MakeShader(device, program->GetCode(), StreamOutputOf(program), &shader)) || !shader) {
        Release(shader);
        return false;
    }
    program->SetShader(shader);
    Release(shader);
    return true;
}

} // namespace

bool NiD3D10HLSLProgramCreator::CompileVertexShader(ID3D10Blob* source, const NiD3D10CompileRequest& request,
                                                    NiD3D10VertexShaderPtr& program)
{
    ID3D10Device* device = CurrentDevice();
    if (!device || !source) {
        return false;
    }
    const char* profile = request.profile ? request.profile : NiD3D10EntryPoints::GetVertexShaderProfile(device);
    // The two flag sets are joined, so a request can add flags but not switch off the creator's:
    // 0x1 with 0x800 gives 0x801.
    ID3D10Blob* code = Compile(source, request, profile, m_uiCompileFlags | request.flags);
    const bool created = code && CreateVertexShader(code, request, program);
    // Released whether or not creation worked; the program needs its own reference to the code,
    // which Recreate compiles nothing for and reads back.
    Release(code);
    return created;
}

bool NiD3D10HLSLProgramCreator::CompileGeometryShader(ID3D10Blob* source, const NiD3D10CompileRequest& request,
                                                      const NiD3D10StreamOutput& streamOutput,
                                                      NiD3D10GeometryShaderPtr& program)
{
    ID3D10Device* device = CurrentDevice();
    if (!device || !source) {
        return false;
    }
    const char* profile = request.profile ? request.profile : NiD3D10EntryPoints::GetGeometryShaderProfile(device);
    ID3D10Blob* code = Compile(source, request, profile, m_uiCompileFlags | request.flags);
    // The stream-output layout plays no part in compiling; it matters only when the device shader
    // is created.
    const bool created = code && CreateGeometryShader(code, request, streamOutput, program);
    Release(code);
    return created;
}

bool NiD3D10HLSLProgramCreator::CompilePixelShader(ID3D10Blob* source, const NiD3D10CompileRequest& request,
                                                   NiD3D10PixelShaderPtr& program)
{
    ID3D10Device* device = CurrentDevice();
    if (!device || !source) {
        return false;
    }
    const char* profile = request.profile ? request.profile : NiD3D10EntryPoints::GetPixelShaderProfile(device);
    ID3D10Blob* code = Compile(source, request, profile, m_uiCompileFlags | request.flags);
    const bool created = code && CreatePixelShader(code, request, program);
    Release(code);
    return created;
}

bool NiD3D10HLSLProgramCreator::CreateVertexShader(ID3D10Blob* code, const NiD3D10CompileRequest& request,
                                                   NiD3D10VertexShaderPtr& program)
{
    // The empty stream output merely fills the template's parameter; the vertex overloads ignore
    // it.
    return Create(this, code, request, {}, program);
}

bool NiD3D10HLSLProgramCreator::CreateGeometryShader(ID3D10Blob* code, const NiD3D10CompileRequest& request,
                                                     const NiD3D10StreamOutput& streamOutput,
                                                     NiD3D10GeometryShaderPtr& program)
{
    return Create(this, code, request, streamOutput, program);
}

bool NiD3D10HLSLProgramCreator::CreatePixelShader(ID3D10Blob* code, const NiD3D10CompileRequest& request,
                                                  NiD3D10PixelShaderPtr& program)
{
    return Create(this, code, request, {}, program);
}

bool NiD3D10HLSLProgramCreator::RecreateVertexShader(NiD3D10VertexShader* program)
{
    return Recreate(program);
}

bool NiD3D10HLSLProgramCreator::RecreateGeometryShader(NiD3D10GeometryShader* program)
{
    // The static type matters here: it makes StreamOutputOf pick the geometry overload, so the
    // kept layout is used again.
    return Recreate(program);
}

bool NiD3D10HLSLProgramCreator::RecreatePixelShader(NiD3D10PixelShader* program)
{
    return Recreate(program);
}
