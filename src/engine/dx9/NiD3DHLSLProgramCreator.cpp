/*
 * Turns HLSL source from a file or from memory, or code compiled earlier, into vertex and pixel
 * programs. The source forms settle an entry point and a target, compile, and hand the code and
 * constant table to MakeVertexProgram or MakePixelProgram; the compiled forms skip the compiler
 * and read the table out of the code itself. Those two methods create the device shader first and
 * allocate the program only once that has succeeded. Recreation runs the base creator first, then
 * reads the table again from the code the program holds. Failures come back as null or false.
 */
#include "engine/dx9/NiD3DHLSLProgramCreator.h"

#include "engine/dx9/NiD3DByteCode.h"
#include "engine/dx9/NiD3DHLSLPixelShader.h"
#include "engine/dx9/NiD3DHLSLVertexShader.h"
#include "engine/main/render/NiShaderRegistry.h"

#include <windows.h>
#include <wrl/client.h>

#include <cstring>
#include <vector>

using Microsoft::WRL::ComPtr;

// Holds the creator constructed last, or null once that one is destroyed.
NiD3DHLSLProgramCreator* NiD3DHLSLProgramCreator::ms_pkInstance = nullptr;

namespace {

// Both results of one compile. The ComPtrs hold them until the calling Create method returns, so
// the raw pointers passed on to the Make methods stay valid throughout that call.
struct Compiled {
    ComPtr<ID3DXBuffer> code;
    ComPtr<ID3DXConstantTable> table;
};

const char* ErrorText(ID3DXBuffer* errors)
{
    // D3DX may leave the error buffer null, and a buffer holding just a terminator has a size but
    // no message. Both cases yield null, so the report says NONE REPORTED instead of ending in a
    // blank.
    if (!errors || errors->GetBufferSize() == 0) {
        return nullptr;
    }
    const char* text = static_cast<const char*>(errors->GetBufferPointer());
    return *text ? text : nullptr;
}

const char* EntryOrMain(const char* entryPoint)
{
    // Null and "" both select "main". The result is never null, so it can go straight into the
    // error formats.
    return entryPoint && *entryPoint ? entryPoint : "main";
}

// An explicit target wins; otherwise D3DX names the highest profile the device supports, for
// example "vs_3_0" for a vertex program. With neither a target nor a device the result is null,
// which the compile helpers turn into a reported failure.
const char* TargetOrProfile(const char* target, bool vertex, IDirect3DDevice9* device)
{
    if (target && *target) {
        return target;
    }
    if (!device) {
        return nullptr;
    }
    return vertex ? D3DXGetVertexShaderProfile(device) : D3DXGetPixelShaderProfile(device);
}

// Compiles the file at path, the resolved location, while reports show fileName, the name the
// caller asked for. True means that out.code is set.
bool CompileFile(const char* path, const char* fileName, const char* entryPoint, const char* target, DWORD flags,
                 uint32_t errorCode, Compiled& out)
{
    ComPtr<ID3DXBuffer> errors;
    // A null target never reaches D3DX: E_FAIL sends it down the same path as a compile error, and
    // since errors is still empty the report reads NONE REPORTED.
    const HRESULT result = target ? D3DXCompileShaderFromFileA(path, nullptr, nullptr, entryPoint, target, flags,
                                                               &out.code, &errors, &out.table)
                                  : E_FAIL;
    // The code pointer is tested as well as the result because the Make methods dereference it
    // unconditionally.
    if (FAILED(result) || !out.code) {
        const char* text = ErrorText(errors.Get());
        if (text) {
            NiShaderRegistry::ReportError(1, errorCode, "Failed to compile shader %s in file %s\nError: %s\n",
                                          entryPoint, fileName, text);
        } else {
            NiShaderRegistry::ReportError(1, errorCode,
                                          "Failed to compile shader %s in file %s\nError: NONE REPORTED\n",
                                          entryPoint, fileName);
        }
        return false;
    }
    return true;
}

// The in-memory counterpart of CompileFile. With no file name to show, its reports identify the
// shader by entry point alone.
bool CompileBuffer(const void* buffer, uint32_t size, const char* entryPoint, const char* target, DWORD flags,
                   uint32_t errorCode, Compiled& out)
{
    // Rejected before the compiler runs, with a message of its own, so an empty source is not
    // mistaken for a compile error.
    if (!buffer || size == 0) {
        NiShaderRegistry::ReportError(1, errorCode, "Invalid shader buffer\n");
        return false;
    }
    ComPtr<ID3DXBuffer> errors;
    // No include handler is passed, and memory has no directory to search, so source given this
    // way must have its #include directives already resolved.
    const HRESULT result = target ? D3DXCompileShader(static_cast<const char*>(buffer), size, nullptr, nullptr,
                                                      entryPoint, target, flags, &out.code, &errors, &out.table)
                                  : E_FAIL;
    if (FAILED(result) || !out.code) {
        const char* text = ErrorText(errors.Get());
        if (text) {
            NiShaderRegistry::ReportError(1, errorCode, "Failed to assemble shader %s from memory\nError: %s\n",
                                          entryPoint, text);
        } else {
            NiShaderRegistry::ReportError(1, errorCode,
                                          "Failed to assemble shader %s from memory\nError: NONE REPORTED\n",
                                          entryPoint);
        }
        return false;
    }
    return true;
}

} // namespace

