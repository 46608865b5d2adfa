// The program factory and the three program creators on Wine's device, with program folders made in
// a temp folder: where program files are found, which creator an extension picks, programs built
// from HLSL, assembly and compiled files, the reports of the failures, and programs rebuilt and
// drawing after a reset.
#include "DrawTestSupport.h"
#include "support/d3d9/RendererTestSupport.h"

#include "engine/dx9/NiD3DByteCode.h"
#include "engine/dx9/NiD3DHLSLPixelShader.h"
#include "engine/dx9/NiD3DHLSLProgramCreator.h"
#include "engine/dx9/NiD3DHLSLVertexShader.h"
#include "engine/dx9/NiD3DShaderProgramFactory.h"
#include "engine/dx9/NiDX9FragmentShader.h"
#include "engine/main/geometry/NiTriShape.h"
#include "engine/main/geometry/NiTriShapeData.h"
#include "support/TempDir.h"
#include "support/d3d9/HlslProgram.h"
#include "support/engine/ShaderReportRecorder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <iterator>
#include <string>
#include <vector>

using Factory = NiD3DShaderProgramFactory;
using test::RealRenderer;

namespace {

// These are arrays and not pointers, so sizeof gives their length. It counts the closing zero,
// which is why the tests that pass them as buffers subtract 1.
constexpr char kHlslVertex[] = "float4x4 M;\nfloat4 main(float4 p : POSITION) : POSITION { return mul(p, M); }\n";
constexpr char kHlslPixel[] = "float4 C;\nfloat4 main() : COLOR { return C; }\n";
// The position is passed on unchanged, so geometry drawn with this program must already be in clip
// space.
constexpr char kAsmVertex[] = "vs_2_0\ndcl_position v0\nmov oPos, v0\n";
constexpr char kAsmPixel[] = "ps_2_0\nmov oC0, c0\n";

// The factory is used through static calls and is made by the renderer, so the fixture has to have
// a working renderer before any other step. The tests add directories without removing them and
// expect exact lists, so they rely on each new fixture starting with an empty list.
class ProgramFactoryFixture : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_real.IsValid()) << m_real.Error();
        ASSERT_NE(Factory::GetInstance(), nullptr) << "the renderer makes the factory";
    }

    // A folder below the temp folder, with "\" separators.
    std::string Folder(const char* name) const
    {
        // CreateDirectoryA fails when the folder exists already. The result is ignored, so asking
        // for the same folder twice is harmless.
        std::string path = (m_temp / name).string();
        CreateDirectoryA(path.c_str(), nullptr);
        return path;
    }
    std::string Write(const char* folder, const char* file, const std::string& bytes) const
    {
        // Folder() need not be called first: one test writes into "elsewhere" without making it
        // and relies on WriteFile to create the folder. The returned full path has the form
        // ResolveProgramFile is expected to give back.
        return m_temp.WriteFile(std::string(folder) + "\\" + file, bytes).string();
    }
    bool Reported(const std::string& text) const
    {
        for (const std::string& report : m_reports.GetTexts()) {
            if (report.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    std::vector<unsigned char> CompiledCode(const char* source, const char* profile)
    {
        // EXPECT is used because gtest's ASSERT macros return without a value and so can't be used
        // in a function that returns one. After a failed compile the caller gets an empty vector.
        test::HlslProgram program = test::CompileHlslProgram(source, "main", profile);
        EXPECT_TRUE(program.result.Succeeded()) << program.result.errors;
        EXPECT_TRUE(program.result.errors.empty()) << program.result.errors;
        if (!program.code) {
            return {};
        }
        const auto* bytes = static_cast<const unsigned char*>(program.code->GetBufferPointer());
        // The bytes are copied out because the buffer belongs to program, which goes away on
        // return.
        return {bytes, bytes + program.code->GetBufferSize()};
    }

    // Members are destroyed in reverse order: the recorder goes first, then the temp folder, and
    // the renderer last.
    RealRenderer m_real;
    test::TempDir m_temp;
    test::ShaderReportRecorder m_reports;
};

std::vector<std::string> Directories()
{
    // GetNextProgramDirectory takes no argument, so the factory itself holds the position of the
    // walk. Two walks can't be interleaved. The names are copied so that the result outlives later
    // changes to the list.
    std::vector<std::string> out;
    for (const char* directory = Factory::GetFirstProgramDirectory(); directory;
         directory = Factory::GetNextProgramDirectory()) {
        out.emplace_back(directory);
    }
    return out;
}

} // namespace

TEST_F(ProgramFactoryFixture, DirectoriesAreNormalisedNewestFirstAndKeptOnce)
{
    Factory::AddProgramDirectory("C:/Shaders/Programs");
    Factory::AddProgramDirectory("D:\\More");
    Factory::AddProgramDirectory("c:\\SHADERS\\programs");  // the first again, other case and separators
    Factory::AddProgramDirectory("");
    Factory::AddProgramDirectory(nullptr);
    // MAX_PATH is 260 and counts the closing zero, so 260 characters are one too many.
    Factory::AddProgramDirectory(std::string(260, 'x').c_str());  // too long
    // The third call matches the first entry, so it adds nothing, doesn't move that entry to the
    // front and leaves its spelling alone. Only the separators of the first call have changed. The
    // empty, null and overlong names leave no entry.
    EXPECT_EQ(Directories(), (std::vector<std::string>{"D:\\More", "C:\\Shaders\\Programs"}));

    // Removal compares in the same way as adding, without regard to case or separators.
    Factory::RemoveProgramDirectory("c:/shaders/PROGRAMS");
    EXPECT_EQ(Directories(), (std::vector<std::string>{"D:\\More"}));
    Factory::RemoveAllProgramDirectories();
    EXPECT_TRUE(Directories().empty());
}

TEST_F(ProgramFactoryFixture, SeparatorsOfFileAndDirectoryFindEachOtherAndTheNewestDirectoryWins)
{
    // Both.hlsl is in both folders and shows which one wins; OnlyOld.hlsl is in the older one and
    // shows that the search goes on after the newest folder has no match.
    const std::string older = Folder("older");
    const std::string newer = Folder("newer");
    Write("older", "Both.hlsl", kHlslVertex);
    Write("newer", "Both.hlsl", kHlslVertex);
    Write("older", "OnlyOld.hlsl", kHlslVertex);
    Factory::AddProgramDirectory(older.c_str());
    // The directory gets forward slashes and a trailing one, yet the resolved path must have
    // backslashes and no doubled separator.
    std::string newerForward = newer + "/";
    for (char& c : newerForward) {
        c = c == '\\' ? '/' : c;
    }
    Factory::AddProgramDirectory(newerForward.c_str());

    char path[MAX_PATH];
    // The folders in the request, "Shaders/Sub", exist in neither directory. The file is found by
    // its last part alone, joined to the directory's path.
    ASSERT_TRUE(Factory::ResolveProgramFile("Shaders/Sub/Both.hlsl", path, sizeof(path)));
    EXPECT_EQ(std::string(path), newer + "\\Both.hlsl");
    ASSERT_TRUE(Factory::ResolveProgramFile("Shaders\\OnlyOld.hlsl", path, sizeof(path)));
    EXPECT_EQ(std::string(path), older + "\\OnlyOld.hlsl");

    // A path that exists as given is taken as it is.
    const std::string direct = Write("elsewhere", "Direct.psh", kAsmPixel);
    ASSERT_TRUE(Factory::ResolveProgramFile(direct.c_str(), path, sizeof(path)));
    EXPECT_EQ(std::string(path), direct);
}

TEST_F(ProgramFactoryFixture, AMissingFileReportsOncePerDirectoryAndOnceMore)
{
    // Both folders exist but are empty, so the search fails in each of them and then as a whole.
    Factory::AddProgramDirectory(Folder("a").c_str());
    Factory::AddProgramDirectory(Folder("b").c_str());
    m_reports.Clear();
    EXPECT_EQ(Factory::CreateVertexShaderFromFile("Missing.hlsl", "Missing", nullptr, nullptr, nullptr, 0, false),
              nullptr);
    const auto& reports = m_reports.GetReports();
    // Two directories give one report each, and the final failure gives the third.
    ASSERT_EQ(reports.size(), 3u);
    // rfind with position 0 can match only at the start, so a result of 0 means "begins with". The
    // directory's name follows and is not compared.
    EXPECT_EQ(reports[0].text.rfind("Shader program file not found Missing.hlsl in directory ", 0), 0u);
    EXPECT_EQ(reports[0].extraCode, 1u);
    EXPECT_EQ(reports[1].text.rfind("Shader program file not found Missing.hlsl in directory ", 0), 0u);
    EXPECT_EQ(reports[2].text, "Failed to find shader program file Missing.hlsl\n");
    EXPECT_EQ(reports[2].code, 1u);
}

TEST_F(ProgramFactoryFixture, ExtensionsPickTheirCreatorWithoutRegardToCase)
{
    NiD3DProgramCreator* hlsl = Factory::GetCreatorForFile("x.hlsl");
    ASSERT_NE(hlsl, nullptr);
    EXPECT_EQ(hlsl, NiD3DHLSLProgramCreator::GetInstance());
    // The dot in the folder name must not be taken for the start of the extension.
    // "dir.hlsl\noextension" below is the reverse case: there the folder's dot is the only one, so
    // no creator is found.
    EXPECT_EQ(Factory::GetCreatorForFile("dir.v2\\X.HLSL"), hlsl);
    EXPECT_NE(Factory::GetCreatorForFile("x.vsh"), nullptr);
    // Vertex and pixel files of one kind share a creator: .vsh with .psh for assembly, .vso with
    // .pso for compiled code. The two kinds have different creators.
    EXPECT_EQ(Factory::GetCreatorForFile("x.vsh"), Factory::GetCreatorForFile("x.PSH"));
    EXPECT_NE(Factory::GetCreatorForFile("x.vso"), Factory::GetCreatorForFile("x.vsh"));
    EXPECT_EQ(Factory::GetCreatorForFile("x.pso"), Factory::GetCreatorForFile("x.vso"));
    EXPECT_EQ(Factory::GetCreatorForFile("x.fx"), nullptr);
    EXPECT_EQ(Factory::GetCreatorForFile("dir.hlsl\\noextension"), nullptr);

    EXPECT_FALSE(Factory::RegisterCreator("my.ext", hlsl)) << "an extension with a dot is refused";
    EXPECT_FALSE(Factory::RegisterCreator(nullptr, hlsl));
    // Registered in upper case and found in lower case, so case is ignored on this side too. One
    // creator may serve several extensions at once.
    ASSERT_TRUE(Factory::RegisterCreator("TXT", hlsl));
    EXPECT_EQ(Factory::GetCreatorForFile("a.txt"), hlsl);
    EXPECT_EQ(Factory::GetCreatorForFile("a.my.ext"), nullptr);
    // Unregistering removes every extension of the creator; the library's set is put back.
    Factory::UnregisterCreator(hlsl);
    EXPECT_EQ(Factory::GetCreatorForFile("a.txt"), nullptr);
    EXPECT_EQ(Factory::GetCreatorForFile("a.hlsl"), nullptr);
    ASSERT_TRUE(Factory::RegisterCreator("hlsl", hlsl));
}

TEST_F(ProgramFactoryFixture, EachKindOfFileGivesAProgramWithItsShader)
{
    // The folder can be added before its files are written, because the search happens when a
    // program is requested.
    Factory::AddProgramDirectory(Folder("programs").c_str());
    Write("programs", "V.hlsl", kHlslVertex);
    Write("programs", "P.hlsl", kHlslPixel);
    Write("programs", "V.vsh", kAsmVertex);
    Write("programs", "P.psh", kAsmPixel);
    const std::vector<unsigned char> vso = CompiledCode(kHlslVertex, "vs_2_0");
    const std::vector<unsigned char> pso = CompiledCode(kHlslPixel, "ps_2_0");
    // The string is built from a range and not from a pointer, because compiled code contains zero
    // bytes that would end it early.
    Write("programs", "V.vso", std::string(vso.begin(), vso.end()));
    Write("programs", "P.pso", std::string(pso.begin(), pso.end()));
    m_reports.Clear();

    struct Case {
        const char* file;
        bool hlsl;
    };
    // The file name also serves as the program's name, so each turn makes a new program instead of
    // getting an earlier one back.
    for (const Case& c : {Case{"V.hlsl", true}, Case{"V.vsh", false}, Case{"V.vso", false}}) {
        // No entry point is given, and the HLSL program must then report "main". The usage value 7
        // is passed in so that GetUsage can show it was kept.
        NiPointer<NiD3DVertexShader> program =
            Factory::CreateVertexShaderFromFile(c.file, c.file, nullptr, "vs_2_0", nullptr, 7, false);
        ASSERT_NE(program, nullptr) << c.file;
        EXPECT_NE(program->GetShaderHandle(), nullptr) << c.file;
        EXPECT_STREQ(program->GetName(), c.file);
        EXPECT_STREQ(program->GetShaderProgramFileName(), c.file);
        EXPECT_EQ(program->GetUsage(), 7u);
        // Whatever the source was, the program ends up holding compiled vertex code, and that is
        // what it can be rebuilt from after a reset.
        EXPECT_TRUE(NiD3DByteCode::IsValid(program->GetCode(), program->GetCodeSize(),
                                           NiD3DByteCode::VERTEX_VERSION_MARK))
            << c.file;
        // The table finds the program but doesn't keep it alive. Each turn's pointer is the last
        // owner, so the program is destroyed at the end of the turn and the lookups after the
        // loops find nothing.
        EXPECT_EQ(Factory::FindVertexShader(c.file), program);
        EXPECT_EQ(NiD3DHLSLVertexShader::ms_kRTTI.IsBaseOf(program->GetType()), c.hlsl) << c.file;
        if (c.hlsl) {
            // The cast is valid only for the HLSL case; the other two files give programs without
            // an entry point or a constant table of this class.
            auto* hlsl = static_cast<NiD3DHLSLVertexShader*>(program.Get());
            EXPECT_STREQ(hlsl->GetEntryPoint(), "main");
            EXPECT_STREQ(hlsl->GetShaderTarget(), "vs_2_0");
            EXPECT_NE(hlsl->GetConstantTable(), nullptr);
            EXPECT_STREQ(hlsl->GetVariableName(0), "M");
        }
    }
    for (const char* file : {"P.hlsl", "P.psh", "P.pso"}) {
        NiPointer<NiD3DPixelShader> program = Factory::CreatePixelShaderFromFile(file, file, nullptr, "ps_2_0");
        ASSERT_NE(program, nullptr) << file;
        EXPECT_NE(program->GetShaderHandle(), nullptr) << file;
        EXPECT_EQ(Factory::FindPixelShader(file), program);
    }
    EXPECT_TRUE(m_reports.GetReports().empty());
    // Destroyed programs leave the tables.
    EXPECT_EQ(Factory::FindVertexShader("V.hlsl"), nullptr);
    EXPECT_EQ(Factory::FindPixelShader("P.psh"), nullptr);
}

TEST_F(ProgramFactoryFixture, ASecondRequestForANameReturnsTheFirstProgram)
{
    Factory::AddProgramDirectory(Folder("programs").c_str());
    Write("programs", "A.vsh", kAsmVertex);
    // This program differs from A.vsh, so getting the first program back shows that the name
    // decides and the file's content is not considered.
    Write("programs", "B.vsh", "vs_2_0\ndcl_position v0\nadd oPos, v0, c0\n");
    NiPointer<NiD3DVertexShader> first =
        Factory::CreateVertexShaderFromFile("A.vsh", "Shared", nullptr, nullptr, nullptr, 0, false);
    ASSERT_NE(first, nullptr);
    NiPointer<NiD3DVertexShader> second =
        Factory::CreateVertexShaderFromFile("B.vsh", "Shared", nullptr, nullptr, nullptr, 0, false);
    EXPECT_EQ(second, first);
    // The buffer form looks in the same table as the file form. This works while first is alive,
    // since a destroyed program leaves the table.
    NiPointer<NiD3DVertexShader> fromBuffer = Factory::CreateVertexShaderFromBuffer(
        kAsmVertex, sizeof(kAsmVertex) - 1, "x.vsh", "Shared", nullptr, nullptr, nullptr, 0, false);
    EXPECT_EQ(fromBuffer, first);
}

TEST_F(ProgramFactoryFixture, BufferFormsPickTheCreatorByTheGivenFileName)
{
    NiPointer<NiD3DPixelShader> hlsl = Factory::CreatePixelShaderFromBuffer(kHlslPixel, sizeof(kHlslPixel) - 1,
                                                                            "any.hlsl", "BufHlsl", nullptr, "ps_2_0");
    ASSERT_NE(hlsl, nullptr);
    EXPECT_TRUE(NiD3DHLSLPixelShader::ms_kRTTI.IsBaseOf(hlsl->GetType()));
    // "any.hlsl" served only to pick the creator. No such file exists, so the program records no
    // file name.
    EXPECT_EQ(hlsl->GetShaderProgramFileName(), nullptr);
    NiPointer<NiD3DPixelShader> assembled =
        Factory::CreatePixelShaderFromBuffer(kAsmPixel, sizeof(kAsmPixel) - 1, "any.psh", "BufAsm", nullptr, nullptr);
    ASSERT_NE(assembled, nullptr);
    EXPECT_FALSE(NiD3DHLSLPixelShader::ms_kRTTI.IsBaseOf(assembled->GetType()));
    const std::vector<unsigned char> pso = CompiledCode(kHlslPixel, "ps_2_0");
    // Compiled code already carries its version, so no target is given. The whole buffer is kept,
    // as the size check shows.
    NiPointer<NiD3DPixelShader> compiled = Factory::CreatePixelShaderFromBuffer(
        pso.data(), static_cast<uint32_t>(pso.size()), "any.pso", "BufPso", nullptr, nullptr);
    ASSERT_NE(compiled, nullptr);
    EXPECT_EQ(compiled->GetCodeSize(), pso.size());
    // The extension is known here, so the zero length alone causes the failure. In the next call
    // the length is not zero and the unknown extension causes it.
    EXPECT_EQ(Factory::CreatePixelShaderFromBuffer(kAsmPixel, 0, "any.psh", "Empty", nullptr, nullptr), nullptr);
    EXPECT_EQ(Factory::CreatePixelShaderFromBuffer(kAsmPixel, 5, "any.fx", "NoCreator", nullptr, nullptr), nullptr);
}

TEST_F(ProgramFactoryFixture, ACompileErrorReportsTheCompilersText)
{
    Factory::AddProgramDirectory(Folder("programs").c_str());
    Write("programs", "Bad.hlsl", "float4 main() : COLOR { return undefinedThing; }\n");
    m_reports.Clear();
    EXPECT_EQ(Factory::CreatePixelShaderFromFile("Bad.hlsl", "Bad", nullptr, "ps_2_0"), nullptr);
    ASSERT_EQ(m_reports.GetReports().size(), 1u);
    const std::string& text = m_reports.GetReports()[0].text;
    // The report names the entry point even though none was passed, so the default "main" is
    // filled in before the compile.
    EXPECT_EQ(text.rfind("Failed to compile shader main in file Bad.hlsl\nError: ", 0), 0u) << text;
    EXPECT_EQ(text.find("NONE REPORTED"), std::string::npos) << text;
    // The comparison string is the same report with nothing after "Error: ". A longer text means
    // the compiler's message is really in it, without tying the test to the compiler's wording.
    EXPECT_GT(text.size(), std::string("Failed to compile shader main in file Bad.hlsl\nError: \n").size());

    m_reports.Clear();
    const char bad[] = "ps_2_0\nnotaninstruction r0\n";
    // A program from a buffer has no file to name, so the report says "from memory" although
    // "x.psh" was passed to pick the creator.
    EXPECT_EQ(Factory::CreatePixelShaderFromBuffer(bad, sizeof(bad) - 1, "x.psh", "BadAsm", nullptr, nullptr),
              nullptr);
    ASSERT_EQ(m_reports.GetReports().size(), 1u);
    EXPECT_EQ(m_reports.GetReports()[0].text.rfind("Failed to assemble shader from memory\nError: ", 0), 0u);
}

TEST_F(ProgramFactoryFixture, AShortOrTokenlessCompiledFileFailsWithAReport)
{
    Factory::AddProgramDirectory(Folder("programs").c_str());
    const std::vector<unsigned char> vso = CompiledCode(kHlslVertex, "vs_2_0");
    // This guards the range below: end() - 8 is valid only when the stream is longer than 8 bytes.
    ASSERT_GT(vso.size(), 16u);
    // Eight bytes are two tokens, so the end token is cut off and the stream never finishes.
    Write("programs", "Cut.vso", std::string(vso.begin(), vso.end() - 8));
    // Sixteen equal tokens, with no version token at the front.
    Write("programs", "Noise.vso", std::string(64, '\x5a'));
    // This is sound code of the wrong kind: the file has a vertex extension but holds a pixel
    // program. The version token gives it away, not the file name.
    Write("programs", "Pixel.vso", [&] {
        const std::vector<unsigned char> pso = CompiledCode(kHlslPixel, "ps_2_0");
        return std::string(pso.begin(), pso.end());
    }());
    for (const char* file : {"Cut.vso", "Noise.vso", "Pixel.vso"}) {
        // Clearing on each turn keeps the count at one per file. The files are all found, so no
        // search reports mix in.
        m_reports.Clear();
        EXPECT_EQ(Factory::CreateVertexShaderFromFile(file, file, nullptr, nullptr, nullptr, 0, false), nullptr)
            << file;
        ASSERT_EQ(m_reports.GetReports().size(), 1u) << file;
        EXPECT_EQ(m_reports.GetReports()[0].text.rfind("Invalid shader file ", 0), 0u) << file;
    }
}

TEST_F(ProgramFactoryFixture, AfterRecreateWithSizeEveryProgramIsRebuiltFromItsKeptCodeAndDraws)
{
    // Each kind of program file draws the centre quad in its own colour.
    constexpr char kPassVertex[] = "float4 main(float4 p : POSITION) : POSITION { return p; }\n";
    Factory::AddProgramDirectory(Folder("programs").c_str());
    Write("programs", "R.hlsl", kPassVertex);
    Write("programs", "R_p.hlsl", "float4 main() : COLOR { return float4(1, 0, 0, 1); }\n");
    Write("programs", "G.vsh", kAsmVertex);
    // The colour is defined inside the program, so nothing has to be uploaded for the quad to be
    // green. The other two pairs also carry their own colours.
    Write("programs", "G_p.psh", "ps_2_0\ndef c1, 0, 1, 0, 1\nmov oC0, c1\n");
    const std::vector<unsigned char> vso = CompiledCode(kPassVertex, "vs_2_0");
    const std::vector<unsigned char> pso = CompiledCode("float4 main() : COLOR { return float4(0, 0, 1, 1); }\n",
                                                        "ps_2_0");
    Write("programs", "B.vso", std::string(vso.begin(), vso.end()));
    Write("programs", "B_p.pso", std::string(pso.begin(), pso.end()));

    // Each pair has a colour of its own, so a pixel program that ends up with the wrong shader
    // after the reset shows as a wrong colour.
    struct Kind {
        const char* vertexFile;
        const char* pixelFile;
        uint32_t colour;
    };
    const Kind kinds[] = {{"R.hlsl", "R_p.hlsl", 0xFF0000u}, {"G.vsh", "G_p.psh", 0x00FF00u},
                          {"B.vso", "B_p.pso", 0x0000FFu}};
    // These hold the shaders and quads across the reset. The programs' local pointers end with
    // each turn of the loop, so from then on the passes keep the programs alive.
    std::vector<NiPointer<NiDX9FragmentShader>> shaders;
    std::vector<NiPointer<NiTriShape>> quads;
    for (const Kind& kind : kinds) {
        NiPointer<NiD3DVertexShader> vertex =
            Factory::CreateVertexShaderFromFile(kind.vertexFile, kind.vertexFile, nullptr, "vs_2_0", nullptr, 0, false);
        NiPointer<NiD3DPixelShader> pixel =
            Factory::CreatePixelShaderFromFile(kind.pixelFile, kind.pixelFile, nullptr, "ps_2_0");
        ASSERT_NE(vertex, nullptr) << kind.vertexFile;
        ASSERT_NE(pixel, nullptr) << kind.pixelFile;
        NiPointer<NiDX9FragmentShader> shader = new NiDX9FragmentShader(NiFragmentShaderInstanceDescriptor());
        uint32_t pass = 0;
        uint32_t type = 0;
        // The pass must exist before programs or render states can be given to it, and
        // initialisation comes after both.
        ASSERT_TRUE(shader->AddPass(pass));
        ASSERT_TRUE(shader->SetPassProgram(pass, vertex, type));
        ASSERT_TRUE(shader->SetPassProgram(pass, pixel, type));
        NiD3DRenderStateList* states = shader->GetPass(pass)->GetOrCreateRenderStateList();
        // With culling, depth test and blending off, neither the winding, nor the depth buffer,
        // nor the alpha value can change the pixel, so its colour can be compared exactly.
        states->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE, false);
        states->SetRenderState(D3DRS_ZENABLE, FALSE, false);
        states->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE, false);
        ASSERT_TRUE(shader->EnsureInitialized());
        // Clip-space positions: the programs pass them on.
        auto* vertices = test::EngineArray<NiPoint3>(
            {{-0.5f, -0.5f, 0.5f}, {-0.5f, 0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}});
        auto* indices = test::EngineArray<uint16_t>({0, 1, 2, 2, 1, 3});
        NiPointer<NiTriShape> quad =
            new NiTriShape(new NiTriShapeData(4, vertices, nullptr, nullptr, nullptr, 0, 0, 2, indices));
        test::DrawWith(quad, shader);
        shaders.push_back(shader);
        quads.push_back(quad);
    }

    // The centre is a parameter because the screen's size changes between the two calls. Each quad
    // gets a frame of its own, since they all cover the same place. A failed ASSERT leaves only
    // this lambda, so the test itself goes on.
    auto drawEach = [&](uint32_t centreX, uint32_t centreY) {
        for (size_t i = 0; i < std::size(kinds); ++i) {
            SCOPED_TRACE(kinds[i].vertexFile);
            ASSERT_TRUE(test::BeginTestFrame(*m_real.Renderer(), NiColorRGBA(0, 0, 0, 1)));
            m_real.Renderer()->RenderShape(quads[i]);
            ASSERT_TRUE(test::EndTestFrame(*m_real.Renderer()));
            NiPixelDataPtr pixels = m_real.Renderer()->TakeScreenShot(nullptr);
            ASSERT_NE(pixels, nullptr);
            EXPECT_EQ(test::RgbAt(*pixels, centreX, centreY), kinds[i].colour);
        }
    };
    // Drawing before the reset shows that the programs worked to begin with, so a failure in the
    // second round comes from the rebuild.
    drawEach(128, 128);

    // The new size differs from the old one, and its centre is (160, 120). The quad then covers 80
    // to 240 in x and 60 to 180 in y.
    ASSERT_EQ(m_real.Renderer()->RecreateWithSize(320, 240), NiDX9Renderer::RECREATESTATUS_OK);
    // The test doesn't initialise the shaders again or load any file here, so the new handles must
    // come from the recreate itself.
    for (size_t i = 0; i < shaders.size(); ++i) {
        NiD3DShaderPass* pass = shaders[i]->GetPass(0);
        EXPECT_TRUE(shaders[i]->IsInitialized());
        EXPECT_NE(pass->GetVertexShader()->GetShaderHandle(), nullptr);
        EXPECT_NE(pass->GetPixelShader()->GetShaderHandle(), nullptr);
    }
    // shaders follows the order of kinds, so entry 0 is the pair of HLSL files. The cast depends
    // on that order.
    auto* hlsl = static_cast<NiD3DHLSLPixelShader*>(shaders[0]->GetPass(0)->GetPixelShader());
    EXPECT_NE(hlsl->GetConstantTable(), nullptr) << "the HLSL program reads its constant table again";
    drawEach(160, 120);
}

