// The settings files of an account and of its characters (AccountG.arf, AccountS.arf,
// AccountMacroK.arf, CenterBar.cs, a quick-slot set "<owner hash>.qs", the partner's speech texts
// "DT_<key>.arf" and the chat layout "OPTION.info"): the input's first byte picks the file (modulo
// their count), the rest is written as the file, the settings
// object reads it as the lobby and the in-game flow do, what it read is used, saved, and read and saved
// again: the two saves must be the same bytes. Seeds: the files the settings object itself writes.
// The other files a load writes beside the input (the account's and server's records) never change
// what the input's own file reads as.
#include "CharacterSettingsTargets.h"

#include "client/shell/cResist.h"
#include "client/shell/option/COptionMng.h"
#include "pack/PackPathHash.h"
#include "support/TempDir.h"

#include <cwchar>
#include <iterator>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using Bytes = fuzz::Bytes;

constexpr wchar_t kAccount[] = L"fuzzer";
constexpr wchar_t kServer[] = L"서버1";
constexpr wchar_t kCharacter[] = L"Hero";
constexpr wchar_t kOwner[] = L"Partner";
constexpr wchar_t kModelKey[] = L"Pelko";
constexpr wchar_t kOptionFile[] = L"OPTION.info";

std::wstring AccountFolder()
{
    return std::wstring(L"UserData\\") + kAccount;
}

std::wstring CharacterFolder()
{
    return AccountFolder() + L"\\" + kServer + L"\\" + std::to_wstring(PackPathHashW(kCharacter));
}

void EnterCharacter(cResist& settings)
{
    settings.LoadAccount(kAccount);
    settings.LoadServer(kServer);
    settings.LoadCharacter(kCharacter);
}

// One kind of file (its name for the fault reports): where it lies, how the client reads it (false when it refused the file), what is
// then used and checked, how it is saved, and how a seed changes the defaults before it is saved.
struct SettingsFile {
    const char* name;
    std::wstring (*path)();
    bool (*load)(cResist& settings);
    void (*save)(cResist& settings);
    void (*change)(cResist& settings, int variant);
};

// --- the kinds ---

bool LoadAccountFile(cResist& settings)
{
    settings.LoadAccount(kAccount);
    if (wcsnlen(settings.m_AccountG.szServerName, sACCOUNT_G::kServerNameLength) >= sACCOUNT_G::kServerNameLength) {
        fuzz::Fail("the stored server name runs past its field");
    }
    return true;
}

bool LoadServerFile(cResist& settings)
{
    settings.LoadAccount(kAccount);
    settings.LoadServer(kServer);
    return true;
}

bool LoadCharacterFiles(cResist& settings)
{
    EnterCharacter(settings);
    for (const sMACRO_KEY::sBINDING& binding : settings.m_MacroKey.aBinding) {
        if (binding.bPressed != 0) {
            fuzz::Fail("a key binding was read pressed");
        }
    }
    return true;
}

bool LoadQuickSlotFile(cResist& settings)
{
    EnterCharacter(settings);
    const cResist::sCHAR_QUICKSLOT* set = settings.GetQuickSlots(kOwner);
    if (set != nullptr && settings.GetQuickSlots(kOwner) != set) {
        fuzz::Fail("the quick-slot set read is not the one kept");
    }
    return set != nullptr;
}

bool LoadTalkFile(cResist& settings)
{
    settings.LoadAccount(kAccount);
    settings.LoadTalk(kModelKey);
    for (const sPELKO_TALK::sENTRY& entry : settings.m_PelkoTalk.aEntry) {
        if (wcsnlen(entry.szText, sPELKO_TALK::kTextLength) >= sPELKO_TALK::kTextLength) {
            fuzz::Fail("a speech text runs past its field");
        }
        const sPELKO_TALK::sENTRY* found = settings.FindTalkEntry(entry.nTalkID);
        if (found == nullptr || found->nTalkID != entry.nTalkID) {
            fuzz::Fail("the speech text %d is not found", entry.nTalkID);
        }
    }
    return true;
}

// The chat layout lives in the option manager, made for the character and read as the character
// selection reads it.
std::unique_ptr<COptionMng> g_options;

bool LoadOptionFile(cResist& settings)
{
    EnterCharacter(settings);
    g_options = std::make_unique<COptionMng>();
    g_options->Load(kOptionFile);
    for (int id = COptionMng::OPTION_CHAT_MAIN; id <= COptionMng::OPTION_CHAT_FILTER; ++id) {
        if (g_options->GetOption(id, true) == nullptr) {
            fuzz::Fail("option %d is missing after a load", id);
        }
    }
    (void)g_options->GetOptionData(COptionMng::OPTION_CHAT_MAIN, true);
    return true;
}

void SaveOptionFile(cResist&)
{
    g_options->Save(kOptionFile);
    g_options.reset();
}

