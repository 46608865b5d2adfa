/*
 * Checks how a text is split into fields: Init binds the text, then NextField copies one field per
 * call into the caller's buffer and returns null at the end. ReadAll drains the reader for the
 * table and truncation cases, while the other tests call it step by step.
 */
#include "base/CsCsvReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every field until the reader returns null.
std::vector<std::string> ReadAll(const char* text, size_t outSize = 64)
{
    CsCsvReader reader;
    reader.Init(text);
    std::vector<std::string> fields;
    std::vector<char> out(outSize);
    while (const char* field = reader.NextField(out.data(), out.size())) {
        EXPECT_EQ(out.data(), field);
        fields.push_back(field);
        // Ends the loop after 101 fields, so a reader that never returned null would fail the
        // comparison instead of hanging the run.
        if (fields.size() > 100)
            break;
    }
    return fields;
}

TEST(CsCsvReader, ReadsFieldsEndedByCommasAndLineFeeds)
{
    const struct {
        const char* text;
        std::vector<std::string> expected;
    } cases[] = {
        {"a,b,,c", {"a", "b", "", "c"}},
        {"id,name\n1,Pelko\n", {"id", "name", "1", "Pelko"}},
        {"", {}},
        {",", {""}},
        {"a,", {"a"}},
        {"\n\n", {"", ""}},
        {"x\r\n", {"x\r"}},
    };
    // A comma or line feed closes a field and opens none: "a," gives one field, "," one empty
    // field.
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, ReadAll(c.text)) << "text \"" << c.text << "\"";
}

TEST(CsCsvReader, CutsFieldsLongerThanTheOutputAndSkipsTheirRest)
{
    EXPECT_EQ((std::vector<std::string>{"abc", "xy", "pqr"}), ReadAll("abcdefgh,xy,pqrstu", 4));
    char small[4];
    CsCsvReader reader;
    reader.Init("1234567,8");
    EXPECT_STREQ("123", reader.NextField(small));
    EXPECT_STREQ("8", reader.NextField(small));
    EXPECT_EQ(nullptr, reader.NextField(small));
}

TEST(CsCsvReader, RewindsOnInit)
{
    CsCsvReader reader;
    char out[8];
    EXPECT_EQ(nullptr, reader.NextField(out)) << "no text bound";
    reader.Init("a,b");
    EXPECT_STREQ("a", reader.NextField(out));
    // The unread "b" is dropped with the old text.
    reader.Init("c");
    EXPECT_STREQ("c", reader.NextField(out));
    EXPECT_EQ(nullptr, reader.NextField(out));
}

} // namespace
