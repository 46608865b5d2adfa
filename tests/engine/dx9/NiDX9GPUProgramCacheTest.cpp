// The Direct3D 9 program cache on Wine's device, with its cache files in a temp folder: compiling on
// the first run and loading without compiling afterwards, the file's bytes, outdated, stale,
// duplicate and damaged files, writing at once, the accepted profiles and the semantics.
#include "CacheTestSupport.h"
#include "support/d3d9/RendererTestSupport.h"

#include "engine/dx9/NiD3DHLSLPixelShader.h"
#include "engine/dx9/NiD3DHLSLVertexShader.h"
#include "engine/dx9/NiDX9GPUProgramCache.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using Cache = NiDX9GPUProgramCache;
using test::CacheFileBuilder;
using test::RealRenderer;

namespace {

// Unused is declared but not read by Main, so the compiled program has no constant for it. The
// first test needs that to see uniforms being dropped.
constexpr char kVertex[] = "float4x4 WorldViewProj;\nfloat4 Unused;\n"
                           "float4 Main(float4 p : POSITION) : POSITION { return mul(p, WorldViewProj); }\n";
constexpr char kPixel[] = "float4 Color;\nfloat4 Main() : COLOR { return Color; }\n";
// Same constant as kPixel but different byte code, so the test with two entries of one name can
// tell which one was taken.
constexpr char kOtherPixel[] = "float4 Color;\nfloat4 Main() : COLOR { return Color * 0.5; }\n";
constexpr char kMaterial[] = "TestMaterial";
// Entries carry a stamp, and a cache accepts programs only under its own. The tests write kStamp -
// 1 to make an entry stale.
constexpr uint32_t kStamp = 0x00020007u;

// Copies the byte code so that it can be compared after the program is gone. The cast is
// unchecked: program must be non-null and a NiD3DShaderProgram.
std::vector<unsigned char> CodeOf(NiGPUProgram* program)
{
    auto* d3d = static_cast<NiD3DShaderProgram*>(program);
    const auto* bytes = static_cast<const unsigned char*>(d3d->GetCode());
    return {bytes, bytes + d3d->GetCodeSize()};
}

// Each test gets its own temp folder and compile counter. Files are either written by a cache or
// built by hand with CacheFileBuilder, and the two are compared byte for byte.
class ProgramCacheFixture : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_real.IsValid()) << m_real.Error();
        // These compiles do not go through the counter, so the tests can expect exact counts that
        // start at 0. The code serves as valid content for hand-built files.
        m_kVertexCode = test::CompileMain(kVertex, "vs_2_0");
        m_kPixelCode = test::CompileMain(kPixel, "ps_2_0");
        ASSERT_FALSE(m_kVertexCode.empty());
        ASSERT_FALSE(m_kPixelCode.empty());
    }

    // The profile follows from the kind. The fixed false switches off the writing of sources, so
    // the test that needs those builds its cache itself.
    NiPointer<Cache> MakeCache(uint32_t kind, bool writeImmediately, bool loadNow, uint32_t stamp = kStamp,
                               bool locked = false) const
    {
        return new Cache(stamp, m_temp.Narrow().c_str(), kind, kind == Cache::KIND_VERTEX ? "vs_2_0" : "ps_2_0",
                         kMaterial, writeImmediately, false, locked, loadNow);
    }
    // Repeats the cache's own naming, for example TestMaterial_ps_2_0_DX9.cache. If the two drift
    // apart, hand-written files are no longer found by the cache.
    std::filesystem::path CacheFile(const char* profile) const
    {
        return m_temp / (std::string(kMaterial) + "_" + profile + "_DX9.cache");
    }
    std::string FileBytes(const char* profile) const { return test::ReadFileBytes(CacheFile(profile)); }
    void WriteCacheFile(const char* profile, const std::string& bytes) const
    {
        m_temp.WriteFile(CacheFile(profile).filename(), bytes);
    }

    RealRenderer m_real;
    test::TempDir m_temp;
    test::CountingHlslCreator m_kCounter;
    std::vector<unsigned char> m_kVertexCode;
    std::vector<unsigned char> m_kPixelCode;
};

