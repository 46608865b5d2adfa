#pragma once
// The user's settings, kept in memory while the client runs and stored as fixed binary records under
// "UserData\" (the global record's layout is shared with the launcher: src/shared/GlobalSettingsFile.h;
// the others are in cResist_records.h and sMACRO_KEY.h). The rest of the client reads and changes the
// record fields directly and asks this object to load and save them at fixed moments:
//
//     "UserData\Global.grf"                                  global options          LoadGlobal/SaveGlobal
//     "UserData\<account>\AccountG.arf"                      server entered last     LoadAccount/SaveAccount
//     "UserData\<account>\<server>\AccountS.arf"             character chosen last   LoadServer/SaveServer
//     "UserData\<account>\<server>\<hash>\AccountC.arf"      character options       LoadCharacter/SaveCharacter
//     "...\<hash>\AccountMacroK.arf", "...\CenterBar.cs"     key bindings, centre bar
//     "...\<hash>\GameEvent.arf"                             one-time events done    Load/SaveGameEvents
//     "...\<hash>\<owner hash>.qs"                           quick-slot sets         Get/Set/SaveQuickSlots
//     "UserData\<account>\DT_<model key>.arf"                partner speech texts    LoadTalk/SaveTalk
//
// <hash> is the decimal PackPathHashW of the character name. A missing, unreadable or foreign file
// gives the defaults, silently; a file that cannot be written is skipped, silently.
//
// The account name (a user id), the server name (from the server list) and a model key (from the
// tables) come from outside, so each becomes part of a path only when it is a plain name
// (IsPlainFileNameW): otherwise the files that would need it are neither read nor written, and the
// records keep their defaults in memory.
//
// One instance (g_pResist), created by start-up once the archives are open. Main thread only; no lock.

#include "client/shell/cResist_records.h"
#include "client/shell/sMACRO_KEY.h"

#include "shared/GlobalSettingsFile.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

class cResist
{
public:
    // One quick-slot set of an owner (the tamer, a partner, or the tamer's extra bar): 20 pages, the
    // whole image of its file (1,368 bytes). A partner's page is its current evolution slot.
    struct sCHAR_QUICKSLOT
    {
        static constexpr uint32_t kVersion = 260;
        static constexpr uint32_t kDataSize = 1360;
        static constexpr int kPageCount = 20;

        sRESIST_HEADER header;
        sQUICKSLOT aPage[kPageCount]; // 8 + 68 n
    };

    static constexpr uint32_t kKeyBindingVersion = 261;
    static constexpr int kNameLength = 64;                    // 63 units and the ending 0
    static constexpr wchar_t kUserDataFolder[] = L"UserData"; // below the program's folder

    cResist();  // empty names, flags clear; sets g_pResist
    ~cResist(); // clears g_pResist; writes nothing (the quick-slot sets are freed unsaved)

    cResist(const cResist&) = delete;
    cResist& operator=(const cResist&) = delete;

    // Reads the global settings (LoadGlobal). Called once by start-up.
    void Init();

    // --- the global settings, "UserData\Global.grf" ---
    // The defaults, then the file over them when its version is this record's.
    void LoadGlobal();
    // Writes the record with the table country code 100 and an empty remembered user id (what the
    // client always stores), creating the folder (a file that cannot be written is logged in the
    // critical log); then SaveCharacter.
    void SaveGlobal();
    // The game's defaults, with the desktop's size.
    void SetGlobalDefaults();
    // The interface page's defaults (names, balloons, simplified display, requests, effects, tooltips,
    // movement), besides: the centre bar hidden at alpha 0.5 without the extra bar, the character
    // options' defaults, and the own tamer's costume shown (IResistHost).
    void SetInterfaceDefaults();
    // The sound page's defaults: music, ambient and effect sound with their volumes, voice and 3D sound.
    void SetSoundDefaults();
    // The stored screen size back to its default: the desktop's when it is at least 1024 wide, else
    // 1024 x 768.
    void ResetResolution();
    // True when the display-mode list (g_pResolution) holds the size the window was created with
    // (g_nScreenWidth x g_nScreenHeight). Otherwise the record gets the desktop's size when the list
    // holds it, else the list's first mode (nothing without one), and the answer is false.
    bool ValidateResolution();

