// The main of every test program that opens windows: GoogleTest on one
// user-interface thread with the toolkit (and COM) started, as the setup
// program runs.
#include "driver.h"

int main(int argc, char** argv) { return driver::RunWindowTests(argc, argv); }
