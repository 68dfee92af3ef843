// The order of this process's edits of values: of two sets of one value,
// the later wins, whichever handle is closed last.
#pragma once

#include "process_lock.h"
#include "registry_keys.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace winshim::registry {

// The name that stands for a value of a key in the order, whatever the case
// of its key's names and its own.
std::string valueName(Root root, const Path& key, std::string_view value);

// Each edit of a value is numbered as it is made. While an edit or a held
// change (whose edits are numbered after it began) is not yet written, the
// number of the latest edit of each value that has been written is kept,
// and an edit older than that one is left out as it is written: a held
// change's edit that is made again when it is closed, or a write that waited
// for the lock. Forgotten once nothing is left unwritten. Guarded by a lock
// of its own, which a forked child finds free: one whose parent was
// changing it as it was forked starts a new order.
class EditOrder {
public:
    // Numbers an edit or a held change that is not yet written. Throws when
    // memory runs out.
    std::uint64_t begin();
    // It is written, or dropped.
    void end(std::uint64_t number) noexcept;
    // The number of an edit made in a held change, which is not written on
    // its own.
    std::uint64_t next();
    // Whether an edit of the value later than number has been written.
    bool superseded(const std::string& value, std::uint64_t number);
    // Makes room to note that the value is written, so that written takes
    // no memory. Throws when memory runs out.
    void reserve(const std::string& value);
    void written(const std::string& value, std::uint64_t number) noexcept;

private:
    // Holds the lock; a new order when the one there may be half changed.
    class Hold {
    public:
        explicit Hold(EditOrder& order);
    private:
        ProcessLockHold m_hold;
    };

    ProcessLock m_lock;
    std::uint64_t m_last = 0;
    std::multiset<std::uint64_t> m_unwritten;
    std::map<std::string, std::uint64_t> m_written;
};

// This process's order.
EditOrder& editOrder();

// An edit or a held change not yet written, in the order while it lives.
class Unwritten {
public:
    Unwritten();  // throws when memory runs out
    ~Unwritten();
    Unwritten(Unwritten&& other) noexcept : m_number(other.m_number), m_counted(other.m_counted) {
        other.m_counted = false;
    }
    Unwritten& operator=(Unwritten&&) = delete;
    Unwritten(const Unwritten&) = delete;
    Unwritten& operator=(const Unwritten&) = delete;

    std::uint64_t number() const { return m_number; }

private:
    std::uint64_t m_number = 0;
    bool m_counted = true;
};

}  // namespace winshim::registry
