/*
 * Puts an SQLite VFS in front of the host's default one and refuses writes that would grow a
 * database and its rollback journal past a shared byte limit. The limit travels in the database's
 * URI: capacity_limited_uri writes it as a query parameter, limited_open reads it back and notes
 * the partner file, and limited_write compares both sizes with it. Other file calls go to the
 * host's own file object, which sits right behind the wrapper in one allocation. capacity_vfs_name
 * must run before a connection names this VFS, since it does the registration.
 */
#include "dbservices/capacity_vfs.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <mutex>
#include <new>

namespace dbservices {
namespace {

constexpr const char* vfs_name = "dbservices-capacity";
// Written by capacity_limited_uri and read by limited_open, so both must use this one spelling.
constexpr const char* limit_parameter = "capacity_bytes";

// One open file: the host VFS's own file object follows it in the same allocation.
struct LimitedFile {
  // Must stay the first member: SQLite holds a sqlite3_file pointer, and the callbacks cast that
  // pointer back to LimitedFile.
  sqlite3_file base;
  sqlite3_file* inner = nullptr;
  sqlite3_int64 limit_bytes = -1;  // none for files other than the database and its journal
  // Borrowed from the filename SQLite passes to xOpen, which stays valid until the file is closed;
  // nothing here frees it.
  const char* other = nullptr;     // the journal of the database, or the database of the journal
};

// The host's methods expect their own VFS object, so each forwarded call passes this pointer and
// not the wrapper's.
sqlite3_vfs* host_vfs(sqlite3_vfs* vfs) {
  return static_cast<sqlite3_vfs*>(vfs->pAppData);
}

sqlite3_file* inner_of(sqlite3_file* file) {
  return reinterpret_cast<LimitedFile*>(file)->inner;
}

// A partner that does not exist, such as the journal between transactions, counts as 0 bytes, as
// does a null path.
sqlite3_int64 host_file_size(const char* path) {
  struct stat status {};
  return path != nullptr && stat(path, &status) == 0 ? status.st_size : 0;
}

// Only the host's part needs closing: the wrapper owns no resource, and SQLite frees the
// allocation that holds both.
int limited_close(sqlite3_file* file) {
  sqlite3_file* inner = inner_of(file);
  return inner->pMethods->xClose(inner);
}

int limited_read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
  sqlite3_file* inner = inner_of(file);
  return inner->pMethods->xRead(inner, buffer, amount, offset);
}

// A write that makes the file longer is allowed while the file and its partner still fit.
int limited_write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
  const LimitedFile& limited = *reinterpret_cast<LimitedFile*>(file);
  sqlite3_file* inner = limited.inner;
  // A negative limit means none, and the write then goes to the host without the cost of asking
  // for sizes.
  if (limited.limit_bytes >= 0) {
    sqlite3_int64 size = 0;
    const int sized = inner->pMethods->xFileSize(inner, &size);
    if (sized != SQLITE_OK) return sized;
    const sqlite3_int64 end = offset + amount;
    // With a limit of 10000, a database of 4096 bytes and a journal of 2048, writing 4096 bytes at
    // offset 4096 ends at 8192, and 8192 + 2048 = 10240 is refused. The same write at offset 0
    // does not lengthen the file and passes whatever the total is, so old pages can still be put
    // back in place on a full drive.
    if (end > size && end + host_file_size(limited.other) > limited.limit_bytes) {
      return SQLITE_FULL;
    }
  }
  return inner->pMethods->xWrite(inner, buffer, amount, offset);
}

int limited_truncate(sqlite3_file* file, sqlite3_int64 size) {
  sqlite3_file* inner = inner_of(file);
  return inner->pMethods->xTruncate(inner, size);
}

int limited_sync(sqlite3_file* file, int flags) {
  sqlite3_file* inner = inner_of(file);
  return inner->pMethods->xSync(inner, flags);
}

int limited_file_size(sqlite3_file* file, sqlite3_int64* size) {
  sqlite3_file* inner = inner_of(file);
  return inner->pMethods->xFileSize(inner, size);
}

int limited_lock(sqlite3_file* file, int level) {
  sqlite3_file* inner = inner_of(file);
  return inner->pMethods->xLock(inner, level);
}

int limited_unlock(sqlite3_file* file, int level) {
  sqlite3_file* inner = inner_of(file);
  return inner->pMethods->xUnlock(inner, level);
}

int limited_check_reserved_lock(sqlite3_file* file, int* reserved) {
  sqlite3_file* inner = inner_of(file);
  return inner->pMethods->xCheckReservedLock(inner, reserved);
}

int limited_file_control(sqlite3_file* file, int operation, void* argument) {
  sqlite3_file* inner = inner_of(file);
  return inner->pMethods->xFileControl(inner, operation, argument);
}

int limited_sector_size(sqlite3_file* file) {
  sqlite3_file* inner = inner_of(file);
  return inner->pMethods->xSectorSize(inner);
}

int limited_device_characteristics(sqlite3_file* file) {
  sqlite3_file* inner = inner_of(file);
  return inner->pMethods->xDeviceCharacteristics(inner);
}

