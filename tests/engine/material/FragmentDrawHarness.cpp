/*
 * Runs one fragment's program over a quad and returns the colour it produced, or the reason there
 * is none. Draw has the program text written, picks a partner program for the other shader stage,
 * gets both through Compile, binds them, lets SetInputs fill constants and textures, draws, and
 * hands the target to ReadBack. The constructor must have left a render target, because its
 * presence is what marks the harness as usable. Compiled shaders and their failures stay in a map
 * for the harness's lifetime, while textures last for one draw.
 */
#include "FragmentDrawHarness.h"

#include "support/d3d9/ShaderByteCode.h"

#include <cstring>

namespace test {

namespace {

// Side of the square target in pixels. ReadBack samples pixel (size / 2, size / 2), which is (2,
// 2) here.
constexpr UINT kTargetSize = 4;

// Must match the vertex declaration made in the constructor: one FLOAT4 position at offset 0. Its
// size, 16 bytes, is also the stride given to DrawPrimitiveUP.
struct Vertex {
    float x, y, z, w;
};

// Two triangles over the whole target, in clip space.
constexpr Vertex kQuad[] = {
    {-1, 1, 0.5f, 1}, {1, 1, 0.5f, 1}, {-1, -1, 0.5f, 1}, {1, 1, 0.5f, 1}, {1, -1, 0.5f, 1}, {-1, -1, 0.5f, 1},
};

// Partner for pixel fragments. The quad is already in clip space, so the position goes through
// unchanged. The entry point has to be called Main, the name MakeShader compiles.
const char kPassThroughPosition[] = R"(
float4 Main(float4 Position : POSITION0) : POSITION0
{
    return Position;
}
)";

// Turns a null shared string into an empty one, since building a std::string from a null pointer
// is undefined.
std::string Text(const NiSharedString& text)
{
    return text.IsNull() ? "" : text.CStr();
}

// The pixel program that writes a vertex program's TEXCOORD0 of that type as the colour.
std::string PassThroughPixelProgram(const std::string& type, int row)
{
    // Stays as it is for a type that already fills a colour, such as float4. Narrower types are
    // padded with zeros, and they are tested before the row, so a row only counts for the
    // remaining types: row 2 of a float4x4 gives "In.Value[2]".
    std::string value = "In.Value";
    if (type == "float") {
        value = "float4(In.Value, 0.0, 0.0, 0.0)";
    } else if (type == "float2") {
        value = "float4(In.Value, 0.0, 0.0)";
    } else if (type == "float3") {
        value = "float4(In.Value, 0.0)";
    } else if (row >= 0) {
        value = "In.Value[" + std::to_string(row) + "]";
    }
    return "struct Input\n{\n    " + type + " Value : TEXCOORD0;\n};\n\nfloat4 Main(Input In) : COLOR0\n{\n    return " +
           value + ";\n}\n";
}

// Reads 4 * columns floats, row after row, so the caller must supply that many. With 3 columns,
// row 2 column 1 comes from values[7], and the fourth column keeps the identity's 0, 0, 0, 1.
D3DXMATRIX MatrixOf(const float* values, int columns)
{
    D3DXMATRIX matrix;
    D3DXMatrixIdentity(&matrix);
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < columns; ++column) {
            matrix.m[row][column] = values[row * columns + column];
        }
    }
    return matrix;
}

} // namespace

// The empty literal is what marks this as a value for SetInputs to upload.
DrawInput Uniform(const char* variable, std::vector<float> values)
{
    return {variable, std::move(values), "", false};
}

// A non-empty literal becomes part of the program text in Draw, and SetInputs passes over it. An
// empty one would be taken for a uniform.
DrawInput Literal(const char* variable, const char* literal)
{
    return {variable, {}, literal, false};
}

// Needs four floats, because SetInputs copies exactly four into the texel.
DrawInput Texel(const char* variable, std::vector<float> rgba)
{
    return {variable, std::move(rgba), "", true};
}

