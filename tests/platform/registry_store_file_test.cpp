// The registry store's file, read whole and replaced: a write stopped
// before the rename, a store that cannot be written, a link, the mode
// kept, temporary files removed, and a file-size limit taken as a full
// disk without touching the host's signal handling.
#include "engine/allocation_probe.h"
#include "registry_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

namespace registry_tests {
namespace {

TEST_F(RegistryTest, WriteStoppedBeforeTheRenameLeavesThePreviousStore) {
    {
        Key key;
        ASSERT_EQ(createKey(HKEY_LOCAL_MACHINE, "Crash", key), ERROR_SUCCESS);
        ASSERT_EQ(setValue(key.handle, "v", REG_SZ, std::string("old", 4)), ERROR_SUCCESS);
    }
    const std::string before = readBytes(m_store);

    // The child dies with the new store written and synced but not in place.
    const int crashed = inChild([] {
        winshim::setRegistryWriteHook([](const char*) { _exit(42); });
        Key key;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Crash", 0, KEY_WRITE, key.out()) != ERROR_SUCCESS) return 1;
        setValue(key.handle, "v", REG_SZ, std::string("new", 4));
        return 2;
    });
    ASSERT_EQ(crashed, 42);
    EXPECT_EQ(readBytes(m_store), before);
    EXPECT_EQ(storeDirectoryEntries().size(), 3u) << "the stopped write's temporary file stays behind";

    Key key;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Crash", 0, KEY_ALL_ACCESS, key.out()), ERROR_SUCCESS);
    EXPECT_EQ(queryValue(key.handle, "v").data, std::string("old", 4));
    ASSERT_EQ(setValue(key.handle, "v", REG_SZ, std::string("newer", 6)), ERROR_SUCCESS);
    EXPECT_EQ(queryValue(key.handle, "v").data, std::string("newer", 6));
    EXPECT_EQ(storeDirectoryEntries(), (std::set<std::string>{"registry", "registry.lock"}));
}

TEST_F(RegistryTest, ReadableButUnwritableStoreOpensAndRefusesWrites) {
    // Both ways hold also for root.
    const struct {
        const char* what;
        std::function<void(const fs::path& store)> arrange;
        std::function<void(const fs::path& store)> undo;
        std::string problem;  // after the store's path
    } cases[] = {
        {"writers cannot take their lock",
         [](const fs::path& store) {
             fs::remove(store.string() + ".lock");
             fs::create_directory(store.string() + ".lock");
         },
         [](const fs::path& store) { fs::remove(store.string() + ".lock"); }, ".lock: is a directory"},
        {"store file marked read-only",
         [](const fs::path& store) { fs::permissions(store, fs::perms::owner_read | fs::perms::group_read); },
         [](const fs::path& store) { fs::permissions(store, fs::perms::owner_read | fs::perms::owner_write); },
         ": marked read-only"},
    };
    {
        Key key;
        ASSERT_EQ(createKey(HKEY_LOCAL_MACHINE, kDeviceKey, key), ERROR_SUCCESS);
        ASSERT_EQ(setValue(key.handle, "v", REG_DWORD, dword(1)), ERROR_SUCCESS);
    }
    const std::string before = readBytes(m_store);
    EXPECT_EQ(winshim::registryWriteProblem(), "");
    const std::set<std::string> entries = storeDirectoryEntries();
    for (const auto& unwritable : cases) {
        SCOPED_TRACE(unwritable.what);
        const fs::perms mode = fs::status(m_store).permissions();
        unwritable.arrange(m_store);
        const fs::perms arranged = fs::status(m_store).permissions();

        Key key;
        ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kDeviceKey, 0, KEY_WRITE | KEY_READ, key.out()), ERROR_SUCCESS);
        EXPECT_EQ(queryValue(key.handle, "v").data, dword(1));
        EXPECT_NE(setValue(key.handle, "v", REG_DWORD, dword(2)), ERROR_SUCCESS);
        EXPECT_NE(makeKey(key.handle, "Child"), ERROR_SUCCESS);
        Key parent;
        ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kParentKey, 0, KEY_WRITE, parent.out()), ERROR_SUCCESS);
        EXPECT_NE(RegDeleteKeyA(parent.handle, kDeviceName), ERROR_SUCCESS);
        EXPECT_EQ(readBytes(m_store), before);
        EXPECT_EQ(fs::status(m_store).permissions(), arranged) << "the store's mode is kept";
        EXPECT_EQ(winshim::registryWriteProblem(), m_store.string() + unwritable.problem);

        unwritable.undo(m_store);
        EXPECT_EQ(fs::status(m_store).permissions(), mode);
        // Finding the cause wrote nothing and left nothing behind.
        EXPECT_EQ(winshim::registryWriteProblem(), "");
        EXPECT_EQ(readBytes(m_store), before);
        EXPECT_EQ(storeDirectoryEntries(), entries);
    }
}

