#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "batch/design_tool.hpp"
#include "text/sink.hpp"

namespace morvane::testing {

namespace fs = std::filesystem;

inline std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

inline void write_file(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// A directory of its own for one test, removed at the end.
class ScratchDirectory {
 public:
  explicit ScratchDirectory(const std::string& name)
      : path_(fs::temp_directory_path() / ("morvane-" + name + "-" + std::to_string(::getpid()))) {
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~ScratchDirectory() { fs::remove_all(path_); }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const fs::path& path() const { return path_; }
  fs::path operator/(const std::string& name) const { return path_ / name; }
  // Writes a file into the directory and returns its path.
  std::string file(const std::string& name, const std::string& bytes) const {
    write_file(path_ / name, bytes);
    return (path_ / name).string();
  }

 private:
  fs::path path_;
};

struct ToolRun {
  int status = -1;
  std::string output;
  std::string error;
};

// The tool run in this process, standard input from `input`.
inline ToolRun run_tool(std::vector<std::string> arguments, const std::string& input = "") {
  std::istringstream in(input);
  text::StringSink output;
  text::StringSink error;
  ToolRun run;
  run.status = batch::run_design_tool({in, output, error, std::move(arguments)});
  run.output = output.bytes();
  run.error = error.bytes();
  return run;
}

// The tool's executable run by the shell: `arguments` are inserted as they
// are, so they may hold redirections.
inline ToolRun run_binary(const ScratchDirectory& dir, const std::string& arguments) {
  const std::string out = (dir / "binary.out").string();
  const std::string err = (dir / "binary.err").string();
  const std::string command = std::string("'") + MORVANE_DESIGN_BINARY + "' " + arguments + " >'" +
                              out + "' 2>'" + err + "'";
  const int status = std::system(command.c_str());
  ToolRun run;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.output = read_file(out);
  run.error = read_file(err);
  return run;
}

// Runs a shell command; true when it ends with status 0. Its output goes to
// `log`, all of it when the command is a list (a && b).
inline bool shell(const std::string& command, const fs::path& log) {
  const std::string line = "(" + command + ") >'" + log.string() + "' 2>&1";
  const int status = std::system(line.c_str());
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

inline int line_count(const std::string& text) {
  int lines = 0;
  for (const char c : text) lines += c == '\n';
  return lines;
}

}  // namespace morvane::testing
