// The C header form compiled as C and as C++ with every warning an error, and
// a small program that filters an impulse with it gets the words back.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "batch/tool_support.hpp"
#include "morvane/design.hpp"

namespace morvane {
namespace {

using testing::ScratchDirectory;

struct HeaderCase {
  const char* name;
  const char* problem;
  std::vector<std::string> options;
  const char* array;  // the array's name in the header
};

// Feeds a unit impulse through the filter, as a direct-form FIR loop would,
// and prints each output sample: the taps, one per line.
std::string impulse_program(const std::string& header, const std::string& array) {
  std::string upper;
  for (const char c : array)
    upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const std::string length = upper + "_LENGTH";
  return "#include <stdio.h>\n#include \"" + header +
         "\"\n"
         "int main(void) {\n"
         "  int16_t input[" +
         length +
         "] = {0};\n"
         "  int n;\n"
         "  input[0] = 1;\n"
         "  for (n = 0; n < " +
         length +
         "; ++n) {\n"
         "    long sum = 0;\n"
         "    int k;\n"
         "    for (k = 0; k <= n; ++k) sum += (long)" +
         array +
         "[k] * input[n - k];\n"
         "    printf(\"%ld\\n\", sum);\n"
         "  }\n"
         "  return 0;\n"
         "}\n";
}

class EveryHeader : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(EveryHeader, CompilesAsCAndCxxAndFiltersAnImpulseIntoItsWords) {
  const HeaderCase& c = GetParam();
  ScratchDirectory dir(std::string("header-") + c.name);
  const std::string problem = dir.file(std::string(c.name) + ".json", c.problem);
  const std::string header = (dir / "taps.h").string();
  std::vector<std::string> arguments = {"--format", "c", "-o", header, problem};
  arguments.insert(arguments.end(), c.options.begin(), c.options.end());
  const auto run = testing::run_tool(arguments);
  ASSERT_EQ(run.status, 0) << run.error;

  // The words the program must print, from the JSON form of the same run.
  const auto csv = testing::run_tool({"--format", "csv", problem});
  std::istringstream rows(csv.output);
  std::string row;
  std::getline(rows, row);
  std::string words;
  while (std::getline(rows, row)) {
    const std::size_t second = row.find(',', row.find(',') + 1);
    words += row.substr(second + 1, row.find(',', second + 1) - second - 1) + "\n";
  }

  // A unit that includes the header and uses none of it must compile
  // cleanly too.
  dir.file("only.c", "#include \"taps.h\"\nint unused_header_check;\n");
  dir.file("impulse.c", impulse_program("taps.h", c.array));
  const std::string d = "'" + dir.path().string() + "/";
  const std::string warnings = " -Wall -Wextra -Wpedantic -Werror ";
  const std::string cxx = std::string("'") + MORVANE_CXX_COMPILER + "'";
  for (const std::string& compile :
       {"cc -std=c99" + warnings + "-c " + d + "only.c' -o " + d + "only.o'",
        "cc -std=c11" + warnings + d + "impulse.c' -o " + d + "impulse_c'",
        cxx + " -x c++ -std=c++17" + warnings + "-c " + d + "only.c' -o " + d + "only_cxx.o'",
        cxx + " -x c++ -std=c++20" + warnings + d + "impulse.c' -o " + d + "impulse_cxx'"}) {
    ASSERT_TRUE(testing::shell(compile, dir / "compile.log"))
        << compile << "\n"
        << testing::read_file(dir / "compile.log") << testing::read_file(header);
  }
  for (const char* program : {"impulse_c", "impulse_cxx"}) {
    ASSERT_TRUE(testing::shell(d + program + "'", dir / (std::string(program) + ".out")));
    EXPECT_EQ(testing::read_file(dir / (std::string(program) + ".out")), words) << program;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Headers, EveryHeader,
    ::testing::Values(HeaderCase{"lowpass",
                                 R"({"kind": "multiband", "length": 24, "bands": [
                     {"edges": [0, 0.08], "desired": 1}, {"edges": [0.16, 0.5], "desired": 0}]})",
                                 {},
                                 "lowpass"},
                      // Antisymmetric, with a zero middle tap.
                      HeaderCase{"hilbert",
                                 R"({"kind": "hilbert", "length": 31, "bands": [
                     {"edges": [0.05, 0.45], "desired": 1}]})",
                                 {"--name", "quadrature"},
                                 "quadrature"},
                      HeaderCase{
                          "audio48k",
                          R"({"kind": "multiband", "length": "shortest", "sampling_rate": 48000,
                     "bands": [{"edges": [0, 4000], "desired": 1, "ripple_db": 0.5},
                               {"edges": [6000, 24000], "desired": 0, "attenuation_db": 60}]})",
                          {},
                          "audio48k"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace morvane