TEST_F(ProgramCacheFixture, FirstRunCompilesAndWritesTheFileAFreshCacheLoadsWithoutCompiling)
{
    // Loading is asked for although there is no file; that only leaves the cache unloaded, and it
    // still works and writes each new program at once.
    NiPointer<Cache> first = MakeCache(Cache::KIND_VERTEX, true, true);
    EXPECT_FALSE(first->IsLoaded()) << "no file yet";
    EXPECT_STREQ(first->GetCacheFileName(), "TestMaterial_vs_2_0_DX9.cache");
    const char* names[] = {"P0", "P1", "P2"};
    for (const char* name : names) {
        NiGPUProgramCache::UniformList uniforms;
        // Three kinds of uniform go in: one the program uses, one declared but unused, and one the
        // source never mentions. GenerateProgram edits the caller's list, so only the first is
        // left.
        uniforms.Add(test::MakeUniform("float4x4", "WorldViewProj"));
        uniforms.Add(test::MakeUniform("float4", "Unused"));
        uniforms.Add(test::MakeUniform("float4", "Missing"));
        NiGPUProgramPtr program = first->GenerateProgram(name, kVertex, uniforms);
        ASSERT_NE(program, nullptr) << name;
        ASSERT_EQ(uniforms.GetCount(), 1u) << "only the constant the compiled program has is kept";
        EXPECT_STREQ(uniforms.Get(0)->GetVariable().CStr(), "WorldViewProj");
    }
    // The source is the same each time, yet there are three compiles: programs are looked up by
    // name, not by source text.
    EXPECT_EQ(m_kCounter.m_uiCompiles, 3u);

    const std::string bytes = FileBytes("vs_2_0");
    ASSERT_GT(bytes.size(), 60u);
    // The length is given because the text contains zero bytes. It adds up to 57: the title with
    // its zero (24), one byte, the version 6 (4), then three strings, each a 4-byte length that
    // counts the terminating zero, so "DX9" is stored as 4.
    const std::string header("NiGPUProgram Cache File\0\x01\x06\0\0\0\x04\0\0\0DX9\0\x05\0\0\0hlsl\0\x07\0\0\0vs_2_0\0",
                             24 + 1 + 4 + 8 + 9 + 11);
    EXPECT_EQ(bytes.substr(0, header.size()), header);

    NiPointer<Cache> second = MakeCache(Cache::KIND_VERTEX, true, true);
    EXPECT_TRUE(second->IsLoaded());
    EXPECT_EQ(m_kCounter.m_uiCompiles, 3u) << "loading compiles nothing";
    for (const char* name : names) {
        NiGPUProgramCache::UniformList uniforms;
        bool failed = false;
        // The list starts empty and is filled from the file. failed tells a name that is known not
        // to compile from one that is simply absent.
        NiGPUProgramPtr loaded = second->FindCachedProgram(name, uniforms, failed);
        ASSERT_NE(loaded, nullptr) << name;
        EXPECT_FALSE(failed);
        EXPECT_EQ(loaded->GetType(), &NiD3DHLSLVertexShader::ms_kRTTI);
        NiGPUProgramCache::UniformList original;
        // The first cache still holds the programs it compiled, so this compares the loaded code
        // with the compiled code and not with the file.
        EXPECT_EQ(CodeOf(loaded), CodeOf(first->FindCachedProgram(name, original, failed)));
        ASSERT_EQ(uniforms.GetCount(), 1u);
        const NiMaterialResource* uniform = uniforms.Get(0);
        EXPECT_STREQ(uniform->GetType().CStr(), "float4x4");
        EXPECT_STREQ(uniform->GetSemantic().CStr(), "WorldViewProj");
        EXPECT_STREQ(uniform->GetLabel().CStr(), "World");
        EXPECT_STREQ(uniform->GetVariable().CStr(), "WorldViewProj");
        EXPECT_STREQ(uniform->GetDefaultValue().CStr(), "(0.0)");
        // The four numbers are all different (1, 2, 3, 4), so two fields swapped between writing
        // and reading would show up.
        EXPECT_EQ(uniform->GetCount(), 1);
        EXPECT_EQ(uniform->GetSource(), 2);
        EXPECT_EQ(uniform->GetExtraIndex(), 3);
        EXPECT_EQ(uniform->GetObjectType(), 4);
    }
    EXPECT_EQ(FileBytes("vs_2_0"), bytes) << "a clean file is not written again";

    // This cache is locked and has not loaded the file, so it has nothing to return for P9. It
    // must answer null instead of compiling.
    NiPointer<Cache> locked = MakeCache(Cache::KIND_VERTEX, true, false, kStamp, true);
    NiGPUProgramCache::UniformList uniforms;
    EXPECT_EQ(locked->GenerateProgram("P9", kVertex, uniforms), nullptr);
    EXPECT_EQ(m_kCounter.m_uiCompiles, 3u) << "a locked cache never compiles";
}

