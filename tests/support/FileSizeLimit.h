#pragma once
// Lets writes beyond a file size fail with an error as on a full disk, while the object lives (the limit holds for
// every user, root too, and for the whole process).
#include <sys/resource.h>

#include <csignal>

namespace tz8::test {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    FOldHandler = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &FOld);
    rlimit lim = FOld;
    lim.rlim_cur = bytes;
    FSet = setrlimit(RLIMIT_FSIZE, &lim) == 0;
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &FOld);
    std::signal(SIGXFSZ, FOldHandler);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  bool Set() const { return FSet; }

 private:
  rlimit FOld{};
  void (*FOldHandler)(int);
  bool FSet = false;
};

}  // namespace tz8::test