    // --- the account and the server ---
    // Takes the user id as the account name (63 units at most), then reads AccountG over its defaults.
    void LoadAccount(const wchar_t* szUserID);
    void SaveAccount();
    // Saves AccountG, takes the server name (63 units at most), then reads AccountS over its defaults.
    void LoadServer(const wchar_t* szServerName);
    void SaveServer();

    // --- the character ---
    // Saves AccountS, marks the character loaded, takes its name, then reads its game events, options,
    // key bindings (handed to the key-binding manager) and centre bar over their defaults.
    void LoadCharacter(const wchar_t* szCharacterName);
    // Only while a character is loaded: clears the mark, writes options, key bindings and centre bar,
    // then the quick-slot sets (SaveQuickSlots).
    void SaveCharacter();
    void SetCharacterOptionDefaults();
    void LoadCenterBar(const wchar_t* szCharacterName);
    void SaveCenterBar();
    void SetCenterBarDefaults();
    // Stores the extra quick-slot bar's flag and fires GE_EXTRA_QUICKSLOT_CHANGED with a pointer to it.
    void SetExtraQuickSlot(bool bShown);
    void LoadGameEvents();
    void SaveGameEvents();
    // The caller then writes the file (SaveGameEvents). Ids outside 1 to 1000 are neither set nor done.
    void MarkGameEventDone(int nEventID);
    bool IsGameEventDone(int nEventID) const;
    // Clears the loaded mark, writes the quick-slot sets, then deletes the character's folder with all
    // it holds; the quick-slot sets kept for that character are dropped, so no later save brings the
    // folder back. The folder is deleted only when it lies inside "UserData".
    void DeleteCharacterSettings(const wchar_t* szCharacterName);

    // --- the quick-slot sets of the loaded character, kept once read ---
    // The set of an owner: from memory, else read from its file; null without a file of this version.
    sCHAR_QUICKSLOT* GetQuickSlots(const wchar_t* szOwnerName);
    // Keeps the set as the owner's (replacing one kept before) and returns it.
    sCHAR_QUICKSLOT* SetQuickSlots(const wchar_t* szOwnerName, std::unique_ptr<sCHAR_QUICKSLOT> pRecord);
    // Writes every set kept, creating the loaded character's folder.
    void SaveQuickSlots();
    // Header, every slot empty, no page in use.
    static void SetQuickSlotDefaults(sCHAR_QUICKSLOT& kRecord);

    // --- the partner's speech texts ---
    // A creature's model key: its narrow name in the creature table (which also names its model and voice
    // files) as UTF-16; empty when the table has no such creature.
    static std::wstring GetTalkModelKey(int32_t nCreatureID);
    // Reads "UserData\<account>\DT_<model key>.arf" over the defaults (ReadTalk into the partner's record).
    void LoadTalk(const wchar_t* szModelKey);
    // The same reader for any record (the speech editor's own copy): the defaults, then the file over them
    // when it has this record's version.
    void ReadTalk(const wchar_t* szModelKey, sPELKO_TALK& kRecord) const;
    // Writes a record (the speech editor's own copy) to the model key's file; true only when the whole
    // file was written.
    bool SaveTalk(const wchar_t* szModelKey, const sPELKO_TALK& kRecord);
    void SetTalkDefaults();
    bool SetTalkEntry(int32_t nTalkID, const wchar_t* szText, int32_t nChance); // sPELKO_TALK::SetEntry
    const sPELKO_TALK::sENTRY* FindTalkEntry(int32_t nTalkID) const;            // sPELKO_TALK::FindEntry
    // Copies the installation's default texts ("Data\NP\DefaultTalk\DT_<key>.arf") of every creature
    // of the evolution lines 31001, 31003 and 31002 into the account's folder; an existing file is
    // never overwritten. Needs the evolution and creature tables.
    void CopyDefaultTalkFiles();

