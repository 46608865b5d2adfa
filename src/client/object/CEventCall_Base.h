#pragma once
// How a scripted scene talks to the game: the event player implements these (restoring the camera,
// sound options and music at the end, playing sounds and music, showing scene texts). The base does
// nothing.

#include <cstdint>

class CEventCall_Base
{
public:
    virtual ~CEventCall_Base() = default;                 // 0
    virtual void SceneStart() {}                          // 1
    virtual void SceneEnd() {}                            // 2
    virtual void PlaySoundFile(const char* /*szFile*/) {} // 3
    virtual void PlayMusicFile(const char* /*szFile*/) {} // 4: with a 1.5 s fade
    virtual void ShowSceneText(int32_t /*nTextID*/, const wchar_t* /*szText*/, int32_t /*nValue1*/,
                               int32_t /*nValue2*/) {}    // 5
    virtual void Notify(int32_t /*nValue*/) {}            // 6
};
