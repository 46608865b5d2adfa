#pragma once
// The user's settings, kept in memory while the client runs and stored as fixed binary records under
// "UserData\" (the record layouts are shared with the launcher: src/shared/GlobalSettingsFile.h).
// The rest of the client reads and changes the record fields directly and asks this object to load and
// save them at fixed moments.
//
// One instance (g_pResist), created by start-up once the archives are open. Main thread only; no lock.

#include "shared/GlobalSettingsFile.h"

#include <cstdint>

class cResist
{
public:
    static constexpr uint32_t kKeyBindingVersion = 261;
    static constexpr int kNameLength = 64;

    cResist();  // empty names, flags clear; sets g_pResist
    ~cResist(); // clears g_pResist; writes nothing

    cResist(const cResist&) = delete;
    cResist& operator=(const cResist&) = delete;

    // Reads the global settings (LoadGlobal). Called once by start-up.
    void Init();

    // --- the global settings, "UserData\Global.grf" ---
    // The defaults, then the file over them when its version is this record's; a missing, unreadable
    // or foreign file leaves the defaults, silently.
    void LoadGlobal();
    // Writes the record with the table country code 100 and an empty remembered user id (what the
    // client always stores), creating the folder. A file that cannot be written is skipped silently.
    void SaveGlobal();
    // The game's defaults, with the desktop's size.
    void SetGlobalDefaults();

    wchar_t m_szAccountName[kNameLength];
    wchar_t m_szServerName[kNameLength];
    wchar_t m_szCharacterName[kNameLength];
    bool m_bCharacterLoaded;
    uint32_t m_nKeyBindingVersion;

    sGLOBAL_OPTION m_Global;
};

extern cResist* g_pResist;