// Each step that fails leaves m_kError set and m_kTarget null, which is how IsValid and Draw learn
// of it.
FragmentDrawHarness::FragmentDrawHarness() : m_kDevice(64, 64)
{
    if (!m_kDevice.IsValid()) {
        m_kError = "no test device: " + m_kDevice.Error();
        return;
    }
    IDirect3DDevice9* device = m_kDevice.Device();
    D3DDISPLAYMODE mode;
    if (SUCCEEDED(m_kDevice.D3D()->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode)) &&
        SUCCEEDED(m_kDevice.D3D()->CheckDeviceFormat(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, mode.Format,
                                                     D3DUSAGE_RENDERTARGET, D3DRTYPE_SURFACE,
                                                     D3DFMT_A32B32G32R32F))) {
        // The format and the flag change together: the format also sizes the read-back surface,
        // and the flag tells ReadBack how to decode a pixel. Without support, both keep their
        // 8-bit defaults.
        m_eFormat = D3DFMT_A32B32G32R32F;
        m_bFloatTarget = true;
    }
    if (FAILED(device->CreateRenderTarget(kTargetSize, kTargetSize, m_eFormat, D3DMULTISAMPLE_NONE, 0, FALSE,
                                          &m_kTarget, nullptr))) {
        m_kError = "no render target";
        m_kTarget.Reset();
        return;
    }
    const D3DVERTEXELEMENT9 elements[] = {
        {0, 0, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
        D3DDECL_END(),
    };
    if (FAILED(device->CreateVertexDeclaration(elements, &m_kDeclaration))) {
        m_kError = "no vertex declaration";
        // The target exists by now, so it is dropped again to make IsValid report the failure.
        m_kTarget.Reset();
    }
}

// Members are destroyed in reverse order of declaration, so shaders, textures, declaration and
// target are released before m_kDevice, which is declared first.
FragmentDrawHarness::~FragmentDrawHarness() = default;

FragmentDrawHarness::Shader* FragmentDrawHarness::Compile(const std::string& text, const char* profile,
                                                          DrawOutcome& outcome)
{
    // The profile is part of the key because the same text compiled for another profile is another
    // shader.
    const std::string key = std::string(profile) + "\n" + text;
    auto found = m_kShaders.find(key);
    if (found == m_kShaders.end()) {
        // Failures are stored too, so a program that cannot run is compiled once and later draws
        // get the saved outcome. Map entries do not move on insertion, so a pointer returned
        // earlier stays valid while Draw compiles the partner.
        found = m_kShaders.emplace(key, MakeShader(text, profile)).first;
    }
    if (!found->second.object) {
        outcome = found->second.failure;
        return nullptr;
    }
    return &found->second;
}

// A null object in the result means failure, with the reason in `failure`. A compile error counts
// as PlatformCannot only when the compiler result calls it a limitation; otherwise it is Failed.
FragmentDrawHarness::Shader FragmentDrawHarness::MakeShader(const std::string& text, const char* profile)
{
    Shader shader;
    shader.program = CompileHlslProgram(text.c_str(), "Main", profile);
    if (!shader.program.result.Succeeded()) {
        shader.failure.status = shader.program.result.IsCompilerLimitation() ? DrawOutcome::Status::PlatformCannot
                                                                             : DrawOutcome::Status::Failed;
        shader.failure.message = std::string("the ") + profile + " program does not compile: " +
                                 shader.program.result.errors + "\n" + text;
        return shader;
    }
    IDirect3DDevice9* device = m_kDevice.Device();
    HRESULT hr;
    if (IsVertexProfile(profile)) {
        Microsoft::WRL::ComPtr<IDirect3DVertexShader9> vertexShader;
        hr = device->CreateVertexShader(shader.program.Function(), &vertexShader);
        shader.object = vertexShader;
    } else {
        bool repaired = false;
        // Only the device receives the changed copy. shader.program keeps the compiled function
        // and its constant table, which SetInputs and the instruction count use.
        const std::vector<DWORD> function = WithWholeRegisterKills(shader.program.Function(), repaired);
        Microsoft::WRL::ComPtr<IDirect3DPixelShader9> pixelShader;
        hr = device->CreatePixelShader(function.data(), &pixelShader);
        shader.object = pixelShader;
    }
    if (FAILED(hr)) {
        // A program that compiled cleanly but that the device will not run: the test compiler's
        // output for this text (indexing a constant array, for one, becomes a select over every
        // element, thousands of instructions where a profile allows a few hundred).
        shader.failure.status = DrawOutcome::Status::PlatformCannot;
        shader.failure.message = std::string("the device refuses the ") + profile + " program of " +
                                 std::to_string(CountInstructions(shader.program.Function())) +
                                 " instructions that the test platform's compiler made\n" + text;
    }
    return shader;
}

