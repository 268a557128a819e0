#include "src/startup.hpp"

// The command line is ignored: nothing about the program can be changed at run time.
int main() {
  capsule::run();
  return 0;
}