// A store that is a symbolic link is read where it leads, but not written:
// the write would replace the link with a file of its own. A link that leads
// nowhere likewise. A store that is written keeps its mode.
TEST_F(RegistryTest, AStoreThatIsALinkIsNotReplacedAndAStoreKeepsItsMode) {
    {
        Key key;
        ASSERT_EQ(createKey(HKEY_LOCAL_MACHINE, "Key", key), ERROR_SUCCESS);
    }
    const fs::path target = m_directory / "target";
    fs::rename(m_store, target);
    const std::string stored = readBytes(target);
    const std::string isALink =
        m_store.string() + ": is a symbolic link, which a write would replace instead of writing where it leads";
    const struct {
        const char* what;
        fs::path leadsTo;
        bool keyFound;
    } links[] = {
        {"a link to a store", target, true},
        {"a link that leads nowhere", m_directory / "missing", false},
    };
    for (const auto& link : links) {
        SCOPED_TRACE(link.what);
        fs::create_symlink(link.leadsTo, m_store);
        Key key;
        EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Key", 0, KEY_READ, key.out()),
                  link.keyFound ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND);
        EXPECT_EQ(setValue(HKEY_LOCAL_MACHINE, "v", REG_DWORD, dword(1)), ERROR_ACCESS_DENIED);
        EXPECT_EQ(makeKey(HKEY_LOCAL_MACHINE, "New"), ERROR_ACCESS_DENIED);
        EXPECT_EQ(winshim::registryWriteProblem(), isALink);
        EXPECT_TRUE(fs::is_symlink(m_store));
        EXPECT_EQ(readBytes(target), stored);
        EXPECT_FALSE(fs::exists(fs::symlink_status(m_directory / "missing")));
        fs::remove(m_store);
    }

    fs::rename(target, m_store);
    for (const fs::perms mode : {fs::perms(0644), fs::perms(0640), fs::perms(0604), fs::perms(0600)}) {
        SCOPED_TRACE(static_cast<int>(mode));
        fs::permissions(m_store, mode);
        EXPECT_EQ(setValue(HKEY_LOCAL_MACHINE, "v", REG_DWORD, dword(static_cast<DWORD>(mode))), ERROR_SUCCESS);
        EXPECT_EQ(fs::status(m_store).permissions(), mode);
    }
}

