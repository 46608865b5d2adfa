#pragma once
// The sound interface of the libraries below the shell's sound manager: map and character objects play
// and move their sounds through it without knowing the manager. It points at the same object as
// g_pSoundMgr, or is null when no manager exists.

class CSound;

class CsSoundMng {
public:
    // A 3D ambient sound at (x, y, z) heard from fMinDistance to fMaxDistance; null when nothing plays.
    virtual CSound* PlayPositionedSound(const char* szFileName, float x, float y, float z, float fMinDistance,
                                        float fMaxDistance) = 0;
    // Every owned sound of pOwner (compared by address) goes to (x, y, z).
    virtual void MoveOwnedSounds(const void* pOwner, float x, float y, float z) = 0;
    virtual ~CsSoundMng() = default;
    // An ambient sound that is not placed in the world.
    virtual void PlayAmbientSound(const char* szFileName) = 0;
};

extern CsSoundMng* g_pCsSoundMng;
