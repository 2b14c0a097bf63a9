#pragma once
// Disk faults on demand: while a WriteFault stands, every write() and
// pwrite() of this process to a file whose path holds the given text fails
// with the given error, as on a full disk. The test binaries stand in for
// the two calls (and for send()) and hand every other write on unchanged.
// The same stand-ins count the calls on one descriptor, the wire tests'
// measure of how many pieces a screen leaves in.
#include <cerrno>
#include <string>

class WriteFault {
 public:
  explicit WriteFault(std::string pathPart, int error = ENOSPC);
  ~WriteFault();
  WriteFault(const WriteFault&) = delete;
  WriteFault& operator=(const WriteFault&) = delete;

  // How many writes it has failed so far.
  int Failed() const;
};

// Arms a fault for the rest of the test, for a fault that must begin in the
// middle of a visit (from a FakeDoor::When trigger). DisarmWriteFault ends it.
void ArmWriteFault(const std::string& pathPart, int error = ENOSPC);
void DisarmWriteFault();
int FailedWrites();

// Starts counting the write() and send() calls on fd (failed ones too) from
// zero; -1 stops.
void CountWritesTo(int fd);
long WritesCounted();
