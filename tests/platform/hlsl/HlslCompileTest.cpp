// HLSL compiled through D3DX under the test run's Wine, drawn on the test device and read back: what the test
// platform's HLSL compiler can be trusted with. A clean compile means a success code AND an empty error
// buffer. A draw case the prefix's compiler cannot compile is skipped with its messages, unless the prefix runs
// the compiler tools/setup installed, which compiles every draw case here: then it is a failure. The effect-text
// case records whether D3DXCreateEffect compiles effect text at all.
#include "support/d3d9/HlslCompiler.h"
#include "support/TestWindow.h"

#include <gtest/gtest.h>

#include <d3dx9.h>
#include <wrl/client.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Microsoft::WRL::ComPtr;

// The probe positions are written for this size. Each quadrant is 32 pixels wide, so 16 and 48 are
// the quadrant centres, well away from any edge.
constexpr int kSize = 64;
// A dark grey that none of the cases draws, so a pixel that was never covered cannot pass for a
// drawn one.
constexpr D3DCOLOR kClear = D3DCOLOR_XRGB(0x20, 0x20, 0x20);

// The 2x2 test texture: red, green on the top row; blue, white below.
constexpr D3DCOLOR kRed = D3DCOLOR_XRGB(0xFF, 0, 0);
constexpr D3DCOLOR kGreen = D3DCOLOR_XRGB(0, 0xFF, 0);
constexpr D3DCOLOR kBlue = D3DCOLOR_XRGB(0, 0, 0xFF);
constexpr D3DCOLOR kWhite = D3DCOLOR_XRGB(0xFF, 0xFF, 0xFF);
// Cube faces looked at by the cube case.
constexpr D3DCOLOR kPositiveX = D3DCOLOR_XRGB(0xC0, 0x40, 0x10);
// Differs from the colours that fill the other faces, so sampling the wrong face shows in the
// pixel read back.
constexpr D3DCOLOR kNegativeZ = D3DCOLOR_XRGB(0x10, 0x80, 0xE0);

// ---------------------------------------------------------------------------------------------- compiling

struct Compiled {
    // Starts as a failure, so an object that was never filled does not count as a clean compile.
    HRESULT result = E_FAIL;
    std::string messages; // the error buffer's text; empty for a clean compile
    ComPtr<ID3DXBuffer> code;
    ComPtr<ID3DXConstantTable> constants;

    // A compile that succeeds with a warning is not clean, because the warning leaves text in
    // messages.
    bool Clean() const { return SUCCEEDED(result) && messages.empty() && code; }
};

