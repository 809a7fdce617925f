#include "main_window/batch_report.h"
