// The Direct3D 10 library of binary shaders: which saved files of a folder tree become shaders, what
// a repeated shader name costs, and the shaders it builds for the current Direct3D 10 renderer.
#include "D3D10RendererFixture.h"

#include "engine/d3d10/NSBD3D10ShaderLib.h"
#include "engine/d3d10/NiD3D10BinaryShader.h"
#include "engine/main/render/NiShaderLibraryDescription.h"
#include "engine/shaderlib/NSBImplementation.h"
#include "engine/shaderlib/NSBRequirements.h"
#include "engine/shaderlib/NSBSelectionCriteria.h"
#include "engine/shaderlib/NSBShader.h"
#include "support/TempDir.h"
#include "support/engine/ShaderReportRecorder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kVS4 = 0xFFFE0400;
constexpr uint32_t kGS4 = 0xFFFD0400;
constexpr uint32_t kPS4 = 0xFFFF0400;

// A shader of one implementation needing version 4.0 programs, with `description`.
NSBShaderPtr MakeShader(const char* name, const char* description)
{
    // The name is what a library looks shaders up by; the description tells apart two shaders that
    // share a name.
    NSBShaderPtr shader = new NSBShader;
    shader->SetName(name);
    shader->SetDescription(description);
    NSBRequirements* requirements = shader->GetImplementation("I", true, 0)->GetRequirements();
    requirements->SetVSVersion(kVS4);
    requirements->SetGSVersion(kGS4);
    requirements->SetPSVersion(kPS4);
    return shader;
}

// The texts written to the debugger output while it lives, read from the exception through which
// OutputDebugStringA hands them to a debugger (seen first by a vectored handler, then passed on).
class DebugOutputCapture {
public:
    // The handler is registered before s_pkTexts is set, so the null test in Handle covers
    // exceptions that come in between. The 1 puts it ahead of the other vectored handlers. A
    // handler receives no user pointer, so the static is its only way to the texts, and just one
    // capture can be active at a time.
    DebugOutputCapture() : m_pvHandler(AddVectoredExceptionHandler(1, &Handle)) { s_pkTexts = &m_kTexts; }
    ~DebugOutputCapture()
    {
        // Unregistered first, then the pointer is cleared, so nothing is written to m_kTexts once
        // the members start to go.
        RemoveVectoredExceptionHandler(m_pvHandler);
        s_pkTexts = nullptr;
    }
    const std::vector<std::string>& Texts() const { return m_kTexts; }

private:
    static LONG CALLBACK Handle(EXCEPTION_POINTERS* exception)
    {
        const EXCEPTION_RECORD* record = exception->ExceptionRecord;
        // For this exception code the first parameter is the length of the text and the second its
        // address, so at least two are needed before index 1 is read. Other exceptions pass
        // through untouched.
        if (s_pkTexts && record->ExceptionCode == DBG_PRINTEXCEPTION_C && record->NumberParameters >= 2) {
            s_pkTexts->emplace_back(reinterpret_cast<const char*>(record->ExceptionInformation[1]));
        }
        // The exception is only observed: the search goes on, and OutputDebugStringA's own
        // handling lets the program continue.
        return EXCEPTION_CONTINUE_SEARCH;
    }

    static inline std::vector<std::string>* s_pkTexts = nullptr;
    PVOID m_pvHandler;
    std::vector<std::string> m_kTexts;
};

class NSBD3D10ShaderLibTest : public test::D3D10RendererFixture {
protected:
    // The capabilities are set before the body of each test, so a library made there meets a
    // renderer that offers the 4.0 vertex and pixel versions MakeShader asks for.
    NSBD3D10ShaderLibTest()
    {
        NSBSelectionCriteria capabilities;
        capabilities.vertex = {kVS4, 0xFFFE0100, kVS4};
        capabilities.pixel = {kPS4, 0xFFFF0100, kPS4};
        capabilities.user = {NSBSelectionCriteria::NO_USER_VERSION, NSBSelectionCriteria::NO_USER_VERSION,
                             NSBSelectionCriteria::NO_USER_VERSION};
        capabilities.platforms = 0x20;
        m_pkRenderer->SetShaderCapabilities(capabilities);
    }

    // Saves the shader as the file at `relative` below the folder.
    void Save(const NSBShaderPtr& shader, const std::filesystem::path& relative)
    {
        const std::filesystem::path path = m_kDir / relative;
        // For a file directly in the folder the parent is the folder itself, which already exists,
        // and the call then changes nothing.
        std::filesystem::create_directories(path.parent_path());
        // A failed ASSERT leaves only this method; the calling test runs on and is still marked as
        // failed.
        ASSERT_TRUE(shader->SaveBinary(path.string().c_str(), false)) << path.string();
    }

