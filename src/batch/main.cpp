#include <unistd.h>

#include <csignal>
#include <iostream>

#include "batch/design_tool.hpp"

int main(int argc, char** argv) {
  // A standard output that cannot be written, also a pipe whose reader has
  // gone, is reported and ends the run with status 1.
  std::signal(SIGPIPE, SIG_IGN);
  std::ios::sync_with_stdio(false);
  morvane::text::DescriptorSink output(STDOUT_FILENO, false);
  morvane::text::DescriptorSink error(STDERR_FILENO, false);
  return morvane::batch::run_design_tool(
      {std::cin, output, error, std::vector<std::string>(argv + 1, argv + argc)});
}
