#pragma once
// The key-binding page (window 69, "OptionMacro"): the game's 54 key actions in sections, each a button
// with the action's key name. Pressing an action's button makes it wait for a key (one at a time); the
// next key-down with the modifier held becomes its binding, unless Enter, Space or Print Screen, or a
// modifier alone. A key another action holds asks box 20000 first: accepting moves the key
// (ResolveKeyConflict), declining leaves both (CancelPendingKey). The page edits a copy of the bindings
// (cResist::m_MacroKey.aBinding); only OK hands it back and has every window redraw its key names.
//
// Files: cOptionMacro.cpp (building, buttons, OK and cancel), cOptionMacro_keys.cpp (the key capture and
// the conflict).

#include "client/network/port/WindowTypes.h"
#include "client/shell/sMACRO_KEY.h"
#include "client/windows/system/option/cOptionBase.h"

#include <cstdint>

class cOptionMacro : public cOptionBase
{
public:
    static constexpr int kWindowType = WT_OPTION_MACRO;
    static constexpr int kMsgConflict = 20000;
    static constexpr int kKeyGroup = 1;  // every key item shares one group: one waits at a time

    // The binding a key press would make, remembered while box 20000 asks.
    struct sCONFLICT
    {
        int nAction = -1;
        int nOther = -1;
        sOP_CHECK_RADIO* pItem = nullptr;
        uint32_t nKey = 0;
        uint32_t nModifier = 0;
    };

    int GetWindowType() const override { return kWindowType; }
    void Create(int nValue) override;
    int Update_ForMouse() override;  // the defaults and clear buttons, then the frame's pass
    // A key message the window manager offers; true when the page used it (see the file comment).
    bool OnHotKey(int nKeyEvent) override;
    void OnOk() override;
    void OnCancel() override;

    // The list: each section's title and one key item per action.
    void BuildItems();
    sOP_CHECK_RADIO* AddKeyItem(int nAction, const wchar_t* szLabel);
    // The clear button: the waiting action loses its key.
    void ClearPendingKey();
    // Box 20000 answered: OK moves the key to the waiting action and unbinds the other one; cancel leaves
    // the bindings as they were. Either way nothing waits afterwards.
    void ResolveKeyConflict();
    void CancelPendingKey();
    // The defaults button: the default bindings, the list rebuilt.
    void SetDefaults();

    const sMACRO_KEY& GetWorkingMap() const { return m_kWorking; }
    const sCONFLICT& GetConflict() const { return m_kConflict; }
    cButton* GetDefaultsButton() const { return m_pDefaults; }
    cButton* GetClearButton() const { return m_pClear; }

private:
    // The key name of an action's binding in the working map (empty for key 0 and keys without a name).
    void ShowKeyName(sOP_CHECK_RADIO& kItem, int nAction) const;
    sOP_CHECK_RADIO* FindKeyItem(int nAction) const;
    // The waiting item's button goes out and nothing waits.
    void EndPending();

    cButton* m_pDefaults = nullptr;  // in the controls, which own them
    cButton* m_pClear = nullptr;
    sMACRO_KEY m_kWorking{};
    sCONFLICT m_kConflict;
};
