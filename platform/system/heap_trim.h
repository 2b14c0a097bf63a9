#pragma once
// A node idles for minutes at a time between keys: what the heap freed
// since it last grew goes back to the system before such a wait, so an
// idle node keeps only the memory it uses (not the peak of its start-up).

// Gives the heap's free pages back when the heap has grown by 32 KiB or
// more since the last call that did; otherwise does nothing, without a
// system call.
void TrimHeapIfGrown();
