// Our effect compiler over effect texts: parameters with their semantics, annotations and initial
// values, the preprocessor's defines and includes, passes compiled to shader functions, the typed
// getters and setters, error messages naming file and line, and the interfaces each form answers.
#include "platform/d3dxfx/D3DXFxCompiler.h"
#include "platform/d3dxfx/FxCompile.h"

#include <gtest/gtest.h>

#include <d3dx9.h>

#include <cstring>
#include <string>

namespace {

// A null buffer gives an empty string, so callers can stream or search the messages without
// checking whether there were any. The buffer is read up to its terminating zero.
std::string Text(ID3DXBuffer* buffer)
{
    return buffer ? std::string(static_cast<const char*>(buffer->GetBufferPointer())) : std::string();
}

// The effect compiler of `source`, with its messages asserted empty.
ID3DXEffectCompiler* Compile(const std::string& source, const D3DXMACRO* defines = nullptr,
                             ID3DXInclude* include = nullptr)
{
    // The one reference created here passes to the caller, who releases it. The checks below do
    // not stop the test, so a failed compile can still return null and each caller asserts on the
    // result.
    ID3DXEffectCompiler* compiler = nullptr;
    ID3DXBuffer* errors = nullptr;
    HRESULT result = FxCreateEffectCompiler(source.c_str(), static_cast<UINT>(source.size()), defines, include, 0,
                                            &compiler, &errors);
    EXPECT_EQ(result, S_OK) << Text(errors);
    EXPECT_EQ(errors, nullptr) << Text(errors);
    if (errors)
        errors->Release();
    return compiler;
}

// One parameter for each kind of declaration under test. The order matters, because the expected
// table below is matched by index; a parameter inserted here needs its row at the same place
// there, and the count of 10 has to change with it.
const char* kParameters = R"(
float Gain : ATTRIBUTE < string desc = "How strong"; float min = 0.5; float max = 2.0; bool hidden = true; > = 1.25;
int Count < int uimin = 1; > = 7;
bool Enabled = true;
float3 Tint : COLOR < string UIWidget = "colorswatch"; > = {0.25, 0.5, 0.75};
float4x4 WorldViewProj : WORLDVIEWPROJECTION;
row_major float3x3 Basis = {1, 2, 3, 4, 5, 6, 7, 8, 9};
float4 Weights[3] < float4 max[3] = {1,1,1,1, 2,2,2,2, 3,3,3,3}; > = {1,2,3,4, 5,6,7,8, 9,10,11,12};
texture BaseMap < string NTM = "base"; int NTMIndex = 2; >;
sampler2D BaseSampler = sampler_state { Texture = <BaseMap>; MinFilter = Linear; };
string Note = "hello";
)";

}  // namespace

