/*
 * Runs the command-line design tool from its arguments to its exit status. The arguments become an
 * Options value, the problem text is read from a file or standard input and parsed, and the
 * problem is designed either at its given length or by the search for the shortest one. The
 * finished design goes out in one chosen form, with a picture of the response written before it
 * when asked for. Each stage that fails ends the run with one line on the error channel and a
 * status of its kind. Output is started only once a design has been accepted, except for the help
 * and version texts.
 */
#include "batch/design_tool.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "batch/output_formats.hpp"
#include "batch/problem_file.hpp"
#include "morvane/design.hpp"
#include "svg/response_svg.hpp"

namespace morvane::batch {
namespace {

// help_text() spells the name out itself, so a rename has to change both.
constexpr const char* kProgram = "morvane-design";

// A new form needs its name in format_named(), in the --format message and in the help text, and a
// case in Run::go().
enum class Format { report, json, csv, c };

// The defaults describe a run with nothing but a problem file: a report on standard output and no
// picture.
struct Options {
  Format format = Format::report;
  // Only the report form reads this; the other forms accept the option and ignore it.
  bool detailed_plot = false;
  std::string name;    // of the C array; empty: from the problem file's name
  std::string output;  // empty: standard output
  std::string svg;     // the picture of the response: empty for none, "-" standard output
  std::string problem_file;
  bool help = false;
  bool version = false;
};

// Thrown while the arguments are parsed and caught in Run::go(), which adds the program's name and
// the pointer to --help.
struct UsageError {
  std::string message;
};

std::optional<Format> format_named(const std::string& name) {
  if (name == "report") return Format::report;
  if (name == "json") return Format::json;
  if (name == "csv") return Format::csv;
  if (name == "c") return Format::c;
  return std::nullopt;
}

// A repeated option overwrites its earlier value, but a second problem file is an error. --help
// does not stop the parsing, so a faulty argument after it is still reported instead of the help.
Options parse_options(const std::vector<std::string>& arguments) {
  Options options;
  bool have_file = false;
  bool options_ended = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // A lone "-" is too short to be an option and so names standard input. After "--" even a name
    // such as "-x.json" is taken as the problem file.
    const bool is_option = !options_ended && argument.size() > 1 && argument[0] == '-';
    if (!is_option) {
      if (have_file) throw UsageError{"more than one problem file: " + argument};
      options.problem_file = argument;
      have_file = true;
      continue;
    }
    if (argument == "--") {
      options_ended = true;
      continue;
    }
    // "--option value" and "--option=value" alike.
    std::string option = argument;
    // Being optional, this tells "--svg=", an empty value that is refused below, from "--svg",
    // which takes the next argument.
    std::optional<std::string> inline_value;
    // The first equals sign splits, so "--svg=a=b.svg" names the file "a=b.svg". Short options are
    // not split: "-o=x" stays whole and ends as an unknown option.
    if (const std::size_t equals = argument.find('=');
        argument.starts_with("--") && equals != std::string::npos) {
      option = argument.substr(0, equals);
      inline_value = argument.substr(equals + 1);
    }
    // Taking the next argument advances the loop's own index, so the loop does not see that
    // argument again. Call it once per option at most, or it swallows a second one. The value may
    // begin with a dash, which lets "--svg -" work.
    auto value = [&]() -> std::string {
      if (inline_value) return *inline_value;
      if (i + 1 >= arguments.size()) throw UsageError{option + " needs a value"};
      return arguments[++i];
    };
    auto takes_no_value = [&] {
      if (inline_value) throw UsageError{option + " takes no value"};
    };
    if (option == "--help" || option == "-h") {
      takes_no_value();
      options.help = true;
    } else if (option == "--version") {
      takes_no_value();
      options.version = true;
    } else if (option == "--format") {
      const std::string name = value();
      const auto format = format_named(name);
      if (!format) throw UsageError{"--format: \"" + name + "\" is not report, json, csv or c"};
      options.format = *format;
    } else if (option == "--detailed-plot") {
      takes_no_value();
      options.detailed_plot = true;
    } else if (option == "--name") {
      options.name = value();
      if (!is_c_identifier(options.name)) {
        throw UsageError{"--name: \"" + options.name + "\" is not a C identifier"};
      }
    } else if (option == "-o" || option == "--output") {
      options.output = value();
      // An empty name stands for standard output in Options, so it cannot also be accepted as a
      // file name.
      if (options.output.empty()) throw UsageError{option + " needs a file name"};
    } else if (option == "--svg") {
      options.svg = value();
      if (options.svg.empty()) throw UsageError{"--svg needs a file name"};
    } else {
      throw UsageError{"unknown option " + option};
    }
  }
  // Tested after the loop because the file may come before, between or after the options.
  if (!options.help && !options.version && !have_file) throw UsageError{"no problem file"};
  // Standard output takes one of the two; the same file cannot take both.
  const std::string output = options.output.empty() ? "-" : options.output;
  // Without a picture this never matches, since output holds at least "-". "--svg -" alone is
  // refused, while "--svg - -o a.json" passes.
  if (options.svg == output) {
    throw UsageError{output == "-" ? "--svg -: standard output already takes the design (name a "
                                     "file with -o)"
                                   : "--svg and -o name the same file"};
  }
  return options;
}

// How the problem file is named in messages.
std::string shown_name(const std::string& problem_file) {
  return problem_file == "-" ? "standard input" : problem_file;
}

// The array name a C header gets when --name is not given: the problem
// file's name without its directory and its extension.
std::string default_name(const std::string& problem_file) {
  if (problem_file == "-") return "filter";
  // Without a slash find_last_of() gives npos, and adding 1 wraps it to 0, which keeps the whole
  // name.
  std::string base = problem_file.substr(problem_file.find_last_of('/') + 1);
  // Only the last extension goes: "dir/low.pass.json" leaves "low.pass" for c_identifier_from(). A
  // dot in first place is kept, as otherwise ".json" would leave nothing.
  if (const std::size_t dot = base.find_last_of('.'); dot != std::string::npos && dot > 0) {
    base.erase(dot);
  }
  return c_identifier_from(base);
}

// On failure the result is empty and why holds the reason without the file's name, which the
// caller puts in front. An empty file is no failure here: it comes back as an empty string for
// read_problem() to judge.
std::optional<std::string> read_text(const std::string& problem_file, std::istream& input,
                                     std::string& why) {
  std::ostringstream text;
  if (problem_file == "-") {
    text << input.rdbuf();
    if (input.bad()) {
      why = "cannot read";
      return std::nullopt;
    }
    return text.str();
  }
  // The overload with an error code does not throw. A path that does not exist counts as no
  // directory and gets its message from the failed open below. Directories are ruled out first
  // because opening one for reading can succeed on POSIX systems.
  std::error_code ignored;
  if (std::filesystem::is_directory(problem_file, ignored)) {
    why = "cannot read: it is a directory";
    return std::nullopt;
  }
  std::ifstream file(problem_file, std::ios::binary);
  if (!file) {
    // errno is read right after the open, before another call can change it.
    why = std::string("cannot read: ") + std::strerror(errno);
    return std::nullopt;
  }
  text << file.rdbuf();
  if (file.bad()) {
    why = "cannot read";
    return std::nullopt;
  }
  return text.str();
}

// Writes the whole output into the named file. A file left incomplete by a
// failed write is removed, so that a build never takes it for a result.
bool write_file(const std::string& path, std::string_view bytes, std::string& why) {
  // An existing file is emptied here, so its old content is gone even if the write fails later.
  // The umask narrows the mode 0666 for a new file.
  const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (descriptor < 0) {
    why = std::strerror(errno);
    return false;
  }
  struct stat status {};
  // Only a regular file may be removed after a failure; an output such as /dev/full or a named
  // pipe has to stay. The question is put to the open descriptor, so it concerns the file actually
  // being written.
  const bool regular = ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
  text::DescriptorSink sink(descriptor, true);
  // Closing counts as part of writing, since some file systems report a failed write only then.
  if (sink.write(bytes) && sink.close()) return true;
  why = sink.error();
  if (regular) ::unlink(path.c_str());
  return false;
}

std::string reached_text(const Target& target, double deviation) {
  const char* unit = target.measure == Measure::max_deviation ? "" : " dB";
  std::ostringstream text;
  text.precision(4);
  text << measure_name(target.measure) << " " << in_measure(target.measure, deviation) << unit
       << " (target " << target.value << unit << ")";
  return text.str();
}

// The best the search reached, band by band, for the message that no length
// meets the targets.
std::string best_reached(const ShortestDesign& result, const std::vector<Target>& targets) {
  // Needs a design with band results in the order of the targets, so Run::go() calls it only after
  // designed() has held.
  const Design& best = result.design;
  std::string text = "the best is length " + std::to_string(best.problem.length);
  if (best.ending != Ending::converged) text += " (its exchange did not converge)";
  text += ", which reaches";
  for (std::size_t b = 0; b < targets.size(); ++b) {
    text += (b == 0 ? " bands[" : ", bands[") + std::to_string(b) +
            "]: " + reached_text(targets[b], best.bands[b].deviation);
  }
  return text;
}

class Run {
 public:
  explicit Run(ToolChannels& channels) : channels_(channels) {}