std::string BufferText(ID3DXBuffer* buffer)
{
    if (buffer == nullptr)
        return {};
    // The buffer's size covers the terminating zero, so the string ends with it at first. The loop
    // strips zeros, line ends and spaces: "warning\n" plus its zero becomes "warning", and a
    // buffer with nothing but a zero becomes empty and counts as no message.
    std::string text(static_cast<const char*>(buffer->GetBufferPointer()), buffer->GetBufferSize());
    while (!text.empty() && (text.back() == '\0' || text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

Compiled CompileHlsl(const char* source, const char* profile)
{
    Compiled out;
    ComPtr<ID3DXBuffer> errors;
    // The entry point is fixed, so each source in the table has to name its function main. No
    // macros or include handler are passed, so a source must be complete in itself.
    out.result = D3DXCompileShader(source, static_cast<UINT>(std::strlen(source)), nullptr, nullptr, "main", profile, 0,
                                   &out.code, &errors, &out.constants);
    out.messages = BufferText(errors.Get());
    return out;
}

// Why a compile was not clean, and which compiler said so.
std::string UncompiledReason(const char* what, const Compiled& compiled)
{
    char code[16];
    std::snprintf(code, sizeof code, "0x%08lx", static_cast<unsigned long>(compiled.result));
    return std::string(what) + " did not compile cleanly (" + code +
           "): " + (compiled.messages.empty() ? "no message" : compiled.messages) +
           "\ncompiler: " + test::HlslCompiler().Summary();
}

// A draw case the prefix's compiler cannot compile: a failure when it is the compiler setup installed, else a
// platform gap, skipped with the reason.
#define REQUIRE_CLEAN_COMPILE(what, compiled)                                                                          \
    do {                                                                                                               \
        if (!(compiled).Clean()) {                                                                                     \
            if (test::HlslCompiler().IsInstalledOne())                                                                 \
                FAIL() << UncompiledReason(what, compiled);                                                            \
            GTEST_SKIP() << UncompiledReason(what, compiled);                                                          \
        }                                                                                                              \
    } while (0)

// ---------------------------------------------------------------------------------------------- drawing

struct Vertex {
    // Position first, then the texture coordinate, 16 bytes each. Declaration states the offsets 0
    // and 16 and the draw calls pass the size of 32 bytes, so a change here must be repeated
    // there.
    float x, y, z, w;
    float s, t, r, q;
};

// Corners of a quad in screen fractions (0,0 top left; 1,1 bottom right) with their texture coordinates.
struct Quad {
    float left, top, right, bottom;
    D3DXVECTOR4 topLeft, topRight, bottomLeft, bottomRight;
};

Quad Uniform(float left, float top, float right, float bottom, const D3DXVECTOR4& coord)
{
    // With the same coordinate at all four corners, interpolation has nothing to vary and each
    // pixel of the quad receives that one value. The cube case uses this to look in a single
    // direction.
    return {left, top, right, bottom, coord, coord, coord, coord};
}

Quad Textured(float left, float top, float right, float bottom, float scale = 1.0f)
{
    // The scale multiplies the coordinates and w alike, so dividing by w cancels it. With scale 2
    // the bottom right corner is (2, 2, 0, 2), which projects to (1, 1); read without the divide
    // it would lie outside the texture.
    return {left,
            top,
            right,
            bottom,
            D3DXVECTOR4(0, 0, 0, scale),
            D3DXVECTOR4(scale, 0, 0, scale),
            D3DXVECTOR4(0, scale, 0, scale),
            D3DXVECTOR4(scale, scale, 0, scale)};
}

// Pre-transformed vertices (no vertex shader) or clip-space ones (for a vertex shader).
enum class Space { Screen, Clip };

// Turns each quad into two triangles, six vertices in all, in the coordinate space that the vertex
// declaration expects. Callers must pass the same space to this function and to Declaration.
std::vector<Vertex> Triangles(const std::vector<Quad>& quads, Space space)
{
    std::vector<Vertex> out;
    for (const Quad& quad : quads) {
        auto corner = [&](float fx, float fy, const D3DXVECTOR4& coord) {
            Vertex v{};
            if (space == Space::Screen) {
                // Direct3D 9 puts pixel centres at whole coordinates, so half a pixel is taken off
                // to lay the quad's edges on pixel edges. Fractions 0 and 1 become -0.5 and 63.5,
                // which covers pixels 0 to 63 exactly.
                v = {fx * kSize - 0.5f, fy * kSize - 0.5f, 0.5f, 1.0f, coord.x, coord.y, coord.z, coord.w};
            } else {
                // Clip space runs from -1 to 1 with y pointing up, so y is flipped: fraction (0,
                // 0) becomes (-1, 1) and (1, 1) becomes (1, -1). The half-pixel shift is not
                // applied here, which the probes do not notice because they lie far from edges.
                v = {fx * 2 - 1, 1 - fy * 2, 0.5f, 1.0f, coord.x, coord.y, coord.z, coord.w};
            }
            out.push_back(v);
        };
        // The two triangles share the diagonal from top right to bottom left and run in the same
        // direction, so culling would treat both halves alike.
        corner(quad.left, quad.top, quad.topLeft);
        corner(quad.right, quad.top, quad.topRight);
        corner(quad.left, quad.bottom, quad.bottomLeft);
        corner(quad.right, quad.top, quad.topRight);
        corner(quad.right, quad.bottom, quad.bottomRight);
        corner(quad.left, quad.bottom, quad.bottomLeft);
    }
    return out;
}

ComPtr<IDirect3DVertexDeclaration9> Declaration(IDirect3DDevice9* device, Space space)
{
    // POSITIONT marks vertices that are already in screen coordinates and bypass vertex
    // processing, while POSITION is fed to the vertex shader. The rest of the layout is the same
    // for both.
    const D3DVERTEXELEMENT9 elements[] = {
        {0, 0, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT,
         static_cast<BYTE>(space == Space::Screen ? D3DDECLUSAGE_POSITIONT : D3DDECLUSAGE_POSITION), 0},
        {0, 16, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
        D3DDECL_END()};
    // Stays null when creation fails; the callers check for that before drawing.
    ComPtr<IDirect3DVertexDeclaration9> declaration;
    device->CreateVertexDeclaration(elements, &declaration);
    return declaration;
}

ComPtr<IDirect3DTexture9> MakeQuadrantTexture(IDirect3DDevice9* device)
{
    ComPtr<IDirect3DTexture9> texture;
    if (FAILED(device->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr)))
        return nullptr;
    D3DLOCKED_RECT locked;
    if (FAILED(texture->LockRect(0, &locked, nullptr, 0)))
        return nullptr;
    // Rows lie Pitch bytes apart, which can be more than the 8 bytes of two texels. The second row
    // is therefore reached through a byte pointer and not by counting colours.
    auto* rows = static_cast<BYTE*>(locked.pBits);
    reinterpret_cast<D3DCOLOR*>(rows)[0] = kRed;
    reinterpret_cast<D3DCOLOR*>(rows)[1] = kGreen;
    reinterpret_cast<D3DCOLOR*>(rows + locked.Pitch)[0] = kBlue;
    reinterpret_cast<D3DCOLOR*>(rows + locked.Pitch)[1] = kWhite;
    texture->UnlockRect(0);
    return texture;
}

ComPtr<IDirect3DCubeTexture9> MakeCubeTexture(IDirect3DDevice9* device)
{
    ComPtr<IDirect3DCubeTexture9> cube;
    if (FAILED(device->CreateCubeTexture(1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &cube, nullptr)))
        return nullptr;
    // The position in this array is the value of D3DCUBEMAP_FACES, which the loop relies on in its
    // casts, so the order must not change.
    const D3DCOLOR faces[6] = {kPositiveX, kRed, kGreen, kBlue, kWhite, kNegativeZ}; // +X -X +Y -Y +Z -Z
    for (int face = 0; face < 6; ++face) {
        D3DLOCKED_RECT locked;
        if (FAILED(cube->LockRect(static_cast<D3DCUBEMAP_FACES>(face), 0, &locked, nullptr, 0)))
            return nullptr;
        *static_cast<D3DCOLOR*>(locked.pBits) = faces[face];
        cube->UnlockRect(static_cast<D3DCUBEMAP_FACES>(face), 0);
    }
    return cube;
}

// Point filtering returns one texel unmixed, so a probe can be compared with a pure colour, and
// clamping keeps coordinates at the border from wrapping to the opposite side.
void PointSampling(IDirect3DDevice9* device)
{
    device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
}

struct Probe {
    int x, y;
    D3DCOLOR colour;
};

// The four quadrants of the quadrant texture drawn over the whole target.
const std::vector<Probe> kQuadrants = {{16, 16, kRed}, {48, 16, kGreen}, {16, 48, kBlue}, {48, 48, kWhite}};

bool Near(D3DCOLOR a, D3DCOLOR b)
{
    // Shifts 0, 8 and 16 visit blue, green and red; alpha is left out. A difference of 2 is
    // accepted because rounding varies: half of 255 is 127.5 and may be stored as 127 or 128.
    // Against 51, a reading of 49 passes and 48 does not.
    for (int shift = 0; shift < 24; shift += 8) {
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 2)
            return false;
    }
    return true;
}

void ExpectPixels(test::TestD3D9Device& device, const std::vector<Probe>& probes)
{
    for (const Probe& probe : probes) {
        D3DCOLOR pixel = 0;
        // A failed read ends the loop, since the pixel would mean nothing, while a wrong colour is
        // only noted, so one run reports all the probes that differ.
        ASSERT_TRUE(device.ReadBackBufferPixel(probe.x, probe.y, pixel));
        EXPECT_TRUE(Near(probe.colour, pixel))
            << std::hex << "at (" << std::dec << probe.x << ", " << probe.y << ") expected 0x" << std::hex
            << (probe.colour & 0xFFFFFF) << ", read 0x" << (pixel & 0xFFFFFF);
    }
}

// ---------------------------------------------------------------------------------------------- the table

// What a case's preparation works with: the device and the constant tables of its compiled shaders. Resources
// it creates go into `keep` so they outlive the draw.
struct Scene {
    // The device and tables are borrowed: the test's own objects must outlive the scene. A case
    // without a vertex shader has a null vertexConstants.
    IDirect3DDevice9* device;
    ID3DXConstantTable* vertexConstants;
    ID3DXConstantTable* pixelConstants;
    std::vector<ComPtr<IUnknown>> keep;

    // Sets a float constant by name; fails the test when the compiled constant table lacks it.
    void SetFloats(ID3DXConstantTable* table, const char* name, std::vector<float> values)
    {
        // A failed assertion returns only from this function. The test finds out through
        // HasFatalFailure after the preparation.
        ASSERT_NE(nullptr, table);
        D3DXHANDLE handle = table->GetConstantByName(nullptr, name);
        ASSERT_NE(nullptr, handle) << "no constant " << name << " in the constant table";
        // The count is in floats and not in registers: 3 for a float3, 12 for an array of three
        // float4. The table writes the values to the device at once, at the registers the compiler
        // chose.
        ASSERT_EQ(D3D_OK, table->SetFloatArray(device, handle, values.data(), static_cast<UINT>(values.size())));
    }
};

struct HlslCase {
    const char* name;
    const char* pixelProfile;
    const char* pixelSource;
    const char* vertexProfile; // nullptr: pre-transformed vertices, no vertex shader
    const char* vertexSource;
    // Runs inside the scene, after the shaders are set and before the draw, so textures and
    // constants it sets are in force for that draw.
    std::function<void(Scene&)> prepare; // textures and constants
    std::vector<Quad> quads;
    std::vector<Probe> probes;
};

// Register s0 ties the sampler to stage 0, the stage to which the preparations bind their texture
// and sampler states.
const char kSampleTexture[] = R"(
sampler2D image : register(s0);
float4 main(float2 uv : TEXCOORD0) : COLOR
{
    return tex2D(image, uv);
}
)";

// Direct3D 9 pairs pixel shader model 3 with vertex shader model 3, so the ps_3_0 case cannot use
// pre-transformed vertices and needs this shader, which changes nothing.
const char kPassThroughVs3[] = R"(
struct Output { float4 position : POSITION; float2 uv : TEXCOORD0; };
Output main(float4 position : POSITION, float2 uv : TEXCOORD0)
{
    Output o;
    o.position = position;
    o.uv = uv;
    return o;
}
)";

