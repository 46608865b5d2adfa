// The account, server and character records of the settings object.
#include "client/shell/cResist.h"
#include "client/shell/IResistHost.h"

#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/eGameEvent.h"

#include "base/PathUtil.h"

#include <windows.h>

#include <string>

namespace {

constexpr wchar_t kAccountGFile[] = L"\\AccountG.arf";
constexpr wchar_t kAccountSFile[] = L"\\AccountS.arf";
constexpr wchar_t kAccountCFile[] = L"\\AccountC.arf";
constexpr wchar_t kMacroKeyFile[] = L"\\AccountMacroK.arf";
constexpr wchar_t kCenterBarFile[] = L"\\CenterBar.cs";
constexpr wchar_t kGameEventFile[] = L"\\GameEvent.arf";

// GetFileAttributesW also succeeds for a plain file, so the directory bit decides. The failure
// value has every bit set, the directory bit included, and so needs its own test first.
bool FolderExists(const std::wstring& kFolder)
{
    const DWORD dwAttributes = GetFileAttributesW(kFolder.c_str());
    return dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

} // namespace

void cResist::LoadAccount(const wchar_t* szUserID)
{
    CopyName(m_szAccountName, szUserID);
    // The defaults go in before the folder is known, so a name that gives no folder still leaves a
    // complete record with server 0.
    m_AccountG.SetDefaults();
    std::wstring kFolder;
    if (!GetAccountFolder(kFolder))
        return;
    ReadRecord(kFolder + kAccountGFile, m_AccountG);
    // A stored name always ends inside its field.
    m_AccountG.szServerName[sACCOUNT_G::kServerNameLength - 1] = L'\0';
}

void cResist::SaveAccount()
{
    std::wstring kFolder;
    if (GetAccountFolder(kFolder))
        WriteRecord(kFolder + kAccountGFile, m_AccountG);
}

void cResist::LoadServer(const wchar_t* szServerName)
{
    // AccountG is written on entering a server, so changes made to the account record until then
    // reach the disk. Its path needs only the account name, which this method leaves alone.
    SaveAccount();
    CopyName(m_szServerName, szServerName);
    m_AccountS.SetDefaults();
    std::wstring kFolder;
    if (GetServerFolder(kFolder))
        ReadRecord(kFolder + kAccountSFile, m_AccountS);
}

void cResist::SaveServer()
{
    std::wstring kFolder;
    if (GetServerFolder(kFolder))
        WriteRecord(kFolder + kAccountSFile, m_AccountS);
}

void cResist::LoadCharacter(const wchar_t* szCharacterName)
{
    // The server record is written on entering a character, in the same way as LoadServer writes
    // the account record.
    SaveServer();
    m_bCharacterLoaded = true;
    // The name must be in place before LoadGameEvents, which takes its folder from
    // m_szCharacterName and not from a parameter.
    CopyName(m_szCharacterName, szCharacterName);

    LoadGameEvents();

    std::wstring kFolder;
    const bool bFolder = GetCharacterFolder(m_szCharacterName, kFolder);
    SetCharacterOptionDefaults();
    if (bFolder)
        ReadRecord(kFolder + kAccountCFile, m_AccountC);

    // A stored binding file counts only with the key-binding version this program holds.
    m_MacroKey.header = {m_nKeyBindingVersion, sMACRO_KEY::kDataSize};
    m_MacroKey.SetDefaults();
    if (bFolder)
        ReadRecord(kFolder + kMacroKeyFile, m_MacroKey);
    // bPressed is part of the stored image, so a file could bring back a key as held down. It is
    // cleared after the read and before the host receives the bindings.
    for (sMACRO_KEY::sBINDING& kBinding : m_MacroKey.aBinding)
        kBinding.bPressed = 0;
    GetResistHost().KeyBindingsLoaded(&m_MacroKey);

    LoadCenterBar(m_szCharacterName);
}

// Writes once for each load: the flag is cleared at the start, so a second call does nothing until
// LoadCharacter sets it again. Game events are not included; they reach the disk only through
// SaveGameEvents.
void cResist::SaveCharacter()
{
    if (!m_bCharacterLoaded)
        return;
    m_bCharacterLoaded = false;

    std::wstring kFolder;
    if (GetCharacterFolder(m_szCharacterName, kFolder)) {
        WriteRecord(kFolder + kAccountCFile, m_AccountC);
        // The pressed flags are cleared in a copy, so saving does not release keys that are held
        // in the live bindings.
        sMACRO_KEY kBindings = m_MacroKey;
        for (sMACRO_KEY::sBINDING& kBinding : kBindings.aBinding)
            kBinding.bPressed = 0;
        WriteRecord(kFolder + kMacroKeyFile, kBindings);
    }
    SaveCenterBar();
    SaveQuickSlots();
}

void cResist::SetCharacterOptionDefaults()
{
    m_AccountC.SetDefaults();
}

// Takes the folder from the given name, whereas SaveCenterBar writes to the folder of
// m_szCharacterName. A bar loaded under another name is therefore saved to the current character.
void cResist::LoadCenterBar(const wchar_t* szCharacterName)
{
    SetCenterBarDefaults();
    std::wstring kFolder;
    if (GetCharacterFolder(szCharacterName, kFolder))
        ReadRecord(kFolder + kCenterBarFile, m_CenterBar);
}

void cResist::SaveCenterBar()
{
    std::wstring kFolder;
    if (GetCharacterFolder(m_szCharacterName, kFolder))
        WriteRecord(kFolder + kCenterBarFile, m_CenterBar);
}

void cResist::SetCenterBarDefaults()
{
    m_CenterBar.SetDefaults();
}

void cResist::SetExtraQuickSlot(bool bShown)
{
    m_CenterBar.bExtraQuickSlot = bShown ? 1 : 0;
    // The event carries the address of the stored byte, so the new value must be set before it
    // fires. The file changes only with SaveCenterBar.
    FireGameEvent(GE_EXTRA_QUICKSLOT_CHANGED, &m_CenterBar.bExtraQuickSlot);
}

void cResist::LoadGameEvents()
{
    m_GameEvent.SetDefaults();
    std::wstring kFolder;
    if (GetCharacterFolder(m_szCharacterName, kFolder))
        ReadRecord(kFolder + kGameEventFile, m_GameEvent);
}

void cResist::SaveGameEvents()
{
    std::wstring kFolder;
    if (GetCharacterFolder(m_szCharacterName, kFolder))
        WriteRecord(kFolder + kGameEventFile, m_GameEvent);
}

void cResist::MarkGameEventDone(int nEventID)
{
    m_GameEvent.MarkDone(nEventID);
}

bool cResist::IsGameEventDone(int nEventID) const
{
    return m_GameEvent.IsDone(nEventID);
}

void cResist::DeleteCharacterSettings(const wchar_t* szCharacterName)
{
    // Whichever character is deleted, SaveCharacter writes nothing after this until the next
    // LoadCharacter.
    m_bCharacterLoaded = false;
    // This save has to come before the deletion, because it writes every set in the map and would
    // otherwise create the deleted folder again.
    if (!m_mapQuickSlot.empty())
        SaveQuickSlots();

    std::wstring kFolder;
    if (!GetCharacterFolder(szCharacterName, kFolder))
        return;
    // The deletion is recursive, so the path must be an existing directory and lie inside the user
    // data folder.
    if (FolderExists(kFolder) && IsPathInsideFolderW(kFolder.c_str(), kUserDataFolder))
        DeleteDirectoryTreeW(kFolder.c_str());

    // The deleted character's sets would bring its folder back with the next save.
    const std::wstring kPrefix = GetQuickSlotPrefix(szCharacterName);
    // The prefix ends with a backslash, so hash 12 does not match the keys of hash 123. erase
    // returns the following element, which keeps the iterator valid while entries are removed.
    for (auto it = m_mapQuickSlot.begin(); it != m_mapQuickSlot.end();)
        it = it->first.compare(0, kPrefix.size(), kPrefix) == 0 ? m_mapQuickSlot.erase(it) : std::next(it);
}