  // Every path returns the exit status. The stages depend on their order: nothing is read before
  // the options are accepted, and nothing is designed before the problem has parsed.
  int go() {
    Options options;
    try {
      options = parse_options(channels_.arguments);
    } catch (const UsageError& e) {
      return fail(kBadProblem,
                  std::string(kProgram) + ": " + e.message + " (see " + kProgram + " --help)");
    }
    // Help and version come before the problem file is touched, so they work without one. Both
    // follow -o, and help wins when both are given.
    if (options.help) return emit(options.output, help_text());
    if (options.version)
      return emit(options.output, std::string(kProgram) + " " + version() + "\n");

    const std::string shown = shown_name(options.problem_file);
    std::string why;
    const auto text = read_text(options.problem_file, channels_.input, why);
    if (!text) return fail(kBadProblem, shown + ": " + why);

    auto read = read_problem(*text);
    if (const auto* issue = std::get_if<ProblemIssue>(&read)) {
      // With a field path the line reads file, field, reason; an issue without one leaves the
      // middle part out.
      return fail(kBadProblem,
                  shown + ": " + (issue->path.empty() ? "" : issue->path + ": ") + issue->reason);
    }
    const ProblemRequest& request = std::get<ProblemRequest>(read);

    std::optional<ShortestDesign> search;
    Design design;
    if (request.shortest) {
      search = design_shortest(request.problem, request.targets);
      design = search->design;
    } else {
      design = morvane::design(request.problem);
    }
    // This has to come before the test of found. When every length is refused, the search returns
    // a refused design, and its reason is what the user needs, not a best result.
    if (!design.designed()) {
      return fail(kNotDesigned, shown + ": the problem cannot be designed" +
                                    (search ? " at any length: " : ": ") + design.refusal_reason);
    }
    if (search && !search->found) {
      return fail(kNotDesigned, shown + ": no length from " + std::to_string(kShortestLength) +
                                    " to " + std::to_string(kLongestLength) +
                                    " meets the targets; " +
                                    best_reached(*search, request.targets));
    }

    std::optional<SearchOutcome> outcome;
    if (search) outcome.emplace(SearchOutcome{*search, request.targets});
    // Points into outcome, which therefore has to live until the output is written. It is null for
    // a design of given length, which tells the writers that there was no search.
    const SearchOutcome* searched = outcome ? &*outcome : nullptr;
    if (!options.svg.empty()) {
      // The picture goes first: if it cannot be written, its status is returned and the design's
      // own output is not begun.
      if (const int status = emit(options.svg, svg::response_svg(design)); status != kDesigned) {
        return status;
      }
    }
    switch (options.format) {
      case Format::report:
        return emit(options.output, report_output(design, options.detailed_plot, searched));
      case Format::json:
        return emit(options.output, json_output(design, searched));
      case Format::csv:
        // The rows carry no word of the search; their number is the length it chose.
        return emit(options.output, csv_output(design));
      case Format::c: {
        const std::string name =
            options.name.empty() ? default_name(options.problem_file) : options.name;
        return emit(options.output, c_header(design, name, searched));
      }
    }
    // Reached only by a value outside the enumeration, as each form returns from its own case.
    return kDesigned;
  }

