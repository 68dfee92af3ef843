// Where the registry store is kept: its default place, its folder judged
// and made only where no other user can write, and its file judged, also
// when the path changes between the judge and what follows it.
#include "registry_fixture.h"
#include "support/access_list.h"
#include "posix/file_descriptor.h"

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace registry_tests {
namespace {

TEST_F(RegistryTest, StoreUnderARegularFileFailsWithCodes) {
    const fs::path file = m_directory / "plain-file";
    writeBytes(file, "x");
    setenv("DTM_REGISTRY_FILE", (file / "registry").c_str(), 1);

    HKEY connection = nullptr;
    ASSERT_EQ(RegConnectRegistryA(nullptr, HKEY_LOCAL_MACHINE, &connection), ERROR_SUCCESS);
    Key key;
    EXPECT_NE(makeKey(connection, kDeviceKey), ERROR_SUCCESS);
    EXPECT_NE(setValue(connection, "v", REG_DWORD, dword(1)), ERROR_SUCCESS);
    EXPECT_EQ(RegOpenKeyExA(connection, kParentKey, 0, KEY_WRITE, key.out()), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegCloseKey(connection), ERROR_SUCCESS);
    EXPECT_EQ(winshim::registryWriteProblem(), (file / "registry").string() + ": its folder cannot be made (" +
                                                   file.string() + ": no such file (a part of its path is not a directory))");
    EXPECT_EQ(readBytes(file), "x");
}

// A store path that names a folder, by its form or by what is there, or a
// FIFO, is refused for reading and for writing before anything is made: no
// missing folder, no lock file.
TEST_F(RegistryTest, AStorePathThatNamesNoFileIsRefusedWithNothingMade) {
    const fs::path folder = m_directory / "folder";
    fs::create_directory(folder);
    ASSERT_EQ(::mkfifo((m_directory / "fifo").c_str(), 0600), 0);
    const std::string names = ": names a folder, not a store file";
    const struct {
        std::string store;
        std::string cause;  // after the store's path
    } cases[] = {
        {(m_directory / "dir").string() + "/", names},
        {(m_directory / "dir" / "new").string() + "/", names},
        {(m_directory / "dir" / ".").string(), names},
        {(m_directory / "dir" / "..").string(), names},
        {folder.string() + "/", names},
        {folder.string(), ": is a directory"},
        {(m_directory / "fifo").string(), ": is a FIFO, not a regular file"},
    };
    const auto entries = [&] {
        std::set<std::string> found;
        for (const auto& entry : fs::recursive_directory_iterator(m_directory)) found.insert(entry.path().string());
        return found;
    };
    const std::set<std::string> before = entries();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.store);
        setenv("DTM_REGISTRY_FILE", c.store.c_str(), 1);
        Key key;
        EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "", 0, KEY_READ, key.out()), ERROR_BADDB);
        EXPECT_EQ(makeKey(HKEY_LOCAL_MACHINE, "New"), ERROR_BADDB);
        EXPECT_EQ(setValue(HKEY_LOCAL_MACHINE, "v", REG_DWORD, dword(1)), ERROR_BADDB);
        EXPECT_EQ(winshim::registryReadProblem(), c.store + c.cause);
        EXPECT_EQ(winshim::registryWriteProblem(), c.store + c.cause);
        EXPECT_EQ(entries(), before);
    }
}

