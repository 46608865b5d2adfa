#pragma once
// The character records the game server's login data carry, written into the player data's records:
// what the login message fills of a record, field by field; the fields it leaves alone keep their value.

struct sCHAR_INFO;
struct sStartCharacterEntry;

// The player's tamer: its type word, name, experience, level and stat values.
void FillTamerRecord(const sStartCharacterEntry& kEntry, sCHAR_INFO& kRecord);
// A partner (the player's own or a mercenary): every field the message carries. The name is closed
// within the record, at most 16 evolution slots count as open and at most 17 skill entries are kept.
void FillPartnerRecord(const sStartCharacterEntry& kEntry, sCHAR_INFO& kRecord);
// A partner change of a mercenary record: the type word, the name, the stats, the scale and the value
// byte; every other field keeps its value.
void FillChangedPartner(const sStartCharacterEntry& kEntry, sCHAR_INFO& kRecord);
