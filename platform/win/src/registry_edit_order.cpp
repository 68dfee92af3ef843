#include "registry_edit_order.h"

#include "ascii.h"
#include "registry_store_lock.h"

#include <algorithm>
#include <mutex>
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

std::uint64_t EditOrder::begin() {
    const std::uint64_t number = ++m_last;
    m_unwritten.insert(number);
    return number;
}

void EditOrder::end(std::uint64_t number) noexcept {
    if (const auto found = m_unwritten.find(number); found != m_unwritten.end()) m_unwritten.erase(found);
    if (m_unwritten.empty()) m_written.clear();
}

std::uint64_t EditOrder::next() { return ++m_last; }

bool EditOrder::superseded(const std::string& value, std::uint64_t number) const {
    const auto found = m_written.find(value);
    return found != m_written.end() && found->second > number;
}

void EditOrder::reserve(const std::string& value) { m_written.try_emplace(value, 0); }

void EditOrder::written(const std::string& value, std::uint64_t number) noexcept {
    if (const auto found = m_written.find(value); found != m_written.end()) {
        found->second = std::max(found->second, number);
    }
}

EditOrder& editOrder() {
    static EditOrder order;
    return order;
}

Unwritten::Unwritten() {
    const std::lock_guard state(processState());
    m_number = editOrder().begin();
}

Unwritten::~Unwritten() {
    if (!m_counted) return;
    const std::lock_guard state(processState());
    editOrder().end(m_number);
}

}  // namespace winshim::registry
