// The program factory: directories, creators by extension, finding and loading program files and
// the program cache; the HLSL creator over a scripted compiler and over the platform's compiler;
// the geometry program's stream-output declaration.
#include "D3D10RendererFixture.h"

#include "engine/d3d10/NiD3D10EntryPoints.h"
#include "engine/d3d10/NiD3D10HLSLProgramCreator.h"
#include "engine/d3d10/NiD3D10ShaderProgramFactory.h"
#include "support/TempDir.h"
#include "support/d3d10/ScriptedRuntime.h"
#include "support/engine/ShaderReportRecorder.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A creator that makes nothing; only its identity matters.
class IdleCreator : public NiD3D10HLSLProgramCreator {};

// The position of the walk lives inside the factory, since GetNextProgramDirectory takes no
// argument, so one walk must end before another starts. A null ends it, and with no directories at
// all the result is an empty vector. Each path is copied into a std::string, so the list can still
// be compared after the factory's directories change.
std::vector<std::string> Directories()
{
    std::vector<std::string> directories;
    for (const char* d = NiD3D10ShaderProgramFactory::GetFirstProgramDirectory(); d;
         d = NiD3D10ShaderProgramFactory::GetNextProgramDirectory()) {
        directories.push_back(d);
    }
    return directories;
}

using test::ScriptedRuntime;

// The factory is static and outlives each test, so directories are cleared both before and after a
// test. Programs are not cleared here, which is why every test that compiles through the factory
// uses a program name of its own.
class NiD3D10ShaderProgramFactoryTest : public test::D3D10RendererFixture {
protected:
    NiD3D10ShaderProgramFactoryTest()
    {
        // ASSERT macros return from the enclosing function and cannot be used in a constructor, so
        // a missing factory is only recorded as a failure here.
        EXPECT_NE(NiD3D10ShaderProgramFactory::GetInstance(), nullptr) << "the library start-up made it";
        NiD3D10ShaderProgramFactory::RemoveAllProgramDirectories();
    }
    ~NiD3D10ShaderProgramFactoryTest() override
    {
        NiD3D10ShaderProgramFactory::RemoveAllProgramDirectories();
        // The factory is given a plain pointer to this member, which is destroyed right after this
        // body. Without the call, later lookups could reach a dead creator. It also runs for tests
        // that never registered it.
        NiD3D10ShaderProgramFactory::UnregisterCreator(&m_kIdle);
    }

    // Returns a temporary string, so callers use its c_str() only within the same full expression.
    std::string Folder(const char* name) const { return (m_kTemp / name).string(); }

    test::TempDir m_kTemp;
    IdleCreator m_kIdle;
    test::ShaderReportRecorder m_kReports;
};

TEST_F(NiD3D10ShaderProgramFactoryTest, DirectoriesAreKeptOnceIgnoringCaseWithBackslashes)
{
    // Five additions leave two entries: the second repeats the first once case and slash direction
    // are ignored, the empty one and the one of 260 characters are dropped, and "Other" goes to
    // the front. The first spelling is the one kept, with its slash turned into a backslash.
    NiD3D10ShaderProgramFactory::AddProgramDirectory("Data/Shaders");
    NiD3D10ShaderProgramFactory::AddProgramDirectory("data\\shaders");
    NiD3D10ShaderProgramFactory::AddProgramDirectory("");
    NiD3D10ShaderProgramFactory::AddProgramDirectory(std::string(260, 'a').c_str());
    NiD3D10ShaderProgramFactory::AddProgramDirectory("Other");

    EXPECT_EQ(Directories(), (std::vector<std::string>{"Other", "Data\\Shaders"})) << "newest first";
    // Removal matches by the same rules as adding, so a third spelling still finds
    // "Data\\Shaders".
    NiD3D10ShaderProgramFactory::RemoveProgramDirectory("DATA/SHADERS");
    EXPECT_EQ(Directories(), (std::vector<std::string>{"Other"}));
}

