#include "shared/GameHandOver.h"

namespace {

// A word survives every conversion and the client's split at spaces only when it is plain ASCII
// without spaces or control characters.
constexpr bool IsPlainWord(const char* word)
{
    if (*word == '\0')
        return false;
    for (; *word != '\0'; ++word) {
        if (*word <= ' ' || *word > '~')
            return false;
    }
    return true;
}

static_assert(IsPlainWord(kGameHandOverWord));
static_assert(IsPlainWord(kSecondGameHandOverWord));

} // namespace

std::wstring GetGameHandOverWordW()
{
    const std::string word(kGameHandOverWord);
    return std::wstring(word.begin(), word.end());
}
