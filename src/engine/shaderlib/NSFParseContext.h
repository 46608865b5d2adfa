#pragma once
// The state of one shader-description parse and the actions of the grammar's constructs
// (NSFGrammar.y): the file's name and line count, the invalid-input count, the float list and range
// lists that value constructs fill, and the current objects of the binary shader tree (shader,
// attribute table, object table, packing definition) with what each construct builds in them.
//
// One context exists at a time (GetCurrent): the parser and NSFParser::ReportInvalid are not
// re-entrant. Messages of the actions go to NiShaderRegistry::ReportError with codes (1, 1) ("* PARSE
// ERROR" and "* PARSE WARNING" texts naming the file and line); they do not count as errors of the
// file. Constructs whose current object is missing only free their texts (the grammar frees them).
//
// Texts handed to the actions are borrowed; the grammar owns and frees them.

#include "engine/main/NiShaderAttributeInfo.h"
#include "engine/shaderlib/NSFScanner.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class NSBAttributeTable;
class NSBObjectTable;
class NSBPackingDef;
class NSBShader;

class NSFParseContext {
public:
    // The range lists have 64 places and keep at most 63 values each; further values are dropped.
    static constexpr uint32_t RANGE_PLACES = 64;
    // The most floats an attribute may expect (its count times the floats of one element): a count
    // beyond it fails the attribute instead of padding millions of zeros.
    static constexpr uint32_t MAX_ATTRIBUTE_FLOATS = 65535;
    // Packing-entry defaults of the short entry form and of an omitted data type.
    static constexpr uint32_t PACKING_TYPE_NONE = 0x7FFFFFFF;
    static constexpr uint32_t PACKING_USAGE_FROM_INPUT = 14;
    // The input of a packing entry that is reported and not added.
    static constexpr uint32_t PACKING_INPUT_NONE = 0xFFFFFFFF;

    explicit NSFParseContext(const char* fileName);
    ~NSFParseContext();
    NSFParseContext(const NSFParseContext&) = delete;
    NSFParseContext& operator=(const NSFParseContext&) = delete;

    static NSFParseContext* GetCurrent();  // null outside a context's life

    // --- the run ---
    // Scans and parses `size` bytes of text. The number of invalid-input reports (0 for a clean
    // parse), or -1 when the scanner cannot be started.
    int Parse(const char* contents, size_t size);
    // Starts the scanner alone (Parse does it itself); false when it cannot be started.
    bool OpenScanner(const char* contents, size_t size) { return m_kScanner.Open(contents, size, *this); }
    int ScanToken(NSFValue& value) { return m_kScanner.Next(value); }  // the grammar's token source

    const char* GetFileName() const { return m_kFileName.c_str(); }
    int32_t GetLine() const { return m_iLine; }
    void AddLine() { ++m_iLine; }
    int32_t GetErrorCount() const { return m_iErrors; }
    void CountError() { ++m_iErrors; }
    // The text of the most recently scanned token (what invalid-input reports quote).
    const char* GetLastText() const { return m_kLastText.c_str(); }
    void SetLastText(const char* text, size_t length) { m_kLastText.assign(text, length); }
    // Set once a syntax error is reported: the rest of the file is read and skipped.
    bool IsSkipping() const { return m_bSkipping; }
    void SetSkipping() { m_bSkipping = true; }
    // The input ended inside a block comment: the message, and one invalid-input report unless the
    // file is already being skipped.
    void ReportUnterminatedComment();

    // --- texts the scanner and the grammar hand around (engine allocations) ---
    static char* CopyText(const char* text, size_t length);
    // `first` followed by `second`, in a new text; both are freed.
    static char* JoinTexts(char* first, char* second);
    static void FreeText(char* text);

    // --- the float list and the range lists ---
    // Empties the float list, zeroes the first four places of both range lists and empties them.
    void ResetFloats();
    void AddFloat(float value);
    const std::vector<float>& GetFloats() const { return m_kFloats; }
    // A written range: the minimum group goes to the minimum list, the maximum group to the maximum
    // list, and the range counts as given. An omitted range clears that mark.
    void SetRange(const NSFTuple& minimum, const NSFTuple& maximum);
    void ClearRange() { m_bRangeGiven = false; }

    // --- shader blocks ---
    // After "{": clears the per-shader slots, makes the shader (in the parsed shader list) and names it.
    void BeginShader(const char* name);
    void SetShaderDescription(const char* description);  // null: no description
    void EndShader();
    NSBShader* GetShader() const { return m_pkShader; }

    // --- attribute tables (NSFParseContext_attributes.cpp) ---
    void BeginAttributes(bool global);
    void EndAttributes();
    // `artist` is the mark: 1 ARTIST, 0 HIDDEN (hidden attributes).
    void AddBoolAttribute(const char* name, bool artist, bool value);
    void AddUnsignedIntAttribute(const char* name, bool artist, int32_t value);
    // Float, point2, point3, point4, matrix3 or matrix4 (`type`, NiShaderAttributeInfo codes 4 to 9)
    // from the float list; `count` 0 gives one value, more an array of that many elements.
    void AddFloatsAttribute(uint32_t type, const char* name, int32_t count, bool artist);
    void AddColorAttribute(const char* name, bool artist);
    // A null file is the empty text. The first form takes the texture slot counter and raises it.
    void AddTextureAttribute(const char* name, bool artist, const char* file);
    void AddTextureAttribute(const char* name, bool artist, int32_t slot, const char* file);

    // --- objects and packing definitions (NSFParseContext_packing.cpp) ---
    void BeginObjects();
    void EndObjects();
    void AddObject(const char* name, int32_t type, int32_t index);
    void BeginPackingDef(const char* name);
    void EndPackingDef();
    void SetPackingStream(int32_t stream);
    void SetPackingFixedFunction(bool fixedFunction);
    // An input keyword that has no input code in binary shaders: reported; PACKING_INPUT_NONE.
    uint32_t RejectPackingInput(const char* keyword);
    // Adds the entry to the current stream of the current definition (nothing for
    // PACKING_INPUT_NONE).
    void AddPackingEntry(int32_t shaderRegister, uint32_t input, uint32_t type, uint32_t tessellator,
                         uint32_t usage, int32_t usageIndex);

private:
    bool PrepareFloats(uint32_t expected);
    void ReportAddFailure(const char* operation, const char* name) const;

    NSFScanner m_kScanner;
    std::string m_kFileName;
    std::string m_kLastText;
    int32_t m_iLine = 1;
    int32_t m_iErrors = 0;
    bool m_bSkipping = false;

    std::vector<float> m_kFloats;
    std::array<float, RANGE_PLACES> m_afRangeMin = {};
    std::array<float, RANGE_PLACES> m_afRangeMax = {};
    uint32_t m_uiRangeMinCount = 0;
    uint32_t m_uiRangeMaxCount = 0;
    bool m_bRangeGiven = false;

    // Per-shader slots, cleared at each shader block's "{".
    NSBShader* m_pkShader = nullptr;  // held by the parsed shader list
    NSBAttributeTable* m_pkAttributeTable = nullptr;
    bool m_bGlobalTable = false;
    NSBObjectTable* m_pkObjectTable = nullptr;
    NSBPackingDef* m_pkPackingDef = nullptr;
    uint32_t m_uiStream = 0;
    bool m_bFixedFunction = false;
    uint32_t m_uiTextureSlot = 0;

    static NSFParseContext* ms_pkCurrent;
};
