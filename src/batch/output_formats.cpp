/*
 * Turns a finished design, and the outcome of a length search where there was one, into the text
 * of an output form: printed report, JSON, CSV or C header. Each public writer builds its whole
 * text in memory and returns it, so opening and writing files is left to the caller. A null search
 * pointer leaves the lines about targets out. Bands, targets and target deviations are paired by
 * index, and so are words and coefficients, so these vectors must keep the same order and length.
 */
#include "batch/output_formats.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "report/fixed_point.hpp"
#include "text/field_list.hpp"
#include "text/report_writer.hpp"
#include "text/sink.hpp"

namespace morvane::batch {
namespace {

using Json = nlohmann::ordered_json;

constexpr text::FieldList kSearchTitle =
    R"~(/, " ***   SHORTEST LENGTH THAT MEETS THE TARGETS   ***", /)~";
constexpr text::FieldList kSearchLengths =
    R"~(" LENGTHS DESIGNED = ", I4, 5X, "LENGTH CHOSEN = ", I4, /)~";
// I2 takes the band number and the two E15.8 fields the target and then the reached deviation, so
// the value list in report_output must keep this order.
constexpr text::FieldList kSearchBand =
    R"~(" BAND ", I2, "   TARGET DEVIATION = ", E15.8, "   REACHED = ", E15.8)~";
constexpr text::FieldList kSearchEnd = R"~(1X)~";  // an empty line

// A double with up to `digits` significant digits, in the shortest of the
// fixed and exponent forms.
std::string brief(double value, int digits = 6) {
  // The calls here ask for at most 9 digits, where a long result such as -1.23456789e-308 takes 16
  // characters, so 40 leaves ample room.
  char text[40];
  // %g drops trailing zeros: with 6 digits 0.5 gives "0.5" and 0.00001 gives "1e-05".
  std::snprintf(text, sizeof text, "%.*g", digits, value);
  return text;
}

// Non-finite numbers (a gain of minus infinity at an exact zero, the dB form
// of a deviation of zero) have no JSON form and become null.
Json number(double value) { return std::isfinite(value) ? Json(value) : Json(nullptr); }

// The field names are those read_request accepts. A field added here must be added there too, or
// the output no longer reads back as a problem file. After a search the length is the chosen
// number, not "shortest", and the bands carry weights instead of targets.
Json problem_json(const Problem& problem) {
  Json bands = Json::array();
  for (const Band& band : problem.bands) {
    // The library makes an object of a braced list whose elements are all pairs led by a string,
    // and an array of other lists, so the edges come out as [low, high].
    bands.push_back({{"edges", {band.edges[0], band.edges[1]}},
                     {"desired", band.desired},
                     {"weight", band.weight}});
  }
  Json json = {{"kind", kind_name(problem.kind)}, {"length", problem.length}};
  // read_request refuses a rate of zero, so the field is left out rather than written as 0.
  if (problem.sampling_rate > 0) json["sampling_rate"] = problem.sampling_rate;
  json["bands"] = std::move(bands);
  return json;
}

const char* ending_name(Ending ending) {
  switch (ending) {
    case Ending::converged:
      return "converged";
    case Ending::deviation_fell:
      return "deviation_fell";
    case Ending::iteration_limit:
      return "iteration_limit";
  }
  // Reached just by a value outside the cases above.
  return "converged";
}

Json design_json(const Design& design) {
  const Problem& problem = design.problem;
  Json bands = Json::array();
  for (const BandResult& band : design.bands) {
    bands.push_back({{"deviation", band.deviation},
                     {"deviation_db", number(band.deviation_db)},
                     {"quantised_deviation", band.quantised_deviation},
                     {"quantised_deviation_db", number(band.quantised_deviation_db)}});
  }
  Json words = Json::array();
  Json hex = Json::array();
  // One loop fills both arrays, so words_hex[k] is the bit pattern of words[k].
  for (const std::int16_t word : design.words) {
    words.push_back(word);
    hex.push_back(hex_word(word));
  }
  Json response = Json::array();
  for (const ResponsePoint& point : design.response) {
    Json row = {{"frequency", point.frequency}};
    // Points are held as fractions of the sampling rate: 0.25 at a rate of 8000 is 2000 Hz.
    if (problem.sampling_rate > 0) {
      row["frequency_hz"] = point.frequency * static_cast<double>(problem.sampling_rate);
    }
    row["gain_db"] = number(point.gain_db);
    row["quantised_gain_db"] = number(point.quantised_gain_db);
    response.push_back(std::move(row));
  }
  return {{"symmetry",
           {{"antisymmetric", design.antisymmetric},
            {"odd_length", design.odd_length},
            {"term_count", design.term_count}}},
          {"ending", ending_name(design.ending)},
          {"iterations", design.iterations},
          {"deviation", design.deviation},
          {"bands", std::move(bands)},
          {"coefficients", design.coefficients},
          {"scale", design.scale},
          {"scale_gain_db", design.scale_gain_db},
          {"words", std::move(words)},
          {"words_hex", std::move(hex)},
          {"response", std::move(response)}};
}

// Gives each band's result twice: "target" and "reached" in the measure the user chose, the two
// deviation fields as plain deviations. Either pair can be compared without conversion.
Json search_json(const Design& design, const SearchOutcome& search) {
  Json bands = Json::array();
  for (std::size_t b = 0; b < search.targets.size(); ++b) {
    const Target& target = search.targets[b];
    const double reached = design.bands[b].deviation;
    bands.push_back({{"measure", measure_name(target.measure)},
                     {"target", target.value},
                     {"reached", number(in_measure(target.measure, reached))},
                     {"target_deviation", search.result.target_deviations[b]},
                     {"reached_deviation", reached}});
  }
  return {{"length", design.problem.length},
          {"lengths_designed", search.result.lengths_designed},
          {"bands", std::move(bands)}};
}

// The differentiator is tested first because its desired value is a slope: a slope of 1 must not
// be called a passband. For the other kinds 1 and 0 are compared exactly, so 0.999 reads "gain
// 0.999".
std::string band_function(Kind kind, double desired) {
  if (kind == Kind::differentiator) return "slope " + brief(desired);
  if (desired == 1.0) return "passband";
  if (desired == 0.0) return "stopband";
  return "gain " + brief(desired);
}

// Edges get nine digits because the default six would turn 12345.67 into 12345.7.
std::string edge_text(const Problem& problem, double edge) {
  return problem.sampling_rate > 0 ? brief(edge, 9) + " Hz" : brief(edge, 9);
}

}  // namespace

// The cast keeps the 16 bits of a negative word: -1 becomes 65535, so no sign reaches the
// hexadecimal form.
std::string hex_word(std::int16_t word) { return hex_form(static_cast<std::uint16_t>(word)); }

std::string report_output(const Design& design, bool detailed_plot, const SearchOutcome* search) {
  std::string bytes;
  if (search != nullptr) {
    // The writer needs a console and an error sink, but the block goes to the in-memory file alone
    // and these two are dropped.
    text::StringSink console;
    text::StringSink error;
    text::MemoryFileSystem files;
    text::ReportWriter writer(console, error, files);
    writer.open_file("search");
    writer.write_file(kSearchTitle);
    writer.write_file(kSearchLengths, {search->result.lengths_designed, design.problem.length});
    for (std::size_t b = 0; b < search->targets.size(); ++b) {
      writer.write_file(kSearchBand,
                        {static_cast<std::int32_t>(b + 1), search->result.target_deviations[b],
                         design.bands[b].deviation});
    }
    writer.write_file(kSearchEnd);
    writer.close_file();
    // Read after close_file, so that nothing the writer may still hold is missed. The name must be
    // the one given to open_file.
    bytes = *files.contents("search");
  }
  return bytes + report(design.problem, detailed_plot);
}

// The JSON type keeps insertion order, so the search, when present, stands between the problem and
// the design.
std::string json_output(const Design& design, const SearchOutcome* search) {
  Json json = {{"problem", problem_json(design.problem)}};
  if (search != nullptr) json["search"] = search_json(design, *search);
  json["design"] = design_json(design);
  return json.dump(2) + "\n";
}

std::string csv_output(const Design& design) {
  std::string text = "index,coefficient,word,hex\n";
  for (std::size_t k = 0; k < design.words.size(); ++k) {
    // The JSON form of a coefficient has enough digits to read back as the same double;
    // std::to_string would stop at six decimals and turn 0.00000012 into 0.000000.
    text += std::to_string(k + 1) + "," + Json(design.coefficients[k]).dump() + "," +
            std::to_string(design.words[k]) + "," + hex_word(design.words[k]) + "\n";
  }
  return text;
}

bool is_c_identifier(const std::string& name) {
  // The cast is needed because the character tests are undefined for a negative char other than
  // EOF.
  if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) return false;
  for (const char c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  }
  return true;
}

