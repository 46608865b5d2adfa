#pragma once
// The money amount dialog (window type 90): asks for an amount between a minimum and a maximum, typed
// into three native numeric fields (tera, mega, bit). Its owner is the player trade window (type 77),
// which opens it to put money into the trade; a confirmed amount is sent to the game server for that
// owner only. It follows the owner-bound lifecycle (g_pMoneySeparate); the window manager's Enter runs
// Confirm and its Esc closes it. Without a game window no fields exist and the amount reads 0.
//
// The game window's edit-colour message asks OnCtlColorEdit, which answers only for its own fields.

#include "client/network/port/WindowTypes.h"
#include "client/ui/IInterfaceHost.h"
#include "client/windows/system/cOwnerBoundDialog.h"
#include "client/world/playerdata/sMONEY.h"

#include <windows.h>

class cButton;
struct sINTERFACE_DIALOG_HANDLERS;

class cMoneySeparate : public cOwnerBoundDialog<cMoneySeparate>
{
public:
    static constexpr int kWindowType = WT_MONEY_SEPARATE;
    // RegisterWindow's role: the window manager's dialog (handlers in SystemWindows.cpp).
    static constexpr int kInterfaceDialog = UI::DIALOG_MONEY;
    static sINTERFACE_DIALOG_HANDLERS DialogHandlers();
    static constexpr uint64_t kMaximumBits = 4000000000ULL;  // what the trade message's u32 holds
    static constexpr int kWidth = 235;
    static constexpr int kHeight = 102;
    enum eFIELD : int { FIELD_TERA = 0, FIELD_MEGA, FIELD_BIT, FIELD_COUNT };
    static constexpr int kFirstFieldID = 5001;  // tera; mega and bit follow

    static cMoneySeparate*& Global();

    cMoneySeparate() = default;
    ~cMoneySeparate() override;  // resets the window, clears the amounts

    // The owner-bound opening, then Create with the same amounts.
    static void NewInstance(int nOwnerType, int nOwnerSubID, sMONEY kInitial, sMONEY kMinimum, sMONEY kMaximum);
    void Create(int nOwnerType, int nOwnerSubID, const sMONEY& kInitial, const sMONEY& kMinimum,
                const sMONEY& kMaximum);
    using cOwnerBoundDialog<cMoneySeparate>::Create;

    // The OK button and Enter: below the minimum prints 30030 and shows the minimum, above the maximum
    // 30029 and the maximum (the dialog stays open); otherwise the trade owner's amount goes to the game
    // server (when connected) and the dialog closes.
    void Confirm();
    void SetMoneyText(const sMONEY& kAmount);  // the fields and the current amount
    sMONEY ReadMoney() const;

    // The edit-colour answer: the brush for one of the open dialog's fields, else null.
    static HBRUSH OnCtlColorEdit(HWND hControl, HDC hDC);
    static LRESULT CALLBACK EditNoUndoProc(HWND hField, UINT uMessage, WPARAM wParam, LPARAM lParam);

    // --- cBaseWindow's operations ---
    int GetWindowType() const override { return kWindowType; }
    void CloseInternal() override { ResetWindow(); }
    void Destroy() override;  // controls, brush, font, fields
    void Update(float*) override {}
    int Update_ForMouse() override;
    void Render() override;
    void ResetDevice() override;

    HWND GetField(int nField) const;  // null out of range or without fields
    HBRUSH GetBrush() const { return m_hBrush; }
    cButton* GetOkButton() const { return m_pOk; }
    cButton* GetCancelButton() const { return m_pCancel; }
    const sMONEY& GetCurrent() const { return m_kCurrent; }
    const sMONEY& GetMinimum() const { return m_kMinimum; }
    const sMONEY& GetMaximum() const { return m_kMaximum; }

private:
    cButton* m_pOk = nullptr;
    cButton* m_pCancel = nullptr;
    sMONEY m_kCurrent;
    sMONEY m_kMinimum;
    sMONEY m_kMaximum;
    HWND m_ahField[FIELD_COUNT] = {};
    HBRUSH m_hBrush = nullptr;
    HFONT m_hFont = nullptr;
};

extern cMoneySeparate* g_pMoneySeparate;
extern WNDPROC g_pfnMoneySeparateEditProc;
