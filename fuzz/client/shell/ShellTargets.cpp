// The shell's fuzz executable: the settings files and the resource check's hash list (the settings
// files of an account and its characters: CharacterSettingsTargets.cpp).
//
// settings-global and settings-character write the input as "UserData\Global.grf" or as the character's
// option file and load it as the client does (over the defaults); what loads must save and load back
// unchanged. settings-ini reads the program's ini file as the resource check does (its scrambling key
// and fallback log server), then scrambles and unscrambles with whatever key it installed. hashlist
// inflates and reads a downloaded list; hashlist-text reads an inflated one.
#include "CharacterSettingsTargets.h"

#include "client/shell/cResist.h"
#include "client/shell/integrity/IntegrityHashList.h"
#include "client/shell/integrity/IntegritySettings.h"
#include "client/shell/integrity/SettingsScrambler.h"
#include "client/shell/integrity/cResourectIntegrityChecker.h"
#include "fuzz/support/FuzzDriver.h"
#include "net/cIni.h"
#include "pack/PackPathHash.h"
#include "shared/GlobalSettingsFile.h"
#include "support/TempDir.h"

#include "IntegrityTestKey.h"

#include <windows.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace {

using Bytes = fuzz::Bytes;

constexpr wchar_t kAccount[] = L"fuzzer";
constexpr wchar_t kServer[] = L"서버1";
constexpr wchar_t kCharacter[] = L"Hero";

