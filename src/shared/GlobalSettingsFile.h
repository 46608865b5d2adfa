#pragma once
// "UserData\Global.grf": the global settings of the installation (display, sound, graphics, interface).
// The game client keeps the record in memory while it runs and writes it at fixed moments; the launcher's
// option dialog rewrites it before the game starts. Both read and write it only through this file.
//
// Common form of the settings files: an 8-byte header {u32 version, u32 size of the data that follows},
// then the data. Little-endian, IEEE floats, UTF-16 texts padded with zeros; a "b" field is one byte
// 0 or 1. Offsets in the comments count from the start of the file.

#include <cstddef>
#include <cstdint>

struct sRESIST_HEADER
{
    uint32_t nVersion;
    uint32_t nSize; // bytes of data after the header
};
static_assert(sizeof(sRESIST_HEADER) == 8);

// The whole file, header included (316 bytes).
struct sGLOBAL_OPTION
{
    static constexpr uint32_t kVersion = 269;
    static constexpr uint32_t kDataSize = 308;
    static constexpr int kUserIdLength = 64;

    sRESIST_HEADER header;
    int32_t nWindowX;    // 8: windowed-mode position
    int32_t nWindowY;    // 12
    uint8_t bFullScreen; // 16: 0 window
    uint8_t bMusic;      // 17: background music on
    uint8_t aPad18[2];
    float fMusicVolume; // 20: 0.0 to 1.0
    uint8_t bAmbient;   // 24: ambient ("game") sound on
    uint8_t aPad25[3];
    float fAmbientVolume; // 28
    uint8_t bEffect;      // 32: effect sound on
    uint8_t aPad33[3];
    float fEffectVolume;     // 36
    uint8_t bRememberUserId; // 40: when 0 the launcher clears szUserId on save
    uint8_t nPad41;
    wchar_t szUserId[kUserIdLength]; // 42: the client always saves it empty
    uint8_t aPad170[2];
    uint32_t nScreenWidth;   // 172
    uint32_t nScreenHeight;  // 176
    uint32_t nTextureDetail; // 180: 2 highest, 4 high, 5 middle, 3 middle-low, 1 low
    uint32_t nShadow;        // 184: 0 off, 1 on
    uint32_t nAntiAlias;     // 188: 0 off, 0x10000 / 0x30000 / 0x50000 / 0x70000 for 2 / 4 / 6 / 8 steps
    uint8_t bCartoon;        // 192
    uint8_t bVSync;          // 193
    uint8_t bGrass;          // 194
    uint8_t nPad195;
    uint32_t nReserved196;
    float fViewDistance;         // 200: background view distance factor, 0.7 to 1.0
    int32_t nGraphicPreset;      // 204: 0 low, 1 general, 2 advanced, -1 custom
    uint8_t bNameSelf;           // 208: names above the own character,
    uint8_t bNameOtherPlayers;   // 209  other players,
    uint8_t bNameMonsters;       // 210  monsters,
    uint8_t bNameNpcs;           // 211  NPCs
    uint8_t bGauges;             // 212
    uint8_t bChatBalloon;        // 213: speech balloons of normal chat,
    uint8_t bPartnerHelpBalloon; // 214  of partner help,
    uint8_t bPartnerTalkBalloon; // 215  of partner speech
    uint8_t bSimpleTamers;       // 216: simplified display of other tamers,
    uint8_t bSimplePartners;     // 217  of other partners
    uint8_t nReserved218;
    uint8_t nPad219;
    uint32_t nCountryCode; // 220: table country code; the client saves 100
    uint8_t bRightHanded;  // 224: mouse handedness, 1 right hand
    uint8_t bVoice;        // 225
    uint8_t aPad226[2];
    uint8_t bShaderEffects; // 228
    uint8_t aPad229[3];
    uint32_t nTradeRequests;       // 232: 0 refused automatically, 1 allowed
    uint32_t nPartyRequests;       // 236: the same
    uint32_t nPartnerEffects;      // 240: 0 hide all, 1 hide attribute effects, 2 show all
    uint32_t nLoginCheckBox;       // 244
    uint32_t nEnemyCriticalEffect; // 248
    uint32_t nWeather;             // 252: 0 low, 1 middle, 2 high, 3 off
    uint32_t nCustomBrightness;    // 256: brightness enabled
    float fBrightness;             // 260: 0.0 to 2.0
    uint32_t nHitEffects;          // 264: as nPartnerEffects
    uint32_t nBottomRightTooltip;  // 268
    uint32_t nBossNotice;          // 272
    uint32_t nReserved276;
    uint32_t nBlur;                 // 280
    uint32_t nSimplePersonalStores; // 284
    uint32_t n3DSound;              // 288
    uint32_t nReserved292;
    uint32_t nGuildInvitations;       // 296: 0 refused automatically, 1 allowed
    uint32_t nMoveTarget;             // 300: click-to-move target, 0 tamer, 1 partner
    uint32_t nMoveByMouse;            // 304
    uint32_t nMoveByKeyboard;         // 308
    uint32_t nSecondPasswordSkipTime; // 312: server time in seconds since 1970, 0 none
};
static_assert(sizeof(wchar_t) == 2, "texts of the settings files are UTF-16");
static_assert(sizeof(sGLOBAL_OPTION) == sizeof(sRESIST_HEADER) + sGLOBAL_OPTION::kDataSize);
static_assert(offsetof(sGLOBAL_OPTION, nWindowX) == 8);
static_assert(offsetof(sGLOBAL_OPTION, bFullScreen) == 16);
static_assert(offsetof(sGLOBAL_OPTION, fMusicVolume) == 20);
static_assert(offsetof(sGLOBAL_OPTION, bAmbient) == 24);
static_assert(offsetof(sGLOBAL_OPTION, fAmbientVolume) == 28);
static_assert(offsetof(sGLOBAL_OPTION, bEffect) == 32);
static_assert(offsetof(sGLOBAL_OPTION, fEffectVolume) == 36);
static_assert(offsetof(sGLOBAL_OPTION, bRememberUserId) == 40);
static_assert(offsetof(sGLOBAL_OPTION, szUserId) == 42);
static_assert(offsetof(sGLOBAL_OPTION, nScreenWidth) == 172);
static_assert(offsetof(sGLOBAL_OPTION, nScreenHeight) == 176);
static_assert(offsetof(sGLOBAL_OPTION, nTextureDetail) == 180);
static_assert(offsetof(sGLOBAL_OPTION, nShadow) == 184);
static_assert(offsetof(sGLOBAL_OPTION, nAntiAlias) == 188);
static_assert(offsetof(sGLOBAL_OPTION, bCartoon) == 192);
static_assert(offsetof(sGLOBAL_OPTION, bGrass) == 194);
static_assert(offsetof(sGLOBAL_OPTION, fViewDistance) == 200);
static_assert(offsetof(sGLOBAL_OPTION, nGraphicPreset) == 204);
static_assert(offsetof(sGLOBAL_OPTION, bNameSelf) == 208);
static_assert(offsetof(sGLOBAL_OPTION, bSimplePartners) == 217);
static_assert(offsetof(sGLOBAL_OPTION, nCountryCode) == 220);
static_assert(offsetof(sGLOBAL_OPTION, bRightHanded) == 224);
static_assert(offsetof(sGLOBAL_OPTION, bVoice) == 225);
static_assert(offsetof(sGLOBAL_OPTION, bShaderEffects) == 228);
static_assert(offsetof(sGLOBAL_OPTION, nTradeRequests) == 232);
static_assert(offsetof(sGLOBAL_OPTION, nPartnerEffects) == 240);
static_assert(offsetof(sGLOBAL_OPTION, nWeather) == 252);
static_assert(offsetof(sGLOBAL_OPTION, nCustomBrightness) == 256);
static_assert(offsetof(sGLOBAL_OPTION, fBrightness) == 260);
static_assert(offsetof(sGLOBAL_OPTION, nHitEffects) == 264);
static_assert(offsetof(sGLOBAL_OPTION, nBlur) == 280);
static_assert(offsetof(sGLOBAL_OPTION, n3DSound) == 288);
static_assert(offsetof(sGLOBAL_OPTION, nGuildInvitations) == 296);
static_assert(offsetof(sGLOBAL_OPTION, nMoveByMouse) == 304);
static_assert(offsetof(sGLOBAL_OPTION, nSecondPasswordSkipTime) == 312);