// A write that runs out of memory at whichever of its allocations leaves no
// temporary file behind, and the store as it was or with the whole change:
// a value set through a root (one change), and a key made, given a value
// and closed (the change its handle held).
TEST_F(RegistryTest, AWriteThatRunsOutOfMemoryLeavesNoTemporaryFile) {
    // What the writes are given, made before the allocations are counted.
    static const std::string s_data(40, 'v');
    const struct {
        const char* what;
        std::function<LONG()> write;
    } writes[] = {
        {"a value set", [] { return setValue(HKEY_LOCAL_MACHINE, "v", REG_SZ, s_data); }},
        {"a key made and closed",
         [] {
             Key key;
             if (const LONG made = createKey(HKEY_LOCAL_MACHINE, "Made\\Below", key); made != ERROR_SUCCESS) {
                 return made;
             }
             if (const LONG set = setValue(key.handle, "w", REG_DWORD, dword(7)); set != ERROR_SUCCESS) return set;
             return RegCloseKey(std::exchange(key.handle, nullptr));
         }},
    };
    ASSERT_EQ(makeKey(HKEY_LOCAL_MACHINE, "Key"), ERROR_SUCCESS);
    const std::string before = readBytes(m_store);
    const std::set<std::string> entries{"registry", "registry.lock"};
    for (const auto& write : writes) {
        SCOPED_TRACE(write.what);
        std::size_t allocations = 0;
        {
            allocation_probe::Scope probe;
            ASSERT_EQ(write.write(), ERROR_SUCCESS);
            allocations = probe.allocations();
        }
        const std::string after = readBytes(m_store);
        ASSERT_GT(allocations, 0u);
        for (std::size_t failing = 1; failing <= allocations; ++failing) {
            SCOPED_TRACE("allocation " + std::to_string(failing) + " of " + std::to_string(allocations));
            writeBytes(m_store, before);
            LONG answer = ERROR_SUCCESS;
            {
                allocation_probe::Scope probe;
                probe.failAllocation(failing);
                answer = write.write();
            }
            EXPECT_EQ(storeDirectoryEntries(), entries);
            const std::string now = readBytes(m_store);
            EXPECT_TRUE(answer == ERROR_SUCCESS ? now == after : answer == ERROR_NOT_ENOUGH_MEMORY && now == before)
                << answer;
        }
        writeBytes(m_store, before);
    }
}

// A write removes the temporary files that this user's writes left behind
// (a process killed before its rename), and nothing else named like them:
// not another user's file (root's write would otherwise remove it), a link,
// a folder, a file with a second name, or a name that no write makes.
TEST_F(RegistryTest, AWriteRemovesOnlyTheLeftoversOfThisUsersWrites) {
    {
        Key key;
        ASSERT_EQ(createKey(HKEY_LOCAL_MACHINE, "Key", key), ERROR_SUCCESS);
    }
    const fs::path folder = m_store.parent_path();
    const fs::path elsewhere = m_directory / "elsewhere";
    writeBytes(elsewhere, "a file of this user's");
    const struct {
        const char* what;
        const char* name;
        std::function<void(const fs::path& path)> plant;
        bool removed;
        bool needsRoot = false;
    } cases[] = {
        {"a leftover of this user's", "registry.tmp.aZ09xy", [](const fs::path& path) { writeBytes(path, "left"); },
         true},
        {"another user's file", "registry.tmp.Other1",
         [](const fs::path& path) {
             writeBytes(path, "another user's");
             ASSERT_EQ(lchown(path.c_str(), kOtherUser, kOtherUser), 0);
         },
         false, true},
        {"a link", "registry.tmp.Link01", [&](const fs::path& path) { fs::create_symlink(elsewhere, path); }, false},
        {"a folder", "registry.tmp.Dir001", [](const fs::path& path) { fs::create_directory(path); }, false},
        {"a file with a second name", "registry.tmp.Named2",
         [&](const fs::path& path) {
             writeBytes(path, "named twice");
             fs::create_hard_link(path, m_directory / "second-name");
         },
         false},
        {"a name no write makes", "registry.tmp.garbage", [](const fs::path& path) { writeBytes(path, "x"); }, false},
        {"a name no write makes", "registry.tmp.short", [](const fs::path& path) { writeBytes(path, "x"); }, false},
    };
    std::vector<std::string> skipped;
    for (const auto& c : cases) {
        if (c.needsRoot && geteuid() != 0) {
            skipped.push_back(c.what);
            continue;
        }
        c.plant(folder / c.name);
    }
    Key key;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Key", 0, KEY_WRITE, key.out()), ERROR_SUCCESS);
    ASSERT_EQ(setValue(key.handle, "v", REG_DWORD, dword(1)), ERROR_SUCCESS);
    for (const auto& c : cases) {
        if (c.needsRoot && geteuid() != 0) continue;
        EXPECT_EQ(fs::exists(fs::symlink_status(folder / c.name)), !c.removed) << c.what;
    }
    EXPECT_EQ(readBytes(elsewhere), "a file of this user's");
    for (const std::string& what : skipped) {
        std::cout << "[  SKIPPED ] " << what << ": only root makes another user's files\n";
    }
}

