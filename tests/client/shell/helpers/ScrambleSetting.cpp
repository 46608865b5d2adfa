// Writes settings values in the scrambled hexadecimal form section "ResourceCheck" of Orvanta.ini holds
// (LogHost, LogPort, LogUser, LogPassword), with the key of a given ini file. Used by tools/scramble.
//   ScrambleSetting <ini file> <text>...   one line "<hex>" per text; exit 1 when the key is missing or
//                                          a text cannot be scrambled (a character outside the alphabet)
#include "client/shell/integrity/SettingsScrambler.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: ScrambleSetting <ini file> <text>...\n");
        return 2;
    }
    sSCRAMBLE_KEY kKey;
    if (!ReadScrambleKey(argv[1], kKey) || !SetScrambleKey(&kKey)) {
        std::fprintf(stderr, "no valid [ResourceCheck] key in %s\n", argv[1]);
        return 1;
    }
    static const char kDigits[] = "0123456789ABCDEF";
    for (int i = 2; i < argc; ++i) {
        std::string strScrambled;
        if (!ScrambleText(argv[i], strScrambled)) {
            std::fprintf(stderr, "argument %d cannot be scrambled with this key\n", i - 1);
            return 1;
        }
        std::string strHex;
        for (char c : strScrambled) {
            strHex.push_back(kDigits[(static_cast<unsigned char>(c) >> 4) & 0xF]);
            strHex.push_back(kDigits[static_cast<unsigned char>(c) & 0xF]);
        }
        std::printf("%s\n", strHex.c_str());
    }
    return 0;
}
