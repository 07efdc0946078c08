// The fault cases run on one user-interface thread with the toolkit started,
// as the setup program does: the folder dialog and shell links need it.
#include "driver.h"

int main(int argc, char** argv) { return driver::RunWindowTests(argc, argv); }
