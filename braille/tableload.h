#pragma once

#include "braille/brailletable.h"
#include "speech/echokeys.h"

#include <istream>
#include <string>

// Readers of the two table formats from any stream (a file, a test's text, a fuzzer's bytes).
// Both throw tableerror, whose message names the line and the fault; its first word, the file,
// is left empty for the reader of the file to fill.

// Fills table from a braille table text: sections "prefixes", "characters" and "#name".
// Headers and names are compared exactly, nothing is trimmed, the first "=" separates. A table
// with more than 10 prefixes or 254 characters is refused whole: table is left empty.
void loadbrailletable(std::istream &in, brailletable &table);

// Fills table from a key-echo text of lines code=text, entries in file order from 0, wrapping
// after 255; the low 8 bits of the code are kept. At a line without "=" or whose code is not a
// whole number it stops and throws; the entries before that line stay.
void loadechotable(std::istream &in, echokeytable &table);

// Reads the file into table as the functions above do. A file that is missing, unreadable or
// faulty throws tableerror with a message that names the file.
void loadbrailletablefile(const std::string &path, brailletable &table);
void loadechotablefile(const std::string &path, echokeytable &table);

// The message of a missing file is the caller's (the catalog has it); this tells it apart.
struct tablemissing : tableerror {
    using tableerror::tableerror;
};