namespace {

// A vertex stream holding a constant table of one float4 constant "a": header (28 bytes), constant
// record at 28, name at 48, type record at 52; the table's fields as given.
std::vector<uint32_t> StreamWithTable(uint32_t constants, uint32_t nameOffset, uint32_t typeOffset)
{
    // Offsets count from just after "CTAB". The header's 7 tokens end at 28, the constant's 5 at
    // 48, the name at 52 and the type's 4 at 68, which is the table's size. With "CTAB" itself
    // that makes 1 + 17 = 18 tokens, the count in the comment token.
    return {0xFFFE0200, 0x0012FFFE, 0x42415443,  // version, comment of 18 tokens, "CTAB"
            28, 0, 0xFFFE0200, constants, 28, 0, 0,  // header
            nameOffset, 0, 1, typeOffset, 0,          // constant
            0x00000061,                               // "a"
            0x00030000, 0x00040001, 0x00000001, 0,   // float, 1 x 4, one element, no members
            0x0000FFFF};
}

} // namespace

TEST(NiD3DByteCode, ConstantTablesWhoseOffsetsLeaveThemAreRefused)
{
    struct Case {
        const char* what;
        std::vector<uint32_t> tokens;
        bool valid;
    };
    // The table is 68 bytes long. A type record at 60 starts inside it, but its 16 bytes would end
    // at 76. At 20 bytes a record, 0x10000000 constants need 0x140000000 bytes, more than 32 bits
    // can hold, so the size check must not depend on a 32-bit product.
    const Case cases[] = {
        {"a sound table", StreamWithTable(1, 48, 52), true},
        {"a name outside the table", StreamWithTable(1, 0x7FFFFFF0, 52), false},
        {"a type record outside the table", StreamWithTable(1, 48, 60), false},
        {"more constants than the table holds", StreamWithTable(0x10000000, 48, 52), false},
    };
    for (const Case& c : cases) {
        // The size is passed in bytes, four for each token.
        EXPECT_EQ(NiD3DByteCode::IsValid(c.tokens.data(), static_cast<uint32_t>(c.tokens.size() * 4)), c.valid)
            << c.what;
    }
}