// Hands on the interpolated vertex colour unchanged, so the pixel read back is the result of the
// vertex shader under test.
const char kVertexColour[] = R"(
float4 main(float4 colour : COLOR0) : COLOR
{
    return colour;
}
)";

void BindQuadrantTexture(Scene& scene)
{
    ComPtr<IDirect3DTexture9> texture = MakeQuadrantTexture(scene.device);
    ASSERT_NE(nullptr, texture.Get());
    scene.device->SetTexture(0, texture.Get());
    PointSampling(scene.device);
    scene.keep.emplace_back(texture);
}

// Called when the suite is set up, before any test has a device. A case therefore holds only text,
// numbers and functions, and textures are made later in its preparation.
std::vector<HlslCase> Cases()
{
    std::vector<HlslCase> cases;

    cases.push_back({"Tex2DPs20",
                     "ps_2_0",
                     kSampleTexture,
                     nullptr,
                     nullptr,
                     BindQuadrantTexture,
                     {Textured(0, 0, 1, 1)},
                     kQuadrants});

    cases.push_back({"Tex2DPs30",
                     "ps_3_0",
                     kSampleTexture,
                     "vs_3_0",
                     kPassThroughVs3,
                     BindQuadrantTexture,
                     {Textured(0, 0, 1, 1)},
                     kQuadrants});

    // The left half looks along +X, the right half along -Z.
    cases.push_back(
        {"TexCubePs20",
         "ps_2_0",
         R"(
samplerCUBE sky : register(s0);
float4 main(float3 direction : TEXCOORD0) : COLOR
{
    return texCUBE(sky, direction);
}
)",
         nullptr,
         nullptr,
         [](Scene& scene) {
             ComPtr<IDirect3DCubeTexture9> cube = MakeCubeTexture(scene.device);
             ASSERT_NE(nullptr, cube.Get());
             scene.device->SetTexture(0, cube.Get());
             PointSampling(scene.device);
             scene.keep.emplace_back(cube);
         },
         {Uniform(0, 0, 0.5f, 1, D3DXVECTOR4(1, 0, 0, 0)), Uniform(0.5f, 0, 1, 1, D3DXVECTOR4(0, 0, -1, 0))},
         {{16, 32, kPositiveX}, {48, 32, kNegativeZ}}});

    // Coordinates are given times w = 2: only the divide by w lands on the right texels.
    cases.push_back({"Tex2DProjPs20",
                     "ps_2_0",
                     R"(
sampler2D image : register(s0);
float4 main(float4 uvw : TEXCOORD0) : COLOR
{
    return tex2Dproj(image, uvw);
}
)",
                     nullptr,
                     nullptr,
                     BindQuadrantTexture,
                     {Textured(0, 0, 1, 1, 2.0f)},
                     kQuadrants});

    // d = dot(normalize((0,0,2)), normalize((0,3,4))) = 0.8. Red: lerp's 0.2 plus saturate(-d) (0 only when
    // saturate clamps below); green: lerp's 0.8; blue: abs(d - 1) = 0.2 times saturate(2d) (1 only when
    // saturate clamps above).
    cases.push_back({"DotNormalizeLerpSaturatePs20",
                     "ps_2_0",
                     R"(
float3 normalValue;
float3 lightValue;
float4 fromColour;
float4 toColour;
float4 main() : COLOR
{
    float d = dot(normalize(normalValue), normalize(lightValue));
    float3 mixed = lerp(fromColour.rgb, toColour.rgb, saturate(d));
    return float4(mixed.r + saturate(-d) * 0.5, mixed.g, abs(d - 1.0) * saturate(d * 2.0), 1.0);
}
)",
                     nullptr,
                     nullptr,
                     [](Scene& scene) {
                         // Neither vector has length 1. Without normalize the dot product would be
                         // 2 * 4 = 8, saturate would cut it to 1, and green would come out as 255
                         // where 204 is expected.
                         scene.SetFloats(scene.pixelConstants, "normalValue", {0, 0, 2});
                         scene.SetFloats(scene.pixelConstants, "lightValue", {0, 3, 4});
                         scene.SetFloats(scene.pixelConstants, "fromColour", {1, 0, 0, 1});
                         scene.SetFloats(scene.pixelConstants, "toColour", {0, 1, 0, 1});
                     },
                     {Textured(0, 0, 1, 1)},
                     {{32, 32, D3DCOLOR_XRGB(51, 204, 51)}}});

    // palette[0] * 1 + palette[1] * 0.5 + palette[2] * 2 = (0.2, 0.2, 0.6).
    cases.push_back(
        {"LoopOverConstantArrayVs20",
         "ps_2_0",
         kVertexColour,
         "vs_2_0",
         R"(
float4 palette[3];
static const float weights[3] = { 1.0, 0.5, 2.0 };
struct Output { float4 position : POSITION; float4 colour : COLOR0; };
Output main(float4 position : POSITION)
{
    Output o;
    o.position = position;
    o.colour = float4(0, 0, 0, 1);
    for (int i = 0; i < 3; ++i)
        o.colour.rgb += palette[i].rgb * weights[i];
    return o;
}
)",
         [](Scene& scene) {
             // Each palette entry fills one channel: 0.2 * 1 in red, 0.4 * 0.5 in green and 0.3 *
             // 2 in blue, which is 51, 51, 153 in bytes. A skipped step or a wrong index of the
             // loop therefore spoils a channel that can be told from the others.
             scene.SetFloats(scene.vertexConstants, "palette", {0.2f, 0, 0, 0, 0, 0.4f, 0, 0, 0, 0, 0.3f, 0});
         },
         {Textured(0, 0, 1, 1)},
         {{32, 32, D3DCOLOR_XRGB(51, 51, 153)}}});

    // A 4x3 placement (scale 1/4, move by (0.5, 0.5)) puts the whole-target quad in the top right corner only.
    cases.push_back({"MulFloat4x3Vs20",
                     "ps_2_0",
                     kVertexColour,
                     "vs_2_0",
                     R"(
float4x3 placement;
struct Output { float4 position : POSITION; float4 colour : COLOR0; };
Output main(float4 position : POSITION)
{
    Output o;
    o.position = float4(mul(position, placement), 1.0);
    o.colour = float4(1.0, 0.5, 0.0, 1.0);
    return o;
}
)",
                     [](Scene& scene) {
                         ASSERT_NE(nullptr, scene.vertexConstants);
                         D3DXHANDLE handle = scene.vertexConstants->GetConstantByName(nullptr, "placement");
                         ASSERT_NE(nullptr, handle);
                         // Row vectors are used, so the move stands in the last row. Clip
                         // coordinates -1 and 1 become 0.25 and 0.75, which puts the quad at x 40
                         // to 56 and y 8 to 24 on the target, with the first probe (48, 16) at its
                         // centre.
                         const D3DXMATRIX placement(0.25f, 0, 0, 0, 0, 0.25f, 0, 0, 0, 0, 1, 0, 0.5f, 0.5f, 0, 1);
                         // SetMatrix arranges the values by the constant's description in the
                         // table, so a full 4x4 matrix can be given and the fourth column, which a
                         // float4x3 does not have, is left out.
                         ASSERT_EQ(D3D_OK, scene.vertexConstants->SetMatrix(scene.device, handle, &placement));
                     },
                     {Textured(0, 0, 1, 1)},
                     {{48, 16, D3DCOLOR_XRGB(255, 128, 0)}, {16, 16, kClear}, {16, 48, kClear}, {48, 48, kClear}}});

    return cases;
}