NiD3DHLSLProgramCreator::NiD3DHLSLProgramCreator()
{
    ms_pkInstance = this;
}

NiD3DHLSLProgramCreator::~NiD3DHLSLProgramCreator()
{
    // Another creator may have registered itself since. If A is built and then B, destroying A
    // leaves B registered; destroying B clears the pointer and does not bring A back.
    if (ms_pkInstance == this) {
        ms_pkInstance = nullptr;
    }
}

namespace {

// The setup that vertex and pixel programs share. It is a template because the handle types
// differ, and it returns the concrete program type so that MakePixelProgram can return the result
// directly. The code and shader must be non-null; fileName is null for programs that came from
// memory.
template <typename Program, typename Handle>
Program* FinishProgram(Program* program, Handle* shader, ID3DXBuffer* code, ID3DXConstantTable* table,
                       const char* name, const char* fileName, const char* entryPoint, const char* target,
                       NiD3DProgramCreator* creator)
{
    program->SetName(name);
    program->SetShaderProgramFileName(fileName);
    program->SetCode(static_cast<uint32_t>(code->GetBufferSize()), code->GetBufferPointer());
    program->SetCreator(creator);
    program->SetShaderHandle(shader);
    program->SetEntryPoint(entryPoint);
    program->SetShaderTarget(target);
    program->SetConstantTable(table);
    return program;
}

// Compiled code that passes the token-stream check and carries a readable constant table.
bool ReadConstantTable(ID3DXBuffer* code, uint32_t versionMark, ComPtr<ID3DXConstantTable>& table)
{
    // The order matters: D3DX is given only a pointer, with no length, so the token stream is
    // checked against the buffer's size before D3DX walks it. A null buffer stops at the first
    // test.
    return code &&
           NiD3DByteCode::IsValid(code->GetBufferPointer(), static_cast<uint32_t>(code->GetBufferSize()),
                                  versionMark) &&
           SUCCEEDED(D3DXGetShaderConstantTableEx(static_cast<const DWORD*>(code->GetBufferPointer()),
                                                  D3DXCONSTTABLE_LARGEADDRESSAWARE, &table));
}

// A recreated HLSL program reads its constant table from its code again; other programs have none.
template <class HLSLProgram, class Program>
void RereadConstantTable(Program* program)
{
    // The run-time type is checked before the cast because the recreate methods accept any program
    // of the base type, and only the HLSL classes are known here to have a constant table to set.
    auto* hlsl = HLSLProgram::ms_kRTTI.IsBaseOf(program->GetType()) ? static_cast<HLSLProgram*>(program) : nullptr;
    ComPtr<ID3DXConstantTable> table;
    // The table is built from the program's own stored code, so neither the source file nor the
    // compiler is needed again. If reading fails, SetConstantTable is not called.
    if (hlsl && SUCCEEDED(D3DXGetShaderConstantTableEx(static_cast<const DWORD*>(program->GetCode()),
                                                       D3DXCONSTTABLE_LARGEADDRESSAWARE, &table))) {
        hlsl->SetConstantTable(table.Get());
    }
}

} // namespace

