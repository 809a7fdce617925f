#include "main_window/ini_file.h"