TEST_F(RegistryTest, DefaultStoreLocationFollowsTheStateDirectories) {
    const std::optional<std::string> state =
        std::getenv("XDG_STATE_HOME") ? std::optional<std::string>(std::getenv("XDG_STATE_HOME")) : std::nullopt;
    const std::optional<std::string> home =
        std::getenv("HOME") ? std::optional<std::string>(std::getenv("HOME")) : std::nullopt;
    const fs::path underHome = m_directory / "home" / ".local" / "state" / "tvq-dtm" / "registry";
    const struct {
        std::optional<std::string> stateHome;  // none: unset
        fs::path expected;
    } cases[] = {
        {(m_directory / "xdg").string(), m_directory / "xdg" / "tvq-dtm" / "registry"},
        {std::nullopt, underHome},
        {"relative/ignored", underHome},
    };
    unsetenv("DTM_REGISTRY_FILE");
    setenv("HOME", (m_directory / "home").c_str(), 1);
    for (const auto& location : cases) {
        SCOPED_TRACE(location.expected.string());
        if (location.stateHome) {
            setenv("XDG_STATE_HOME", location.stateHome->c_str(), 1);
        } else {
            unsetenv("XDG_STATE_HOME");
        }
        {
            Key key;
            EXPECT_EQ(createKey(HKEY_LOCAL_MACHINE, "Located", key), ERROR_SUCCESS);
        }
        struct stat status {};
        ASSERT_EQ(stat(location.expected.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0600u);
        ASSERT_EQ(stat(location.expected.parent_path().c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0700u);
        fs::remove_all(location.expected.parent_path());
    }
    state ? setenv("XDG_STATE_HOME", state->c_str(), 1) : unsetenv("XDG_STATE_HOME");
    home ? setenv("HOME", home->c_str(), 1) : unsetenv("HOME");
}

// A store is read and written only in a folder that no other user can
// write, by the rule of the trial program's places: another user could put
// a store of theirs there, or a link where the writer makes its files. A
// folder not there yet is judged where it would be made: an empty store,
// which a write makes this user's, in a sticky folder as in /tmp too (made
// exclusively, so that a name another user has is theirs and refused), but
// not in a folder where others could rename what is made.
TEST_F(RegistryTest, AStoreIsKeptOnlyInAFolderNoOtherUserCanWrite) {
    const fs::path folder = m_store.parent_path();
    const std::string kept = storeText({"K LM", keyLine(1, "Kept"), "K CU"});
    struct Case {
        const char* what;
        std::function<void()> make;  // the store's folder, with a store in it
        std::string refusal;         // the cause's start after the store's path; empty: used
        bool needsRoot = false;
    };
    const std::string other = std::to_string(kOtherUser);
    const Case cases[] = {
        {"a folder of this user's", [&] { fs::create_directory(folder); }, ""},
        {"a folder not there yet, in one others can write as in /tmp",
         [&] { ASSERT_EQ(::chmod(m_directory.c_str(), 01777), 0); }, ""},
        {"a folder not there yet, in one others can write that is not sticky",
         [&] { ASSERT_EQ(::chmod(m_directory.c_str(), 0777), 0); },
         ": another user can write in its folder " + folder.string() + ": the folder " + m_directory.string() +
             " is writable by others (mode 0777) and not sticky"},
        {"a folder not there yet, in one others can write but not read",
         [&] { ASSERT_EQ(::chmod(m_directory.c_str(), 0733), 0); },
         ": another user can write in its folder " + folder.string() + ": the folder " + m_directory.string() +
             " is writable by others (mode 0733) and not sticky"},
        {"a folder another user made first, in one others can write as in /tmp",
         [&] {
             ASSERT_EQ(::chmod(m_directory.c_str(), 01777), 0);
             fs::create_directory(folder);
             ASSERT_EQ(::chown(folder.c_str(), kOtherUser, kOtherUser), 0);
         },
         ": another user can write in its folder " + folder.string() + ": the folder " + folder.string() +
             " belongs to user " + other,
         true},
        {"a folder others can write",
         [&] {
             fs::create_directory(folder);
             ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
         },
         ": another user can write in its folder " + folder.string() + ": the folder " + folder.string() +
             " is writable by others (mode 0777) and not sticky; chmod go-w " + folder.string() +
             " leaves it to its owner"},
        {"a folder others can write but not read",
         [&] {
             fs::create_directory(folder);
             ASSERT_EQ(::chmod(folder.c_str(), 0733), 0);
         },
         ": another user can write in its folder " + folder.string() + ": the folder " + folder.string() +
             " is writable by others (mode 0733) and not sticky; chmod go-w " + folder.string() +
             " leaves it to its owner"},
        {"a sticky folder others can write",
         [&] {
             fs::create_directory(folder);
             ASSERT_EQ(::chmod(folder.c_str(), 01777), 0);
         },
         ": another user can write in its folder " + folder.string() + ", which is writable by others (mode 1777)"},
        {"a link to a folder others can write",
         [&] {
             fs::create_directory(m_directory / "shared");
             ASSERT_EQ(::chmod((m_directory / "shared").c_str(), 0777), 0);
             fs::create_directory_symlink(m_directory / "shared", folder);
         },
         ": another user can write in its folder " + folder.string() + ": the folder " +
             (m_directory / "shared").string() + " is writable by others (mode 0777) and not sticky"},
        {"another user's folder",
         [&] {
             fs::create_directory(folder);
             ASSERT_EQ(::chown(folder.c_str(), kOtherUser, kOtherUser), 0);
         },
         ": another user can write in its folder " + folder.string() + ": the folder " + folder.string() +
             " belongs to user " + other,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && ::geteuid() != 0) {
            std::cout << "[  SKIPPED ] " << c.what << ": only root gives a folder to another user\n";
            continue;
        }
        std::error_code ignored;
        fs::remove_all(folder, ignored);
        fs::remove_all(m_directory / "shared", ignored);
        ASSERT_EQ(::chmod(m_directory.c_str(), 0700), 0);
        c.make();
        const bool there = fs::exists(folder);
        if (there) writeBytes(m_store, kept);

        const std::string read = winshim::registryReadProblem();
        const LONG created = makeKey(HKEY_LOCAL_MACHINE, "New");
        if (c.refusal.empty()) {
            EXPECT_EQ(read, "");
            EXPECT_EQ(created, ERROR_SUCCESS);
            EXPECT_NE(readBytes(m_store).find("New"), std::string::npos);
            struct stat status {};
            ASSERT_EQ(::lstat(folder.c_str(), &status), 0);
            EXPECT_EQ(status.st_uid, ::geteuid());
            if (!there) {
                EXPECT_EQ(status.st_mode & 07777, 0700u);
            }
            continue;
        }
        EXPECT_EQ(read.rfind(m_store.string() + c.refusal, 0), 0u) << read;
        EXPECT_NE(read.find("DTM_REGISTRY_FILE"), std::string::npos) << read;
        std::vector<winshim::RegistryKeyValue> values;
        EXPECT_EQ(winshim::readRegistryKey(HKEY_LOCAL_MACHINE, "Kept", values), ERROR_ACCESS_DENIED);
        EXPECT_EQ(created, ERROR_ACCESS_DENIED);
        EXPECT_EQ(winshim::registryWriteProblem(), read);
        if (!there) {
            EXPECT_FALSE(fs::exists(folder)) << "the folder was made";
            continue;
        }
        EXPECT_TRUE(readBytes(m_store) == kept) << "the store changed";
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1) << "a file was made";
    }
}

// A store's folder that is missing in a sticky folder is made exclusively
// and judged again once made: when another user puts its name there between
// the judge and the making (a folder anyone can write, or a link to a folder
// elsewhere), the write goes into it for nothing below it, and is refused in
// the rule's words; a link put in place of the folder just made is not
// followed, and the write makes nothing where it leads.
TEST_F(RegistryTest, AFolderMadeInAStickyFolderIsJudgedAgainOnceMade) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root gives a folder to another user";
    static fs::path s_taken;
    static fs::path s_elsewhere;
    s_taken = m_directory / "taken";
    s_elsewhere = m_directory / "elsewhere";
    ASSERT_EQ(::chmod(m_directory.c_str(), 01777), 0);
    const fs::path store = s_taken / "sub" / "registry";
    setenv("DTM_REGISTRY_FILE", store.c_str(), 1);
    const std::string othersCanWrite =
        store.string() + ": another user can write in its folder " + (s_taken / "sub").string() + ": ";
    const std::string other = std::to_string(kOtherUser);
    const struct {
        const char* what;
        winshim::RegistryFolderHook beforeMaking;
        winshim::RegistryFolderHook made;  // given each folder just made
        LONG result;
        std::string problem;  // how a write is refused once it has failed
    } cases[] = {
        {"a folder anyone can write",
         [](const char*) {
             fs::create_directory(s_taken);
             ::chmod(s_taken.c_str(), 0777);
             ::chown(s_taken.c_str(), kOtherUser, kOtherUser);
         },
         nullptr, ERROR_ACCESS_DENIED, othersCanWrite + "the folder " + s_taken.string() + " belongs to user " + other},
        {"a link to a folder of this user's",
         [](const char*) {
             fs::create_directory_symlink(s_elsewhere, s_taken);
             ::lchown(s_taken.c_str(), kOtherUser, kOtherUser);
         },
         nullptr, ERROR_ACCESS_DENIED, othersCanWrite + "the link " + s_taken.string() + " belongs to user " + other},
        {"a link in place of the folder just made", nullptr,
         [](const char* made) {
             if (s_taken != made) return;
             fs::rename(s_taken, s_taken.string() + ".made");
             fs::create_directory_symlink(s_elsewhere, s_taken);
             ::lchown(s_taken.c_str(), kOtherUser, kOtherUser);
         },
         ERROR_PATH_NOT_FOUND, othersCanWrite + "the link " + s_taken.string() + " belongs to user " + other},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ignored;
        fs::remove_all(s_taken, ignored);
        fs::remove_all(s_taken.string() + ".made", ignored);
        fs::remove_all(s_elsewhere, ignored);
        fs::create_directory(s_elsewhere);
        winshim::setRegistryFolderHook(c.beforeMaking);
        winshim::setRegistryMadeFolderHook(c.made);
        EXPECT_EQ(makeKey(HKEY_LOCAL_MACHINE, "New"), c.result);
        winshim::setRegistryFolderHook(nullptr);
        winshim::setRegistryMadeFolderHook(nullptr);
        const std::string problem = winshim::registryWriteProblem();
        EXPECT_EQ(problem.rfind(c.problem, 0), 0u) << problem;
        // Each folder looked at where it is, not through the link: a system
        // that protects links in sticky folders (fs.protected_symlinks)
        // lets no other user's be followed there, root included.
        for (const fs::path& folder : {s_taken, s_elsewhere}) {
            if (!fs::is_directory(fs::symlink_status(folder))) continue;
            for (const auto& entry : fs::directory_iterator(folder)) ADD_FAILURE() << entry.path() << " was made";
        }
    }
}

