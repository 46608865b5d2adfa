#pragma once
// The single right-click (and main-bar) menu of the game interface: a framed list of rich-text lines,
// some of them selectable items (a line's value; INT_MAX = not selectable), opened at a screen point for
// a target by SetPopup with a menu kind. The kind picks the builder that fills the lines and the mouse
// handler that acts on the chosen line (the kind table in cPopUpWindow.cpp). One instance
// (g_pPopUpWindow), made and destroyed through the window manager's part table (RegisterPopUpMenuPart);
// the manager gives it the mouse before the windows and draws it after them. While a menu is open the
// main tooltip shows nothing (it asks IsShown).
//
// A menu calls the windows of other groups directly (the accessory window, the naming dialog, the guild
// window's answers in social/GuildWindowAnswers.h).
//
// Files: cPopUpWindow.cpp (the window: frame, placement, hit test, closing, the kind table),
// cPopUpWindow_character.cpp (kinds 1, 2, 4, 5, 6), cPopUpWindow_social.cpp (kinds 7, 9, 10),
// cPopUpWindow_mainbar.cpp (kinds 3, 8, 11-16). Main thread only.

#include "client/ui/IInterfaceHost.h"
#include "client/ui/UITypes.h"
#include "client/ui/cImage.h"
#include "client/ui/cPopUp.h"
#include "client/ui/cSprite.h"
#include "client/ui/cStringList.h"
#include "engine/system/NiMemObject.h"

#include <array>
#include <cstdint>
#include <memory>

class cString;
struct sINTERFACE_PART_HANDLERS;

class cPopUpWindow : public NiMemObject
{
public:
    // RegisterWindow's role: the window manager's part (handlers in cPopUpWindow.cpp).
    static constexpr int kInterfacePart = UI::PART_POPUP_MENU;
    static sINTERFACE_PART_HANDLERS PartHandlers();
    enum eKIND : int {
        KIND_NONE = 0,
        KIND_MERCENARY = 1,
        KIND_MERCENARY_RELEASE = 2,
        KIND_CHANNEL = 3,
        KIND_TAMER = 4,
        KIND_PELKO = 5,
        KIND_PARTY = 6,
        KIND_GUILD = 7,
        KIND_ACTION = 8,
        KIND_FRIEND = 9,
        KIND_BLOCK = 10,
        KIND_MAINBAR_QUEST = 11,
        KIND_MAINBAR_COMMUNITY = 12,
        KIND_MAINBAR_STORAGE = 13,
        KIND_EXP_EVENT = 14,
        KIND_ACCESSORY_OPTION = 15,
        KIND_SEAL = 16,
        KIND_COUNT
    };
    static constexpr int LINE_GAP = 5;
    static constexpr int ROW_HEIGHT = 18;  // the hit box of a selectable line
    static constexpr int MENU_ICON_COUNT = 8;
    static constexpr int ACCESSORY_OPTION_COUNT = 8;

    cPopUpWindow() = default;
    virtual ~cPopUpWindow();
    cPopUpWindow(const cPopUpWindow&) = delete;
    cPopUpWindow& operator=(const cPopUpWindow&) = delete;

    // --- life ---
    // The frame, divider, selection bar, channel images and menu icons; closed, no target.
    void Create();
    // Closed, kind, target and extra 0 (the player's world was reloaded).
    void Reset();
    // Frame, selection bar and lines after a resolution change.
    void ResetDevice();

    // --- opening and closing ---
    // Opens a menu of the kind at (x, y) (see the kind table), replacing the open one; nothing while the
    // trade window (77) is shown.
    void SetPopup(int x, int y, int nMinWidth, int nYOffset, int nKind, int nTarget, int nExtra);
    void Close() { m_bShown = false; }
    // Closes only a menu of that kind (its subject went away).
    void CloseIfKind(int nKind);

    // --- the frame ---
    // Draws nothing when closed; flips left of / above the anchor at the screen's right / bottom edge.
    void Render();
    // Before any window: 1 when the frame used the mouse this frame (the windows do not see it), else 0.
    int Update_ForMouse();

    // --- builder operations ---
    // An empty line, then the divider at x offset -2 on a line 8 pixels higher.
    void AddDividerLine();

