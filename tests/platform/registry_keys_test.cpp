// The registry's key tree: names found in either case, added once and
// removed, through an index in a wide store; each key line read where its
// path leads; a chain of any depth freed.
#include "registry_fixture.h"
#include "registry_store_format.h"

#include <gtest/gtest.h>

#include <bit>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <pthread.h>

namespace registry_tests {
namespace {

// A key tree of any depth is freed without recursion: here on a thread of a
// small stack, which a recursive free of the chain would overflow.
TEST(RegistryKeyTree, AChainOfAnyDepthIsFreedWithoutRecursion) {
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, std::size_t{1} << 20), 0);
    pthread_t thread;
    const auto body = [](void*) -> void* {
        winshim::registry::Key root;
        winshim::registry::Key* key = &root;
        for (int level = 0; level < 100'000; ++level) key = &key->addSubkey("k");
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attributes, body, nullptr), 0);
    EXPECT_EQ(pthread_join(thread, nullptr), 0);
    pthread_attr_destroy(&attributes);
}

// Values and subkeys are found by name in either case and added once, and
// removing one keeps the others in their order, each found by its name: in
// short lists, searched name by name, and in longer ones, searched through
// their index, on either side of the length at which a list gets one.
TEST(RegistryKeyTree, NamesAreFoundAddedOnceAndRemovedInListsOfEveryLength) {
    const auto upper = [](std::string name) {
        for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return name;
    };
    for (const std::size_t length : {1, 3, 7, 8, 9, 30}) {
        SCOPED_TRACE("length " + std::to_string(length));
        // Written out of their order, each after a name that orders after it now and then.
        std::vector<std::string> names;
        for (std::size_t i = 0; i < length; ++i) names.push_back("n" + std::to_string((i * 11 + 5) % length));
        winshim::registry::Key key;
        for (const std::string& name : names) {
            bool added = false;
            key.subkeyOrAdd(name, added);
            EXPECT_TRUE(added) << name;
            key.setValue(name, REG_SZ, name);
        }
        for (const std::string& name : names) {
            bool added = true;
            EXPECT_EQ(key.subkeyOrAdd(upper(name), added).name(), name);
            EXPECT_FALSE(added) << name;
            EXPECT_FALSE(key.addValue({upper(name), REG_SZ, "again"})) << name;
        }
        key.setValue(upper(names.back()), REG_DWORD, "last");
        std::vector<std::string> left = names;
        for (const std::size_t place : {length / 2, std::size_t{0}}) {
            if (place >= left.size()) continue;
            EXPECT_TRUE(key.removeValue(upper(left[place]))) << left[place];
            EXPECT_TRUE(key.removeSubkey(upper(left[place]))) << left[place];
            EXPECT_FALSE(key.removeValue(left[place])) << left[place];
            EXPECT_FALSE(key.removeSubkey(left[place])) << left[place];
            EXPECT_EQ(key.value(left[place]), nullptr);
            EXPECT_EQ(key.subkey(left[place]), nullptr);
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(place));
        }
        ASSERT_EQ(key.values().size(), left.size());
        ASSERT_EQ(key.subkeys().size(), left.size());
        for (std::size_t i = 0; i < left.size(); ++i) {
            EXPECT_EQ(key.values()[i].name, left[i]);
            EXPECT_EQ(key.subkeys()[i].name(), left[i]);
            const winshim::registry::Value* value = key.value(upper(left[i]));
            ASSERT_NE(value, nullptr) << left[i];
            EXPECT_EQ(value->data, left[i] == names.back() ? "last" : left[i]);
            ASSERT_NE(key.subkey(upper(left[i])), nullptr) << left[i];
            EXPECT_EQ(key.subkey(upper(left[i]))->name(), left[i]);
        }
    }
}

// Each key line makes its key where its whole path leads, whatever root and
// path the line before named: a key of the same name elsewhere, a name
// written in another case, the other root.
TEST(RegistryKeyTree, EachKeyLineIsReadWhereItsPathLeads) {
    using winshim::registry::Root;
    winshim::registry::Store store;
    ASSERT_EQ(winshim::registry::parse(storeText({"K LM", "K CU", R"(K LM "a")", R"(K LM "a" "b")", R"(K LM "c")",
                                                  R"(K LM "a" "b" "c")", R"(K LM "A" "x")", R"(K CU "a")",
                                                  R"(K CU "a" "b")", R"(V "v" 4 x01000000)"}),
                                       store),
              ERROR_SUCCESS);
    const auto subkeys = [&](Root root, const winshim::registry::Path& path) {
        std::vector<std::string> names;
        if (const winshim::registry::Key* key = store.find(root, path)) {
            for (const auto& subkey : key->subkeys()) names.push_back(subkey.name());
        } else {
            names.push_back("(no key)");
        }
        return names;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(subkeys(Root::LocalMachine, {}), (Names{"a", "c"}));
    EXPECT_EQ(subkeys(Root::LocalMachine, {"a"}), (Names{"b", "x"}));
    EXPECT_EQ(subkeys(Root::LocalMachine, {"a", "b"}), Names{"c"});
    EXPECT_EQ(subkeys(Root::LocalMachine, {"c"}), Names{});
    EXPECT_EQ(subkeys(Root::CurrentUser, {"a"}), Names{"b"});
    ASSERT_NE(store.find(Root::CurrentUser, {"a", "b"}), nullptr);
    EXPECT_NE(store.find(Root::CurrentUser, {"a", "b"})->value("v"), nullptr);
    EXPECT_TRUE(store.find(Root::LocalMachine, {"a", "b"})->values().empty());
}

// A store of any width is read with a look-up in an index of names for each
// key and value: comparisons that grow with the names' logarithm, not with
// their number. The index compares as the registry does, without regard to
// case.
TEST_F(RegistryTest, AWideStoreIsReadInLogarithmicWorkPerName) {
    constexpr std::size_t kNames = 100'000;
    const struct {
        const char* what;
        std::string (*record)(std::size_t index);
        std::function<LONG()> lookUp;  // the last name, in capitals
    } shapes[] = {
        {"sibling keys", [](std::size_t index) { return "K LM \"k" + std::to_string(index) + '"'; },
         [] {
             Key key;
             return RegOpenKeyExA(HKEY_LOCAL_MACHINE, ("K" + std::to_string(kNames - 1)).c_str(), 0, KEY_READ,
                                  key.out());
         }},
        {"values of one key", [](std::size_t index) { return "V \"v" + std::to_string(index) + "\" 4 x01000000"; },
         [] {
             return RegQueryValueExA(HKEY_LOCAL_MACHINE, ("V" + std::to_string(kNames - 1)).c_str(), nullptr, nullptr,
                                     nullptr, nullptr);
         }},
    };
    fs::create_directories(m_store.parent_path());
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.what);
        std::vector<std::string> records{"K LM"};
        for (std::size_t index = 0; index < kNames; ++index) records.push_back(shape.record(index));
        records.push_back("K CU");
        writeBytes(m_store, storeText(records));

        const std::uint64_t before = winshim::registryNameComparisons();
        EXPECT_EQ(shape.lookUp(), ERROR_SUCCESS);
        // The store is read once, each name looked up and entered: two walks
        // down a balanced tree of at most kNames names, each at most twice
        // their logarithm deep (a search one by one takes kNames / 2 a name).
        EXPECT_LE(winshim::registryNameComparisons() - before, kNames * (4 * std::bit_width(kNames) + 2));
    }
}

}  // namespace
}  // namespace registry_tests
