#include "cli_common.h"

int main(int argc, char** argv) { return zrt::cli::run_cli(argc, argv); }
