/*
 * Reads the effect level of preprocessed text in one forward pass and fills an FxEffectData.
 * Tokenize first cuts the text into tokens with their offsets, file and line; Parser then walks
 * them with one position that only moves forward. Effect-only syntax is overwritten with spaces in
 * shaderText while functions, structs and static data stay, so the same text can go to the shader
 * compiler. Overwriting keeps the length and line breaks, so token offsets hold for both copies. A
 * syntax error is thrown from any depth and becomes a message in ParseEffectText.
 */
#include "platform/d3dxfx/FxParser.h"

#include "platform/d3dxfx/FxLineMarks.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace fx {
namespace {

// Punct is always a single character, so an operator such as "<=" arrives as two tokens.
enum class TokenKind { Identifier, Number, String, Punct, End };

// The text is the exact source slice, so a string token still has its quotes.
struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;
    size_t begin = 0;  // offsets into the text
    size_t end = 0;
    std::string file;
    int line = 0;
};

// Thrown by Parser::Fail and caught in ParseEffectText, so it does not leave this source file.
struct SyntaxError {
    std::string file;
    int line;
    std::string text;
};

// Splits the text into tokens, following the line markers (whose ranges go to `marks`) and #line
// directives for file names and lines; other directives and comments are skipped.
std::vector<Token> Tokenize(const std::string& text, const std::vector<std::string>& fileNames,
                            std::vector<std::pair<size_t, size_t>>& marks)
{
    std::vector<Token> tokens;
    // Until the first marker or #line is met, tokens belong to the main file.
    std::string file = fileNames.empty() ? std::string("memory") : fileNames[0];
    int line = 1;
    bool lineStart = true;
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        char c = text[i];
        if (c == '\n') {
            ++line;
            lineStart = true;
            ++i;
            continue;
        }
        if (isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        if (c == '#' && lineStart) {
            size_t end = text.find('\n', i);
            if (end == std::string::npos)
                end = n;
            std::string directive = text.substr(i + 1, end - i - 1);
            size_t p = directive.find_first_not_of(" \t");
            if (p != std::string::npos && directive.compare(p, 4, "line") == 0)
                p += 4;
            else if (p != std::string::npos && !isdigit(static_cast<unsigned char>(directive[p])))
                p = std::string::npos;
            if (p != std::string::npos) {
                char* after = nullptr;
                long number = strtol(directive.c_str() + p, &after, 10);
                if (after != directive.c_str() + p) {
                    const char* quote = strchr(after, '"');
                    if (quote) {
                        const char* close = strchr(quote + 1, '"');
                        if (close)
                            file.assign(quote + 1, close);
                    }
                    line = static_cast<int>(number) - 1;  // the directive's own line break adds one
                }
            }
            i = end;
            continue;
        }
        lineStart = false;
        if (c == '/' && i + 1 < n && text[i + 1] == '/') {
            while (i < n && text[i] != '\n')
                ++i;
            continue;
        }
        if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            size_t end = text.find("*/", i + 2);
            // An unclosed comment runs to the end of the text.
            end = end == std::string::npos ? n : end + 2;
            // Line breaks inside the comment are counted here because the main loop jumps over
            // them.
            for (size_t k = i; k < end; ++k)
                if (text[k] == '\n')
                    ++line;
            i = end;
            continue;
        }
        Token token;
        token.begin = i;
        token.file = file;
        token.line = line;
        if (isalpha(static_cast<unsigned char>(c)) || c == '_') {
            while (i < n && (isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_'))
                ++i;
            token.kind = TokenKind::Identifier;
        } else if (isdigit(static_cast<unsigned char>(c)) ||
                   (c == '.' && i + 1 < n && isdigit(static_cast<unsigned char>(text[i + 1])))) {
            // Takes suffixes and signed exponents along, so "1.5e-3f" is one token. The first
            // character is a digit or a dot, so looking back one character never leaves the token.
            while (i < n && (isalnum(static_cast<unsigned char>(text[i])) || text[i] == '.' ||
                             ((text[i] == '-' || text[i] == '+') && (text[i - 1] == 'e' || text[i - 1] == 'E'))))
                ++i;
            token.kind = TokenKind::Number;
        } else if (c == '"') {
            ++i;
            // A string also ends at a line break, so a missing quote cannot swallow the following
            // lines.
            while (i < n && text[i] != '"' && text[i] != '\n')
                ++i;
            if (i < n && text[i] == '"')
                ++i;
            token.kind = TokenKind::String;
        } else {
            ++i;
            token.kind = TokenKind::Punct;
        }
        token.end = i;
        token.text = text.substr(token.begin, token.end - token.begin);
        uint32_t fileIndex = 0;
        int markedLine = 0;
        // A marker changes the file and line for the tokens after it and is not itself a token, so
        // the parser never meets it. Its range is kept so that it can be blanked.
        if (token.kind == TokenKind::Identifier && ReadLineMark(token.text, fileIndex, markedLine)) {
            if (fileIndex < fileNames.size())
                file = fileNames[fileIndex];
            line = markedLine;
            marks.emplace_back(token.begin, token.end);
            continue;
        }
        tokens.push_back(std::move(token));
    }
    // The list always ends with this token, which gives Peek something to return past the end and
    // gives errors at the end of the text a position.
    Token end;
    end.begin = end.end = n;
    end.file = file;
    end.line = line;
    tokens.push_back(end);
    return tokens;
}

// Filled by LookupType only when it returns true, so it must not be read after a false.
struct TypeInfo {
    D3DXPARAMETER_CLASS parameterClass;
    D3DXPARAMETER_TYPE type;
    uint32_t rows;
    uint32_t columns;
};

// Numeric types with their optional "N" or "NxM" suffix, "vector", "matrix", textures, samplers and
// strings.
bool LookupType(const std::string& name, bool rowMajor, TypeInfo& info)
{
    static const struct {
        const char* name;
        D3DXPARAMETER_CLASS parameterClass;
        D3DXPARAMETER_TYPE type;
    } kObjects[] = {
        {"string", D3DXPC_OBJECT, D3DXPT_STRING},       {"texture", D3DXPC_OBJECT, D3DXPT_TEXTURE},
        {"Texture", D3DXPC_OBJECT, D3DXPT_TEXTURE},     {"texture1D", D3DXPC_OBJECT, D3DXPT_TEXTURE1D},
        {"texture2D", D3DXPC_OBJECT, D3DXPT_TEXTURE2D}, {"texture3D", D3DXPC_OBJECT, D3DXPT_TEXTURE3D},
        {"textureCUBE", D3DXPC_OBJECT, D3DXPT_TEXTURECUBE}, {"sampler", D3DXPC_OBJECT, D3DXPT_SAMPLER},
        {"sampler1D", D3DXPC_OBJECT, D3DXPT_SAMPLER1D}, {"sampler2D", D3DXPC_OBJECT, D3DXPT_SAMPLER2D},
        {"sampler3D", D3DXPC_OBJECT, D3DXPT_SAMPLER3D}, {"samplerCUBE", D3DXPC_OBJECT, D3DXPT_SAMPLERCUBE},
    };
    // Object names must match exactly, including case. They get one row and one column.
    for (const auto& object : kObjects) {
        if (name == object.name) {
            info = {object.parameterClass, object.type, 1, 1};
            return true;
        }
    }
    // Matrices are column-major unless the declaration says row_major. Only the class differs;
    // rows and columns keep the order in which they are written.
    const D3DXPARAMETER_CLASS matrixClass = rowMajor ? D3DXPC_MATRIX_ROWS : D3DXPC_MATRIX_COLUMNS;
    if (name == "vector") {
        info = {D3DXPC_VECTOR, D3DXPT_FLOAT, 1, 4};
        return true;
    }
    if (name == "matrix") {
        info = {matrixClass, D3DXPT_FLOAT, 4, 4};
        return true;
    }
    // All the floating types map to FLOAT and all the integer types to INT, so "half3" is
    // described just like "float3".
    static const struct {
        const char* name;
        D3DXPARAMETER_TYPE type;
    } kScalars[] = {{"float", D3DXPT_FLOAT}, {"half", D3DXPT_FLOAT}, {"double", D3DXPT_FLOAT},
                    {"int", D3DXPT_INT},     {"uint", D3DXPT_INT},   {"dword", D3DXPT_INT},
                    {"bool", D3DXPT_BOOL}};
    for (const auto& scalar : kScalars) {
        size_t length = strlen(scalar.name);
        // Compares only the start of the name and then judges the rest: "float4" leaves "4", a 1
        // by 4 vector, and "float3x4" leaves "3x4", 3 rows and 4 columns. "float5" or "interval"
        // match a start but no suffix form, so they end up as unknown.
        if (name.compare(0, length, scalar.name) != 0)
            continue;
        std::string suffix = name.substr(length);
        if (suffix.empty()) {
            info = {D3DXPC_SCALAR, scalar.type, 1, 1};
            return true;
        }
        if (suffix.size() == 1 && suffix[0] >= '1' && suffix[0] <= '4') {
            info = {D3DXPC_VECTOR, scalar.type, 1, static_cast<uint32_t>(suffix[0] - '0')};
            return true;
        }
        if (suffix.size() == 3 && suffix[0] >= '1' && suffix[0] <= '4' && suffix[1] == 'x' && suffix[2] >= '1' &&
            suffix[2] <= '4') {
            info = {matrixClass, scalar.type, static_cast<uint32_t>(suffix[0] - '0'),
                    static_cast<uint32_t>(suffix[2] - '0')};
            return true;
        }
    }
    return false;
}

// One literal of an initial value: a number, or a string.
struct Literal {
    // Chooses the field that counts: `text` when true, `number` otherwise. Booleans are stored as
    // the numbers 1 and 0.
    bool isString = false;
    double number = 0.0;
    std::string text;
};

// A recursive-descent parser. Its Parse methods start at the first token of their construct and
// leave the position just after it, except that ParseInitialValue stops at the ';' for its caller
// to check.
class Parser {
public:
    Parser(const std::string& text, const std::vector<std::string>& fileNames, FxEffectData& data) : m_kData(data)
    {
        // The copy must be made before the first Blank, which edits it in place. The markers go
        // first, as the shader compiler would take them for unknown identifiers.
        m_kData.shaderText = text;
        std::vector<std::pair<size_t, size_t>> marks;
        m_kTokens = Tokenize(text, fileNames, marks);
        for (const auto& mark : marks)
            Blank(mark.first, mark.second);
    }

    // Picks the construct by its first word or, failing that, by its shape. Techniques are blanked
    // whole; structs, typedefs and functions are only stepped over and stay in the shader text.
    // Anything else must be a parameter or a static variable, or parsing fails.
    void ParseAll()
    {
        while (Peek().kind != TokenKind::End) {
            if (IsIdent("technique") || IsIdent("technique9")) {
                size_t begin = Peek().begin;
                ParseTechnique();
                // ParseTechnique has consumed the closing brace, so Previous is that brace and the
                // range covers the whole technique.
                Blank(begin, Previous().end);
            } else if (IsIdent("struct")) {
                SkipStatementWithBraces();
            } else if (IsIdent("typedef")) {
                SkipTo(";");
            } else if (IsFunction()) {
                SkipFunction();
            } else {
                ParseDeclaration();
            }
        }
    }

private:
    // Looking past the end gives the End token, so lookahead needs no bounds check of its own.
    const Token& Peek(size_t ahead = 0) const
    {
        size_t index = m_uiPos + ahead;
        return index < m_kTokens.size() ? m_kTokens[index] : m_kTokens.back();
    }
    const Token& Previous() const { return m_kTokens[m_uiPos ? m_uiPos - 1 : 0]; }
    // Does not move beyond the End token, so every loop that calls it must test for End or fail on
    // it. The returned reference stays valid while parsing goes on, as the token list no longer
    // changes.
    const Token& Next()
    {
        const Token& token = Peek();
        if (m_uiPos < m_kTokens.size() - 1)
            ++m_uiPos;
        return token;
    }
    bool IsIdent(const char* text, size_t ahead = 0) const
    {
        const Token& token = Peek(ahead);
        return token.kind == TokenKind::Identifier && token.text == text;
    }
    bool IsPunct(const char* text, size_t ahead = 0) const
    {
        const Token& token = Peek(ahead);
        return token.kind == TokenKind::Punct && token.text == text;
    }
    [[noreturn]] void Fail(const Token& token, const std::string& message) const
    {
        throw SyntaxError{token.file, token.line, message};
    }
    void Expect(const char* punct)
    {
        if (!IsPunct(punct))
            Fail(Peek(), std::string("expected '") + punct + "' before '" + Peek().text + "'");
        Next();
    }
    std::string ExpectIdentifier(const char* what)
    {
        if (Peek().kind != TokenKind::Identifier)
            Fail(Peek(), std::string("expected ") + what + " before '" + Peek().text + "'");
        return Next().text;
    }
    // Keeps line breaks, so the shader compiler counts the same lines as in the preprocessed text.
    void Blank(size_t begin, size_t end)
    {
        for (size_t i = begin; i < end && i < m_kData.shaderText.size(); ++i)
            if (m_kData.shaderText[i] != '\n')
                m_kData.shaderText[i] = ' ';
    }
    // Also consumes the mark it was looking for.
    void SkipTo(const char* punct)
    {
        while (Peek().kind != TokenKind::End && !IsPunct(punct))
            Next();
        Next();
    }
    void SkipBraces()  // at '{'
    {
        // Counts nesting: "{ { } }" goes 1, 2, 1, 0 and stops after the last brace. The body runs
        // before the test because the depth is still 0 at the opening brace.
        int depth = 0;
        do {
            if (IsPunct("{"))
                ++depth;
            else if (IsPunct("}"))
                --depth;
            // Without this check an unclosed brace would loop forever, since Next stays on the End
            // token.
            if (Peek().kind == TokenKind::End)
                Fail(Peek(), "unexpected end of file inside braces");
            Next();
        } while (depth > 0);
    }
    void SkipStatementWithBraces()
    {
        while (Peek().kind != TokenKind::End && !IsPunct("{") && !IsPunct(";"))
            Next();
        if (IsPunct("{"))
            SkipBraces();
        // The semicolon after a struct's closing brace belongs to the statement; left behind, it
        // would be read as a declaration and rejected.
        if (IsPunct(";"))
            Next();
    }
    // A function when a '(' comes before any '=', '<', ';' or '{' of the statement.
    bool IsFunction() const
    {
        // In `float4 c = float4(1, 0, 0, 1);` the '=' comes first, so it is a variable; in `float4
        // main(float2 uv : TEXCOORD0)` the '(' does. Peek returns End past the last token, so the
        // loop ends.
        for (size_t ahead = 0;; ++ahead) {
            const Token& token = Peek(ahead);
            if (token.kind == TokenKind::End)
                return false;
            if (token.kind != TokenKind::Punct)
                continue;
            if (token.text == "(")
                return true;
            if (token.text == "=" || token.text == "<" || token.text == ";" || token.text == "{")
                return false;
        }
    }
    void SkipFunction()
    {
        while (Peek().kind != TokenKind::End && !IsPunct("{") && !IsPunct(";"))
            Next();
        if (IsPunct("{"))
            SkipBraces();
        else
            Next();  // a declaration without a body
    }

    // Reads one parameter and then blanks what the shader compiler must not see. The parameter is
    // added only after its semicolon is found, so a failed declaration adds nothing to the list.
    void ParseDeclaration()
    {
        const Token& first = Peek();
        bool isStatic = false;
        bool rowMajor = false;
        // Qualifiers may come in any order. Only static and row_major have an effect; the others
        // are skipped, and the first word that is no qualifier is taken as the type.
        while (Peek().kind == TokenKind::Identifier) {
            const std::string& word = Peek().text;
            if (word == "static")
                isStatic = true;
            else if (word == "row_major")
                rowMajor = true;
            else if (word != "uniform" && word != "shared" && word != "const" && word != "extern" &&
                     word != "volatile" && word != "column_major")
                break;
            Next();
        }
        if (isStatic) {  // not a parameter: the shader compiler reads it as it is
            while (Peek().kind != TokenKind::End && !IsPunct(";")) {
                // Braces are skipped as a unit, so a semicolon inside them does not end the
                // statement.
                if (IsPunct("{"))
                    SkipBraces();
                else
                    Next();
            }
            Next();
            return;
        }
        const Token& typeToken = Peek();
        TypeInfo type;
        if (typeToken.kind != TokenKind::Identifier || !LookupType(typeToken.text, rowMajor, type))
            Fail(typeToken, "unsupported declaration '" + typeToken.text + "'");
        Next();
        auto parameter = std::make_unique<FxParameter>();
        parameter->parameterClass = type.parameterClass;
        parameter->type = type.type;
        parameter->rows = type.rows;
        parameter->columns = type.columns;
        parameter->name = ExpectIdentifier("a parameter name");
        ParseArraySize(*parameter);
        // Taken after the name and array size, because both must stay in the text for the shader
        // compiler.
        size_t effectSyntaxBegin = Peek().begin;
        if (IsPunct(":")) {
            Next();
            if (IsIdent("register"))
                Fail(Peek(), "register bindings are not supported on effect parameters");
            parameter->semantic = ExpectIdentifier("a semantic");
        }
        if (IsPunct("<"))
            ParseAnnotations(parameter->annotations);
        if (IsPunct("=")) {
            Next();
            if (IsIdent("sampler_state"))
                ParseSamplerState(*parameter);
            else
                ParseInitialValue(*parameter);
        }
        if (!IsPunct(";"))
            Fail(Peek(), "expected ';' after parameter '" + parameter->name + "' before '" + Peek().text + "'");
        bool shaderVisible = parameter->IsNumeric() || parameter->type == D3DXPT_SAMPLER ||
                             parameter->type == D3DXPT_SAMPLER1D || parameter->type == D3DXPT_SAMPLER2D ||
                             parameter->type == D3DXPT_SAMPLER3D || parameter->type == D3DXPT_SAMPLERCUBE;
        // `float4 c : DIFFUSE = {1, 1, 1, 1};` keeps `float4 c` and its ';', so shaders can still
        // use c, and its initial value lives on only in the parameter. Textures and strings are
        // blanked from their first qualifier through the semicolon.
        if (shaderVisible)
            Blank(effectSyntaxBegin, Peek().begin);
        else
            Blank(first.begin, Peek().end);
        Next();
        // A numeric parameter without an initial value is filled with zeros, so its values always
        // have the full count: 32 for a float4x4 array of 2.
        if (parameter->values.empty() && parameter->IsNumeric())
            parameter->values.assign(parameter->ComponentCount(), 0);
        m_kData.parameters.push_back(std::move(parameter));
    }

    void ParseArraySize(FxParameter& parameter)
    {
        // Without brackets `elements` stays 0, which means "not an array" and differs from an
        // array of 1.
        if (!IsPunct("["))
            return;
        Next();
        const Token& size = Peek();
        if (size.kind != TokenKind::Number)
            Fail(size, "array sizes must be numbers");
        // Only plain decimal sizes work: "0x10" is read as 0 and rejected. The upper limit keeps
        // the component count small, at most 4 * 4 * 65536 = 1048576.
        long elements = strtol(size.text.c_str(), nullptr, 10);
        if (elements < 1 || elements > 65536)
            Fail(size, "bad array size " + size.text);
        parameter.elements = static_cast<uint32_t>(elements);
        Next();
        Expect("]");
    }

    // Fills the same record type as parameters, but accepts only numeric and string types and
    // requires a value for each. Nothing is blanked here: the caller blanks the surrounding range.
    void ParseAnnotations(std::vector<std::unique_ptr<FxParameter>>& annotations)
    {
        Expect("<");
        while (!IsPunct(">")) {
            // The End token is not an identifier, so a missing '>' fails here instead of looping.
            const Token& typeToken = Peek();
            TypeInfo type;
            if (typeToken.kind != TokenKind::Identifier || !LookupType(typeToken.text, false, type) ||
                (type.parameterClass == D3DXPC_OBJECT && type.type != D3DXPT_STRING))
                Fail(typeToken, "unsupported annotation type '" + typeToken.text + "'");
            Next();
            auto annotation = std::make_unique<FxParameter>();
            annotation->parameterClass = type.parameterClass;
            annotation->type = type.type;
            annotation->rows = type.rows;
            annotation->columns = type.columns;
            annotation->name = ExpectIdentifier("an annotation name");
            ParseArraySize(*annotation);
            Expect("=");
            ParseInitialValue(*annotation);
            Expect(";");
            if (annotation->values.empty() && annotation->IsNumeric())
                annotation->values.assign(annotation->ComponentCount(), 0);
            annotations.push_back(std::move(annotation));
        }
        Next();
    }

    // Flattens nested values into one list by calling itself: `{ {1, 2}, float2(3, 4) }` gives 1,
    // 2, 3, 4. The grouping is lost, so only the total is checked, by ParseInitialValue. A comma
    // before the closing brace is accepted.
    void ParseLiterals(std::vector<Literal>& literals)
    {
        if (IsPunct("{")) {
            Next();
            while (!IsPunct("}")) {
                ParseLiterals(literals);
                if (IsPunct(","))
                    Next();
                else if (!IsPunct("}"))
                    Fail(Peek(), "expected ',' or '}' before '" + Peek().text + "'");
            }
            Next();
            return;
        }
        TypeInfo type;
        // The order of the tests matters: `type` is read only after LookupType has filled it. The
        // constructor's own size is not compared with its arguments.
        if (Peek().kind == TokenKind::Identifier && IsPunct("(", 1) && LookupType(Peek().text, false, type) &&
            type.parameterClass != D3DXPC_OBJECT) {
            Next();
            Next();
            while (!IsPunct(")")) {
                ParseLiterals(literals);
                if (IsPunct(","))
                    Next();
                else if (!IsPunct(")"))
                    Fail(Peek(), "expected ',' or ')' before '" + Peek().text + "'");
            }
            Next();
            return;
        }
        Literal literal;
        double sign = 1.0;
        // Tokenize delivers a sign as its own token, so it is taken here and applied to the number
        // that follows. A minus before a string is rejected below.
        if (IsPunct("-") || IsPunct("+")) {
            sign = IsPunct("-") ? -1.0 : 1.0;
            Next();
        }
        const Token& token = Peek();
        if (token.kind == TokenKind::Number) {
            // strtod stops at a suffix, so "0.5f" reads as 0.5.
            literal.number = sign * strtod(token.text.c_str(), nullptr);
        } else if (token.kind == TokenKind::Identifier && (token.text == "true" || token.text == "TRUE")) {
            literal.number = 1.0;
        } else if (token.kind == TokenKind::Identifier && (token.text == "false" || token.text == "FALSE")) {
            literal.number = 0.0;
        } else if (token.kind == TokenKind::String && sign > 0) {
            literal.isString = true;
            // Strips the quotes that the token still carries.
            literal.text = token.text.substr(1, token.text.size() >= 2 ? token.text.size() - 2 : 0);
        } else {
            Fail(token, "unsupported value '" + token.text + "'");
        }
        Next();
        literals.push_back(literal);
    }

    void ParseInitialValue(FxParameter& parameter)
    {
        // Errors about the value as a whole point to its first token, not to where reading
        // stopped.
        const Token& start = Peek();
        std::vector<Literal> literals;
        ParseLiterals(literals);
        if (parameter.type == D3DXPT_STRING) {
            // Exactly one string is accepted, so a string array with several values fails.
            if (literals.size() != 1 || !literals[0].isString)
                Fail(start, "a string needs one string value");
            parameter.text = literals[0].text;
            return;
        }
        if (!parameter.IsNumeric())
            Fail(start, "initial values of '" + parameter.name + "' are not supported");
        uint32_t count = parameter.ComponentCount();
        // Either one value for all components or exactly one for each: a float4 takes 1 or 4 and
        // fails with 3. Empty braces give 0 literals and fail too.
        if (literals.size() != 1 && literals.size() != count)
            Fail(start, "'" + parameter.name + "' needs " + std::to_string(count) + " values");
        parameter.values.assign(count, 0);
        for (uint32_t i = 0; i < count; ++i) {
            // A single literal is repeated, so `float4 c = 0.5;` stores 0.5 four times.
            const Literal& literal = literals[literals.size() == 1 ? 0 : i];
            if (literal.isString)
                Fail(start, "a string value for '" + parameter.name + "'");
            uint32_t raw = 0;
            if (parameter.type == D3DXPT_FLOAT) {
                float value = static_cast<float>(literal.number);
                // Stores the float's bit pattern, not its rounded value: 1.0 becomes 0x3F800000.
                memcpy(&raw, &value, sizeof(raw));
            } else if (parameter.type == D3DXPT_INT) {
                // Fractions are cut off, so 2.7 gives 2. The step through int32_t is needed for
                // negative values, whose direct conversion from double to unsigned is undefined;
                // -1 becomes 0xFFFFFFFF.
                raw = static_cast<uint32_t>(static_cast<int32_t>(literal.number));
            } else {
                raw = literal.number != 0.0 ? 1u : 0u;
            }
            parameter.values[i] = raw;
        }
    }

    // sampler_state { State = value; ... }, Texture = <name> or (name).
    void ParseSamplerState(FxParameter& parameter)
    {
        // Steps over the word sampler_state, which the caller has already recognised.
        Next();
        Expect("{");
        while (!IsPunct("}")) {
            std::string state = ExpectIdentifier("a sampler state");
            Expect("=");
            std::string value;
            while (Peek().kind != TokenKind::End && !IsPunct(";")) {
                // Brackets are dropped and the rest is joined without spaces, so `Texture =
                // <kBase>;` and `Texture = (kBase);` both store "kBase".
                if (!IsPunct("<") && !IsPunct(">") && !IsPunct("(") && !IsPunct(")"))
                    value += Peek().text;
                Next();
            }
            Expect(";");
            parameter.samplerStates.emplace_back(state, value);
        }
        Next();
    }

    // Names of techniques and passes are optional and stay empty when left out. Technique and
    // passes are built in local unique_ptrs and added when complete, so an error inside one frees
    // it and leaves the list unchanged.
    void ParseTechnique()
    {
        Next();
        auto technique = std::make_unique<FxTechnique>();
        if (Peek().kind == TokenKind::Identifier)
            technique->name = Next().text;
        if (IsPunct("<"))
            ParseAnnotations(technique->annotations);
        Expect("{");
        while (!IsPunct("}")) {
            if (!IsIdent("pass"))
                Fail(Peek(), "expected 'pass' before '" + Peek().text + "'");
            Next();
            auto pass = std::make_unique<FxPass>();
            if (Peek().kind == TokenKind::Identifier)
                pass->name = Next().text;
            if (IsPunct("<"))
                ParseAnnotations(pass->annotations);
            Expect("{");
            // Needs no test for the end of the text: ParseStateAssignment fails there because it
            // demands a name.
            while (!IsPunct("}"))
                ParseStateAssignment(*pass);
            Next();
            technique->passes.push_back(std::move(pass));
        }
        Next();
        m_kData.techniques.push_back(std::move(technique));
    }

    // Shader assignments go into the pass's profile and entry fields; all other states are kept as
    // name and text, in source order and with repeats.
    void ParseStateAssignment(FxPass& pass)
    {
        const Token& nameToken = Peek();
        std::string name = ExpectIdentifier("a state name");
        if (IsPunct("[")) {
            Next();
            // The index becomes part of the name, so `Name[ 0 ]` is stored as "Name[0]" whatever
            // the spacing.
            name += "[" + Next().text + "]";
            Expect("]");
        }
        Expect("=");
        if (name == "VertexShader" || name == "PixelShader") {
            std::string profile;
            std::string entry;
            if (IsIdent("compile")) {
                Next();
                // `compile vs_2_0 Main();` gives profile "vs_2_0" and entry "Main".
                profile = ExpectIdentifier("a shader profile");
                entry = ExpectIdentifier("an entry point");
                Expect("(");
                if (!IsPunct(")"))
                    Fail(Peek(), "arguments to '" + entry + "' are not supported");
                Next();
            } else if (IsIdent("null") || IsIdent("NULL")) {
                // Both strings stay empty, and CompileEffectText skips an empty profile, so the
                // pass gets no shader code.
                Next();
            } else {
                Fail(Peek(), "unsupported shader assignment '" + Peek().text + "'");
            }
            Expect(";");
            (name == "VertexShader" ? pass.vertexProfile : pass.pixelProfile) = profile;
            (name == "VertexShader" ? pass.vertexEntry : pass.pixelEntry) = entry;
            return;
        }
        std::string value;
        while (Peek().kind != TokenKind::End && !IsPunct(";")) {
            // Tokens are joined by single spaces, so "RED|GREEN" is stored as "RED | GREEN".
            if (!value.empty())
                value += ' ';
            value += Next().text;
        }
        Expect(";");
        pass.states.push_back({name, value, nameToken.line});
    }

    // Not changed after the constructor, which is what keeps the token references held by the
    // methods valid.
    std::vector<Token> m_kTokens;
    size_t m_uiPos = 0;
    // Owned by the caller and filled in place, so it must outlive the parser.
    FxEffectData& m_kData;
};

}  // namespace

// On failure `data` may already hold the declarations read before the error, so it should not be
// used. The message looks like "memory(12): expected '=' before ';'" and has no line break;
// CompileEffectText adds it.
bool ParseEffectText(const std::string& text, const std::vector<std::string>& fileNames, FxEffectData& data,
                     std::string& error)
{
    try {
        // Inside the try block, although only ParseAll throws SyntaxError.
        Parser parser(text, fileNames, data);
        parser.ParseAll();
        return true;
    } catch (const SyntaxError& failure) {
        error = failure.file + "(" + std::to_string(failure.line) + "): " + failure.text;
        return false;
    }
}

}  // namespace fx