TEST_F(ProgramCacheFixture, SourcesAreWrittenUnderTheMaterialAndAFailedCompileEmptiesTheUniforms)
{
    // Built directly because the sixth flag group differs from MakeCache: sources are written and
    // the cache file is not written at once.
    NiPointer<Cache> cache = new Cache(kStamp, m_temp.Narrow().c_str(), Cache::KIND_PIXEL, "ps_2_0", kMaterial,
                                       false, true, false, false);
    NiGPUProgramCache::UniformList uniforms;
    uniforms.Add(test::MakeUniform("float4", "Color"));
    ASSERT_NE(cache->GenerateProgram("Lit", kPixel, uniforms), nullptr);
    const std::string source = test::ReadFileBytes(m_temp / kMaterial / "Lit-P.hlsl");
    EXPECT_EQ(source, "#line 2 \"" + cache->GetSourceFileName("Lit") + "\"\n" + kPixel);
    EXPECT_EQ(cache->GetSourceFileName("Lit"), m_temp.Narrow() + "\\TestMaterial\\Lit-P.hlsl");

    // The list is given content again before the failing call, so the count of 0 below shows that
    // the failure cleared it.
    uniforms.Add(test::MakeUniform("float4", "Color"));
    EXPECT_EQ(cache->GenerateProgram("Broken", "float4 Main() : COLOR { return missing; }\n", uniforms), nullptr);
    EXPECT_EQ(uniforms.GetCount(), 0u);
    EXPECT_FALSE(std::filesystem::exists(CacheFile("ps_2_0"))) << "nothing is written without write-immediately";
}

TEST_F(ProgramCacheFixture, AFileOfVersionFiveIsReplacedByTheHeaderAndTheCachesEntries)
{
    // The entry has the current stamp and valid code, so the version number alone makes this file
    // unusable.
    CacheFileBuilder old("ps_2_0", 5);
    old.Program(kStamp, "Old", "NiD3DHLSLPixelShader", m_kPixelCode, {});
    WriteCacheFile("ps_2_0", old.Str());

    NiPointer<Cache> cache = MakeCache(Cache::KIND_PIXEL, false, false);
    // The name is held in memory before Load runs. Load returns false for the old version but
    // keeps this name and writes it into the new file, even without write-immediately.
    cache->AddFailedProgram("Broken");
    EXPECT_FALSE(cache->Load());
    CacheFileBuilder expected("ps_2_0");
    expected.Failure(kStamp, "Broken");
    EXPECT_EQ(FileBytes("ps_2_0"), expected.Str());
}

TEST_F(ProgramCacheFixture, EntriesOfAnotherStampAreDroppedAndTheFileRewrittenButTheirFailuresCount)
{
    CacheFileBuilder file("ps_2_0");
    // One current program, one stale program and one stale failure. The two stale entries are
    // treated differently: the program is dropped, while the failed name is taken over.
    file.Program(kStamp, "Good", "NiD3DHLSLPixelShader", m_kPixelCode, {"Color"});
    file.Program(kStamp - 1, "Old", "NiD3DHLSLPixelShader", m_kPixelCode, {"Color"});
    file.Failure(kStamp - 1, "OldFailed");
    WriteCacheFile("ps_2_0", file.Str());

    NiPointer<Cache> cache = MakeCache(Cache::KIND_PIXEL, false, true);
    ASSERT_TRUE(cache->IsLoaded());
    NiGPUProgramCache::UniformList uniforms;
    bool failed = false;
    EXPECT_NE(cache->FindCachedProgram("Good", uniforms, failed), nullptr);
    EXPECT_EQ(cache->FindCachedProgram("Old", uniforms, failed), nullptr);
    // "Old" is merely absent, not failed, so a later GenerateProgram may compile it again.
    EXPECT_FALSE(failed);
    EXPECT_EQ(cache->FindCachedProgram("OldFailed", uniforms, failed), nullptr);
    EXPECT_TRUE(failed) << "a failure entry of another stamp still marks its name";
    EXPECT_EQ(m_kCounter.m_uiCompiles, 0u);

    // The failure is written back with the current stamp, so the next load finds no stale entry
    // and has no reason to rewrite the file.
    CacheFileBuilder expected("ps_2_0");
    expected.Program(kStamp, "Good", "NiD3DHLSLPixelShader", m_kPixelCode, {"Color"});
    expected.Failure(kStamp, "OldFailed");
    EXPECT_EQ(FileBytes("ps_2_0"), expected.Str()) << "rewritten without the stale entry";
}

