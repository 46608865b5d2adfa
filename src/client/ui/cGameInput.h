#pragma once
// The game input: the one object (g_pGameInput, from the application's initialisation to the end of the
// program) that turns the player's keys and mouse into game actions while a world flow runs. It keeps the
// modifier key held (one code at a time: the last one pressed wins, releasing any clears it), matches key
// messages against the current character's 54 bindings (sMACRO_KEY, owned by the settings), opens and
// closes windows through the window manager, fires game events, moves the character from the keyboard,
// handles clicks in the world and turns and zooms the camera with the mouse. Every window reads its key
// queries (IsShiftDown, GetKeyName, ...). What it moves above this library goes through
// UI::IWorldView, UI::ICameraView (the camera's turn and zoom) and UI::IInterfaceHost. Main
// thread only.

#include "base/CSingleton.h"
#include "client/network/port/WindowTypes.h"
#include "client/shell/sMACRO_KEY.h"
#include "client/ui/UITypes.h"

#include <cstddef>
#include <cstdint>
#include <string>

struct tagMSG;

class cGameInput : public CSingleton<cGameInput>
{
public:
    // The binding entries the input itself names.
    enum eBINDING : int {
        KEY_TAMER_STATUS_0 = 22, KEY_TAMER_STATUS_1 = 23, KEY_TAMER_STATUS_2 = 24, KEY_INVENTORY = 25,
        KEY_SEAL = 26, KEY_QUEST_LIST = 27, KEY_ZONE_MAP = 28, KEY_PARTNER_STATUS_0 = 29,
        KEY_PARTNER_STATUS_1 = 30, KEY_PARTNER_STATUS_2 = 31, KEY_NEXT_TARGET = 32, KEY_INTERFACE = 33,
        KEY_FRIENDS = 34, KEY_SMALL_MAP = 35, KEY_GUILD = 36, KEY_ACHIEVEMENT = 38, KEY_DAMAGE_METER = 39,
        KEY_CASH_SHOP = 40, KEY_FORWARD = 41, KEY_BACK = 42, KEY_RIGHT = 43, KEY_LEFT = 44, KEY_REWARD = 53,
    };
    // Game events and messages.
    static constexpr int EVENT_SEAL = 226;
    static constexpr int EVENT_FRIENDS = 140;
    static constexpr int EVENT_DAMAGE_METER = 284;
    static constexpr int EVENT_CASH_SHOP = 39;
    static constexpr int MSG_RIDING_NO_PICKUP = 30014;
    static constexpr int MSG_SCREENSHOT = 15001;
    // The keyboard movement bits.
    static constexpr uint32_t MOVE_LEFT = 1, MOVE_RIGHT = 2, MOVE_FORWARD = 4, MOVE_BACK = 8;
    // The animation during which the tamer does not move by keyboard.
    static constexpr uint32_t ANIMATION_NO_MOVE = 901602;
    static constexpr double DOUBLE_CLICK_SECONDS = 1.0;

    // A key message as the input keeps it (a Windows MSG without the window's type).
    struct sKEY_MESSAGE
    {
        void* hWnd = nullptr;
        uint32_t uMessage = 0;
        uintptr_t wParam = 0;
        intptr_t lParam = 0;
        uint32_t uTime = 0;
        CsPoint ptPos;
    };

    cGameInput();  // stores itself in g_pGameInput
    ~cGameInput();

    // --- per message and per frame ---
    // Every key message of the in-game flow.
    void OnMessage(const tagMSG& kMessage);
    void OnMessage(const sKEY_MESSAGE& kMessage);
    // Once a frame with the window manager's answer: 1 world click and camera, 2 camera, 3 world click.
    void Update(int nUIResult);

    // --- the bindings ---
    // Points the matching at a character's bindings (null: nothing matches).
    void SetBindings(sMACRO_KEY* pBindings) { m_pBindings = pBindings; }
    sMACRO_KEY* GetBindings() const { return m_pBindings; }
    // The modifier prefix and the key text of a binding into the buffer (size in characters). False
    // for a key that cannot be bound; true with an empty text for key 0, with only the prefix for a key
    // without a text.
    static bool GetKeyName(const sMACRO_KEY* pBindings, int nEntry, wchar_t* pcBuffer, size_t uSize);
    bool IsBindingKey(uint32_t uKey, int nEntry) const;
    bool IsBindingModifier(int nEntry) const;
    void ClearPressed();

    // --- key state ---
    // A Shift, Ctrl or Alt key (scan codes 241 and 242 never are).
    static bool IsModifierKey(const sKEY_MESSAGE& kMessage);
    static bool IsModifierKey(const tagMSG& kMessage);
    void ResetModifier() { m_nModifier = 0; }
    uint32_t GetModifier() const { return m_nModifier; }
    bool IsEnterUp() const;
    bool IsEscapeUp() const;
    bool IsShiftDown() const;
    bool IsAltDown() const;
    const sKEY_MESSAGE& GetLastMessage() const { return m_kLastMessage; }

    // --- the mouse ---
    // The object went away: a last clicked target with its id is forgotten.
    void ForgetTarget(uint32_t uObjectTypeKey);
    bool IsRotating() const { return m_bRotating != 0; }
    void SetRotating(bool bRotating) { m_bRotating = bRotating ? 1 : 0; }
    // Reads and clears the rotating flag (the cursor's release and leave handling).
    bool TakeRotating();

    // --- screenshots ---
    // "ScreenShot\YYMMDD_HHMMSS.jpg" of the local time given.
    static std::wstring ScreenShotName(int nYear, int nMonth, int nDay, int nHour, int nMinute, int nSecond);
    // Writes the screen into the program folder's "ScreenShot" with the local time as name and shows
    // the full path; false (logged, nothing shown) when it could not be written.
    static bool TakeScreenShot();
    static bool TakeScreenShot(int nYear, int nMonth, int nDay, int nHour, int nMinute, int nSecond);

private:
    void UpdateModifier(const sKEY_MESSAGE& kMessage);
    bool HandleKey(const sKEY_MESSAGE& kMessage);
    bool HandleCashShopKey(const sKEY_MESSAGE& kMessage);
    bool HandleHotKey(const sKEY_MESSAGE& kMessage);
    bool HandleSpecialKey(const sKEY_MESSAGE& kMessage);
    void HandleMovementKey(const sKEY_MESSAGE& kMessage);
    // The action of a hot-key binding.
    void RunHotKey(int nEntry);
    void ToggleTab(int nType, int nTab);
    void ToggleBags();
    void ToggleMap(int nType, int nOther);
    // The message's key for matching (229 becomes its scan code's key, or -1).
    static int64_t MatchKey(const sKEY_MESSAGE& kMessage);
    bool Matches(const sKEY_MESSAGE& kMessage, int nEntry) const;
    void ClickWorld();
    void HandleCamera();

    double m_dDoubleClickStart = -100000000.0;
    double m_dDoubleClickLength = DOUBLE_CLICK_SECONDS;
    uint32_t m_uLastTarget = 0;  // the type key clicked last
    CsPoint m_ptRotateAnchor;    // screen point the system cursor returns to
    CsPoint m_ptRotateStart;     // client point where the drag began
    uint8_t m_bRotating = 0;
    sMACRO_KEY* m_pBindings = nullptr;
    uint32_t m_nModifier = 0;
    sKEY_MESSAGE m_kLastMessage;
};

inline cGameInput*& g_pGameInput = CSingleton<cGameInput>::Slot();
