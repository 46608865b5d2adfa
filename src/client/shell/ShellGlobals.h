#pragma once
// Process-wide values of the client that start-up and the window set and every client library reads.
// Main thread only.

#include <cstdint>

// The current client (back-buffer) size in pixels: 1024 x 768 until the application's initialisation
// applies the stored settings to the window.
extern int g_nScreenWidth;
extern int g_nScreenHeight;

// 1 while the game window is the active window (set by the window procedure).
extern uint8_t g_bAppActive;

// The application's main window (an HWND), null until the application has created it: the owner of
// the boxes that must stay in front of the game.
extern void* g_hAppWindow;
// The version file the launcher writes, relative to the program's folder (the working folder).
constexpr char kInstalledVersionFile[] = "LauncherLib\\vWQVN.ini";
// The number of the last patch the launcher applied (kInstalledVersionFile, section "VERSION", key
// "version"), read once at start-up; 0 when the file or the key is missing.
extern int32_t g_nInstalledVersion;

// True when the folder "UserData" did not exist when the program started.
extern bool g_bFirstStart;

// The game clock of the frame timer: the accumulated game time after the last accepted frame (seconds)
// and that frame's length (seconds, never negative). The engine facade writes both once a frame.
extern double g_dGameTime;
extern float g_fDeltaTime;

// ---- entering the game and moving between maps (written by the game protocol's entry handlers) ----
// How the player entered the world, the first field of the initial game data: 1 the world, 2 a battle,
// 3 another mode (1 at start). Several rules of play read it; only the initial game data writes it.
extern int32_t g_nPlayMode;
// The in-game controller's scene: 0 the world, 1 the talk scene, 2 the hatch reveal, 3 the enchant-card
// scene of the organisation centre, 4 the data trade centre (0 at start; written only by the controller).
extern int32_t g_nSceneMode;
// The in-game controller's movement hold: while set, the player's tamer and partner drop their paths.
extern bool g_bInGameMoveBlock;
// The map the player was on before the current one (net::g_nMapID is the current one).
extern uint32_t g_nPrevMapID;
// Set by the first portal answer of the run: later portal moves show the closing scene instead.
extern uint8_t g_bFirstMove;
// 1 when the current map was entered through a portal.
extern uint8_t g_bPortalMove;
// 1 while a channel change asked through the portal request is under way.
extern uint8_t g_bChannelChange;
// The portal index of the last portal request the loading screen sent (0 at start).
extern int32_t g_nPortalValue;

// ---- character selection (written when the game server accepts the chosen character) ----
// Set when the chosen character has never entered a map (its map id is 0); the player data's load after
// entering the world reads it once to start the new player's sequence and clears it.
extern bool g_bNewPlayerEntry;
// Set by every accepted selection; the first building of the world after it clears it.
extern bool g_bFirstBuild;
// A PC-room notice waits to be shown once the player's characters are built (the build clears it).
extern bool g_bPcRoomNotice;

// ---- the stay in the world (written by the in-game flow) ----
// The game server's time (seconds) of the current frame: the in-game and battle flows copy it once a frame
// while a game client exists; scripted movement keeps step with it.
extern int32_t g_nFrameServerTime;
// Set when the in-game flow is left: world objects that outlive the world stop reaching into it.
extern bool g_bWorldLeft;
// Set once the in-game flow has saved the character's settings on leaving the world.
extern bool g_bSettingsSaved;
