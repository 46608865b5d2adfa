#pragma once
// What the window manager needs of the window libraries above it and of the game: the screen-wide
// objects it owns but others build (alarm icons, pop-up menu, banner scene and banners, global message,
// money-box sprites, map-window records, talk balloons, HP bars, partner help timer), the message boxes
// and the money, quantity and naming dialogs, the scenes, the game mode and the player data. One record
// of function pointers that their owners fill as they land and tests fill with recorders. An empty entry
// means "absent": each entry says what the manager then does. Main thread only.

namespace UI {

// The screen-wide objects, in the order the manager creates them.
enum eINTERFACE_PART : int {
    PART_ALARM = 0,          // the alarm icons
    PART_POPUP_MENU,         // the right-click pop-up menu
    PART_BOSS_SCENE,         // the banner scene (two layers)
    PART_GLOBAL_MESSAGE,     // the global announcement banner
    PART_MONEY_SPRITES,      // the money widget's shared sprites
    PART_BANNER_PLAYER,
    PART_BANNER_QUEUE,
    PART_MAP_POOL,           // the map windows' pool of 16 records
    PART_TALK_BALLOON,       // the talk-balloon manager
    PART_HP_BAR,             // the overhead HP-bar manager
    PART_PELKO_HELP,         // the partner help timer
    PART_COUNT
};
// Layers of the banner scene's drawing; every other part draws with LAYER_MAIN.
enum eINTERFACE_LAYER : int { LAYER_MAIN = 0, LAYER_BACK = 0, LAYER_FRONT = 1 };

// The single-instance dialogs.
enum eINTERFACE_DIALOG : int { DIALOG_MONEY = 0, DIALOG_QUANTITY, DIALOG_NAMING };

// The manager's button hooks, as the message boxes are asked them.
enum eINTERFACE_BUTTON : int { BUTTON_LEFT_UP = 0, BUTTON_RIGHT_UP, BUTTON_LEFT_DOWN };

struct GameInterfaceHooks
{
    // --- the screen-wide objects (eINTERFACE_PART) ---
    // Each null entry: the part does not exist, nothing happens (a render draws nothing).
    void (*pfnCreatePart)(int nPart) = nullptr;
    void (*pfnDestroyPart)(int nPart) = nullptr;
    void (*pfnUpdatePart)(int nPart, float fElapsed) = nullptr;
    // True when it drew something.
    bool (*pfnRenderPart)(int nPart, int nLayer) = nullptr;
    void (*pfnResetDevicePart)(int nPart) = nullptr;
    // The pop-up menu's own mouse pass: true when it used the mouse. Null: it did not.
    bool (*pfnPopUpMenuMouse)() = nullptr;
    bool (*pfnIsPopUpMenuOpen)() = nullptr;  // Null: closed.
    void (*pfnClosePopUpMenu)() = nullptr;

    // --- message boxes ---
    int (*pfnMessageBoxCount)() = nullptr;  // Null: none open.
    // The newest box's per-frame step (update, mouse pass, settled when answered). Null: nothing.
    void (*pfnUpdateMessageBox)(float fElapsed) = nullptr;
    // The newest box's own mouse handling for a button hook (eINTERFACE_BUTTON); true when it used it.
    bool (*pfnMessageBoxMouse)(int nButton, int x, int y) = nullptr;
    bool (*pfnMessageBoxEscape)() = nullptr;  // true when the Esc key was used
    bool (*pfnMessageBoxEnter)() = nullptr;   // true when the Enter key was used
    // Deletes every open box without running its action. Null: nothing.
    void (*pfnDeleteAllMessageBoxes)() = nullptr;

    // --- dialogs (eINTERFACE_DIALOG) ---
    bool (*pfnDialogExists)(int nDialog) = nullptr;  // Null: none exists.
    void (*pfnCloseDialog)(int nDialog) = nullptr;
    void (*pfnConfirmDialog)(int nDialog) = nullptr;
    void (*pfnResetDeviceDialog)(int nDialog) = nullptr;
    void (*pfnDeleteDialog)(int nDialog) = nullptr;

    // --- scenes ---
    void (*pfnRenderTalkScene)() = nullptr;      // the story talk scene
    void (*pfnRenderNoticeLines)() = nullptr;    // the second notice-line panel
    void (*pfnRenderNpcCloseUp)() = nullptr;     // the NPC close-up
    void (*pfnResetDeviceHatchReveal)() = nullptr;
    int (*pfnGetCardSceneState)() = nullptr;     // the enchant card scene's state; Null: 0

    // --- the game ---
    // The in-game controller's mode: 0 world, 1 talk scene, 2 hatch reveal, 3 enchant card scene,
    // 4 data trade centre. Null: 0.
    int (*pfnGetGameMode)() = nullptr;
    bool (*pfnIsCameraDrag)() = nullptr;  // the game input's camera drag runs; Null: no

    // --- the player data ---
    bool (*pfnIsSortRunning)() = nullptr;          // the inventory sort queue is not empty; Null: no
    int (*pfnGetBagCount)() = nullptr;             // Null: 0
    bool (*pfnIsPending)(int nKind) = nullptr;     // a pending server request of the kind; Null: no
    bool (*pfnIsSkillPending)() = nullptr;         // kinds 29 to 32; Null: no
    bool (*pfnIsPartnerInBattle)() = nullptr;      // Null: no partner
};

// The one record; copy it to save and assign it back to restore.
GameInterfaceHooks& GetGameInterfaceHooks();

} // namespace UI