TEST(D3DXFxCompiler, ParametersReadBackWithSemanticsAnnotationsAndValues)
{
    ID3DXEffectCompiler* effect = Compile(kParameters);
    ASSERT_NE(effect, nullptr);
    D3DXEFFECT_DESC desc;
    ASSERT_EQ(effect->GetDesc(&desc), S_OK);
    // The texture, the sampler and the string count as parameters just as the numeric ones do.
    // Annotations are counted on their own parameter and do not add to this total.
    EXPECT_EQ(desc.Parameters, 10u);
    EXPECT_EQ(desc.Techniques, 0u);

    // Elements is 0 for a parameter that is not an array and 3 for Weights; a vector is one row
    // with its components as columns. A matrix is of the column class unless declared row_major,
    // as WorldViewProj and Basis show.
    const struct {
        const char* name;
        const char* semantic;
        D3DXPARAMETER_CLASS parameterClass;
        D3DXPARAMETER_TYPE type;
        UINT rows, columns, elements, annotations;
    } cases[] = {
        {"Gain", "ATTRIBUTE", D3DXPC_SCALAR, D3DXPT_FLOAT, 1, 1, 0, 4},
        {"Count", nullptr, D3DXPC_SCALAR, D3DXPT_INT, 1, 1, 0, 1},
        {"Enabled", nullptr, D3DXPC_SCALAR, D3DXPT_BOOL, 1, 1, 0, 0},
        {"Tint", "COLOR", D3DXPC_VECTOR, D3DXPT_FLOAT, 1, 3, 0, 1},
        {"WorldViewProj", "WORLDVIEWPROJECTION", D3DXPC_MATRIX_COLUMNS, D3DXPT_FLOAT, 4, 4, 0, 0},
        {"Basis", nullptr, D3DXPC_MATRIX_ROWS, D3DXPT_FLOAT, 3, 3, 0, 0},
        {"Weights", nullptr, D3DXPC_VECTOR, D3DXPT_FLOAT, 1, 4, 3, 1},
        {"BaseMap", nullptr, D3DXPC_OBJECT, D3DXPT_TEXTURE, 1, 1, 0, 2},
        {"BaseSampler", nullptr, D3DXPC_OBJECT, D3DXPT_SAMPLER2D, 1, 1, 0, 0},
        {"Note", nullptr, D3DXPC_OBJECT, D3DXPT_STRING, 1, 1, 0, 0},
    };
    for (UINT i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        const auto& c = cases[i];
        // A null parent selects the effect's top-level parameters, and the index follows the order
        // of declaration.
        D3DXHANDLE handle = effect->GetParameter(nullptr, i);
        ASSERT_NE(handle, nullptr) << c.name;
        // Lookup by name has to give the same handle as lookup by index, so that handles can be
        // compared with each other.
        EXPECT_EQ(effect->GetParameterByName(nullptr, c.name), handle);
        D3DXPARAMETER_DESC parameter;
        ASSERT_EQ(effect->GetParameterDesc(handle, &parameter), S_OK) << c.name;
        EXPECT_STREQ(parameter.Name, c.name);
        if (c.semantic) {
            EXPECT_STREQ(parameter.Semantic, c.semantic);
        } else {
            // A missing semantic is reported as null, not as an empty string.
            EXPECT_EQ(parameter.Semantic, nullptr) << c.name;
        }
        EXPECT_EQ(parameter.Class, c.parameterClass) << c.name;
        EXPECT_EQ(parameter.Type, c.type) << c.name;
        EXPECT_EQ(parameter.Rows, c.rows) << c.name;
        EXPECT_EQ(parameter.Columns, c.columns) << c.name;
        EXPECT_EQ(parameter.Elements, c.elements) << c.name;
        EXPECT_EQ(parameter.Annotations, c.annotations) << c.name;
    }

    FLOAT gain = 0;
    // The getters accept a parameter's name in place of its handle, as D3DX does; most of the
    // calls below rely on this.
    EXPECT_EQ(effect->GetFloat("Gain", &gain), S_OK);
    EXPECT_EQ(gain, 1.25f);
    // Annotations are indexed in the order they are written, so 0 is "desc". The handle returned
    // works with the same getters as a parameter's handle.
    D3DXHANDLE desc0 = effect->GetAnnotation("Gain", 0);
    const char* text = nullptr;
    ASSERT_EQ(effect->GetString(desc0, &text), S_OK);
    EXPECT_STREQ(text, "How strong");
    FLOAT maximum = 0;
    EXPECT_EQ(effect->GetFloat(effect->GetAnnotationByName("Gain", "max"), &maximum), S_OK);
    EXPECT_EQ(maximum, 2.0f);
    WINBOOL hidden = FALSE;
    EXPECT_EQ(effect->GetBool(effect->GetAnnotationByName("Gain", "hidden"), &hidden), S_OK);
    EXPECT_TRUE(hidden);
    INT count = 0;
    EXPECT_EQ(effect->GetInt("Count", &count), S_OK);
    EXPECT_EQ(count, 7);
    WINBOOL enabled = FALSE;
    EXPECT_EQ(effect->GetBool("Enabled", &enabled), S_OK);
    EXPECT_TRUE(enabled);
    D3DXVECTOR4 tint;
    ASSERT_EQ(effect->GetVector("Tint", &tint), S_OK);
    // Tint has three components; the fourth of the D3DXVECTOR4 is filled with 0 and not left as it
    // was.
    EXPECT_EQ(tint, D3DXVECTOR4(0.25f, 0.5f, 0.75f, 0.0f));
    D3DXMATRIX basis;
    ASSERT_EQ(effect->GetMatrix("Basis", &basis), S_OK);
    // The initial values run along the rows: 2 is second in the first row, and 4 opens the second
    // row.
    EXPECT_EQ(basis._12, 2.0f);
    EXPECT_EQ(basis._21, 4.0f);
    EXPECT_EQ(basis._44, 0.0f) << "outside a 3x3";
    D3DXVECTOR4 weights[3];
    ASSERT_EQ(effect->GetVectorArray("Weights", weights, 3), S_OK);
    EXPECT_EQ(weights[2], D3DXVECTOR4(9, 10, 11, 12));
    D3DXVECTOR4 weightMax[3];
    ASSERT_EQ(effect->GetVectorArray(effect->GetAnnotationByName("Weights", "max"), weightMax, 3), S_OK);
    // An annotation can itself be an array of vectors. The twelve numbers are split into groups of
    // four, so index 1 holds the 2s.
    EXPECT_EQ(weightMax[1], D3DXVECTOR4(2, 2, 2, 2));
    INT ntmIndex = 0;
    EXPECT_EQ(effect->GetInt(effect->GetAnnotationByName("BaseMap", "NTMIndex"), &ntmIndex), S_OK);
    EXPECT_EQ(ntmIndex, 2);
    ASSERT_EQ(effect->GetString("Note", &text), S_OK);
    EXPECT_STREQ(text, "hello");
    // Starts non-null so that the null check means the getter wrote it. The annotations name a
    // texture, but none has been set, and that is a success with a null result.
    IDirect3DBaseTexture9* texture = reinterpret_cast<IDirect3DBaseTexture9*>(1);
    EXPECT_EQ(effect->GetTexture("BaseMap", &texture), S_OK);
    EXPECT_EQ(texture, nullptr);
    // The scalar getter refuses a vector outright and does not return its first component.
    EXPECT_EQ(effect->GetFloat("Tint", &gain), D3DERR_INVALIDCALL) << "a vector is no scalar";
    EXPECT_EQ(effect->GetParameterByName(nullptr, "Missing"), nullptr);
    effect->Release();
}