TEST_F(ProgramCacheFixture, OfTwoEntriesOfOneNameTheFirstWinsWithoutARewrite)
{
    const std::vector<unsigned char> otherCode = test::CompileMain(kOtherPixel, "ps_2_0");
    ASSERT_FALSE(otherCode.empty());
    // If both sources compiled to the same bytes, the check on which entry won would prove
    // nothing.
    ASSERT_NE(otherCode, m_kPixelCode);
    CacheFileBuilder file("ps_2_0");
    // The entries also differ in their uniforms, none against one. A count of 0 shows that the
    // second entry did not add its uniform to the first.
    file.Program(kStamp, "Same", "NiD3DHLSLPixelShader", m_kPixelCode, {});
    file.Program(kStamp, "Same", "NiD3DHLSLPixelShader", otherCode, {"Color"});
    WriteCacheFile("ps_2_0", file.Str());

    NiPointer<Cache> cache = MakeCache(Cache::KIND_PIXEL, false, true);
    ASSERT_TRUE(cache->IsLoaded());
    NiGPUProgramCache::UniformList uniforms;
    bool failed = false;
    NiGPUProgramPtr program = cache->FindCachedProgram("Same", uniforms, failed);
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(CodeOf(program), m_kPixelCode);
    EXPECT_EQ(uniforms.GetCount(), 0u);
    // A repeated name does not mark the file as changed, so both entries stay in it.
    EXPECT_EQ(FileBytes("ps_2_0"), file.Str());
}

TEST_F(ProgramCacheFixture, WriteImmediatelyWithoutAFileWritesItWholeAndThenAppends)
{
    // A failure: the whole file already names it, and the appended entry names it again.
    NiPointer<Cache> pixel = MakeCache(Cache::KIND_PIXEL, true, false);
    // The failed name is stored before the file is written. The whole file therefore contains
    // "Bad" already, and the append adds it a second time.
    pixel->AddFailedProgram("Bad");
    CacheFileBuilder failures("ps_2_0");
    failures.Failure(kStamp, "Bad").Failure(kStamp, "Bad");
    EXPECT_EQ(FileBytes("ps_2_0"), failures.Str());
    NiPointer<Cache> reader = MakeCache(Cache::KIND_PIXEL, false, true);
    EXPECT_TRUE(reader->IsLoaded()) << "a repeated failure entry is read";
    EXPECT_TRUE(reader->IsFailedProgram("Bad"));

    // A program: the whole file without it, then its entry once.
    NiPointer<Cache> vertex = MakeCache(Cache::KIND_VERTEX, true, false);
    NiGPUProgramCache::UniformList uniforms;
    uniforms.Add(test::MakeUniform("float4x4", "WorldViewProj"));
    // A program is added to the cache only after the write, so the whole file is just a header at
    // that moment and the append adds the entry once.
    NiGPUProgramPtr program = vertex->GenerateProgram("P", kVertex, uniforms);
    ASSERT_NE(program, nullptr);
    CacheFileBuilder programs("vs_2_0");
    programs.Program(kStamp, "P", "NiD3DHLSLVertexShader", CodeOf(program), {"WorldViewProj"});
    EXPECT_EQ(FileBytes("vs_2_0"), programs.Str());

    // The file exists by now, so the whole-file step is left out and "Q" appears once, unlike
    // "Bad" above.
    vertex->AddFailedProgram("Q");
    programs.Failure(kStamp, "Q");
    EXPECT_EQ(FileBytes("vs_2_0"), programs.Str()) << "an existing file is only appended to";
}

