#pragma once

#include <stdexcept>
#include <string>
#include <vector>

// The program's own messages about files, runs and devices, beside the catalog's texts: each
// in Czech, English and Slovak, put into the interface language where it is shown. A message is
// the number of its text and the words that fill the text's places: file names, numbers, the
// system's reason.
namespace usertext {

enum class id {
    verbatim, // {1} as it stands: a text that is not ours to translate
    cannotopen,
    inputunavailable,
    notinteger,
    returnwithoutgosub,
    wavenotfound,
    peekoutofrange,
    memoryunreadable,
    memoryleftalone,
    memoryunsaved,
    settingsunwritable,
    soundnotasoundfile,
    soundtruncated,
    soundtruncatedwave,
    soundversion,
    soundflags,
    soundcount,
    soundnamelength,
    soundnamechars,
    soundnametwice,
    soundrate,
    soundlength,
    soundextrabytes,
    soundcannotopen,
    soundtoolarge,
    soundcannotread,
    speechsucceeded,
    speechnotimplemented,
    speechinvalidargument,
    speechvoicenotinstalled,
    speechsynthesisfailed,
    speechqueuefull,
    speechnotregistered,
    speechfailed,
    settingsunreadable,
    settingsnotstored,
    memorynotread,
    memorynotsaved,
    soundsnotread,
    // The braille table and the key-echo file: {1} the file, {2} the line, {3} what is wrong
    // there.
    brailletableunreadable,
    brailletablelineunreadable,
    brailletabletoomanyprefixes,
    brailletabletoomanycharacters,
    keynamesunreadable,
    keynameslineunreadable,
    keynamesnotnumber,
    keynamesnoequals,
    count
};

struct message {
    id what = id::verbatim;
    std::vector<std::string> words; // UTF-8; {1} is the first
};

// The message in the language of the catalog base (1000 Czech, 2000 English, 3000 Slovak; any
// other base is Czech, the default language), UTF-8.
std::string text(const message &m, int languagebase);
inline std::string english(const message &m) {
    return text(m, 2000);
}

// An error that carries its message; what() is the English text, for logs and tests.
struct error : std::runtime_error {
    explicit error(message m) : std::runtime_error(english(m)), told(std::move(m)) {}
    explicit error(const std::string &plain) : error(message{id::verbatim, {plain}}) {}
    message told;
};

} // namespace usertext