TEST(D3DXFxCompiler, SettersAndTheirTransposedAndArrayForms)
{
    ID3DXEffectCompiler* effect = Compile(kParameters);
    ASSERT_NE(effect, nullptr);
    D3DXMATRIX matrix;
    // Numbers the cells 1 to 16 along the rows, so that no two are equal and a swapped row and
    // column shows up. For i = 6 the cell is m[1][2] and holds 7.
    for (int i = 0; i < 16; ++i)
        matrix.m[i / 4][i % 4] = static_cast<float>(i + 1);
    // The plain getter must then see the transposed matrix and the transposing getter the
    // original. Checking both tells a real transposition from one that is ignored in both
    // directions.
    ASSERT_EQ(effect->SetMatrixTranspose("WorldViewProj", &matrix), S_OK);
    D3DXMATRIX back;
    ASSERT_EQ(effect->GetMatrix("WorldViewProj", &back), S_OK);
    D3DXMATRIX transposed;
    D3DXMatrixTranspose(&transposed, &matrix);
    EXPECT_EQ(back, transposed);
    ASSERT_EQ(effect->GetMatrixTranspose("WorldViewProj", &back), S_OK);
    EXPECT_EQ(back, matrix);

    const D3DXVECTOR4 vectors[2] = {{1, 2, 3, 4}, {5, 6, 7, 8}};
    // Two of the three elements are written. Read back as 12 floats, index 5 is the second
    // component of the second vector, now 6, while index 8 opens the untouched third vector and is
    // still 9.
    ASSERT_EQ(effect->SetVectorArray("Weights", vectors, 2), S_OK);
    FLOAT floats[12];
    ASSERT_EQ(effect->GetFloatArray("Weights", floats, 12), S_OK);
    EXPECT_EQ(floats[5], 6.0f);
    EXPECT_EQ(floats[8], 9.0f) << "the third element keeps its value";
    // A count of 4 against 3 elements is refused and not cut down to what fits.
    EXPECT_EQ(effect->SetVectorArray("Weights", vectors, 4), D3DERR_INVALIDCALL) << "more than the array holds";

    // Count is an int, so the setter converts. Cutting off the fraction would give 3; the expected
    // 4 shows rounding.
    ASSERT_EQ(effect->SetFloat("Count", 3.6f), S_OK);
    INT count = 0;
    EXPECT_EQ(effect->GetInt("Count", &count), S_OK);
    EXPECT_EQ(count, 4) << "floats round into integers";
    // A number set on a bool is converted too: 0 becomes false.
    ASSERT_EQ(effect->SetInt("Enabled", 0), S_OK);
    WINBOOL enabled = TRUE;
    EXPECT_EQ(effect->GetBool("Enabled", &enabled), S_OK);
    EXPECT_FALSE(enabled);
    const D3DXVECTOR4 colour(0.1f, 0.2f, 0.3f, 0.4f);
    // Tint takes the first three components of the four, and the fourth, 0.4, has no place to go.
    ASSERT_EQ(effect->SetVector("Tint", &colour), S_OK);
    FLOAT tint[3];
    ASSERT_EQ(effect->GetFloatArray("Tint", tint, 3), S_OK);
    EXPECT_EQ(tint[2], 0.3f);
    // Replaces the initial "hello", so the getter must return the stored value and not the text
    // from the source.
    ASSERT_EQ(effect->SetString("Note", "bye"), S_OK);
    const char* text = nullptr;
    ASSERT_EQ(effect->GetString("Note", &text), S_OK);
    EXPECT_STREQ(text, "bye");
    effect->Release();
}

