/*
 * Creates effects and effect compilers, sending a request either to D3DX or to our own fx classes.
 * Both entry points clear the output, look for the binary tag, ask FxGetTextCompiler about text,
 * and then forward the arguments to D3DX or run Compile and wrap its data in an object. The choice
 * is shared by the whole process: it is made under s_kChoiceLock and kept until FxForceOwnCompiler
 * changes the setting or FxResetTextCompilerChoice drops it.
 */
#include "platform/d3dxfx/D3DXFxCompiler.h"

#include "platform/d3dxfx/FxCompile.h"
#include "platform/d3dxfx/FxEffect.h"

#include <windows.h>

#include <cstring>
#include <mutex>

namespace {

// Compiles the text; on failure hands the messages out and returns the failure code.
HRESULT Compile(const char* source, UINT length, const D3DXMACRO* defines, ID3DXInclude* include, DWORD flags,
                std::unique_ptr<fx::FxEffectData>& data, ID3DXBuffer** errors)
{
    // Cleared before the first return, so a caller that passes errors does not read a stale
    // pointer after a null source.
    if (errors)
        *errors = nullptr;
    if (!source)
        return D3DERR_INVALIDCALL;
    data = std::make_unique<fx::FxEffectData>();
    std::string messages;
    bool ok = fx::CompileEffectText(source, length, defines, include, flags, *data, messages);
    if (errors)
        *errors = fx::MakeMessageBuffer(messages);
    return ok ? S_OK : E_FAIL;
}

// The tag is copied out with memcpy, since source need not be aligned. On this little-endian
// platform the bytes 01 09 FF FE read as 0xFEFF0901; data shorter than four bytes counts as text.
bool IsBinary(const void* source, UINT length)
{
    DWORD tag = 0;
    if (!source || length < sizeof(tag))
        return false;
    memcpy(&tag, source, sizeof(tag));
    return tag == FX_BINARY_TAG;
}

void DefaultLog(const char* text)
{
    OutputDebugStringA(text);
}

// Held for every read and write of the four variables below.
std::mutex s_kChoiceLock;
bool s_bDecided = false;
bool s_bForced = false;
FxTextCompiler s_eChoice = FxTextCompiler::Own;
FxLogFunction s_pfnLog = DefaultLog;

// Whether D3DX's own compiler reads effect text: it must make a compiler of a minimal technique
// that describes it (some D3DX builds answer success and then leave every query unimplemented).
bool D3DXCompilesEffectText()
{
    static const char kProbe[] = "float4 Colour = float4(1, 1, 1, 1);\ntechnique Probe\n{\n    pass P0\n    {\n"
                                 "        ZEnable = FALSE;\n    }\n}\n";
    ID3DXEffectCompiler* compiler = nullptr;
    ID3DXBuffer* errors = nullptr;
    HRESULT result =
        D3DXCreateEffectCompiler(kProbe, static_cast<UINT>(sizeof(kProbe) - 1), nullptr, nullptr, 0, &compiler, &errors);
    if (errors)
        errors->Release();
    bool works = false;
    if (SUCCEEDED(result) && compiler) {
        D3DXEFFECT_DESC desc = {};
        // The probe text declares one parameter and one technique, so the description must report
        // exactly 1 and 1.
        works = SUCCEEDED(compiler->GetDesc(&desc)) && desc.Techniques == 1 && desc.Parameters == 1;
    }
    if (compiler)
        compiler->Release();
    return works;
}

}  // namespace

FxTextCompiler FxGetTextCompiler()
{
    // Held through the probe and the log call, so a second thread waits for the finished decision.
    // The mutex is not recursive: a log function must not call back into FxGetTextCompiler or the
    // setters here.
    std::lock_guard<std::mutex> guard(s_kChoiceLock);
    if (!s_bDecided) {
        s_bDecided = true;
        const char* text;
        if (s_bForced) {
            s_eChoice = FxTextCompiler::Own;
            text = "Effect text compiler: own (forced)\n";
        } else if (D3DXCompilesEffectText()) {
            s_eChoice = FxTextCompiler::D3DX;
            text = "Effect text compiler: D3DX\n";
        } else {
            s_eChoice = FxTextCompiler::Own;
            text = "Effect text compiler: own (D3DX does not compile effect text)\n";
        }
        s_pfnLog(text);
    }
    return s_eChoice;
}

void FxForceOwnCompiler(bool force)
{
    std::lock_guard<std::mutex> guard(s_kChoiceLock);
    // Repeating the current setting keeps the decision, so nothing is probed or logged again.
    if (s_bForced != force) {
        s_bForced = force;
        s_bDecided = false;
    }
}

void FxResetTextCompilerChoice()
{
    std::lock_guard<std::mutex> guard(s_kChoiceLock);
    s_bDecided = false;
}

void FxSetLogFunction(FxLogFunction function)
{
    std::lock_guard<std::mutex> guard(s_kChoiceLock);
    s_pfnLog = function ? function : DefaultLog;
}

HRESULT FxCreateEffect(IDirect3DDevice9* device, const void* source, UINT length, const D3DXMACRO* defines,
                       ID3DXInclude* include, DWORD flags, ID3DXEffectPool* pool, ID3DXEffect** effect,
                       ID3DXBuffer** errors)
{
    if (!effect)
        return D3DERR_INVALIDCALL;
    *effect = nullptr;
    // The tag test comes first, so a binary never triggers the probe. A null source skips the
    // probe too and reaches Compile, which answers D3DERR_INVALIDCALL.
    if (IsBinary(source, length) || (source && FxGetTextCompiler() == FxTextCompiler::D3DX))
        return D3DXCreateEffect(device, source, length, defines, include, flags, pool, effect, errors);
    std::unique_ptr<fx::FxEffectData> data;
    HRESULT result = Compile(static_cast<const char*>(source), length, defines, include, flags, data, errors);
    if (SUCCEEDED(result))
        *effect = new fx::FxEffect(std::move(data), device, pool);
    return result;
}

HRESULT FxCreateEffectCompiler(const char* source, UINT length, const D3DXMACRO* defines, ID3DXInclude* include,
                               DWORD flags, ID3DXEffectCompiler** compiler, ID3DXBuffer** errors)
{
    if (!compiler)
        return D3DERR_INVALIDCALL;
    *compiler = nullptr;
    if (IsBinary(source, length) || (source && FxGetTextCompiler() == FxTextCompiler::D3DX))
        return D3DXCreateEffectCompiler(source, length, defines, include, flags, compiler, errors);
    std::unique_ptr<fx::FxEffectData> data;
    HRESULT result = Compile(source, length, defines, include, flags, data, errors);
    if (SUCCEEDED(result))
        *compiler = new fx::FxEffectCompiler(std::move(data));
    return result;
}
