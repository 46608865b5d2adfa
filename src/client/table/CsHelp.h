#pragma once
// The help table: the pages of the in-game help window. Each entry has a title, a category and a page of
// styled text blocks and pictures; a text piece may link to another entry.
//
// One file per country (GetHelpFilePath): "Data\Interface\Help\Help.bin" for 100 and 101,
// "Data\Interface\Help\HelpEng.bin" for the others; a missing country file falls back to Help.bin.
// Load modes 0 and 2 read the loose file; mode 3 reads the country file out of archive 0 when the archive
// has it and the loose file otherwise. Only mode 2 fails for want of a file; a malformed file fails
// every mode and leaves the table empty.
//
// File layout (little-endian, int32 counts):
//   leading int32, entry count;
//   per entry: sHEADER (144 bytes), then its page:
//     page value, text block count;
//     per text block: piece count; per piece: link kind (int16), link target (int32, its low 16 bits
//       kept), link scroll (int32), click rectangle (4 × int32), colour (3 bytes), font size (int16),
//       second int16, text length n and n UTF-16 units; then block x, block y, block value (int32 each);
//     picture count; per picture: clickable flag, x, y, width, height (int32 each), path length L and L
//       bytes of narrow path.

#include "client/table/CsTableBase.h" // the load modes
#include "client/table/TableFile.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>


class CsHelp {
public:
    // Kinds of page element.
    enum eELEMENT : int { ELEMENT_STRING = 0, ELEMENT_IMAGE = 1 };
    // Link kinds of a text piece.
    enum eLINK : int16_t { LINK_NONE = 0, LINK_ENTRY = 1 };

    // The stored header of an entry.
    struct sHEADER {
        int32_t nNumber;
        wchar_t szTitle[64];
        int32_t nKind;       // category kind: 1, 3 and 4 have their own lists
        int32_t nValue1;
        int32_t nValue2;
    };

    struct sELEMENT {
        virtual ~sELEMENT() = default;
        virtual int GetKind() const = 0;   // eELEMENT
    };

    // A block of styled text pieces.
    struct sSTRING : sELEMENT {
        struct sPIECE {
            int16_t nFontSize = 10;
            int16_t nValue2 = 0;
            uint8_t aColor[3] = { 255, 255, 255 };
            std::wstring kText;
            int16_t nLinkKind = LINK_NONE;
            int16_t nLinkTarget = 0;       // the entry number a click opens
            int32_t nLinkScroll = 0;       // the scroll position set after the jump
            int32_t aRect[4] = {};         // click rectangle (left, top, right, bottom) in the block
        };

        int GetKind() const override { return ELEMENT_STRING; }

        int32_t nX = 0;
        int32_t nY = 0;
        int32_t nValue = 25;
        std::vector<sPIECE> vecPiece;
    };

    // A picture: drawn from its path at its size, or (clickable) a rectangle that reacts to clicks.
    struct sIMAGE : sELEMENT {
        int GetKind() const override { return ELEMENT_IMAGE; }

        int32_t nX = 0;
        int32_t nY = 0;
        int32_t nClickable = 0;
        int32_t nWidth = 0;
        int32_t nHeight = 0;
        std::string kPath;
    };

    struct sPAGE {
        int32_t nValue = 50;   // added to the help window's scroll range
        std::vector<std::unique_ptr<sSTRING>> vecString;
        std::vector<std::unique_ptr<sIMAGE>> vecImage;
    };

    struct sHELP {
        sHEADER kHeader{};
        sPAGE kPage;
    };

    // The Korean help file, the fall-back of every country.
    static constexpr const char* kKoreanHelpPath = "Data\\Interface\\Help\\Help.bin";
    // The archive that may hold the help file in mode 3.
    static constexpr int kHelpPack = 0;

    CsHelp() = default;
    CsHelp(const CsHelp&) = delete;
    CsHelp& operator=(const CsHelp&) = delete;

    // Reads the country's help file in the load mode; true unless mode 2 finds no file or a file is
    // malformed. Modes other than 0, 2 and 3 read nothing.
    bool Load(int nMode);
    // Frees every entry and empties the lists.
    void Delete();

    int32_t GetLeadValue() const { return m_nLeadValue; }
    // Every entry in file order.
    const std::vector<std::unique_ptr<sHELP>>& GetHelpList() const { return m_vecHelp; }
    // The entries of category kind 1, 3 or 4 in file order; empty for any other kind.
    const std::vector<const sHELP*>& GetCategoryList(int32_t nKind) const;

private:
    eTableRead _LoadLoose();
    eTableRead _LoadPack();
    // Parses the bytes of one file; false (and the table empty) when they are malformed.
    bool _Parse(const std::vector<uint8_t>& kBytes);
    bool _ReadEntry(CsTableReader& kReader);

    int32_t m_nLeadValue = 0;
    std::vector<std::unique_ptr<sHELP>> m_vecHelp;
    std::vector<const sHELP*> m_vecCategory1;
    std::vector<const sHELP*> m_vecCategory3;
    std::vector<const sHELP*> m_vecCategory4;
};

static_assert(sizeof(CsHelp::sHEADER) == 144);
static_assert(offsetof(CsHelp::sHEADER, szTitle) == 4);
static_assert(offsetof(CsHelp::sHEADER, nKind) == 132);
static_assert(offsetof(CsHelp::sHEADER, nValue1) == 136);
static_assert(offsetof(CsHelp::sHEADER, nValue2) == 140);

// The table system's load of the help table: its files have fixed paths, so the bin folder is unused and
// the mode is g_nFileTableType.
bool LoadHelpTable(CsHelp& kHelp, const char* szBinDir);

extern CsHelp* g_pHelp;
