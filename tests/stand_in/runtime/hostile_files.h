// Files as a hostile machine offers them, for the tests of every reader: a
// folder on read-only storage, a disk of a few kilobytes, a named pipe that
// no one writes. The two file systems are small tmpfs mounts, which need the
// right to mount; where it is missing, available() is false and the test
// skips.
#pragma once

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

namespace tolv::testing {

// A tmpfs of `kilobytes` mounted on `folder` (made when missing) for the
// object's life.
class SmallFileSystem {
 public:
  SmallFileSystem(std::filesystem::path folder, int kilobytes) : folder_(std::move(folder)) {
    std::filesystem::create_directories(folder_);
    const std::string options = "size=" + std::to_string(kilobytes) + "k,mode=0777";
    mounted_ = ::mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
  }
  ~SmallFileSystem() {
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;

  bool available() const { return mounted_; }
  const std::filesystem::path& folder() const { return folder_; }
  std::string path(const std::string& name) const { return (folder_ / name).string(); }

  // Writes a file's bytes as they stand.
  bool put(const std::string& name, const std::string& bytes) const {
    std::ofstream out(folder_ / name, std::ios::binary);
    out << bytes;
    return static_cast<bool>(out.flush());
  }
  // From here on nothing can be written there: the storage is read-only.
  bool makeReadOnly() {
    return mounted_ && ::mount("tmpfs", folder_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV,
                               nullptr) == 0;
  }

 private:
  std::filesystem::path folder_;
  bool mounted_ = false;
};

// A named pipe at `path`; false when the system refuses one.
inline bool makeNamedPipe(const std::string& path) {
  std::filesystem::remove(path);
  return ::mkfifo(path.c_str(), 0600) == 0;
}

}  // namespace tolv::testing