// gtest names a failing case by this instead of its bytes.
void PrintTo(const HlslCase& c, std::ostream* out)
{
    *out << c.name;
}

class HlslDrawTest : public ::testing::TestWithParam<HlslCase> {};

// Compiles first, so a case the compiler cannot handle is skipped or failed before a device is
// needed. It then sets the state, lets the case prepare its inputs, draws, and reads the pixels
// back.
TEST_P(HlslDrawTest, CompilesCleanAndDrawsTheExpectedPixels)
{
    const HlslCase& c = GetParam();
    const Compiled pixel = CompileHlsl(c.pixelSource, c.pixelProfile);
    REQUIRE_CLEAN_COMPILE(c.pixelProfile, pixel);
    // Stays empty for a case without a vertex shader; its null code and constants are what the
    // later steps go by.
    Compiled vertex;
    if (c.vertexSource != nullptr) {
        vertex = CompileHlsl(c.vertexSource, c.vertexProfile);
        REQUIRE_CLEAN_COMPILE(c.vertexProfile, vertex);
    }

    test::TestD3D9Device device(kSize, kSize);
    ASSERT_TRUE(device.IsValid()) << device.Error();
    IDirect3DDevice9* d3d = device.Device();

    ComPtr<IDirect3DPixelShader9> pixelShader;
    ASSERT_EQ(D3D_OK, d3d->CreatePixelShader(static_cast<const DWORD*>(pixel.code->GetBufferPointer()), &pixelShader));
    ComPtr<IDirect3DVertexShader9> vertexShader;
    if (vertex.code) {
        ASSERT_EQ(D3D_OK,
                  d3d->CreateVertexShader(static_cast<const DWORD*>(vertex.code->GetBufferPointer()), &vertexShader));
    }
    // This one decision feeds both the declaration and the vertices. If they disagreed, screen
    // coordinates would be read as clip positions or the other way round.
    const Space space = vertexShader ? Space::Clip : Space::Screen;
    ComPtr<IDirect3DVertexDeclaration9> declaration = Declaration(d3d, space);
    ASSERT_NE(nullptr, declaration.Get());

    ASSERT_EQ(D3D_OK, d3d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kClear, 1.0f, 0));
    ASSERT_EQ(D3D_OK, d3d->BeginScene());
    // Depth test, culling and lighting are turned off so that nothing but the shaders and the
    // quad's position decides the pixels.
    d3d->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    d3d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    d3d->SetRenderState(D3DRS_LIGHTING, FALSE);
    d3d->SetVertexDeclaration(declaration.Get());
    d3d->SetPixelShader(pixelShader.Get());
    d3d->SetVertexShader(vertexShader.Get());
    Scene scene{d3d, vertex.constants.Get(), pixel.constants.Get(), {}};
    c.prepare(scene);
    // Fatal assertions inside the preparation return only from there, so the test has to stop
    // itself. The scene is closed first because BeginScene has already succeeded.
    if (HasFatalFailure()) {
        d3d->EndScene();
        return;
    }
    const std::vector<Vertex> vertices = Triangles(c.quads, space);
    // A triangle list takes three vertices per primitive: one quad has 6 vertices and counts as 2.
    EXPECT_EQ(D3D_OK, d3d->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<UINT>(vertices.size() / 3), vertices.data(),
                                           sizeof(Vertex)));
    ASSERT_EQ(D3D_OK, d3d->EndScene());

    ExpectPixels(device, c.probes);
}