std::string c_identifier_from(const std::string& name) {
  std::string identifier;
  for (const char c : name) {
    const bool fits = std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
    // Bytes from 128 up are replaced even where the locale counts them as letters, so a two-byte
    // UTF-8 letter becomes two underscores. "low-pass 2" becomes "low_pass_2".
    identifier += fits && static_cast<unsigned char>(c) < 128 ? c : '_';
  }
  if (identifier.empty()) return "filter";
  if (std::isdigit(static_cast<unsigned char>(identifier[0]))) identifier = "filter_" + identifier;
  return identifier;
}

namespace {

// The worst stopband attenuation the words reach, beside that of the
// unrounded coefficients measured the same way (between the grid points too,
// so it can differ a little from the band's deviation above).
std::string stopband_text(const Design& design) {
  // Leaves before the logarithms below, as there is no attenuation to work out for a filter of
  // zeros.
  if (design.scale == 0.0) return " * Every word is zero: the filter passes nothing.\n";
  const std::vector<double> words = band_errors(design, quantised_taps(design));
  const std::vector<double> unrounded = band_errors(design, design.coefficients);
  // -1 means no stopband seen yet, which keeps that case apart from a stopband with an error of
  // exactly 0.
  double worst_words = -1.0;
  double worst_unrounded = -1.0;
  for (std::size_t b = 0; b < design.problem.bands.size(); ++b) {
    if (design.problem.bands[b].desired != 0.0) continue;  // a stopband, or a slope of 0
    worst_words = std::max(worst_words, words[b]);
    worst_unrounded = std::max(worst_unrounded, unrounded[b]);
  }
  if (worst_words < 0.0) return " * No band is a stopband, so there is no attenuation to state.\n";
  // A larger error is a smaller attenuation, 0.01 giving 40 dB and 0.001 giving 60 dB, so the
  // largest error found above is the worst case.
  return " * The 16-bit words reach a worst stopband attenuation of " +
         brief(-20.0 * std::log10(worst_words), 4) + " dB\n * (the unrounded coefficients " +
         brief(-20.0 * std::log10(worst_unrounded), 4) + " dB, measured alike).\n";
}

}  // namespace

