#include "pack/PackPathHash.h"

#include <gtest/gtest.h>

namespace {

TEST(PackPathHash, GivesTheStoredKeys)
{
    // Keys as installed archives hold them.
    const struct {
        const char* path;
        uint32_t key;
    } cases[] = {
        {nullptr, 0},
        {"", 0},
        {".", 5381},                       // every byte skipped, but the text was not empty
        {"a", 177670},                     // 5381 * 33 + 'a'
        {"A", 177670},
        {"\x80", 177445},                  // a signed byte adds -128
        {"Data\\Model\\A.NIF", 0xFF0E232Eu},
        {"data\\model\\a.nif", 0xFF0E232Eu},
        {"data/model/a.nif", 0xB60A7FACu}, // '/' is hashed like any other byte
        {"ab.c", 0x0B885C8Bu},
        {"a.bc", 0x0B885C8Bu},             // the dot is skipped: a shared key
        {"\xB1\xE8", 5857278},             // code-page-949 bytes count as negative values
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.key, PackPathHash(c.path)) << (c.path ? c.path : "(null)");
}

TEST(PackPathHash, WideFormMatchesTheNarrowOneForAscii)
{
    EXPECT_EQ(0u, PackPathHashW(nullptr));
    EXPECT_EQ(0u, PackPathHashW(L""));
    EXPECT_EQ(PackPathHash("Data\\Model\\A.NIF"), PackPathHashW(L"DATA\\model\\a.nif"));
    EXPECT_EQ(PackPathHash("data/model/a.nif"), PackPathHashW(L"data/model/a.nif"));
    EXPECT_EQ(177701u, PackPathHashW(L"\x80")) << "wide units are unsigned";
    EXPECT_EQ(5381u * 33u + 0xAC00u, PackPathHashW(L"가"));
    EXPECT_EQ(PackPathHashW(L"x\x00C0"), PackPathHashW(L"X\x00C0")) << "only A-Z are lowered";
    EXPECT_NE(PackPathHashW(L"\x00E0"), PackPathHashW(L"\x00C0"));
}

} // namespace
