// The engine facade's shader system on a "Data/Shaders" folder made by the test.
#include "EngineTestSupport.h"

#include "engine/main/render/NiShaderLibrary.h"
#include "engine/main/render/NiShaderRegistry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Starts the engine facade against a temporary folder and looks at what its shader start-up leaves
// behind: compiled descriptions, registered libraries and recorded message boxes. The failure case
// swaps in library creators that yield nothing or an empty library, and tells the two slots apart
// by the text of the box.
class ShaderSystemTest : public app_test::EngineTest
{
};

TEST_F(ShaderSystemTest, DescriptionsAreCompiledAndBothLibrariesLoadWithoutABox)
{
    // Written before the engine is created, because the descriptions are parsed during start-up.
    Folder().WriteFile("Data/Shaders/Water.nsf", "NSFShader Water\n{\n}\n");
    ASSERT_TRUE(CreateEngine()) << NiDX9Renderer::GetLastErrorString(); // no box
    EXPECT_TRUE(std::filesystem::exists(Folder() / "Data" / "Shaders" / "Water.NSB"))
        << "the description parser ran on the shader folder";
    NiShaderRegistry* pRegistry = NiShaderRegistry::GetInstance();
    ASSERT_NE(nullptr, pRegistry);
    int nLibraries = 0;
    // The registry keeps the position of the walk itself, so the first call restarts it and each
    // further call moves on until null.
    for (NiShaderLibrary* pLibrary = pRegistry->GetFirstLibrary(); pLibrary != nullptr;
         pLibrary = pRegistry->GetNextLibrary())
        ++nLibraries;
    EXPECT_EQ(2, nLibraries) << "the binary library and the effect library";
    EXPECT_NE(nullptr, pRegistry->GetErrorCallback()) << "the registry's own reports go to the facade's callback";
}

TEST_F(ShaderSystemTest, ALibraryThatCannotLoadShowsItsBoxesAndStartUpGoesOn)
{
    // The first creator fails here and the second gives an empty library, so only the first slot's
    // box text is expected.
    SetShaderLibraryCreators({&app_test::MakeNoLibrary, &app_test::MakeEmptyLibrary});
    test::MessageBoxRecorder kBoxes;
    EXPECT_TRUE(CEngine::CreateEngine());
    ASSERT_EQ(2u, kBoxes.Count());
    const std::vector<test::RecordedBox> kSeen = kBoxes.Boxes();
    EXPECT_EQ(L"Failed to load shader library!", kSeen[0].text);
    EXPECT_EQ(L"Failed to run shader parsers!", kSeen[1].text);
    for (const test::RecordedBox& kBox : kSeen) {
        EXPECT_EQ(L"ERROR", kBox.caption);
        EXPECT_NE(0u, kBox.style & MB_TOPMOST);
    }

    // Now the second slot fails, which the box names as the Fx library. The direct call reports
    // false, whereas a failing first library above still let CreateEngine return true.
    SetShaderLibraryCreators({&app_test::MakeEmptyLibrary, &app_test::MakeNoLibrary});
    test::MessageBoxRecorder kSecond;
    EXPECT_FALSE(g_pEngine->InitShaderSystem());
    EXPECT_EQ((std::vector<std::wstring>{L"Failed to load Fx shader library!", L"Failed to run shader parsers!"}),
              app_test::BoxTexts(kSecond));
}

} // namespace
