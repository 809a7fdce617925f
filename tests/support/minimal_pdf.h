#pragma once

#include <string>

namespace test_support {

// A small valid PDF with the given number of pages, each showing a line of text, with a
// correct cross-reference table: a few hundred bytes that pdf2djvu converts for real.
std::string MinimalPdf(int pages = 1);

} // namespace test_support
