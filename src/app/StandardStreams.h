#pragma once
// Standard input, output and error as the program found them.

namespace hideseek::app {

// Opens /dev/null on any of descriptors 0-2 that is closed, so that no file the game opens later
// (the log, the save) takes its number and receives what is meant for the terminal. Returns
// whether standard output was open.
bool GuardStandardStreams();

}  // namespace hideseek::app
