// Stands in for the console's menu program: says how it was started, and exits with 42.
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
  char cwd[4096] = {};
  if (getcwd(cwd, sizeof cwd) == nullptr) {
    cwd[0] = '?';
  }
  std::printf("menu stub: argc=%d argv0=%s cwd=%s\n", argc, argv[0], cwd);
  return 42;
}
