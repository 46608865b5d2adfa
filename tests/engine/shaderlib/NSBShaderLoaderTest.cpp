// Collecting shader files from folders and compiling a folder of shader descriptions into binary
// shader files beside them, directly and through the registry's run-parser callback.
#include "engine/shaderlib/NSBShaderLoader.h"

#include "engine/main/render/NiShaderRegistry.h"
#include "engine/shaderlib/NSBShader.h"
#include "engine/shaderlib/NSFParser.h"
#include "support/StdoutCapture.h"
#include "support/TempDir.h"
#include "support/engine/ShaderDescriptionTexts.h"
#include "support/engine/ShaderReportRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The loader and the parser both keep their state outside the fixture, so the fixture clears them
// after each test, even when a fatal assertion ended the test early.
class NSBShaderLoaderTest : public testing::Test {
protected:
    void TearDown() override
    {
        NSBShaderLoader::DestroyInstance();
        NSFParser::ReleaseShaders();
    }

    // Compiles the folder and returns how many shaders were written. What was printed meanwhile
    // goes into m_kOutput, which holds the last run only, so a test that compiles twice has to
    // check the output in between.
    unsigned int Compile(const fs::path& folder, bool recurse)
    {
        test::StdoutCapture output;
        const unsigned int written = CompileShaderDirectory(folder.string().c_str(), recurse);
        m_kOutput = output.Take();
        return written;
    }

    // The names of the files below the folder, relative to it, with '/' between folders.
    std::set<std::string> Files() const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(m_kDir.Path())) {
            if (entry.is_regular_file()) {
                // Paths are made relative to the temporary folder, whose own location changes, so
                // tests can compare the whole set with fixed names.
                names.insert(fs::relative(entry.path(), m_kDir.Path()).generic_string());
            }
        }
        return names;
    }

    test::TempDir m_kDir;
    test::ShaderReportRecorder m_kReports;
    std::string m_kOutput;
};

// Walks the loader's list from its first file until null and keeps the bare file names. A set
// hides both order and repeats, so the tests check the count separately.
std::set<std::string> CollectedNames(NSBShaderLoader& loader)
{
    std::set<std::string> names;
    for (const char* path = loader.GetFirstFile(); path; path = loader.GetNextFile()) {
        names.insert(fs::path(path).filename().string());
    }
    return names;
}

TEST_F(NSBShaderLoaderTest, CollectsFilesByExtensionIgnoringCase)
{
    // Of these five, a.NSF and b.nsf match at the top level and d.Nsf only when searching below
    // it. The file called just "nsf" has no extension and must not be taken for a match.
    m_kDir.WriteFile("a.NSF", "");
    m_kDir.WriteFile("b.nsf", "");
    m_kDir.WriteFile("c.txt", "");
    m_kDir.WriteFile("nsf", "");
    m_kDir.WriteFile("Sub/d.Nsf", "");
    NSBShaderLoader* loader = NSBShaderLoader::GetInstance();
    EXPECT_EQ(loader, NSBShaderLoader::GetInstance());

    EXPECT_EQ(loader->CollectFiles(m_kDir.Narrow().c_str(), ".NSF", false), 2u);
    EXPECT_EQ(CollectedNames(*loader), (std::set<std::string>{"a.NSF", "b.nsf"}));

    // The loader keeps its list between searches, so without this the files of the first search
    // would still be there when the second is checked.
    loader->RemoveAllFiles();
    // A closing backslash on the folder and a lower-case extension must make no difference: the
    // three files are found whatever their letter case.
    EXPECT_EQ(loader->CollectFiles((m_kDir.Narrow() + "\\").c_str(), ".nsf", true), 3u);
    EXPECT_EQ(CollectedNames(*loader), (std::set<std::string>{"a.NSF", "b.nsf", "d.Nsf"}));
    for (const char* path = loader->GetFirstFile(); path; path = loader->GetNextFile()) {
        // The paths handed out use backslashes only, also for the file in the subfolder.
        EXPECT_EQ(std::string(path).find('/'), std::string::npos) << path;
        EXPECT_TRUE(fs::exists(path)) << path;
    }

    // A null or empty folder, an empty extension and a missing folder each give 0 without a
    // failure that the caller has to handle.
    EXPECT_EQ(loader->CollectFiles(nullptr, ".nsf", true), 0u);
    EXPECT_EQ(loader->CollectFiles("", ".nsf", true), 0u);
    EXPECT_EQ(loader->CollectFiles(m_kDir.Narrow().c_str(), "", true), 0u);
    EXPECT_EQ(loader->CollectFiles((m_kDir / "missing").string().c_str(), ".nsf", true), 0u);
    EXPECT_FALSE(loader->AddFileWithExtension("shader.nsb", ".nsf"));
    EXPECT_FALSE(loader->AddFileWithExtension("", ".nsf"));
    // The refused calls neither added to the list nor cleared it: the three files of the last
    // successful search remain.
    EXPECT_EQ(loader->GetFileCount(), 3u);
}