namespace {

// Answers #include "common.fxh" from memory.
class MemoryInclude : public ID3DXInclude {
public:
    // Both texts are static, so the pointers handed out stay valid after the call and Close has
    // nothing to free. The lengths leave out the terminating zero, and a name other than
    // common.fxh fails the include.
    STDMETHOD(Open)(D3DXINCLUDE_TYPE, LPCSTR name, LPCVOID, LPCVOID* data, UINT* bytes) override
    {
        if (strcmp(name, "common.fxh") != 0)
            return E_FAIL;
        // The fault sits on the third line, after an empty one, so that the reported line number
        // shows whether the blank line was counted.
        static const char kText[] = "float IncludedValue = 3.0;\n\nfloat Broken = ;\n";
        if (m_bBroken) {
            *data = kText;
            *bytes = sizeof(kText) - 1;
            ++m_iOpened;
            return S_OK;
        }
        static const char kGood[] = "float IncludedValue = 3.0;\n";
        *data = kGood;
        *bytes = sizeof(kGood) - 1;
        ++m_iOpened;
        return S_OK;
    }
    STDMETHOD(Close)(LPCVOID) override { return S_OK; }
    // Counts successful opens, so a test can tell that an include was fetched once and not again
    // by a later stage.
    int m_iOpened = 0;
    bool m_bBroken = false;
};

}  // namespace

TEST(D3DXFxCompiler, DefinesAndIncludesReachTheText)
{
    // The list of defines has no length; the pair of nulls ends it.
    const D3DXMACRO defines[] = {{"_DX9", "1"}, {nullptr, nullptr}};
    MemoryInclude include;
    ID3DXEffectCompiler* effect = Compile("#include \"common.fxh\"\n"
                                          "#ifdef _DX9\nfloat OnlyOnDX9 = 1;\n#endif\n",
                                          defines, &include);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(include.m_iOpened, 1);
    EXPECT_NE(effect->GetParameterByName(nullptr, "IncludedValue"), nullptr);
    // This parameter is declared inside the #ifdef, so finding it proves that the define was in
    // force when the text was read.
    EXPECT_NE(effect->GetParameterByName(nullptr, "OnlyOnDX9"), nullptr);
    effect->Release();

    // The same conditional without the define. The unconditional parameter after #endif shows that
    // reading resumes there and that the missing one was skipped, not lost to a failure.
    ID3DXEffectCompiler* without = Compile("#ifdef _DX9\nfloat OnlyOnDX9 = 1;\n#endif\nfloat Always;\n");
    ASSERT_NE(without, nullptr);
    EXPECT_EQ(without->GetParameterByName(nullptr, "OnlyOnDX9"), nullptr);
    EXPECT_NE(without->GetParameterByName(nullptr, "Always"), nullptr);
    without->Release();
}