// The name goes unchanged into the array declaration, so the caller must pass a valid identifier,
// such as c_identifier_from returns. In upper case it also forms the macros: "lowpass" gives
// LOWPASS_LENGTH and LOWPASS_H.
std::string c_header(const Design& design, const std::string& name, const SearchOutcome* search) {
  const Problem& problem = design.problem;
  std::string upper;
  for (const char c : name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const std::string length_macro = upper + "_LENGTH";
  const std::size_t n = design.words.size();

  // The numeric value of the kind is the index, so the table must follow the numbering of Kind,
  // and a new kind needs its own entry.
  static const char* const kKindText[] = {"", "multiband filter", "differentiator",
                                          "Hilbert transformer"};
  std::string text = "/* " + name + ": " + std::to_string(n) + "-tap linear-phase FIR " +
                     kKindText[static_cast<int>(problem.kind)] + ", 16-bit words.\n";
  text += " * Designed by morvane-design " + std::string(version()) + ".\n *\n";
  text += " * Length " + std::to_string(problem.length) + " (" +
          (design.odd_length ? "odd" : "even") + ", " +
          (design.antisymmetric ? "antisymmetric" : "symmetric") + ")";
  if (problem.sampling_rate > 0) {
    text += ", sampling rate " + std::to_string(problem.sampling_rate) + " Hz";
  }
  text += ".\n";
  for (std::size_t b = 0; b < problem.bands.size(); ++b) {
    const Band& band = problem.bands[b];
    const BandResult& result = design.bands[b];
    text += " * Band " + std::to_string(b + 1) + ": " + edge_text(problem, band.edges[0]) + " to " +
            edge_text(problem, band.edges[1]) + ", " + band_function(problem.kind, band.desired) +
            ", weight " + brief(band.weight) + ": deviation " + brief(result.deviation);
    // A deviation of zero has no finite dB form, and the bracket is then left out.
    if (std::isfinite(result.deviation_db)) text += " (" + brief(result.deviation_db, 4) + " dB)";
    if (search != nullptr) {
      const Target& target = search->targets[b];
      const char* unit = target.measure == Measure::max_deviation ? "" : " dB";
      const char* what = target.measure == Measure::max_deviation ? "deviation"
                         : target.measure == Measure::ripple_db   ? "ripple"
                                                                  : "attenuation";
      // Reached value and target are both in the target's own measure, so they can be read against
      // each other.
      text += ";\n *   " + std::string(what) + " " +
              brief(in_measure(target.measure, result.deviation), 4) + unit + ", target " +
              brief(target.value) + unit;
    }
    text += "\n";
  }
  if (search != nullptr) {
    text += " * The shortest length that meets the targets (" +
            std::to_string(search->result.lengths_designed) + " lengths designed).\n";
  }
  // With a scale of 2, a coefficient of 0.25 becomes the fraction 0.5, a word of about 16384.
  text += " *\n * Each word is its coefficient times " + brief(design.scale, 8) +
          " as a 16-bit fraction\n * (Q15, about word / 32768): the scaling adds a gain of " +
          brief(design.scale_gain_db, 4) + " dB to the\n * filter's output.\n";
  // stopband_text returns whole comment lines with their line ends, so the closing mark lands on a
  // line of its own.
  text += " *\n" + stopband_text(design) + " */\n";

  text += "#ifndef " + upper + "_H\n#define " + upper + "_H\n\n";
  text += "#include <stdint.h>\n\n";
  text += "#define " + length_macro + " " + std::to_string(n) + "\n\n";
  text += "static const int16_t " + name + "[" + length_macro + "] = {\n";
  for (std::size_t k = 0; k < n; ++k) {
    const std::string word = std::to_string(design.words[k]) + (k + 1 < n ? "," : "");
    // Pads word and comma to 8 characters to line up the hexadecimal comments: "-5," gets five
    // spaces. The longest, "-32768,", has 7 characters and still gets one.
    text += "    " + word + std::string(word.size() < 8 ? 8 - word.size() : 1, ' ') + "/* " +
            hex_word(design.words[k]) + " */\n";
  }
  text += "};\n\n#endif /* " + upper + "_H */\n";
  return text;
}

}  // namespace morvane::batch
