/*
 * Gives the two-path CopyFileKeepDate a body that returns false.
 */
#include "main_window/copy_file_keep_date.h"
bool CopyFileKeepDate(const std::string&, const std::string&) { return false; }
