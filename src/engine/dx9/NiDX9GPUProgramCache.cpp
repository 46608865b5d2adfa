/*
 * Compiles generated HLSL into Direct3D 9 programs, stores them as cache entries and rebuilds them
 * from compiled code. GenerateProgram puts a line directive before the source, compiles it, prunes
 * the uniform list against the result and files the description under the program's name.
 * WriteProgram and ReadProgram share one record layout (class name, code size, code bytes), so a
 * change to one needs the same change in the other. The kind given at construction picks the
 * compiler call and the source file suffix, while ReadProgram goes by the class name in the
 * record.
 */
#include "engine/dx9/NiDX9GPUProgramCache.h"

#include "engine/dx9/NiD3DByteCode.h"
#include "engine/dx9/NiD3DHLSLProgramCreator.h"
#include "engine/dx9/NiD3DPixelShader.h"
#include "engine/dx9/NiD3DShaderProgramFactory.h"
#include "engine/dx9/NiD3DVertexShader.h"
#include "engine/system/NiByteStream.h"

#include <d3dx9.h>
#include <wrl/client.h>

#include <cstring>

using Microsoft::WRL::ComPtr;

namespace {

constexpr const char* kEntryPoint = "Main";
constexpr const char* kLanguage = "hlsl";
constexpr const char* kPlatform = "DX9";

// Any value other than KIND_VERTEX counts as pixel, the same split GenerateProgram and
// GetSourceFileName make.
NiGPUProgram::ProgramType TypeOfKind(uint32_t kind)
{
    return kind == NiDX9GPUProgramCache::KIND_VERTEX ? NiGPUProgram::PROGRAM_VERTEX : NiGPUProgram::PROGRAM_PIXEL;
}

// Null for a null program and for one of another class, so callers need a single test; the type
// check is what makes the static_cast valid.
NiD3DShaderProgram* AsD3DProgram(NiGPUProgram* program)
{
    return program && NiD3DShaderProgram::ms_kRTTI.IsBaseOf(program->GetType())
               ? static_cast<NiD3DShaderProgram*>(program)
               : nullptr;
}

// Building a std::string from a null pointer is undefined, so null becomes empty text here.
std::string Text(const char* text)
{
    return text ? text : "";
}

} // namespace

NiDX9GPUProgramCache::NiDX9GPUProgramCache(uint32_t versionStamp, const char* workingDirectory,
                                           uint32_t programKind, const char* profile, const char* materialName,
                                           bool writeImmediately, bool writeSourceFiles, bool locked, bool loadNow)
    : NiGPUProgramCache(versionStamp, profile, TypeOfKind(programKind), writeImmediately, locked),
      m_uiProgramKind(programKind),
      m_bWriteSourceFiles(writeSourceFiles),
      m_kMaterialName(Text(materialName))
{
    // Material "Rock" with profile "vs_2_0" gives "Rock_vs_2_0_DX9.cache".
    const std::string fileName = m_kMaterialName + "_" + Text(profile) + "_" + kPlatform + ".cache";
    SetCacheFileName(fileName.c_str());
    SetWorkingDirectory(workingDirectory);
    // Loading starts here rather than in the base constructor, where virtual calls would not yet
    // reach this class's ReadProgram. The file name and directory have to be set first.
    if (loadNow && workingDirectory && *workingDirectory) {
        Load();
    }
}

NiDX9GPUProgramCache::~NiDX9GPUProgramCache() = default;

NiSharedString NiDX9GPUProgramCache::GetShaderLanguage() const
{
    return kLanguage;
}

NiSharedString NiDX9GPUProgramCache::GetPlatformName() const
{
    return kPlatform;
}

std::string NiDX9GPUProgramCache::GetSourceFileName(const char* programName) const
{
    // Vertex program "7" of material "Rock" in directory "Shaders" gives "Shaders\Rock\7-V.hlsl".
    const char* kind = m_uiProgramKind == KIND_VERTEX ? "-V." : "-P.";
    return Text(GetWorkingDirectory()) + "\\" + m_kMaterialName + "\\" + Text(programName) + kind + kLanguage;
}