    // A folder holding Glow.NSB, sub/Water.nsb and other/Again.NSB, the last declaring "Glow" again.
    void SaveTree()
    {
        // The extensions differ in letter case on purpose, .NSB here and .nsb for Water, and the
        // text file is there to be passed over.
        Save(MakeShader("Glow", "first"), "Glow.NSB");
        Save(MakeShader("Water", "water"), std::filesystem::path("sub") / "Water.nsb");
        Save(MakeShader("Glow", "second"), std::filesystem::path("other") / "Again.NSB");
        m_kDir.WriteFile("notes.txt", std::string("not a shader"));
    }

    NSBD3D10ShaderLibPtr Create(bool recurse)
    {
        // The array holds a pointer into this string, which therefore has to stay alive until the
        // library has read the folder.
        const std::string folder = m_kDir.Narrow();
        const char* folders[] = {folder.c_str()};
        return NSBD3D10ShaderLib::Create(1, folders, recurse);
    }

    test::TempDir m_kDir;
    test::ShaderReportRecorder m_kReports;
};

} // namespace

TEST_F(NSBD3D10ShaderLibTest, TheFolderTreeGivesOneShaderPerNameAndARepeatedNameCountsAsLoaded)
{
    SaveTree();
    NSBD3D10ShaderLibPtr library = Create(true);
    ASSERT_NE(library, nullptr);
    EXPECT_STREQ(library->GetName(), "NSBShaderLib");
    // Three shader files but two names: the second "Glow" does not add to the count.
    ASSERT_EQ(library->GetShaderCount(), 2u);
    ASSERT_NE(library->FindShader("Water"), nullptr);
    ASSERT_NE(library->FindShader("Glow"), nullptr);
    EXPECT_EQ(library->FindShader("glow"), nullptr) << "letter case counts";

    NSBD3D10ShaderLibPtr other = new NSBD3D10ShaderLib;
    // The library already holds a "Glow", and the folder loaded next contains only Again.NSB,
    // which declares "Glow" too. The result is true although the count stays at 1, so it tells
    // that a file loaded and not that a shader was added.
    other->InsertShader(MakeShader("Glow", "held"));
    EXPECT_TRUE(NSBD3D10ShaderLib::LoadShaders(other, (m_kDir / "other").string().c_str(), false))
        << "the repeat loaded and is counted";
    EXPECT_EQ(other->GetShaderCount(), 1u);
    EXPECT_STREQ(other->FindShader("Glow")->GetDescription(), "held") << "the repeat was not added";

    NiShaderLibraryDescription* description = library->GetLibraryDescription();
    ASSERT_NE(description, nullptr);
    EXPECT_EQ(description->GetShaderDescriptionCount(), 2u);
    // Every shader in the tree asks for the same geometry version, so the lowest and the highest
    // of the range are equal.
    EXPECT_EQ(description->GetMinGeometryShaderVersion(), kGS4) << "geometry ranges widen it too";
    EXPECT_EQ(description->GetMaxGeometryShaderVersion(), kGS4);
}

TEST_F(NSBD3D10ShaderLibTest, WithoutRecursionOnlyTheTopFolderLoads)
{
    SaveTree();
    NSBD3D10ShaderLibPtr library = Create(false);
    ASSERT_NE(library, nullptr);
    // Water.nsb and Again.NSB lie one level down, which leaves Glow.NSB alone.
    EXPECT_EQ(library->GetShaderCount(), 1u);
    EXPECT_NE(library->FindShader("Glow"), nullptr);
}

TEST_F(NSBD3D10ShaderLibTest, AFolderWithoutShaderFilesGivesNoLibrary)
{
    m_kDir.WriteFile("notes.txt", std::string("not a shader"));
    // Callers get null and not an empty library, so the result needs a check before use.
    EXPECT_EQ(Create(true), nullptr);
    EXPECT_FALSE(NSBD3D10ShaderLib::LoadShaders(nullptr, m_kDir.Narrow().c_str(), true)) << "no library";
}

