#pragma once
// Draws one-fragment programs (OneFragmentProgram.h) on the test device and reads the result back.
// A full-screen quad covers a small render target, floating point (A32B32G32R32F) where the device
// offers one, else A8R8G8B8; every input is the same for all pixels, so every pixel holds the
// fragment's result.
//
//   pixel fragments ("ps_2_0", "ps_3_0"): the fragment's program draws the output that is checked,
//       with a hand-written pass-through vertex program of the same shader model;
//   vertex fragments ("vs_2_0"): the fragment's program passes the output on in TEXCOORD0 and a
//       hand-written pass-through pixel program writes it as the colour.
//
// Uniform inputs are set through the compiled program's constant table by type; inputs that the
// compiler dropped are left alone. Compiled programs (and programs that cannot run) are kept by
// text for later draws. Where the test platform's compiler writes clip() as a texkill of one
// component, the kill is repaired before the device gets the program (ShaderByteCode.h).

#include "OneFragmentProgram.h"

#include "support/TestWindow.h"
#include "support/d3d9/HlslProgram.h"

#include <d3d9.h>
#include <wrl/client.h>

#include <array>
#include <map>
#include <string>
#include <vector>

namespace test {

// One input of a draw: a uniform value, a literal, or a 1x1 texture.
struct DrawInput {
    std::string variable;
    // A uniform's value: floats for float and vector types (arrays of vectors element after
    // element), ints and bools as 0/1 floats, a float4x4 as 16 values row after row, a float4x3
    // array as 12 values (4 rows of 3) per matrix. A texture's one texel (r, g, b, a).
    std::vector<float> values;
    std::string literal;   // set: a literal ("(1)", "(true)") instead of a uniform
    bool texel = false;    // a sampler: a 1x1 texture holding `values`
};

DrawInput Uniform(const char* variable, std::vector<float> values);
DrawInput Literal(const char* variable, const char* literal);
DrawInput Texel(const char* variable, std::vector<float> rgba);

struct FragmentDraw {
    const char* fragment;
    const char* profile;
    std::vector<DrawInput> inputs;
    const char* output;  // null: a fragment without outputs, drawing kDrawnColor
    int row = -1;        // a matrix output: the row drawn
};

struct DrawOutcome {
    // PlatformCannot: the test platform's compiler cannot compile the program, or makes one the
    // device refuses.
    enum class Status { Drawn, PlatformCannot, Failed };
    Status status = Status::Failed;
    std::string message;  // why not drawn, with the program text
    std::array<float, 4> colour{};
};

class FragmentDrawHarness {
public:
    static constexpr std::array<float, 4> kClearColor = {0.2f, 0.4f, 0.6f, 0.8f};
    static constexpr std::array<float, 4> kDrawnColor = {0.75f, 0.5f, 0.25f, 1.0f};

    FragmentDrawHarness();
    ~FragmentDrawHarness();

    bool IsValid() const { return m_kTarget != nullptr; }
    const std::string& Error() const { return m_kError; }
    bool HasFloatTarget() const { return m_bFloatTarget; }

    DrawOutcome Draw(const NiFragmentLibrary& library, const FragmentDraw& draw);

private:
    struct Shader {
        HlslProgram program;
        Microsoft::WRL::ComPtr<IUnknown> object;  // the vertex or pixel shader; null when it cannot run
        DrawOutcome failure;                      // why not
    };

    // The compiled shader of that text (kept); null with `outcome` filled when there is none.
    Shader* Compile(const std::string& text, const char* profile, DrawOutcome& outcome);
    Shader MakeShader(const std::string& text, const char* profile);
    bool SetInputs(const Shader& shader, const NiMaterialFragmentNode& fragment, const FragmentDraw& draw,
                   std::string& error);
    bool ReadBack(std::array<float, 4>& colour, std::string& error);

    TestD3D9Device m_kDevice;
    Microsoft::WRL::ComPtr<IDirect3DSurface9> m_kTarget;
    Microsoft::WRL::ComPtr<IDirect3DVertexDeclaration9> m_kDeclaration;
    std::vector<Microsoft::WRL::ComPtr<IDirect3DBaseTexture9>> m_kTextures;  // of the current draw
    D3DFORMAT m_eFormat = D3DFMT_A8R8G8B8;
    bool m_bFloatTarget = false;
    std::string m_kError;
    std::map<std::string, Shader> m_kShaders;  // by profile and text
};

} // namespace test