// A store is judged whole, as the kernel will resolve its path once made,
// before anything is made: through another user's link in a folder anyone
// can write, or past a folder to be made in a sticky folder, back out of it
// and into a folder anyone can write, a refused write makes no folder. A
// store file that another user owns or can write (named whole, or from the
// working folder) is neither read nor written, and is left as it was.
TEST_F(RegistryTest, AStoreIsJudgedBeforeAnythingIsMadeAndItsFileToo) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root gives a link or a file to another user";
    const fs::path shared = m_directory / "shared";
    const fs::path own = m_directory / "own";
    const fs::path sticky = m_directory / "sticky";
    fs::create_directory(shared);
    fs::create_directory(own);
    fs::create_directory(sticky);
    ASSERT_EQ(::chmod(shared.c_str(), 0777), 0);
    ASSERT_EQ(::chmod(sticky.c_str(), 01777), 0);
    fs::create_directory_symlink(own, shared / "dlink");
    ASSERT_EQ(::lchown((shared / "dlink").c_str(), kOtherUser, kOtherUser), 0);
    const struct {
        const char* what;
        std::string store;
        std::string cause;  // after the store's path
    } paths[] = {
        {"through another user's link", (shared / "dlink" / "newsub" / "store").string(),
         ": another user can write in its folder " + (shared / "dlink" / "newsub").string() + ": the folder " +
             shared.string() + " is writable by others"},
        {"into a folder anyone can write, past one to be made in a sticky folder",
         (sticky / "new" / ".." / ".." / "shared" / "made" / "store").string(),
         ": another user can write in its folder " + (sticky / "new" / ".." / ".." / "shared" / "made").string() +
             ": the folder " + shared.string() + " is writable by others"},
    };
    for (const auto& c : paths) {
        SCOPED_TRACE(c.what);
        setenv("DTM_REGISTRY_FILE", c.store.c_str(), 1);
        EXPECT_EQ(makeKey(HKEY_LOCAL_MACHINE, "New"), ERROR_ACCESS_DENIED);
        const std::string problem = winshim::registryWriteProblem();
        EXPECT_EQ(problem.rfind(c.store + c.cause, 0), 0u) << problem;
        EXPECT_TRUE(fs::is_empty(own)) << "a folder was made through the link";
        EXPECT_TRUE(fs::is_empty(sticky)) << "a folder was made in the sticky folder";
        EXPECT_EQ(std::distance(fs::directory_iterator(shared), fs::directory_iterator()), 1) << "a folder was made";
    }

    setenv("DTM_REGISTRY_FILE", m_store.c_str(), 1);
    {
        Key key;
        ASSERT_EQ(createKey(HKEY_LOCAL_MACHINE, "Kept", key), ERROR_SUCCESS);
    }
    const std::string kept = readBytes(m_store);
    const struct {
        const char* what;
        mode_t mode;
        uid_t owner;
        std::string cause;  // after the store's path, as named
    } cases[] = {
        {"a store others can write", 0666, 0,
         ": another user can change the store: the file " + m_store.string() +
             " is writable by others (mode 0666); chmod go-w " + m_store.string() + " leaves it to its owner"},
        {"a store others can write but not read", 0662, 0,
         ": another user can change the store: the file " + m_store.string() +
             " is writable by others (mode 0662); chmod go-w " + m_store.string() + " leaves it to its owner"},
        {"another user's store", 0600, kOtherUser,
         ": another user can change the store: the file " + m_store.string() + " belongs to user " +
             std::to_string(kOtherUser)},
    };
    // The file is judged again under the writers' lock: it may have become
    // so while a write waited for the lock, which another process held.
    const std::string lockFile = m_store.string() + ".lock";
    posixio::FileDescriptor lock;
    LockClock::install();
    const fs::path working = fs::current_path();
    for (const bool relative : {false, true}) {
        const std::string named = relative ? m_store.filename().string() : m_store.string();
        setenv("DTM_REGISTRY_FILE", named.c_str(), 1);
        if (relative) fs::current_path(m_store.parent_path());
        for (const auto& c : cases) {
            for (const bool whileWaiting : {false, true}) {
                SCOPED_TRACE(std::string(c.what) + (relative ? ", named from the working folder" : "") +
                             (whileWaiting ? ", made so while a write waits for the lock" : ""));
                const auto makeIt = [&] {
                    ASSERT_EQ(::chmod(m_store.c_str(), c.mode), 0);
                    ASSERT_EQ(::chown(m_store.c_str(), c.owner, c.owner), 0);
                };
                if (whileWaiting) {
                    ASSERT_EQ(::chmod(m_store.c_str(), 0600), 0);
                    ASSERT_EQ(::chown(m_store.c_str(), 0, 0), 0);
                    ASSERT_EQ(winshim::registryWriteProblem(), "");
                    lock.reset(open(lockFile.c_str(), O_RDWR | O_CLOEXEC));
                    ASSERT_EQ(flock(lock.get(), LOCK_EX), 0);
                    LockClock::onPause = [&] {
                        if (!lock.valid()) return;
                        makeIt();
                        lock.reset();
                    };
                    EXPECT_EQ(setValue(HKEY_LOCAL_MACHINE, "v", REG_DWORD, dword(1)), ERROR_ACCESS_DENIED);
                    EXPECT_FALSE(lock.valid()) << "the write did not wait";
                } else {
                    makeIt();
                }
                const std::string read = winshim::registryReadProblem();
                EXPECT_EQ(read.rfind(named + c.cause, 0), 0u) << read;
                std::vector<winshim::RegistryKeyValue> values;
                EXPECT_EQ(winshim::readRegistryKey(HKEY_LOCAL_MACHINE, "Kept", values), ERROR_ACCESS_DENIED);
                EXPECT_EQ(setValue(HKEY_LOCAL_MACHINE, "v", REG_DWORD, dword(1)), ERROR_ACCESS_DENIED);
                EXPECT_EQ(winshim::registryWriteProblem(), read);
                EXPECT_TRUE(readBytes(m_store) == kept) << "the store changed";
                struct stat status {};
                ASSERT_EQ(::stat(m_store.c_str(), &status), 0);
                EXPECT_EQ(status.st_mode & 0777, c.mode);
                EXPECT_EQ(status.st_uid, c.owner);
            }
        }
        ASSERT_EQ(::chmod(m_store.c_str(), 0600), 0);
        ASSERT_EQ(::chown(m_store.c_str(), 0, 0), 0);
    }
    fs::current_path(working);
}