TEST(D3DXFxCompiler, PassesCarryTheirCompiledShaders)
{
    // Both passes compile VS for the same profile, while the second has a null pixel shader. That
    // gives three compile statements but two distinct functions, which the last check of this test
    // counts.
    const char* source = R"(
float4x4 WorldViewProj : WORLDVIEWPROJECTION;
float4 Colour < string UIWidget = "color"; > = {1, 0, 0, 1};
float4 VS(float4 position : POSITION) : POSITION { return mul(position, WorldViewProj); }
float4 PS() : COLOR { return Colour; }
technique Lit < string shadername = "Lit"; int implementation = 1; >
{
    pass First < string note = "one"; > { ZEnable = true; VertexShader = compile vs_2_0 VS(); PixelShader = compile ps_2_0 PS(); }
    pass Second { AlphaBlendEnable = false; VertexShader = compile vs_2_0 VS(); PixelShader = null; }
}
)";
    ID3DXEffectCompiler* effect = Compile(source);
    ASSERT_NE(effect, nullptr);
    D3DXHANDLE technique = effect->GetTechniqueByName("Lit");
    ASSERT_NE(technique, nullptr);
    // Index and name have to lead to the same handle here as well.
    EXPECT_EQ(effect->GetTechnique(0), technique);
    D3DXTECHNIQUE_DESC desc;
    ASSERT_EQ(effect->GetTechniqueDesc(technique, &desc), S_OK);
    EXPECT_STREQ(desc.Name, "Lit");
    EXPECT_EQ(desc.Passes, 2u);
    EXPECT_EQ(desc.Annotations, 2u);
    INT implementation = 0;
    // Techniques and passes carry annotations of their own, read by the same calls as those of
    // parameters.
    EXPECT_EQ(effect->GetInt(effect->GetAnnotationByName(technique, "implementation"), &implementation), S_OK);
    EXPECT_EQ(implementation, 1);

    D3DXPASS_DESC first;
    ASSERT_EQ(effect->GetPassDesc(effect->GetPass(technique, 0), &first), S_OK);
    EXPECT_STREQ(first.Name, "First");
    EXPECT_EQ(first.Annotations, 1u);
    ASSERT_NE(first.pVertexShaderFunction, nullptr);
    ASSERT_NE(first.pPixelShaderFunction, nullptr);
    // In a version token the high word gives the kind, 0xFFFE for vertex and 0xFFFF for pixel
    // shaders, and the low word the version, so 0x0200 is 2.0. This shows that the pointer leads
    // to real shader code of the requested profile.
    EXPECT_EQ(D3DXGetShaderVersion(first.pVertexShaderFunction), 0xFFFE0200u);
    EXPECT_EQ(D3DXGetShaderVersion(first.pPixelShaderFunction), 0xFFFF0200u);
    const char* note = nullptr;
    ASSERT_EQ(effect->GetString(effect->GetAnnotation(effect->GetPassByName(technique, "First"), 0), &note), S_OK);
    EXPECT_STREQ(note, "one");

    D3DXPASS_DESC second;
    ASSERT_EQ(effect->GetPassDesc(effect->GetPass(technique, 1), &second), S_OK);
    EXPECT_NE(second.pVertexShaderFunction, nullptr);
    // A pixel shader set to null is reported as a null function, while the vertex shader of the
    // same pass is present.
    EXPECT_EQ(second.pPixelShaderFunction, nullptr);
    // An index past the last pass gives a null handle, so callers can step through passes until
    // they meet one.
    EXPECT_EQ(effect->GetPass(technique, 2), nullptr);
    // Handles know what they stand for: a valid handle of the wrong kind is refused in both
    // directions and not read as something else.
    D3DXPARAMETER_DESC notAParameter;
    EXPECT_EQ(effect->GetParameterDesc(technique, &notAParameter), D3DERR_INVALIDCALL) << "a technique handle";
    EXPECT_EQ(effect->GetTechniqueDesc(effect->GetParameter(nullptr, 0), &desc), D3DERR_INVALIDCALL)
        << "a parameter handle";
    D3DXEFFECT_DESC effectDesc;
    ASSERT_EQ(effect->GetDesc(&effectDesc), S_OK);
    EXPECT_EQ(effectDesc.Functions, 2u) << "the two passes share the vertex shader";
    effect->Release();
}

