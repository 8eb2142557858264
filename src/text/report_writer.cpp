/*
 * Sends rendered records to the console and to an optional output file, which may be a disk file
 * or a character device. A field list produces the records, and the channel behind each
 * destination decides how line breaks are written. Carriage-control channels hold back the break
 * after a record, so a prompt can leave the cursor on its line. A sink that reports failure ends
 * the run through an exception.
 */
#include "text/report_writer.hpp"

#include <algorithm>
#include <array>
#include <cctype>

#include "text/run_ended.hpp"

namespace morvane::text {

namespace {
constexpr std::string_view kLineEnd = "\r\n";

[[noreturn]] void write_failed(std::string_view channel, const Sink& sink) {
  throw RunEnded("cannot write " + std::string(channel) + ": " + sink.error());
}
}  // namespace

CarriageControlChannel::CarriageControlChannel(Sink& sink, std::string name, bool owns_sink)
    : sink_(sink), name_(std::move(name)), owns_sink_(owns_sink) {}

void CarriageControlChannel::send(std::string_view bytes) {
  if (!sink_.write(bytes)) write_failed(name_, sink_);
}

// Writes the break owed by the previous record, then the text without its control character, and
// leaves the new line pending. The records " A" and " B" thus give A, CR LF, B, with no break
// after B yet. '0' adds a blank line and '+' returns to the start of the same line. An empty
// record counts as one with a blank control character.
void CarriageControlChannel::put(std::string_view record) {
  const char control = record.empty() ? ' ' : record.front();
  switch (control) {
    case '0':
      send(line_pending_ ? "\r\n\r\n" : "\r\n");
      break;
    case '1':
      send("\r\n\f\b \r");
      break;
    case '+':
      send("\r");
      break;
    default:
      if (line_pending_) send(kLineEnd);
      break;
  }
  if (!record.empty()) send(record.substr(1));
  line_pending_ = true;
}

void CarriageControlChannel::end_pending_line() {
  if (line_pending_) send(kLineEnd);
  line_pending_ = false;
}

void CarriageControlChannel::write_raw(std::string_view bytes) {
  send(bytes);
  line_pending_ = true;
}

void CarriageControlChannel::flush() {
  if (!sink_.flush()) write_failed(name_, sink_);
}

// A borrowed sink is only flushed, because others may still write to it. The pending line is not
// ended here; that takes end_pending_line().
void CarriageControlChannel::close() {
  if (owns_sink_) {
    if (!sink_.close()) write_failed(name_, sink_);
  } else {
    flush();
  }
}

DiskFileChannel::DiskFileChannel(std::unique_ptr<Sink> sink, std::string name)
    : sink_(std::move(sink)), name_(std::move(name)) {}

void DiskFileChannel::put(std::string_view record) {
  std::string line(record);
  line += kLineEnd;
  if (!sink_->write(line)) write_failed(name_, *sink_);
}

void DiskFileChannel::flush() {
  if (!sink_->flush()) write_failed(name_, *sink_);
}

void DiskFileChannel::close() {
  if (!sink_->close()) write_failed(name_, *sink_);
}

std::string_view device_of(std::string_view name) {
  // Only the last dot splits the name: "prn.txt" gives PRN, while "con.a.b" has the stem "con.a"
  // and names a file. The result views a constant, so it outlives the argument.
  const std::size_t dot = name.rfind('.');
  const std::string_view stem = dot == std::string_view::npos ? name : name.substr(0, dot);
  static constexpr std::array<std::string_view, 6> kDevices = {"CON",  "USER", "LINE",
                                                               "LPT1", "PRN",  "ERR"};
  for (const std::string_view device : kDevices) {
    if (stem.size() == device.size() &&
        std::equal(stem.begin(), stem.end(), device.begin(), [](char a, char b) {
          // The cast is needed because toupper is undefined for negative char values other than
          // EOF.
          return std::toupper(static_cast<unsigned char>(a)) == b;
        })) {
      return device;
    }
  }
  return {};
}

ReportWriter::ReportWriter(Sink& console, Sink& error, FileSystem& files)
    : console_sink_(console), console_(console, "the console"), error_(error), files_(files) {}

void ReportWriter::write_console(const FieldList& layout, std::span<const Value> values) {
  for (const std::string& record : layout.records(values)) console_.put(record);
}

void ReportWriter::write_file(const FieldList& layout, std::span<const Value> values) {
  if (file_ == nullptr) return;
  for (const std::string& record : layout.records(values)) file_->put(record);
}

void ReportWriter::write_both(const FieldList& layout, std::span<const Value> values) {
  write_console(layout, values);
  write_file(layout, values);
}

bool ReportWriter::open_file(const std::string& name) {
  const std::string_view device = device_of(name);
  const std::string label = "the output file " + name;
  if (device == "CON" || device == "USER") {
    file_ = std::make_unique<CarriageControlChannel>(console_sink(), label);
  } else if (device == "ERR") {
    file_ = std::make_unique<CarriageControlChannel>(error_, label);
  } else if (!device.empty()) {
    const std::string path = device == "LINE" ? "/dev/ttyS0" : "/dev/lp0";
    std::unique_ptr<Sink> sink = files_.open(path, FileSystem::Access::write_only);
    if (sink == nullptr) return false;
    // The channel keeps only a reference, so device_sink_ must hold the sink for as long as the
    // channel is used. Moving the pointer does not move the sink itself.
    Sink& target = *sink;
    device_sink_ = std::move(sink);
    file_ = std::make_unique<CarriageControlChannel>(target, label, true);
  } else {
    std::unique_ptr<Sink> sink = files_.open(name, FileSystem::Access::update);
    if (sink == nullptr) return false;
    file_ = std::make_unique<DiskFileChannel>(std::move(sink), label);
  }
  return true;
}

void ReportWriter::close_file() {
  if (file_ == nullptr) return;
  // Both members are emptied before close(), which may throw; file_open() is then already false
  // and a second call does nothing.
  std::unique_ptr<RecordChannel> file = std::move(file_);
  std::unique_ptr<Sink> device = std::move(device_sink_);
  file->close();
}

void ReportWriter::prepare_for_read() {
  // Ending the line comes first so that its CR LF goes out with the flush.
  console_.end_pending_line();
  flush();
}

void ReportWriter::flush() {
  console_.flush();
  if (file_ != nullptr) file_->flush();
}

}  // namespace morvane::text
