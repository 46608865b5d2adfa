/*
 * Checks the launcher's words and copies what they carry into the service configuration, which
 * must exist beforehand. ParseCommandLine narrows and splits the text, then the configured service
 * type picks one parser. Each parser stores its language before looking at the words, so the
 * language stays set even when the hand-over is refused.
 */
#include "client/app/startup/ParseCommandLine.h"

#include "client/shell/CServiceConfig.h"
#include "client/shell/TranslateKorToEng.h"

#include "base/CsMessage.h"
#include "base/StringConvert.h"
#include "base/StringToken.h"
#include "net/cIni.h"
#include "shared/GameHandOver.h"

#include <windows.h>

namespace {

constexpr wchar_t kRunFromLauncher[] = L"런쳐에서 실행하여 주십시오!!";
constexpr char kTokenLoginWord[] = "Ostrel";

// The result is false in every case, so a parser can show the box and refuse in one statement.
bool Reject()
{
    CsMessageW(MB_OK, L"%s", TranslateKorToEng(kRunFromLauncher));
    return false;
}

bool FirstWordIs(const HandOverWords& kWords, const char* szWord)
{
    // The empty test comes first because there may be no word to index.
    return !kWords.empty() && kWords[0] == szWord;
}

// The forms whose only check is the second hand-over word.
bool ParseSecondHandOver(const HandOverWords& kWords, bool bSkipCheck, int32_t nLanguage)
{
    g_pServiceConfig->SetLanguage(nLanguage);
    if (bSkipCheck || FirstWordIs(kWords, kSecondGameHandOverWord))
        return true;
    return Reject();
}

} // namespace

std::string ReadTokenPassword()
{
    char szPath[MAX_PATH] = {};
    const DWORD dwLength = GetModuleFileNameA(nullptr, szPath, MAX_PATH);
    // A path that does not fit is cut and reported with the full buffer size, so that length is
    // refused rather than used to build a wrong file name.
    if (dwLength == 0 || dwLength >= MAX_PATH)
        return std::string();
    std::string strPath(szPath);
    // Looks for the last dot or backslash, so a dot in a folder name is not taken for an
    // extension: "C:\v1.2\game.exe" becomes "C:\v1.2\game.ini", and "C:\v1.2\game" only has ".ini"
    // added.
    const size_t uDot = strPath.find_last_of(".\\");
    if (uDot != std::string::npos && strPath[uDot] == '.')
        strPath.erase(uDot);
    strPath += ".ini";
    cIni kSettings(strPath.c_str());
    return kSettings.GetString("Login", "TokenPassword");
}

bool ParseHandOverType1(const HandOverWords& kWords, bool bSkipCheck)
{
    g_pServiceConfig->SetLanguage(1);
    // With the check skipped, too few words are accepted but no user id, password or channel code
    // is stored.
    if (kWords.size() < 3)
        return bSkipCheck ? true : Reject();
    g_pServiceConfig->SetUserID(kWords[0].c_str());
    g_pServiceConfig->SetPassword(kWords[1].c_str());
    g_pServiceConfig->SetChannelCode(kWords[2].c_str());
    return true;
}

bool ParseHandOverType2(const HandOverWords& kWords, bool bSkipCheck)
{
    g_pServiceConfig->SetLanguage(2);
    // Tested before the plain hand-over word. "Ostrel abc user1" stores the token "abc" and the
    // user id "user1"; with only two words the line falls through to the test below.
    if (kWords.size() >= 3 && kWords[0] == kTokenLoginWord) {
        g_pServiceConfig->SetServiceType(3);
        g_pServiceConfig->SetLoginToken(kWords[1].c_str());
        g_pServiceConfig->SetUserID(kWords[2].c_str());
        g_pServiceConfig->SetPassword(ReadTokenPassword().c_str());
        return true;
    }
    if (bSkipCheck || FirstWordIs(kWords, kGameHandOverWord))
        return true;
    return Reject();
}

bool ParseHandOverType5(const HandOverWords& kWords, bool bSkipCheck)
{
    return ParseSecondHandOver(kWords, bSkipCheck, 4);
}

bool ParseHandOverType6(const HandOverWords& kWords, bool bSkipCheck)
{
    return ParseSecondHandOver(kWords, bSkipCheck, 3);
}

bool ParseHandOverType7(const HandOverWords& kWords, bool bSkipCheck)
{
    return ParseSecondHandOver(kWords, bSkipCheck, 5);
}

bool ParseCommandLine(const wchar_t* szCommandLine)
{
    std::string strNarrow;
    // A null command line is treated as an empty one.
    ConvertToMultiByte(szCommandLine != nullptr ? std::wstring(szCommandLine) : std::wstring(), strNarrow);
    HandOverWords kWords;
    SplitString(strNarrow, " ", kWords);

    switch (g_pServiceConfig->GetServiceType()) {
    case 1:
        return ParseHandOverType1(kWords, false);
    case 2:
    case 3:
        return ParseHandOverType2(kWords, false);
    case 4:
        g_pServiceConfig->SetLanguage(2); // no accepted form: the edition cannot start
        return false;
    case 5:
        return ParseHandOverType5(kWords, false);
    case 6:
        return ParseHandOverType6(kWords, false);
    case 7:
        return ParseHandOverType7(kWords, false);
    default:
        return false;
    }
}