TEST(D3DXFxCompiler, ErrorsNameFileAndLine)
{
    const struct {
        const char* source;
        const char* expected;  // in the messages
    } cases[] = {
        {"float a;\nfloat b <\n  texture t = 1; >;\n", "memory(3): unsupported annotation type 'texture'"},
        {"float a;\n\nfloat b = {1, 2};\n", "memory(3): 'b' needs 1 values"},
        {"technique T { pass P { VertexShader = compile vs_2_0 Missing(); } }\n", "compiling 'Missing' for vs_2_0"},
        {"struct S { float x; };\nS value;\n", "memory(2): unsupported declaration 'S'"},
        {"#ifdef UNDEFINED\nfloat skipped;\n#endif\nfloat a = ;\n", "memory(4): unsupported value ';'"},
    };
    for (const auto& c : cases) {
        ID3DXEffectCompiler* compiler = nullptr;
        ID3DXBuffer* errors = nullptr;
        // A length of 0 is passed together with zero-terminated text, and the whole text is still
        // read, as the faults found on later lines show.
        EXPECT_TRUE(FAILED(FxCreateEffectCompiler(c.source, 0, nullptr, nullptr, 0, &compiler, &errors))) << c.source;
        // A failure leaves no half-built compiler behind, so the messages are all there is to
        // release.
        EXPECT_EQ(compiler, nullptr);
        std::string text = Text(errors);
        // Searches for the expected part, so further text around it does not fail the test.
        EXPECT_NE(text.find(c.expected), std::string::npos) << c.source << "\ngave: " << text;
        if (errors)
            errors->Release();
    }
}

TEST(D3DXFxCompiler, ErrorsInIncludesNameTheIncludedFile)
{
    MemoryInclude include;
    include.m_bBroken = true;
    const char* source = "float a;\n#include \"common.fxh\"\nfloat b;\n";
    ID3DXEffectCompiler* compiler = nullptr;
    ID3DXBuffer* errors = nullptr;
    EXPECT_TRUE(FAILED(FxCreateEffectCompiler(source, 0, nullptr, &include, 0, &compiler, &errors)));
    EXPECT_NE(Text(errors).find("common.fxh(3): unsupported value ';'"), std::string::npos) << Text(errors);
    if (errors)
        errors->Release();
}