// The file's path relative to the program's folder.
inline constexpr char kGlobalOptionFileName[] = "UserData\\Global.grf";

// The game's defaults. The screen size is the desktop's when the desktop is at least 1024 pixels wide,
// else 1024 x 768. (The launcher then writes 0 to nMoveByMouse: its own default.)
void SetGlobalOptionDefaults(sGLOBAL_OPTION& option, int desktopWidth, int desktopHeight);
// Size of the primary display's desktop in pixels.
void GetDesktopSize(int& width, int& height);

// What reading a settings file found.
enum eSETTINGS_READ {
    SETTINGS_READ_MISSING, // no file, or it could not be opened: the defaults stand
    SETTINGS_READ_FOREIGN, // another version (or not even a header): the defaults stand
    SETTINGS_READ_OK,      // the stored data was read over the defaults
};

// Reads a settings file of the common form into `record` (header and data, `recordSize` bytes in all),
// which starts as a copy of `defaults`. With the record's version, the stored size's worth of data is
// read, at most the record's own; a shorter size or file leaves the rest at the defaults, and the
// header keeps the record's own size. Narrow paths are in the active code page (949); the wide form
// serves paths made of names that code page may not hold.
eSETTINGS_READ ReadSettingsFile(const char* path, const void* defaults, void* record, size_t recordSize);
eSETTINGS_READ ReadSettingsFile(const wchar_t* path, const void* defaults, void* record, size_t recordSize);
// Writes the record whole (header and data), creating the missing folders of the path. The bytes go to
// a temporary file beside the target, which then replaces the target: a write that fails anywhere
// leaves the old file as it was. False when the file could not be written.
bool WriteSettingsFile(const char* path, const void* record, size_t recordSize);
bool WriteSettingsFile(const wchar_t* path, const void* record, size_t recordSize);

// The same for the global settings file.
eSETTINGS_READ ReadGlobalOptionFile(const char* path, const sGLOBAL_OPTION& defaults, sGLOBAL_OPTION& option);
bool WriteGlobalOptionFile(const char* path, const sGLOBAL_OPTION& option);
