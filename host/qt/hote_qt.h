#pragma once

// The program's entry outside Windows: the host window on Qt's own
// top-level window. 0 after the window closed, 1 when the window, the engine
// or its view could not be created.
int demarrerHote(int argc, char** argv);
