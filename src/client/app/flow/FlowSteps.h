#pragma once
// The small steps every game flow takes of the engine facade, the sound manager, the cursor and the
// contents registry, each skipped while its object does not exist.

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

// The newest message box's step while one is open (the loading screen and the battle result pass their
// messages on only to it).
void UpdateOpenMessageBoxes();

void TellContent(int nContentsID); // the content's Initialize
void UpdateContents();             // every content, with the frame time

// A new fade over the screen, fading in (CFade::Start, mode 1).
std::unique_ptr<CFade> StartFadeIn();
// A later fade of the same overlay (CFade::Restart); nothing without a fade.
void RestartFade(CFade* pFade, int nMode);
void UpdateFade(CFade* pFade);
void RenderFade(CFade* pFade);

} // namespace Flow