    // --- queries ---
    bool IsShown() const { return m_bShown; }
    int GetKind() const { return m_nKind; }
    int GetTarget() const { return m_nTarget; }
    // The menu no longer names a target (a channel change leaves none behind); nothing else changes.
    void ClearTarget() { m_nTarget = 0; }
    int GetExtra() const { return m_nExtra; }
    CsPoint GetAnchor() const { return m_ptAnchor; }  // the point SetPopup was given
    int GetMinWidth() const { return m_nMinWidth; }
    int GetYOffset() const { return m_nYOffset; }
    const cStringList& GetLines() const { return m_kLines; }
    CsPoint GetFrameSize() const { return {m_nFrameWidth, m_nFrameHeight}; }
    CsPoint GetDrawnPos() const { return m_ptDrawn; }
    bool IsHover() const { return m_bHover; }
    CsPoint GetHoverPos() const { return m_ptHover; }
    cSprite* GetSelectBar() const { return m_pSelectBar.get(); }
    cPopUp* GetFrame() const { return m_pFrame.get(); }

private:
    using Builder = void (cPopUpWindow::*)();
    // Acts on the cursor state over the line of the value; true when the value is one of the menu's
    // items (the selection bar is drawn behind it).
    using Handler = bool (cPopUpWindow::*)(int nState, int nValue);
    struct sKIND_ENTRY
    {
        int nKind;
        Builder pfnMake;
        Handler pfnMouse;  // null: clicks inside are swallowed
    };
    static const sKIND_ENTRY s_akKinds[];  // by kind, one entry per kind

    // --- line helpers (cPopUpWindow.cpp) ---
    cString* NewLine(int nValue);
    static void AddTitleText(cString* pLine, const wchar_t* szText, int nPointSize = 11);
    static void AddItemText(cString* pLine, const wchar_t* szText, int nPointSize = 9);
    static void AddColorText(cString* pLine, const wchar_t* szText, int nPointSize, float r, float g, float b);
    // An icon of icon kind 34 (15 x 15), the space after it, then the item text.
    void AddIconItem(int nValue, int nIcon, int nSpace, const wchar_t* szText, int nPointSize = 9);
    // A title line (value, title colour, point size) raised by 5 pixels.
    void AddTitleLine(int nValue, const wchar_t* szText, int nPointSize = 11);

    // --- kinds 1, 2, 4, 5, 6 (cPopUpWindow_character.cpp) ---
    void MakeMercenaryMenu();
    void MakeMercenaryReleaseMenu();
    bool MouseMercenaryMenu(int nState, int nValue);
    void MakeTamerMenu();
    bool MouseTamerMenu(int nState, int nValue);
    void MakePelkoMenu();
    bool MousePelkoMenu(int nState, int nValue);
    void MakePartyMenu();
    bool MousePartyMenu(int nState, int nValue);
    static bool IsPartnerBusy();
    void AddLootRuleLines(bool bLeader);

    // --- kinds 7, 9, 10 (cPopUpWindow_social.cpp) ---
    void MakeGuildMenu();
    bool MouseGuildMenu(int nState, int nValue);
    void MakeFriendMenu();
    bool MouseFriendMenu(int nState, int nValue);
    void MakeBlockMenu();
    bool MouseBlockMenu(int nState, int nValue);

    // --- kinds 3, 8, 11-16 (cPopUpWindow_mainbar.cpp) ---
    void MakeChannelMenu();
    bool MouseChannelMenu(int nState, int nValue);
    void MakeActionMenu();
    bool MouseActionMenu(int nState, int nValue);
    void MakeMainBarQuestMenu();
    bool MouseMainBarQuestMenu(int nState, int nValue);
    void MakeMainBarCommunityMenu();
    bool MouseMainBarCommunityMenu(int nState, int nValue);
    void MakeMainBarStorageMenu();
    bool MouseMainBarStorageMenu(int nState, int nValue);
    void MakeExpEventPanel();
    void MakeAccessoryOptionMenu();
    bool MouseAccessoryOptionMenu(int nState, int nValue);
    void MakeSealMenu();
    bool MouseSealMenu(int nState, int nValue);
    // A main-bar line: the menu icon, then the label (with its key when nKeyAction >= 0) at (4, 4).
    void AddMainBarLine(int nValue, int nIcon, const wchar_t* szLabel, int nKeyAction);

    void DeleteControls();

    std::unique_ptr<cPopUp> m_pFrame;      // owned
    std::unique_ptr<cSprite> m_pDivider;   // owned; lines hold it without owning it
    std::unique_ptr<cSprite> m_pSelectBar; // owned
    bool m_bHover = false;
    CsPoint m_ptHover;
    CsPoint m_ptDrawn;
    int m_nFrameWidth = 0;
    int m_nFrameHeight = 0;
    int m_nMinWidth = 0;
    int m_nYOffset = 0;
    cStringList m_kLines;
    int m_nKind = KIND_NONE;
    CsPoint m_ptAnchor;
    bool m_bShown = false;
    int m_nTarget = 0;
    int m_nExtra = 0;
    std::array<std::unique_ptr<cImage>, 2> m_apChannelImage;
    std::array<std::unique_ptr<cSprite>, MENU_ICON_COUNT> m_apMenuIcon;
};

// The one menu, between the part's create and destroy; null otherwise.
extern cPopUpWindow* g_pPopUpWindow;