TEST_F(NSBShaderLoaderTest, WritesEachShaderOfAFileBesideIt)
{
    m_kDir.WriteFile("Water.nsf", test::kTwoShaderDescriptions);
    EXPECT_EQ(Compile(m_kDir.Path(), false), 2u);
    // The written files are named after the shaders Ripple and Calm, not after the description
    // file Water.nsf.
    EXPECT_EQ(Files(), (std::set<std::string>{"Water.nsf", "Ripple.NSB", "Calm.NSB"}));
    EXPECT_EQ(m_kOutput, "");
    EXPECT_TRUE(m_kReports.GetReports().empty());
    EXPECT_EQ(NSFParser::GetShaderCount(), 0u) << "the written shaders are released";

    // What was written is what the parser builds from the file: the same bytes when saved again, and
    // the same tree when loaded.
    ASSERT_EQ(NSFParser::ParseFile((m_kDir / "Water.nsf").string().c_str()), 0);
    for (unsigned int i = 0; i < NSFParser::GetShaderCount(); ++i) {
        NSBShader* parsed = NSFParser::GetShader(i);
        const fs::path written = m_kDir / (std::string(parsed->GetName()) + ".NSB");
        // The extension is neither that of a description nor that of a compiled shader. The file
        // is overwritten on each turn of the loop.
        const fs::path again = m_kDir / "again.bin";
        ASSERT_TRUE(parsed->SaveBinary(again.string().c_str(), false));
        EXPECT_EQ(test::ReadFileBytes(written), test::ReadFileBytes(again)) << written;

        // The equal bytes above test saving only; loading the written file and comparing it with
        // the parsed shader tests the reading side.
        NSBShaderPtr loaded = new NSBShader;
        ASSERT_TRUE(loaded->LoadBinary(written.string().c_str())) << written;
        EXPECT_STREQ(loaded->GetName(), parsed->GetName());
        EXPECT_EQ(loaded->GetAttributeTable()->GetAttributeCount(), parsed->GetAttributeTable()->GetAttributeCount());
        EXPECT_EQ(loaded->GetGlobalAttributeTable()->GetAttributeCount(),
                  parsed->GetGlobalAttributeTable()->GetAttributeCount());
        EXPECT_EQ(loaded->GetPackingDefCount(), parsed->GetPackingDefCount());
    }
    // Fixed values are checked as well, because comparing the parsed with the loaded shader would
    // not notice something the parser itself got wrong in both.
    NSBShaderPtr ripple = new NSBShader;
    ASSERT_TRUE(ripple->LoadBinary((m_kDir / "Ripple.NSB").string().c_str()));
    EXPECT_STREQ(ripple->GetDescription(), "Moving water");
    float speed = 0;
    float low = -1;
    float high = -1;
    NSBAttributeDesc* attribute = ripple->GetAttributeTable()->GetAttributeByName("speed");
    ASSERT_NE(attribute, nullptr);
    EXPECT_TRUE(attribute->GetFloat(speed));
    EXPECT_TRUE(attribute->GetFloatRange(low, high));
    EXPECT_EQ(speed, 2.5f);
    EXPECT_EQ(high, 10.0f);
    // Passing false looks the definition up without creating it, so a result that is not null must
    // come from the file.
    ASSERT_NE(ripple->GetPackingDef("Water", false), nullptr);
    EXPECT_EQ(ripple->GetPackingDef("Water", false)->GetEntryCount(), 2u);
}

