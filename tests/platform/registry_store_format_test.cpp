// The registry store's text format and its bounds: any byte in names and
// data, a damaged store refused and left alone, and the depth, keys and
// size that the reader takes and a write may leave.
#include "registry_fixture.h"
#include "registry_store_format.h"
#include "support/work_counts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace registry_tests {
namespace {

// A K line of a chain of depth keys, written in one line: the first named
// first, the ones below it "a".
std::string chainLine(const std::string& first, std::size_t depth) {
    std::string line = "K LM \"" + first + '"';
    for (std::size_t level = 1; level < depth; ++level) line += " \"a\"";
    return line;
}

// A store whose key lines name this many keys, in chains of 512, and that
// many values of the current user's root.
std::string chainsStore(std::size_t keys, std::size_t values = 0) {
    std::vector<std::string> records{"K LM"};
    for (std::size_t chain = 0; keys > 0; ++chain) {
        const std::size_t depth = std::min(keys, winshim::registry::kMaxKeyDepth);
        records.push_back(chainLine("c" + std::to_string(chain), depth));
        keys -= depth;
    }
    records.push_back("K CU");
    for (std::size_t value = 0; value < values; ++value) {
        records.push_back("V \"v" + std::to_string(value) + "\" 4 x01000000");
    }
    return storeText(records);
}

// A key path of this many names, as the registry calls take it.
std::string keyPath(std::size_t depth, const std::string& name) {
    std::string path = name;
    for (std::size_t level = 1; level < depth; ++level) path += '\\' + name;
    return path;
}

TEST_F(RegistryTest, AnyByteInNamesAndDataSurvivesTheStore) {
    const std::string odd = std::string("quote\" percent% back\\slash tab\t nl\n cr\r ") + "\x01\x7f\x80\xff" + "ü";
    const std::string keyName = "dots ... / slash %41 \"q\" \x7f\xe9";
    const std::string keyPath = std::string("Odd\\") + keyName;
    const std::string data = odd + std::string(3, '\0') + odd;
    {
        Key key;
        ASSERT_EQ(createKey(HKEY_CURRENT_USER, keyPath.c_str(), key), ERROR_SUCCESS);
        ASSERT_EQ(setValue(key.handle, odd.c_str(), REG_BINARY, data), ERROR_SUCCESS);
        ASSERT_EQ(setValue(key.handle, "", REG_SZ, std::string("default", 8)), ERROR_SUCCESS);
        ASSERT_EQ(setValue(key.handle, "empty", 0x12345678u, ""), ERROR_SUCCESS);
    }
    Key key;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, keyPath.c_str(), 0, KEY_READ, key.out()), ERROR_SUCCESS);
    const ValueRead odds = queryValue(key.handle, odd.c_str());
    EXPECT_EQ(odds.status, ERROR_SUCCESS);
    EXPECT_EQ(odds.type, REG_BINARY);
    EXPECT_EQ(odds.data, data);
    const ValueRead unnamed = queryValue(key.handle, nullptr);
    EXPECT_EQ(unnamed.data, std::string("default", 8));
    const ValueRead empty = queryValue(key.handle, "EMPTY");
    EXPECT_EQ(empty.status, ERROR_SUCCESS);
    EXPECT_EQ(empty.type, 0x12345678u);
    EXPECT_EQ(empty.data, "");
    EXPECT_EQ(storeDirectoryEntries(), (std::set<std::string>{"registry", "registry.lock"}));
}

TEST_F(RegistryTest, DamagedStoreIsReportedAndLeftAlone) {
    {
        Key key;
        ASSERT_EQ(createKey(HKEY_LOCAL_MACHINE, kDeviceKey, key), ERROR_SUCCESS);
        ASSERT_EQ(setValue(key.handle, "DLLPATH", REG_SZ, std::string("/x.so", 6)), ERROR_SUCCESS);
    }
    const std::string good = readBytes(m_store);
    const std::string withoutEnd = good.substr(0, good.rfind("E "));
    const struct {
        const char* what;
        std::string contents;
    } cases[] = {
        {"empty file", ""},
        {"not a store", "hello\n"},
        {"newer format", "tvq-registry 2\nK LM\nK CU\nE 2\n"},
        {"cut in half", good.substr(0, good.size() / 2)},
        {"end line missing", withoutEnd},
        {"count wrong", withoutEnd + "E 99\n"},
        {"no final newline", good.substr(0, good.size() - 1)},
        {"bad escape", "tvq-registry 1\nK LM \"%G1\"\nK CU\nE 2\n"},
        {"value before key", "tvq-registry 1\nV \"v\" 4 x01000000\nK LM\nK CU\nE 3\n"},
        {"odd hex", "tvq-registry 1\nK LM\nV \"v\" 4 x010\nK CU\nE 3\n"},
        {"key twice", "tvq-registry 1\nK LM\nK LM \"A\"\nK LM \"a\"\nK CU\nE 4\n"},
        {"key twice in a row", "tvq-registry 1\nK LM\nK LM \"a\"\nK LM \"a\" \"b\"\nK LM \"a\" \"b\"\nK CU\nE 5\n"},
        {"value twice", "tvq-registry 1\nK LM\nV \"Vv\" 4 x\nV \"vV\" 4 x\nK CU\nE 4\n"},
        {"zero bytes", "tvq-registry 1\nK LM" + std::string(2, '\0') + "\nK CU\nE 2\n"},
        {"key name with a backslash", "tvq-registry 1\nK LM\nK LM \"A\\B\"\nK CU\nE 3\n"},
        {"key name with an escaped backslash", "tvq-registry 1\nK LM\nK LM \"A%5cB\"\nK CU\nE 3\n"},
        {"value type beyond 32 bits", "tvq-registry 1\nK LM\nV \"v\" 4294967300 x\nK CU\nE 3\n"},
    };
    for (const auto& damaged : cases) {
        SCOPED_TRACE(damaged.what);
        writeBytes(m_store, damaged.contents);
        Key key;
        EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE", 0, KEY_READ, key.out()), ERROR_BADDB);
        EXPECT_EQ(createKey(HKEY_LOCAL_MACHINE, "New", key), ERROR_BADDB);
        EXPECT_EQ(setValue(HKEY_CURRENT_USER, "v", REG_DWORD, dword(1)), ERROR_BADDB);
        EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, kDeviceKey), ERROR_BADDB);
        EXPECT_EQ(readBytes(m_store), damaged.contents);
    }

    // A directory where the store should be.
    fs::remove(m_store);
    fs::create_directory(m_store);
    Key key;
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE", 0, KEY_READ, key.out()), ERROR_BADDB);
    EXPECT_NE(createKey(HKEY_LOCAL_MACHINE, "New", key), ERROR_SUCCESS);
}

