#pragma once
// Reads a received message field by field and writes each field into its log line as name=value, so
// that decoding and logging cannot drift apart. What the layout does not account for - the payload
// ends before the fields, or bytes are left after them - is told at the end of the line by Complete().
// Texts are shown in quotes with bytes outside printable ASCII as \xNN; account passwords only by
// their length and whether they were right; second-password digests as they came, with the verdict.

#include "support/net/LoopbackGameServer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace demo {

class FieldLine
{
public:
    FieldLine(const test::PeerFrame& frame, std::string head); // head: "account#1 <- 3301 Login"

    uint8_t U8(const char* name);
    uint16_t U16(const char* name);
    uint32_t U32(const char* name);
    int16_t I16(const char* name);
    int32_t I32(const char* name);
    float F32(const char* name);
    uint32_t Hex32(const char* name); // written in hexadecimal
    std::string Text(const char* name);                  // `str`
    std::string Chars(const char* name, size_t size);    // `chars[size]`, up to its first zero
    // A `str` secret: "name=<n bytes, right>" (or wrong) against the expected texts.
    std::string Secret(const char* name, const std::vector<std::string>& right);
    // A `chars[33]` digest: "name=<digest, right>" (or wrong; without a verdict when `right` is empty),
    // "name=<none>" when all zero.
    std::string Digest(const char* name, const std::string& right);
    // `bytes[size]` not shown: "name=<size bytes>".
    void Skip(const char* name, size_t size);

    void Note(const std::string& text); // " text" at the end of the line
    // True when the fields used the payload exactly; otherwise the line ends with "MALFORMED: ...".
    bool Complete();
    const std::string& Line() const { return m_line; }

private:
    void Field(const char* name, const std::string& value);

    test::PayloadReader m_reader;
    std::string m_line;
};

// A text as the log shows it: in quotes, bytes outside printable ASCII as \xNN.
std::string Quoted(const std::string& text);
// Up to 32 bytes in hexadecimal, "..." after them when there are more.
std::string HexBytes(const std::vector<uint8_t>& bytes);

} // namespace demo