// The shared memory methods appear only in the tables for versions 2 and 3, because version 1 of
// sqlite3_io_methods has none.
int limited_shm_map(sqlite3_file* file, int region, int size, int extend, void volatile** map) {
  sqlite3_file* inner = inner_of(file);
  return inner->pMethods->xShmMap(inner, region, size, extend, map);
}

int limited_shm_lock(sqlite3_file* file, int offset, int count, int flags) {
  sqlite3_file* inner = inner_of(file);
  return inner->pMethods->xShmLock(inner, offset, count, flags);
}

void limited_shm_barrier(sqlite3_file* file) {
  sqlite3_file* inner = inner_of(file);
  inner->pMethods->xShmBarrier(inner);
}

int limited_shm_unmap(sqlite3_file* file, int delete_flag) {
  sqlite3_file* inner = inner_of(file);
  return inner->pMethods->xShmUnmap(inner, delete_flag);
}

// Memory-mapped reads came with version 3 of the methods, so this and limited_unfetch stand only
// in the last table.
int limited_fetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** pages) {
  sqlite3_file* inner = inner_of(file);
  return inner->pMethods->xFetch(inner, offset, amount, pages);
}

int limited_unfetch(sqlite3_file* file, sqlite3_int64 offset, void* pages) {
  sqlite3_file* inner = inner_of(file);
  return inner->pMethods->xUnfetch(inner, offset, pages);
}

// The methods of a file, for a host file whose methods are of version VERSION (1 to 3): a
// method that the host file lacks is lacking here too.
const sqlite3_io_methods* methods_of_version(int version) {
  // Static, because an open file keeps a pointer to its table until it is closed.
  static const sqlite3_io_methods all[3] = {
      {1, limited_close, limited_read, limited_write, limited_truncate, limited_sync,
       limited_file_size, limited_lock, limited_unlock, limited_check_reserved_lock,
       limited_file_control, limited_sector_size, limited_device_characteristics, nullptr, nullptr,
       nullptr, nullptr, nullptr, nullptr},
      {2, limited_close, limited_read, limited_write, limited_truncate, limited_sync,
       limited_file_size, limited_lock, limited_unlock, limited_check_reserved_lock,
       limited_file_control, limited_sector_size, limited_device_characteristics, limited_shm_map,
       limited_shm_lock, limited_shm_barrier, limited_shm_unmap, nullptr, nullptr},
      {3, limited_close, limited_read, limited_write, limited_truncate, limited_sync,
       limited_file_size, limited_lock, limited_unlock, limited_check_reserved_lock,
       limited_file_control, limited_sector_size, limited_device_characteristics, limited_shm_map,
       limited_shm_lock, limited_shm_barrier, limited_shm_unmap, limited_fetch, limited_unfetch},
  };
  // Version 2 gives all[1]. A version below 1 is taken as 1, and one above 3 as 3, since the
  // wrapper has no methods beyond those to offer.
  return &all[version < 1 ? 0 : version > 3 ? 2 : version - 1];
}

int limited_open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags,
                 int* out_flags) {
  // SQLite hands over raw memory of szOsFile bytes, so the object is constructed in place, which
  // also sets the limit to none.
  LimitedFile* limited = new (file) LimitedFile{};
  // SQLite calls xClose even after a failed open if pMethods is set, so it stays null until the
  // host has opened its file.
  limited->base.pMethods = nullptr;
  // The host's object begins right after the wrapper; register_capacity_vfs asks for that room in
  // szOsFile.
  limited->inner = reinterpret_cast<sqlite3_file*>(limited + 1);
  const int opened = host_vfs(vfs)->xOpen(host_vfs(vfs), name, limited->inner, flags, out_flags);
  if (opened != SQLITE_OK) {
    // The host may have made methods that must close what it opened half way.
    if (limited->inner->pMethods != nullptr) limited->inner->pMethods->xClose(limited->inner);
    return opened;
  }
  // Files of other kinds, such as temporary files, keep the limit of -1; a temporary file may also
  // have no name at all.
  if (name != nullptr && (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_MAIN_JOURNAL)) != 0) {
    // The parameter is looked up under the database's name for either file, so the database and
    // its journal get the same limit.
    const sqlite3_filename database = sqlite3_filename_database(name);
    // Without the parameter in the URI the result is -1, and the database is not limited.
    limited->limit_bytes = sqlite3_uri_int64(database, limit_parameter, -1);
    // Each file points at the other: a database /d/a.db gets /d/a.db-journal here, and that
    // journal gets /d/a.db.
    limited->other =
        (flags & SQLITE_OPEN_MAIN_DB) != 0 ? sqlite3_filename_journal(database) : database;
  }
  limited->base.pMethods = methods_of_version(limited->inner->pMethods->iVersion);
  return SQLITE_OK;
}

// Deleting the journal gives its room back at once, because limited_write asks for the partner's
// size anew on each growing write.
int limited_delete(sqlite3_vfs* vfs, const char* name, int sync_directory) {
  return host_vfs(vfs)->xDelete(host_vfs(vfs), name, sync_directory);
}

