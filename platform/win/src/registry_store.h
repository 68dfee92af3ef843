// The registry store: one file that holds the key tree, read whole, and
// changed one change at a time.
#pragma once

#include "registry_keys.h"
#include "registry_store_format.h"
#include "registry_store_lock.h"

#include "posix/file_descriptor.h"
#include "win/windows.h"

#include <sys/types.h>

#include <functional>
#include <string>

namespace winshim::registry {

// The failure a registry call met, handed to the program's collector
// (win/registry_store_access.h) once the call holds no lock of the
// stand-ins: a collector may call the registry itself. A call ends at its
// first failure, so one is kept.
class Reports {
public:
    Reports() = default;
    Reports(const Reports&) = delete;
    Reports& operator=(const Reports&) = delete;

    // Notes a failure with its cause; one without a cause is the
    // collector's only as ERROR_KEY_DELETED or ERROR_KEY_HAS_CHILDREN.
    void add(LONG code, std::string&& cause) noexcept;
    // Hands what was noted to the collector, once.
    void deliver() noexcept;

private:
    LONG m_code = ERROR_SUCCESS;
    std::string m_cause;
};

// The current store; a store file that does not exist yet is an empty store.
LONG readStore(Store& store, Reports& reports);

// Why the store cannot be read now: the cause with the file it concerns
// ("/x/registry: is a directory", "/x/registry: an empty file, not a
// registry store"), or an empty text when it can (or when no file is to
// blame: no store path at all).
std::string readProblem();

// One change of the store: the writers' lock taken, the store read under it
// and edited in memory, then written in one write (the store file replaced
// atomically, unless the new store is one that the reader would refuse) and
// the lock let go. A change that is dropped writes nothing. Failures are
// noted for the program's collector.
class StoreChange {
public:
    StoreChange() = default;
    StoreChange(const StoreChange&) = delete;
    StoreChange& operator=(const StoreChange&) = delete;
    ~StoreChange() = default;  // drops what is not committed

    // Takes the lock, waiting as long as wait has left (kLockWait without
    // one), and reads the store; the store's folder is judged, made where it
    // is missing, and judged again.
    LONG open(LockWait* wait, Reports& reports);
    Store& store() { return m_store; }
    // Marks the store as edited.
    void edited() { m_edited = true; }
    // Writes the store when it was edited, calls written (when given) once
    // it is, and lets the lock go: the write's failure, or ERROR_SUCCESS.
    LONG commit(Reports& reports, const std::function<void()>* written = nullptr);

private:
    friend std::string writeProblem();
    // A trial does not wait for the lock, and its write stops before the
    // rename.
    LONG begin(LockWait* wait, bool trial, std::string& cause);
    LONG write(bool trial, std::string& cause);

    std::string m_path;
    WritersLock m_lock;
    mode_t m_mode = 0600;
    Store m_store;
    bool m_edited = false;
};

// One change that change edits: its answer, or the first failure on the
// way; written, when given, is called once it is written (or changed
// nothing), before the lock is let go.
using Change = std::function<LONG(Store& store, bool& changed)>;
LONG updateStore(const Change& change, LockWait* wait, Reports& reports,
                 const std::function<void()>* written = nullptr);

// Hands a failure to the program's collector (win/registry_store_access.h),
// when the program has one, at once: only with no lock of the stand-ins
// held. The cause given as a text takes no memory.
void report(LONG code, const char* cause) noexcept;

// The cause of a failure for want of memory, in the words of every message.
constexpr const char* kOutOfMemory = "out of memory";

// Goes through a write that changes nothing, stopping before it would
// replace the store: the system's cause of the first step that fails, with
// the file it concerns, or an empty text when a write would succeed now.
std::string writeProblem();

}  // namespace winshim::registry
