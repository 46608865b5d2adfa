/*
 * Defines the client's shared state with the values readers see before the first writer runs: a
 * 1024 x 768 size, an inactive application and no window handle.
 */
#include "client/shell/ShellGlobals.h"

int g_nScreenWidth = 1024;
int g_nScreenHeight = 768;
uint8_t g_bAppActive = 0;
void* g_hAppWindow = nullptr;
int32_t g_nInstalledVersion = 0;
bool g_bFirstStart = false;
double g_dGameTime = 0.0;
float g_fDeltaTime = 0.0f;
// Starts at 1, not 0, so the world is the mode until the initial game data arrives.
int32_t g_nPlayMode = 1;
int32_t g_nSceneMode = 0;
bool g_bInGameMoveBlock = false;
uint32_t g_nPrevMapID = 0;
uint8_t g_bFirstMove = 0;
uint8_t g_bPortalMove = 0;
uint8_t g_bChannelChange = 0;
int32_t g_nPortalValue = 0;
bool g_bNewPlayerEntry = false;
bool g_bFirstBuild = false;
bool g_bPcRoomNotice = false;
int32_t g_nFrameServerTime = 0;
bool g_bWorldLeft = false;
bool g_bSettingsSaved = false;
