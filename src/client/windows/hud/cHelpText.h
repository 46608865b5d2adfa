#pragma once
// The help window (window type 93, "HelpText"): the help table's titles on the left, the selected
// topic's body on the right (text lines that may link to other topics, pictures and video places,
// clipped to the body and scrolled). Movable; Esc closes it with sound. Switching topics or closing stops
// the application's media player. Main thread only.

#include "client/network/port/WindowTypes.h"
#include "client/ui/cBaseWindow.h"
#include "client/windows/hud/cHelpText_Body.h"
#include "client/windows/hud/cHelpText_Title.h"

#include <cstdint>

class cButton;

class cHelpText : public cBaseWindow
{
public:
    static constexpr int kWindowType = WT_HELP_TEXT;
    static constexpr int kX = 2, kY = 160, kWidth = 385, kHeight = 480;

    cHelpText() = default;
    ~cHelpText() override;

    // --- cBaseWindow ---
    int GetWindowType() const override { return kWindowType; }
    void Create(int nValue) override;
    void Destroy() override;
    void Update(float* pfElapsed) override;
    int Update_ForMouse() override;
    void Render() override;
    void ResetDevice() override;
    void ResetChildPosition() override;
    bool OnEscape() override;

    // --- what the help button hands over ---
    // Selects the topic of the record id (a topic no record has keeps the selection).
    void SelectTopic(int32_t nID);
    void SetScrollPos(int nStep) { m_kBody.SetScrollPos(nStep); }

    const cHelpText_Title& GetTitles() const { return m_kTitle; }
    const cHelpText_Body& GetBody() const { return m_kBody; }
    cButton* GetCloseButton() const { return m_pClose; }

private:
    // The title entry's body shown (the same body is not rebuilt).
    void ShowSelected(const CsHelp::sHELP* pRecord);
    // A press in the title column: taken either way.
    void ClickTitle(CsPoint kAt);

    cButton* m_pClose = nullptr;
    cHelpText_Title m_kTitle;
    cHelpText_Body m_kBody;
};