TEST(NiD3DByteCode, TokenStreams)
{
    // version, comment of 1 token, instruction with 2 following tokens (model 2 length), end
    const uint32_t good[] = {0xFFFE0200, 0x0001FFFE, 0x12345678, 0x02000001, 0x800F0000, 0x90E40000, 0x0000FFFF};
    // A mark of 0 accepts either kind of program; another mark requires the version token to be of
    // that kind.
    struct Case {
        const char* what;
        std::vector<uint32_t> tokens;
        uint32_t mark;
        bool valid;
    };
    const std::vector<uint32_t> whole(std::begin(good), std::end(good));
    // The comment past the end claims 0x10 = 16 tokens where one follows. Model 1 instructions
    // carry no length, so their operands are told by the top bit, set in 0x800F0000 and
    // 0xA0E40000. Of the operands that read as comments, 0x0001FFFE skips one token and still
    // meets an end token, while 0xFFFFFFFE skips far past the end.
    const Case cases[] = {
        {"whole vertex stream", whole, 0, true},
        {"as a vertex stream", whole, NiD3DByteCode::VERTEX_VERSION_MARK, true},
        {"not a pixel stream", whole, NiD3DByteCode::PIXEL_VERSION_MARK, false},
        {"no end token", {whole.begin(), whole.end() - 1}, 0, false},
        {"comment past the end", {0xFFFF0200, 0x0010FFFE, 0x0000FFFF}, 0, false},
        {"no version token", {0x12345678, 0x0000FFFF}, 0, false},
        {"version only", {0xFFFF0101}, 0, false},
        {"model 1 pixel stream", {0xFFFF0101, 0x00000001, 0x800F0000, 0xA0E40000, 0x0000FFFF}, 0, true},
        // D3DX's walks look at every token: an operand may read to them as a comment or an end token.
        {"an operand reading as a comment past the end",
         {0xFFFE0200, 0x02000001, 0x800F0000, 0xFFFFFFFE, 0x0000FFFF}, 0, false},
        {"an operand reading as a comment that ends inside",
         {0xFFFE0200, 0x02000001, 0x800F0000, 0x0001FFFE, 0x0000FFFF, 0x0000FFFF}, 0, true},
        {"an operand reading as the end token", {0xFFFE0200, 0x02000001, 0x800F0000, 0x0000FFFF, 0x0000FFFF}, 0,
         true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NiD3DByteCode::IsValid(c.tokens.data(), static_cast<uint32_t>(c.tokens.size() * 4), c.mark),
                  c.valid)
            << c.what;
    }
    // A null pointer is refused whatever size comes with it, so the pointer has to be checked
    // before the first token is read.
    EXPECT_FALSE(NiD3DByteCode::IsValid(nullptr, 100));
}
