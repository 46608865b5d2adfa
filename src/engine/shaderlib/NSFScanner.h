#pragma once
// The lexical layer of shader-description (".NSF") text: characters to tokens, for the grammar
// (NSFGrammar.y). The rules themselves are in NSFScanner.l, compiled by flex at build time.
//
// Tokens are numbered as the grammar declares them: 0 is the end of the input, then error and
// $undefined, then EOLN, PATH, the punctuation, the values and the keywords (GetTokenName). Letters
// match without regard to case. At each point the longest text that fits a rule is taken; a tie goes
// to the rule listed first. The input ends at its end or at its first 0xFF byte. Spaces, tabs,
// carriage returns and comments give no token; newlines and comments count lines (the context's line
// number); a character no rule takes ('.', ';', ':', '\', '!', a lone '"', a 0 byte, bytes above 127)
// is written unchanged to standard output and skipped.
//
// A block comment that the input ends inside writes "err: EOF in comment!" to standard output, counts
// as one invalid-input report (NSFParser::ReportInvalid) and hands the grammar the error token, which
// ends the file's parse.

#include <cstddef>
#include <cstdint>

class NSFParseContext;

// Up to four floats written in parentheses (a range group).
struct NSFTuple {
    float value[4];
    uint32_t count;
};

// The value of a token or of a construct of the grammar. Texts (N_STRING, N_QUOTE, PATH and the
// constructs built from them) are engine allocations (NiMemAlloc) owned by whoever holds the value.
union NSFValue {
    int32_t integer;   // N_INT (as atoi converts it)
    uint32_t number;   // N_HEX, N_VERSION and the keyword-valued constructs
    float real;        // N_FLOAT (as atof converts it, then to float)
    uint8_t boolean;   // N_BOOL: 1 TRUE, 0 FALSE
    char* text;        // N_STRING, N_QUOTE (without the quotes), PATH
    NSFTuple tuple;
};

class NSFScanner {
public:
    // Token numbers the scanner code names (the grammar declares them all).
    static constexpr int TOKEN_END = 0;
    static constexpr int TOKEN_ERROR = 1;

    NSFScanner() = default;
    ~NSFScanner();
    NSFScanner(const NSFScanner&) = delete;
    NSFScanner& operator=(const NSFScanner&) = delete;

    // Starts scanning a copy of `size` bytes of `contents` (up to the first 0xFF), counting lines and
    // reporting into `context`. False when the scanner's buffers cannot be made.
    bool Open(const char* contents, size_t size, NSFParseContext& context);
    // The next token's number, its value in `value`; TOKEN_END at the end of the input (and after
    // Close). A text value belongs to the caller.
    int Next(NSFValue& value);
    void Close();

    // The name of a token number as syntax errors show it ("$end", "N_STRING", "NSFSHADER"), or null
    // for a number that is no token. Defined with the grammar, which declares the names.
    static const char* GetTokenName(int token);

private:
    void* m_pScanner = nullptr;  // the flex scanner state
};
