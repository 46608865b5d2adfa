#pragma once
// The event letter (type 102, "Letter"): a sheet of letter paper the player writes on. What is typed goes
// into a hidden edit box (at most 256 characters, which takes the keyboard focus from any other box and
// closes the chat line) and is drawn wrapped on the paper, the newest row at the bottom. OK celebrates
// on the player's tamer (animation 901906 and the table effect "System\Event.nif") and closes the sheet;
// nothing is sent and the text is lost with the sheet. Main thread only.

#include "client/network/port/WindowTypes.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cStringList.h"

#include <memory>
#include <string>

class cButton;
class cEditBox;
class cScrollBar;

class cLetter : public cBaseWindow
{
public:
    static constexpr int kWindowType = WT_LETTER;
    static constexpr const char* kWindowName = "Letter";
    static constexpr int kWidth = 310, kHeight = 372;
    static constexpr int kTextLimit = 256;
    static constexpr size_t kCopyLimit = 511;  // characters of the drawn copy
    static constexpr int kRowWidth = 255;
    static constexpr int kRowsX = 20, kRowsY = 107, kRowGap = 5;
    static constexpr int kMoveStripHeight = 27;
    static constexpr int kCelebration = 901906;
    static constexpr const char* kEffect = "System\\Event.nif";

    cLetter();
    ~cLetter() override;

    // --- cBaseWindow ---
    int GetWindowType() const override { return kWindowType; }
    void Destroy() override;
    void Create(int nValue) override;  // built once
    void Update(float* pfElapsed) override;
    int Update_ForMouse() override;
    void Render() override;
    void ResetDevice() override;
    void ResetChildPosition() override;

    // OK: the celebration on the tamer, then the sheet closes.
    void Confirm();

    const cStringList& GetRows() const { return m_kRows; }
    cEditBox* GetEditBox() const { return m_pEdit.get(); }
    cButton* GetOkButton() const { return m_pOk; }
    cScrollBar* GetScrollBar() const { return m_pScrollBar; }

private:
    void RebuildRows(const std::wstring& strText);

    cButton* m_pOk = nullptr;            // the script's
    cStringList m_kRows;
    std::unique_ptr<cEditBox> m_pEdit;
    cScrollBar* m_pScrollBar = nullptr;  // the script's
    std::wstring m_strDrawn;             // the text the rows show
};