    // --- flags ---
    // While set, the hot-key handling ignores keys; clearing it also resets the key state (IResistHost).
    void SetHotKeyBlock(bool bBlock);
    bool IsHotKeyBlocked() const { return m_bHotKeyBlock; }
    // The second-password prompt is skipped for today: the stamp is the server time, else 0.
    void SetSecondPasswordSkipToday(bool bSkip);

    wchar_t m_szAccountName[kNameLength];
    wchar_t m_szServerName[kNameLength];
    wchar_t m_szCharacterName[kNameLength];
    bool m_bCharacterLoaded;
    uint32_t m_nKeyBindingVersion;

    sGLOBAL_OPTION m_Global;
    sACCOUNT_G m_AccountG;
    sACCOUNT_S m_AccountS;
    sACCOUNT_C m_AccountC;
    sGAME_EVENT m_GameEvent;
    sCENTER_BAR m_CenterBar;
    sMACRO_KEY m_MacroKey;
    sPELKO_TALK m_PelkoTalk;

    uint8_t m_nServerFlags; // set and read by game-server handlers; not stored

    // --- the portal state of the running game (never stored) ---
    // A portal request leaves only while the gate is set (1 at start); the request clears it, the
    // portal answers set it again.
    uint8_t m_bPortalGate;
    // Set while the world is loaded and playable: when a map has finished loading and by the death box;
    // cleared when a portal move starts. Requests that need a live world test it.
    uint8_t m_bWorldReady;
    // A portal move is under way (set by the portal request, cleared by its answers).
    void SetPortalState(bool bMoving) { m_bPortalState = bMoving ? 1 : 0; }
    bool IsPortalState() const { return m_bPortalState != 0; }
    bool m_bHotKeyBlock;

    // The folders of the current names, "UserData\<account>[\<server>[\<hash of the character>]]";
    // false when a name needed is not a plain name (the path is then not to be used).
    bool GetAccountFolder(std::wstring& kFolder) const;
    bool GetServerFolder(std::wstring& kFolder) const;
    bool GetCharacterFolder(const wchar_t* szCharacterName, std::wstring& kFolder) const;

private:
    // Reads a record's file over the record (which holds its defaults); writes a record whole.
    template <class T> static void ReadRecord(const std::wstring& kPath, T& kRecord)
    {
        const T kDefaults = kRecord;
        ReadSettingsFile(kPath.c_str(), &kDefaults, &kRecord, sizeof(kRecord));
    }
    template <class T> static bool WriteRecord(const std::wstring& kPath, const T& kRecord)
    {
        return WriteSettingsFile(kPath.c_str(), &kRecord, sizeof(kRecord));
    }
    // Copies a name, cut to 63 units; null gives the empty name.
    static void CopyName(wchar_t (&szTarget)[kNameLength], const wchar_t* szName);

    // The quick-slot keys of a character begin "<account>\<server>\<character hash>\"; the key of an
    // owner of the loaded character adds "<owner hash>.qs".
    std::wstring GetQuickSlotPrefix(const wchar_t* szCharacterName) const;
    std::wstring GetQuickSlotKey(const wchar_t* szOwnerName) const;

    // Owner key to set. A key whose account or server part is not a plain name is never written.
    std::map<std::wstring, std::unique_ptr<sCHAR_QUICKSLOT>> m_mapQuickSlot;
    uint8_t m_bPortalState;
};
static_assert(sizeof(cResist::sCHAR_QUICKSLOT) == sizeof(sRESIST_HEADER) + cResist::sCHAR_QUICKSLOT::kDataSize);
static_assert(offsetof(cResist::sCHAR_QUICKSLOT, aPage) == 8);

extern cResist* g_pResist;
