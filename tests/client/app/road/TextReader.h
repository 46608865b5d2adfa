#pragma once
// Reads a text that the client draws on its screen (the text of a message box), as a player reads it:
// the words of a rectangle of the screen, each taken as the word of a vocabulary that it looks like.
// The rectangle's ink is what stands far from its background (the commonest brightness there), in
// either direction; the ink falls into lines at rows without ink and the lines into words at gaps wider
// than a letter's. Each word is compared with the vocabulary's words as the system draws them, at the
// size of face and letter spacing whose words are most alike; a word like none of them makes the reading
// fail.

#include "support/ScreenCapture.h"

#include <windows.h>

#include <string>
#include <vector>

namespace road {

// The words read, one space between two words (lines joined as one text); empty when the rectangle
// holds no ink or a word like no word of the vocabulary.
std::wstring ReadText(const test::ScreenCapture& capture, const RECT& part,
                      const std::vector<std::wstring>& vocabulary);

// Whether the rectangle reads as the text word for word: as many words of ink as the text has, each like
// its word of the text at one size of face and letter spacing. Where the reader cannot tell words of one
// shape apart (numbers of as many digits), this tells only that such a word stands there.
bool ReadsAs(const test::ScreenCapture& capture, const RECT& part, const std::wstring& text);

// The lines of ink of a rectangle (its ink as ReadText finds it), top to bottom: each as wide as the
// rectangle, from the first row with ink to the last of the run of rows with ink.
std::vector<RECT> InkLines(const test::ScreenCapture& capture, const RECT& part);

// The words of texts, split at spaces: a vocabulary.
std::vector<std::wstring> WordsOf(const std::vector<std::wstring>& texts);

} // namespace road
