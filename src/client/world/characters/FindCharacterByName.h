#pragma once
// The world character of a kind with a given name: kind 12 (CHAR_CLASS_PELKO) walks the character
// manager's partners, kind 14 (CHAR_CLASS_TAMER) its tamers, each in index order; the first whose name
// equals the text character by character, case included, is the answer. Every other kind (the player's
// own tamer's kind 13 included), a null or missing name and no match answer null. Main thread only.

#include <cstdint>

class CsC_AvObject;

CsC_AvObject* FindCharacterByName(int32_t nKind, const wchar_t* szName);