TEST_F(ProgramCacheFixture, ADamagedFileFailsTheLoadLeavesTheCacheEmptyAndIsRewrittenByTheNextAppend)
{
    std::vector<unsigned char> noEnd = m_kPixelCode;
    // Direct3D 9 byte code ends with a 4-byte end token, so cutting 4 bytes removes exactly that
    // and leaves the instructions whole.
    noEnd.resize(noEnd.size() - 4);  // the end token cut off
    std::vector<unsigned char> vertexAsPixel = m_kVertexCode;
    // Each damaged file begins with a valid entry. That shows that Load throws away what it has
    // read so far when a later entry is bad.
    const auto damaged = [&](auto&& fill) {
        CacheFileBuilder file("ps_2_0");
        file.Program(kStamp, "Good", "NiD3DHLSLPixelShader", m_kPixelCode, {"Color"});
        fill(file);
        return file.Str();
    };
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Stored lengths count the terminating zero, so 511 characters give 512, above the limit of
    // 510, and the 254 characters of the class name give 255, just above 254.
    const std::string tooLong(511, 'x');
    const std::string longClass(254, 'N');
    // A program entry is a stamp, a name, a zero byte, a class name, the code size and code, and a
    // uniform count with the uniforms. Each case breaks one of these and leaves what comes before
    // it correct. The length of 400 is below the name limit, so only the check against the end of
    // the file catches it.
    const Case cases[] = {
        {"name length above 510", damaged([&](CacheFileBuilder& f) { f.U32(kStamp).Str(tooLong.c_str()).U8(1); })},
        {"name length past the end", damaged([&](CacheFileBuilder& f) { f.U32(kStamp).StrLength(400, "Short"); })},
        {"class name above 254",
         damaged([&](CacheFileBuilder& f) { f.U32(kStamp).Str("P").U8(0).Str(longClass.c_str()).U32(0); })},
        {"unknown class name", damaged([&](CacheFileBuilder& f) {
             // The layout is complete, with four bytes of code and no uniforms, so the class name
             // is the only reason to refuse the entry.
             f.U32(kStamp).Str("P").U8(0).Str("NiD3DPixelShader").U32(4).U32(0xFFFF0200u).U32(0);
         })},
        {"code past the end", damaged([&](CacheFileBuilder& f) {
             // The size is close to the largest signed 32-bit number: adding an offset of only 16
             // gives 0x80000000. It has to be compared with the bytes that remain, not added to a
             // position first.
             f.U32(kStamp).Str("P").U8(0).Str("NiD3DHLSLPixelShader").U32(0x7FFFFFF0u).Bytes(m_kPixelCode);
         })},
        {"code without its end token", damaged([&](CacheFileBuilder& f) {
             // The stored size matches the shortened code, so the file layout is sound and only a
             // look into the byte code finds the missing end.
             f.Program(kStamp, "P", "NiD3DHLSLPixelShader", noEnd, {});
         })},
        {"vertex code under the pixel class", damaged([&](CacheFileBuilder& f) {
             // This code is valid in itself; what fails is that its shader kind does not match the
             // class name of the entry.
             f.Program(kStamp, "P", "NiD3DHLSLPixelShader", vertexAsPixel, {});
         })},
        {"not byte code", damaged([&](CacheFileBuilder& f) {
             f.Program(kStamp, "P", "NiD3DHLSLPixelShader", std::vector<unsigned char>(32, 0xAB), {});
         })},
        {"uniform count past the end", damaged([&](CacheFileBuilder& f) {
             // The entry stops right after the count. Such a count must be refused because the
             // remaining bytes cannot hold that many uniforms.
             f.U32(kStamp).Str("P").U8(0).Str("NiD3DHLSLPixelShader").U32(static_cast<uint32_t>(m_kPixelCode.size()));
             f.Bytes(m_kPixelCode).U32(0x10000000u);
         })},
        {"uniform string above 510", damaged([&](CacheFileBuilder& f) {
             // The first string of the uniform is too long. The four zero lengths and four numbers
             // after it complete the uniform, so nothing else is wrong with it.
             f.U32(kStamp).Str("P").U8(0).Str("NiD3DHLSLPixelShader").U32(static_cast<uint32_t>(m_kPixelCode.size()));
             f.Bytes(m_kPixelCode).U32(1).Str(tooLong.c_str()).U32(0).U32(0).U32(0).U32(0).U32(1).U32(0).U32(0).U32(0);
         })},
    };
    // What the next append leaves: the whole file of what the cache holds (the failed name), then the
    // appended entry.
    CacheFileBuilder rewritten("ps_2_0");
    rewritten.Failure(kStamp, "Next").Failure(kStamp, "Next");
    for (const Case& c : cases) {
        WriteCacheFile("ps_2_0", c.bytes);
        // The cache is created without loading so that the result of Load can be checked directly.
        NiPointer<Cache> cache = MakeCache(Cache::KIND_PIXEL, true, false);
        EXPECT_FALSE(cache->Load()) << c.what;
        EXPECT_FALSE(cache->IsLoaded()) << c.what;
        EXPECT_EQ(cache->GetProgramCount(), 0u) << c.what << ": the good entry before the damage is dropped too";
        EXPECT_TRUE(cache->IsFileUnusable()) << c.what;
        EXPECT_EQ(FileBytes("ps_2_0"), c.bytes) << c.what << ": a failed load writes nothing";

        // The file is marked unusable, so this write replaces it. An entry appended behind the
        // damage would never be read, because every later load would fail before reaching it.
        cache->AddFailedProgram("Next");
        EXPECT_EQ(FileBytes("ps_2_0"), rewritten.Str()) << c.what << ": replaced whole, not appended to";
        EXPECT_FALSE(cache->IsFileUnusable()) << c.what;
    }
    EXPECT_EQ(m_kCounter.m_uiCompiles, 0u);
}

