#pragma once
// A link planted in the place of a file the program writes, as anyone who
// may write the module's or TARN's directory could plant one: a symbolic
// link to another file, one to nothing, or a second name (a hard link) of
// another file. The other file (the victim) lives in a directory of its
// own; what happened to it and to the name is read back after the run.
#include <string>

enum class Plant { SymbolicLink, DanglingLink, HardLink };
inline constexpr Plant AllPlants[] = {Plant::SymbolicLink, Plant::DanglingLink, Plant::HardLink};
const char* NameOf(Plant plant);

struct PlantedLink {
  Plant Kind;
  std::string Path;         // the name the program writes
  std::string Victim;       // the file the link leads to
  std::string VictimBytes;  // what it held (nothing for a link to nothing)
};

// Replaces path with a link of the kind to a victim in victimDir (with its
// trailing "/"), which holds what path held, or "victim\r\n" when path was
// not there; a link to nothing leads to a victim that is not there.
PlantedLink PlantLink(const std::string& path, const std::string& victimDir, Plant kind);

// What the name is after the run.
enum class NameAfter {
  StillTheLink,  // the program left it alone (it must have refused it)
  Replaced,      // a file of its own now, with one name
  Gone,          // deleted: only the name went
};
NameAfter NameAfterRun(const PlantedLink& link);

// The victim holds every byte it held, and a link to nothing still leads
// to nothing.
bool VictimUntouched(const PlantedLink& link);
