#include <csignal>

#include "cli_common.h"

int main(int argc, char** argv) {
  // Past a file-size limit a write then fails with "File too large", which
  // the saving path reports, instead of the signal ending the program.
  std::signal(SIGXFSZ, SIG_IGN);
  return zrt::cli::run_cli(argc, argv);
}