TEST_F(ProgramCacheFixture, AnUnusableFileIsReplacedByAWholeOneThatTheNextRunLoads)
{
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Three ways to be unusable: wrong from the first byte, a sound file whose header names
    // another profile, and a correct header followed by an entry that stops after its zero byte.
    const Case cases[] = {
        {"not a cache file", std::string(100, '\x5A')},
        {"another profile's file", CacheFileBuilder("ps_3_0").Failure(kStamp, "X").Str()},
        {"an entry cut short", CacheFileBuilder("vs_2_0").U32(kStamp).Str("Cut").U8(0).Str()},
    };
    for (const Case& c : cases) {
        WriteCacheFile("vs_2_0", c.bytes);
        // The way the client runs its caches: loaded at once, every new program written at once.
        NiPointer<Cache> first = MakeCache(Cache::KIND_VERTEX, true, true);
        ASSERT_FALSE(first->IsLoaded()) << c.what;
        NiGPUProgramCache::UniformList uniforms;
        uniforms.Add(test::MakeUniform("float4x4", "WorldViewProj"));
        // The failed load does not stop the cache from compiling. The new program then triggers
        // the replacement of the file, and its entry appears once.
        NiGPUProgramPtr program = first->GenerateProgram("P", kVertex, uniforms);
        ASSERT_NE(program, nullptr) << c.what;
        CacheFileBuilder expected("vs_2_0");
        expected.Program(kStamp, "P", "NiD3DHLSLVertexShader", CodeOf(program), {"WorldViewProj"});
        EXPECT_EQ(FileBytes("vs_2_0"), expected.Str()) << c.what;

        // The counter runs on through all cases, so the number is noted here and must be the same
        // after the second cache has loaded.
        const uint32_t compiles = m_kCounter.m_uiCompiles;
        NiPointer<Cache> next = MakeCache(Cache::KIND_VERTEX, true, true);
        EXPECT_TRUE(next->IsLoaded()) << c.what;
        bool failed = false;
        NiGPUProgramCache::UniformList loaded;
        NiGPUProgramPtr again = next->FindCachedProgram("P", loaded, failed);
        ASSERT_NE(again, nullptr) << c.what;
        // The program comes from the replaced file, so equal code shows that the file can be read
        // again and not just that it has the expected bytes.
        EXPECT_EQ(CodeOf(again), CodeOf(program)) << c.what;
        EXPECT_EQ(loaded.GetCount(), 1u) << c.what;
        EXPECT_EQ(m_kCounter.m_uiCompiles, compiles) << c.what << ": the next run compiles nothing";
    }
}

TEST_F(ProgramCacheFixture, ASaveReplacesAnUnusableFileAndAMissingFileIsNotUnusable)
{
    // The text is shorter than a header, so the load made by the constructor already marks the
    // file as unusable.
    WriteCacheFile("ps_2_0", "damaged");
    NiPointer<Cache> cache = MakeCache(Cache::KIND_PIXEL, false, true);
    EXPECT_TRUE(cache->IsFileUnusable());
    cache->AddFailedProgram("Bad");
    EXPECT_EQ(FileBytes("ps_2_0"), "damaged") << "without write-immediately nothing is written yet";
    // Save writes the whole file from memory, which also clears the mark. The failed name added
    // while the file was damaged is not lost.
    ASSERT_TRUE(cache->Save());
    EXPECT_FALSE(cache->IsFileUnusable());
    EXPECT_EQ(FileBytes("ps_2_0"), CacheFileBuilder("ps_2_0").Failure(kStamp, "Bad").Str());

    // No vertex file was ever written here. Not loaded and unusable are separate states: only the
    // second means that there is a file to replace.
    NiPointer<Cache> missing = MakeCache(Cache::KIND_VERTEX, false, true);
    EXPECT_FALSE(missing->IsLoaded());
    EXPECT_FALSE(missing->IsFileUnusable()) << "no file is not a damaged file";
}

