#pragma once
// What the player data and the object look-up ask of the character classes (the character manager,
// the player's tamer and partners), which are built on this library's records and so stand beside it
// rather than below. The character manager installs its implementation when it is created and removes
// it when it goes; tests install fakes. Every operation has a default that answers as if no character
// existed. Main thread only.

#include <cstdint>

class CsC_AvObject;

class cCharacterSeam
{
public:
    virtual ~cCharacterSeam() = default;

    // The object in slot uIDX of the character manager's table for a key class (cType::PELKO, TAMER,
    // MONSTER or EMPLOYMENT); null when the slot is beyond the table or not in use.
    virtual CsC_AvObject* FindCharacter(uint32_t uClass, uint32_t uIDX);

    // Clears the pending-action value and flag of each of the player's partner users (up to three).
    virtual void ClearPartnerPendingActions();
};

// The installed seam, or the one that knows no character.
cCharacterSeam& GetCharacterSeam();
// Installs a seam (null restores the default) and returns the one it replaces (or null). The seam must
// outlive its installation.
cCharacterSeam* SetCharacterSeam(cCharacterSeam* pSeam);
