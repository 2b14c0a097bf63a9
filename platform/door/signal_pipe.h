#pragma once
// The signals that end a visit or a command, as a descriptor the kit polls.

// Installs the handlers of SIGHUP, SIGTERM and SIGINT and ignores SIGPIPE;
// returns the descriptor that becomes readable when one of them comes.
// SIGHUP and SIGTERM end a visit like a hang-up. A visit holds SIGINT
// blocked from its start, so a caller's Ctrl-C is a key; SIGINT counts
// only outside a visit (the usage screen, REPORT).
int DoorSignalFd();