const SettingsFile kFiles[] = {
    {"AccountG.arf",
     [] { return AccountFolder() + L"\\AccountG.arf"; }, LoadAccountFile, [](cResist& s) { s.SaveAccount(); },
     [](cResist& s, int variant) {
         s.m_AccountG.nServerID = variant + 3;
         std::wcscpy(s.m_AccountG.szServerName, variant ? L"A server with a long name" : L"서버1");
     }},
    {"AccountS.arf",
     [] { return AccountFolder() + L"\\" + kServer + L"\\AccountS.arf"; }, LoadServerFile,
     [](cResist& s) { s.SaveServer(); },
     [](cResist& s, int variant) {
         s.m_AccountS.nLastSlot = variant + 2;
     }},
    {"AccountMacroK.arf",
     [] { return CharacterFolder() + L"\\AccountMacroK.arf"; }, LoadCharacterFiles,
     [](cResist& s) { s.SaveCharacter(); },
     [](cResist& s, int variant) {
         s.m_MacroKey.aBinding[variant].nKey = 'Q';
         s.m_MacroKey.aBinding[variant + 40].nModifier = MACRO_MODIFIER_RIGHT_ALT;
     }},
    {"CenterBar.cs",
     [] { return CharacterFolder() + L"\\CenterBar.cs"; }, LoadCharacterFiles,
     [](cResist& s) { s.SaveCenterBar(); },
     [](cResist& s, int variant) {
         s.m_CenterBar.aSlot[variant] = {1, 20001};
         s.m_CenterBar.bShown = 1;
         s.m_CenterBar.fAlpha = 0.75f;
         s.m_CenterBar.bExtraQuickSlot = static_cast<uint8_t>(variant);
     }},
    {"a quick-slot set",
     [] { return CharacterFolder() + L"\\" + std::to_wstring(PackPathHashW(kOwner)) + L".qs"; }, LoadQuickSlotFile,
     [](cResist& s) { s.SaveQuickSlots(); },
     [](cResist& s, int variant) {
         auto set = std::make_unique<cResist::sCHAR_QUICKSLOT>();
         cResist::SetQuickSlotDefaults(*set);
         set->aPage[variant].aSlot[3] = {2, 31001};
         set->aPage[variant].bInUse = 1;
         set->aPage[19].aSlot[7] = {1, 1001};
         s.SetQuickSlots(kOwner, std::move(set));
     }},
    {"DT_<key>.arf",
     [] { return AccountFolder() + L"\\DT_" + kModelKey + L".arf"; }, LoadTalkFile,
     [](cResist& s) { s.SaveTalk(kModelKey, s.m_PelkoTalk); },
     [](cResist& s, int variant) {
         s.SetTalkEntry(5, L"안녕", 3);
         s.SetTalkEntry(7 + variant, std::wstring(127, L'x').c_str(), 10);
     }},
    {"OPTION.info",
     [] { return CharacterFolder() + L"\\" + kOptionFile; }, LoadOptionFile, SaveOptionFile,
     [](cResist& s, int variant) {
         LoadOptionFile(s);
         COptionUIChat::sDATA data;
         data.nExLevel = 2 + variant;
         data.nX = 40;
         data.nY = -7;
         data.bShowEtc = true;
         g_options->SetOption(COptionMng::OPTION_CHAT_MAIN, &data);
         g_options->SetOption(COptionMng::OPTION_CHAT_BATTLE_LOG, &data);
     }},
};

// --- running a kind ---

void MakeFolders()
{
    std::filesystem::create_directories(std::filesystem::path(CharacterFolder()));
}

Bytes ReadAll(const std::wstring& path)
{
    const std::string bytes = test::ReadFileBytes(std::filesystem::path(path));
    return Bytes(bytes.begin(), bytes.end());
}

std::vector<Bytes> Seeds()
{
    MakeFolders();
    std::vector<Bytes> seeds;
    for (size_t kind = 0; kind < std::size(kFiles); ++kind) {
        const SettingsFile& file = kFiles[kind];
        for (int variant = 0; variant < 2; ++variant) {
            {
                cResist settings;
                EnterCharacter(settings);
                file.change(settings, variant);
                file.save(settings);
            }
            Bytes seed = ReadAll(file.path());
            if (seed.empty()) {
                fuzz::Fail("the settings object wrote no %s", file.name);
            }
            seed.insert(seed.begin(), static_cast<uint8_t>(kind));
            seeds.push_back(std::move(seed));
        }
    }
    return seeds;
}

bool Run(const Bytes& input)
{
    if (input.empty()) {
        return false;
    }
    const SettingsFile& file = kFiles[input[0] % std::size(kFiles)];
    const std::wstring path = file.path();
    WriteProgramFile(path, Bytes(input.begin() + 1, input.end()));
    bool taken = false;
    {
        cResist settings;
        taken = file.load(settings);
        file.save(settings);
    }
    const Bytes first = ReadAll(path);
    {
        cResist settings;
        file.load(settings);
        file.save(settings);
    }
    if (ReadAll(path) != first) {
        fuzz::KeepForInspection("saved", first);
        fuzz::KeepForInspection("saved-again", ReadAll(path));
        fuzz::Fail("%s: what was read and saved does not read and save back the same", file.name);
    }
    return taken;
}

// A chat layout nested far deeper than its reader takes (the parser once ran out of stack on it).
std::vector<Bytes> Regressions()
{
    size_t option = 0;
    while (kFiles[option].load != LoadOptionFile) {
        ++option;
    }
    std::string text = "<?xml version=\"1.0\" ?><OPTION_UI><CHAT>";
    for (int i = 0; i < 50000; ++i) {
        text += "<MAIN>";
    }
    Bytes input(text.begin(), text.end());
    input.insert(input.begin(), static_cast<uint8_t>(option));
    return {input};
}

} // namespace

fuzz::Target CharacterSettingsTarget()
{
    fuzz::Target target;
    target.name = "settings-account-files";
    target.what = "an account's and its characters' settings files (the first byte picks the file): read, used, "
                  "saved and read back";
    target.makeSeeds = Seeds;
    target.makeRegressions = Regressions;
    target.run = Run;
    return target;
}