NiD3DVertexShader* NiD3DHLSLProgramCreator::MakeVertexProgram(ID3DXBuffer* code, ID3DXConstantTable* table,
                                                              const char* name, const char* fileName,
                                                              const char* entryPoint, const char* target,
                                                              IDirect3DVertexDeclaration9* declaration,
                                                              uint32_t usage, bool software, uint32_t errorCode)
{
    // The device shader comes first, so a failure returns before any program has been allocated.
    IDirect3DVertexShader9* shader = CreateVertexHandle(code->GetBufferPointer(), name, errorCode);
    if (!shader) {
        return nullptr;
    }
    auto* program = new NiD3DHLSLVertexShader(GetD3DRenderer());
    FinishProgram(program, shader, code, table, name, fileName, entryPoint, target, this);
    // These three exist only for vertex programs, which is why they sit outside FinishProgram.
    // They are recorded on the program and play no part in creating the handle above.
    program->SetDeclaration(declaration);
    program->SetUsage(usage);
    program->SetSoftwareVertexProcessing(software);
    return program;
}

NiD3DPixelShader* NiD3DHLSLProgramCreator::MakePixelProgram(ID3DXBuffer* code, ID3DXConstantTable* table,
                                                            const char* name, const char* fileName,
                                                            const char* entryPoint, const char* target,
                                                            uint32_t errorCode)
{
    IDirect3DPixelShader9* shader = CreatePixelHandle(code->GetBufferPointer(), name, errorCode);
    if (!shader) {
        return nullptr;
    }
    auto* program = new NiD3DHLSLPixelShader(GetD3DRenderer());
    return FinishProgram(program, shader, code, table, name, fileName, entryPoint, target, this);
}

NiD3DVertexShader* NiD3DHLSLProgramCreator::CreateVertexShaderFromFile(const char* fileName, const char* name,
                                                                       const char* entryPoint, const char* target,
                                                                       IDirect3DVertexDeclaration9* declaration,
                                                                       uint32_t usage, bool software,
                                                                       uint32_t errorCode)
{
    char path[MAX_PATH];
    // Resolves the name into path before anything is compiled. The error code goes along with the
    // lookup, and a failed lookup ends the call here.
    if (!FindProgramFile(fileName, path, errorCode)) {
        return nullptr;
    }
    const char* entry = EntryOrMain(entryPoint);
    // Settled once, so the profile the program records is the very one it was compiled with, even
    // when the caller gave no target.
    const char* profile = TargetOrProfile(target, true, GetD3DDevice());
    Compiled compiled;
    if (!CompileFile(path, fileName, entry, profile, CombinedFlags(), errorCode, compiled)) {
        return nullptr;
    }
    return MakeVertexProgram(compiled.code.Get(), compiled.table.Get(), name, fileName, entry, profile, declaration,
                             usage, software, errorCode);
}

NiD3DVertexShader* NiD3DHLSLProgramCreator::CreateVertexShaderFromBuffer(const void* buffer, uint32_t size,
                                                                         const char* name, const char* entryPoint,
                                                                         const char* target,
                                                                         IDirect3DVertexDeclaration9* declaration,
                                                                         uint32_t usage, bool software,
                                                                         uint32_t errorCode)
{
    const char* entry = EntryOrMain(entryPoint);
    const char* profile = TargetOrProfile(target, true, GetD3DDevice());
    Compiled compiled;
    if (!CompileBuffer(buffer, size, entry, profile, CombinedFlags(), errorCode, compiled)) {
        return nullptr;
    }
    // The null is the file name: a program built from memory has none to record.
    return MakeVertexProgram(compiled.code.Get(), compiled.table.Get(), name, nullptr, entry, profile, declaration,
                             usage, software, errorCode);
}