// A key path deeper than a store may hold is refused, by the reader in one
// line (at the cost of a path that fits) and by the calls that take a path.
TEST_F(RegistryTest, KeysDeeperThanAStoreMayHoldAreRefused) {
    const std::string tooDeep = m_store.string() + ": deeper than a registry store may be (512 levels of keys)";
    std::uint64_t deepest = 0;  // the comparisons of reading the deepest path that fits
    const struct {
        std::size_t depth;
        std::string problem;
    } cases[] = {{512, ""}, {513, tooDeep}, {1'000'000, tooDeep}};
    fs::create_directories(m_store.parent_path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.depth);
        writeBytes(m_store, storeText({"K LM", keyLine(c.depth, "a"), "K CU"}));
        Key key;
        const std::uint64_t before = winshim::registryNameComparisons();
        EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "a", 0, KEY_READ, key.out()),
                  c.problem.empty() ? ERROR_SUCCESS : ERROR_BADDB);
        const std::uint64_t comparisons = winshim::registryNameComparisons() - before;
        if (c.problem.empty()) deepest = comparisons;
        EXPECT_LE(comparisons, deepest);
        EXPECT_EQ(winshim::registryReadProblem(), c.problem);
    }

    fs::remove(m_store);
    Key fits;
    EXPECT_EQ(createKey(HKEY_CURRENT_USER, keyPath(512, "b").c_str(), fits), ERROR_SUCCESS);
    const std::string before = readBytes(m_store);
    Key deeper;
    EXPECT_EQ(createKey(HKEY_CURRENT_USER, keyPath(513, "b").c_str(), deeper), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, keyPath(513, "b").c_str(), 0, KEY_READ, deeper.out()),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(readBytes(m_store), before);
}

// No write leaves a store that the reader refuses: one that would grow past
// the bound (a store at the bound that gains a value, keys written compactly
// that the writer writes with their whole paths) is refused with its cause,
// the store as it was. A write that changes nothing still fits.
TEST_F(RegistryTest, AWriteThatWouldMakeAStoreTheReaderRefusesIsRefused) {
    const std::string tooLarge = m_store.string() + ": the write would make it larger than a registry store may be (16 MiB)";
    // A store at the bound as the writer writes it: one value of hex digits.
    const std::string head = "tvq-registry 1\nK LM\nV \"ab\" 3 x";
    const std::string tail = "\nK CU\nE 3\n";
    const std::size_t digits = winshim::registry::kMaxStoreSize - head.size() - tail.size();
    ASSERT_EQ(digits % 2, 0u) << "hex digits come in pairs";
    const std::string atTheBound = head + std::string(digits, '0') + tail;
    // Chains of keys of the longest names, each written in one line: with
    // their whole paths, as the writer writes every key, 1 GB.
    std::vector<std::string> chains{"K LM"};
    for (int chain = 0; chain < 32; ++chain) {
        const std::string name = std::string(253, 'n') + static_cast<char>('0' + chain / 10) + static_cast<char>('0' + chain % 10);
        chains.push_back(keyLine(512, name));
    }
    chains.push_back("K CU");
    const struct {
        const char* what;
        std::string store;
        std::string problem;  // of a write that changes nothing
    } cases[] = {
        {"a store at the bound", atTheBound, ""},
        {"32 chains of 512 keys, each in one line", storeText(chains), tooLarge},
    };
    fs::create_directories(m_store.parent_path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(m_store, c.store);
        EXPECT_EQ(queryValue(HKEY_LOCAL_MACHINE, "none").status, ERROR_FILE_NOT_FOUND) << "it reads";
        EXPECT_EQ(winshim::registryWriteProblem(), c.problem);
        EXPECT_EQ(setValue(HKEY_LOCAL_MACHINE, "new", REG_DWORD, dword(1)), ERROR_DISK_FULL);
        // A key made is written when its handle is closed, which answers so.
        Key key;
        ASSERT_EQ(createKey(HKEY_CURRENT_USER, "New", key), ERROR_SUCCESS);
        EXPECT_EQ(RegCloseKey(std::exchange(key.handle, nullptr)), ERROR_DISK_FULL);
        EXPECT_TRUE(readBytes(m_store) == c.store) << "the store changed";
        EXPECT_EQ(storeDirectoryEntries(), (std::set<std::string>{"registry", "registry.lock"}));
    }
}

