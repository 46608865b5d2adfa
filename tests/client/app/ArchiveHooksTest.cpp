/*
 * Checks the path test that decides which names count as packed data, and the open hook that
 * serves a packed file from memory and other files from disk. The fixture starts the engine on an
 * allocator that can be told to fail, writes an archive and a loose file into a temporary current
 * directory and only then opens the archive. The open tests share that state and read files back
 * through one helper.
 */
#include "client/app/engine/ArchiveHooks.h"

#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiMemoryFile.h"
#include "engine/system/NiStandardAllocator.h"
#include "pack/PackArchives.h"
#include "support/TableFileWriter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A path passes when its first folder is "data" in any case, optionally after ".\", with a
// backslash behind it. A forward slash, a longer name such as "Data2", or "data" deeper in the
// path fails, and so does a null path.
TEST(PackPathTestHook, PassesPathsUnderTheDataFolder)
{
    const std::pair<const char*, bool> rows[] = {
        {".\\Data\\x.nif", true}, {"data\\x.nif", true},  {"DATA\\Model\\a.nif", true},
        {"Data2\\x", false},      {".", false},           {"", false},
        {".\\", false},           {"data/x.nif", false},  {"data", false},
        {"x\\data\\y", false},    {"..\\Data\\x", false},
    };
    for (const auto& [path, passes] : rows)
        EXPECT_EQ(passes, PackPathTestHook(path, NI_FILE_READ)) << path;
    EXPECT_FALSE(PackPathTestHook(nullptr, NI_FILE_READ));
}

// A standard allocator that refuses blocks of one size (the packed file's), to see what the hook does
// when the engine has no memory for a file.
class RefusingAllocator : public NiStandardAllocator
{
public:
    void* Allocate(size_t& size, size_t& alignment, NiMemKind kind, bool sizeKnownOnFree, const char* file, int line,
                   const char* function) override
    {
        // The range allows for a request somewhat larger than the file itself: for 12348 bytes it
        // refuses 12348 to 12411. Other sizes still succeed, so the rest of the engine keeps
        // working.
        if (refusedSize != 0 && size >= refusedSize && size < refusedSize + 64)
            return nullptr;
        return NiStandardAllocator::Allocate(size, alignment, kind, sizeKnownOnFree, file, line, function);
    }
    // 0 refuses nothing.
    size_t refusedSize = 0;
};

class PackFileOpenHookTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The plain pointer stays beside the holder so that a test can switch the refusal on
        // later.
        m_allocator = new RefusingAllocator;
        m_holder = std::make_unique<NiAllocatorHolder>(m_allocator, true);
        EngineStartup(m_holder.get());
        test::TableFileSet files;
        files.Add("Data\\Model\\packed.nif", m_packed);
        ASSERT_TRUE(files.WriteArchive(m_folder / "Data" / "Pack01"));
        m_folder.WriteFile("loose.txt", std::string("on disk"));
        // The archive name is relative and is found through the current directory, so the archive
        // has to be written before this call.
        ASSERT_TRUE(PackInit(true, {"Data\\Pack01"}, false));
    }
    void TearDown() override
    {
        PackShutdown();
        EngineShutdown();
    }

    static std::string ReadAll(NiBufferedFile& file)
    {
        std::string bytes(file.GetFileSize(), '\0');
        // Shrinks the text to what was really read, so a short read shows as a difference and not
        // as trailing zeros.
        bytes.resize(file.Read(bytes.data(), static_cast<unsigned int>(bytes.size())));
        return bytes;
    }

    test::TempDir m_folder;
    test::ScopedCurrentDirectory m_inFolder{m_folder.Path()};
    // The distinct ending shows whether the last bytes arrived.
    const std::string m_packed = std::string(12345, 'p') + "end";
    RefusingAllocator* m_allocator = nullptr;
    std::unique_ptr<NiAllocatorHolder> m_holder;
};

TEST_F(PackFileOpenHookTest, OpensAPackedFileAsAMemoryFile)
{
    // The case differs from the stored name on purpose: the lookup must ignore it. The caller owns
    // the returned file.
    std::unique_ptr<NiBufferedFile> file(PackFileOpenHook("data\\model\\PACKED.nif", NI_FILE_READ, 4096));
    ASSERT_NE(nullptr, file);
    EXPECT_NE(nullptr, dynamic_cast<NiMemoryFile*>(file.get()));
    EXPECT_TRUE(file->IsGood());
    EXPECT_EQ(m_packed, ReadAll(*file));
}

TEST_F(PackFileOpenHookTest, OpensAnUnpackedFileFromDisk)
{
    std::unique_ptr<NiBufferedFile> loose(PackFileOpenHook("loose.txt", NI_FILE_READ, 4096));
    ASSERT_NE(nullptr, loose);
    EXPECT_EQ(nullptr, dynamic_cast<NiMemoryFile*>(loose.get()));
    ASSERT_TRUE(loose->IsGood());
    EXPECT_EQ("on disk", ReadAll(*loose));

    // Failure has two forms: a missing disk file gives an object whose IsGood() is false, a packed
    // file without memory gives null. Callers have to check for both.
    std::unique_ptr<NiBufferedFile> missing(PackFileOpenHook("missing.txt", NI_FILE_READ, 4096));
    ASSERT_NE(nullptr, missing) << "a disk file that cannot be opened is a stream that is not good";
    EXPECT_FALSE(missing->IsGood());
}

TEST_F(PackFileOpenHookTest, APackedFileWithoutMemoryGivesNoFile)
{
    m_allocator->refusedSize = m_packed.size();
    EXPECT_EQ(nullptr, PackFileOpenHook("Data\\Model\\packed.nif", NI_FILE_READ, 4096));
    // Switched off again so that the shutdown in TearDown runs with a normal allocator.
    m_allocator->refusedSize = 0;
}

} // namespace
