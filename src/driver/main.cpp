#include <unistd.h>

#include <csignal>
#include <iostream>

#include "driver/run_driver.hpp"

int main(int argc, char** argv) {
  // A console or file that cannot be written is reported and ends the run
  // with status 1, also when it is a pipe whose reader has gone.
  std::signal(SIGPIPE, SIG_IGN);
  std::ios::sync_with_stdio(false);
  morvane::text::DescriptorSink console(STDOUT_FILENO, false);
  morvane::text::DescriptorSink error(STDERR_FILENO, false);
  morvane::text::PosixFileSystem files;
  return morvane::run_program({std::cin, console, error, files,
                               std::vector<std::string>(argv + 1, argv + argc),
                               isatty(STDIN_FILENO) == 1});
}
