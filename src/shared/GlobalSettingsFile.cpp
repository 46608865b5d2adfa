/*
 * Reads and writes fixed-size settings records that begin with a version and size header, and
 * fills in the defaults of the global record. The general functions know only the header and a
 * byte count; the global-option functions at the end pass them sGLOBAL_OPTION and its size.
 * Narrow-path overloads widen the path and hand over to the wide ones, which do the file work.
 * Defaults must be prepared before a read, since the result starts as a copy of them.
 */
#include "shared/GlobalSettingsFile.h"

#include "base/PathUtil.h"

#include <windows.h>

#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace {

// Reads up to `size` bytes; the count actually read (a short file gives fewer).
size_t ReadUpTo(HANDLE file, void* buffer, size_t size)
{
    auto* bytes = static_cast<unsigned char*>(buffer);
    size_t total = 0;
    while (total < size) {
        DWORD read = 0;
        // At the end of the file ReadFile succeeds with 0 bytes, so the zero count has to end the
        // loop as well.
        if (!ReadFile(file, bytes + total, static_cast<DWORD>(size - total), &read, nullptr) || read == 0)
            break;
        total += read;
    }
    return total;
}

bool WriteAll(HANDLE file, const void* data, size_t size)
{
    DWORD written = 0;
    return WriteFile(file, data, static_cast<DWORD>(size), &written, nullptr) && written == size;
}

} // namespace

void SetGlobalOptionDefaults(sGLOBAL_OPTION& option, int desktopWidth, int desktopHeight)
{
    // Clears the padding and reserved fields too, since the record is written to disk byte for
    // byte; whatever is not set below stays 0.
    std::memset(&option, 0, sizeof(option));
    option.header = {sGLOBAL_OPTION::kVersion, sGLOBAL_OPTION::kDataSize};

    option.bFullScreen = 1;
    option.bMusic = 1;
    option.fMusicVolume = 0.7f;
    option.bAmbient = 1;
    option.fAmbientVolume = 1.0f;
    option.bEffect = 1;
    option.fEffectVolume = 1.0f;
    option.bRememberUserId = 1;

    // The width decides for both sides: 800 x 1200 becomes 1024 x 768, while 1920 x 1080 is kept.
    const bool wideDesktop = desktopWidth >= 1024;
    option.nScreenWidth = wideDesktop ? static_cast<uint32_t>(desktopWidth) : 1024;
    option.nScreenHeight = wideDesktop && desktopHeight > 0 ? static_cast<uint32_t>(desktopHeight) : 768;

    option.nTextureDetail = 2;
    option.nShadow = 1;
    option.nAntiAlias = 0x10000;
    option.bCartoon = 1;
    option.bVSync = 1;
    option.bGrass = 1;
    option.fViewDistance = 1.0f;
    option.nGraphicPreset = -1;

    option.bNameSelf = option.bNameOtherPlayers = option.bNameMonsters = option.bNameNpcs = 1;
    option.bGauges = 1;
    option.bChatBalloon = option.bPartnerHelpBalloon = option.bPartnerTalkBalloon = 1;
    option.nCountryCode = 100;
    option.bRightHanded = 1;
    option.bVoice = 1;
    option.bShaderEffects = 1;

    option.nTradeRequests = 1;
    option.nPartyRequests = 1;
    option.nPartnerEffects = 1;
    option.nEnemyCriticalEffect = 1;
    option.nWeather = 1;
    option.fBrightness = 1.0f;
    option.nHitEffects = 2;
    option.nBottomRightTooltip = 1;
    option.nBossNotice = 1;
    option.nReserved292 = 1;
    option.nGuildInvitations = 1;
    option.nMoveByMouse = 1;
    option.nMoveByKeyboard = 1;
}

void GetDesktopSize(int& width, int& height)
{
    width = GetSystemMetrics(SM_CXSCREEN);
    height = GetSystemMetrics(SM_CYSCREEN);
}

eSETTINGS_READ ReadSettingsFile(const char* path, const void* defaults, void* record, size_t recordSize)
{
    const std::wstring wide = WidenAcp(path);
    // A null path is passed on as null, so the wide overload still fills the record with the
    // defaults and reports it missing.
    return ReadSettingsFile(path != nullptr ? wide.c_str() : nullptr, defaults, record, recordSize);
}

eSETTINGS_READ ReadSettingsFile(const wchar_t* path, const void* defaults, void* record, size_t recordSize)
{
    // Comes before any check, so that every outcome leaves a usable record; memmove also allows
    // record and defaults to be the same buffer.
    std::memmove(record, defaults, recordSize);
    if (path == nullptr || recordSize < sizeof(sRESIST_HEADER))
        return SETTINGS_READ_MISSING;
    const HANDLE file =
        CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return SETTINGS_READ_MISSING;

    sRESIST_HEADER own;
    std::memcpy(&own, defaults, sizeof(own));
    sRESIST_HEADER stored{};
    eSETTINGS_READ result = SETTINGS_READ_FOREIGN;
    if (ReadUpTo(file, &stored, sizeof(stored)) == sizeof(stored) && stored.nVersion == own.nVersion) {
        const size_t dataSize = recordSize - sizeof(sRESIST_HEADER);
        // For the global record's 308 data bytes, a stored size of 300 reads 300 and leaves the
        // last 8 at their defaults; a stored size of 400 reads only 308.
        const size_t wanted = stored.nSize < dataSize ? stored.nSize : dataSize;
        // The count is not checked: a file that ends early fills what it can and still gives
        // SETTINGS_READ_OK.
        ReadUpTo(file, static_cast<unsigned char*>(record) + sizeof(sRESIST_HEADER), wanted);
        result = SETTINGS_READ_OK;
    }
    CloseHandle(file);
    // The header always describes the record as this program knows it.
    std::memcpy(record, &own, sizeof(own));
    return result;
}

bool WriteSettingsFile(const char* path, const void* record, size_t recordSize)
{
    if (path == nullptr)
        return false;
    const std::wstring wide = WidenAcp(path);
    return WriteSettingsFile(wide.c_str(), record, recordSize);
}

bool WriteSettingsFile(const wchar_t* path, const void* record, size_t recordSize)
{
    if (path == nullptr || *path == L'\0')
        return false;
    std::vector<wchar_t> folder(std::wcslen(path) + 3);
    GetParentPathW(folder.data(), folder.size(), path, false);
    CreateDirectoryTreeW(folder.data());

    // Same folder as the target, so the final move is a rename and not a copy between volumes.
    const std::wstring temporary = std::wstring(path) + L".tmp";
    const HANDLE file =
        CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    // The data is flushed before the rename, so the target's name is not given to contents that
    // have yet to reach the disk.
    const bool written = WriteAll(file, record, recordSize) && FlushFileBuffers(file);
    // The file was opened without sharing, so it must be closed before it can be moved or deleted.
    CloseHandle(file);
    if (!written || !MoveFileExW(temporary.c_str(), path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileW(temporary.c_str());
        return false;
    }
    return true;
}

eSETTINGS_READ ReadGlobalOptionFile(const char* path, const sGLOBAL_OPTION& defaults, sGLOBAL_OPTION& option)
{
    return ReadSettingsFile(path, &defaults, &option, sizeof(option));
}

// The header is written as it stands in option, so it must already hold the version and size, as
// SetGlobalOptionDefaults sets them.
bool WriteGlobalOptionFile(const char* path, const sGLOBAL_OPTION& option)
{
    return WriteSettingsFile(path, &option, sizeof(option));
}
