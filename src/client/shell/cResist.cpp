// The settings object, its global record and its flags. The account, server and character records are
// in cResist_character.cpp, the quick-slot sets in cResist_quickslot.cpp, the partner texts in
// cResist_talk.cpp, the paths in cResist_paths.cpp.
#include "client/shell/cResist.h"

#include "client/shell/IResistHost.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/cResolution.h"

#include "base/CsLogFile.h"
#include "net/ServerTime.h"

#include <cstring>

cResist* g_pResist = nullptr;

// Leaves the records zeroed or at their own initial values and reads no file; Init must follow
// before the global settings hold their defaults or the stored values.
cResist::cResist()
    : m_szAccountName{}, m_szServerName{}, m_szCharacterName{}, m_bCharacterLoaded(false),
      m_nKeyBindingVersion(kKeyBindingVersion), m_Global{}, m_AccountG{}, m_AccountS{}, m_AccountC{}, m_GameEvent{},
      m_CenterBar{}, m_MacroKey{}, m_PelkoTalk{}, m_nServerFlags(0), m_bPortalGate(1), m_bWorldReady(0),
      m_bHotKeyBlock(false), m_bPortalState(0)
{
    g_pResist = this;
}

cResist::~cResist()
{
    // Cleared only while it still points here, so destroying an older instance does not unregister
    // a newer one.
    if (g_pResist == this)
        g_pResist = nullptr;
}

void cResist::Init()
{
    // Drops the quick-slot sets held in memory without writing them.
    m_mapQuickSlot.clear();
    LoadGlobal();
}

void cResist::SetGlobalDefaults()
{
    int nDesktopWidth = 0;
    int nDesktopHeight = 0;
    GetDesktopSize(nDesktopWidth, nDesktopHeight);
    SetGlobalOptionDefaults(m_Global, nDesktopWidth, nDesktopHeight);
}

void cResist::ResetResolution()
{
    int nDesktopWidth = 0;
    int nDesktopHeight = 0;
    GetDesktopSize(nDesktopWidth, nDesktopHeight);
    // The full defaults go into a scratch record and only the two size fields are taken over, so
    // the other options keep the user's values.
    sGLOBAL_OPTION kDefaults;
    SetGlobalOptionDefaults(kDefaults, nDesktopWidth, nDesktopHeight);
    m_Global.nScreenWidth = kDefaults.nScreenWidth;
    m_Global.nScreenHeight = kDefaults.nScreenHeight;
}

bool cResist::ValidateResolution()
{
    // Without a mode list nothing can be checked: the answer is false and the record stays as it
    // was.
    if (g_pResolution == nullptr)
        return false;
    if (g_pResolution->FindMode(g_nScreenWidth, g_nScreenHeight) != nullptr)
        return true;
    int nDesktopWidth = 0;
    int nDesktopHeight = 0;
    GetDesktopSize(nDesktopWidth, nDesktopHeight);
    // For example, a window of 1366 x 768 that is not listed, on a listed 1920 x 1080 desktop,
    // puts 1920 x 1080 into the record.
    const sDISPLAY_MODE* pMode = g_pResolution->FindMode(nDesktopWidth, nDesktopHeight);
    if (pMode == nullptr)
        pMode = g_pResolution->GetMode(0);
    if (pMode != nullptr) {
        m_Global.nScreenWidth = pMode->Width;
        m_Global.nScreenHeight = pMode->Height;
    }
    // Still false after the record was corrected, because g_nScreenWidth and g_nScreenHeight keep
    // the unlisted size. The new size is only in memory until SaveGlobal.
    return false;
}

void cResist::LoadGlobal()
{
    SetGlobalDefaults();
    // The read writes into m_Global, so the defaults are handed over as a separate copy.
    const sGLOBAL_OPTION kDefaults = m_Global;
    ReadGlobalOptionFile(kGlobalOptionFileName, kDefaults, m_Global);
}

void cResist::SaveGlobal()
{
    // This and the next line change the live record, not a copy for the file, so the user id is
    // gone from memory as well after a save.
    m_Global.nCountryCode = 100;
    std::memset(m_Global.szUserId, 0, sizeof(m_Global.szUserId));
    // A read-only or full installation keeps the old file: the user's changes are lost, so say so.
    if (!WriteGlobalOptionFile(kGlobalOptionFileName, m_Global))
        WriteTextLog(g_pCriticalLog, L"Settings: %hs could not be written", kGlobalOptionFileName);
    // Runs even when the global file could not be written, so the character's files do not depend
    // on that result.
    SaveCharacter();
}

