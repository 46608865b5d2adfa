#pragma once
// Cuts a text into tokens at any of a set of delimiter characters; used to parse chat and command texts.
// A delimiter that ends a token is not consumed: the next call skips it, so runs of delimiters are
// skipped as one, but a run that reaches the end of the text gives one more, empty, token.

#include <cstddef>

class cTokenizer
{
public:
    static constexpr size_t kTokenSize = 1024; // a longer token is cut to 1023 characters

    cTokenizer() = default;
    ~cTokenizer();

    cTokenizer(const cTokenizer&) = delete;
    cTokenizer& operator=(const cTokenizer&) = delete;

    void Set(const char* szText, const char* szDelimiters); // copies both texts; starts at the beginning

    // The next token (in the token buffer); an empty token once the end of the text is reached.
    const char* Next();
    // The same into the caller's buffer of uSize characters (cut to fit); false, with an empty buffer,
    // only when the end had already been reached. Delimiters alone before the end give true and "".
    bool NextInto(char* szBuffer, size_t uSize);

    const char* GetToken() const; // the last token
    const char* GetRest() const;  // the text from the current position on

private:
    struct sState
    {
        char* szText;
        char* szDelimiters;
        char szToken[kTokenSize];
        int iPosition;
        int iDelimiterCount;
    };

    bool IsDelimiter(char c) const;
    bool Advance(); // cuts the next token into the token buffer; false at the end
    void Free();

    sState* m_pState = nullptr;
};
