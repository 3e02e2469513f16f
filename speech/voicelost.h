#pragma once

#include <QString>

// What is said when the system voice stops answering and the embedded voice takes over, in the
// catalog's languages (Czech 1000, English 2000, Slovak 3000; Czech for any other base).
QString voicelostnotice(int languagebase);