// A user who is not root, refused for another user's store file, is told
// what she can do: in a folder of her own, remove or rename it; elsewhere,
// use a folder of her own.
TEST_F(RegistryTest, AnotherUsersStoreFileInAFolderOfHerOwnMayBeRemovedOrRenamed) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root gives a file to another user";
    constexpr uid_t kUser = kOtherUser - 1;
    ASSERT_EQ(::chmod(m_directory.c_str(), 0755), 0);
    const struct {
        const char* what;
        uid_t folderOwner;
        std::string remedy;
    } cases[] = {
        {"in a folder of hers", kUser, "; it is in a folder of yours: remove or rename it"},
        {"in root's folder", 0, "; only root can change that: use a folder of your own"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ignored;
        fs::remove_all(m_store.parent_path(), ignored);
        fs::create_directory(m_store.parent_path());
        ASSERT_EQ(::chown(m_store.parent_path().c_str(), c.folderOwner, c.folderOwner), 0);
        writeBytes(m_store, storeText({"K LM", "K CU"}));
        ASSERT_EQ(::chown(m_store.c_str(), kOtherUser, kOtherUser), 0);
        int channel[2];
        ASSERT_EQ(::pipe(channel), 0);
        const int status = inChild([&] {
            ::close(channel[0]);
            if (::setgroups(0, nullptr) != 0 || ::setgid(kUser) != 0 || ::setuid(kUser) != 0) return 1;
            const std::string problem = winshim::registryReadProblem();
            return ::write(channel[1], problem.data(), problem.size()) == ssize_t(problem.size()) ? 0 : 2;
        });
        ::close(channel[1]);
        std::string problem;
        char buffer[4096];
        for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;) problem.append(buffer, std::size_t(got));
        ::close(channel[0]);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(problem.rfind(m_store.string() + ": another user can change the store: the file " + m_store.string() +
                                    " belongs to user " + std::to_string(kOtherUser),
                                0),
                  0u)
            << problem;
        EXPECT_TRUE(problem.ends_with(c.remedy)) << problem;
    }
}