// A store makes no more keys than its bound, the keys that its key lines
// name on their paths counted: one past it is refused in one line, in a few
// hundred MB as a store at the bound is read (about 550 MiB here, with the
// sanitizer's own), however many more keys its lines name (8,000 chains 512
// deep: 4 million keys in 16.4 MB).
TEST_F(RegistryTest, AStoreMakesNoMoreKeysThanItsBound) {
    using winshim::registry::kMaxEntries;
    const std::string tooMany = m_store.string() + ": more keys and values than a registry store may hold (2000000)";
    std::vector<std::string> chains{"K LM"};
    for (int chain = 0; chain < 8000; ++chain) chains.push_back(chainLine("c" + std::to_string(chain), 512));
    chains.push_back("K CU");
    const struct {
        const char* what;
        std::string store;
        std::string problem;
    } cases[] = {
        {"2,000,000 keys, most of them named on paths", chainsStore(kMaxEntries), ""},
        {"one key more", chainsStore(kMaxEntries + 1), tooMany},
        {"1,999,999 keys and two values", chainsStore(kMaxEntries - 1, 2), tooMany},
        {"8,000 chains 512 deep", storeText(chains), tooMany},
    };
    ASSERT_LE(cases[2].store.size(), winshim::registry::kMaxStoreSize);
    fs::create_directories(m_store.parent_path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(m_store, c.store);
        const std::uint64_t before = test_support::bytesTouched();
        EXPECT_EQ(winshim::registryReadProblem(), c.problem);
        const std::uint64_t touched = test_support::bytesTouched() - before;
        std::cout << c.what << ": " << (touched >> 20) << " MiB touched" << std::endl;
        EXPECT_LE(touched, std::uint64_t{768} << 20);
    }
}

// A write is checked against every rule of the reader before it replaces the
// store, on trees built directly: its depth (no call reaches past it: the
// calls refuse a deeper path), its keys and its size. Past the keys through
// a call, the store stays as it was.
TEST_F(RegistryTest, AWriteIsCheckedAgainstEveryRuleOfTheReader) {
    using winshim::registry::kMaxEntries;
    using winshim::registry::Store;
    const auto chain = [](std::size_t depth) {
        Store store;
        winshim::registry::Key* key = &store.roots[0];
        for (std::size_t level = 0; level < depth; ++level) key = &key->addSubkey("k");
        return store;
    };
    const auto data = [](std::size_t bytes) {
        Store store;
        store.roots[1].setValue("v", REG_BINARY, std::string(bytes, 'x'));
        return store;
    };
    const struct {
        const char* what;
        std::function<Store()> tree;
        LONG code;
        std::string problem;
    } cases[] = {
        {"512 levels", [&] { return chain(512); }, ERROR_SUCCESS, ""},
        {"513 levels", [&] { return chain(513); }, ERROR_BADDB,
         "the write would make it deeper than a registry store may be (512 levels of keys)"},
        {"2,000,001 keys, which no text of 16 MiB holds", [&] { return twoLevels(kMaxEntries + 1); },
         ERROR_DISK_FULL, "the write would make it larger than a registry store may be (16 MiB)"},
        {"8 MiB of data, 16 MiB of text", [&] { return data(std::size_t{8} << 20); }, ERROR_DISK_FULL,
         "the write would make it larger than a registry store may be (16 MiB)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text;
        std::string problem;
        EXPECT_EQ(winshim::registry::fileText(c.tree(), text, &problem), c.code);
        EXPECT_EQ(problem, c.problem);
        Store readBack;
        if (c.code == ERROR_SUCCESS) {
            EXPECT_EQ(winshim::registry::parse(text, readBack), ERROR_SUCCESS);
        }
    }

    // Keys at the bound, named on the paths of a few lines, which the writer
    // would write each on a line of its own.
    const std::string atTheBound = chainsStore(kMaxEntries);
    fs::create_directories(m_store.parent_path());
    writeBytes(m_store, atTheBound);
    Key key;
    ASSERT_EQ(createKey(HKEY_LOCAL_MACHINE, "New", key), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(std::exchange(key.handle, nullptr)), ERROR_DISK_FULL);
    EXPECT_TRUE(readBytes(m_store) == atTheBound) << "the store changed";
}

}  // namespace
}  // namespace registry_tests