// The case names become part of the test names, so they must be unique and consist of letters,
// digits and underscores, as gtest demands.
INSTANTIATE_TEST_SUITE_P(Hlsl, HlslDrawTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<HlslCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------- effect text

// A technique of two passes with sampler_state and annotations: the first pass fills the target with the tint,
// the second samples the quadrant texture through the effect's sampler on the right half.
const char kEffect[] = R"(
texture Image < string ResourceName = "quadrants"; >;
sampler2D ImageSampler = sampler_state
{
    Texture = <Image>;
    MinFilter = POINT;
    MagFilter = POINT;
    MipFilter = NONE;
    AddressU = CLAMP;
    AddressV = CLAMP;
};
float4 Tint < string UIName = "tint"; > = float4(0.25, 0.5, 1.0, 1.0);

struct Output { float4 position : POSITION; float2 uv : TEXCOORD0; };
Output PassThrough(float4 position : POSITION, float2 uv : TEXCOORD0)
{
    Output o;
    o.position = position;
    o.uv = uv;
    return o;
}
float4 Solid() : COLOR { return Tint; }
float4 Sampled(float2 uv : TEXCOORD0) : COLOR { return tex2D(ImageSampler, uv); }

technique Layered < string Purpose = "platform"; >
{
    pass Fill
    {
        VertexShader = compile vs_2_0 PassThrough();
        PixelShader = compile ps_2_0 Solid();
        ZEnable = FALSE;
        CullMode = NONE;
    }
    pass Detail
    {
        VertexShader = compile vs_2_0 PassThrough();
        PixelShader = compile ps_2_0 Sampled();
    }
}
)";