TEST_F(NiD3D10ShaderProgramFactoryTest, AFileInTwoDirectoriesIsFoundInTheNewestWithoutADoubledSeparator)
{
    m_kTemp.WriteFile("A/x.hlsl", "a");
    m_kTemp.WriteFile("B/x.hlsl", "b");
    NiD3D10ShaderProgramFactory::AddProgramDirectory(Folder("A").c_str());
    // A is added bare and B with a trailing backslash. B is newer and wins, and the expected path
    // has one separator between folder and file, so the factory must add one only where it is
    // lacking.
    NiD3D10ShaderProgramFactory::AddProgramDirectory((Folder("B") + "\\").c_str());

    char path[NiD3D10ShaderProgramFactory::MAX_PATH_LENGTH] = {};
    ASSERT_TRUE(NiD3D10ShaderProgramFactory::FindProgramFile("x.hlsl", path));
    EXPECT_EQ(std::string(path), Folder("B") + "\\x.hlsl");
    // The newest directory already holds the file, so no miss is reported on the way.
    EXPECT_TRUE(m_kReports.GetReports().empty());
}

TEST_F(NiD3D10ShaderProgramFactoryTest, AFileOnlyInTheOlderDirectoryIsReportedMissingInTheNewerFirst)
{
    m_kTemp.WriteFile("A/x.hlsl", "a");
    // B exists but is empty, so the search misses the file there rather than the directory.
    std::filesystem::create_directories(m_kTemp / "B");
    NiD3D10ShaderProgramFactory::AddProgramDirectory(Folder("A").c_str());
    NiD3D10ShaderProgramFactory::AddProgramDirectory((Folder("B") + "\\").c_str());

    char path[NiD3D10ShaderProgramFactory::MAX_PATH_LENGTH] = {};
    ASSERT_TRUE(NiD3D10ShaderProgramFactory::FindProgramFile("x.hlsl", path));
    EXPECT_EQ(std::string(path), Folder("A") + "\\x.hlsl");
    // The search succeeds in A, yet the miss in B still leaves one report. The text shows the
    // directory with the trailing backslash it was added with, followed by a newline.
    ASSERT_EQ(m_kReports.GetReports().size(), 1u);
    const auto& report = m_kReports.GetReports()[0];
    EXPECT_EQ(report.text, "Shader program file not found x.hlsl in directory " + Folder("B") + "\\\n");
    EXPECT_EQ(report.code, 1u);
    EXPECT_EQ(report.extraCode, 1u);
}

TEST_F(NiD3D10ShaderProgramFactoryTest, CreatorsAreFoundByTheLowerCaseExtension)
{
    // Registered in capitals and looked up below as "tst" and "TsT": case matters on neither side.
    EXPECT_TRUE(NiD3D10ShaderProgramFactory::RegisterCreator("TST", &m_kIdle));
    EXPECT_TRUE(NiD3D10ShaderProgramFactory::RegisterCreator("tst2", &m_kIdle));
    EXPECT_FALSE(NiD3D10ShaderProgramFactory::RegisterCreator(".tst", &m_kIdle)) << "written with its dot";
    EXPECT_FALSE(NiD3D10ShaderProgramFactory::RegisterCreator(nullptr, &m_kIdle));

    // Two dots in the path: the extension is what follows the last one, "tst", and the dot in the
    // directory name is passed over.
    EXPECT_EQ(NiD3D10ShaderProgramFactory::GetCreatorForFile("dir.v2\\x.tst"), &m_kIdle);
    EXPECT_EQ(NiD3D10ShaderProgramFactory::GetCreatorForFile("x.TsT"), &m_kIdle);
    EXPECT_EQ(NiD3D10ShaderProgramFactory::GetCreatorForFile("x"), nullptr) << "no extension";
    EXPECT_EQ(NiD3D10ShaderProgramFactory::GetCreatorForFile("x."), nullptr) << "only a dot";
    EXPECT_EQ(NiD3D10ShaderProgramFactory::GetCreatorForFile(("x." + std::string(257, 't')).c_str()), nullptr);

    // Unregistering goes by creator, not by extension, so this single call drops both "tst" and
    // "tst2".
    NiD3D10ShaderProgramFactory::UnregisterCreator(&m_kIdle);
    EXPECT_EQ(NiD3D10ShaderProgramFactory::GetCreatorForFile("x.tst"), nullptr);
    EXPECT_EQ(NiD3D10ShaderProgramFactory::GetCreatorForFile("x.tst2"), nullptr) << "every extension of it";
}

