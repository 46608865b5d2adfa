#pragma once
// The launcher's hand-over on the client's command line, checked for the configured service type.
//
// The command line (converted to code page 949) is split at every space: two spaces in a row give an
// empty word and a leading space makes the first word empty; words compare whole and case-sensitively.
// Each parser stores its language (it chooses the font) and then checks the words; words it does not
// accept show "run the game from the launcher" and fail. No word, password or token is ever logged.
//
// | type    | parser | language | accepted                                                       |
// | 1       | 1      | 1        | three words or more: user id, password, channel code            |
// | 2, 3    | 2      | 2        | "Ostrel" token user (switches to type 3), or the hand-over word  |
// | 4       | none   | 2        | nothing, no box                                                  |
// | 5, 6, 7 | 5/6/7  | 4/3/5    | the second hand-over word                                        |
// | other   | none   | -        | nothing, no box                                                  |

#include <string>
#include <vector>

// True when the command line carries an accepted hand-over for g_pServiceConfig's service type.
bool ParseCommandLine(const wchar_t* szCommandLine);

// Each takes the words and a flag that skips the word check (start-up never sets it).
using HandOverWords = std::vector<std::string>;
bool ParseHandOverType1(const HandOverWords& kWords, bool bSkipCheck);
bool ParseHandOverType2(const HandOverWords& kWords, bool bSkipCheck);
bool ParseHandOverType5(const HandOverWords& kWords, bool bSkipCheck);
bool ParseHandOverType6(const HandOverWords& kWords, bool bSkipCheck);
bool ParseHandOverType7(const HandOverWords& kWords, bool bSkipCheck);

// The password the "Ostrel" form logs in with: "[Login] TokenPassword" of the settings file beside the
// program (its name with ".ini"); empty when missing.
std::string ReadTokenPassword();
