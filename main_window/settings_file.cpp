#include "main_window/form_quillmere.h"

void TFormQuillmere::SaveSettings() {}
void TFormQuillmere::LoadSettings() {}
