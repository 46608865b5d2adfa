#pragma once
// What the egg scan window (58, cOvrel_Scan) and the egg sale window (57, cOvrel_Sell) share. The player
// places a whole stack of bag items in the window's slot (a drop, the bag's right click or the automatic
// search); the main button then runs a 1.5 s bar and sends one request for it, and the window waits with
// its enable flag cleared until the server answers. The main button's state: 0 idle ("exit" closes the
// window), 1 an item placed ("OK" starts), 2 running ("cancel" returns to idle). Both windows keep their
// item, its locked bag position and the scan fee in the egg trade model (OvrelContents, content 24).
//
// The window serves an NPC (SetNpc: within 500 of it) or, opened by a portable item, the place where the
// item was used (SetOrigin: within 1000, and not while the partner fights); walking out of reach enables
// the window and the bags again and closes it. While it exists the portable items that open it (type 77 of
// its sub type) stay locked in the bag.
//
// Each window gives its look (sLOOK) and the steps that differ: which items it takes, what the display
// shows, the start test, the request, the automatic search and, for the scan window, the room test, the
// help arrow and the result slots. Files: cOvrelWindow.cpp (building, the frame, the state, registering),
// cOvrelWindow_input.cpp (the mouse, the drop, Esc and the drawing).

#include "client/shell/contents/ContentsBinding.h"
#include "client/shell/contents/IUIContentObserver.h"
#include "client/ui/UITypes.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cText.h"
#include "client/windows/character/OvrelContents.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CNpc;
class CsC_AvObject;
class cButton;
class cMoneyIF;
class cProgressBar;

class cOvrelWindow : public cBaseWindow, public IUIContentObserver<OvrelContents>
{
public:
    enum eSTATE : int32_t { STATE_IDLE = 0, STATE_PLACED = 1, STATE_RUNNING = 2 };
    static constexpr float kRunSeconds = 1.5f;  // the bar's run before the request goes out
    static constexpr int kBarRange = 1500;      // the bar shows milliseconds
    static constexpr int kWidth = 255;
    static constexpr int kStripHeight = 27;     // the title strip that moves the window
    static constexpr int kPortableItemType = 77;
    static constexpr int kTooltipMinWidth = 310;
    // Messages.
    static constexpr int kMsgBusy = 10004;
    static constexpr int kMsgPartialStack = 20030;
    static CsRect Slot() { return {20, 52, 52, 84}; }

    // What differs in the two windows' building and their main button's names.
    struct sLOOK
    {
        const char* szTexture;
        int nHeight;
        const char* szTitleKey;
        CsPoint kCountAt;
        int nCountSize;
        uint32_t nLabelAlign;
        const char* szStartName;   // the main button while an item is placed
        const char* szCancelName;  // while running
        const char* szExitName;    // idle
        int nPortableSubType;      // the portable items (type 77) that open the window
    };

    ~cOvrelWindow() override;

    // --- cBaseWindow ---
    bool BindContents() override;
    void Destroy() override;
    void OnExtraClose() override;  // the held stack's bag position is released
    void Update(float* pfElapsed) override;
    int Update_ForMouse() override;
    void Render() override;
    void ResetDevice() override;
    void ResetChildPosition() override;
    bool OnDropIcon(int nKind, int nId, int nCount) override;
    bool OnEscape() override;  // the bags enabled again, closed with sound

    // --- IUIContentObserver: the egg trade model notifies nothing ---
    void Notify(const int&, ContentsStream&) override {}

    // --- the openers ---
    // The NPC the window serves (the talk window, the quest window); null: none.
    void SetNpc(CsC_AvObject* pNpc);
    // The tamer's place where a portable item opened the window.
    void SetOrigin(float x, float y);
    // The NPC is forgotten: the reach is measured from the origin from now on.
    void ClearNpc() { m_pNpc = nullptr; }

    // --- registering (the bag's right click: CanRegister, then RegisterItem) ---
    // Whether the bag item may be placed: 10004 while running or waiting, the window's own refusal for an
    // item it does not take.
    bool CanRegister(int32_t nIndex);
    // Places the slot's whole stack.
    void RegisterItem(int32_t nIndex);
    // Places the bag item with a count (-1: the slot's count); the lock follows the new position.
    void Register(int32_t nIndex, int32_t nCount);

    // --- the state ---
    // Back to idle: a running bar stops and the placed stack leaves the window; a window waiting for the
    // server says 10004.
    void Idle();
    void OnMainButton();
    void OnCloseButton();  // idle, then closed with sound
    // The automatic search: the next bag item the window takes is placed (its slot; -1 when none). It
    // starts at the search position, one past the slot the last search took (0 after a miss).
    virtual int32_t AutoSearch() = 0;
    void SetSearchPos(int32_t nPosition) { m_nSearchPos = nPosition; }