std::string AnnotationString(ID3DXEffect* effect, D3DXHANDLE owner, const char* name)
{
    // A missing annotation, a failed read and a null value all give an empty string, which then
    // fails the caller's comparison without a crash. The text belongs to the effect and is copied
    // into the returned string.
    D3DXHANDLE annotation = effect->GetAnnotationByName(owner, name);
    LPCSTR value = nullptr;
    if (annotation == nullptr || FAILED(effect->GetString(annotation, &value)) || value == nullptr)
        return {};
    return value;
}

// Whether D3DXCreateEffect compiles effect text here decides how the effect layer loads effect files; this test
// records it ("effect_text_compiles") and, where it compiles, proves the compiled effect is the one written.
TEST(HlslEffect, EffectTextWithTwoPassesSamplerStateAndAnnotations)
{
    test::TestD3D9Device device(kSize, kSize);
    ASSERT_TRUE(device.IsValid()) << device.Error();
    IDirect3DDevice9* d3d = device.Device();

    ComPtr<ID3DXEffect> effect;
    ComPtr<ID3DXBuffer> errors;
    // Used only to carry the result and messages to UncompiledReason. An effect has no code buffer
    // here, so Clean would be false and the test makes its own check below.
    Compiled compiled;
    compiled.result = D3DXCreateEffect(d3d, kEffect, static_cast<UINT>(sizeof kEffect - 1), nullptr, nullptr, 0,
                                       nullptr, &effect, &errors);
    compiled.messages = BufferText(errors.Get());
    const bool compiles = SUCCEEDED(compiled.result) && compiled.messages.empty() && effect;
    // Goes into gtest's report as well as to the console, so the answer is kept even when the test
    // is then skipped.
    RecordProperty("effect_text_compiles", compiles ? "yes" : "no");
    std::cout << "D3DXCreateEffect " << (compiles ? "compiles" : "does not compile") << " effect text here\n";
    if (!compiles)
        GTEST_SKIP() << UncompiledReason("the effect text", compiled);

    D3DXHANDLE technique = effect->GetTechniqueByName("Layered");
    ASSERT_NE(nullptr, technique);
    D3DXTECHNIQUE_DESC techniqueDesc;
    ASSERT_EQ(D3D_OK, effect->GetTechniqueDesc(technique, &techniqueDesc));
    EXPECT_EQ(2u, techniqueDesc.Passes);
    EXPECT_EQ("platform", AnnotationString(effect.Get(), technique, "Purpose"));
    // D3DX accepts a parameter's name where it expects a handle, so no lookup is needed for Tint
    // and Image.
    EXPECT_EQ("tint", AnnotationString(effect.Get(), "Tint", "UIName"));
    EXPECT_EQ("quadrants", AnnotationString(effect.Get(), "Image", "ResourceName"));
    EXPECT_EQ(D3D_OK, effect->ValidateTechnique(technique));

    ComPtr<IDirect3DTexture9> texture = MakeQuadrantTexture(d3d);
    ASSERT_NE(nullptr, texture.Get());
    ASSERT_EQ(D3D_OK, effect->SetTexture("Image", texture.Get()));
    ASSERT_EQ(D3D_OK, effect->SetTechnique(technique));
    // Both passes have a vertex shader, so the vertices are given in clip space.
    ComPtr<IDirect3DVertexDeclaration9> declaration = Declaration(d3d, Space::Clip);
    ASSERT_NE(nullptr, declaration.Get());

    ASSERT_EQ(D3D_OK, d3d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kClear, 1.0f, 0));
    ASSERT_EQ(D3D_OK, d3d->BeginScene());
    d3d->SetVertexDeclaration(declaration.Get());
    UINT passes = 0;
    ASSERT_EQ(D3D_OK, effect->Begin(&passes, 0));
    // Fatal on a mismatch, because the loop below chooses its vertices by pass number and is
    // written for two passes.
    ASSERT_EQ(2u, passes);
    const std::vector<Vertex> whole = Triangles({Textured(0, 0, 1, 1)}, Space::Clip);
    // Starts at fraction 0.5, which is clip x = 0, so the second pass covers only the right half
    // and leaves the tint of the first visible on the left.
    const std::vector<Vertex> rightHalf = Triangles({Textured(0.5f, 0, 1, 1)}, Space::Clip);
    for (UINT pass = 0; pass < passes; ++pass) {
        // BeginPass applies the shaders and states of the pass, so the draw has to come between it
        // and EndPass, and one pass must be ended before the next begins.
        ASSERT_EQ(D3D_OK, effect->BeginPass(pass));
        const std::vector<Vertex>& vertices = pass == 0 ? whole : rightHalf;
        EXPECT_EQ(D3D_OK, d3d->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<UINT>(vertices.size() / 3),
                                               vertices.data(), sizeof(Vertex)));
        ASSERT_EQ(D3D_OK, effect->EndPass());
    }
    ASSERT_EQ(D3D_OK, effect->End());
    ASSERT_EQ(D3D_OK, d3d->EndScene());

    // Left half: the tint. Right half: the quadrant texture, u running from 0 to 1 across the half.
    const D3DCOLOR tint = D3DCOLOR_XRGB(64, 128, 255);
    // On the right half u is (x - 32) / 32: x = 40 gives 0.25, the left texel, and x = 56 gives
    // 0.75, the right one. The tint is 0.25, 0.5 and 1.0 times 255, which is 63.75, 127.5 and 255,
    // and the tolerance in Near absorbs the rounding.
    ExpectPixels(device,
                 {{16, 16, tint}, {16, 48, tint}, {40, 16, kRed}, {56, 16, kGreen}, {40, 48, kBlue}, {56, 48, kWhite}});
}

} // namespace
