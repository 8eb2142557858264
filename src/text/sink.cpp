/*
 * Provides byte sinks over POSIX descriptors and over strings in memory, with a file system that
 * opens each kind. Descriptor sinks collect bytes and write them out when the buffer fills, on a
 * flush or on closing; failures come back as false with a message kept in the sink.
 */
#include "text/sink.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace morvane::text {

namespace {
constexpr std::size_t kBufferLimit = 1 << 16;
}

DescriptorSink::~DescriptorSink() {
  // Does not flush: bytes still in the buffer are lost unless flush() or close() ran before.
  if (owned_ && descriptor_ >= 0) ::close(descriptor_);
}

bool DescriptorSink::write(std::string_view bytes) {
  if (descriptor_ < 0) {
    error_ = "the channel is closed";
    return false;
  }
  buffer_ += bytes;
  return buffer_.size() < kBufferLimit || flush();
}

bool DescriptorSink::flush() {
  if (descriptor_ < 0) return buffer_.empty();
  std::size_t done = 0;
  while (done < buffer_.size()) {
    const ssize_t n = ::write(descriptor_, buffer_.data() + done, buffer_.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      error_ = std::strerror(errno);
      // Drops only what was written, so a later flush resumes without repeating bytes: 4 of 10
      // written leaves 6.
      buffer_.erase(0, done);
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  buffer_.clear();
  return true;
}

bool DescriptorSink::close() {
  bool ok = flush();
  if (owned_ && descriptor_ >= 0) {
    // The descriptor is closed even after a failed flush, but the flush's error message is the one
    // kept.
    if (::close(descriptor_) != 0 && ok) {
      error_ = std::strerror(errno);
      ok = false;
    }
  }
  // Keeps the destructor from closing the descriptor a second time.
  descriptor_ = -1;
  buffer_.clear();
  return ok;
}

std::unique_ptr<Sink> PosixFileSystem::open(const std::string& path, Access access) {
  const int flags = access == Access::update ? (O_RDWR | O_CREAT | O_TRUNC) : O_WRONLY;
  const int descriptor = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
  if (descriptor < 0) return nullptr;
  return std::make_unique<DescriptorSink>(descriptor, true);
}

namespace {
class MemoryFileSink : public Sink {
 public:
  explicit MemoryFileSink(std::shared_ptr<std::string> bytes) : bytes_(std::move(bytes)) {}
  bool write(std::string_view bytes) override {
    *bytes_ += bytes;
    return true;
  }
  bool flush() override { return true; }
  bool close() override { return true; }

 private:
  std::shared_ptr<std::string> bytes_;
};
}  // namespace

std::unique_ptr<Sink> MemoryFileSystem::open(const std::string& path, Access) {
  if (path.empty() || refused_.count(path) != 0) return nullptr;
  auto bytes = std::make_shared<std::string>();
  // The map and the sink share the string, so the contents stay readable after the sink is gone.
  // Opening the path again starts a new, empty string.
  files_[path] = bytes;
  return std::make_unique<MemoryFileSink>(bytes);
}

const std::string* MemoryFileSystem::contents(const std::string& path) const {
  const auto found = files_.find(path);
  return found == files_.end() ? nullptr : found->second.get();
}

}  // namespace morvane::text
