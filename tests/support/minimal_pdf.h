#pragma once

#include <string>

namespace test_support {

// A small valid PDF with the given number of pages, each showing a line of text, with a
// correct cross-reference table: a few hundred bytes that pdf2djvu converts for real.
std::string MinimalPdf(int pages = 1);

// The one-page PDF encrypted by the standard security handler (RC4, 40-bit key), which opens
// only with the given user password; an empty one opens it without asking.
std::string EncryptedPdf(const std::string& userPassword);

} // namespace test_support