void cResist::SetInterfaceDefaults()
{
    sGLOBAL_OPTION kDefaults;
    // The desktop size can be 0 x 0 here, as the screen size is not among the fields copied below.
    SetGlobalOptionDefaults(kDefaults, 0, 0);
    sGLOBAL_OPTION& kGlobal = m_Global;

    // 208 to 218: names, gauges, balloons, simplified tamers and partners, the reserved byte.
    std::memcpy(&kGlobal.bNameSelf, &kDefaults.bNameSelf,
                offsetof(sGLOBAL_OPTION, nPad219) - offsetof(sGLOBAL_OPTION, bNameSelf));
    // Fields are copied by name from here on, so that options of other pages, such as sound and
    // screen size, are left alone. A new interface option needs its own line, unless it lies
    // within the block copied above.
    kGlobal.nCountryCode = kDefaults.nCountryCode;
    kGlobal.bRightHanded = kDefaults.bRightHanded;
    kGlobal.nTradeRequests = kDefaults.nTradeRequests;
    kGlobal.nPartyRequests = kDefaults.nPartyRequests;
    kGlobal.nPartnerEffects = kDefaults.nPartnerEffects;
    kGlobal.nEnemyCriticalEffect = kDefaults.nEnemyCriticalEffect;
    kGlobal.nHitEffects = kDefaults.nHitEffects;
    kGlobal.nBottomRightTooltip = kDefaults.nBottomRightTooltip;
    kGlobal.nBossNotice = kDefaults.nBossNotice;
    kGlobal.nSimplePersonalStores = kDefaults.nSimplePersonalStores;
    kGlobal.nReserved292 = kDefaults.nReserved292;
    kGlobal.nGuildInvitations = kDefaults.nGuildInvitations;
    kGlobal.nMoveTarget = kDefaults.nMoveTarget;
    kGlobal.nMoveByMouse = kDefaults.nMoveByMouse;
    kGlobal.nMoveByKeyboard = kDefaults.nMoveByKeyboard;

    // Only these three fields are reset; whatever else the centre bar's record holds stays.
    sCENTER_BAR kBarDefaults;
    kBarDefaults.SetDefaults();
    m_CenterBar.bShown = kBarDefaults.bShown;
    m_CenterBar.fAlpha = kBarDefaults.fAlpha;
    m_CenterBar.bExtraQuickSlot = kBarDefaults.bExtraQuickSlot;

    SetCharacterOptionDefaults();
    GetResistHost().ShowOwnTamerCostume();
}

// Resets the sound fields in memory only, and SaveGlobal stores them. As in SetInterfaceDefaults,
// the 0 x 0 desktop has no effect because no size is copied.
void cResist::SetSoundDefaults()
{
    sGLOBAL_OPTION kDefaults;
    SetGlobalOptionDefaults(kDefaults, 0, 0);
    m_Global.bMusic = kDefaults.bMusic;
    m_Global.fMusicVolume = kDefaults.fMusicVolume;
    m_Global.bAmbient = kDefaults.bAmbient;
    m_Global.fAmbientVolume = kDefaults.fAmbientVolume;
    m_Global.bEffect = kDefaults.bEffect;
    m_Global.fEffectVolume = kDefaults.fEffectVolume;
    m_Global.bVoice = kDefaults.bVoice;
    m_Global.n3DSound = kDefaults.n3DSound;
}

void cResist::SetHotKeyBlock(bool bBlock)
{
    // The flag changes before the host is called, so IsHotKeyBlocked already answers false during
    // the reset. The reset also runs when the block was not set.
    m_bHotKeyBlock = bBlock;
    if (!bBlock)
        GetResistHost().ResetKeyState();
}

void cResist::SetSecondPasswordSkipToday(bool bSkip)
{
    // A time is kept instead of a plain flag, so the stamp can be compared with the current day; 0
    // means no skip. The cast fits the time into the record's 32-bit field.
    m_Global.nSecondPasswordSkipTime = bSkip ? static_cast<uint32_t>(GetServerTime()) : 0;
}
