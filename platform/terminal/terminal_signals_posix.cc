#include "platform/terminal/terminal_signals.h"

#include <signal.h>

#include <initializer_list>

void HoldTerminalSignals() {
  // Blocked rather than ignored: the kit's own handlers, installed later,
  // then never run for them either, and nothing else needs changing.
  sigset_t keys;
  sigemptyset(&keys);
  for (int sig : {SIGINT, SIGQUIT, SIGTSTP}) sigaddset(&keys, sig);
  sigprocmask(SIG_BLOCK, &keys, nullptr);
}