TEST_F(NiD3D10ShaderProgramFactoryTest, TheStartUpRegistersTheHLSLCreatorUnderFourExtensions)
{
    NiD3D10ProgramCreator* hlsl = NiD3D10ShaderProgramFactory::GetCreatorForFile("x.hlsl");
    ASSERT_NE(hlsl, nullptr);
    // The first name repeats "hlsl" in capitals; with vsh, gsh and psh that makes the four
    // extensions. Comparing pointers shows that one creator object serves them all.
    for (const char* name : {"x.HLSL", "x.vsh", "x.gsh", "x.psh"}) {
        EXPECT_EQ(NiD3D10ShaderProgramFactory::GetCreatorForFile(name), hlsl) << name;
    }
}

TEST_F(NiD3D10ShaderProgramFactoryTest, MissingAndEmptyFilesLoadNothing)
{
    // The scripted runtime has to be in place before loading, because the blob that comes back is
    // cast to FakeD3D10Blob below.
    ScriptedRuntime runtime;
    m_kTemp.WriteFile("empty.hlsl", "");
    m_kTemp.WriteFile("full.hlsl", "float4 main() : SV_Position { return 0; }");

    // An empty file and a missing one both give null, but only the missing one is reported. The
    // empty file goes first, while the recorder still has nothing in it.
    EXPECT_EQ(NiD3D10ShaderProgramFactory::LoadProgramFile(Folder("empty.hlsl").c_str()), nullptr);
    EXPECT_TRUE(m_kReports.GetReports().empty());

    EXPECT_EQ(NiD3D10ShaderProgramFactory::LoadProgramFile("nowhere.hlsl"), nullptr);
    // The fixture removed all directories, so no per-directory misses precede this text and the
    // whole list can be compared.
    EXPECT_EQ(m_kReports.GetTexts(), (std::vector<std::string>{"Failed to find shader program file nowhere.hlsl\n"}));

    ID3D10Blob* full = NiD3D10ShaderProgramFactory::LoadProgramFile(Folder("full.hlsl").c_str());
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(static_cast<test::FakeD3D10Blob*>(full)->Text(), "float4 main() : SV_Position { return 0; }");
    // LoadProgramFile hands its reference to the caller, who must release it.
    full->Release();
}

TEST_F(NiD3D10ShaderProgramFactoryTest, RemovingAllProgramsForgetsEveryNameAndLetsThemGo)
{
    // The cache needs only a name, so programs without creator, code or device shader will do. The
    // names must be set before registering, since the register calls take nothing but the program.
    NiD3D10VertexShaderPtr vertexProgram = new NiD3D10VertexShader(nullptr, nullptr);
    vertexProgram->SetName(NiSharedString("v"));
    NiD3D10PixelShaderPtr pixelProgram = new NiD3D10PixelShader(nullptr, nullptr);
    pixelProgram->SetName(NiSharedString("p"));
    NiD3D10ShaderProgramFactory::RegisterVertexProgram(vertexProgram);
    NiD3D10ShaderProgramFactory::RegisterPixelProgram(pixelProgram);
    ASSERT_EQ(NiD3D10ShaderProgramFactory::FindVertexProgram("v"), vertexProgram);
    // Read while the factory still holds the program, so the later check is relative: one
    // reference fewer, however many other holders there are.
    const uint32_t held = vertexProgram->GetRefCount();

    NiD3D10ShaderProgramFactory::RemoveAllPrograms();
    EXPECT_EQ(NiD3D10ShaderProgramFactory::FindVertexProgram("v"), nullptr);
    EXPECT_EQ(NiD3D10ShaderProgramFactory::FindPixelProgram("p"), nullptr);
    EXPECT_EQ(vertexProgram->GetRefCount(), held - 1) << "the factory's reference is gone";
    EXPECT_NE(NiD3D10ShaderProgramFactory::GetCreatorForFile("x.hlsl"), nullptr) << "creators stay";
}

