#include "main_window/string_conversions.h"
