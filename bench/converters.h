#pragma once

#include <string>

namespace bench {

// The full path of the system's pdf2djvu; stops the bench when it is not installed.
std::string SystemPdf2djvu();

// The stand-in converter built with the bench: it writes a small output file and exits, stays
// silent for FAKE_SLEEP_MS first when that is set, and notes when it starts and ends in the file
// named by FAKE_TIMES (tests/support/fake_converter.cpp).
std::string StandInConverter();

// Clears the variables that steer the stand-in converter.
void ResetStandIn();

} // namespace bench
