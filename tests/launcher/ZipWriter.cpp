/*
 * Queues entries and turns them into one in-memory ZIP archive. Build walks the queue once,
 * writing each local header and its data to one buffer and the matching central record to a
 * second, which is then appended and closed with the end record. Header fields are taken from the
 * entry unchecked, so a deliberate mismatch reaches the output as given.
 */
#include "ZipWriter.h"

#include "support/ByteWriter.h"

#include <zlib.h>

namespace test {

namespace {

// Negative window bits make zlib leave out its own header and trailer, because a ZIP entry of
// method 8 holds the bare deflate stream.
std::string RawDeflate(const std::string& data)
{
    z_stream stream = {};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // An output of deflateBound size lets the single Z_FINISH call below complete; total_out then
    // trims it.
    std::string out(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

} // namespace

ZipWriter& ZipWriter::Add(ZipEntry entry)
{
    m_entries.push_back(std::move(entry));
    return *this;
}

ZipWriter& ZipWriter::Add(const std::string& name, const std::string& data)
{
    ZipEntry entry;
    entry.name = name;
    entry.data = data;
    return Add(std::move(entry));
}

std::string ZipWriter::ExtendedTime(uint8_t flags, const std::vector<uint32_t>& times)
{
    ByteWriter data;
    data.U8(flags);
    for (uint32_t time : times)
        data.U32(time);
    return ExtraBlock(0x5455, data.Str());
}

std::string ZipWriter::ExtraBlock(uint16_t tag, const std::string& data)
{
    return ByteWriter().U16(tag).U16(static_cast<uint16_t>(data.size())).Bytes(data).Str();
}

std::string ZipWriter::Build() const
{
    ByteWriter archive;
    ByteWriter central;
    for (const ZipEntry& entry : m_entries) {
        const uint32_t crc = entry.crc.value_or(
            static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(entry.data.data()), static_cast<uInt>(entry.data.size()))));
        std::string stored = entry.deflate ? RawDeflate(entry.data) : entry.data;
        // A first byte of 0xFF selects deflate's reserved block type, so inflating fails at once.
        // Three stored bytes become eight, twenty stay twenty, and both headers record the new
        // size.
        if (entry.damageData)
            stored.assign(stored.size() < 8 ? 8 : stored.size(), '\xFF');
        // The override changes only the number in the headers; `deflate` alone decides how the
        // data is packed.
        const uint16_t method = entry.method != 0xFFFF ? entry.method : (entry.deflate ? 8 : 0);
        // Must be read before the local header is appended, as the central record points to that
        // header's start.
        const uint32_t offset = static_cast<uint32_t>(archive.Size());

        archive.U32(0x04034B50).U16(20).U16(entry.flags).U16(entry.localMethod.value_or(method));
        archive.U16(entry.dosTime).U16(entry.dosDate).U32(crc);
        archive.U32(static_cast<uint32_t>(stored.size())).U32(static_cast<uint32_t>(entry.data.size()));
        archive.U16(static_cast<uint16_t>(entry.name.size())).U16(static_cast<uint16_t>(entry.localExtra.size()));
        archive.Bytes(entry.name).Bytes(entry.localExtra).Bytes(stored);

        central.U32(0x02014B50).U16(static_cast<uint16_t>((entry.host << 8) | 20)).U16(20).U16(entry.flags).U16(method);
        central.U16(entry.dosTime).U16(entry.dosDate).U32(crc);
        central.U32(static_cast<uint32_t>(stored.size())).U32(static_cast<uint32_t>(entry.data.size()));
        central.U16(static_cast<uint16_t>(entry.name.size())).U16(0).U16(0);  // no central extra, no comment
        central.U16(0).U16(0).U32(entry.externalAttributes).U32(offset);
        central.Bytes(entry.name);
    }
    const uint32_t centralOffset = static_cast<uint32_t>(archive.Size());
    archive.Bytes(central.Data().data(), central.Size());
    const uint16_t count = static_cast<uint16_t>(m_entries.size());
    archive.U32(0x06054B50).U16(0).U16(0).U16(count).U16(count);
    archive.U32(static_cast<uint32_t>(central.Size())).U32(centralOffset).U16(0);
    return archive.Str();
}

} // namespace test
