#pragma once
// The web window (window type 99, "WebWin"): a web page inside the game. A nine-part frame with a close
// button, and over it a web control window ("WebCtrl32", a child of the game window) that shows the page.
// It shows a character's ranking page (OpenRankingPage); the address comes from MakeRankingUrl.
//
// The script root covers the whole screen at the design origin and is not movable. Closed by its close
// button or Esc (with the close sound) and by a flow change (without); a new ranking request closes an
// open one first. Destroy destroys the web control, which tears the browser down, and gives the keyboard
// focus back to the game window.

#include "client/network/port/WindowTypes.h"
#include "client/ui/cBaseWindow.h"
#include "client/ui/cPopUp.h"

#include <cstddef>
#include <memory>

class cButton;

class cWebWin : public cBaseWindow
{
public:
    static constexpr int kWindowType = WT_WEBWIN;
    static constexpr const char* kWindowName = "WebWin";
    static constexpr int kNameLimit = 32;             // characters, and code page 949 bytes
    static constexpr size_t kAddressSize = 256;       // bytes of the address with its terminator
    static constexpr int kNoPageMessage = 10021;
    // The ranking request's frame.
    static constexpr int kRankingX = 50;
    static constexpr int kRankingY = 200;
    static constexpr int kRankingWidth = 416;
    static constexpr int kRankingHeight = 550;

    cWebWin() = default;
    ~cWebWin() override;

    // The frame at (x, y) of w x h with its close button and, when the name gives an address, the web
    // control over it; otherwise message 10021 and no web control.
    void Init(int x, int y, int nWidth, int nHeight, const wchar_t* szName);

    // The ranking request: an open web window is closed, window 99 opened with the open sound and
    // initialised at (50, 200), 416 x 550 with the character's name. False without a window manager or
    // when the window could not be opened.
    static bool OpenRankingPage(const wchar_t* szName);

    // --- cBaseWindow's operations ---
    int GetWindowType() const override { return kWindowType; }
    void Destroy() override;
    void Create(int nValue) override;
    void Update(float* pfElapsed) override;
    int Update_ForMouse() override;
    void Render() override;
    void ResetDevice() override;
    void OnFlowChange() override { CloseNoSound(); }
    bool OnEscape() override;

    // --- state, for the owner's tests ---
    cPopUp* GetFrame() const { return m_pFrame.get(); }
    cButton* GetCloseButton() const { return m_pClose; }
    void* GetBrowserWindow() const { return m_hBrowser; } // the web control's HWND, or null

private:
    void DeleteParts();

    void* m_hBrowser = nullptr; // HWND, owned
    std::unique_ptr<cPopUp> m_pFrame; // owned
    cButton* m_pClose = nullptr; // the script's
};

// Writes the ranking address of the current server for the character name (code page 949 text) into
// szOut: "http://<ranking host>/ranking/game_pop.aspx?v=<the server's key>&o=<the name percent-encoded
// from its UTF-8 bytes>". False, with szOut empty, when the current server has no ranking page or the
// address does not fit in uOutSize bytes.
bool MakeRankingUrl(char* szOut, size_t uOutSize, const char* szName);
