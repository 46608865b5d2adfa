#pragma once
// The megaphone (type 108, "Shout"): the one-line input that a shout item (kinds 165 to 169) opens with
// its inventory position. The button or Enter sends the text, trailing spaces removed, as a server-wide
// shout with that position (the server spends the item), and the window closes without sound; an empty
// text sends nothing. The window also closes without sound once its box loses the keyboard focus (the
// player clicked elsewhere), and each opening builds it anew. Main thread only.

#include "client/network/port/WindowTypes.h"
#include "client/ui/cBaseWindow.h"

#include <cstdint>
#include <memory>
#include <string>

class cButton;
class cEditBox;
class cSprite;

class cShout : public cBaseWindow
{
public:
    static constexpr int kWindowType = WT_SHOUT;
    static constexpr const char* kWindowName = "Shout";
    static constexpr uint32_t kNoPosition = 0x7FFFFFFF;
    static constexpr int kWidth = 357, kHeight = 74;
    static constexpr int kTextLimit = 64;
    static constexpr int kMoveStripWidth = 266, kMoveStripHeight = 28;
    static constexpr int kFirstKind = 165, kLastKind = 169;

    cShout();
    ~cShout() override;

    // --- cBaseWindow ---
    int GetWindowType() const override { return kWindowType; }
    void Destroy() override;
    void Create(int nValue) override;  // the item's inventory position
    void Update(float* pfElapsed) override;
    int Update_ForMouse() override;
    void Render() override;
    void ResetDevice() override;
    bool OnEnterKey() override;

    // The kind icon of a shout item kind; null for other kinds.
    static const char* KindIcon(int nKind);
    // Sends the typed text unless it is empty; true when sent (the window is closed then).
    bool Send();

    uint32_t GetPosition() const { return m_nPosition; }
    uint32_t GetItemID() const { return m_nItemID; }
    cEditBox* GetEditBox() const { return m_pEdit.get(); }
    cButton* GetSendButton() const { return m_pSend; }
    cButton* GetCloseButton() const { return m_pClose; }
    cSprite* GetKindIcon() const { return m_pKindIcon; }

private:
    cButton* m_pClose = nullptr;    // the script's
    cButton* m_pSend = nullptr;     // the script's
    cSprite* m_pKindIcon = nullptr; // the script's
    std::unique_ptr<cEditBox> m_pEdit;
    uint32_t m_nPosition = kNoPosition;
    uint32_t m_nItemID = 0;
};