// A write that fails after making its temporary file removes that file, and
// not another file that was put under its name meanwhile.
TEST_F(RegistryTest, AFailedWriteRemovesItsOwnTemporaryFileOnly) {
    {
        Key key;
        ASSERT_EQ(createKey(HKEY_LOCAL_MACHINE, "Key", key), ERROR_SUCCESS);
    }
    static fs::path s_store;
    s_store = m_store;
    // Before the rename: the temporary file is moved aside and another put
    // under its name, and the store becomes a folder that nothing replaces.
    winshim::setRegistryWriteHook([](const char* temporary) {
        fs::rename(temporary, s_store.parent_path() / "moved-aside");
        writeBytes(temporary, "another file");
        fs::remove(s_store);
        fs::create_directories(s_store / "inside");
    });
    Key key;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Key", 0, KEY_WRITE, key.out()), ERROR_SUCCESS);
    EXPECT_NE(setValue(key.handle, "v", REG_DWORD, dword(1)), ERROR_SUCCESS);
    winshim::setRegistryWriteHook(nullptr);
    std::vector<std::string> others;
    for (const auto& entry : fs::directory_iterator(m_store.parent_path())) {
        if (entry.path().filename().string().starts_with("registry.tmp.")) others.push_back(readBytes(entry.path()));
    }
    EXPECT_EQ(others, std::vector<std::string>{"another file"});
}

// A file-size limit fails a write in one answer, as a full disk does, and
// the write leaves the process's signal dispositions, which are its host's,
// as they are: a handler for SIGXFSZ stays in place throughout, and is not
// called for the write's own signal. The writing thread's signal mask is
// after each write as it was before it, SIGXFSZ blocked there or not.
TEST_F(RegistryTest, AFileSizeLimitFailsAWriteAndLeavesTheHostsSignalHandling) {
    {
        Key key;
        ASSERT_EQ(createKey(HKEY_LOCAL_MACHINE, "Key", key), ERROR_SUCCESS);
    }
    for (const bool blocked : {false, true}) {
        SCOPED_TRACE(blocked ? "SIGXFSZ blocked in the thread" : "SIGXFSZ not blocked in the thread");
        const int ended = inChild([blocked] {
            static int s_handled = 0;
            static bool s_heldInPlace = false;
            struct sigaction handler {};
            handler.sa_handler = [](int) { ++s_handled; };
            ::sigemptyset(&handler.sa_mask);
            if (::sigaction(SIGXFSZ, &handler, nullptr) != 0) return 1;
            sigset_t fileSize;
            ::sigemptyset(&fileSize);
            ::sigaddset(&fileSize, SIGXFSZ);
            if (::pthread_sigmask(blocked ? SIG_BLOCK : SIG_UNBLOCK, &fileSize, nullptr) != 0) return 1;
            const auto maskKept = [blocked] {
                sigset_t mask;
                return ::pthread_sigmask(SIG_BLOCK, nullptr, &mask) == 0 && ::sigismember(&mask, SIGXFSZ) == blocked;
            };
            // While a write runs, the handler is the process's.
            winshim::setRegistryWriteHook([](const char*) {
                struct sigaction now {};
                ::sigaction(SIGXFSZ, nullptr, &now);
                s_heldInPlace = now.sa_handler != SIG_IGN && now.sa_handler != SIG_DFL;
            });
            Key key;
            if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Key", 0, KEY_WRITE, key.out()) != ERROR_SUCCESS) return 2;
            if (setValue(key.handle, "small", REG_DWORD, dword(1)) != ERROR_SUCCESS || !s_heldInPlace) return 3;
            if (!maskKept()) return 7;
            const rlimit limit{200, 200};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 4;
            if (setValue(key.handle, "large", REG_BINARY, std::string(1000, 'x')) != ERROR_DISK_FULL) return 5;
            if (!maskKept()) return 8;
            return s_handled == 0 ? 0 : 6;
        });
        EXPECT_EQ(ended, 0);
    }
}

}  // namespace
}  // namespace registry_tests
