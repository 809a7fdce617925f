/*
 * Passes the command line to startup::RunProgram and returns its exit status.
 */
#include "startup/start_up.h"

int main(int argc, char** argv) {
    return startup::RunProgram(argc, argv);
}
