#pragma once
// The world marks' model files, each one plain node written by the engine's NIF writer: for the client
// installs and for the tests that initialise the marks. When no engine runs, the writer starts one for
// the writing and stops it again. Beside them, the files the global set-up's billboards and quest arrow
// read.

#include <cstdint>
#include <filesystem>

namespace test {

// Every mark file, in the order the marks load them.
extern const char* const kWorldMarkFiles[18];

// One mark file below the folder; false when it could not be written.
bool WriteWorldMarkModel(const std::filesystem::path& kFolder, const char* szFile);
// Every mark file below the folder.
bool WriteWorldMarkModels(const std::filesystem::path& kFolder);

// The damage numbers' three numeral textures (12 x 4 pictures of one colour) and two motions (a root
// whose first child has a child, its transform keyed to rise this far over the motion's length), and the
// quest arrow's model (one plain node), below the folder.
constexpr uint32_t kDamageNumberColour = 0xFFE000; // 0xRRGGBB
constexpr float kDamageNumberRise = 150.0f;
constexpr float kDamageNumberSeconds = 1.5f;
bool WriteBillboardFiles(const std::filesystem::path& kFolder);

// The logo screen's picture, one opaque colour of the size the screen draws it, below the interface
// folder: without it the logo screen shows only its background.
constexpr const char* kLogoPictureFile = "Data/interface/CommonUI/Morwick_logo.tga";
constexpr uint16_t kLogoPictureWidth = 125;
constexpr uint16_t kLogoPictureHeight = 87;
constexpr uint32_t kLogoPictureColour = 0x2060C0; // 0xRRGGBB
bool WriteLogoPicture(const std::filesystem::path& kFolder);

// The login screen's panel picture, one opaque colour of the size the screen draws it: the login screen
// that follows the logo can be told apart on the display.
constexpr const char* kLoginPanelPictureFile = "Data/interface/Lobby/LogIn/lobby_login.tga";
constexpr uint16_t kLoginPanelPictureWidth = 412;
constexpr uint16_t kLoginPanelPictureHeight = 430;
constexpr uint32_t kLoginPanelPictureColour = 0x30A050; // 0xRRGGBB
bool WriteLoginPanelPicture(const std::filesystem::path& kFolder);

} // namespace test
