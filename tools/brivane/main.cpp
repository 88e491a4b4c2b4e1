// The brivane command-line tool; everything but the entry point lives in
// the brivane_cli_core library.
#include "Commands.h"

int main(int argc, char** argv) { return brivane_cli::RunTool(argc, argv); }
