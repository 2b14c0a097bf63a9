// TGCASINO: the casino module for TARN, and the sysop's tool.
#include <cstdio>

int main(int argc, char** argv) {
  std::puts("TGCASINO v2.30: under construction");
  return 0;
}
