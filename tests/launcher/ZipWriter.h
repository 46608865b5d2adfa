#pragma once
// Writes small ZIP archives for the extraction tests: stored or deflated entries with chosen names,
// host systems, attributes, DOS times and extra fields, and deliberate faults (a wrong CRC, a local
// header that disagrees with the central one, a damaged deflate stream, the encryption flag).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace test {

struct ZipEntry {
    std::string name{};  // stored bytes (UTF-8)
    std::string data{};
    bool deflate = false;
    uint8_t host = 0;                 // version made by, high byte: 0 MS-DOS, 3 Unix
    uint32_t externalAttributes = 0;  // DOS bits, or the Unix mode << 16
    uint16_t dosDate = (44u << 9) | (3u << 5) | 5u;   // 2024-03-05
    uint16_t dosTime = (17u << 11) | (8u << 5) | 5u;  // 17:08:10
    std::string localExtra{};
    uint16_t flags = 0;                         // bit 0: encrypted
    uint16_t method = 0xFFFF;                   // a method number to store instead of 0 or 8
    std::optional<uint32_t> crc{};              // a CRC to store instead of the right one
    std::optional<uint16_t> localMethod{};      // a local header method that disagrees
    bool damageData = false;                    // overwrite the stored data with garbage
};

class ZipWriter {
public:
    ZipWriter& Add(ZipEntry entry);
    // Shorthand: a stored DOS entry.
    ZipWriter& Add(const std::string& name, const std::string& data);
    std::string Build() const;

    // An extended time-stamp ("UT") block: flags, then the listed Unix times in flag-bit order.
    static std::string ExtendedTime(uint8_t flags, const std::vector<uint32_t>& times);
    // Any other extra block.
    static std::string ExtraBlock(uint16_t tag, const std::string& data);

private:
    std::vector<ZipEntry> m_entries;
};

} // namespace test
