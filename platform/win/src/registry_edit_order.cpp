#include "registry_edit_order.h"

#include "ascii.h"
#include <algorithm>
#include <new>
#include <string>

namespace winshim::registry {

std::string valueName(Root root, const Path& key, std::string_view value) {
    // Key names hold no '\', value names no NUL.
    std::string name(1, static_cast<char>('0' + static_cast<int>(root)));
    for (const std::string& part : key) {
        name += '\\';
        name += part;
    }
    name += '\0';
    name += value;
    std::transform(name.begin(), name.end(), name.begin(), lowerAscii);
    return name;
}

EditOrder::Hold::Hold(EditOrder& order) : m_hold(order.m_lock, true) {
    if (m_hold.taken() == ProcessLock::Taken::FromAnotherEdit) {
        // Its containers, copied as the parent was changing them, are left
        // as they are: they cannot be freed.
        new (&order.m_unwritten) std::multiset<std::uint64_t>();
        new (&order.m_written) std::map<std::string, std::uint64_t>();
    }
}

std::uint64_t EditOrder::begin() {
    const Hold hold(*this);
    const std::uint64_t number = ++m_last;
    m_unwritten.insert(number);
    return number;
}

void EditOrder::end(std::uint64_t number) noexcept {
    const Hold hold(*this);
    if (const auto found = m_unwritten.find(number); found != m_unwritten.end()) m_unwritten.erase(found);
    if (m_unwritten.empty()) m_written.clear();
}

std::uint64_t EditOrder::next() {
    const Hold hold(*this);
    return ++m_last;
}

bool EditOrder::superseded(const std::string& value, std::uint64_t number) {
    const Hold hold(*this);
    const auto found = m_written.find(value);
    return found != m_written.end() && found->second > number;
}

void EditOrder::reserve(const std::string& value) {
    const Hold hold(*this);
    m_written.try_emplace(value, 0);
}

void EditOrder::written(const std::string& value, std::uint64_t number) noexcept {
    const Hold hold(*this);
    if (const auto found = m_written.find(value); found != m_written.end()) {
        found->second = std::max(found->second, number);
    }
}

namespace {
// Made as the program or module is loaded, so that no thread makes it
// while another forks.
EditOrder g_editOrder;
}  // namespace

EditOrder& editOrder() { return g_editOrder; }

Unwritten::Unwritten() : m_number(editOrder().begin()) {}

Unwritten::~Unwritten() {
    if (m_counted) editOrder().end(m_number);
}

}  // namespace winshim::registry
