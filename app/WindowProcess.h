#pragma once

namespace app {

// The windowed game is a program of its own (hunt-window, beside this one), so that the headless
// game never loads SDL or OpenGL. Runs it in this process's place with the same arguments; returns
// only when it cannot be started, with exit code 2 and a message on standard error.
int runWindowProgram(char** argv);

}  // namespace app