TEST(D3DXFxCompiler, OnlyASilentSuccessIsACleanCompile)
{
    // A compile is clean when three things hold together: the result is a success, there is code,
    // and the messages hold nothing but white space. Each of the last three rows breaks one of
    // these, and the second shows that a bare line end is not a message.
    const struct {
        HRESULT result;
        bool code;
        const char* messages;
        bool clean;
    } cases[] = {
        {S_OK, true, "", true},
        {S_OK, true, " \r\n", true},
        {S_OK, true, "<anonymous>:3:10: E5017: Aborting due to not yet implemented feature.", false},
        {S_OK, false, "", false},
        {E_FAIL, true, "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fx::IsCleanCompile(c.result, c.code, c.messages), c.clean) << c.messages;
}

// What the platform's compiler makes of this shader varies, so the test first asks it directly and
// then derives what the effect compiler must answer.
TEST(D3DXFxCompiler, ACompileWithMessagesFailsEvenOnSuccess)
{
    // dot() in ps_2_0 is one of the constructs the platform's compiler answers with success and an
    // "not yet implemented" message; compilers without that gap compile it cleanly.
    const char* source = R"(
float4 Light;
float4 PS(float4 n : TEXCOORD0) : COLOR { return dot(n, Light); }
technique T { pass P { PixelShader = compile ps_2_0 PS(); } }
)";
    ID3DXBuffer* code = nullptr;
    ID3DXBuffer* messages = nullptr;
    // The same shader as in the effect above, without the technique, because D3DXCompileShader
    // takes plain shader text and an entry point.
    const char* shader = "float4 Light;\nfloat4 PS(float4 n : TEXCOORD0) : COLOR { return dot(n, Light); }\n";
    HRESULT direct = D3DXCompileShader(shader, static_cast<UINT>(strlen(shader)), nullptr, nullptr, "PS", "ps_2_0", 0,
                                       &code, &messages, nullptr);
    // White space alone is not a message, the same rule that IsCleanCompile is held to.
    bool messy = SUCCEEDED(direct) && messages && Text(messages).find_first_not_of(" \r\n") != std::string::npos;
    std::string directMessages = Text(messages);
    // Either buffer can be null whatever the result, so each is checked by itself. Their contents
    // are no longer needed once messy has been worked out.
    if (code)
        code->Release();
    if (messages)
        messages->Release();

    ID3DXEffectCompiler* compiler = nullptr;
    ID3DXBuffer* errors = nullptr;
    HRESULT result = FxCreateEffectCompiler(source, 0, nullptr, nullptr, 0, &compiler, &errors);
    // Three outcomes of the direct compile lead to three expectations: success with messages must
    // become a failure that names the function and its profile, a silent success must stay S_OK,
    // and a failure must stay a failure.
    if (messy) {
        EXPECT_TRUE(FAILED(result)) << "success with messages is a failure";
        EXPECT_NE(Text(errors).find("compiling 'PS' for ps_2_0"), std::string::npos) << Text(errors);
    } else if (SUCCEEDED(direct)) {
        EXPECT_EQ(result, S_OK) << Text(errors);
        GTEST_SKIP() << "this platform's compiler compiles dot() in ps_2_0 cleanly; nothing to refuse";
    } else {
        EXPECT_TRUE(FAILED(result));
    }
    if (compiler)
        compiler->Release();
    if (errors)
        errors->Release();
    (void)directMessages;
}

TEST(D3DXFxCompiler, TheCompilerFormIsNoEffect)
{
    ID3DXEffectCompiler* compiler = Compile("float a;\n");
    ASSERT_NE(compiler, nullptr);
    // Non-null at first, so that the refused query is seen to clear it, as COM requires.
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(compiler->QueryInterface(IID_ID3DXEffect, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    ASSERT_EQ(compiler->QueryInterface(IID_ID3DXBaseEffect, &out), S_OK);
    // ID3DXEffectCompiler derives from ID3DXBaseEffect, so the base interface is the same object
    // at the converted address.
    EXPECT_EQ(out, static_cast<ID3DXBaseEffect*>(compiler));
    // Gives back the reference taken by the successful query.
    static_cast<ID3DXBaseEffect*>(out)->Release();
    ID3DXBuffer* binary = nullptr;
    // Compiling the effect to a binary is not offered by this form, and the call says so with
    // E_NOTIMPL.
    EXPECT_EQ(compiler->CompileEffect(0, &binary, nullptr), E_NOTIMPL);
    compiler->Release();

    ID3DXEffect* effect = nullptr;
    const char* source = "float a;\n";
    // The effect form is created here without a device, and the null in last place shows that the
    // messages may be left out.
    ASSERT_EQ(FxCreateEffect(nullptr, source, 0, nullptr, nullptr, 0, nullptr, &effect, nullptr), S_OK);
    ASSERT_EQ(effect->QueryInterface(IID_ID3DXEffect, &out), S_OK);
    static_cast<ID3DXEffect*>(out)->Release();
    // The two forms exclude each other: the effect answers ID3DXEffect but not the compiler's
    // interface, the reverse of the checks above.
    EXPECT_EQ(effect->QueryInterface(IID_ID3DXEffectCompiler, &out), E_NOINTERFACE);
    // A return of 0 shows that the creation reference was the last one, so the refused query took
    // none.
    EXPECT_EQ(effect->Release(), 0u);
}
