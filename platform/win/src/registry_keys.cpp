#include "registry_keys.h"

#include "ascii.h"
#include "registry_seams.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>

namespace winshim::registry {

bool NameOrder::operator()(std::string_view a, std::string_view b) const {
    seams::countNameComparison();
    // Byte by byte, where bytes that are equal as they are need no folding.
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (a[i] == b[i]) continue;
        const auto x = static_cast<unsigned char>(lowerAscii(a[i]));
        const auto y = static_cast<unsigned char>(lowerAscii(b[i]));
        if (x != y) return x < y;
    }
    return a.size() < b.size();
}

namespace {

// The most names a list holds without an index: a search reads them all.
constexpr std::size_t kUnindexed = 7;

const std::string& nameOf(const Value& value) { return value.name; }
const std::string& nameOf(const Key& key) { return key.name(); }

bool sameName(std::string_view a, std::string_view b) {
    seams::countNameComparison();
    return equalIgnoringAsciiCase(a, b);
}

// Where a name goes in an index: at the end when it orders after every name
// there (a list written in order costs one comparison a name), else at its
// lower bound; found tells whether the index holds it already.
template <typename Index>
typename Index::iterator placeOf(Index& index, std::string_view name, bool& found) {
    found = false;
    if (index.empty() || NameOrder{}(index.rbegin()->first, name)) return index.end();
    const auto place = index.lower_bound(name);
    found = !NameOrder{}(name, place->first);
    return place;
}

}  // namespace

template <typename Entry>
Entry* NamedList<Entry>::find(std::string_view name) {
    if (m_index) {
        const auto found = m_index->find(name);
        return found == m_index->end() ? nullptr : &m_entries[found->second];
    }
    for (Entry& entry : m_entries) {
        if (sameName(nameOf(entry), name)) return &entry;
    }
    return nullptr;
}

template <typename Entry>
template <typename... Args>
Entry& NamedList<Entry>::findOrAdd(std::string_view name, bool& added, Args&&... args) {
    added = false;
    bool found = false;
    typename Index::iterator place;
    if (m_index) {
        place = placeOf(*m_index, name, found);
        if (found) return m_entries[place->second];
    } else if (Entry* entry = find(name)) {
        return *entry;
    }
    m_entries.emplace_back(std::forward<Args>(args)...);
    try {
        if (m_index) {
            m_index->emplace_hint(place, nameOf(m_entries.back()), m_entries.size() - 1);
        } else if (m_entries.size() > kUnindexed) {
            auto index = std::make_unique<Index>();
            for (std::size_t at = 0; at < m_entries.size(); ++at) index->emplace(nameOf(m_entries[at]), at);
            m_index = std::move(index);
        }
    } catch (...) {
        m_entries.pop_back();
        throw;
    }
    added = true;
    return m_entries.back();
}

template <typename Entry>
bool NamedList<Entry>::remove(std::string_view name) {
    const Entry* entry = find(name);
    if (!entry) return false;
    const auto place = static_cast<std::size_t>(entry - m_entries.data());
    if (m_index) {
        m_index->erase(m_index->find(name));
        for (auto& [other, at] : *m_index) {
            if (at > place) --at;
        }
    }
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(place));
    return true;
}

template <typename Entry>
std::vector<Entry> NamedList<Entry>::take() {
    m_index.reset();
    return std::exchange(m_entries, {});
}

template class NamedList<Value>;
template class NamedList<Key>;

Key::~Key() {
    // Each key below gives up its subkeys before it is freed, so no
    // destructor goes deeper than this one. The keys still to free are a
    // list; a key taken from its end that has subkeys frees them first: the
    // rest of its list, if any, it carries in place of its subkeys, and it
    // takes the place of the first of them, so that it is freed after them
    // and its list is taken up then. Keys only move within the room their
    // lists have, so nothing is allocated.
    if (m_subkeys.entries().empty()) return;
    std::vector<Key> list = m_subkeys.take();
    Key key;
    while (!list.empty()) {
        key = std::move(list.back());
        list.pop_back();
        for (std::vector<Key> below = key.m_subkeys.take(); !below.empty(); below = key.m_subkeys.take()) {
            if (list.empty()) {
                list = std::move(below);
                break;
            }
            key.m_subkeys.hold(std::move(list));
            std::swap(key, below.front());
            list = std::move(below);
        }
    }
}

Key& Key::subkeyOrAdd(std::string_view keyName, bool& added) {
    return m_subkeys.findOrAdd(keyName, added, keyName);
}

Key& Key::addSubkey(std::string keyName) {
    bool added = false;
    return subkeyOrAdd(keyName, added);
}

void Key::setValue(std::string_view valueName, DWORD type, std::string data) {
    bool added = false;
    Value& value = m_values.findOrAdd(valueName, added, std::string(valueName));
    value.type = type;
    value.data = std::move(data);
}

bool Key::addValue(Value value) {
    bool added = false;
    m_values.findOrAdd(value.name, added, std::move(value));
    return added;
}

Key* Store::find(Root root, const Path& path) {
    Key* key = &roots[static_cast<int>(root)];
    for (const std::string& name : path) {
        key = key->subkey(name);
        if (!key) return nullptr;
    }
    return key;
}

const Key* Store::find(Root root, const Path& path) const {
    return const_cast<Store*>(this)->find(root, path);
}

}  // namespace winshim::registry