TEST_F(NiD3D10ShaderProgramFactoryTest, AProgramNameAskedTwiceIsCompiledOnce)
{
    ScriptedRuntime runtime;
    m_kTemp.WriteFile("twice.vsh", "vertex source");
    NiD3D10CompileRequest request;
    request.profile = "vs_4_0";
    // The program name is the cache key. The first call loads, compiles, creates the device shader
    // and registers the program under this name; the second finds it and hands back the same
    // object, so the compile and creation counts stay at one.
    request.programName = "TwiceVertex";

    NiD3D10VertexShaderPtr first;
    ASSERT_TRUE(NiD3D10ShaderProgramFactory::CreateVertexShaderFromFile(Folder("twice.vsh").c_str(), request, first));
    NiD3D10VertexShaderPtr second;
    ASSERT_TRUE(NiD3D10ShaderProgramFactory::CreateVertexShaderFromFile(Folder("twice.vsh").c_str(), request, second));

    EXPECT_EQ(first, second);
    EXPECT_EQ(ScriptedRuntime::Compiles(), 1);
    EXPECT_EQ(m_pkDevice->Log().Count("CreateVertexShader"), 1u);
    EXPECT_EQ(NiD3D10ShaderProgramFactory::FindVertexProgram("TwiceVertex"), first);
    EXPECT_STREQ(first->GetName(), "TwiceVertex");
    EXPECT_NE(first->GetShader(), nullptr);
    // The scripted compiler's code reads the same as its source, which shows that the file's
    // contents went through the compiler and stayed with the program.
    EXPECT_EQ(static_cast<test::FakeD3D10Blob*>(first->GetCode())->Text(), "vertex source");
}

TEST_F(NiD3D10ShaderProgramFactoryTest, ADroppedDeviceShaderIsMadeAgainFromTheKeptCode)
{
    ScriptedRuntime runtime;
    m_kTemp.WriteFile("again.psh", "pixel source");
    NiD3D10CompileRequest request;
    request.profile = "ps_4_0";
    request.programName = "AgainPixel";
    NiD3D10PixelShaderPtr program;
    ASSERT_TRUE(NiD3D10ShaderProgramFactory::CreatePixelShaderFromFile(Folder("again.psh").c_str(), request, program));
    ASSERT_NE(program->GetCreator(), nullptr);

    // Only the device shader goes; the compiled code is kept, so the rebuild needs neither the
    // file nor the compiler. Creations go from one to two with the first rebuild and stay at two
    // with the second, which finds a shader already held.
    program->DestroyRendererData();
    EXPECT_EQ(program->GetShader(), nullptr);
    EXPECT_NE(program->GetCode(), nullptr) << "the code stays for the rebuild";
    EXPECT_TRUE(program->RecreateRendererData());
    EXPECT_NE(program->GetShader(), nullptr);
    EXPECT_EQ(m_pkDevice->Log().Count("CreatePixelShader"), 2u);
    EXPECT_TRUE(program->RecreateRendererData()) << "held: nothing to do";
    EXPECT_EQ(m_pkDevice->Log().Count("CreatePixelShader"), 2u);
}

TEST_F(NiD3D10ShaderProgramFactoryTest, WithoutTheRuntimeNothingCompiles)
{
    // The file exists, so a failed search is not what stops the call; no ScriptedRuntime is made
    // in this test. On failure the output pointer stays null and the name is not cached.
    m_kTemp.WriteFile("none.vsh", "vertex source");
    NiD3D10CompileRequest request;
    request.programName = "NoRuntimeVertex";
    NiD3D10VertexShaderPtr program;
    EXPECT_FALSE(NiD3D10ShaderProgramFactory::CreateVertexShaderFromFile(Folder("none.vsh").c_str(), request, program));
    EXPECT_EQ(program, nullptr);
    EXPECT_EQ(NiD3D10ShaderProgramFactory::FindVertexProgram("NoRuntimeVertex"), nullptr);
}