TEST_F(ProgramCacheFixture, AFileCutAnywhereButBetweenEntriesFailsTheLoad)
{
    // The entries cover a program with two uniforms, a failure and a program with none, so the
    // cuts fall inside every kind of field.
    CacheFileBuilder file("ps_2_0");
    file.Program(kStamp, "First", "NiD3DHLSLPixelShader", m_kPixelCode, {"Color", "Other"});
    file.Failure(kStamp, "Failed");
    file.Program(kStamp, "Second", "NiD3DHLSLPixelShader", m_kPixelCode, {});
    const std::string whole = file.Str();
    const std::vector<size_t>& boundaries = file.Boundaries();
    // Each length from 0 up to one byte short of the whole file is tried. A cut between entries
    // still loads, since the file stores no total count; the entries after the cut are just
    // missing.
    for (size_t size = 0; size < whole.size(); ++size) {
        WriteCacheFile("ps_2_0", whole.substr(0, size));
        NiPointer<Cache> cache = MakeCache(Cache::KIND_PIXEL, false, false);
        const bool boundary = std::find(boundaries.begin(), boundaries.end(), size) != boundaries.end();
        EXPECT_EQ(cache->Load(), boundary) << "cut at " << size;
        if (!boundary) {
            // Both counts are checked because a late cut comes after complete entries, including
            // the failure, and these must be dropped as well.
            EXPECT_EQ(cache->GetProgramCount(), 0u) << "cut at " << size;
            EXPECT_EQ(cache->GetFailedProgramCount(), 0u) << "cut at " << size;
        }
    }
}

TEST_F(ProgramCacheFixture, ARelativeDirectoryIsMadeAbsoluteAndAnotherDirectoryEmptiesTheCache)
{
    WriteCacheFile("ps_2_0", CacheFileBuilder("ps_2_0").Failure(kStamp, "X").Str());
    NiPointer<Cache> cache = MakeCache(Cache::KIND_PIXEL, false, true);
    ASSERT_TRUE(cache->IsLoaded());
    ASSERT_EQ(cache->GetFailedProgramCount(), 1u);

    // The relative name is resolved against the current directory, so that is set to the temp
    // folder for the length of this test.
    test::ScopedCurrentDirectory current(m_temp.Path());
    cache->SetWorkingDirectory("sub");
    // The failed name came from the file in the old folder, so it goes when the folder changes,
    // and the cache counts as not loaded.
    EXPECT_EQ(cache->GetFailedProgramCount(), 0u);
    EXPECT_FALSE(cache->IsLoaded());
    const std::filesystem::path directory(cache->GetWorkingDirectory());
    // equivalent compares the folders themselves, so a different spelling of the same path passes.
    // It needs existing paths, which is why the parent is compared and "sub" only by name.
    EXPECT_TRUE(std::filesystem::equivalent(m_temp.Path(), directory.parent_path())) << directory;
    EXPECT_EQ(directory.filename(), "sub");
    EXPECT_EQ(std::string(cache->GetCachePath()),
              std::string(cache->GetWorkingDirectory()) + "\\TestMaterial_ps_2_0_DX9.cache");
}

TEST_F(ProgramCacheFixture, AHeaderOfAnotherPlatformLanguageOrProfileIsNotLoaded)
{
    // The file lies under the ps_2_0 name while its header says ps_3_0: the header decides, not
    // the file name.
    WriteCacheFile("ps_2_0", CacheFileBuilder("ps_3_0").Failure(kStamp, "X").Str());
    EXPECT_FALSE(MakeCache(Cache::KIND_PIXEL, false, false)->Load());
    WriteCacheFile("ps_2_0", CacheFileBuilder("PS_2_0").Failure(kStamp, "X").Str());
    EXPECT_TRUE(MakeCache(Cache::KIND_PIXEL, false, false)->Load()) << "profiles compare without case";
}

