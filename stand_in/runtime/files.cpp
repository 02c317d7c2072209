// The file layer: Windows-style names onto Linux paths, the environment, and
// text files of lines in code page 1252 with CR LF endings.
#include "platform/runtime/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <utility>

#include "platform/runtime/values.h"

namespace tolv {
namespace {

// getenv and setenv are not safe against each other; every read and write of
// the environment made through this layer takes this lock.
std::mutex envMutex;

int lastError(int fallback = EIO) { return errno != 0 ? errno : fallback; }

}  // namespace

std::string mapPath(std::string_view systemName) {
  std::string path(systemName);
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

std::string envVar(std::string_view name) {
  std::lock_guard lock(envMutex);
  auto get = [](const std::string& n) -> std::string {
    const char* v = std::getenv(n.c_str());
    return v ? v : "";
  };
  std::string value = get(std::string(name));
  if (value.empty() && name == "TEMP") {
    value = get("TMPDIR");
    if (value.empty()) value = "/tmp";
  }
  return value;
}

void setEnvVar(std::string_view name, std::string_view value) {
  std::lock_guard lock(envMutex);
  ::setenv(std::string(name).c_str(), std::string(value).c_str(), 1);
}

bool fileExists(std::string_view systemName) {
  struct stat st {};
  return ::stat(mapPath(systemName).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool regularFileExists(std::string_view systemName) {
  struct stat st {};
  return ::stat(mapPath(systemName).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool directoryExists(std::string_view systemName) {
  struct stat st {};
  return ::stat(mapPath(systemName).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool createDirectory(std::string_view systemName) {
  if (systemName.empty()) return false;
  std::error_code ec;
  std::filesystem::create_directories(mapPath(systemName), ec);
  return directoryExists(systemName);
}

int createNewDirectory(std::string_view systemName) {
  errno = 0;
  if (::mkdir(mapPath(systemName).c_str(), 0777) == 0) return 0;
  return lastError();
}

int removeDirectory(std::string_view systemName) {
  errno = 0;
  if (::rmdir(mapPath(systemName).c_str()) == 0 || errno == ENOENT) return 0;
  return lastError();
}

int removeFile(std::string_view systemName) {
  errno = 0;
  if (::unlink(mapPath(systemName).c_str()) == 0 || errno == ENOENT) return 0;
  return lastError();
}

std::string currentDirectory() {
  std::error_code ec;
  auto p = std::filesystem::current_path(ec);
  return ec ? std::string() : p.string();
}

// ---------------------------------------------------------------- TextFile

TextFile::~TextFile() { (void)close(); }

TextFile::TextFile(TextFile&& other) noexcept { *this = std::move(other); }

TextFile& TextFile::operator=(TextFile&& other) noexcept {
  if (this != &other) {
    close();
    file_ = std::exchange(other.file_, nullptr);
    name_ = std::move(other.name_);
    recordSize_ = other.recordSize_;
    lineNumber_ = std::exchange(other.lineNumber_, 0);
    buffer_ = std::move(other.buffer_);
    bufferSize_ = std::exchange(other.bufferSize_, 0);
    begin_ = std::exchange(other.begin_, 0);
    end_ = std::exchange(other.end_, 0);
    atEnd_ = std::exchange(other.atEnd_, false);
    afterCr_ = std::exchange(other.afterCr_, false);
    utf8_ = std::move(other.utf8_);
    readError_ = std::exchange(other.readError_, 0);
    writeError_ = std::exchange(other.writeError_, 0);
  }
  return *this;
}

int TextFile::open(std::string_view systemName, Mode mode, size_t recordSize) {
  (void)close();
  errno = 0;
  // Opened without waiting: a named pipe with no one at its other end would
  // otherwise hold the open for ever. Reading one gives its end at once; the
  // waiting is switched back on for the reads and writes themselves.
  const int flags = mode == Mode::Read ? O_RDONLY : O_WRONLY | O_APPEND | O_CREAT;
  const int fd = ::open(mapPath(systemName).c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return lastError(ENOENT);
  struct stat st {};
  int e = 0;
  if (::fstat(fd, &st) != 0) e = lastError();
  else if (S_ISDIR(st.st_mode)) e = EISDIR;
  else if (int fl = ::fcntl(fd, F_GETFL); fl < 0 || ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK) != 0) e = lastError();
  if (e == 0) {
    file_ = ::fdopen(fd, mode == Mode::Read ? "rb" : "ab");
    if (!file_) e = lastError();
  }
  if (e != 0) {
    ::close(fd);
    return e;
  }
  name_ = std::string(systemName);
  recordSize_ = recordSize == 0 ? 2000 : recordSize;
  return 0;
}

int TextFile::close() {
  int e = writeError_;
  if (file_) {
    errno = 0;
    // fclose writes what is still buffered; its failure is the last chance
    // to learn that the file is incomplete.
    if (std::fclose(file_) != 0 && e == 0) e = lastError();
  }
  file_ = nullptr;
  lineNumber_ = 0;
  buffer_.reset();
  bufferSize_ = 0;
  begin_ = end_ = 0;
  atEnd_ = false;
  afterCr_ = false;
  utf8_.clear();
  readError_ = 0;
  writeError_ = 0;
  return e;
}

int TextFile::appendLine(std::string_view utf8Line) {
  if (!file_) return EBADF;
  std::string bytes = utf8ToCp1252(utf8Line);
  bytes += "\r\n";
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
    int e = lastError();
    std::clearerr(file_);
    if (writeError_ == 0) writeError_ = e;
    return e;
  }
  return 0;
}

bool TextFile::readLine(std::string& line) {
  std::string_view text;
  if (!readLine(text)) return false;
  line.assign(text);
  return true;
}

namespace {

// Where the first line end (CR or LF) of `text` stands, or nullptr.
const char* lineEnd(const char* text, size_t size) {
  const char* lf = static_cast<const char*>(std::memchr(text, '\n', size));
  const char* cr = static_cast<const char*>(std::memchr(text, '\r', lf != nullptr ? lf - text : size));
  return cr != nullptr ? cr : lf;
}

bool plainAscii(std::string_view text) {
  unsigned char any = 0;
  for (char b : text) any |= static_cast<unsigned char>(b);
  return any < 0x80;
}

}  // namespace

bool TextFile::readLine(std::string_view& line) {
  line = {};
  if (!file_ || readError_ != 0) return false;
  // One byte of 1252 is one character: the record's size bounds the bytes
  // a line may hold, and nothing past a line end within it is looked at.
  const size_t limit = recordSize_;
  if (!buffer_) {
    // A block holds a whole record and its end whatever the record's size.
    bufferSize_ = std::max<size_t>(size_t{1} << 18, limit + 2);
    buffer_ = std::make_unique<char[]>(bufferSize_);
    begin_ = end_ = 0;
  }
  size_t searched = 0;  // bytes at begin_ known to hold no line end
  for (;;) {
    if (afterCr_ && begin_ < end_) {
      // CR LF is one end, even when the block ended between the two.
      afterCr_ = false;
      if (buffer_[begin_] == '\n') ++begin_;
    }
    if (!afterCr_) {
      const char* start = buffer_.get() + begin_;
      const size_t held = end_ - begin_;
      const size_t reach = std::min(held, limit + 1);
      if (const char* end = reach > searched ? lineEnd(start + searched, reach - searched) : nullptr) {
        const size_t length = static_cast<size_t>(end - start);
        begin_ += length + 1;
        if (*end == '\r') {
          // A CR alone is an end too.
          if (begin_ < end_) {
            if (buffer_[begin_] == '\n') ++begin_;
          } else {
            afterCr_ = !atEnd_;
          }
        }
        ++lineNumber_;
        line = std::string_view(start, length);
        break;
      }
      searched = reach;
      if (held > limit) {
        ++lineNumber_;
        readError_ = EOVERFLOW;
        return false;
      }
      if (atEnd_) {
        if (held == 0) return false;
        // The last line may have no end.
        begin_ = end_;
        ++lineNumber_;
        line = std::string_view(start, held);
        break;
      }
    } else if (atEnd_) {
      return false;
    }
    // More of the file: what is left of the block moves to its front.
    if (begin_ > 0) {
      std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
      end_ -= begin_;
      begin_ = 0;
    }
    ssize_t got = 0;
    do {
      errno = 0;
      got = ::read(::fileno(file_), buffer_.get() + end_, bufferSize_ - end_);
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
      readError_ = lastError(EIO);
      // A line cut by the failure is the one that could not be read.
      if (end_ > begin_) ++lineNumber_;
      return false;
    }
    if (got == 0) atEnd_ = true;
    end_ += static_cast<size_t>(got);
  }
  // Most lines are plain ASCII, the same in both code pages: given as they
  // stand in the block.
  if (!plainAscii(line)) {
    utf8_ = cp1252ToUtf8(line);
    line = utf8_;
  }
  return true;
}

std::string readFailureText(const TextFile& file) {
  if (file.readError() == EOVERFLOW)
    return file.name() + ", línea " + std::to_string(file.lineNumber()) + ": la línea tiene más de " +
           std::to_string(file.recordSize()) + " caracteres";
  return file.name() + ": " + std::strerror(file.readError());
}

int TextFile::flush() {
  if (!file_) return EBADF;
  errno = 0;
  if (std::fflush(file_) != 0) {
    int e = lastError();
    std::clearerr(file_);
    if (writeError_ == 0) writeError_ = e;
  }
  return writeError_;
}

// ---------------------------------------------------------------- whole files

std::optional<std::string> readFileBytes(std::string_view systemName) {
  std::FILE* f = std::fopen(mapPath(systemName).c_str(), "rb");
  if (!f) return std::nullopt;
  std::string bytes;
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
  bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) return std::nullopt;
  return bytes;
}

int writeFileBytes(std::string_view systemName, std::string_view bytes) {
  errno = 0;
  std::FILE* f = std::fopen(mapPath(systemName).c_str(), "wb");
  if (!f) return lastError(ENOENT);
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  int e = ok ? 0 : lastError();
  if (std::fclose(f) != 0 && ok) e = lastError();
  return e;
}

int copyFile(std::string_view sourceSystemName, std::string_view targetSystemName) {
  const std::string source = mapPath(sourceSystemName);
  const std::string target = mapPath(targetSystemName);
  if (source.empty() || target.empty()) return ENOENT;
  struct stat from {};
  if (::stat(source.c_str(), &from) != 0) return lastError(ENOENT);
  if (S_ISDIR(from.st_mode)) return EISDIR;
  struct stat to {};
  if (::stat(target.c_str(), &to) == 0) {
    if (S_ISDIR(to.st_mode)) return EISDIR;
    // Writing a file over itself would empty it before it is read.
    if (to.st_dev == from.st_dev && to.st_ino == from.st_ino) return 0;
  }
  errno = 0;
  const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return lastError();
  std::string temporary = target + ".tolvcopy.XXXXXX";
  const int out = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (out < 0) {
    int e = lastError();
    ::close(in);
    return e;
  }
  int e = 0;
  char buffer[1 << 16];
  while (e == 0) {
    ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      e = lastError();
      break;
    }
    if (n == 0) break;
    for (ssize_t done = 0; done < n && e == 0;) {
      ssize_t w = ::write(out, buffer + done, static_cast<size_t>(n - done));
      if (w < 0) {
        if (errno != EINTR) e = lastError();
        continue;
      }
      done += w;
    }
  }
  ::close(in);
  if (e == 0 && ::fchmod(out, from.st_mode & 0777) != 0) e = lastError();
  if (::close(out) != 0 && e == 0) e = lastError();
  if (e == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) e = lastError();
  if (e != 0) ::unlink(temporary.c_str());
  return e;
}

}  // namespace tolv