TEST_F(NiD3D10ShaderProgramFactoryTest, GeometryProgramsStreamOutOnlyWithEntriesCountAndStride)
{
    NiD3D10HLSLProgramCreator creator;
    test::FakeD3D10Blob code(std::string("geometry code"));
    // The component counts are 4, 2 and 4, ten in all; at four bytes each that is the stride of 40
    // passed below.
    const D3D10_SO_DECLARATION_ENTRY entries[3] = {
        {"POSITION", 0, 0, 4, 0}, {"TEXCOORD", 0, 0, 2, 0}, {"COLOR", 0, 0, 4, 0}};
    NiD3D10CompileRequest request;
    request.programName = "StreamingGeometry";

    NiD3D10GeometryShaderPtr streaming;
    ASSERT_TRUE(creator.CreateGeometryShader(&code, request, {entries, 3, 40}, streaming));
    NiD3D10GeometryShaderPtr plain;
    // Same entries and count but a stride of 0, which is enough to fall back to a plain geometry
    // shader.
    ASSERT_TRUE(creator.CreateGeometryShader(&code, request, {entries, 3, 0}, plain));

    EXPECT_EQ(m_pkDevice->Log().Count("CreateGeometryShaderWithStreamOutput"), 1u);
    EXPECT_EQ(m_pkDevice->Log().Count("CreateGeometryShader"), 1u);
    EXPECT_EQ(streaming->GetStreamOutputEntryCount(), 3u);
    EXPECT_EQ(streaming->GetStreamOutputStride(), 40u);
    EXPECT_FALSE(plain->HasStreamOutput());

    // Replaces the declaration on an existing program: the first two entries have 4 + 2 = 6
    // components, hence 24 bytes. The device shader made earlier is not touched until it is
    // dropped and recreated below.
    streaming->SetStreamOutputDeclaration(entries, 2, 24);
    EXPECT_EQ(streaming->GetStreamOutputEntryCount(), 2u);
    EXPECT_STREQ(streaming->GetStreamOutputEntries()[1].SemanticName, "TEXCOORD");
    EXPECT_EQ(streaming->GetStreamOutputStride(), 24u);

    streaming->DestroyRendererData();
    EXPECT_TRUE(creator.RecreateGeometryShader(streaming));
    EXPECT_EQ(m_pkDevice->Log().Count("CreateGeometryShaderWithStreamOutput"), 2u) << "remade with its declaration";
}

TEST_F(NiD3D10ShaderProgramFactoryTest, AFailedDeviceCreationMakesNoProgram)
{
    NiD3D10HLSLProgramCreator creator;
    test::FakeD3D10Blob code(std::string("vertex code"));
    // The queued result makes the next CreateVertexShader on the device fail; the creator must
    // then leave the output null and keep no reference to the code.
    m_pkDevice->Script().QueueResult("CreateVertexShader", E_FAIL);
    NiD3D10VertexShaderPtr program;
    EXPECT_FALSE(creator.CreateVertexShader(&code, {}, program));
    EXPECT_EQ(program, nullptr);
    EXPECT_EQ(code.GetRefCount(), 1u) << "the code stays the caller's";
}

// A plain TEST has no fixture and so no renderer. It needs a suite name of its own because
// googletest does not allow TEST and TEST_F in one suite. Ready code and source still to be
// compiled are both refused.
TEST(NiD3D10HLSLProgramCreator, WithoutADirect3D10RendererNothingIsCreated)
{
    NiD3D10HLSLProgramCreator creator;
    test::FakeD3D10Blob code(std::string("vertex code"));
    NiD3D10VertexShaderPtr program;
    EXPECT_FALSE(creator.CreateVertexShader(&code, {}, program));
    EXPECT_FALSE(creator.CompileVertexShader(&code, {}, program));
}

using test::RealDevice;

// Compiles `source` for `profile` through the runtime; the error buffer must stay empty.
void ExpectCleanCompile(const std::string& source, const char* profile)
{
    ID3D10Blob* code = nullptr;
    ID3D10Blob* errors = nullptr;
    ASSERT_EQ(NiD3D10EntryPoints::CompileShader(source.c_str(), source.size(), "t.hlsl", nullptr, nullptr, "main",
                                                profile, 0, &code, &errors),
              S_OK)
        << profile;
    // The streamed message is evaluated only when the check fails, that is when errors is not
    // null, so the dereference never meets a null pointer.
    EXPECT_EQ(errors, nullptr) << static_cast<const char*>(errors->GetBufferPointer());
    ASSERT_NE(code, nullptr);
    code->Release();
}

// The global is used in the result, so the compiler keeps it and places it in the implicit
// constant buffer "$Globals", whose name the reflection check expects.
const std::string kVertexSource =
    "float4 offset;\nfloat4 main(float4 p : POSITION) : SV_Position { return p + offset; }\n";
const std::string kPixelSource = "float4 tint;\nfloat4 main() : SV_Target { return tint; }\n";

// The vertex and pixel sources compiled by `creator` for shader model 4.
void CompileBoth(NiD3D10HLSLProgramCreator& creator, NiD3D10VertexShaderPtr& vertexProgram,
                 NiD3D10PixelShaderPtr& pixelProgram)
{
    // An ASSERT leaves only this function, so the programs come back through references and
    // callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop as well.
    test::FakeD3D10Blob vertexSource(kVertexSource);
    test::FakeD3D10Blob pixelSource(kPixelSource);
    NiD3D10CompileRequest request;
    request.profile = "vs_4_0";
    ASSERT_TRUE(creator.CompileVertexShader(&vertexSource, request, vertexProgram));
    request.profile = "ps_4_0";
    ASSERT_TRUE(creator.CompilePixelShader(&pixelSource, request, pixelProgram));
}

