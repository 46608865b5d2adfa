#pragma once
// What the window manager needs of the window libraries above it and of the game: the screen-wide
// objects it owns but others build (alarm icons, pop-up menu, banner scene and banners, global message,
// money-box sprites, map-window records), the money, quantity and naming dialogs, the scenes, the game
// mode and the player data (the message boxes are the shell's message-box service, IMessageBoxes). Their
// owners install an implementation (SetInterfaceHost); tests install the recording fake. Every
// operation has a default that answers "absent". Main thread only.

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
    PART_COUNT
};
// Layers of the banner scene's drawing; every other part draws with LAYER_MAIN.
enum eINTERFACE_LAYER : int { LAYER_MAIN = 0, LAYER_BACK = 0, LAYER_FRONT = 1 };

// The single-instance dialogs.
enum eINTERFACE_DIALOG : int { DIALOG_MONEY = 0, DIALOG_QUANTITY, DIALOG_NAMING };

class IInterfaceHost
{
public:
    virtual ~IInterfaceHost() = default;

    // --- the screen-wide objects (eINTERFACE_PART) ---
    // By default no part exists: nothing happens, a render draws nothing.
    virtual void CreatePart(int nPart);
    virtual void DestroyPart(int nPart);
    virtual void UpdatePart(int nPart, float fElapsed);
    // True when it drew something.
    virtual bool RenderPart(int nPart, int nLayer);
    virtual void ResetDevicePart(int nPart);
    // The pop-up menu's own mouse pass: true when it used the mouse.
    virtual bool PopUpMenuMouse();
    virtual bool IsPopUpMenuOpen();  // default: closed
    virtual void ClosePopUpMenu();

    // --- dialogs (eINTERFACE_DIALOG) ---
    virtual bool DialogExists(int nDialog);  // default: none exists
    virtual void CloseDialog(int nDialog);
    virtual void ConfirmDialog(int nDialog);
    virtual void ResetDeviceDialog(int nDialog);
    virtual void DeleteDialog(int nDialog);

    // --- scenes ---
    virtual void RenderTalkScene();    // the story talk scene
    virtual void RenderNoticeLines();  // the second notice-line panel
    virtual void RenderNpcCloseUp();   // the NPC close-up
    virtual void ResetDeviceHatchReveal();
    virtual int GetCardSceneState();  // the enchant card scene's state; default 0

    // --- the HUD frames ---
    // Draws the portrait of mercenary slot nSlot (0-2) in the screen rectangle; false (the default) when
    // nothing was drawn.
    virtual bool RenderMercenaryPortrait(int nSlot, int x, int y, int nWidth, int nHeight);

    // --- the game ---
    // The in-game controller's mode: 0 world, 1 talk scene, 2 hatch reveal, 3 enchant card scene, 4 data
    // trade centre. Default: 0.
    virtual int GetGameMode();
    // The chat window's input opens with the text, unless it is active already.
    virtual void OpenChatInput(const wchar_t* pcText);
    // A shown tabbed window (tamer status, partner status, guild) shows the tab (or page); false when it
    // showed that tab already (or has no tabs: the default), and the hot key then closes it.
    virtual bool ShowWindowTab(int nType, int nTab);

    // --- the player data ---
    virtual bool IsSortRunning();       // the inventory sort queue is not empty; default: no
    virtual int GetBagCount();          // default: 0
    virtual bool IsPending(int nKind);  // a pending server request of the kind; default: no
    virtual bool IsSkillPending();      // kinds 29 to 32; default: no
    virtual bool IsPartnerInBattle();   // default: no partner
};

// The installed implementation, or the do-nothing one when none is installed.
IInterfaceHost& GetInterfaceHost();
// Installs an implementation (null restores the do-nothing one) and returns the one it replaces (or null).
IInterfaceHost* SetInterfaceHost(IInterfaceHost* pHooks);

} // namespace UI
