// The archive target. An input is an archive pair: a 32-bit length, that many index bytes (".hf"),
// then the data file (".pf"). Both are written to a folder and read as the game reads its archives:
// every file the index lists is read whole and at its offset. Then the launcher's appending writer
// adds a file to the same pair and saves the index; when it reports success, the file must read back
// as written.
#include "fuzz/support/FuzzDriver.h"
#include "pack/PackPathHash.h"
#include "pack/cPackArchive.h"
#include "support/TableFileWriter.h"
#include "support/TempDir.h"

#include <cstring>
#include <memory>
#include <string>

namespace {

using Bytes = fuzz::Bytes;

// The append, the read-back and the lookups in ReadEverything share this one path, so they hash
// the same key.
constexpr char kAddedPath[] = "Data\\Patch\\added.bin";

// Builds an input in the layout Run takes apart. The set is written as seed.hf and seed.pf, read
// back as raw bytes and joined behind the index length, so an index of 40 bytes and data of 100
// give 144 bytes.
Bytes PairInput(const test::TempDir& folder, const test::TableFileSet& files)
{
    if (!files.WriteArchive(folder / "seed")) {
        fuzz::Fail("a seed archive could not be written");
    }
    const std::string index = test::ReadFileBytes(folder / "seed.hf");
    const std::string data = test::ReadFileBytes(folder / "seed.pf");
    Bytes input(4);
    // The length is copied in the machine's own byte order, which matches the memcpy in Run.
    const uint32_t length = static_cast<uint32_t>(index.size());
    std::memcpy(input.data(), &length, 4);
    input.insert(input.end(), index.begin(), index.end());
    input.insert(input.end(), data.begin(), data.end());
    return input;
}

std::vector<Bytes> Seeds()
{
    test::TempDir folder;
    test::TableFileSet one;
    one.Add("Data\\Bin\\Korea_Tr\\UIText.bin", "some table bytes");
    test::TableFileSet several;
    several.Add("Data\\Model\\hero.nif", std::string(300, 'n'))
        .Add("Data\\Sound\\click.wav", "RIFF....WAVEfmt ")
        .Add("Data\\Empty.txt", "")
        .Add("Data\\Map\\field.ini", "[Field]\nSize=3\n");
    // Both pairs use the same base name in one folder; that works because PairInput has copied the
    // first pair's bytes out before the second is written.
    return {PairInput(folder, one), PairInput(folder, several)};
}

// Returns false only when the archive does not open. A single file that yields no buffer does not
// change the result.
bool ReadEverything(const std::string& base)
{
    cPackArchive archive;
    if (!archive.Open(base.c_str(), false)) {
        return false;
    }
    archive.GetIndex()->ForEachFile([&archive](const sHashRecord& record) {
        char* bytes = nullptr;
        const uint32_t size = archive.ReadFile(&bytes, record.key);
        if (bytes && size != record.size) {
            fuzz::Fail("a file of %u bytes read as %u bytes", record.size, size);
        }
        delete[] bytes;
        // The size is capped before the 1 is added, so a record claiming 0xFFFFFFFF bytes cannot
        // wrap to 0. A record of 5000 gets 4096 bytes and a read of 4096; an empty one gets 1 byte
        // and a read of 0.
        std::unique_ptr<char[]> buffer(new char[record.size > 4096 ? 4096 : record.size + 1]);
        archive.ReadAt(buffer.get(), record.offset, record.size > 4096 ? 4096 : record.size);
    });
    for (const char* path : {"Data\\Bin\\Korea_Tr\\UIText.bin", "Data\\Model\\hero.nif", kAddedPath}) {
        archive.FindFile(PackPathHash(path));
    }
    return true;
}

bool Run(const test::TempDir& folder, const Bytes& input)
{
    uint32_t indexSize = 0;
    if (input.size() >= 4) {
        std::memcpy(&indexSize, input.data(), 4);
    }
    const size_t available = input.size() > 4 ? input.size() - 4 : 0;
    // A length larger than what follows is cut down to it: 10 input bytes with a prefix of 100
    // leave 6 for the index and none for the data. Under 4 bytes, both files come out empty.
    const size_t index = indexSize < available ? indexSize : available;
    const uint8_t* start = input.data() + (input.size() >= 4 ? 4 : input.size());
    folder.WriteFile("pack.hf", start, index);
    folder.WriteFile("pack.pf", start + index, available - index);
    const std::string base = (folder / "pack").string();

    const bool taken = ReadEverything(base);

    const std::string added(77, 'a');
    bool written = false;
    {
        // The inner scope closes the writer before the reader below opens the same pair.
        cPackArchive writer;
        if (writer.Open(base.c_str(), true)) {
            written = writer.AddFileData(kAddedPath, added.data(), static_cast<uint32_t>(added.size())) &&
                      writer.SaveIndex();
        }
    }
    if (!written) {
        return taken;
    }
    cPackArchive reader;
    if (!reader.Open(base.c_str(), false)) {
        fuzz::Fail("the archive does not open after a file was added to it");
    }
    char* bytes = nullptr;
    const uint32_t size = reader.ReadFile(&bytes, PackPathHash(kAddedPath));
    // The size is compared before memcmp, which keeps the comparison within the 77 bytes of added.
    const bool same = bytes && size == added.size() && std::memcmp(bytes, added.data(), size) == 0;
    delete[] bytes;
    if (!same) {
        fuzz::Fail("a file added to the archive reads back as %u other bytes", size);
    }
    // Goes through the older records once more, now that the data file and index have been
    // rewritten around them.
    ReadEverything(base);
    return taken;
}

} // namespace

int main(int argc, char** argv)
{
    auto folder = std::make_shared<std::unique_ptr<test::TempDir>>();
    fuzz::Target target;
    target.name = "pack";
    target.what = "archive pairs (.hf index, .pf data): every file read, then one appended and read back";
    target.makeSeeds = Seeds;
    // The lambdas copy the outer pointer and so share one slot. setUp fills it, run dereferences
    // it and tearDown empties it, so run needs setUp first.
    target.setUp = [folder] { *folder = std::make_unique<test::TempDir>(); };
    target.tearDown = [folder] { folder->reset(); };
    target.run = [folder](const Bytes& input) { return Run(**folder, input); };
    return fuzz::RunFuzzTargets(argc, argv, {target});
}
