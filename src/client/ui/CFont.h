#pragma once
// One TrueType font file opened as eleven FreeType faces, one for each point size the UI uses, with
// the height of a text line and the baseline of each size in screen pixels. Every UI text is measured
// and rasterised through a CFont (cText). The client owns two, members of the engine object; the host
// hooks hand them to this library (GetFirstFont, GetSecondFont).
//
// Sizes: face index 0..10 stands for 7, 8, 9, 10, 11, 12, 13, 15, 19, 23 and 31 points. Text code looks
// a point size up with GetFontIndex, so an unlisted size silently uses the 7-point face.
//
// FreeType gives sizes, advances and bearings in 26.6 fixed point (1/64 pixel); whole pixels are an
// arithmetic shift right by 6.
//
// The file comes from the first resource archive when that holds the path, else from disk. Archives
// are filled from downloaded patches, so both are outside input: every FreeType result is checked, and
// a font that cannot be made whole is not made at all (no half-made font is ever marked created).
//
// Main thread only; the library state (FreeType handle, screen resolution) is shared by all fonts.

// FreeType's handle types, declared as FreeType declares them: its headers stay out of ours (they define
// macros such as FT_FILE that other headers of the client use as names).
typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;
typedef struct FT_Bitmap_ FT_Bitmap;
typedef signed long FT_Pos;

class CFont
{
public:
    static constexpr int FONT_COUNT = 11;

    CFont();
    virtual ~CFont();  // Delete
    CFont(const CFont&) = delete;
    CFont& operator=(const CFont&) = delete;

    // --- the library shared by all fonts ---
    // Starts FreeType and reads the horizontal and vertical resolution (dots per inch) from the game
    // window's device context (the screen's when the host names no window), releasing the context
    // afterwards. False, library not ready, when FreeType cannot start. Does nothing when ready already.
    static bool InitLibrary();
    // Ends FreeType and clears the ready flag. Delete every font first.
    static void ReleaseLibrary();
    // The engine re-creates its fonts after a device reset only while this is set.
    static bool IsLibraryReady();
    static FT_Library GetLibrary();
    static int GetResolutionX();
    static int GetResolutionY();

    // --- the size table ---
    static int GetFontSize(int nIndex);      // 0 outside 0..10
    static int GetFontIndex(int nPointSize);  // 0 (the 7-point face) for any size not in the table
    // The line height of a largest probe value (26.6): (value >> 6) + 2.
    static int CalLineHeight(FT_Pos largestProbe);
    // The baseline of a line height: (int)(line height x 0.75).
    static int CalBaseline(int nLineHeight);

    // --- making and releasing ---
    // Opens the narrow path (code page 949; archive key and disk path alike) as eleven faces, sets each
    // size (68/64 as wide as a plain face, at the screen resolution) and measures each line height on
    // the probe characters "b", "g" and "불". A font created before is deleted first. False, with the
    // font left empty (nothing kept open, no buffer kept), when the path is empty or anything fails.
    bool Create(const char* pcPath);
    // Closes the faces and frees the file buffer; nothing when not created. Safe to call repeatedly.
    void Delete();
    // Every measuring and drawing operation checks this first and does nothing when it is clear.
    bool IsCreated() const { return m_bCreated; }

    // --- by point size (through GetFontIndex) ---
    FT_Face GetFace(int nPointSize) const { return m_aFace[GetFontIndex(nPointSize)]; }
    int GetLineHeight(int nPointSize) const { return m_aLineHeight[GetFontIndex(nPointSize)]; }
    int GetBaseline(int nPointSize) const { return m_aBaseline[GetFontIndex(nPointSize)]; }
    // By face index 0..10.
    FT_Face GetFaceByIndex(int nIndex) const;

    // --- the engine's two fonts, as the host hooks give them (null when the host has none) ---
    static CFont* GetFirstFont();
    static CFont* GetSecondFont();

private:
    // Sets the size of face nIndex and measures its line height and baseline. False on any failure.
    bool SetUpFace(int nIndex);

    char* m_pFontData = nullptr;  // the whole file when it came from the archive; owned (array)
    bool m_bCreated = false;
    FT_Face m_aFace[FONT_COUNT] = {};
    int m_aLineHeight[FONT_COUNT] = {};
    int m_aBaseline[FONT_COUNT] = {};
};