NiGPUProgramPtr NiDX9GPUProgramCache::GenerateProgram(const char* name, const char* source, UniformList& uniforms)
{
    // A locked cache compiles nothing and leaves `uniforms` as it was; the other failures below
    // empty the list.
    if (IsLocked()) {
        return nullptr;
    }
    if (!name || !source) {
        uniforms.Clear();
        return nullptr;
    }
    // The first line names the source file, so that compiler messages point at it.
    const std::string fileName = GetSourceFileName(name);
    std::string text;
    // The directive's fixed text takes 11 characters, so the 16 spare ones let the string be
    // filled without growing again.
    text.reserve(std::strlen(source) + fileName.size() + 16);
    text += "#line 2 \"";
    text += fileName;
    text += "\"\n";
    text += source;

    const NiSharedString profile = GetShaderProfile();
    const uint32_t length = static_cast<uint32_t>(text.size());
    NiD3DShaderProgram* program = nullptr;
    if (m_uiProgramKind == KIND_VERTEX) {
        program = NiD3DShaderProgramFactory::CreateVertexShaderFromBuffer(
            text.c_str(), length, fileName.c_str(), fileName.c_str(), kEntryPoint, profile, nullptr, 0, false);
    } else {
        program = NiD3DShaderProgramFactory::CreatePixelShaderFromBuffer(text.c_str(), length, fileName.c_str(),
                                                                         fileName.c_str(), kEntryPoint, profile);
    }
    // Comes before the test for a failed compile, so that source which does not compile can still
    // be read at the place the messages name.
    if (m_bWriteSourceFiles) {
        WriteSourceFile(fileName.c_str(), text.c_str());
    }
    if (!program) {
        uniforms.Clear();
        return nullptr;
    }

    // Pruning comes before the copy into the description, so the stored entry lists just the
    // uniforms that are left.
    PruneUniforms(program, uniforms);
    NiProgramDescriptionPtr description = new NiProgramDescription(program);
    for (unsigned int i = 0; i < uniforms.GetCount(); ++i) {
        description->GetUniforms().Add(uniforms.GetAt(i));
    }
    // Immediate writing only adds the step to the file; the entry joins the cache in memory either
    // way.
    if (GetWriteImmediately()) {
        AppendEntry(description, name);
    }
    AddProgram(name, description);
    return program;
}

bool NiDX9GPUProgramCache::ProgramHasVariable(NiGPUProgram* program, const char* variable)
{
    NiD3DShaderProgram* d3dProgram = AsD3DProgram(program);
    if (!d3dProgram || !variable) {
        return false;
    }
    // A linear search by exact, case-sensitive name; constants without a name are passed over.
    const uint32_t count = d3dProgram->GetVariableCount();
    for (uint32_t i = 0; i < count; ++i) {
        const char* constant = d3dProgram->GetVariableName(i);
        if (constant && std::strcmp(constant, variable) == 0) {
            return true;
        }
    }
    return false;
}

bool NiDX9GPUProgramCache::WriteProgram(NiByteStream& stream, NiGPUProgram* program)
{
    NiD3DShaderProgram* d3dProgram = AsD3DProgram(program);
    if (!d3dProgram) {
        return false;
    }
    const uint32_t size = d3dProgram->GetCodeSize();
    // The class name written here is what ReadProgram compares with its two known names. The chain
    // stops at the first failed write, and a size of 0 ends the record after the size field.
    return WriteString(stream, d3dProgram->GetType()->GetName()) && WriteValue(stream, size) &&
           (size == 0 || stream.WriteBytes(d3dProgram->GetCode(), size) == size);
}

bool NiDX9GPUProgramCache::ReadProgram(NiByteStream& stream, const NiSharedString& name, NiGPUProgramPtr& program,
                                       bool skip)
{
    // Cleared first, so that each failure below leaves the caller with null.
    program = nullptr;
    std::string className;
    if (!ReadString(stream, MAX_CLASS_NAME_LENGTH, className)) {
        return false;
    }
    bool vertex = false;
    if (className == VERTEX_CLASS_NAME) {
        vertex = true;
    } else if (className != PIXEL_CLASS_NAME) {
        return false;
    }
    uint32_t size = 0;
    // The size is checked against the rest of the stream before anything is allocated: a size of
    // 5000 with 300 bytes left fails here.
    if (!ReadValue(stream, size) || size > GetBytesLeft(stream)) {
        return false;
    }
    // Skipping still moves past the code, which leaves the stream at the end of this record; the
    // answer is true with a null program.
    if (skip) {
        return SkipBytes(stream, size);
    }
    ComPtr<ID3DXBuffer> code;
    if (size == 0 || FAILED(D3DXCreateBuffer(size, &code)) || !ReadBytes(stream, code->GetBufferPointer(), size)) {
        return false;
    }
    // Direct3D takes the code without its length: only a whole token stream may reach it.
    if (!NiD3DByteCode::IsValid(code->GetBufferPointer(), size,
                                vertex ? NiD3DByteCode::VERTEX_VERSION_MARK : NiD3DByteCode::PIXEL_VERSION_MARK)) {
        return false;
    }
    NiD3DHLSLProgramCreator* creator = NiD3DHLSLProgramCreator::GetInstance();
    // The record has been read in full, so this is no stream error. True can therefore come with a
    // null program, and callers have to test both.
    if (!creator) {
        return true;
    }
    const NiSharedString profile = GetShaderProfile();
    if (vertex) {
        NiD3DVertexShader* made =
            creator->CreateVertexShaderFromCompiledBuffer(code.Get(), name, kEntryPoint, profile, nullptr, 0, false, 0);
        NiD3DShaderProgramFactory::RegisterVertexShader(made);
        program = made;
    } else {
        NiD3DPixelShader* made = creator->CreatePixelShaderFromCompiledBuffer(code.Get(), name, kEntryPoint, profile, 0);
        NiD3DShaderProgramFactory::RegisterPixelShader(made);
        program = made;
    }
    return true;
}
