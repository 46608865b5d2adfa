// Cursor shapes from .Cur files, .Ani files and the program's resources, written by the test into a
// temporary "Data\NP\Cursor" folder.
#include "CursorTestSupport.h"

#include "support/TempDir.h"

#include <windows.h>

#include <cstring>
#include <string>

namespace test {
namespace {

void Put16(std::string& kOut, uint16_t v)
{
    kOut.append(reinterpret_cast<const char*>(&v), 2);
}

void Put32(std::string& kOut, uint32_t v)
{
    kOut.append(reinterpret_cast<const char*>(&v), 4);
}

// A 32 x 32, 32-bit cursor file: an opaque white square with the hot spot at (1, 2).
std::string MakeCurFile()
{
    constexpr uint32_t kSize = 32;
    std::string kImage;
    Put32(kImage, 40);
    Put32(kImage, kSize);
    Put32(kImage, kSize * 2);  // colour and mask
    Put16(kImage, 1);
    Put16(kImage, 32);
    for (int i = 0; i < 6; ++i)
        Put32(kImage, 0);
    kImage.append(kSize * kSize * 4, '\xFF');
    kImage.append(kSize * 4, '\0');  // mask: all visible

    std::string kFile;
    Put16(kFile, 0);
    Put16(kFile, 2);  // cursor
    Put16(kFile, 1);
    kFile.push_back(static_cast<char>(kSize));
    kFile.push_back(static_cast<char>(kSize));
    kFile.push_back(0);
    kFile.push_back(0);
    Put16(kFile, 1);  // hot spot x
    Put16(kFile, 2);  // hot spot y
    Put32(kFile, static_cast<uint32_t>(kImage.size()));
    Put32(kFile, 6 + 16);
    return kFile + kImage;
}

std::string Chunk(const char* pcId, const std::string& kData)
{
    std::string kOut(pcId, 4);
    Put32(kOut, static_cast<uint32_t>(kData.size()));
    kOut += kData;
    if (kData.size() % 2 != 0)
        kOut.push_back('\0');
    return kOut;
}

// An animated cursor of one frame (the cursor file above).
std::string MakeAniFile()
{
    std::string kHeader;
    for (uint32_t v : {36u, 1u, 1u, 0u, 0u, 0u, 0u, 10u, 1u})  // size, frames, steps, ..., rate, icon frames
        Put32(kHeader, v);
    const std::string kFrames = std::string("fram") + Chunk("icon", MakeCurFile());
    const std::string kBody = std::string("ACON") + Chunk("anih", kHeader) + Chunk("LIST", kFrames);
    return Chunk("RIFF", kBody);
}

class CCursorShapeTest : public CursorTest {
protected:
    TempDir m_kFolder;
};

TEST_F(CCursorShapeTest, CurThenAniThenTheResource)
{
    m_kFolder.WriteFile("Data/NP/Cursor/DEFAULT_CUR.Cur", MakeCurFile());
    m_kFolder.WriteFile("Data/NP/Cursor/HAND_CUR.Ani", MakeAniFile());
    m_kFolder.WriteFile("Data/NP/Cursor/OVREL_CUR.Cur", MakeCurFile());
    m_kFolder.WriteFile("Data/NP/Cursor/OVREL_CUR.Ani", std::string("not a cursor"));
    ScopedCurrentDirectory kHere(m_kFolder.Path());

    m_pCursor->Init(nullptr);
    EXPECT_NE(m_pCursor->GetShapeHandle(CCursor::SHAPE_DEFAULT), nullptr) << ".Cur";
    EXPECT_NE(m_pCursor->GetShapeHandle(CCursor::SHAPE_HAND), nullptr) << ".Ani when there is no .Cur";
    EXPECT_NE(m_pCursor->GetShapeHandle(CCursor::SHAPE_OVREL), nullptr) << ".Cur first";
    // No file and no such resource in this program: no cursor, and no message.
    for (int nShape : {CCursor::SHAPE_STORE, CCursor::SHAPE_TALK, CCursor::SHAPE_ATTACK})
        EXPECT_EQ(m_pCursor->GetShapeHandle(nShape), nullptr) << "shape " << nShape;
    EXPECT_EQ(m_pCursor->GetShape(), CCursor::SHAPE_DEFAULT) << "Init sets the default shape";
    EXPECT_EQ(m_pCursor->GetIconKind(), 0);
    EXPECT_NE(m_pCursor->GetWarehouse(), nullptr) << "the warehouse view is made";

    // The resource when both files are missing (the system's arrow stands in for the program's own).
    m_pCursor->LoadCursorShape(CCursor::SHAPE_TALK, L"Data\\NP\\Cursor\\TALK_CUR", 32512, nullptr);
    EXPECT_EQ(m_pCursor->GetShapeHandle(CCursor::SHAPE_TALK), LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)));
    // Index 6 is not a shape: ignored.
    m_pCursor->LoadCursorShape(6, L"Data\\NP\\Cursor\\DEFAULT_CUR", 32512, nullptr);
    EXPECT_EQ(m_pCursor->GetShapeHandle(6), nullptr);
}

TEST_F(CCursorShapeTest, InitClearsWhatIsHeldAndWithoutAWarehouseSlotsReadEmpty)
{
    sSLOT_RECT kSlot;
    m_pCursor->SetIcon(CCursor::ICON_INVENTORY, 1, 1, &kSlot);
    m_pCursor->MarkPressOutside();
    m_kWorld.bHasWarehouse = false;
    ScopedCurrentDirectory kHere(m_kFolder.Path());
    m_pCursor->Init(nullptr);
    EXPECT_EQ(m_pCursor->GetIconKind(), 0);
    EXPECT_FALSE(m_pCursor->IsPressOutside());
    EXPECT_EQ(m_pCursor->GetIconSlot(), nullptr);
    EXPECT_EQ(m_pCursor->GetWarehouse(), nullptr);
    m_pCursor->SetIcon(CCursor::ICON_WAREHOUSE, 1, 1, nullptr);
    m_pCursor->RenderIcon();
    EXPECT_EQ(m_pCursor->GetIconKind(), 0) << "no warehouse: the slot reads empty and the icon goes";
}

} // namespace
} // namespace test
