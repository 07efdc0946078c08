// The windows' tests run on one user-interface thread with COM, as the
// program does.
#include "driver.h"

int main(int argc, char** argv) { return driver::RunWindowTests(argc, argv); }