    // --- what tests read ---
    OvrelContents* GetContents() const { return m_kContents; }
    int32_t GetState() const { return m_nState; }
    bool IsRunning() const { return m_bRunning != 0; }
    float GetProgress() const { return m_fProgress; }
    int32_t GetSearchPos() const { return m_nSearchPos; }
    int32_t GetOpenValue() const { return m_nOpenValue; }
    CNpc* GetNpc() const { return m_pNpc; }
    float GetOriginX() const { return m_fOriginX; }
    float GetOriginY() const { return m_fOriginY; }
    cButton* GetMainButton() const { return m_pMain; }
    cButton* GetCloseButton() const { return m_pClose; }
    cButton* GetAutoButton() const { return m_pAuto; }
    cProgressBar* GetBar() const { return m_pBar.get(); }
    cMoneyIF* GetDisplay() const { return m_pDisplay.get(); }
    cText* GetCountText() const { return m_pCount; }
    const std::wstring& GetLabelText() const { return m_strLabel; }
    // The NPC's table id the requests name; 0 without an NPC.
    uint32_t GetNpcID() const;

protected:
    explicit cOvrelWindow(const sLOOK& kLook);

    // Builds the shared part (the open value kept, idle, the portable items locked); the window adds its
    // own controls in CreateExtras before the state is set.
    void BuildWindow(int nOpenValue);
    virtual void CreateExtras() {}
    // The placed stack's position locked or released in the model.
    // Whether the window takes an item of the id, and the code that refuses one it does not.
    virtual bool TakesItem(uint32_t nItemID) const = 0;
    virtual int NotTakenCode() const = 0;
    virtual void LockSlot(int32_t nIndex) = 0;
    virtual void UnlockSlot() = 0;
    // The display after a stack was placed (the fee of one scan, the price of the stack).
    virtual void ShowRegistered() = 0;
    // Idle's own part: the running bar stopped or not.
    virtual void OnIdle(bool bWasRunning) = 0;
    // The main button with an item placed: the window's test, then Start (or a refusal).
    virtual void OnStartButton() = 0;
    // The bar may go on this frame (the scan stops without room).
    virtual bool CanRun() { return true; }
    // The window's request for the placed stack; false without a game connection (nothing sent).
    virtual bool SendRequest() = 0;
    // The frame's own part before the reach test (the help arrow).
    virtual void UpdateExtras(float) {}
    // The mouse over the window's own cells; true when one took it.
    virtual bool HoverExtras(CsPoint) { return false; }
    virtual void RenderExtras(CsPoint) {}

    // The run begins: the start sound, the cancel label, the bar from 0, the search and the bags off.
    void BeginRun(const char* szSound);
    // The bar ran out: the request goes and the window waits (disabled) for the answer. Without a
    // connection nothing is sent or taken: the run ends as a cancel (the stack leaves the window).
    void Send();
    void SetMainButton(const char* szLabelKey, const char* szName);
    void SetBar(int nValue);
    void ShowItemTooltip(CsPoint kAt, cItemData* pItem);
    bool IsPlaced() const { return m_kContents != nullptr && m_kContents->HasRegistered(); }
    // An inventory slot's item (null outside the bag or for an empty slot).
    static const cItemData* BagItem(int32_t nIndex);
    // The first open bag slot, from nFrom to the last and then from 0 up to (not including) nWrapEnd,
    // whose item passes the test; -1 when none does.
    static int32_t FindBagItem(int32_t nFrom, int32_t nWrapEnd, const std::function<bool(const cItemData&)>& fnTest);
    // The search's end: the slot found (-1: none) is placed whole and the position moves one past it
    // (to 0 after a miss); the slot is answered.
    int32_t PlaceFound(int32_t nFound);

    ContentsBinding<OvrelContents> m_kContents;
    const sLOOK& m_kLook;
    int32_t m_nState = STATE_IDLE;
    cText::sTEXTINFO m_kLabel;
    std::wstring m_strLabel;
    cText* m_pCount = nullptr;   // the controls are owned by the script
    cButton* m_pMain = nullptr;
    cButton* m_pClose = nullptr;
    cButton* m_pAuto = nullptr;
    std::unique_ptr<cProgressBar> m_pBar;
    std::unique_ptr<cMoneyIF> m_pDisplay;
    CNpc* m_pNpc = nullptr;
    float m_fOriginX = 0.0f;
    float m_fOriginY = 0.0f;
    uint8_t m_bRunning = 0;
    float m_fProgress = 0.0f;
    int32_t m_nSearchPos = 0;
    int32_t m_nOpenValue = 0;
};
