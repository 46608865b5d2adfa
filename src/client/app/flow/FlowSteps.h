#pragma once
// The small steps every game flow takes of the engine facade, the sound manager, the cursor, the contents
// registry, the message boxes, the notice panels, the tooltip set and the world camera, each skipped
// while its object does not exist.

#include <memory>

class CFade;

namespace Flow {

constexpr float kFadeSeconds = 0.5f;          // every screen fade
constexpr char kOpeningMusic[] = "Game_opening.mp3";

float FrameTime();    // the frame's length (seconds)
double CurrentTime(); // the game clock (seconds)

void SetScreenSpaceCamera();
void RenderPostEffect(); // the sorted list, then the post effect
int GetPostEffectMode(); // 0 without an engine facade
void SetLobbyBlur();     // the blur values of the lobby screens: 0.9, 0.25, 0.3
void SetBackgroundColor(float fRed, float fGreen, float fBlue, float fAlpha);

// While a game client exists, the game server's time becomes this frame's (g_nFrameServerTime).
void StoreFrameServerTime();

void ResetCursor(); // a held icon is let go and the default shape set
void PlayOpeningMusic();
void FadeOutMusic(); // without the immediate flag: the sound manager fades it out over 0.8 s

// The message boxes: whether one is open; the newest one's step with the frame's length; every one drawn.
bool IsAnyMessageBoxOpen();
void UpdateMessageBoxes();
void RenderMessageBoxes();
// The newest message box's step while one is open (the loading screen and the battle result pass their
// messages on only to it).
void UpdateOpenMessageBoxes();
// The notice panels: 0 the first (lines), 1 the second; a panel number outside them does nothing.
void UpdateNoticePanel(int nPanel);
void RenderNoticePanel(int nPanel);
// The tooltip set (made at start-up), after the flows' windows.
void UpdateTooltips();
void RenderTooltips();
void UpdateSharedElements(); // the user interface's shared elements: the icon renderer's blink
// The world camera's active camera handed to the current renderer, when both exist.
void SetCameraOnRenderer();

void TellContent(int nContentsID); // the content's Initialize
void UpdateContents();             // every content, with the frame time

// A new fade over the screen, fading in (CFade::Start, mode 1).
std::unique_ptr<CFade> StartFadeIn();
// A later fade of the same overlay (CFade::Restart); nothing without a fade.
void RestartFade(CFade* pFade, int nMode);
void UpdateFade(CFade* pFade);
void RenderFade(CFade* pFade);

} // namespace Flow
