#pragma once
// The 32-bit key of a path in the archive index, also used elsewhere as a general text key.
// djb2 over the path lower-cased ('A'-'Z' only), skipping '.' and '\': "DATA\Model\A.NIF" and
// "data\model\a.nif" share a key, "data/model/a.nif" ('/' is not skipped) has another, and so do
// distinct names that differ only by where the dots are ("ab.c" and "a.bc" share one). The keys are
// stored in installed archives and data files: never change the function.

#include <cstdint>

// Bytes count as signed 8-bit values (0x80-0xFF add negative amounts); null or empty gives 0.
uint32_t PackPathHash(const char* szPath);
// The same over UTF-16 units (unsigned); equal to PackPathHash for ASCII paths.
uint32_t PackPathHashW(const wchar_t* szPath);
