#pragma once
// Numbers of the launcher's resources and dialog controls (res/Velquist.rc uses the same numbers).

namespace LauncherRes {

// Dialog templates.
constexpr unsigned int kLauncherDialog = 102;
constexpr unsigned int kOptionDialog = 156;

// Strings.
constexpr unsigned int kAboutMenuText = 101; // system menu item of the launcher window

// Icon (the launcher window's big and small icon).
constexpr unsigned int kLauncherIcon = 152;

// Bitmaps.
constexpr int kBackground = 141;
constexpr int kStartNormal = 148, kStartHover = 149, kStartPressed = 150, kStartDisabled = 131;
constexpr int kCloseNormal = 133, kCloseHover = 134, kClosePressed = 135;
constexpr int kOptionsNormal = 159, kOptionsHover = 160, kOptionsPressed = 157, kOptionsDisabled = 158;
constexpr int kPatchFill = 146, kDownloadFill = 151, kItemFill = 152;

// Controls of the launcher dialog.
constexpr int kOptionsButton = 1003;
constexpr int kStartButton = 1004;
constexpr int kCloseButton = 1005;
constexpr int kWebView = 1006; // the template's placeholder, and the web view created in its place
constexpr int kPatchBar = 1007;
constexpr int kDownloadBar = 1008;
constexpr int kItemBar = 1009;

// Controls of the option dialog: radio pairs (the first of a pair is "On", or the first choice), volume
// and brightness sliders, the resolution list. The buttons are IDOK ("Save") and IDCANCEL.
constexpr int kOptBrightnessSlider = 1033;
constexpr int kOptBrightnessOn = 1034, kOptBrightnessOff = 1035;
constexpr int kOptSpecLow = 1036, kOptSpecGeneral = 1037, kOptSpecAdvanced = 1038;
constexpr int kOptFullScreen = 1030, kOptWindow = 1031;
constexpr int kOptMusicOn = 1039, kOptMusicOff = 1040, kOptMusicVolume = 1041;
constexpr int kOptGameSoundOn = 1042, kOptGameSoundOff = 1043, kOptGameSoundVolume = 1044;
constexpr int kOptEffectOn = 1045, kOptEffectOff = 1046, kOptEffectVolume = 1047;
constexpr int kOpt3DOn = 1048, kOpt3DOff = 1049;
constexpr int kOptVoiceOn = 1050, kOptVoiceOff = 1051;
constexpr int kOptResolution = 1052;

// System menu command of the about item (the window handles no system command for it).
constexpr unsigned int kAboutCommand = 16;

} // namespace LauncherRes
