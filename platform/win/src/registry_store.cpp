/*
 * Ties the path, lock, file and format code together into whole reads and whole changes of the
 * store. A read finds the path and loads the file without the writers' lock, since a rename swaps
 * the file in whole. A change runs open, edits through store(), edited, then commit, and
 * updateStore does this around a callback. Failures gather in a Reports, and the collector hears
 * of them only when deliver is called.
 */
#include "registry_store.h"

#include "registry_store_file.h"
#include "registry_store_lock.h"
#include "registry_store_path.h"

#include "win/registry_store_access.h"

#include <chrono>
#include <string>
#include <utility>

#include <dlfcn.h>

namespace winshim::registry {

void report(LONG code, const char* cause) noexcept {
    // Looked up by name at each call, so a program that defines no collector still links, and the
    // failure is then dropped here.
    if (const auto collector = reinterpret_cast<decltype(&winshim_registry_failure_v1)>(
            ::dlsym(RTLD_DEFAULT, "winshim_registry_failure_v1"))) {
        collector(code, cause);
    }
}

namespace {

LONG readStore(Store& store, std::string& cause) {
    std::string path;
    if (const LONG result = trustedStorePath(path, cause); result != ERROR_SUCCESS) return result;
    return loadStore(path, store, cause);
}

}  // namespace

void Reports::add(LONG code, std::string&& cause) noexcept {
    if (code == ERROR_SUCCESS || m_code != ERROR_SUCCESS) return;
    m_code = code;
    m_cause = std::move(cause);
}

void Reports::deliver() noexcept {
    // Taken out before the collector runs, so a second deliver finds ERROR_SUCCESS and reports
    // nothing.
    const LONG code = std::exchange(m_code, ERROR_SUCCESS);
    if (code == ERROR_SUCCESS) return;
    if (m_cause.empty() && code != ERROR_KEY_DELETED && code != ERROR_KEY_HAS_CHILDREN) return;
    report(code, m_cause.c_str());
}

LONG readStore(Store& store, Reports& reports) {
    std::string cause;
    const LONG result = readStore(store, cause);
    if (!cause.empty()) reports.add(result, std::move(cause));
    return result;
}

std::string readProblem() {
    Store store;
    std::string cause;
    readStore(store, cause);
    return cause;
}

LONG StoreChange::begin(LockWait* wait, bool trial, std::string& cause) {
    if (const LONG result = trustedStorePath(m_path, cause); result != ERROR_SUCCESS) return result;
    if (const LONG result = makeFolder(m_path, cause); result != ERROR_SUCCESS) return result;
    if (const LONG result = checkFolder(m_path, cause, true); result != ERROR_SUCCESS) return result;
    // A trial gives up at once if another writer has the lock; otherwise the caller's remaining
    // time counts, or kLockWait without one.
    const std::chrono::milliseconds waitFor = trial ? std::chrono::milliseconds(0) : wait ? wait->left() : kLockWait;
    if (const LONG result = m_lock.take(m_path, waitFor, wait, cause); result != ERROR_SUCCESS) return result;
    // Judged again under the lock: the file may have been put there since.
    if (const LONG result = checkStoreFile(m_path, cause); result != ERROR_SUCCESS) return result;
    if (const LONG result = checkReplaceable(m_path, m_mode, cause); result != ERROR_SUCCESS) return result;
    return loadStore(m_path, m_store, cause);
}

LONG StoreChange::open(LockWait* wait, Reports& reports) {
    std::string cause;
    const LONG result = begin(wait, false, cause);
    if (!cause.empty()) reports.add(result, std::move(cause));
    return result;
}

LONG StoreChange::write(bool trial, std::string& cause) {
    // Judged again because the file may have changed during the edit: the rename would replace one
    // marked read-only since. This also refreshes m_mode.
    if (const LONG result = checkReplaceable(m_path, m_mode, cause); result != ERROR_SUCCESS) return result;
    std::string text;
    std::string problem;
    // Empties m_store and parses the new text back, so a store the reader would refuse fails
    // before the old file is touched.
    if (const LONG result = fileText(std::move(m_store), text, &problem); result != ERROR_SUCCESS) {
        cause = m_path + ": " + problem;
        return result;
    }
    // Needs the lock: another writer's unfinished temporary file would match the same name
    // pattern.
    removeLeftovers(m_path);
    return replaceFile(m_path, text, m_mode, trial, cause);
}

LONG StoreChange::commit(Reports& reports, const std::function<void()>* written) {
    std::string cause;
    LONG result = ERROR_SUCCESS;
    // A child forked while its parent made this change holds no lock to write it.
    if (m_edited) result = m_lock.held() ? write(false, cause) : ERROR_LOCK_VIOLATION;
    if (!cause.empty()) reports.add(result, std::move(cause));
    if (result == ERROR_SUCCESS && written && *written) (*written)();
    // Dropped after a failure too, so a failed commit cannot be retried without opening and
    // editing again.
    m_store = Store{};
    m_lock.release();
    m_edited = false;
    return result;
}

LONG updateStore(const Change& change, LockWait* wait, Reports& reports, const std::function<void()>* written) {
    StoreChange open;
    if (const LONG result = open.open(wait, reports); result != ERROR_SUCCESS) return result;
    bool changed = false;
    if (const LONG result = change(open.store(), changed); result != ERROR_SUCCESS) {
        // Without a cause, deliver passes on only ERROR_KEY_DELETED and ERROR_KEY_HAS_CHILDREN;
        // other codes just reach the caller.
        reports.add(result, {});
        return result;
    }
    if (changed) open.edited();
    return open.commit(reports, written);
}

std::string writeProblem() {
    StoreChange trial;
    std::string cause;
    LONG result = trial.begin(nullptr, true, cause);
    if (result == ERROR_SUCCESS) result = trial.write(true, cause);
    if (result == ERROR_SUCCESS) return {};
    // A failure that left no cause still gives a text: result 5 becomes "error 5".
    return cause.empty() ? "error " + std::to_string(result) : cause;
}
}  // namespace winshim::registry