TEST_F(NSBShaderLoaderTest, AFullShaderDescriptionIsWrittenAndReadsBackWhole)
{
    m_kDir.WriteFile("Full.nsf", test::kFullShaderDescription);
    EXPECT_EQ(Compile(m_kDir.Path(), false), 1u);
    EXPECT_EQ(m_kOutput, "");
    // The streamed text is evaluated only when the check fails, and then there is at least one
    // report, so taking the first element is valid.
    EXPECT_TRUE(m_kReports.GetReports().empty()) << m_kReports.GetTexts()[0];

    const fs::path written = m_kDir / "Full.NSB";
    NSBShaderPtr loaded = new NSBShader;
    ASSERT_TRUE(loaded->LoadBinary(written.string().c_str()));
    const fs::path again = m_kDir / "again.bin";
    // Saving the loaded shader again must reproduce the file byte for byte. Anything written to
    // the file but lost in loading would make the two differ, even where the checks below do not
    // look.
    ASSERT_TRUE(loaded->SaveBinary(again.string().c_str(), false));
    EXPECT_EQ(test::ReadFileBytes(written), test::ReadFileBytes(again));

    ASSERT_EQ(loaded->GetImplementationCount(), 2u);
    EXPECT_EQ(loaded->GetPlatformFlags(), 34u);
    NSBImplementation* skinned = loaded->GetImplementationByIndex(0);
    EXPECT_STREQ(skinned->GetClassName(), "SkinShader");
    EXPECT_STREQ(skinned->GetPackingDef(), "Skinned");
    EXPECT_EQ(skinned->FindRequirements()->GetBoneMatrixRegisters(), 3u);
    EXPECT_EQ(skinned->FindRequirements()->GetBonesPerPartition(), 20u);
    ASSERT_EQ(skinned->GetPassCount(), 2u);
    // All lookups from here on pass false, so a pass, stage or block absent from the file comes
    // back as null and is not created on the way.
    NSBPass* pass = skinned->GetPass(0, false);
    EXPECT_EQ(pass->GetStageCount(), 3u);
    EXPECT_STREQ(pass->GetStage(1, false)->GetName(), "envSampler");
    EXPECT_EQ(pass->GetStage(1, false)->GetObjTextureFlags(), 0x800u);
    EXPECT_EQ(pass->GetStage(0, false)->GetTextureFlags(), 0x2000000u);
    EXPECT_EQ(pass->GetVertexConstantMap(0)->GetEntryCount(), 8u);
    EXPECT_EQ(pass->GetVertexConstantMap(0)->GetPlatformEntryCount(NSBConstantMap::PLATFORM_PS3), 1u);
    EXPECT_EQ(pass->GetTextureCount(), 1u);
    ASSERT_NE(pass->GetUserDefinedDataSet(), nullptr);
    EXPECT_NE(pass->GetUserDefinedDataSet()->GetBlock("passdata", false), nullptr);
    ASSERT_NE(loaded->GetUserDefinedDataSet(), nullptr);
    EXPECT_NE(loaded->GetUserDefinedDataSet()->GetBlock("Tool", false), nullptr);
}

TEST_F(NSBShaderLoaderTest, CompilesSubFoldersOnlyWhenRecursing)
{
    m_kDir.WriteFile("Top.nsf", "NSFShader Top { }");
    m_kDir.WriteFile("Deep/More/Low.NSF", "NSFShader Low { }");
    // Without recursion only Top.nsf at the top level is compiled, and the folder Deep is left
    // untouched.
    EXPECT_EQ(Compile(m_kDir.Path(), false), 1u);
    EXPECT_EQ(Files(), (std::set<std::string>{"Top.nsf", "Top.NSB", "Deep/More/Low.NSF"}));
    // The count is 2, not 1: Top is compiled and counted again although its Top.NSB already
    // exists.
    EXPECT_EQ(Compile(m_kDir.Path(), true), 2u);
    EXPECT_EQ(Files(), (std::set<std::string>{"Top.nsf", "Top.NSB", "Deep/More/Low.NSF", "Deep/More/Low.NSB"}));
}

TEST_F(NSBShaderLoaderTest, AFileWithASyntaxErrorWritesNothing)
{
    m_kDir.WriteFile("Three.nsf",
                     "NSFShader One\n"   // 1
                     "{\n"               // 2
                     "}\n"               // 3
                     "NSFShader Two\n"   // 4
                     "{\n"               // 5
                     "    \"second\"\n"  // 6
                     "}\n"               // 7
                     "NSFShader Three\n" // 8
                     "{\n"               // 9
                     "    OBJECTS { EFFECT_POINTLIGHT Light }\n"  // 10: the index is missing
                     "}\n");
    // One and Two are complete and correct, yet they are not written either: one error anywhere in
    // a file holds back all of that file's shaders.
    EXPECT_EQ(Compile(m_kDir.Path(), false), 0u);
    EXPECT_EQ(Files(), std::set<std::string>{"Three.nsf"});
    // The first report describes the error itself and the second sums up the file with its number
    // of errors.
    ASSERT_EQ(m_kReports.GetReports().size(), 2u);
    EXPECT_NE(m_kReports.GetTexts()[0].find("Invalid identifier 'Light' at line 10 (syntax error, unexpected N_STRING"),
              std::string::npos)
        << m_kReports.GetTexts()[0];
    EXPECT_NE(m_kReports.GetTexts()[1].find("FAILED - 1 errors found"), std::string::npos);
    EXPECT_NE(m_kOutput.find("*FAILURE! 1 errors found.\n"), std::string::npos);
    EXPECT_EQ(NSFParser::GetShaderCount(), 0u) << "also a failed file's shaders are released";
}

