/*
 * Pops tokens from narrow and wide texts through one template, and splits narrow ones whole.
 * Separators are searched as a set of characters; SeparatorLength then decides how many are
 * removed.
 */
#include "base/StringToken.h"

namespace {

// How many characters the separator takes at `position`: all of it when it stands there whole,
// else the one character found.
template <typename String> size_t SeparatorLength(const String& text, size_t position, const String& separator)
{
    return text.compare(position, separator.size(), separator) == 0 ? separator.size() : 1;
}

template <typename String> void Pop(String& token, String& text, const String& separator)
{
    const size_t position = text.find_first_not_of(separator);
    if (position == String::npos) {
        token = text;
        text.clear();
        return;
    }
    const size_t end = text.find_first_of(separator, position);
    if (end == String::npos) {
        token = text.substr(position);
        // Only the token goes, so leading separators stay: "::ab" with ":" gives "ab" and leaves
        // "::".
        text.erase(position);
        return;
    }
    token = text.substr(position, end - position);
    // "ab\r\ncd" with "\r\n" has position 0 and end 2, so 2 + 2 characters go and "cd" is left.
    text.erase(position, end - position + SeparatorLength(text, end, separator));
}

} // namespace

void PopToken(std::string& token, std::string& text, const std::string& separator)
{
    Pop(token, text, separator);
}

void PopTokenW(std::wstring& token, std::wstring& text, const std::wstring& separator)
{
    Pop(token, text, separator);
}

void SplitString(const std::string& text, const std::string& separator, std::vector<std::string>& out)
{
    out.clear();
    std::string work = text;
    size_t position;
    // Neighbouring separators give empty pieces: "a::b" with ":" gives "a", "" and "b".
    while ((position = work.find_first_of(separator)) != std::string::npos) {
        out.push_back(work.substr(0, position));
        work.erase(0, position + SeparatorLength(work, position, separator));
    }
    if (!work.empty())
        out.push_back(work);
}
