#include "main_window/convert_entry.h"