TEST_F(NSBShaderLoaderTest, AnUnterminatedCommentFailsOnlyItsFile)
{
    // The shader is complete before the comment opens, but the end of file inside the comment
    // still fails the whole file. Fine.nsf in the same folder is compiled as usual.
    m_kDir.WriteFile("Broken.nsf", "NSFShader Broken { } /* not closed\n");
    m_kDir.WriteFile("Fine.nsf", "NSFShader Fine { }");
    EXPECT_EQ(Compile(m_kDir.Path(), false), 1u);
    EXPECT_EQ(Files(), (std::set<std::string>{"Broken.nsf", "Fine.nsf", "Fine.NSB"}));
    EXPECT_NE(m_kOutput.find("err: EOF in comment!\n"), std::string::npos);
    ASSERT_EQ(m_kReports.GetReports().size(), 2u);
    EXPECT_NE(m_kReports.GetTexts()[0].find("(EOF in comment)"), std::string::npos) << m_kReports.GetTexts()[0];
}

TEST_F(NSBShaderLoaderTest, AFolderWithoutShaderDescriptionsWritesNothing)
{
    m_kDir.WriteFile("notes.txt", "NSFShader Nope { }");
    // An existing compiled file is not a source: it is neither counted nor removed, and the text
    // file is ignored although its content would parse.
    m_kDir.WriteFile("Old.NSB", "");
    EXPECT_EQ(Compile(m_kDir.Path(), true), 0u);
    EXPECT_EQ(Files(), (std::set<std::string>{"notes.txt", "Old.NSB"}));
    EXPECT_EQ(CompileShaderDirectory(nullptr, true), 0u);
}

TEST_F(NSBShaderLoaderTest, ShadersOfTheSameNameWriteOneFileAndCountTwice)
{
    m_kDir.WriteFile("Twice.nsf", "NSFShader Same { \"first\" } NSFShader Same { \"second\" }");
    // The result counts shaders written, not files left on disk. Both shaders go to Same.NSB, and
    // the later one in the description replaces the earlier.
    EXPECT_EQ(Compile(m_kDir.Path(), false), 2u);
    NSBShaderPtr same = new NSBShader;
    ASSERT_TRUE(same->LoadBinary((m_kDir / "Same.NSB").string().c_str()));
    EXPECT_STREQ(same->GetDescription(), "second");
}

TEST_F(NSBShaderLoaderTest, AShaderNameTooLongForAFileNameIsSkipped)
{
    // 300 characters are more than the 255 that Windows file systems allow for one name, before
    // the extension is even added.
    const std::string longName(300, 'n');
    m_kDir.WriteFile("Long.nsf", "NSFShader " + longName + " { } NSFShader Short { }");
    // Only the shader with the long name is skipped, with a warning; Short from the same
    // description is still written and counted.
    EXPECT_EQ(Compile(m_kDir.Path(), false), 1u);
    EXPECT_EQ(Files(), (std::set<std::string>{"Long.nsf", "Short.NSB"}));
    ASSERT_EQ(m_kReports.GetReports().size(), 1u);
    EXPECT_EQ(m_kReports.GetTexts()[0], "* WARNING: NSBShaderLoader::CompileCollectedFiles\n    " +
                                            (m_kDir / "Long.nsf").string() + ": the shader name " + longName +
                                            " is too long for a file name\n    NOT WRITTEN!\n");
}

// Adapter with the signature the registry expects of a parser callback. The name and the renderer
// are not needed for compiling and are ignored.
unsigned int RunParser(const char*, NiRenderer*, const char* directory, bool recurse)
{
    return CompileShaderDirectory(directory, recurse);
}

TEST_F(NSBShaderLoaderTest, RunsThroughTheRegistrysParserCallback)
{
    m_kDir.WriteFile("Water.nsf", test::kTwoShaderDescriptions);
    m_kDir.WriteFile("Sub/Top.nsf", "NSFShader Top { }");
    // The registry is shared by all tests, so the callback found here is put back below, ahead of
    // the checks on the result.
    const NiShaderRegistry::RunParserCallback previous = NiShaderRegistry::GetInstance()->GetRunParserCallback();
    ASSERT_TRUE(NiShaderRegistry::SetRunParserCallback(&RunParser));
    unsigned int written = 0;
    {
        // The inner block ends the capture before the checks, so that their failure messages are
        // printed normally.
        test::StdoutCapture output;
        written = NiShaderRegistry::RunParsers(nullptr, m_kDir.Narrow().c_str(), true);
    }
    NiShaderRegistry::SetRunParserCallback(previous);
    // Ripple and Calm from Water.nsf plus Top from the subfolder, which shows that the recurse
    // argument went through the callback.
    EXPECT_EQ(written, 3u);
    EXPECT_EQ(Files(), (std::set<std::string>{"Water.nsf", "Ripple.NSB", "Calm.NSB", "Sub/Top.nsf", "Sub/Top.NSB"}));
    EXPECT_TRUE(m_kReports.GetReports().empty());
}

} // namespace