// The store is read through the descriptor that was judged: a file that
// another user puts at the store's path between the judge and the open (one
// of theirs, or one they can write, also through a link, which only the
// open file's access control list tells) is not believed, nor written over.
TEST_F(RegistryTest, AStoreFilePutInPlaceAfterTheJudgeIsNotBelieved) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root gives a file to another user";
    {
        Key key;
        ASSERT_EQ(createKey(HKEY_LOCAL_MACHINE, "Kept", key), ERROR_SUCCESS);
    }
    const std::string kept = readBytes(m_store);
    static fs::path s_store;
    static fs::path s_planted;
    s_store = m_store;
    s_planted = m_directory / "planted";
    const fs::path listed = m_directory / "listed";
    const std::string planted = storeText({"K LM", keyLine(1, "Planted"), "K CU"});
    const auto file = [&](mode_t mode, uid_t owner) {
        return [&, mode, owner] {
            writeBytes(s_planted, planted);
            return ::chmod(s_planted.c_str(), mode) == 0 && ::chown(s_planted.c_str(), owner, owner) == 0;
        };
    };
    const struct {
        const char* what;
        std::function<bool()> plant;  // false: the file system keeps no access control lists
        std::string cause;            // after the store's path
    } cases[] = {
        {"another user's file", file(0600, kOtherUser),
         ": another user can change the store: the file " + m_store.string() + " belongs to user " +
             std::to_string(kOtherUser)},
        {"a file others can write but not read", file(0662, 0),
         ": another user can change the store: the file " + m_store.string() + " is writable by others (mode 0662)"},
        {"a link to a file that another user's access control list entry lets write",
         [&] {
             writeBytes(listed, planted);
             fs::remove(s_planted);
             fs::create_symlink(listed, s_planted);
             return ::chmod(listed.c_str(), 0640) == 0 && test_support::letWrite(listed, kOtherUser);
         },
         // Named where the link leads once the path is judged again.
         ": another user can change the store: the file " + listed.string() +
             " is writable by the users and groups its access control list names"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool write : {false, true}) {
            fs::remove(m_store);
            writeBytes(m_store, kept);
            ASSERT_EQ(::chmod(m_store.c_str(), 0600), 0);
            if (!c.plant()) {
                std::cout << "[  SKIPPED ] " << c.what << ": the file system keeps no access control lists\n";
                break;
            }
            // Put in place once, at the first open after a judge.
            winshim::setRegistryReadHook([](const char*) {
                fs::rename(s_planted, s_store);
                winshim::setRegistryReadHook(nullptr);
            });
            if (write) {
                EXPECT_EQ(setValue(HKEY_LOCAL_MACHINE, "v", REG_DWORD, dword(1)), ERROR_ACCESS_DENIED);
                EXPECT_TRUE(readBytes(m_store) == planted) << "the planted file was written over";
                continue;
            }
            std::vector<winshim::RegistryKeyValue> values;
            EXPECT_EQ(winshim::readRegistryKey(HKEY_LOCAL_MACHINE, "Planted", values), ERROR_ACCESS_DENIED);
            EXPECT_TRUE(values.empty());
            const std::string read = winshim::registryReadProblem();
            EXPECT_EQ(read.rfind(m_store.string() + c.cause, 0), 0u) << read;
            EXPECT_TRUE(readBytes(m_store) == planted);
        }
    }
}

