#pragma once
// Counts the write calls (write and send, failed ones included) the program
// makes on one descriptor: the wire tests' measure of how many pieces a
// screen leaves in. The counting wrappers live in caller_writes_test.cc.

// Starts counting calls on fd from zero; -1 stops.
void CountWritesTo(int fd);
long WritesCounted();
