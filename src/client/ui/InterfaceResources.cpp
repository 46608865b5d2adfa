/*
 * Keeps the interface folder and the table of interface sounds, and builds file paths under a
 * length limit. A sound index is turned into a file name by GetInterfaceSoundFile, then handed to
 * the installed UI host for playing. InitInterfaceResources has to run before sounds can be played
 * by index, because the table holds null entries until then.
 */
#include "client/ui/InterfaceResources.h"

#include "client/ui/IUiHost.h"
#include "client/ui/cButton.h"
#include "client/ui/cSprite.h"

#include <array>
#include <cstring>

namespace {

// The position in this list is the sound index callers pass, so an entry moved or inserted changes
// the sound of those after it.
constexpr std::array<const char*, UI_SOUND_COUNT> kSoundFiles = {
    "System\\Interface_bag_01.wav",      // 0
    "System\\Interface_bag_02.wav",      // 1
    "System\\Interface_button_01.wav",   // 2
    "System\\Interface_button_02.wav",   // 3
    "System\\Interface_button_03.wav",   // 4
    "System\\Interface_button_04.wav",   // 5
    "System\\Interface_window_01.wav",   // 6 window opened
    "System\\Interface_window_02.wav",   // 7 window closed
    "System\\Interface_Attach_01.wav",   // 8
    "System\\Interface_Attach_02.wav",   // 9
    "System\\Interface_Attach_03.wav",   // 10
    "System\\System_npc_01.wav",         // 11
    "System\\System_npc_02.wav",         // 12
    "System\\System_npc_03.wav",         // 13
    "System\\System_npc_03.wav",         // 14, the same file as 13
    "System\\Interface_warning_01.wav",  // 15
    "System\\Interface_warning_02.wav",  // 16
    "System\\Interface_warning_03.wav",  // 17
    "System\\System_quest_01.wav",       // 18
    "System\\System_quest_02.wav",       // 19
    "System\\Interface_message_01.wav",  // 20
    "System\\Interface_message_02.wav",  // 21
};
static_assert(kSoundFiles.size() == UI_SOUND_COUNT);

// Filled by InitInterfaceResources.
std::array<const char*, UI_SOUND_COUNT> s_apcSoundTable{};

std::string s_kInterfacePath = "data\\interface\\";

} // namespace

// An index out of range, or any index before initialisation, yields null and stays silent.
void PlayInterfaceSound(int index)
{
    if (const char* pcFile = GetInterfaceSoundFile(index))
        PlayInterfaceSoundFile(pcFile);
}

void PlayInterfaceSoundFile(const char* pcFileName)
{
    if (pcFileName != nullptr)
        UI::GetUiHost().PlayEffectSound(pcFileName);
}

const char* GetInterfaceSoundFile(int index)
{
    if (index < 0 || index >= UI_SOUND_COUNT)
        return nullptr;
    return s_apcSoundTable[static_cast<size_t>(index)];
}

bool SetInterfacePath(const char* pcPath)
{
    if (pcPath == nullptr)
        return false;
    std::string kPath = pcPath;
    if (kPath.empty() || kPath.back() != '\\')
        kPath += '\\';
    // Measured after the backslash is added, so that character counts towards the limit.
    if (kPath.size() > UI_MAX_PATH_LENGTH)
        return false;
    s_kInterfacePath = std::move(kPath);
    return true;
}

// The pointer is good only until the next successful SetInterfacePath, which replaces the string
// behind it.
const char* GetInterfacePath()
{
    return s_kInterfacePath.c_str();
}

bool MakeInterfacePath(const char* pcFileName, bool bInterfaceFolder, std::string& kPath)
{
    return MakeFolderPath(bInterfaceFolder ? s_kInterfacePath.c_str() : "", pcFileName, kPath);
}

// Joins folder and name as they stand, adding no separator; a null folder counts as empty. The
// output is cleared first, so it is empty after a failure, and neither input may point into it.
bool MakeFolderPath(const char* pcFolder, const char* pcFileName, std::string& kPath)
{
    kPath.clear();
    if (pcFileName == nullptr)
        return false;
    const size_t uiFolder = pcFolder != nullptr ? std::strlen(pcFolder) : 0;
    const size_t uiName = std::strlen(pcFileName);
    // A joined length exactly at the limit is still accepted; nothing is ever cut short.
    if (uiFolder + uiName > UI_MAX_PATH_LENGTH)
        return false;
    kPath.reserve(uiFolder + uiName);
    kPath.append(pcFolder != nullptr ? pcFolder : "").append(pcFileName);
    return true;
}

// Running this again also returns the interface folder to its default, dropping a path set in
// between.
void InitInterfaceResources()
{
    SetInterfacePath("data\\interface\\");
    s_apcSoundTable = kSoundFiles;
    cSprite::CreateSharedProperties();
    cButton::InitSharedTextInfo();
}
