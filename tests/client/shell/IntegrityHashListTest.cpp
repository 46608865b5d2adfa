// The resource check's hash list: the compression test, inflating and reading the lines.
#include "client/shell/integrity/IntegrityHashList.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <map>
#include <string>

namespace {

// The text compressed as zlib (window bits 15) or gzip (15 + 16).
std::string Deflate(const std::string& strText, int nWindowBits)
{
    // Window bits of 15 give the zlib wrapper and 31 the gzip one, so one helper produces both
    // kinds of stream that the tests inflate.
    z_stream kStream{};
    EXPECT_EQ(Z_OK, deflateInit2(&kStream, Z_BEST_COMPRESSION, Z_DEFLATED, nWindowBits, 8, Z_DEFAULT_STRATEGY));
    // deflateBound is asked after deflateInit2 because the bound depends on the chosen settings.
    // With that much room a single deflate call with Z_FINISH can end the stream, which the
    // Z_STREAM_END check relies on.
    std::string strOut(deflateBound(&kStream, static_cast<uLong>(strText.size())) + 32, '\0');
    kStream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(strText.data()));
    kStream.avail_in = static_cast<uInt>(strText.size());
    kStream.next_out = reinterpret_cast<Bytef*>(strOut.data());
    kStream.avail_out = static_cast<uInt>(strOut.size());
    EXPECT_EQ(Z_STREAM_END, deflate(&kStream, Z_FINISH));
    // Cuts the unused zero bytes off the end; otherwise they would count as part of the compressed
    // data.
    strOut.resize(kStream.total_out);
    deflateEnd(&kStream);
    return strOut;
}

TEST(IntegrityHashList, CompressedMeansAZlibOrGzipHeaderAndThreeBytes)
{
    // The four accepted bytes after 0x78 each make the two-byte zlib header a multiple of 31, for
    // example 0x7801 = 30721 = 31 * 991; 0x7802 does not. A bare "\x78\x9C" is refused because no
    // byte follows the header.
    const struct {
        std::string kData;
        bool bCompressed;
    } cases[] = {
        {"\x78\x01x", true}, {"\x78\x5Ex", true}, {"\x78\x9Cx", true}, {"\x78\xDAx", true},
        {"\x1F\x8Bx", true}, {"\x78\x9C", false}, {"\x78\x02x", false}, {"\x1F\x8Ax", false},
        {"name:AB", false}, {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.bCompressed, IsCompressedHashList(c.kData)) << testing::PrintToString(c.kData);
}

TEST(IntegrityHashList, ZlibAndGzipStreamsInflate)
{
    std::string strText;
    // Each line is 80 characters plus the digits of its number, 166890 bytes in total.
    for (int i = 0; i < 2000; ++i) // compresses far better than 2:1, so the buffer grows several times
        strText += "Data\\File" + std::to_string(i) + ".nif:" + std::string(64, 'A') + "\r\n";
    for (int nWindowBits : {15, 15 + 16}) {
        const std::string strCompressed = Deflate(strText, nWindowBits);
        ASSERT_TRUE(IsCompressedHashList(strCompressed));
        std::string strOut;
        EXPECT_TRUE(InflateHashList(strCompressed, strOut)) << nWindowBits;
        EXPECT_EQ(strText, strOut);
    }
}

TEST(IntegrityHashList, BrokenOrShortStreamsDoNotInflate)
{
    // A zlib stream ends in a four-byte checksum. Dropping three bytes leaves the packed text
    // whole but the checksum unfinished, so the stream never reaches its end and must count as
    // failed.
    const std::string strCompressed = Deflate("a:1\r\nb:2\r\n", 15);
    // Filled beforehand so that the check for an empty string proves the failing call cleared it.
    std::string strOut = "left";
    EXPECT_FALSE(InflateHashList(strCompressed.substr(0, strCompressed.size() - 3), strOut)) << "cut short";
    EXPECT_TRUE(strOut.empty());
    // The first 0xFF after the header announces a block type that deflate reserves, so inflating
    // fails at once.
    EXPECT_FALSE(InflateHashList(std::string("\x78\x9C\xFF\xFF\xFF\xFF", 6), strOut)) << "garbage after a header";
    EXPECT_FALSE(InflateHashList("", strOut));
}

TEST(IntegrityHashList, LinesAreReadUpToTheFirstLineWithoutAColon)
{
    std::map<std::string, std::string> kDigests;
    ParseHashList("Data\\a.nif:AAA\r\nData\\b.dds:BBB\r\nData\\a.nif:CCC\r\nno colon here\r\nData\\c.kfm:DDD\r\n",
                  kDigests);
    EXPECT_EQ((std::map<std::string, std::string>{{"Data\\a.nif", "AAA"}, {"Data\\b.dds", "BBB"}}), kDigests)
        << "the later duplicate keeps the first digest; names after the broken line are not read";

    // Emptied first so that the count of 2 can come from the next call alone.
    kDigests.clear();
    ParseHashList("x:1\r\ny:2", kDigests); // no line end after the last line
    EXPECT_EQ(2u, kDigests.size());
    kDigests.clear();
    ParseHashList("", kDigests);
    EXPECT_TRUE(kDigests.empty());
}

} // namespace
