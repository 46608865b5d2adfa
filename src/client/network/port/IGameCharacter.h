#pragma once
// One character of the world as the game protocol's handlers see it (a tamer, a partner, a monster, a
// shop keeper or a pet; object kinds 11 to 15). The world hands these out through net::IGameWorld; the
// object stays valid until the handler that asked for it returns. Every operation of this base answers
// as if the character were gone: it changes nothing and gives kind 0.
//
// An operation is added here by the first handler that needs it; the world library implements them.

#include <cstdint>

namespace net {

class IGameCharacter
{
public:
    // The object kinds of the character manager.
    enum eKind : int32_t {
        KIND_NONE = 0,
        KIND_TAMER = 11,
        KIND_PELKO = 12,
        KIND_TAMER_USER = 13, // the player's own tamer
        KIND_PELKO_USER = 14, // the player's own partner
        KIND_MONSTER = 15,
    };

    virtual ~IGameCharacter() = default;

    virtual int32_t GetKind(); // eKind

    // --- stats and label ---
    virtual void SetHP(int32_t nHP);        // the stat block's HP value
    virtual void SetTitle(uint16_t nTitleID); // cCharLabel::SetTitle on the overhead label

    // --- place, movement and control ---
    virtual void LockControl();   // no input or path moves the character until UnlockControl
    virtual void UnlockControl();
    virtual void SetPos(float fX, float fY); // on the ground at (x, y)
    virtual void ResetPath();                // CsC_PathProp::ResetPath: the walk in progress ends
    // Clears the byte a portal request clears on the player's focus character.
    virtual void ClearPortalWait();

    // --- look ---
    virtual void SetAnimation(uint32_t nAniID, float fSpeed); // CsC_AniProp
    virtual void AddTableEffect(const char* szFile);           // CsC_EffectProp::AddTableEffect
    virtual void SetParts(uint32_t nItemID, int32_t nPart, int32_t nValue); // CTamer::SetParts

    // --- buffs ---
    virtual void RemoveBuff(uint32_t nBuffID); // cBuffList::RemoveBuff
};

} // namespace net