TEST_F(NSBD3D10ShaderLibTest, TheLibraryReleasesEveryShaderWhenDestroyed)
{
    SaveTree();
    NSBD3D10ShaderLibPtr library = Create(true);
    ASSERT_NE(library, nullptr);
    // This reference keeps the shader alive after the library is gone, so its count can still be
    // read.
    NSBShaderPtr water = library->FindShader("Water");
    const uint32_t held = water->GetRefCount();
    // Made after the loading, so it records only what is written from here on. The assignment
    // below drops the library's last reference and destroys it at that point; the text is expected
    // once, not once per shader.
    DebugOutputCapture output;
    library = nullptr;
    EXPECT_EQ(water->GetRefCount(), held - 1);
    EXPECT_EQ(output.Texts(), std::vector<std::string>{"Releasing Binary Shaders!\n"});
}

TEST_F(NSBD3D10ShaderLibTest, GetShaderBuildsTheBestImplementationAndReleaseDropsIt)
{
    SaveTree();
    NSBD3D10ShaderLibPtr library = Create(true);
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(library->GetShader(nullptr, "Missing", 0xFFFFFFFF), nullptr);

    // A raw pointer is enough while the implementation keeps the shader, as the cached pointer
    // checked below shows.
    NiShader* shader = library->GetShader(nullptr, "Water", 0xFFFFFFFF);
    ASSERT_NE(shader, nullptr);
    NSBImplementation* implementation = library->FindShader("Water")->GetImplementationByIndex(0);
    EXPECT_EQ(implementation->GetCachedShader(), shader) << "the implementation keeps it";
    EXPECT_TRUE(static_cast<NiD3D10BinaryShader*>(shader)->IsPreferredImplementation());

    // MakeShader gives each shader one implementation, so 0 is the only index that exists.
    EXPECT_FALSE(library->ReleaseShaderByName("Water", 1)) << "no such implementation";
    EXPECT_FALSE(library->ReleaseShaderByName("Missing", 0));
    EXPECT_FALSE(library->ReleaseShader(nullptr));
    // The shader was asked for with 0xFFFFFFFF, which is -1 and matches no implementation, so the
    // release finds nothing and the shader stays cached. Asking again with the real index 0 gives
    // one that can be released.
    EXPECT_FALSE(library->ReleaseShader(shader)) << "released by the number it was asked for: -1";
    // Holds a reference of its own across the release, in which the implementation gives up the
    // one it kept.
    NiPointer<NiShader> kept = library->GetShader(nullptr, "Water", 0);
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(library->ReleaseShader(kept));
    EXPECT_EQ(implementation->GetCachedShader(), nullptr);
    EXPECT_FALSE(library->ReleaseShaderByName("Water", 0)) << "nothing kept any more";
}

TEST_F(NSBD3D10ShaderLibTest, CreatingTheBinaryLibraryForADirect3D10RendererMakesThisLibrary)
{
    SaveTree();
    const std::string folder = m_kDir.Narrow();
    const char* folders[] = {folder.c_str()};
    NiShaderLibrary* created = nullptr;
    ASSERT_TRUE(CreateBinaryShaderLibrary(m_pkRenderer.get(), 1, folders, true, &created));
    // Takes over the raw pointer, so the library is released at the end of the test even though
    // `created` is cleared further down.
    NiShaderLibraryPtr library = created;
    // Proves the type at run time before the static_cast below relies on it.
    ASSERT_NE(dynamic_cast<NSBD3D10ShaderLib*>(created), nullptr);
    EXPECT_EQ(static_cast<NSBD3D10ShaderLib*>(created)->GetRenderer(), m_pkRenderer.get());

    EXPECT_EQ(CreateD3D10BinaryShaderLibrary(nullptr, 1, folders, true), nullptr) << "no renderer";
    // Setting a creator returns the one it replaces; it is kept because the setting outlives this
    // test.
    const D3D10BinaryLibraryCreator installed = SetD3D10BinaryLibraryCreator(nullptr);
    EXPECT_EQ(installed, &CreateD3D10BinaryShaderLibrary) << "the start-up installed it";
    // Cleared so that the null check after the failed call is not confused by the library made
    // above.
    created = nullptr;
    EXPECT_FALSE(CreateBinaryShaderLibrary(m_pkRenderer.get(), 1, folders, true, &created))
        << "without the creator a Direct3D 10 renderer gets no library";
    EXPECT_EQ(created, nullptr);
    // Puts the start-up's creator back for the tests that follow. The checks since its removal are
    // EXPECTs, which carry on after a failure, so this line is still reached.
    SetD3D10BinaryLibraryCreator(installed);
}
