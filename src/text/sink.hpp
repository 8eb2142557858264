#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace morvane::text {

// Where the bytes of a channel go: the console, the error channel, an output
// file or a device. Each operation returns false when the bytes could not be
// delivered; `error` then says why.
class Sink {
 public:
  virtual ~Sink() = default;
  virtual bool write(std::string_view bytes) = 0;
  virtual bool flush() = 0;
  virtual bool close() = 0;
  virtual std::string error() const { return "the write failed"; }
};

// Keeps every byte in memory: the console of a test, or a file of the
// in-memory file system.
class StringSink : public Sink {
 public:
  bool write(std::string_view bytes) override {
    bytes_ += bytes;
    return true;
  }
  bool flush() override { return true; }
  bool close() override { return true; }
  const std::string& bytes() const { return bytes_; }
  void clear() { bytes_.clear(); }

 private:
  std::string bytes_;
};

// A buffered POSIX file descriptor. A write that fails only when the buffer
// is flushed, or when the descriptor is closed, is still reported.
class DescriptorSink : public Sink {
 public:
  DescriptorSink(int descriptor, bool owned) : descriptor_(descriptor), owned_(owned) {}
  ~DescriptorSink() override;
  DescriptorSink(const DescriptorSink&) = delete;
  DescriptorSink& operator=(const DescriptorSink&) = delete;

  bool write(std::string_view bytes) override;
  bool flush() override;
  bool close() override;
  std::string error() const override { return error_; }

 private:
  int descriptor_;
  bool owned_;
  std::string buffer_;
  std::string error_;
};

// How the program reaches named files and devices. Tests and the fuzzer hand
// in a file system that lives in memory.
class FileSystem {
 public:
  enum class Access {
    update,      // a text file opened for reading and writing, created when missing, cut to what is
                 // written
    write_only,  // a device such as the printer
  };
  virtual ~FileSystem() = default;
  // nullptr when the file cannot be opened.
  virtual std::unique_ptr<Sink> open(const std::string& path, Access access) = 0;
};

class PosixFileSystem : public FileSystem {
 public:
  std::unique_ptr<Sink> open(const std::string& path, Access access) override;
};

// Files as strings: opening a name starts it afresh. The last contents of
// every file opened stay readable after it is closed.
class MemoryFileSystem : public FileSystem {
 public:
  std::unique_ptr<Sink> open(const std::string& path, Access access) override;
  // The bytes of a file, or nullptr when no file of that name was opened.
  const std::string* contents(const std::string& path) const;
  // Names that refuse to open, as a directory or a write-protected file would.
  void refuse(const std::string& path) { refused_[path] = true; }
  const std::map<std::string, std::shared_ptr<std::string>>& files() const { return files_; }

 private:
  std::map<std::string, std::shared_ptr<std::string>> files_;
  std::map<std::string, bool> refused_;
};

}  // namespace morvane::text