int limited_access(sqlite3_vfs* vfs, const char* name, int flags, int* result) {
  return host_vfs(vfs)->xAccess(host_vfs(vfs), name, flags, result);
}

int limited_full_pathname(sqlite3_vfs* vfs, const char* name, int size, char* output) {
  return host_vfs(vfs)->xFullPathname(host_vfs(vfs), name, size, output);
}

void* limited_dl_open(sqlite3_vfs* vfs, const char* name) {
  return host_vfs(vfs)->xDlOpen(host_vfs(vfs), name);
}

void limited_dl_error(sqlite3_vfs* vfs, int size, char* message) {
  host_vfs(vfs)->xDlError(host_vfs(vfs), size, message);
}

// Returns a pointer to a function: the inner parentheses hold the parameters of limited_dl_sym,
// and the last (void) belongs to the function found.
void (*limited_dl_sym(sqlite3_vfs* vfs, void* library, const char* symbol))(void) {
  return host_vfs(vfs)->xDlSym(host_vfs(vfs), library, symbol);
}

void limited_dl_close(sqlite3_vfs* vfs, void* library) {
  host_vfs(vfs)->xDlClose(host_vfs(vfs), library);
}

int limited_randomness(sqlite3_vfs* vfs, int size, char* output) {
  return host_vfs(vfs)->xRandomness(host_vfs(vfs), size, output);
}

int limited_sleep(sqlite3_vfs* vfs, int microseconds) {
  return host_vfs(vfs)->xSleep(host_vfs(vfs), microseconds);
}

int limited_current_time(sqlite3_vfs* vfs, double* time) {
  return host_vfs(vfs)->xCurrentTime(host_vfs(vfs), time);
}

int limited_get_last_error(sqlite3_vfs* vfs, int size, char* message) {
  return host_vfs(vfs)->xGetLastError(host_vfs(vfs), size, message);
}

int limited_current_time_int64(sqlite3_vfs* vfs, sqlite3_int64* time) {
  return host_vfs(vfs)->xCurrentTimeInt64(host_vfs(vfs), time);
}

// Registers the VFS over the default one, once for the process.
void register_capacity_vfs() {
  // Static, because SQLite keeps the pointer itself after registration and does not copy the
  // structure.
  static sqlite3_vfs vfs{};
  sqlite3_vfs* host = sqlite3_vfs_find(nullptr);
  // With no default VFS nothing is registered, and opening a database under vfs_name then fails.
  if (host == nullptr) return;
  // Version 2 of sqlite3_vfs is the one that adds xCurrentTimeInt64; the system call methods of
  // version 3 are not offered.
  vfs.iVersion = 2;
  // SQLite allocates this many bytes for each file, so the sum must cover the wrapper and the
  // host's object behind it.
  vfs.szOsFile = static_cast<int>(sizeof(LimitedFile)) + host->szOsFile;
  vfs.mxPathname = host->mxPathname;
  vfs.zName = vfs_name;
  vfs.pAppData = host;
  vfs.xOpen = limited_open;
  vfs.xDelete = limited_delete;
  vfs.xAccess = limited_access;
  vfs.xFullPathname = limited_full_pathname;
  vfs.xDlOpen = limited_dl_open;
  vfs.xDlError = limited_dl_error;
  vfs.xDlSym = limited_dl_sym;
  vfs.xDlClose = limited_dl_close;
  vfs.xRandomness = limited_randomness;
  vfs.xSleep = limited_sleep;
  vfs.xCurrentTime = limited_current_time;
  vfs.xGetLastError = limited_get_last_error;
  vfs.xCurrentTimeInt64 = limited_current_time_int64;
  sqlite3_vfs_register(&vfs, 0);
}

// The characters that a URI path may hold as they are; every other byte is %-escaped.
bool is_plain_uri_character(char character) {
  // A question mark, a hash and a percent sign must stay out of this set: in a URI they begin the
  // query, the fragment and an escape.
  return (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z') ||
         (character >= '0' && character <= '9') || character == '/' || character == '.' ||
         character == '_' || character == '-' || character == '~';
}

}  // namespace

const char* capacity_vfs_name() {
  static std::once_flag registered;
  // Threads that arrive during the first call wait here until registration is finished, so none
  // gets the name too early.
  std::call_once(registered, register_capacity_vfs);
  return vfs_name;
}

// For /data/my db.sqlite and 1000000 the result is
// file:/data/my%20db.sqlite?capacity_bytes=1000000.
std::string capacity_limited_uri(const std::filesystem::path& file, std::uint64_t limit_bytes) {
  static constexpr char hex_digits[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (const char character : file.string()) {
    if (is_plain_uri_character(character)) {
      uri += character;
      continue;
    }
    // Where char is signed, a byte such as 0xC3 is negative and would give a negative index into
    // hex_digits; as unsigned it becomes %C3.
    const auto byte = static_cast<unsigned char>(character);
    uri += '%';
    uri += hex_digits[byte >> 4];
    uri += hex_digits[byte & 0x0F];
  }
  uri += "?";
  uri += limit_parameter;
  uri += "=" + std::to_string(limit_bytes);
  return uri;
}

}  // namespace dbservices