// A write judges the store's path again once it holds the writers' lock: a
// folder on the path that became a link to a folder anyone can write while
// the write waited is refused, and the store found there is neither read
// nor written over, though the file itself is this user's and its own.
TEST_F(RegistryTest, AStorePathChangedWhileAWriteWaitsForTheLockIsJudgedAgain) {
    {
        Key key;
        ASSERT_EQ(createKey(HKEY_LOCAL_MACHINE, "Kept", key), ERROR_SUCCESS);
    }
    static fs::path s_folder;
    static fs::path s_open;
    static posixio::FileDescriptor s_held;
    s_folder = m_store.parent_path();
    s_open = m_directory / "open";
    fs::create_directory(s_open);
    ASSERT_EQ(::chmod(s_open.c_str(), 0777), 0);
    const std::string planted = storeText({"K LM", keyLine(1, "Planted"), "K CU"});
    writeBytes(s_open / "registry", planted);
    ASSERT_EQ(::chmod((s_open / "registry").c_str(), 0600), 0);
    s_held.reset(::open((m_store.string() + ".lock").c_str(), O_RDWR | O_CLOEXEC));
    ASSERT_TRUE(s_held.valid());
    ASSERT_EQ(::flock(s_held.get(), LOCK_EX), 0);
    LockClock::install();
    LockClock::onPause = [] {
        fs::rename(s_folder, s_folder.string() + ".old");
        fs::create_directory_symlink(s_open, s_folder);
        s_held.reset();
        LockClock::onPause = nullptr;
    };
    EXPECT_EQ(setValue(HKEY_LOCAL_MACHINE, "v", REG_DWORD, dword(1)), ERROR_ACCESS_DENIED);
    EXPECT_GT(LockClock::paused, 0ms) << "the write did not wait for the lock";
    const std::string problem = winshim::registryWriteProblem();
    EXPECT_EQ(problem.rfind(m_store.string() + ": another user can write in its folder " + s_folder.string() +
                                ": the folder " + s_open.string() + " is writable by others (mode 0777)",
                            0),
              0u)
        << problem;
    EXPECT_TRUE(readBytes(s_open / "registry") == planted) << "the store found through the link was written over";
    s_held.reset();
}

}  // namespace
}  // namespace registry_tests
