#pragma once
// The chat edit bar (type 150, "ChatEditWindow"): the frame under the main chat panel (151) around the
// native input line, with the prefix of the chat kind ("일반 : " and the others) at its left in the kind's
// colour. The main panel opens it, places it under its rows, shows or hides it with the input line and
// closes it when it goes; a left-button release over the bar is the main panel's.

#include "client/network/port/WindowTypes.h"
#include "client/ui/cBaseWindow.h"

#include <string>

#include <windows.h>

class cSprite;
class cText;

class ChatEditWindow : public cBaseWindow
{
public:
    static constexpr int kWindowType = WT_CHAT_EDIT;
    static constexpr const char* kWindowName = "ChatEditWindow";
    static constexpr int kWidth = 361; // the root; the sprites reach 388
    static constexpr int kHeight = 27;

    ChatEditWindow() = default;
    ~ChatEditWindow() override;

    // --- cBaseWindow ---
    int GetWindowType() const override { return kWindowType; }
    void Destroy() override;
    void Create(int nValue) override;
    void Update(float*) override {}
    void Render() override { RenderScript(); }
    void ResetDevice() override { ResetDeviceScript(); }
    bool OnLButtonUp(CsPoint kPos) override;

    // The prefix text and its colour.
    void SetPrefix(const std::wstring& strPrefix, float r, float g, float b);
    // Text and sprites drawn (alpha 1) or not (alpha 0).
    void SetBarShown(bool bShown);
    // The prefix's drawn width; 0 before it is built.
    int GetPrefixWidth() const;
    // The prefix colour as the native control takes it (each part x 255).
    COLORREF GetPrefixColour() const;
    cText* GetPrefix() const { return m_pPrefix; }
    float GetBarAlpha() const { return m_fAlpha; }

private:
    cText* m_pPrefix = nullptr;
    cSprite* m_apFrame[3] = {};
    float m_fColour[3] = {0.98f, 0.98f, 0.98f};
    float m_fAlpha = 1.0f;
};