Bytes ToBytes(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

std::string ToString(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// A fresh program folder as the current folder for the target's run.
struct ProgramFolder {
    // Declared before inDir: members are destroyed in reverse order, so the folder is left before
    // it is deleted.
    std::unique_ptr<test::TempDir> dir;
    std::unique_ptr<test::ScopedCurrentDirectory> inDir;
};

// The program folder of the target that runs (one at a time).
const test::TempDir* g_programFolder = nullptr;

// Replaces the target's set-up and tear-down, so it has to be the innermost wrapper;
// WithLoadedServer and WithGlobalDefaults call what it installs. Both lambdas hold the same
// ProgramFolder through the shared pointer, so copies of the target still work on one folder.
fuzz::Target InProgramFolder(fuzz::Target target)
{
    auto folder = std::make_shared<ProgramFolder>();
    target.setUp = [folder] {
        folder->dir = std::make_unique<test::TempDir>();
        folder->inDir = std::make_unique<test::ScopedCurrentDirectory>(folder->dir->Path());
        g_programFolder = folder->dir.get();
    };
    target.tearDown = [folder] {
        // Undone in reverse: the pointer is cleared first, then the folder is left, because
        // Windows refuses to delete a directory that is a process's current one.
        g_programFolder = nullptr;
        folder->inDir.reset();
        folder->dir.reset();
    };
    return target;
}

// --- Global.grf ---

std::vector<Bytes> GlobalSeeds()
{
    test::TempDir dir;
    const std::string path = (dir / "Global.grf").string();
    sGLOBAL_OPTION option;
    SetGlobalOptionDefaults(option, 1280, 1024);
    std::vector<Bytes> seeds;
    WriteGlobalOptionFile(path.c_str(), option);
    seeds.push_back(ToBytes(test::ReadFileBytes(path)));
    // The second seed moves several fields away from the defaults, among them a fraction and a
    // negative preset.
    option.bFullScreen = 1;
    option.nScreenWidth = 800;
    option.nScreenHeight = 600;
    option.fViewDistance = 0.7f;
    option.nGraphicPreset = -1;
    WriteGlobalOptionFile(path.c_str(), option);
    seeds.push_back(ToBytes(test::ReadFileBytes(path)));
    return seeds;
}

// The defaults the client reads the file over, made once (they ask the system for the desktop's size).
sGLOBAL_OPTION g_globalDefaults{};

bool RunGlobal(const Bytes& input)
{
    WriteProgramFile(L"UserData\\Global.grf", input);
    sGLOBAL_OPTION loaded{};
    ReadGlobalOptionFile(kGlobalOptionFileName, g_globalDefaults, loaded);
    // Whatever header the input carried, the loaded record must show the current version and size.
    if (loaded.header.nVersion != sGLOBAL_OPTION::kVersion || loaded.header.nSize != sGLOBAL_OPTION::kDataSize) {
        fuzz::Fail("the record read has the header %u/%u", loaded.header.nVersion, loaded.header.nSize);
    }
    // What loaded saves and loads back the same.
    if (!WriteGlobalOptionFile(kGlobalOptionFileName, loaded)) {
        fuzz::Fail("the global settings cannot be saved");
    }
    // Read over defaults unlike every stored byte, so that nothing passes unread.
    sGLOBAL_OPTION unlike = loaded;
    // Steps past the header and inverts each data byte, for instance 0x01 to 0xFE. A byte the
    // reader skipped would keep its inverted default and break the comparison below, whereas equal
    // defaults would hide it.
    auto* data = reinterpret_cast<uint8_t*>(&unlike) + sizeof(sRESIST_HEADER);
    for (size_t i = 0; i < sGLOBAL_OPTION::kDataSize; ++i) {
        data[i] = static_cast<uint8_t>(~data[i]);
    }
    sGLOBAL_OPTION again{};
    ReadGlobalOptionFile(kGlobalOptionFileName, unlike, again);
    // Compares raw bytes, header included, so floats are matched by their bits and a stored NaN
    // equals itself.
    if (std::memcmp(&loaded, &again, sizeof loaded) != 0) {
        fuzz::Fail("the global settings do not load back as saved");
    }
    return true;
}

// --- the character's option file ---

std::wstring CharacterOptionPath()
{
    // Relative to the current folder. The last folder is the hash of the character's name in
    // decimal, and RunCharacter relies on the settings object looking in this same place.
    return std::wstring(L"UserData\\") + kAccount + L"\\" + kServer + L"\\" +
           std::to_wstring(PackPathHashW(kCharacter)) + L"\\AccountC.arf";
}

void LoadCharacter(cResist& settings)
{
    settings.LoadAccount(kAccount);
    settings.LoadServer(kServer);
    settings.LoadCharacter(kCharacter);
}

std::vector<Bytes> CharacterSeeds()
{
    // The settings object saves by relative path, so the seeds are made inside a temporary current
    // folder. Locals die in reverse order, so that folder is left before it is removed.
    test::TempDir dir;
    test::ScopedCurrentDirectory inDir(dir.Path());
    std::vector<Bytes> seeds;
    {
        cResist settings;
        LoadCharacter(settings);
        settings.SaveCharacter();
    }
    seeds.push_back(ToBytes(test::ReadFileBytes(dir / CharacterOptionPath())));
    {
        cResist settings;
        LoadCharacter(settings);
        // This object started from the file the first block saved, so the second seed is that
        // record with one field set.
        settings.m_AccountC.nCameraFixed = 1;
        settings.SaveCharacter();
    }
    seeds.push_back(ToBytes(test::ReadFileBytes(dir / CharacterOptionPath())));
    return seeds;
}

// The settings object with the account and server loaded, as the lobby leaves it before a character.
std::unique_ptr<cResist> g_settings;

// Reuses g_settings with its account and server already loaded, so the target needs
// WithLoadedServer; per input just the character part is read again.
bool RunCharacter(const Bytes& input)
{
    const std::wstring path = CharacterOptionPath();
    WriteProgramFile(path, input);
    g_settings->LoadCharacter(kCharacter);
    const sACCOUNT_C loaded = g_settings->m_AccountC;
    // Not saved on the way out: the next input is read into a fresh record again.
    g_settings->m_bCharacterLoaded = false;
    if (loaded.header.nVersion != sACCOUNT_C::kVersion || loaded.header.nSize != sACCOUNT_C::kDataSize) {
        fuzz::Fail("the record read has the header %u/%u", loaded.header.nVersion, loaded.header.nSize);
    }
    // What loaded saves and reads back the same.
    if (!WriteSettingsFile(path.c_str(), &loaded, sizeof loaded)) {
        fuzz::Fail("the character options cannot be saved");
    }
    // Read over defaults unlike every stored byte, so that nothing passes unread.
    sACCOUNT_C unlike = loaded;
    auto* data = reinterpret_cast<uint8_t*>(&unlike) + sizeof(sRESIST_HEADER);
    for (size_t i = 0; i < sACCOUNT_C::kDataSize; ++i) {
        data[i] = static_cast<uint8_t>(~data[i]);
    }
    sACCOUNT_C again{};
    ReadSettingsFile(path.c_str(), &unlike, &again, sizeof again);
    if (std::memcmp(&loaded, &again, sizeof loaded) != 0) {
        fuzz::Fail("the character options do not load back as saved");
    }
    return true;
}

// Calls the target's existing set-up and tear-down without testing them, so InProgramFolder must
// have supplied both.
fuzz::Target WithLoadedServer(fuzz::Target target)
{
    const auto setUp = target.setUp;
    const auto tearDown = target.tearDown;
    target.setUp = [setUp] {
        // Comes first because the loads below use relative paths and need the program folder to be
        // current.
        setUp();
        g_settings = std::make_unique<cResist>();
        g_settings->LoadAccount(kAccount);
        g_settings->LoadServer(kServer);
    };
    target.tearDown = [tearDown] {
        // The object goes while the program folder still exists, so files it may write on
        // destruction land there.
        g_settings.reset();
        tearDown();
    };
    return target;
}

// --- the program's ini file ---

std::string ScrambledHex(const std::string& plain)
{
    // Needs a key installed with SetScrambleKey beforehand. The result is returned as hex so that
    // arbitrary bytes fit on an ini line.
    std::string scrambled;
    if (!ScrambleText(plain, scrambled)) {
        fuzz::Fail("the test key cannot scramble \"%s\"", plain.c_str());
    }
    return integrity_test::ToHex(scrambled);
}

std::vector<Bytes> IniSeeds()
{
    const sSCRAMBLE_KEY key = integrity_test::TestKey();
    SetScrambleKey(&key);
    const std::string login = "[Login]\r\nTokenPassword=token\r\n\r\n";
    const std::string logServer = "LogHost=" + ScrambledHex("127.0.0.1") + "\r\nLogPort=" + ScrambledHex("21") +
                                  "\r\nLogUser=" + ScrambledHex("logs") + "\r\nLogPassword=" + ScrambledHex("pw") +
                                  "\r\n";
    // The key is global state; it is removed so that runs do not start with the test key
    // installed.
    SetScrambleKey(nullptr);
    // The first seed has a key but no log server. In the second the log lines carry no section
    // header, so they fall into the section KeySection leaves open.
    return {ToBytes(login + integrity_test::KeySection()), ToBytes(integrity_test::KeySection() + logServer)};
}

bool RunIni(const Bytes& input)
{
    WriteProgramFile(L"Orvanta.ini", input);
    char path[MAX_PATH] = {};
    GetFullPathNameA("Orvanta.ini", MAX_PATH, path, nullptr);
    // Constructed before the values are read, because UnscrambleHexText works with the key this
    // object takes from the ini.
    cResourectIntegrityChecker checker(path);
    cIni ini(path);
    for (const char* key : {"LogHost", "LogPort", "LogUser", "LogPassword"}) {
        std::string plain;
        // A value that is missing or does not decode is passed over without a failure. Of the
        // four, just LogPort goes on to the port parser.
        if (UnscrambleHexText(ini.GetString("ResourceCheck", key), plain) && std::strcmp(key, "LogPort") == 0) {
            ParseSettingsPort(plain);
        }
    }
    // An input may leave no key installed, and then there is no round trip to try.
    if (HasScrambleKey()) {
        const std::string text = "ftp.example,21,user,pass";
        std::string scrambled;
        std::string back;
        if (!ScrambleText(text, scrambled) || !UnscrambleText(scrambled, back) || back != text) {
            fuzz::Fail("a text does not unscramble to itself with the installed key");
        }
    }
    // Drops the key so that the next input cannot run with the one this input installed.
    SetScrambleKey(nullptr);
    return true;
}

// --- the hash list ---

std::string HashListText(int lines)
{
    std::string text;
    for (int i = 0; i < lines; ++i) {
        text += "Data\\Map\\file" + std::to_string(i) + ".nif:" + std::string(64, "0123456789ABCDEF"[i % 16]) + "\r\n";
    }
    return text;
}

std::string Compressed(const std::string& text, int windowBits)
{
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives the worst-case size for this stream, so one deflate call with Z_FINISH
    // can write everything; the string is then cut to total_out, the bytes really produced.
    std::string out(deflateBound(&stream, static_cast<uLong>(text.size())) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

std::vector<Bytes> HashListSeeds()
{
    // A windowBits of 15 makes a zlib stream and 15 + 16 = 31 a gzip stream, so both wrappings are
    // seeded.
    return {ToBytes(Compressed(HashListText(3), 15)), ToBytes(Compressed(HashListText(40), 15 + 16))};
}

std::vector<Bytes> HashListTextSeeds()
{
    // The hand-written list repeats the name a, has a line without a colon and ends without a line
    // break.
    return {ToBytes(HashListText(3)), ToBytes("a:1\r\nb:2\r\na:3\r\nno colon\r\nc:4")};
}

void ReadHashList(const std::string& text)
{
    std::map<std::string, std::string> entries;
    ParseHashList(text, entries);
    // An entry needs at least one byte of text, so more entries than bytes means the parser made
    // some up.
    if (entries.size() > text.size()) {
        fuzz::Fail("%zu entries from %zu bytes", entries.size(), text.size());
    }
}

bool RunHashList(const Bytes& input)
{
    const std::string data = ToString(input);
    // Data not recognised as compressed and data that fails to inflate both count as refused
    // input, not as failures, and nothing is parsed.
    if (!IsCompressedHashList(data)) {
        return false;
    }
    std::string text;
    if (!InflateHashList(data, text)) {
        return false;
    }
    ReadHashList(text);
    return true;
}

bool RunHashListText(const Bytes& input)
{
    ReadHashList(ToString(input));
    return true;
}

fuzz::Target WithGlobalDefaults(fuzz::Target target)
{
    const auto setUp = target.setUp;
    target.setUp = [setUp] {
        setUp();
        // Follows setUp() so that the relative name lands in the new program folder.
        CreateDirectoryW(L"UserData", nullptr);
        cResist settings;
        settings.SetGlobalDefaults();
        g_globalDefaults = settings.m_Global;
    };
    return target;
}

} // namespace

void WriteProgramFile(const std::filesystem::path& relative, const Bytes& bytes)
{
    // The pointer is null outside the set-up and tear-down of InProgramFolder, so a target that
    // writes files without that wrapper is reported here.
    if (g_programFolder == nullptr) {
        fuzz::Fail("an input file written outside a program folder");
    }
    g_programFolder->WriteFile(relative, bytes.data(), bytes.size());
}

int main(int argc, char** argv)
{
    // The two hash list targets work purely in memory and take no program folder; the others write
    // their input as a file and are wrapped in InProgramFolder.
    const std::vector<fuzz::Target> targets = {
        WithGlobalDefaults(InProgramFolder({.name = "settings-global",
                                            .what = "UserData\\Global.grf: read over the defaults, saved and read back",
                                            .makeSeeds = GlobalSeeds,
                                            .run = RunGlobal})),
        WithLoadedServer(InProgramFolder(
            {.name = "settings-character",
             .what = "AccountC.arf: a character's options loaded over the defaults, saved and loaded back",
             .makeSeeds = CharacterSeeds,
             .run = RunCharacter})),
        InProgramFolder({.name = "settings-ini",
                         .what = "Orvanta.ini: the resource check's key and log server, the key used both ways",
                         .makeSeeds = IniSeeds,
                         .run = RunIni}),
        {.name = "hashlist",
         .what = "the resource check's downloaded hash list: inflated and read",
         .makeSeeds = HashListSeeds,
         .run = RunHashList},
        {.name = "hashlist-text",
         .what = "an inflated hash list: read line by line",
         .makeSeeds = HashListTextSeeds,
         .run = RunHashListText},
        InProgramFolder(CharacterSettingsTarget()),
    };
    return fuzz::RunFuzzTargets(argc, argv, targets);
}
