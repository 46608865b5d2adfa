#pragma once
// The tamer summon window (window type 131, "TamerSummon"): the tamer skill list opens it for the skill
// that summons another tamer; the player types that tamer's name and OK sends the summon request with the
// skill's tamer-skill record. It looks like the naming dialog, closes itself when its name box loses the
// focus and stays open after its request.

#include "client/network/port/WindowTypes.h"
#include "client/ui/cBaseWindow.h"

#include <memory>
#include <string>

class cButton;
class cEditBox;

class cTamerSummon : public cBaseWindow
{
public:
    static constexpr int kWindowType = WT_TAMER_SUMMON;
    static constexpr int kWidth = 224;
    static constexpr int kHeight = 127;
    static constexpr int kLengthLimit = 12;

    cTamerSummon();
    ~cTamerSummon() override;  // resets the window

    // OK: the busy check, the name rules, then the request for the skill the list opened the window
    // with; nothing while the OK button is disabled.
    void OnOk();
    // Refused (spoken) for the player's own tamer or a forbidden word.
    static bool CheckSummonName(const std::wstring& strName);

    // --- cBaseWindow's operations ---
    int GetWindowType() const override { return kWindowType; }
    void Destroy() override;  // releases the box (no slot is locked)
    void Create(int nValue) override;
    void Update(float* pfElapsed) override;  // closes once another box took the focus
    int Update_ForMouse() override;
    void Render() override;
    void ResetDevice() override;

    cEditBox* GetEditBox() const { return m_pEditBox.get(); }
    cButton* GetOkButton() const { return m_pOk; }
    cButton* GetCloseButton() const { return m_pClose; }

private:
    cButton* m_pOk = nullptr;  // owned by the control list
    cButton* m_pClose = nullptr;
    std::unique_ptr<cEditBox> m_pEditBox;
};
