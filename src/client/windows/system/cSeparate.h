#pragma once
// The stack split picker (window type 89): the player picks a count between a minimum and a maximum with
// a count box and arrow buttons. It follows the owner-bound lifecycle (g_pSeparate); its owner stays
// enabled. The window manager's Enter confirms it and its Esc closes it; it also closes by itself as
// soon as its count box loses the keyboard focus.
//
// A confirmed count goes where the owner wants it: the inventory (50) and the warehouse (75, sub id 0 or
// 1) start a cursor drag of the chosen count. Other owners (the seal collection 138, the card-vote
// window 148) register their own confirmation and what must happen before the picker closes
// (RegisterOwner); an owner without either just closes it.
//
// The card-vote owner gets a layout of its own (to-minimum and to-maximum buttons); every other owner
// the small split layout placed above the given point.

#include "client/network/port/WindowTypes.h"
#include "client/ui/IInterfaceHost.h"
#include "client/windows/system/cOwnerBoundDialog.h"

#include "base/Registry.h"

#include <memory>

class cButton;
class cEditBox;
struct sSLOT_RECT;
struct sINTERFACE_DIALOG_HANDLERS;

class cSeparate : public cOwnerBoundDialog<cSeparate>
{
public:
    static constexpr int kWindowType = WT_SEPARATE;
    // RegisterWindow's role: the window manager's dialog (handlers in SystemWindows.cpp).
    static constexpr int kInterfaceDialog = UI::DIALOG_QUANTITY;
    static sINTERFACE_DIALOG_HANDLERS DialogHandlers();
    static constexpr int kSplitWidth = 125;
    static constexpr int kSplitHeight = 72;
    static constexpr int kCardVoteWidth = 303;
    static constexpr int kCardVoteHeight = 99;
    static constexpr int kTypedLength = 32; // characters of the typed text read

    // An owner window's own handling; the base bodies keep the picker's defaults.
    class cOwner
    {
    public:
        // The confirmation; false leaves it to the default (the picker closes with its sound). An owner that
        // answers true closes the picker itself when it should.
        virtual bool Confirm(cSeparate& /*kPicker*/) { return false; }
        // Runs first whenever the picker closes (Cancel, Esc, focus loss, the owner's confirmation).
        virtual void BeforeClose(cSeparate& /*kPicker*/) {}

    protected:
        ~cOwner() = default;
    };
    // Registers (null: removes) the handling of one owner window type; the owner outlives its registration.
    static void RegisterOwner(int nOwnerType, cOwner* pOwner);
    // The registered owners by owner type (what an installation keeps to put back).
    static Registry<cOwner*>& Owners();

    static cSeparate*& Global();

    cSeparate() = default;
    ~cSeparate() override; // resets the window

    // The owner-bound opening, then Create with the same values. Value A is the owner's drag data for the
    // cursor, value B its slot (or the card index of the card vote).
    static void NewInstance(int nOwnerType, int nOwnerSubID, int x, int y, int nMinimum, int nMaximum,
                            sSLOT_RECT* pValueA, int nValueB);
    void Create(int nOwnerType, int nOwnerSubID, int x, int y, int nMinimum, int nMaximum, sSLOT_RECT* pValueA,
                int nValueB);
    using cOwnerBoundDialog<cSeparate>::Create;

    // The OK button and Enter: the owner's delivery of the count.
    void Confirm();
    // Cancel, Esc and every other close: the owner's BeforeClose, then the base close.
    bool Close(bool bSound = true) override;
    // Where the split layout puts its left top corner for the point (screen width g_nScreenWidth).
    static CsPoint SplitPlacement(int x, int y);

    // --- cBaseWindow's operations ---
    int GetWindowType() const override { return kWindowType; }
    void CloseInternal() override { ResetWindow(); }
    void Destroy() override;
    // While shown: closes once the count box lost the focus; the arrows follow the count; the typed text
    // becomes the count (the first-key rule, then held to the range).
    void Update(float* pfElapsed) override;
    int Update_ForMouse() override;
    void Render() override;
    void ResetDevice() override;

    int GetCount() const { return m_nCount; }
    int GetMinimum() const { return m_nMinimum; }
    int GetMaximum() const { return m_nMaximum; }
    sSLOT_RECT* GetValueA() const { return m_pValueA; }
    int GetValueB() const { return m_nValueB; }
    bool IsFirstKeyTaken() const { return m_bFirstKey; }
    bool IsCardVoteLayout() const { return m_bCardVote; }
    cEditBox* GetCountBox() const { return m_pCountBox.get(); }
    enum eBUTTON : int {
        BUTTON_OK = 0,
        BUTTON_CANCEL,
        BUTTON_MINUS,
        BUTTON_PLUS,
        BUTTON_TO_MIN,
        BUTTON_TO_MAX,
        BUTTON_COUNT
    };
    cButton* GetButton(int nButton) const; // null out of range or absent in the layout

private:
    void BuildCardVote(int x, int y, int nMinimum);
    void BuildSplit(int x, int y);
    void SetBoxCount(int nCount); // the count, shown in the box
    void UpdateArrows();

    cButton* m_apButton[BUTTON_COUNT] = {}; // owned by the control list
    std::unique_ptr<cEditBox> m_pCountBox;
    int m_nMinimum = 0;
    int m_nMaximum = 0;
    int m_nCount = 0;
    sSLOT_RECT* m_pValueA = nullptr; // not owned: the owner's slot record
    int m_nValueB = 0;
    bool m_bFirstKey = false; // a first non-zero numeral has been typed
    bool m_bCardVote = false;
};

extern cSeparate* g_pSeparate;
