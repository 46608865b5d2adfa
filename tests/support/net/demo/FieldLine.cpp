/*
 * Turns a payload into typed values and a log line in one pass. The typed readers take the next
 * bytes from the shared m_reader and hand what they read to Field(), which appends it to m_line,
 * so the calls must follow the layout's order. None of them tests for a payload that is too short;
 * that is asked once, in Complete(), after the last field. Until then a returned value may come
 * from a short payload.
 */
#include "FieldLine.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace demo {

namespace {

std::string Number(long long value)
{
    return std::to_string(value);
}

} // namespace

std::string Quoted(const std::string& text)
{
    std::string shown = "\"";
    for (const char c : text) {
        // Through unsigned char the byte 0xB0 compares as 176. As a signed char it would be
        // negative, and %02X would print it widened, as FFFFFFB0.
        const auto byte = static_cast<unsigned char>(c);
        // The quote and the backslash are escaped too, so a bare quote after the first one can
        // only be the end of the text.
        if (byte >= 0x20 && byte < 0x7F && c != '"' && c != '\\') {
            shown += c;
            continue;
        }
        char escaped[5];
        std::snprintf(escaped, sizeof(escaped), "\\x%02X", byte);
        shown += escaped;
    }
    return shown + "\"";
}

std::string HexBytes(const std::vector<uint8_t>& bytes)
{
    constexpr size_t kShown = 32;
    std::string text;
    for (size_t i = 0; i < bytes.size() && i < kShown; ++i) {
        // Room for the space, two digits and the closing zero.
        char hex[4];
        std::snprintf(hex, sizeof(hex), i == 0 ? "%02X" : " %02X", bytes[i]);
        text += hex;
    }
    if (bytes.size() > kShown)
        text += " ...";
    return text;
}

FieldLine::FieldLine(const test::PeerFrame& frame, std::string head) : m_reader(frame.payload), m_line(std::move(head)) {}

void FieldLine::Field(const char* name, const std::string& value)
{
    m_line += ' ';
    m_line += name;
    m_line += '=';
    m_line += value;
}

uint8_t FieldLine::U8(const char* name)
{
    const uint8_t value = m_reader.U8();
    Field(name, Number(value));
    return value;
}

uint16_t FieldLine::U16(const char* name)
{
    const uint16_t value = m_reader.U16();
    Field(name, Number(value));
    return value;
}

uint32_t FieldLine::U32(const char* name)
{
    const uint32_t value = m_reader.U32();
    Field(name, Number(value));
    return value;
}

int16_t FieldLine::I16(const char* name)
{
    const auto value = static_cast<int16_t>(m_reader.U16());
    Field(name, Number(value));
    return value;
}

int32_t FieldLine::I32(const char* name)
{
    const auto value = static_cast<int32_t>(m_reader.U32());
    Field(name, Number(value));
    return value;
}

float FieldLine::F32(const char* name)
{
    const uint32_t bits = m_reader.U32();
    float value = 0.0f;
    // Copies the bits unchanged, so 0x3F800000 is shown as 1.000. The caller gets the unrounded
    // value.
    std::memcpy(&value, &bits, sizeof(value));
    char text[64];
    std::snprintf(text, sizeof(text), "%.3f", static_cast<double>(value));
    Field(name, text);
    return value;
}

uint32_t FieldLine::Hex32(const char* name)
{
    const uint32_t value = m_reader.U32();
    char text[16];
    std::snprintf(text, sizeof(text), "0x%08X", static_cast<unsigned>(value));
    Field(name, text);
    return value;
}

std::string FieldLine::Text(const char* name)
{
    const std::string value = m_reader.ShortText();
    Field(name, Quoted(value));
    return value;
}

std::string FieldLine::Chars(const char* name, size_t size)
{
    std::string value = m_reader.Bytes(size);
    // The cut comes after the whole field is read, so the bytes behind the first zero do not shift
    // the next field.
    value.resize(std::min(value.size(), std::strlen(value.c_str())));
    Field(name, Quoted(value));
    return value;
}

std::string FieldLine::Secret(const char* name, const std::vector<std::string>& right)
{
    const std::string value = m_reader.ShortText();
    // One match is enough, and an empty list makes any text wrong.
    const bool isRight = std::find(right.begin(), right.end(), value) != right.end();
    Field(name, "<" + Number(static_cast<long long>(value.size())) + " bytes, " + (isRight ? "right>" : "wrong>"));
    return value;
}

std::string FieldLine::Digest(const char* name, const std::string& right)
{
    constexpr size_t kDigestField = 33;
    std::string value = m_reader.Bytes(kDigestField);
    value.resize(std::min(value.size(), std::strlen(value.c_str())));
    // Tested first, so a missing digest is not told as a wrong one.
    if (value.empty())
        Field(name, "<none>");
    else if (right.empty())
        Field(name, "<" + value + ">");
    else
        Field(name, "<" + value + (value == right ? ", right>" : ", wrong>"));
    return value;
}

void FieldLine::Skip(const char* name, size_t size)
{
    const std::string skipped = m_reader.Bytes(size);
    Field(name, "<" + Number(static_cast<long long>(skipped.size())) + " bytes>");
}

void FieldLine::Note(const std::string& text)
{
    m_line += ' ';
    m_line += text;
}

bool FieldLine::Complete()
{
    // Each failing call adds its note again, so call this once per message.
    if (m_reader.Overrun()) {
        Note("MALFORMED: the payload ends before its fields");
        return false;
    }
    if (m_reader.Remaining() != 0) {
        Note("MALFORMED: " + Number(static_cast<long long>(m_reader.Remaining())) + " bytes after its fields");
        return false;
    }
    return true;
}

} // namespace demo
