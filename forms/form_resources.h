#pragma once

// Registers the windows' pictures. They are compiled into the static library, so the linker
// keeps them only when something names them: each window calls this before building itself.
void InitFormResources();