 private:
  // Hands the status back so that a caller can report and return in one statement.
  int fail(int status, const std::string& line) {
    channels_.error.write(line + "\n");
    channels_.error.flush();
    return status;
  }

  // Writes into the named file, or to standard output for "" and "-".
  int emit(const std::string& path, const std::string& bytes) {
    std::string why;
    if (!path.empty() && path != "-") {
      if (!write_file(path, bytes, why)) return fail(kWriteFailed, path + ": cannot write: " + why);
      return kDesigned;
    }
    // The flush is checked as well, because buffered bytes may meet their error only there.
    if (!channels_.output.write(bytes) || !channels_.output.flush()) {
      return fail(kWriteFailed, "standard output: cannot write: " + channels_.output.error());
    }
    return kDesigned;
  }

  // Refers to the parameter of run_design_tool(), which outlives the run.
  ToolChannels& channels_;
};

}  // namespace

int run_design_tool(ToolChannels channels) { return Run(channels).go(); }

std::string help_text() {
  // The raw string ends at the first closing parenthesis directly followed by a double quote, so
  // the text must not contain that pair. Limits, field names and exit statuses are written out
  // here, not built from the constants, and have to be changed along with them.
  return R"(Usage: morvane-design [OPTION]... PROBLEM.json
Designs the optimal linear-phase FIR filter that a JSON problem file describes
(PROBLEM.json, or - for standard input) and writes it in the chosen form.

Options:
  --format FORM    report (default): the report as the interactive program
                     writes it into its output file, CR LF line ends
                   json: the whole design and the problem as designed
                   csv: one row per tap: index, coefficient, word, hex word
                   c: a C header with the 16-bit words as an int16_t array
  --detailed-plot  the report ends with the detailed plot (report form only)
  --name NAME      the array of the C header (default: the problem file's
                     name without its extension; "filter" for standard input);
                     NAME_LENGTH is its length and NAME_H its include guard,
                     in capitals
  -o, --output FILE  write to FILE instead of standard output
  --svg FILE       also write a picture of the response to FILE (SVG, - for
                     standard output when -o names a file): the gain in dB
                     of the design and of its 16-bit words, the bands and
                     the deviation each reaches
  --help           this text
  --version        the version

Problem file: a JSON object with the fields
  kind           "multiband" (passbands and stopbands), "differentiator" or
                   "hilbert" (Hilbert transformer)
  length         the number of coefficients, 3 to 128, or "shortest" for the
                   shortest length that meets a target in every band
  sampling_rate  optional, a positive whole number: the edges are then in Hz;
                   without it they are fractions of the sampling rate
  bands          1 to 10 bands in ascending order, each an object with
    edges          [low, high], from 0 to half the sampling rate, never
                     decreasing from band to band; the last band of a
                     multiband filter always reaches half the sampling rate,
                     whatever its high edge says
    desired        the gain wanted in the band (1 passband, 0 stopband), or
                     for a differentiator its slope
    weight         optional, positive, default 1: the relative weight of the
                     band's ripple (also for a differentiator)
  With "length": "shortest" each band takes a target instead of a weight:
    max_deviation  the largest error of the band's gain, linear
    ripple_db      passband ripple, peak to peak: 20 log10((1 + d) / (1 - d))
                     (a band whose desired value is not 0)
    attenuation_db stopband attenuation: -20 log10(d) (a band of desired 0)
  The weights follow from the targets (the largest target deviation divided
  by the band's own). Every length from 3 to 128 is designed in turn, but for
  a multiband filter whose last band has a gain only the odd ones (an even
  one has a zero at half the sampling rate); the shortest whose exchange
  converged with every band within its target is the result. The output names
  the length chosen and what each band reached (csv: the number of rows is the
  length).
  Unknown fields, and a field given twice, are refused.

Example:
  {"kind": "multiband", "length": 24,
   "bands": [{"edges": [0, 0.08], "desired": 1},
             {"edges": [0.16, 0.5], "desired": 0}]}

Exit status:
  0  designed and written
  1  the output could not be written
  2  the command line or the problem file is at fault: one line on standard
       error names the file, the field and the reason
  3  the engine cannot design the problem, or no length meets the targets
  Nothing is written to the output on an error.
)";
}

}  // namespace morvane::batch
