/*
 * Runs a parse and holds what the grammar's actions share while it lasts. The constructor
 * registers the context as the current one, Parse feeds the text to the scanner, and the generated
 * parser pulls tokens from it and calls the actions. BeginShader and EndShader bracket the actions
 * that work on the current shader, while the float and range lists collect values for them.
 */
#include "engine/shaderlib/NSFParseContext.h"

#include "NSFGrammar.h"
#include "engine/shaderlib/NSBShader.h"
#include "engine/shaderlib/NSFParser.h"
#include "engine/system/NiMemObject.h"

#include <cassert>
#include <cstdio>
#include <cstring>

NSFParseContext* NSFParseContext::ms_pkCurrent = nullptr;

NSFParseContext::NSFParseContext(const char* fileName) : m_kFileName(fileName ? fileName : "")
{
    // The assertion holds only in debug builds, so a caller must end one context's life before
    // making the next.
    assert(!ms_pkCurrent && "one parse at a time");
    ms_pkCurrent = this;
}

NSFParseContext::~NSFParseContext()
{
    m_kScanner.Close();
    ms_pkCurrent = nullptr;
}

NSFParseContext* NSFParseContext::GetCurrent()
{
    return ms_pkCurrent;
}

int NSFParseContext::Parse(const char* contents, size_t size)
{
    if (!OpenScanner(contents, size)) {
        return -1;
    }
    // The parser's own result is not used; the outcome is the error count.
    nsfparse(*this);
    m_kScanner.Close();
    return m_iErrors;
}

void NSFParseContext::ReportUnterminatedComment()
{
    std::fputs("err: EOF in comment!\n", stdout);
    // After a syntax error the file has already been reported, so only the printed message is
    // added.
    if (!m_bSkipping) {
        NSFParser::ReportInvalid("EOF in comment");
    }
}

// --- texts ---

char* NSFParseContext::CopyText(const char* text, size_t length)
{
    // The source needs no terminator, as the length is given; the result is null when the
    // allocation fails.
    auto* copy = static_cast<char*>(NiMemAlloc(length + 1));
    if (copy) {
        std::memcpy(copy, text, length);
        copy[length] = '\0';
    }
    return copy;
}

char* NSFParseContext::JoinTexts(char* first, char* second)
{
    const size_t firstLength = first ? std::strlen(first) : 0;
    const size_t secondLength = second ? std::strlen(second) : 0;
    auto* joined = static_cast<char*>(NiMemAlloc(firstLength + secondLength + 1));
    if (joined) {
        std::memcpy(joined, first ? first : "", firstLength);
        std::memcpy(joined + firstLength, second ? second : "", secondLength);
        joined[firstLength + secondLength] = '\0';
    }
    // Both inputs are released even when the allocation failed, so the caller must not use or free
    // them afterwards. They must be two separate allocations.
    NiMemFree(first);
    NiMemFree(second);
    return joined;
}

void NSFParseContext::FreeText(char* text)
{
    NiMemFree(text);
}

// --- the float list and the range lists ---

void NSFParseContext::ResetFloats()
{
    m_kFloats.clear();
    // Only four places are zeroed; later ones may keep old values, which the zero counts below
    // exclude.
    for (uint32_t i = 0; i < 4; ++i) {
        m_afRangeMin[i] = 0.0f;
        m_afRangeMax[i] = 0.0f;
    }
    m_uiRangeMinCount = 0;
    m_uiRangeMaxCount = 0;
}

void NSFParseContext::AddFloat(float value)
{
    m_kFloats.push_back(value);
}

void NSFParseContext::SetRange(const NSFTuple& minimum, const NSFTuple& maximum)
{
    // Values are appended, so several ranges add up until ResetFloats. With 62 minimum values
    // held, a group of 4 adds its first and drops the other three.
    for (uint32_t i = 0; i < minimum.count && m_uiRangeMinCount < RANGE_PLACES - 1; ++i) {
        m_afRangeMin[m_uiRangeMinCount++] = minimum.value[i];
    }
    for (uint32_t i = 0; i < maximum.count && m_uiRangeMaxCount < RANGE_PLACES - 1; ++i) {
        m_afRangeMax[m_uiRangeMaxCount++] = maximum.value[i];
    }
    m_bRangeGiven = true;
}

// --- shader blocks ---

void NSFParseContext::BeginShader(const char* name)
{
    // Clearing comes first so that no action can reach an object of the previous shader, even when
    // no new shader is made.
    m_pkAttributeTable = nullptr;
    m_bGlobalTable = false;
    m_pkObjectTable = nullptr;
    m_pkPackingDef = nullptr;
    m_uiStream = 0;
    m_bFixedFunction = false;
    m_uiTextureSlot = 0;
    m_pkImplementation = nullptr;
    m_uiImplementationIndex = 0;
    m_pkRequirements = nullptr;
    m_pkPass = nullptr;
    m_uiPassIndex = 0;
    m_pkStateGroup = nullptr;
    m_kPending = PendingState();
    m_pkConstantMap = nullptr;
    m_bInPlatformBlock = false;
    m_kImplementationMaps = MapCounters();
    m_kPassMaps = MapCounters();
    m_pkStage = nullptr;
    m_pkTexture = nullptr;
    m_bUseMapValue = false;
    m_pkUserDataBlock = nullptr;
    m_pkShader = NSFParser::AddShader();
    if (m_pkShader) {
        m_pkShader->SetName(name);
    }
}

void NSFParseContext::SetShaderDescription(const char* description)
{
    if (m_pkShader) {
        m_pkShader->SetDescription(description ? description : "");
    }
}

void NSFParseContext::EndShader()
{
    // Only the pointer is dropped; the parsed shader list keeps the shader.
    m_pkShader = nullptr;
}
