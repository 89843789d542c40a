// Quendrel: the program. Everything but this line lives in app_lib, so tests
// drive the same program.
#include "app/Program.hpp"

int main(int argc, char** argv) { return quendrel::app::runMain(argc, argv); }
