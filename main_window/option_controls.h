#pragma once

#include "options/conversion_options.h"

namespace Ui {
class MainWindow;
}

// The ten options live in the main window's controls; these are the one place where they are
// read from them and written to them.

// The options as the controls show them; text typed into a number field is taken first.
options::ConversionOptions ReadOptions(Ui::MainWindow& controls);

// Sets the controls to the options, in the settings file's order: a field holds its value
// within its range, and a changed "Select Pages" runs its click handler before the page
// numbers are set.
void WriteOptions(Ui::MainWindow& controls, const options::ConversionOptions& values);
