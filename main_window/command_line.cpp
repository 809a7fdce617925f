#include "main_window/command_line.h"
