#pragma once
// The chat filter pop-up (type 12, "ChatOption"): six check boxes above the filter box of the main chat
// panel that switch which kinds of chat line the chat model stores and shows (normal, party, guild,
// whisper, shout, megaphone; the megaphone box only once the player's tamer has its megaphone flag). A
// click fires game event 35 with kind 3346, the filter's index as speaker and the new state as extra
// value. The main panel's filter box opens and closes it.

#include "client/network/port/WindowTypes.h"
#include "client/ui/cBaseWindow.h"

#include <array>

class cCheckBox;

class cChatOption : public cBaseWindow
{
public:
    static constexpr int kWindowType = WT_CHAT_OPTION;
    static constexpr const char* kWindowName = "ChatOption";
    static constexpr int kWidth = 184;
    static constexpr int kHeight = 88;
    static constexpr int kBoxCount = 6;
    static constexpr int kMegaphoneBox = 5;

    cChatOption() = default;
    ~cChatOption() override;

    // --- cBaseWindow ---
    int GetWindowType() const override { return kWindowType; }
    void Destroy() override;
    void Create(int nValue) override;
    void Update(float*) override {}
    int Update_ForMouse() override;
    void Render() override { RenderScript(); }
    void ResetDevice() override { ResetDeviceScript(); }

    // A filter's box; null for the megaphone box without the tamer's flag.
    cCheckBox* GetBox(int nFilter) const { return m_apBoxes[static_cast<size_t>(nFilter)]; }

private:
    std::array<cCheckBox*, kBoxCount> m_apBoxes{};
};
