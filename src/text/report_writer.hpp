#pragma once

#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "text/field_list.hpp"
#include "text/sink.hpp"

namespace morvane::text {

// A channel that takes whole records.
class RecordChannel {
 public:
  virtual ~RecordChannel() = default;
  virtual void put(std::string_view record) = 0;
  virtual void flush() = 0;
  virtual void close() = 0;
};

// The console, or a character device chosen as the output file: the first
// character of each record is carriage control and is not shown, and the
// line break of a record is written only when the next one starts, before a
// read, or at the stop.
class CarriageControlChannel : public RecordChannel {
 public:
  // `owns_sink`: closing the channel closes the sink too (a device opened by
  // name); the console's own sink is left open.
  CarriageControlChannel(Sink& sink, std::string name, bool owns_sink = false);
  void put(std::string_view record) override;
  void flush() override;
  void close() override;

  // CR LF when a line is pending; afterwards none is.
  void end_pending_line();
  // Bytes as they are, with no carriage control, leaving the line pending.
  void write_raw(std::string_view bytes);
  bool line_pending() const { return line_pending_; }
  void set_line_pending(bool pending) { line_pending_ = pending; }

 private:
  void send(std::string_view bytes);

  Sink& sink_;
  std::string name_;
  bool owns_sink_;
  bool line_pending_ = false;
};

// A disk file: every character of a record, then CR LF.
class DiskFileChannel : public RecordChannel {
 public:
  DiskFileChannel(std::unique_ptr<Sink> sink, std::string name);
  void put(std::string_view record) override;
  void flush() override;
  void close() override;

 private:
  std::unique_ptr<Sink> sink_;
  std::string name_;
};

// Every line the program writes goes through here: to the console, to the
// output file, or to both (console first).
class ReportWriter {
 public:
  ReportWriter(Sink& console, Sink& error, FileSystem& files);

  void write_console(const FieldList& layout, std::span<const Value> values);
  void write_file(const FieldList& layout, std::span<const Value> values);
  void write_both(const FieldList& layout, std::span<const Value> values);
  void write_console(const FieldList& layout, std::initializer_list<Value> values = {}) {
    write_console(layout, as_span(values));
  }
  void write_file(const FieldList& layout, std::initializer_list<Value> values = {}) {
    write_file(layout, as_span(values));
  }
  void write_both(const FieldList& layout, std::initializer_list<Value> values = {}) {
    write_both(layout, as_span(values));
  }

  // Connects the output file under `name` (blanks already removed). The
  // device names CON, USER, ERR, LPT1, PRN and LINE (before the last dot, in
  // any letter case) choose a character device instead. False when nothing
  // could be opened.
  bool open_file(const std::string& name);
  // Flushes and releases the output file, if one is open.
  void close_file();
  bool file_open() const { return file_ != nullptr; }

  // Before every console read: the pending console line is ended, and the
  // console and the output file are flushed, so that a person sees the
  // prompt and the file holds everything written so far.
  void prepare_for_read();
  // Flushes the console and the output file.
  void flush();
  CarriageControlChannel& console() { return console_; }
  Sink& error_sink() { return error_; }

 private:
  static std::span<const Value> as_span(std::initializer_list<Value> values) {
    return {values.begin(), values.size()};
  }

  Sink& console_sink() { return console_sink_; }

  Sink& console_sink_;
  CarriageControlChannel console_;
  Sink& error_;
  FileSystem& files_;
  std::unique_ptr<Sink> device_sink_;  // the printer or serial line, when one is the output file
  std::unique_ptr<RecordChannel> file_;
};

// The device a name stands for, or an empty view when it names a file.
std::string_view device_of(std::string_view name);

}  // namespace morvane::text
