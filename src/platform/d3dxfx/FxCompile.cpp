/*
 * Turns effect source text into effect data: lines are marked with their origin, the text is
 * preprocessed, the effect level is parsed, and the shaders its passes name are compiled. A
 * preprocessing or parse failure ends the call at once, while a failed shader compile is recorded
 * and the remaining ones still run, so one call can report several broken shaders. What D3DX
 * returns in buffers is copied out before each buffer is released.
 */
#include "platform/d3dxfx/FxCompile.h"

#include "platform/d3dxfx/FxLineMarks.h"
#include "platform/d3dxfx/FxParser.h"

#include <cstring>
#include <map>
#include <utility>

namespace fx {
namespace {

// Copies a buffer's text without releasing it. The length stops at the first null or at the
// buffer's end, so a terminator counted in the size does not end up in the string.
std::string BufferText(ID3DXBuffer* buffer)
{
    if (!buffer || buffer->GetBufferSize() == 0)
        return std::string();
    const char* text = static_cast<const char*>(buffer->GetBufferPointer());
    return std::string(text, strnlen(text, buffer->GetBufferSize()));
}

// Effect-only flags that the shader compiler does not take.
constexpr DWORD kEffectOnlyFlags = D3DXFX_NOT_CLONEABLE | D3DXFX_LARGEADDRESSAWARE;

// Appends to `errors` rather than replacing it, and writes `tokens` only when the compile is
// clean.
bool CompileShader(const FxEffectData& data, const std::string& profile, const std::string& entry, DWORD flags,
                   std::vector<DWORD>& tokens, std::string& errors)
{
    ID3DXBuffer* code = nullptr;
    ID3DXBuffer* messages = nullptr;
    HRESULT result = D3DXCompileShader(data.shaderText.c_str(), static_cast<UINT>(data.shaderText.size()), nullptr,
                                       nullptr, entry.c_str(), profile.c_str(), flags & ~kEffectOnlyFlags, &code,
                                       &messages, nullptr);
    std::string text = BufferText(messages);
    if (messages)
        messages->Release();
    bool clean = IsCleanCompile(result, code != nullptr, text);
    if (clean) {
        const DWORD* begin = static_cast<const DWORD*>(code->GetBufferPointer());
        // The buffer size is in bytes and the tokens are DWORDs, so 400 bytes give 100 tokens.
        tokens.assign(begin, begin + code->GetBufferSize() / sizeof(DWORD));
    } else {
        errors += "compiling '" + entry + "' for " + profile + ":\n";
        errors += text.empty() ? std::string("the shader compiler failed\n") : text;
        if (!errors.empty() && errors.back() != '\n')
            errors += '\n';
    }
    // Code can come back even when the compile does not count as clean, so it is released on both
    // paths.
    if (code)
        code->Release();
    return clean;
}

}  // namespace

// Messages made only of spaces, tabs and line breaks count as none: "\r\n" still passes, a single
// warning does not.
bool IsCleanCompile(HRESULT result, bool haveCode, const std::string& messages)
{
    return SUCCEEDED(result) && haveCode && messages.find_first_not_of(" \t\r\n") == std::string::npos;
}

bool CompileEffectText(const char* source, UINT length, const D3DXMACRO* defines, ID3DXInclude* include,
                       DWORD flags, FxEffectData& data, std::string& errors)
{
    if (!source)
        return false;
    // A zero length means the source is null-terminated and is measured here.
    if (length == 0)
        length = static_cast<UINT>(strlen(source));
    std::string marked = MarkLines(source, length, 0);
    // Must outlive the parse below, which reads the file names gathered while the includes were
    // opened.
    FxMarkingInclude marking(include, nullptr);
    ID3DXBuffer* preprocessed = nullptr;
    ID3DXBuffer* messages = nullptr;
    HRESULT result = D3DXPreprocessShader(marked.c_str(), static_cast<UINT>(marked.size()), defines,
                                          include ? &marking : nullptr, &preprocessed, &messages);
    std::string text = BufferText(preprocessed);
    errors = BufferText(messages);
    if (preprocessed)
        preprocessed->Release();
    if (messages)
        messages->Release();
    if (FAILED(result)) {
        if (errors.empty())
            errors = "preprocessing failed\n";
        return false;
    }
    // Drops any messages of a successful preprocessing, so that only parse and compile errors are
    // reported.
    errors.clear();
    if (!ParseEffectText(text, marking.GetFileNames(), data, errors)) {
        errors += '\n';
        return false;
    }

    // One compile per profile and entry: passes may share their shaders.
    std::map<std::pair<std::string, std::string>, std::vector<DWORD>> compiled;
    bool ok = true;
    auto compile = [&](const std::string& profile, const std::string& entry, std::vector<DWORD>& tokens) {
        if (profile.empty())
            return;
        auto key = std::make_pair(profile, entry);
        auto found = compiled.find(key);
        if (found == compiled.end()) {
            std::vector<DWORD> code;
            // A failed compile is not stored, so another pass naming the same profile and entry
            // compiles and reports it again.
            if (!CompileShader(data, profile, entry, flags, code, errors)) {
                ok = false;
                return;
            }
            found = compiled.emplace(key, std::move(code)).first;
        }
        tokens = found->second;
    };
    for (auto& technique : data.techniques) {
        for (auto& pass : technique->passes) {
            compile(pass->vertexProfile, pass->vertexEntry, pass->vertexFunction);
            compile(pass->pixelProfile, pass->pixelEntry, pass->pixelFunction);
        }
    }
    // Counts distinct shaders: two passes sharing one vertex shader but with different pixel
    // shaders give 3.
    data.functionCount = static_cast<uint32_t>(compiled.size());
    return ok;
}

ID3DXBuffer* MakeMessageBuffer(const std::string& messages)
{
    if (messages.empty())
        return nullptr;
    ID3DXBuffer* buffer = nullptr;
    if (FAILED(D3DXCreateBuffer(static_cast<DWORD>(messages.size() + 1), &buffer)) || !buffer)
        return nullptr;
    // The extra byte copies the terminator, so "abc" takes 4 bytes. The caller owns the returned
    // buffer.
    memcpy(buffer->GetBufferPointer(), messages.c_str(), messages.size() + 1);
    return buffer;
}

}  // namespace fx