// The platform's own compiler and device: real code, reflection and buffer names, device shaders.
TEST_F(NiD3D10ShaderProgramFactoryTest, ThePlatformCompilesAndItsDeviceCreatesVertexAndPixelPrograms)
{
    // Declared before the programs, so it is destroyed after them and their device shaders are
    // released first. Creations still show in m_pkDevice's log, as the counts at the end rely on.
    RealDevice device(m_pkDevice);
    if (!device.Made()) {
        GTEST_SKIP() << device.Reason();
    }
    ExpectCleanCompile(kVertexSource, "vs_4_0");
    ExpectCleanCompile(kPixelSource, "ps_4_0");

    NiD3D10HLSLProgramCreator creator;
    NiD3D10VertexShaderPtr vertexProgram;
    NiD3D10PixelShaderPtr pixelProgram;
    ASSERT_NO_FATAL_FAILURE(CompileBoth(creator, vertexProgram, pixelProgram));

    ASSERT_NE(vertexProgram->GetShader(), nullptr);
    ASSERT_NE(pixelProgram->GetShader(), nullptr);
    ID3D10Device* maker = nullptr;
    // GetDevice adds a reference to the device it returns, hence the Release below.
    vertexProgram->GetShader()->GetDevice(&maker);
    EXPECT_NE(maker, nullptr) << "made by the platform's device, not a counted stand-in";
    if (maker) {
        maker->Release();
    }
    // The casts to the common base give the list a single element type, so one loop checks both
    // programs.
    for (NiD3D10ShaderProgram* program : {static_cast<NiD3D10ShaderProgram*>(vertexProgram),
                                          static_cast<NiD3D10ShaderProgram*>(pixelProgram)}) {
        EXPECT_NE(program->GetCode(), nullptr);
        EXPECT_NE(program->GetShaderReflection(), nullptr);
        ASSERT_EQ(program->GetConstantBufferCount(), 1u);
        EXPECT_STREQ(program->GetConstantBufferName(0), "$Globals");
    }
    // The two compiles made by ExpectCleanCompile create no device shaders, so one creation of
    // each kind is all there should be.
    EXPECT_EQ(m_pkDevice->Log().Count("CreateVertexShader"), 1u);
    EXPECT_EQ(m_pkDevice->Log().Count("CreatePixelShader"), 1u);
}

TEST_F(NiD3D10ShaderProgramFactoryTest, ThePlatformsDeviceRemakesADroppedShaderFromTheKeptCode)
{
    RealDevice device(m_pkDevice);
    if (!device.Made()) {
        GTEST_SKIP() << device.Reason();
    }
    // Made by the creator, not the factory: the factory's cache would keep the device's shaders
    // past the unloading of the runtime.
    NiD3D10HLSLProgramCreator creator;
    NiD3D10VertexShaderPtr vertexProgram;
    NiD3D10PixelShaderPtr pixelProgram;
    ASSERT_NO_FATAL_FAILURE(CompileBoth(creator, vertexProgram, pixelProgram));
    // The program points back at this local creator, which must therefore outlive it; declaring
    // the creator first ensures that.
    ASSERT_EQ(vertexProgram->GetCreator(), &creator);

    // A generic lambda, because the vertex and pixel pointers are of different types.
    const auto dropAndRemake = [](auto& program) {
        program->DestroyRendererData();
        EXPECT_EQ(program->GetShader(), nullptr);
        EXPECT_TRUE(program->RecreateRendererData());
        EXPECT_NE(program->GetShader(), nullptr) << "a new device shader from the kept code";
    };
    dropAndRemake(vertexProgram);
    dropAndRemake(pixelProgram);
    for (const char* create : {"CreateVertexShader", "CreatePixelShader"}) {
        const std::vector<test::D3D9Call> calls = m_pkDevice->Log().Calls(create);
        // Fatal, because the next line indexes both calls: the first creation and the rebuild,
        // whose equal arguments show that the same code was used.
        ASSERT_EQ(calls.size(), 2u) << create;
        EXPECT_EQ(calls[1].args, calls[0].args) << create << ": the same code both times";
    }
}

} // namespace