NiD3DPixelShader* NiD3DHLSLProgramCreator::CreatePixelShaderFromFile(const char* fileName, const char* name,
                                                                     const char* entryPoint, const char* target,
                                                                     uint32_t errorCode)
{
    char path[MAX_PATH];
    if (!FindProgramFile(fileName, path, errorCode)) {
        return nullptr;
    }
    const char* entry = EntryOrMain(entryPoint);
    // False selects the pixel profile, for example "ps_3_0", when the caller names no target.
    const char* profile = TargetOrProfile(target, false, GetD3DDevice());
    Compiled compiled;
    if (!CompileFile(path, fileName, entry, profile, CombinedFlags(), errorCode, compiled)) {
        return nullptr;
    }
    return MakePixelProgram(compiled.code.Get(), compiled.table.Get(), name, fileName, entry, profile, errorCode);
}

NiD3DPixelShader* NiD3DHLSLProgramCreator::CreatePixelShaderFromBuffer(const void* buffer, uint32_t size,
                                                                       const char* name, const char* entryPoint,
                                                                       const char* target, uint32_t errorCode)
{
    const char* entry = EntryOrMain(entryPoint);
    const char* profile = TargetOrProfile(target, false, GetD3DDevice());
    Compiled compiled;
    if (!CompileBuffer(buffer, size, entry, profile, CombinedFlags(), errorCode, compiled)) {
        return nullptr;
    }
    return MakePixelProgram(compiled.code.Get(), compiled.table.Get(), name, nullptr, entry, profile, errorCode);
}

NiD3DVertexShader* NiD3DHLSLProgramCreator::CreateVertexShaderFromCompiledBuffer(
    ID3DXBuffer* code, const char* name, const char* entryPoint, const char* target,
    IDirect3DVertexDeclaration9* declaration, uint32_t usage, bool software, uint32_t errorCode)
{
    ComPtr<ID3DXConstantTable> table;
    // The mark passed here is the vertex one, and the pixel form below passes its own. A failure
    // at this point returns before errorCode is used; that code serves only the creation of the
    // device shader.
    if (!ReadConstantTable(code, NiD3DByteCode::VERTEX_VERSION_MARK, table)) {
        return nullptr;
    }
    // Nothing is compiled here, so the entry point and target are merely recorded with the
    // program. The target may therefore be null when neither the caller nor a device supplies one,
    // and that does not stop the call.
    return MakeVertexProgram(code, table.Get(), name, nullptr, EntryOrMain(entryPoint),
                             TargetOrProfile(target, true, GetD3DDevice()), declaration, usage, software, errorCode);
}

NiD3DPixelShader* NiD3DHLSLProgramCreator::CreatePixelShaderFromCompiledBuffer(ID3DXBuffer* code, const char* name,
                                                                               const char* entryPoint,
                                                                               const char* target, uint32_t errorCode)
{
    ComPtr<ID3DXConstantTable> table;
    if (!ReadConstantTable(code, NiD3DByteCode::PIXEL_VERSION_MARK, table)) {
        return nullptr;
    }
    return MakePixelProgram(code, table.Get(), name, nullptr, EntryOrMain(entryPoint),
                            TargetOrProfile(target, false, GetD3DDevice()), errorCode);
}

bool NiD3DHLSLProgramCreator::RecreateVertexShader(NiD3DVertexShader* program)
{
    // The base class does the rebuilding, and the table is read again only if it succeeds. A
    // program that is not an HLSL one passes through with the base result alone.
    if (!NiD3DProgramCreator::RecreateVertexShader(program)) {
        return false;
    }
    RereadConstantTable<NiD3DHLSLVertexShader>(program);
    return true;
}

bool NiD3DHLSLProgramCreator::RecreatePixelShader(NiD3DPixelShader* program)
{
    if (!NiD3DProgramCreator::RecreatePixelShader(program)) {
        return false;
    }
    // The template argument must match the program's kind, since it decides both the type test and
    // the cast.
    RereadConstantTable<NiD3DHLSLPixelShader>(program);
    return true;
}
