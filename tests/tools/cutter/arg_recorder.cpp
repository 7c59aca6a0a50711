// A stand-in for the CSV converter: appends the arguments it was started with (without its own name) to the file
// "<its own path>.args", each followed by a NUL byte, the start ending with a new line; then ends.
#include <fcntl.h>
#include <unistd.h>

#include <string>

int main(int argc, char** argv) {
  char self[4096];
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return 2;
  const std::string target = std::string(self, size_t(n)) + ".args";
  std::string line;
  for (int i = 1; i < argc; ++i) {
    line += argv[i];
    line += '\0';
  }
  line += '\n';
  const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return 3;
  const bool ok = ::write(fd, line.data(), line.size()) == ssize_t(line.size());  // one write: whole or not at all
  ::close(fd);
  return ok ? 0 : 4;
}