TEST(NiDX9GPUProgramCache, AcceptedProfilesByKindAndProfile)
{
    struct Case {
        uint32_t kind;
        const char* profile;
        std::vector<std::string> accepted;
    };
    // The list begins with the profile itself and goes down to the older ones. ps_2_a and ps_2_b
    // do not accept each other, and ps_3_0 takes ps_2_a but not ps_2_b. "VS_3_0" comes back in
    // lower case, and a profile that is unknown or of the wrong kind gives an empty list.
    const Case cases[] = {
        {Cache::KIND_VERTEX, "vs_1_1", {"vs_1_1"}},
        {Cache::KIND_VERTEX, "vs_2_0", {"vs_2_0", "vs_1_1"}},
        {Cache::KIND_VERTEX, "vs_2_a", {"vs_2_a", "vs_2_0", "vs_1_1"}},
        {Cache::KIND_VERTEX, "VS_3_0", {"vs_3_0", "vs_2_a", "vs_2_0", "vs_1_1"}},
        {Cache::KIND_PIXEL, "ps_1_1", {"ps_1_1"}},
        {Cache::KIND_PIXEL, "ps_1_2", {"ps_1_2", "ps_1_1"}},
        {Cache::KIND_PIXEL, "ps_1_3", {"ps_1_3", "ps_1_2", "ps_1_1"}},
        {Cache::KIND_PIXEL, "ps_1_4", {"ps_1_4", "ps_1_3", "ps_1_2", "ps_1_1"}},
        {Cache::KIND_PIXEL, "ps_2_0", {"ps_2_0", "ps_1_4", "ps_1_3", "ps_1_2", "ps_1_1"}},
        {Cache::KIND_PIXEL, "ps_2_a", {"ps_2_a", "ps_2_0", "ps_1_4", "ps_1_3", "ps_1_2", "ps_1_1"}},
        {Cache::KIND_PIXEL, "ps_2_b", {"ps_2_b", "ps_2_0", "ps_1_4", "ps_1_3", "ps_1_2", "ps_1_1"}},
        {Cache::KIND_PIXEL, "ps_3_0", {"ps_3_0", "ps_2_a", "ps_2_0", "ps_1_4", "ps_1_3", "ps_1_2", "ps_1_1"}},
        {Cache::KIND_PIXEL, "vs_2_0", {}},  // a vertex profile in a pixel cache
        {Cache::KIND_VERTEX, "ps_2_0", {}},
        {Cache::KIND_VERTEX, "vs_4_0", {}},
    };
    for (const Case& c : cases) {
        // With a null folder the cache touches no files, and no renderer is needed to ask for its
        // profiles.
        NiPointer<Cache> cache = new Cache(1, nullptr, c.kind, c.profile, "M", false, false, false, false);
        const NiGPUProgramCache::ProfileList& profiles = cache->GetAcceptedProfiles();
        // Copied into a vector so that one comparison checks the content, the order and the
        // length.
        std::vector<std::string> accepted;
        for (unsigned int i = 0; i < profiles.GetSize(); ++i) {
            accepted.emplace_back(profiles.GetAt(i).CStr());
        }
        EXPECT_EQ(accepted, c.accepted) << c.profile;
    }
}

TEST(NiDX9GPUProgramCache, SemanticNameAndUsageDisagreeOnUnknownNames)
{
    NiPointer<Cache> cache = new Cache(1, nullptr, Cache::KIND_VERTEX, "vs_2_0", "M", false, false, false, false);
    // An unknown name becomes TEXCOORD, but its usage is 6, while Direct3D numbers TEXCOORD as 5.
    // Neither answer can be worked out from the other for such names.
    EXPECT_STREQ(cache->GetSemanticName("Unknown"), "TEXCOORD");
    EXPECT_EQ(cache->GetSemanticUsage("Unknown"), 6u);
    EXPECT_STREQ(cache->GetSemanticName("Sample"), "SAMPLE");
    EXPECT_EQ(cache->GetSemanticUsage("Sample"), 13u);
    // The limit equals the usage of "Sample", so it is the highest usage itself and not one past
    // it.
    EXPECT_EQ(cache->GetSemanticLimit(), 13u);
    EXPECT_STREQ(cache->GetShaderLanguage().CStr(), "hlsl");
    EXPECT_STREQ(cache->GetPlatformName().CStr(), "DX9");
}

TEST(NiDX9GPUProgramCache, WithoutAWorkingDirectoryThereIsNoFile)
{
    // Write-immediately and loading at once are both asked for, yet with no folder the path is
    // empty, and loading, saving and appending all return false.
    NiPointer<Cache> cache = new Cache(1, nullptr, Cache::KIND_PIXEL, "ps_2_0", "M", true, false, false, true);
    EXPECT_STREQ(cache->GetCachePath(), "");
    EXPECT_FALSE(cache->Load());
    EXPECT_FALSE(cache->Save());
    EXPECT_FALSE(cache->AppendEntry(nullptr, "X"));
}

} // namespace
