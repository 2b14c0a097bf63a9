#include "editor/record_access.h"

#include "common/files.h"
#include "common/locks.h"
#include "common/record_files.h"
#include "common/records.h"
#include "editor/editor_config.h"

namespace {

uint32_t CountLocked(Editor& e, const std::string& path) {
  return FileExists(*e.disk, path) ? RecordCount(*e.disk, path, CasinoPlayerSize) : 0;
}

CasinoPlayer ReadLocked(Editor& e, const std::string& path, uint32_t i) {
  return DecodeCasinoPlayer(ReadRecord(*e.disk, path, i, CasinoPlayerSize));
}

}  // namespace

void CleanStaleDatabaseLock(Editor& e) {
  std::string lock = LockName(DatabasePath(e));
  if (FileExists(*e.disk, lock)) EraseAbandonedLock(lock);
}

uint32_t CountRecords(Editor& e) {
  std::string path = DatabasePath(e);
  FileLock lock(*e.screen.clock, path);
  return CountLocked(e, path);
}

bool LoadCurrentRecord(Editor& e) {
  std::string path = DatabasePath(e);
  FileLock lock(*e.screen.clock, path);
  uint32_t count = CountLocked(e, path);
  if (count == 0) return false;
  if (e.CurrentRecordNumber >= count) e.CurrentRecordNumber = count - 1;
  e.CurrentRecord = ReadLocked(e, path, e.CurrentRecordNumber);
  return true;
}

bool LoadSearchRecord(Editor& e, uint32_t i) {
  std::string path = DatabasePath(e);
  FileLock lock(*e.screen.clock, path);
  if (i >= CountLocked(e, path)) return false;
  e.SearchRecord = ReadLocked(e, path, i);
  return true;
}

RecordChange ChangeCurrentRecord(Editor& e, const std::function<void(CasinoPlayer&)>& change) {
  std::string path = DatabasePath(e);
  FileLock lock(*e.screen.clock, path);
  if (e.CurrentRecordNumber >= CountLocked(e, path)) return RecordChange::Gone;
  std::string before = ReadRecord(*e.disk, path, e.CurrentRecordNumber, CasinoPlayerSize);
  CasinoPlayer record = DecodeCasinoPlayer(before);
  if (record.RealName != e.CurrentRecord.RealName) {
    e.CurrentRecord = record;
    return RecordChange::Replaced;
  }
  change(record);
  std::string after = EncodeCasinoPlayer(record);
  // A change to what the field already holds leaves the file untouched.
  if (after != before) WriteRecord(*e.disk, path, e.CurrentRecordNumber, after);
  e.CurrentRecord = DecodeCasinoPlayer(after);
  return RecordChange::Saved;
}