// Uploads the draw's values for the fragment under test; the partner program takes none. Stops at
// the first input that fails, with the reason in `error`.
bool FragmentDrawHarness::SetInputs(const Shader& shader, const NiMaterialFragmentNode& fragment,
                                    const FragmentDraw& draw, std::string& error)
{
    ID3DXConstantTable* constants = shader.program.constants.Get();
    IDirect3DDevice9* device = m_kDevice.Device();
    if (!constants) {
        error = "the program has no constant table";
        return false;
    }
    for (const DrawInput& input : draw.inputs) {
        if (!input.literal.empty()) {
            continue;
        }
        const NiMaterialResource* resource = fragment.GetInputResourceByVariable(input.variable.c_str());
        if (!resource) {
            error = "the fragment has no input " + input.variable;
            return false;
        }
        // Constants are looked up under the input's variable name with "g_" in front, so "Foo" is
        // sought as "g_Foo".
        const std::string name = "g_" + input.variable;
        D3DXHANDLE handle = constants->GetConstantByName(nullptr, name.c_str());
        if (!handle) {
            continue;  // the compiler dropped it: its value cannot matter
        }
        const std::string type = Text(resource->GetType());
        const std::vector<float>& v = input.values;
        HRESULT hr = E_FAIL;
        if (input.texel) {
            Microsoft::WRL::ComPtr<IDirect3DTexture9> texture;
            D3DLOCKED_RECT locked;
            if (FAILED(device->CreateTexture(1, 1, 1, 0, D3DFMT_A32B32G32R32F, D3DPOOL_MANAGED, &texture, nullptr)) ||
                FAILED(texture->LockRect(0, &locked, nullptr, 0))) {
                error = "no 1x1 texture for " + input.variable;
                return false;
            }
            std::memcpy(locked.pBits, v.data(), 4 * sizeof(float));  // r, g, b, a
            texture->UnlockRect(0);
            const UINT sampler = constants->GetSamplerIndex(handle);
            device->SetTexture(sampler, texture.Get());
            // With a single texel, point sampling and clamping, any texture coordinate returns the
            // same value, and no filtering of a float format is asked for.
            device->SetSamplerState(sampler, D3DSAMP_MINFILTER, D3DTEXF_POINT);
            device->SetSamplerState(sampler, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
            device->SetSamplerState(sampler, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
            device->SetSamplerState(sampler, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
            device->SetSamplerState(sampler, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
            // Holds the texture until Draw has unbound the stages and clears the list.
            m_kTextures.emplace_back(texture);
            continue;
        }
        if (type == "bool") {
            hr = constants->SetBool(device, handle, v.at(0) != 0.0f);
        } else if (type == "int" || type == "int4") {
            std::vector<INT> ints(v.begin(), v.end());
            hr = constants->SetIntArray(device, handle, ints.data(), static_cast<UINT>(ints.size()));
        } else if (type == "float4x4") {
            const D3DXMATRIX matrix = MatrixOf(v.data(), 4);
            hr = constants->SetMatrix(device, handle, &matrix);
        } else if (type == "float4x3") {
            // Tested before the count, so single matrices and arrays both come here. Each 12
            // floats make one matrix: 24 values give two, starting at 0 and 12, and an incomplete
            // last group is left out.
            std::vector<D3DXMATRIX> matrices;
            for (size_t at = 0; at + 12 <= v.size(); at += 12) {
                matrices.push_back(MatrixOf(v.data() + at, 3));
            }
            hr = constants->SetMatrixArray(device, handle, matrices.data(), static_cast<UINT>(matrices.size()));
        } else if (resource->GetCount() > 1) {
            // The width is the last digit of the type name, 3 for "float3". Each element is padded
            // to a four-component vector, as SetVectorArray expects: 1, 2, 3, 4, 5, 6 becomes (1,
            // 2, 3, 0) and (4, 5, 6, 0).
            const size_t width = type == "float" ? 1 : static_cast<size_t>(type.back() - '0');
            std::vector<D3DXVECTOR4> vectors;
            for (size_t at = 0; at + width <= v.size(); at += width) {
                float components[4] = {0, 0, 0, 0};
                std::memcpy(components, v.data() + at, width * sizeof(float));
                vectors.emplace_back(components);
            }
            hr = constants->SetVectorArray(device, handle, vectors.data(), static_cast<UINT>(vectors.size()));
        } else {
            hr = constants->SetFloatArray(device, handle, v.data(), static_cast<UINT>(v.size()));
        }
        if (FAILED(hr)) {
            error = "cannot set " + name + " (" + type + ")";
            return false;
        }
    }
    // This constant is not one of the draw's inputs; it is set whenever the compiled program has
    // it.
    if (D3DXHANDLE colour = constants->GetConstantByName(nullptr, "g_DrawnColor")) {
        constants->SetFloatArray(device, colour, kDrawnColor.data(), 4);
    }
    return true;
}

// The target was created as not lockable, so its pixels are first copied into a system memory
// surface. GetRenderTargetData requires that surface to have the same size and format as the
// target.
bool FragmentDrawHarness::ReadBack(std::array<float, 4>& colour, std::string& error)
{
    IDirect3DDevice9* device = m_kDevice.Device();
    Microsoft::WRL::ComPtr<IDirect3DSurface9> copy;
    D3DLOCKED_RECT locked;
    if (FAILED(device->CreateOffscreenPlainSurface(kTargetSize, kTargetSize, m_eFormat, D3DPOOL_SYSTEMMEM, &copy,
                                                   nullptr)) ||
        FAILED(device->GetRenderTargetData(m_kTarget.Get(), copy.Get())) ||
        FAILED(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
        error = "cannot read the render target back";
        return false;
    }
    // Every pixel holds the same result; the one in the middle is read.
    const auto* row = static_cast<const BYTE*>(locked.pBits) + (kTargetSize / 2) * locked.Pitch;
    if (m_bFloatTarget) {
        // Four floats per pixel, so pixel 2 of the row starts at float 8.
        std::memcpy(colour.data(), reinterpret_cast<const float*>(row) + 4 * (kTargetSize / 2), sizeof(colour));
    } else {
        // D3DCOLOR keeps alpha in the top byte, then red, green and blue. The bytes are reordered
        // to r, g, b, a and scaled to 0..1: 0x80FF0000 gives (1, 0, 0, 0.502).
        const D3DCOLOR pixel = reinterpret_cast<const D3DCOLOR*>(row)[kTargetSize / 2];
        colour = {((pixel >> 16) & 0xFF) / 255.0f, ((pixel >> 8) & 0xFF) / 255.0f, (pixel & 0xFF) / 255.0f,
                  ((pixel >> 24) & 0xFF) / 255.0f};
    }
    copy->UnlockRect();
    return true;
}

// The outcome starts as Failed, so most early returns only add a message. Compile may replace it
// with a stored PlatformCannot, and Drawn is set only after the read-back has succeeded.
DrawOutcome FragmentDrawHarness::Draw(const NiFragmentLibrary& library, const FragmentDraw& draw)
{
    DrawOutcome outcome;
    if (!IsValid()) {
        outcome.message = m_kError;
        return outcome;
    }
    NiMaterialFragmentNode* fragment = library.FindNthNode(draw.fragment, 0);
    if (!fragment) {
        outcome.message = std::string("no fragment ") + draw.fragment;
        return outcome;
    }
    LiteralInputs literals;
    // Literals are written into the program text, so each different literal gives a different
    // shader in the cache.
    for (const DrawInput& input : draw.inputs) {
        if (!input.literal.empty()) {
            literals.emplace_back(input.variable, input.literal);
        }
    }
    const OneFragmentProgram written =
        WriteOneFragmentProgram(library, draw.fragment, draw.profile, literals, draw.output);
    if (written.text.empty()) {
        outcome.message = "the writer wrote no program: " + written.reports;
        return outcome;
    }

    // The fragment's program and its partner of the same shader model.
    const bool vertex = IsVertexProfile(draw.profile);
    // Direct3D 9 does not mix a 3.0 shader with an older one in the other stage, so "ps_3_0" gets
    // "vs_3_0" and "vs_2_0" gets "ps_2_0".
    const char* partnerProfile = std::strcmp(draw.profile, "vs_2_0") == 0   ? "ps_2_0"
                                 : std::strcmp(draw.profile, "ps_2_0") == 0 ? "vs_2_0"
                                 : vertex                                   ? "ps_3_0"
                                                                            : "vs_3_0";
    std::string partnerText = kPassThroughPosition;
    if (vertex) {
        const NiMaterialResource* output = fragment->GetOutputResourceByVariable(draw.output);
        if (!output) {
            outcome.message = std::string("the fragment has no output ") + draw.output;
            return outcome;
        }
        partnerText = PassThroughPixelProgram(Text(output->GetType()), draw.row);
    }
    Shader* shader = Compile(written.text, draw.profile, outcome);
    if (!shader) {
        return outcome;
    }
    Shader* partner = Compile(partnerText, partnerProfile, outcome);
    if (!partner) {
        return outcome;
    }

    IDirect3DDevice9* device = m_kDevice.Device();
    m_kTextures.clear();
    std::string error;
    device->SetRenderTarget(0, m_kTarget.Get());
    // Pixels that the program kills keep this colour. The conversion to 8 bits per channel makes
    // 0.2, 0.4, 0.6, 0.8 into 51, 102, 153, 204.
    const D3DCOLOR clear = D3DCOLOR_COLORVALUE(kClearColor[0], kClearColor[1], kClearColor[2], kClearColor[3]);
    if (FAILED(device->Clear(0, nullptr, D3DCLEAR_TARGET, clear, 1.0f, 0)) || FAILED(device->BeginScene())) {
        outcome.message = "cannot clear or begin the scene";
        return outcome;
    }
    // These states keep anything but the pixel program from altering the colour: depth or culling
    // could reject the quad, and fog, blending or the alpha test could change or drop its pixels.
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_FOGENABLE, FALSE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    device->SetVertexDeclaration(m_kDeclaration.Get());
    Shader& vertexShader = vertex ? *shader : *partner;
    Shader& pixelShader = vertex ? *partner : *shader;
    // The casts undo the conversion to IUnknown in MakeShader. They hold because the vertex or
    // pixel role follows from the same profile test there and here.
    device->SetVertexShader(static_cast<IDirect3DVertexShader9*>(vertexShader.object.Get()));
    device->SetPixelShader(static_cast<IDirect3DPixelShader9*>(pixelShader.object.Get()));
    const bool set = SetInputs(*shader, *fragment, draw, error);
    // When an input could not be set, nothing is drawn, but control still goes through EndScene
    // and the unbinding below, so the device is ready for the next draw.
    const bool drawn = set && SUCCEEDED(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, kQuad, sizeof(Vertex)));
    device->EndScene();
    device->SetVertexShader(nullptr);
    device->SetPixelShader(nullptr);
    // Unbinds all 16 pixel sampler stages so the device lets go of the textures before the list is
    // cleared.
    for (DWORD stage = 0; stage < 16; ++stage) {
        device->SetTexture(stage, nullptr);
    }
    m_kTextures.clear();
    if (!drawn) {
        outcome.message = set ? "the draw failed" : error;
        return outcome;
    }
    if (!ReadBack(outcome.colour, error)) {
        outcome.message = error;
        return outcome;
    }
    outcome.status = DrawOutcome::Status::Drawn;
    return outcome;
}

} // namespace test
