// A stand-in for a device program: writes the arguments it was started with (without its own name) into the file
// "<its own path>.args", each followed by a NUL byte, and ends.
#include <unistd.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  char self[4096];
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return 2;
  const std::string target = std::string(self, size_t(n)) + ".args";
  const std::string partial = target + ".part";
  std::FILE* f = std::fopen(partial.c_str(), "wb");
  if (f == nullptr) return 3;
  for (int i = 1; i < argc; ++i) {
    std::fputs(argv[i], f);
    std::fputc('\0', f);
  }
  std::fclose(f);
  return std::rename(partial.c_str(), target.c_str()) == 0 ? 0 : 4;  // appears whole or not at all
}
