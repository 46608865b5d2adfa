#pragma once
// The words by which the game client knows that a launcher started it. A launcher passes its word as the
// first word of the client's command line; the client compares that word whole and case-sensitively and
// refuses to run without it. Each word is printable ASCII without spaces, so it reads the same in
// UTF-16, in code page 949 and after the command line is split at spaces.

#include <string>

// The word of this edition's launcher (the client's service types 2 and 3).
inline constexpr char kGameHandOverWord[] = "QvnGateKTX0412";
// The word of the other editions' launchers (the client's service types 5, 6 and 7).
inline constexpr char kSecondGameHandOverWord[] = "QvnGateGLB0412";

// kGameHandOverWord as UTF-16, for the command line the launcher builds.
std::wstring GetGameHandOverWordW();
