// Where the trial program comes from: only from a place that no other user
// than root and this process's can change, through any folder or link on
// the way, and never from a relative name.
#include <gtest/gtest.h>

#include <elf.h>
#include <grp.h>
#include <pwd.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/program.h"
#include "checks/trial_program.h"
#include "frame/elf_file.h"
#include "frame_test_support.h"
#include "load_support.h"
#include "posix/resolved_path.h"
#include "posix/trust.h"
#include "processes/asked_loader.h"
#include "processes/trial.h"
#include "support/access_list.h"
#include "support/damaged_module.h"
#include "support/processes.h"

using dtmframe::trial::checkProgram;
using dtmframe::trial::findProgram;
using dtmframe::trial::loaderSubfolders;

namespace {

// Another user than root and this process's (nobody, or, run as nobody, a
// user of no name), and a group that no database names.
const uid_t kOtherUser = ::geteuid() == 65534 ? 65533 : 65534;
constexpr gid_t kUnnamedGroup = 3999999;

// A program of the system's that loads nothing outside its folders.
const std::string kPlainProgram = "/usr/bin/true";
const std::string kRunPathProgram = std::string(TVQ_BINARY_DIR) + "/run_path_program";
const std::string kOldRunPathProgram = std::string(TVQ_BINARY_DIR) + "/old_run_path_program";
const std::string kBuiltTrialProgram = std::string(TVQ_BINARY_DIR) + "/dtmframe-trial";
const std::string kBuiltObjectLibrary = std::string(TVQ_BINARY_DIR) + "/" + TVQ_OBJECT_LIBRARY;

// The users and groups the trust rule tells apart, added by root under
// names of this process's own and removed with the object: users with a
// private group (one that also lists the user, one that lists another
// user), a user whose primary group has another name and who has a group
// named as the user that is not its primary one, a user whose primary
// group is named as the user in capitals, and a group that no database
// lists a member of.
class Accounts {
public:
    struct User {
        uid_t uid = 0;
        gid_t group = 0;  // the primary group
    };
    User own, listed, shared, member, capitals;
    gid_t plain = 0, memberNamed = 0;

    // Adds nothing unless run by root.
    Accounts()
    {
        if (::geteuid() != 0) return;
        const std::string p = "dtm" + std::to_string(::getpid());
        const std::string user = "useradd -M -d /nonexistent -s /usr/sbin/nologin ";
        const std::string upper = "DTM" + std::to_string(::getpid()) + "C";
        m_users = {p + "o", p + "l", p + "s", p + "m", p + "c"};
        m_groups = {p + "o", p + "l", p + "s", p + "m", p + "t", p + "g", upper};
        for (const std::string& command :
             {user + "-U " + p + "o", user + "-U " + p + "l", user + "-U " + p + "s", "groupadd " + p + "t",
              "groupadd " + p + "g", user + "-N -g " + p + "t " + p + "m", "groupadd " + p + "m",
              "gpasswd -a " + p + "l " + p + "l", "gpasswd -a " + p + "o " + p + "s", "groupadd " + upper,
              user + "-N -g " + upper + " " + p + "c"}) {
            const int status = std::system((command + " >/dev/null").c_str());
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                ADD_FAILURE() << command << " failed";
                return;
            }
        }
        own = userOf(p + "o");
        listed = userOf(p + "l");
        shared = userOf(p + "s");
        member = userOf(p + "m");
        capitals = userOf(p + "c");
        plain = groupOf(p + "g");
        memberNamed = groupOf(p + "m");
    }
    ~Accounts()
    {
        for (const std::string& name : m_users) std::system(("userdel " + name + " 2>/dev/null").c_str());
        for (const std::string& name : m_groups) std::system(("groupdel " + name + " 2>/dev/null").c_str());
    }
    Accounts(const Accounts&) = delete;
    Accounts& operator=(const Accounts&) = delete;

private:
    static User userOf(const std::string& name)
    {
        const struct passwd* entry = ::getpwnam(name.c_str());
        EXPECT_NE(entry, nullptr) << name;
        return entry ? User{entry->pw_uid, entry->pw_gid} : User{};
    }
    static gid_t groupOf(const std::string& name)
    {
        const struct group* entry = ::getgrnam(name.c_str());
        EXPECT_NE(entry, nullptr) << name;
        return entry ? entry->gr_gid : 0;
    }

    std::vector<std::string> m_users, m_groups;
};

// The check of the program at path as user (with that user's primary group
// and no other) makes it: in a child that takes that user's rights, unless
// this process is that user.
dtmframe::trial::CheckedProgram checkedBy(uid_t user, const std::string& path)
{
    if (user == ::geteuid()) return checkProgram(path);
    const struct passwd* entry = ::getpwuid(user);
    if (!entry) return {{}, "no user " + std::to_string(user)};
    const gid_t group = entry->pw_gid;
    int channel[2];
    if (::pipe(channel) != 0) return {{}, "no pipe"};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        if (::setgroups(0, nullptr) != 0 || ::setgid(group) != 0 || ::setuid(user) != 0) ::_exit(1);
        const auto checked = checkProgram(path);
        const std::string answer = checked.resolved.string() + '\0' + checked.cause;
        ::_exit(::write(channel[1], answer.data(), answer.size()) == ssize_t(answer.size()) ? 0 : 1);
    }
    ::close(channel[1]);
    std::string answer;
    char buffer[4096];
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;) answer.append(buffer, std::size_t(got));
    ::close(channel[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {{}, "the check as user " + std::to_string(user) + " did not end well"};
    const std::size_t split = answer.find('\0');
    return {answer.substr(0, split), answer.substr(split + 1)};
}

// A folder of this test's own, removed with it, in which folders, programs
// and links are made with the modes and owners a case needs.
class Scratch {
public:
    explicit Scratch(const std::filesystem::path& parent = std::filesystem::temp_directory_path())
    {
        std::string pattern = (parent / "trial-program-XXXXXX").string();
        m_base = ::mkdtemp(pattern.data());
        // Searchable by the users a case checks as.
        ::chmod(m_base.c_str(), 0755);
    }
    ~Scratch() { std::filesystem::remove_all(m_base); }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    const std::string& base() const { return m_base; }
    std::string operator/(const std::string& name) const { return m_base + '/' + name; }

    // 'd' a folder, 'f' a program that loads nothing outside the system's
    // folders, 'e' a copy of the built file target (by default a program
    // whose run path is $ORIGIN/../lib), 'l' a link to target.
    struct Entry {
        char kind;
        std::string name;
        mode_t mode = 0755;
        uid_t owner = ::geteuid();
        std::string target = {};
        gid_t group = ::getegid();

        // Only root makes files of another user or of a group not its own.
        bool needsRoot() const { return owner != ::geteuid() || group != ::getegid(); }
    };
    void make(const Entry& entry) const
    {
        const std::string path = *this / entry.name;
        if (entry.kind == 'f') std::filesystem::copy_file(kPlainProgram, path);
        if (entry.kind == 'e') std::filesystem::copy_file(entry.target.empty() ? kRunPathProgram : entry.target, path);
        const int made = entry.kind == 'd'   ? ::mkdir(path.c_str(), 0700)
                         : entry.kind == 'l' ? ::symlink(entry.target.c_str(), path.c_str())
                                             : 0;
        ASSERT_EQ(made, 0) << path;
        ASSERT_EQ(::lchown(path.c_str(), entry.owner, entry.group), 0) << path;
        ASSERT_EQ(entry.kind == 'l' ? 0 : ::chmod(path.c_str(), entry.mode), 0) << path;
    }

private:
    std::string m_base;
};

// The other user as a refusal names it: its number, and its name where
// the user database has one.
std::string shownOtherUser()
{
    const passwd* user = ::getpwuid(kOtherUser);
    return std::to_string(kOtherUser) + (user ? std::string(" (") + user->pw_name + ")" : "");
}

// The interpreter the fixture programs name, and the first subfolder of
// glibc-hwcaps/ that it looks in; none where it looks in none (an older
// loader, or a newer one on a processor of the baseline level).
const std::string kInterpreter = dtmframe::librarySearch(dtmframe::ElfFile(kRunPathProgram)).interpreter;
const std::optional<std::string>& firstHwcapsFolder()
{
    static const std::optional<std::string> first = []() -> std::optional<std::string> {
        const auto subfolders = loaderSubfolders(kInterpreter);
        EXPECT_EQ(subfolders.cause, "");
        for (const std::string& name : subfolders.names)
            if (name.starts_with("glibc-hwcaps/")) return name;
        return std::nullopt;
    }();
    return first;
}

// Where a case names a glibc-hwcaps folder (HWCAPS) that the loader does
// not look in, why it is skipped; else empty.
std::string hwcapsSkipped(const std::string& text)
{
    if (firstHwcapsFolder() || (text.find("HWCAPS") == std::string::npos && text.find("glibc-hwcaps") == std::string::npos))
        return {};
    return "the loader looks in no glibc-hwcaps folder";
}

// In the text, BASE stands for the scratch folder, OTHER for the other
// user, HWCAPS for the first subfolder of glibc-hwcaps/ the loader looks in.
std::string placed(std::string text, const Scratch& scratch)
{
    if (firstHwcapsFolder())
        for (std::size_t at = text.find("HWCAPS"); at != std::string::npos; at = text.find("HWCAPS", at))
            text.replace(at, 6, *firstHwcapsFolder());
    const std::string other = shownOtherUser();
    for (std::size_t at = text.find("OTHER"); at != std::string::npos; at = text.find("OTHER", at))
        text.replace(at, 5, other);
    for (std::size_t at = text.find("BASE"); at != std::string::npos; at = text.find("BASE", at))
        text.replace(at, 4, scratch.base());
    return text;
}

// The program's bytes with its section table gone, which the loader does
// not read: the run path is then only in its dynamic segment.
std::string withoutSections(const std::string& program)
{
    std::string image = damaged_module::readImage(program);
    Elf64_Ehdr header;
    std::memcpy(&header, image.data(), sizeof header);
    header.e_shoff = 0;
    header.e_shnum = 0;
    header.e_shstrndx = SHN_UNDEF;
    std::memcpy(image.data(), &header, sizeof header);
    return image;
}

// The image with its first dynamic entry of tag from changed by change;
// a failure where it has none.
std::string withDynamicEntry(std::string image, Elf64_Sxword from, const std::function<void(Elf64_Dyn&)>& change)
{
    Elf64_Ehdr header;
    std::memcpy(&header, image.data(), sizeof header);
    for (std::size_t i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr segment;
        std::memcpy(&segment, image.data() + header.e_phoff + i * sizeof segment, sizeof segment);
        if (segment.p_type != PT_DYNAMIC) continue;
        for (std::size_t at = segment.p_offset; at + sizeof(Elf64_Dyn) <= image.size(); at += sizeof(Elf64_Dyn)) {
            Elf64_Dyn entry;
            std::memcpy(&entry, image.data() + at, sizeof entry);
            if (entry.d_tag == DT_NULL) break;
            if (entry.d_tag != from) continue;
            change(entry);
            std::memcpy(image.data() + at, &entry, sizeof entry);
            return image;
        }
    }
    ADD_FAILURE() << "no dynamic entry of tag " << from;
    return image;
}

// The program's bytes with its DT_DEBUG entry, which the loader only
// writes, made a DT_RUNPATH of the empty name (the working folder).
std::string withEmptyRunPath(const std::string& program)
{
    return withDynamicEntry(damaged_module::readImage(program), DT_DEBUG, [](Elf64_Dyn& entry) { entry = {DT_RUNPATH, {0}}; });
}

// The file's bytes with its DT_RUNPATH entry made tag (DT_RPATH, or
// DT_DEBUG, which the loader only writes: no run path).
std::string retagged(const std::string& file, Elf64_Sxword tag)
{
    return withDynamicEntry(damaged_module::readImage(file), DT_RUNPATH, [tag](Elf64_Dyn& entry) { entry.d_tag = tag; });
}

// The file's bytes with the name of the needed library, at most as long,
// given in its string table.
std::string withNeededName(const std::string& file, const std::string& name)
{
    std::string image = damaged_module::readImage(file);
    const std::string before = std::string(1, '\0') + "libneeded_library.so" + '\0';
    const std::size_t at = image.find(before);
    EXPECT_NE(at, std::string::npos) << file;
    EXPECT_LE(name.size(), before.size() - 2);
    if (at != std::string::npos) image.replace(at + 1, before.size() - 2, name + std::string(before.size() - 2 - name.size(), '\0'));
    return image;
}

// The file's bytes as an ELF file of 32-bit class, which the loader of
// this program passes over.
std::string of32BitClass(const std::string& file)
{
    std::string image = damaged_module::readImage(file);
    image[EI_CLASS] = ELFCLASS32;
    return image;
}

// The program's bytes with its interpreter (PT_INTERP) made the first of
// paths, and each further one named by another PT_INTERP in place of a
// note after it, the names added at the end of the file (where the kernel
// reads them; the loader reads the name at the first one's address).
std::string withInterpreters(const std::string& program, const std::vector<std::string>& paths)
{
    std::string image = damaged_module::readImage(program);
    Elf64_Ehdr header;
    std::memcpy(&header, image.data(), sizeof header);
    std::size_t named = 0;
    Elf64_Addr address = 0;
    for (std::size_t i = 0; i < header.e_phnum && named < paths.size(); ++i) {
        Elf64_Phdr segment;
        const std::size_t at = header.e_phoff + i * sizeof segment;
        std::memcpy(&segment, image.data() + at, sizeof segment);
        if (segment.p_type == PT_INTERP) address = segment.p_vaddr;
        if (segment.p_type != (named == 0 ? PT_INTERP : PT_NOTE)) continue;
        segment = {PT_INTERP, PF_R, image.size(), address, address, paths[named].size() + 1, paths[named].size() + 1, 1};
        std::memcpy(image.data() + at, &segment, sizeof segment);
        image += paths[named++] + '\0';
    }
    EXPECT_EQ(named, paths.size()) << program << " has too few interpreters and notes";
    return image;
}

// The process's working folder, set for the object's life.
class WorkingFolder {
public:
    explicit WorkingFolder(const std::string& folder) : m_before(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~WorkingFolder() { std::filesystem::current_path(m_before); }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    std::filesystem::path m_before;
};

}  // namespace

// Each folder, link and the file on the way to a program is checked, links
// followed, and so is each library it would load from the folders its run
// path names; what passes is run by its resolved path, what fails says
// which one, why and what to do, and a place with no program there has
// nothing to say. A group lets no one else write only where it is its
// owner's private group, whatever the databases list. Only root makes
// another user's files, those of a group not its own and users: other
// users run the rest.
TEST(TrialProgramPlace, AProgramRunsOnlyWhereNoOtherUserCanChangeIt)
{
    struct Case {
        const char* what;
        std::vector<Scratch::Entry> entries;
        std::string checked;   // under the scratch folder
        std::string resolved;  // under the scratch folder; empty: not run
        std::string cause;
        std::string workingFolder = {};  // under the scratch folder, for a run path with an empty entry
        std::string writableByOtherUser = {};  // under the scratch folder: its access control list lets another user write
        uid_t checkedBy = ::geteuid();
    };
    const Accounts accounts;
    const uid_t self = ::geteuid();
    const Accounts::User own = accounts.own;
    const std::string library = TVQ_OBJECT_LIBRARY;
    const Case cases[] = {
        {"a program in a folder of this user's", {{'d', "a"}, {'f', "a/p"}}, "a/p", "a/p", ""},
        {"this user's program in a sticky folder that others write",
         {{'d', "t", 01777}, {'f', "t/p"}},
         "t/p",
         "t/p",
         ""},
        {"a relative link to a program, through ..",
         {{'d', "a"}, {'d', "b"}, {'f', "b/p"}, {'l', "a/l", 0, self, "../b/./p"}},
         "a/l",
         "b/p",
         ""},
        {"a folder that others write, not sticky",
         {{'d', "w", 0777}, {'f', "w/p"}},
         "w/p",
         "",
         "the folder BASE/w is writable by others (mode 0777) and not sticky; chmod go-w BASE/w leaves it to its owner"},
        {"a folder that users its access control list names write",
         {{'d', "c", 0755}, {'f', "c/p"}},
         "c/p",
         "",
         "the folder BASE/c is writable by the users and groups its access control list names (mode 0775) and not sticky; "
         "chmod go-w BASE/c leaves it to its owner",
         "",
         "c"},
        {"another user's folder",
         {{'d', "o", 0755, kOtherUser}, {'f', "o/p"}},
         "o/p",
         "",
         "the folder BASE/o belongs to user OTHER; chown root BASE/o leaves it to root"},
        {"another user's program in a sticky folder",
         {{'d', "t", 01777}, {'f', "t/p", 0755, kOtherUser}},
         "t/p",
         "",
         "the file BASE/t/p belongs to user OTHER; chown root BASE/t/p leaves it to root"},
        {"a link into a folder that others write",
         {{'d', "a"}, {'d', "w", 0777}, {'f', "w/p"}, {'l', "a/l", 0, self, "BASE/w/p"}},
         "a/l",
         "",
         "the folder BASE/w is writable by others (mode 0777) and not sticky; chmod go-w BASE/w leaves it to its owner"},
        {"a link in a folder that others write, to a safe program",
         {{'d', "a"}, {'f', "a/p"}, {'d', "w", 0777}, {'l', "w/l", 0, self, "../a/p"}},
         "w/l",
         "",
         "the folder BASE/w is writable by others (mode 0777) and not sticky; chmod go-w BASE/w leaves it to its owner"},
        {"another user's link in a sticky folder",
         {{'d', "a"}, {'f', "a/p"}, {'d', "t", 01777}, {'l', "t/l", 0, kOtherUser, "BASE/a/p"}},
         "t/l",
         "",
         "the link BASE/t/l belongs to user OTHER; chown -h root BASE/t/l leaves it to root"},
        {"no program where a folder others write", {{'d', "w", 0777}}, "w/p", "", ""},
        {"a file that is no program", {{'d', "a"}, {'f', "a/p", 0644}}, "a/p", "", ""},
        {"a link to itself", {{'d', "a"}, {'l', "a/l", 0, self, "l"}}, "a/l", "", ""},

        // A group: only its owner's private group, as umask 002 leaves a
        // user's files, lets no one else write.
        {"a user's folder and program that the user's private group writes",
         {{'d', "a", 0775, own.uid, "", own.group}, {'f', "a/p", 0775, own.uid, "", own.group}},
         "a/p",
         "a/p",
         "",
         "",
         "",
         own.uid},
        {"a user's private group that lists the user",
         {{'d', "a", 0775, accounts.listed.uid, "", accounts.listed.group}, {'f', "a/p", 0755, accounts.listed.uid}},
         "a/p",
         "a/p",
         "",
         "",
         "",
         accounts.listed.uid},
        {"a user's private group that lists another user",
         {{'d', "a", 0775, accounts.shared.uid, "", accounts.shared.group}, {'f', "a/p", 0755, accounts.shared.uid}},
         "a/p",
         "",
         "the folder BASE/a is writable by its group " + std::to_string(accounts.shared.group) + " (dtm" +
             std::to_string(::getpid()) + "s), which other users have (mode 0775) and not sticky; chmod go-w BASE/a "
             "leaves it to its owner",
         "",
         "",
         accounts.shared.uid},
        {"a group of another name than the owner's that no database lists a member of",
         {{'d', "a", 0775, own.uid, "", accounts.plain}, {'f', "a/p", 0755, own.uid}},
         "a/p",
         "",
         "the folder BASE/a is writable by its group " + std::to_string(accounts.plain) + " (dtm" +
             std::to_string(::getpid()) + "g), which is not its owner's private group (mode 0775) and not sticky; "
             "chmod go-w BASE/a leaves it to its owner",
         "",
         "",
         own.uid},
        {"the owner's primary group, of another name",
         {{'d', "a", 0775, accounts.member.uid, "", accounts.member.group}, {'f', "a/p", 0755, accounts.member.uid}},
         "a/p",
         "",
         "the folder BASE/a is writable by its group " + std::to_string(accounts.member.group) + " (dtm" +
             std::to_string(::getpid()) + "t), which is not its owner's private group (mode 0775) and not sticky; "
             "chmod go-w BASE/a leaves it to its owner",
         "",
         "",
         accounts.member.uid},
        {"a group named as the owner that is not its primary group",
         {{'d', "a", 0755, accounts.member.uid}, {'f', "a/p", 0775, accounts.member.uid, "", accounts.memberNamed}},
         "a/p",
         "",
         "the file BASE/a/p is writable by its group " + std::to_string(accounts.memberNamed) + " (dtm" +
             std::to_string(::getpid()) + "m), which is not its owner's private group (mode 0775); chmod go-w BASE/a/p "
             "leaves it to its owner",
         "",
         "",
         accounts.member.uid},
        {"the owner's primary group, named as the owner in other letters' case",
         {{'d', "a", 0775, accounts.capitals.uid, "", accounts.capitals.group}, {'f', "a/p", 0755, accounts.capitals.uid}},
         "a/p",
         "",
         "the folder BASE/a is writable by its group " + std::to_string(accounts.capitals.group) + " (DTM" +
             std::to_string(::getpid()) + "C), which is not its owner's private group (mode 0775) and not sticky; "
             "chmod go-w BASE/a leaves it to its owner",
         "",
         "",
         accounts.capitals.uid},
        {"a folder that a group no database names writes",
         {{'d', "g", 0775, self, "", kUnnamedGroup}, {'f', "g/p"}},
         "g/p",
         "",
         "the folder BASE/g is writable by its group 3999999, which the group database does not name (mode 0775) and not "
         "sticky; chmod go-w BASE/g leaves it to its owner"},

        // The folders of a program's run path, as much its code as the file.
        {"a run path folder of this user's", {{'d', "a"}, {'d', "a/bin"}, {'d', "a/lib"}, {'e', "a/bin/p"}}, "a/bin/p", "a/bin/p", ""},
        {"a run path folder that is missing where only this user makes it",
         {{'d', "a"}, {'d', "a/bin"}, {'e', "a/bin/p"}},
         "a/bin/p",
         "a/bin/p",
         ""},
        {"another user's run path folder",
         {{'d', "a"}, {'d', "a/bin"}, {'d', "a/lib", 0755, kOtherUser}, {'e', "a/bin/p"}},
         "a/bin/p",
         "",
         "its run path names BASE/a/bin/../lib: the folder BASE/a/lib belongs to user OTHER; chown root BASE/a/lib "
         "leaves it to root"},
        {"a run path folder that others write, sticky",
         {{'d', "a"}, {'d', "a/bin"}, {'d', "a/lib", 01777}, {'e', "a/bin/p"}},
         "a/bin/p",
         "",
         "its run path names BASE/a/bin/../lib, which is writable by others (mode 1777)"},
        {"a run path folder that others may make in a sticky folder",
         {{'d', "t", 01777}, {'d', "t/bin"}, {'e', "t/bin/p"}},
         "t/bin/p",
         "",
         "its run path names BASE/t/bin/../lib, which is missing and can be made in BASE/t, writable by others (mode 1777)"},
        {"a run path folder that a group not its owner's private group writes",
         {{'d', "a"}, {'d', "a/bin"}, {'d', "a/lib", 0775, self, "", accounts.plain}, {'e', "a/bin/p"}},
         "a/bin/p",
         "",
         "its run path names BASE/a/bin/../lib: the folder BASE/a/lib is writable by its group " +
             std::to_string(accounts.plain) + " (dtm" + std::to_string(::getpid()) +
             "g), which is not its owner's private group (mode 0775) and not sticky; chmod go-w BASE/a/lib leaves it to "
             "its owner"},
        {"a user's run path folder that the user's private group writes",
         {{'d', "a", 0775, own.uid, "", own.group},
          {'d', "a/bin", 0775, own.uid, "", own.group},
          {'d', "a/lib", 0775, own.uid, "", own.group},
          {'e', "a/bin/p", 0775, own.uid, "", own.group}},
         "a/bin/p",
         "a/bin/p",
         "",
         "",
         "",
         own.uid},
        // The loader reads DT_RPATH where there is no DT_RUNPATH, and an
        // empty entry as the working folder.
        {"a DT_RPATH folder that others may make in a sticky folder",
         {{'d', "t", 01777}, {'d', "t/bin"}, {'e', "t/bin/p", 0755, self, kOldRunPathProgram}},
         "t/bin/p",
         "",
         "its run path names BASE/t/bin/../lib, which is missing and can be made in BASE/t, writable by others (mode 1777)"},
        {"a run path whose empty entry names a working folder that others write",
         {{'d', "a"}, {'e', "a/p", 0755, self, TVQ_EMPTY_ENTRY_PROGRAM}, {'d', "w", 0777}},
         "a/p",
         "",
         "its run path names BASE/w: the folder BASE/w is writable by others (mode 0777) and not sticky; chmod go-w BASE/w "
         "leaves it to its owner",
         "w"},
        {"a run path whose empty entry names a working folder of this user's",
         {{'d', "a"}, {'e', "a/p", 0755, self, TVQ_EMPTY_ENTRY_PROGRAM}},
         "a/p",
         "a/p",
         "",
         "a"},

        // The libraries it loads from those folders, as much its code: the
        // trial program beside the object library, as the build folder and
        // a deployment beside the module have them.
        {"its library, a link to a file of this user's beside it",
         {{'d', "a"}, {'e', "a/p", 0755, self, kBuiltTrialProgram}, {'e', "a/lib.so.1.0", 0644, self, kBuiltObjectLibrary},
          {'l', "a/" + library, 0, self, "lib.so.1.0"}},
         "a/p",
         "a/p",
         ""},
        {"its library, another user's",
         {{'d', "a"}, {'e', "a/p", 0755, self, kBuiltTrialProgram}, {'e', "a/" + library, 0644, kOtherUser, kBuiltObjectLibrary}},
         "a/p",
         "",
         "it loads BASE/a/" + library + ": the file BASE/a/" + library + " belongs to user OTHER; chown root BASE/a/" +
             library + " leaves it to root"},
        {"its library, writable by others",
         {{'d', "a"}, {'e', "a/p", 0755, self, kBuiltTrialProgram}, {'e', "a/" + library, 0666, self, kBuiltObjectLibrary}},
         "a/p",
         "",
         "it loads BASE/a/" + library + ": the file BASE/a/" + library + " is writable by others (mode 0666); chmod go-w BASE/a/" +
             library + " leaves it to its owner"},
        {"its library, a link into a folder that others write",
         {{'d', "a"}, {'e', "a/p", 0755, self, kBuiltTrialProgram}, {'d', "w", 0777}, {'e', "w/lib.so", 0644, self, kBuiltObjectLibrary},
          {'l', "a/" + library, 0, self, "BASE/w/lib.so"}},
         "a/p",
         "",
         "it loads BASE/a/" + library + ": the folder BASE/w is writable by others (mode 0777) and not sticky; chmod go-w BASE/w "
         "leaves it to its owner"},
        {"another user's file in its run path folder that it does not load",
         {{'d', "a"}, {'e', "a/p", 0755, self, kBuiltTrialProgram}, {'e', "a/" + library, 0644, self, kBuiltObjectLibrary},
          {'f', "a/libunused.so.1", 0644, kOtherUser}},
         "a/p",
         "a/p",
         ""},
        // What a library loads in turn, found by its own run path.
        {"a library's library, another user's",
         {{'d', "a"}, {'d', "a/bin"}, {'d', "a/lib"}, {'e', "a/bin/p", 0755, self, TVQ_LIBRARY_PROGRAM},
          {'e', "a/lib/libneeding_library.so", 0644, self, TVQ_NEEDING_LIBRARY},
          {'e', "a/lib/libneeded_library.so", 0644, kOtherUser, TVQ_NEEDED_LIBRARY}},
         "a/bin/p",
         "",
         "it loads BASE/a/lib/libneeded_library.so: the file BASE/a/lib/libneeded_library.so belongs to user OTHER; "
         "chown root BASE/a/lib/libneeded_library.so leaves it to root"},
        {"a library's library of this user's",
         {{'d', "a"}, {'d', "a/bin"}, {'d', "a/lib"}, {'e', "a/bin/p", 0755, self, TVQ_LIBRARY_PROGRAM},
          {'e', "a/lib/libneeding_library.so", 0644, self, TVQ_NEEDING_LIBRARY},
          {'e', "a/lib/libneeded_library.so", 0644, self, TVQ_NEEDED_LIBRARY}},
         "a/bin/p",
         "a/bin/p",
         ""},

        // The subfolders of a run path folder that the loader looks in
        // first, each judged as the folder is, one that is missing where it
        // would be made.
        {"a loader subfolder of another user's",
         {{'d', "a"}, {'e', "a/p", 0755, self, kBuiltTrialProgram}, {'e', "a/" + library, 0644, self, kBuiltObjectLibrary},
          {'d', "a/glibc-hwcaps", 0755, kOtherUser}},
         "a/p",
         "",
         "its run path names BASE/a, in which the loader looks in BASE/a/HWCAPS: the folder BASE/a/glibc-hwcaps belongs to "
         "user OTHER; chown root BASE/a/glibc-hwcaps leaves it to root"},
        {"a loader subfolder that others write",
         {{'d', "a"}, {'e', "a/p", 0755, self, kBuiltTrialProgram}, {'e', "a/" + library, 0644, self, kBuiltObjectLibrary},
          {'d', "a/glibc-hwcaps", 0777}},
         "a/p",
         "",
         "its run path names BASE/a, in which the loader looks in BASE/a/HWCAPS: the folder BASE/a/glibc-hwcaps is writable "
         "by others (mode 0777) and not sticky; chmod go-w BASE/a/glibc-hwcaps leaves it to its owner"},
        {"a loader subfolder that others write, sticky",
         {{'d', "a"}, {'e', "a/p", 0755, self, kBuiltTrialProgram}, {'e', "a/" + library, 0644, self, kBuiltObjectLibrary},
          {'d', "a/glibc-hwcaps", 01777}},
         "a/p",
         "",
         "its run path names BASE/a, in which the loader looks in BASE/a/HWCAPS, which is missing and can be made in "
         "BASE/a/glibc-hwcaps, writable by others (mode 1777)"},
        {"a loader subfolder, a link into a folder that others write",
         {{'d', "a"}, {'e', "a/p", 0755, self, kBuiltTrialProgram}, {'e', "a/" + library, 0644, self, kBuiltObjectLibrary},
          {'d', "w", 0777}, {'l', "a/glibc-hwcaps", 0, self, "BASE/w"}},
         "a/p",
         "",
         "its run path names BASE/a, in which the loader looks in BASE/a/HWCAPS: the folder BASE/w is writable by others "
         "(mode 0777) and not sticky; chmod go-w BASE/w leaves it to its owner"},
        {"its library in a loader subfolder, writable by others",
         {{'d', "a"}, {'e', "a/p", 0755, self, kBuiltTrialProgram}, {'e', "a/" + library, 0644, self, kBuiltObjectLibrary},
          {'d', "a/glibc-hwcaps"}, {'d', "a/HWCAPS"}, {'e', "a/HWCAPS/" + library, 0666, self, kBuiltObjectLibrary}},
         "a/p",
         "",
         "it loads BASE/a/HWCAPS/" + library + ": the file BASE/a/HWCAPS/" + library +
             " is writable by others (mode 0666); chmod go-w BASE/a/HWCAPS/" + library + " leaves it to its owner"},
        {"its library in a loader subfolder of this user's",
         {{'d', "a"}, {'e', "a/p", 0755, self, kBuiltTrialProgram}, {'d', "a/glibc-hwcaps"}, {'d', "a/HWCAPS"},
          {'e', "a/HWCAPS/" + library, 0644, self, kBuiltObjectLibrary}},
         "a/p",
         "a/p",
         ""},

        // A place that is missing, judged where it would be made.
        {"its library, a link to a missing file in a folder that others write",
         {{'d', "a"}, {'e', "a/p", 0755, self, kBuiltTrialProgram}, {'e', "a/" + library, 0644, self, kBuiltObjectLibrary},
          {'d', "w", 0777}, {'l', "a/libz.so.1", 0, self, "BASE/w/libz.so.1"}},
         "a/p",
         "",
         "it looks for BASE/a/libz.so.1: the folder BASE/w is writable by others (mode 0777) and not sticky; chmod go-w BASE/w "
         "leaves it to its owner"},
        {"its library, a link to a missing file in a sticky folder",
         {{'d', "a"}, {'e', "a/p", 0755, self, kBuiltTrialProgram}, {'e', "a/" + library, 0644, self, kBuiltObjectLibrary},
          {'d', "t", 01777}, {'l', "a/libz.so.1", 0, self, "../t/libz.so.1"}},
         "a/p",
         "",
         "it looks for BASE/a/libz.so.1, which is missing and can be made in BASE/t, writable by others (mode 1777)"},
        {"its library, a link to a missing file in a folder of this user's",
         {{'d', "a"}, {'e', "a/p", 0755, self, kBuiltTrialProgram}, {'e', "a/" + library, 0644, self, kBuiltObjectLibrary},
          {'l', "a/libz.so.1", 0, self, "none/libz.so.1"}},
         "a/p",
         "a/p",
         ""},

        // A user who is not root is told what it can do: only root changes
        // another user's entry or root's.
        {"another user's folder, to a user who is not root",
         {{'d', "o", 0755, kOtherUser}, {'f', "o/p", 0755, own.uid, "", own.group}},
         "o/p",
         "",
         "the folder BASE/o belongs to user OTHER; only root can change that: use a folder of your own",
         "",
         "",
         own.uid},
        {"root's folder that others write, to a user who is not root",
         {{'d', "w", 0777}, {'f', "w/p", 0755, own.uid, "", own.group}},
         "w/p",
         "",
         "the folder BASE/w is writable by others (mode 0777) and not sticky; only root can change that: use a folder of your own",
         "",
         "",
         own.uid},
        {"the user's own folder that others write",
         {{'d', "w", 0777, own.uid, "", own.group}, {'f', "w/p", 0755, own.uid, "", own.group}},
         "w/p",
         "",
         "the folder BASE/w is writable by others (mode 0777) and not sticky; chmod go-w BASE/w leaves it to its owner",
         "",
         "",
         own.uid},
    };
    std::vector<std::string> skipped;
    for (const Case& c : cases) {
        const bool needsRoot = c.checkedBy != self || std::any_of(c.entries.begin(), c.entries.end(), [](const Scratch::Entry& entry) {
                                   return entry.needsRoot();
                               });
        if (needsRoot && ::geteuid() != 0) {
            skipped.push_back(c.what);
            continue;
        }
        std::string named = c.cause;
        for (const Scratch::Entry& entry : c.entries) named += entry.name;
        if (const std::string why = hwcapsSkipped(named); !why.empty()) {
            std::cout << "[  SKIPPED ] " << c.what << ": " << why << "\n";
            continue;
        }
        const Scratch scratch;
        for (Scratch::Entry entry : c.entries) {
            entry.name = placed(entry.name, scratch);
            entry.target = placed(entry.target, scratch);
            scratch.make(entry);
        }
        if (!c.writableByOtherUser.empty() && !test_support::letWrite(scratch / c.writableByOtherUser, kOtherUser)) {
            skipped.push_back(std::string(c.what) + " (the file system keeps no access control lists)");
            continue;
        }
        const std::optional<WorkingFolder> working =
            c.workingFolder.empty() ? std::nullopt : std::make_optional<WorkingFolder>(scratch / c.workingFolder);
        const auto program = checkedBy(c.checkedBy, scratch / c.checked);
        EXPECT_EQ(program.resolved.string(), c.resolved.empty() ? "" : scratch / c.resolved) << c.what;
        EXPECT_EQ(program.cause, placed(c.cause, scratch)) << c.what;
    }
    for (const std::string& what : skipped)
        std::cout << "[  SKIPPED ] " << what
                  << ": another user's files, a group's not its own and the users a case checks as are made by root\n";
}

// A program's run path is read from its dynamic segment as the loader
// reads it: without the section table too, and DT_RPATH only where there is
// no DT_RUNPATH.
TEST(TrialProgramPlace, ARunPathIsReadAsTheLoaderReadsIt)
{
    const std::string unsafe =
        "its run path names BASE/t/bin/../lib, which is missing and can be made in BASE/t, writable by others (mode 1777)";
    for (const std::string& built : {kRunPathProgram, kOldRunPathProgram}) {
        const Scratch scratch;
        for (const Scratch::Entry& entry : std::vector<Scratch::Entry>{{'d', "t", 01777}, {'d', "t/bin"}})
            scratch.make(entry);
        std::ofstream(scratch / "t/bin/p", std::ios::binary) << withoutSections(built);
        ASSERT_EQ(::chmod((scratch / "t/bin/p").c_str(), 0755), 0);
        EXPECT_EQ(checkProgram(scratch / "t/bin/p").cause, placed(unsafe, scratch)) << built;
    }

    const Scratch scratch;
    for (const Scratch::Entry& entry : std::vector<Scratch::Entry>{{'d', "a"}, {'d', "t", 01777}, {'d', "t/bin"}})
        scratch.make(entry);
    std::ofstream(scratch / "t/bin/p", std::ios::binary) << withEmptyRunPath(kOldRunPathProgram);
    ASSERT_EQ(::chmod((scratch / "t/bin/p").c_str(), 0755), 0);
    const WorkingFolder working(scratch / "a");
    EXPECT_EQ(checkProgram(scratch / "t/bin/p").cause, "") << "DT_RPATH read beside DT_RUNPATH";
}

// The libraries a program loads are looked for as the loader looks for
// them: a program's DT_RUNPATH serves its own needs only, a DT_RPATH its
// libraries' too; a file the loader passes over (another class) is not the
// one it takes; a name with a '/' is a path, from the working folder where
// relative, and $ORIGIN in it the folder of the library that names it; a
// library is looked at once, however often it is needed.
TEST(TrialProgramPlace, TheLibrariesItLoadsAreFoundAsTheLoaderFindsThem)
{
    struct File {
        std::string name;  // under the scratch folder
        std::string bytes;
        mode_t mode = 0644;
    };
    struct Case {
        const char* what;
        std::vector<File> files;
        std::string cause;  // empty: run
    };
    const std::string needing = TVQ_NEEDING_LIBRARY;
    const std::string needed = TVQ_NEEDED_LIBRARY;
    const std::string program = damaged_module::readImage(TVQ_LIBRARY_PROGRAM);
    const auto writable = [](const std::string& file) {
        return "it loads BASE/" + file + ": the file BASE/" + file + " is writable by others (mode 0666); chmod go-w BASE/" +
               file + " leaves it to its owner";
    };
    const Case cases[] = {
        {"a library's need where the program's run path is a DT_RUNPATH",
         {{"a/bin/p", program, 0755},
          {"a/lib/libneeding_library.so", retagged(needing, DT_DEBUG)},
          {"a/lib/libneeded_library.so", damaged_module::readImage(needed), 0666}},
         ""},
        {"a library's need where the program's run path is a DT_RPATH",
         {{"a/bin/p", retagged(TVQ_LIBRARY_PROGRAM, DT_RPATH), 0755},
          {"a/lib/libneeding_library.so", retagged(needing, DT_DEBUG)},
          {"a/lib/libneeded_library.so", damaged_module::readImage(needed), 0666}},
         writable("a/lib/libneeded_library.so")},
        {"a library of another class, which the loader passes over",
         {{"a/bin/p", program, 0755},
          {"a/bin/libneeding_library.so", of32BitClass(needing)},
          {"a/lib/libneeding_library.so", damaged_module::readImage(needing), 0666}},
         writable("a/lib/libneeding_library.so")},
        {"a library that the loader takes before another of that name",
         {{"a/bin/p", program, 0755},
          {"a/bin/libneeding_library.so", damaged_module::readImage(needing)},
          {"a/lib/libneeding_library.so", damaged_module::readImage(needing), 0666}},
         ""},
        {"a needed path from the working folder",
         {{"a/bin/p", program, 0755},
          {"a/lib/libneeding_library.so", withNeededName(needing, "w/libneeded.so")},
          {"w/libneeded.so", damaged_module::readImage(needed), 0666}},
         writable("w/libneeded.so")},
        {"a needed path from the folder of the library that needs it",
         {{"a/bin/p", program, 0755},
          {"a/lib/libneeding_library.so", withNeededName(needing, "$ORIGIN/n.so")},
          {"a/lib/n.so", damaged_module::readImage(needed), 0666}},
         writable("a/lib/n.so")},
        {"a library that needs itself, looked at once",
         {{"a/bin/p", program, 0755},
          {"a/lib/libneeding_library.so", withNeededName(needing, "x.so")},
          {"a/lib/x.so", withNeededName(needing, "x.so")}},
         ""},
        {"a needed name with a token the loader expands by the machine",
         {{"a/bin/p", program, 0755}, {"a/lib/libneeding_library.so", withNeededName(needing, "$LIB/n.so")}},
         "its library BASE/a/lib/libneeding_library.so needs $LIB/n.so, which this check cannot read as the loader does"},
        {"a needed name without a '/' but with such a token",
         {{"a/bin/p", program, 0755}, {"a/lib/libneeding_library.so", withNeededName(needing, "lib$LIB.so")}},
         "its library BASE/a/lib/libneeding_library.so needs lib$LIB.so, which this check cannot read as the loader does"},
    };
    for (const Case& c : cases) {
        const Scratch scratch;
        for (const Scratch::Entry& entry : std::vector<Scratch::Entry>{{'d', "a"}, {'d', "a/bin"}, {'d', "a/lib"}, {'d', "w"}})
            scratch.make(entry);
        for (const File& file : c.files) {
            std::ofstream(scratch / file.name, std::ios::binary) << file.bytes;
            ASSERT_EQ(::chmod((scratch / file.name).c_str(), file.mode), 0) << file.name;
        }
        const WorkingFolder working(scratch.base());
        const auto checked = checkProgram(scratch / "a/bin/p");
        EXPECT_EQ(checked.cause, placed(c.cause, scratch)) << c.what;
        EXPECT_EQ(checked.resolved.string(), c.cause.empty() ? scratch / "a/bin/p" : "") << c.what;
    }
}

// The running program's places come first, then the module's; a place
// another user can change is passed over and named with why; a name that
// is not absolute is never looked up.
TEST(TrialProgramPlace, TheProgramIsFoundBesideTheHostElseBesideTheModule)
{
    const Scratch scratch;
    for (const Scratch::Entry& entry :
         std::vector<Scratch::Entry>{{'d', "host"}, {'d', "host/bin"}, {'d', "x"}, {'f', "x/dtmframe-trial"},
                                     {'d', "libexec", 0777}, {'d', "libexec/TVQOVPB15010201"},
                                     {'f', "libexec/TVQOVPB15010201/dtmframe-trial"}})
        scratch.make(entry);
    const std::string host = scratch / "host/bin/host";
    const std::string module = scratch / "x/m.so";
    EXPECT_EQ(findProgram(module, {}, host).path, scratch / "x/dtmframe-trial");
    scratch.make({'f', "host/bin/dtmframe-trial"});
    EXPECT_EQ(findProgram(module, {}, host).path, scratch / "host/bin/dtmframe-trial");

    // What a host loading /tmp/x/m.so found in /tmp/libexec.
    std::filesystem::remove(scratch / "host/bin/dtmframe-trial");
    std::filesystem::remove(scratch / "x/dtmframe-trial");
    const auto planted = findProgram(module, {}, host);
    EXPECT_EQ(planted.path, "");
    EXPECT_EQ(planted.problem,
              placed("no trial program to try it in (looked for BASE/host/bin/dtmframe-trial, "
                     "BASE/host/libexec/TVQOVPB15010201/dtmframe-trial, BASE/x/dtmframe-trial and "
                     "BASE/libexec/TVQOVPB15010201/dtmframe-trial; BASE/libexec/TVQOVPB15010201/dtmframe-trial not run: "
                     "the folder BASE/libexec is writable by others (mode 0777) and not sticky; chmod go-w BASE/libexec "
                     "leaves it to its owner)",
                     scratch));

    EXPECT_EQ(findProgram(module, {.program = "bin/dtmframe-trial"}, host).problem,
              "no trial program to try it in (bin/dtmframe-trial is not an absolute path)");
    setenv("DTMFRAME_TRIAL", "bin/dtmframe-trial", 1);
    EXPECT_EQ(findProgram(module, {}, host).problem,
              "no trial program to try it in (bin/dtmframe-trial, named by DTMFRAME_TRIAL, is not an absolute path)");
    unsetenv("DTMFRAME_TRIAL");
}

// A place seen from the module's folder through a link and "..": the
// kernel's (x/l/.. is the folder of l's target), not a lexical reading's.
TEST(TrialProgramPlace, APlaceThroughALinkAndDotDotIsWhereTheKernelFindsIt)
{
    const Scratch scratch;
    for (const Scratch::Entry& entry :
         std::vector<Scratch::Entry>{{'d', "srv"}, {'d', "srv/b"}, {'d', "srv/libexec"}, {'d', "srv/libexec/TVQOVPB15010201"},
                                     {'f', "srv/libexec/TVQOVPB15010201/dtmframe-trial"}, {'d', "x"},
                                     {'l', "x/l", 0, ::geteuid(), "BASE/srv/b"}, {'d', "x/libexec"},
                                     {'d', "x/libexec/TVQOVPB15010201"}, {'f', "x/libexec/TVQOVPB15010201/dtmframe-trial"}})
        scratch.make({entry.kind, entry.name, entry.mode, entry.owner, placed(entry.target, scratch)});
    const auto found = findProgram(scratch / "x/l/m.so", {}, {});
    EXPECT_EQ(found.problem, "");
    EXPECT_EQ(found.path.string(), scratch / "srv/libexec/TVQOVPB15010201/dtmframe-trial");
}

// A program planted where another user writes, which would answer that the
// trial went well, is not run: the module is refused, naming why.
TEST(TrialProgramPlace, APlantedProgramIsNotRunAndTheModuleIsRefused)
{
    const Scratch scratch;
    scratch.make({'d', "w", 0777});
    std::ofstream(scratch / "w/dtmframe-trial") << "#!/bin/sh\nprintf 'started\\npassed\\n' >&3\n";
    ASSERT_EQ(chmod((scratch / "w/dtmframe-trial").c_str(), 0755), 0);
    const frame_test::CopyBeside module(frame_test::kFixtureModule, "planted");
    module.write(damaged_module::readImage(frame_test::kFixtureModule));
    EXPECT_EQ(frame_test::loadError(module.path(), {.program = scratch / "w/dtmframe-trial"}),
              placed("cannot load module '" + module.path() + "': no trial program to try it in (looked for BASE/w/dtmframe-trial; "
                     "BASE/w/dtmframe-trial not run: the folder BASE/w is writable by others (mode 0777) and not sticky; "
                     "chmod go-w BASE/w leaves it to its owner)",
                     scratch));
}

// Each layout that the build and a host's deployment make, in a folder
// straight in /tmp, runs its trial program: none names a folder outside
// the layout (/tmp/lib, which any user can make) in its run path, and the
// sound module loads.
TEST(TrialProgramPlace, TheSoundModuleLoadsInEachLayoutInAFolderStraightInTmp)
{
    struct Layout {
        const char* what;
        std::string trial;      // the trial program of the layout
        std::string trialIn;    // where it lies in the layout
        std::string modulesIn;  // where the module and the object library lie
        std::string hostIn;     // where the host's program lies
    };
    const std::string built = std::string(TVQ_BINARY_DIR) + "/dtmframe-trial";
    const Layout layouts[] = {
        {"a build folder", built, "bin", "bin", "bin"},
        {"beside the module", built, ".", ".", "host"},
        {"beside the host's program", TVQ_TRIAL_BESIDE_HOST, "bin", "lib", "bin"},
    };
    for (const Layout& layout : layouts) {
        const Scratch scratch("/tmp");
        for (const std::string& folder : {layout.trialIn, layout.modulesIn, layout.hostIn})
            std::filesystem::create_directories(scratch / folder);
        std::filesystem::copy_file(layout.trial, scratch / (layout.trialIn + "/dtmframe-trial"));
        std::filesystem::copy_file(std::string(TVQ_BINARY_DIR) + "/" + TVQ_OBJECT_LIBRARY,
                                   scratch / (layout.modulesIn + "/" + TVQ_OBJECT_LIBRARY));
        // A copy, so that no earlier load of the module spares it the trial.
        const std::string module = scratch / (layout.modulesIn + "/TVQOVPB15010201.so");
        std::filesystem::copy_file(TVQ_MODULE_PATH, module);

        const auto found = findProgram(module, {}, scratch / (layout.hostIn + "/host"));
        EXPECT_EQ(found.problem, "") << layout.what;
        EXPECT_EQ(found.path.string(), std::filesystem::path(scratch / (layout.trialIn + "/dtmframe-trial")).lexically_normal())
            << layout.what;
        EXPECT_EQ(frame_test::loadError(module, {.program = found.path}), "loaded") << layout.what;
    }
}

// The interpreter that the kernel runs for the program, its first
// PT_INTERP (the kernel says which, running a program that names two), is
// as much its code: judged by the path rule, a missing one where it would
// be made, a relative one from the working folder, as the kernel takes it.
// The system's own passes (every case above).
TEST(TrialProgramPlace, ItsInterpreterIsJudgedByThePathRule)
{
    struct Case {
        const char* what;
        std::vector<std::string> interpreters;  // its PT_INTERP segments, in their order
        std::string cause;                      // empty: run
        std::string working = {};               // the working folder, under the scratch folder; empty: as it is
    };
    const std::string writable = "the folder BASE/w is writable by others (mode 0777) and not sticky; chmod go-w BASE/w leaves "
                                 "it to its owner";
    const Case cases[] = {
        {"an interpreter in a folder that others write", {"BASE/w/ld.so"}, "its interpreter BASE/w/ld.so: " + writable},
        {"a missing interpreter that others may make", {"BASE/t/none"},
         "its interpreter BASE/t/none, which is missing and can be made in BASE/t, writable by others (mode 1777)"},
        {"an interpreter of this user's", {"BASE/a/ld.so"}, ""},
        {"a relative interpreter in the working folder, which others write", {"ld.so"}, "its interpreter ld.so: " + writable,
         "w"},
        {"a relative interpreter in the working folder, this user's", {"ld.so"}, "", "a"},
        {"the first of two in a folder that others write", {"BASE/w/ld.so", "BASE/a/ld.so"},
         "its interpreter BASE/w/ld.so: " + writable},
        {"the second of two in a folder that others write", {"BASE/a/ld.so", "BASE/w/ld.so"}, ""},
    };
    for (const Case& c : cases) {
        const Scratch scratch;
        for (const Scratch::Entry& entry : std::vector<Scratch::Entry>{{'d', "a"}, {'d', "w", 0777}, {'d', "t", 01777}})
            scratch.make(entry);
        for (const std::string folder : {"a", "w"}) std::filesystem::copy_file(kInterpreter, scratch / (folder + "/ld.so"));
        std::vector<std::string> interpreters;
        for (const std::string& interpreter : c.interpreters) interpreters.push_back(placed(interpreter, scratch));
        std::ofstream(scratch / "a/p", std::ios::binary) << withInterpreters(kRunPathProgram, interpreters);
        ASSERT_EQ(::chmod((scratch / "a/p").c_str(), 0755), 0);
        std::optional<WorkingFolder> working;
        if (!c.working.empty()) working.emplace(scratch / c.working);
        const auto checked = checkProgram(scratch / "a/p");
        EXPECT_EQ(checked.cause, placed(c.cause, scratch)) << c.what;
        EXPECT_EQ(checked.resolved.string(), c.cause.empty() ? scratch / "a/p" : "") << c.what;
    }

    // The kernel runs the program with the first: a missing one first
    // fails it, the system's first runs it.
    const Scratch scratch;
    const auto runs = [&scratch](const std::vector<std::string>& interpreters) {
        std::ofstream(scratch / "p", std::ios::binary) << withInterpreters(kRunPathProgram, interpreters);
        EXPECT_EQ(::chmod((scratch / "p").c_str(), 0755), 0);
        const std::string program = scratch / "p";
        char* arguments[] = {const_cast<char*>(program.c_str()), nullptr};
        pid_t pid = 0;
        int status = -1;
        return ::posix_spawn(&pid, program.c_str(), nullptr, nullptr, arguments, environ) == 0 &&
               ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    EXPECT_TRUE(runs({kInterpreter, scratch / "none"}));
    EXPECT_FALSE(runs({scratch / "none", kInterpreter}));
}

// Only an ELF program of this machine that the check reads whole is run:
// a script, whatever runs it, a file of another format and one that this
// user cannot read (which the kernel would run all the same) are refused
// in one line that says to name the program itself, and what they would
// run is never run.
TEST(TrialProgramPlace, OnlyAnElfProgramTheCheckCanReadIsRun)
{
    const Accounts accounts;
    const std::string program = damaged_module::readImage(kPlainProgram);
    const auto withHeader = [&program](const std::function<void(Elf64_Ehdr&)>& change) {
        std::string image = program;
        Elf64_Ehdr header;
        std::memcpy(&header, image.data(), sizeof header);
        change(header);
        std::memcpy(image.data(), &header, sizeof header);
        return image;
    };
    struct Case {
        const char* what;
        std::string bytes;
        std::string why;  // in the refusal
        mode_t mode = 0755;
        uid_t checkedBy = ::geteuid();
    };
    std::vector<Case> cases = {
        {"a shell script", "#!/bin/sh\nexit 0\n", "too short for an ELF header"},
        {"a script that env runs", "#!/usr/bin/env sh\n" + std::string(80, '#') + "\n", "not an ELF file (no ELF header)"},
        {"a script whose line has no end", "#!" + std::string(300, 'X'), "not an ELF file (no ELF header)"},
        {"an empty file", "", "too short for an ELF header"},
        {"an ELF program of 32-bit class", of32BitClass(kPlainProgram), "built for another machine"},
        {"an ELF program of another machine", withHeader([](Elf64_Ehdr& h) { h.e_machine = EM_S390; }), "built for another machine"},
        {"an ELF object file", withHeader([](Elf64_Ehdr& h) { h.e_type = ET_REL; }), "ELF type 1, not a program"},
    };
    // Root reads every file: root's that another user checks, else one of
    // this user's that it may only run.
    if (::geteuid() == 0)
        cases.push_back({"a program this user cannot read", program, "cannot open the file: Permission denied", 0711, accounts.own.uid});
    else
        cases.push_back({"a program this user cannot read", program, "cannot open the file: Permission denied", 0111});
    for (const Case& c : cases) {
        const Scratch scratch;
        std::ofstream(scratch / "p", std::ios::binary) << c.bytes;
        ASSERT_EQ(::chmod((scratch / "p").c_str(), c.mode), 0);
        const auto checked = checkedBy(c.checkedBy, scratch / "p");
        EXPECT_EQ(checked.cause, "it is not an ELF program of this machine that this check can read (" + c.why +
                                     "); name the program itself, not a script or another file that runs it")
            << c.what;
        EXPECT_EQ(checked.resolved.string(), "") << c.what;
    }

    // A script named as the trial program, which would answer that the
    // trial passed and leave a file, is not run: the module is refused.
    const Scratch scratch;
    std::ofstream(scratch / "trial") << "#!/bin/sh\ntouch " << scratch / "ran" << "\nprintf 'started\\npassed\\n' >&3\n";
    ASSERT_EQ(::chmod((scratch / "trial").c_str(), 0755), 0);
    const frame_test::UntriedCopy module(frame_test::kFixtureModule, "scripted");
    EXPECT_EQ(frame_test::loadError(module.path(), {.program = scratch / "trial"}),
              placed("cannot load module '" + module.path() + "': no trial program to try it in (looked for BASE/trial; "
                     "BASE/trial not run: it is not an ELF program of this machine that this check can read (not an ELF "
                     "file (no ELF header)); name the program itself, not a script or another file that runs it)",
                     scratch));
    EXPECT_FALSE(std::filesystem::exists(scratch / "ran"));
}

// This process's environment with entries added after its own, for the
// life of the object (an entry named twice as well, which setenv cannot
// make).
class AddedEnvironment {
public:
    explicit AddedEnvironment(const std::vector<std::string>& added) : m_before(environ)
    {
        for (char** variable = environ; *variable; ++variable) m_entries.emplace_back(*variable);
        m_entries.insert(m_entries.end(), added.begin(), added.end());
        for (std::string& entry : m_entries) m_pointers.push_back(entry.data());
        m_pointers.push_back(nullptr);
        environ = m_pointers.data();
    }
    ~AddedEnvironment() { environ = m_before; }
    AddedEnvironment(const AddedEnvironment&) = delete;
    AddedEnvironment& operator=(const AddedEnvironment&) = delete;

private:
    char** m_before;
    std::vector<std::string> m_entries;
    std::vector<char*> m_pointers;
};

// What the loader says with LD_DEBUG=libs (and its messages on standard
// error) running program in this process's environment, each line.
std::vector<std::string> loaderSays(const std::string& program, const std::string& file)
{
    std::vector<std::string> environment;
    for (char** variable = environ; *variable; ++variable)
        if (std::string_view(*variable).rfind("LD_DEBUG", 0) != 0) environment.emplace_back(*variable);
    environment.emplace_back("LD_DEBUG=libs");
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::string name = program;
    char* argv[] = {name.data(), nullptr};
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(failed, 0);
    int status = 0;
    if (failed == 0) {
        EXPECT_EQ(waitpid(pid, &status, 0), pid);
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::vector<std::string> lines;
    std::ifstream said(file);
    for (std::string line; std::getline(said, line);) lines.push_back(line);
    return lines;
}

// Every place the loader tries for a library, in its order (as it says
// with LD_DEBUG=libs running the program, here with every subfolder it
// looks in there), is one the check judges in that order: a file writable
// by others in any of them is refused, and is passed over where a file the
// loader takes comes before it. So in each environment the trial program
// may have, which chooses the places: the loader's own rules read every
// entry (of two GLIBC_TUNABLES, the last), and a copy the loader would
// take in a place it looks in only in another environment is passed over.
TEST(TrialProgramPlace, EveryPlaceTheLoaderTriesIsJudgedInItsOrder)
{
    const Scratch scratch;
    for (const Scratch::Entry& entry : std::vector<Scratch::Entry>{{'d', "a"}, {'d', "a/bin"}, {'d', "a/lib"}}) scratch.make(entry);
    std::filesystem::copy_file(TVQ_LIBRARY_PROGRAM, scratch / "a/bin/p");
    const std::string needing = "libneeding_library.so";
    std::filesystem::copy_file(TVQ_NEEDING_LIBRARY, scratch / ("a/lib/" + needing));
    std::filesystem::copy_file(TVQ_NEEDED_LIBRARY, scratch / "a/lib/libneeded_library.so");
    struct Environment {
        const char* what;
        std::vector<std::string> added;
    };
    const Environment environments[] = {
        {"this process's", {}},
        {"LD_HWCAP_MASK=0", {"LD_HWCAP_MASK=0"}},
        {"two tunables, the mask 0 first", {"GLIBC_TUNABLES=glibc.cpu.hwcap_mask=0", "GLIBC_TUNABLES=glibc.cpu.hwcap_mask=0xff"}},
        {"two tunables, the mask 0 last", {"GLIBC_TUNABLES=glibc.cpu.hwcap_mask=0xff", "GLIBC_TUNABLES=glibc.cpu.hwcap_mask=0"}},
        {"the loader's messages sent elsewhere", {"LD_DEBUG=files", "LD_DEBUG_OUTPUT=" + scratch / "elsewhere"}},
    };
    // Each subfolder a loader named in any environment so far.
    std::vector<std::string> everyName;
    for (const Environment& environment : environments) {
        SCOPED_TRACE(environment.what);
        const AddedEnvironment added(environment.added);
        // What the loader says running the program: its first search names
        // every subfolder of a/bin it looks in, then a/bin.
        std::vector<std::string> names;
        for (const std::string& line : loaderSays(scratch / "a/bin/p", scratch / "said"))
            if (const std::size_t at = line.find("search path="); at != std::string::npos) {
                const std::string list = line.substr(at + 12, line.find('\t', at) - at - 12);
                const std::string folder = scratch / "a/bin";
                for (std::size_t start = 0; list.compare(start, folder.size() + 1, folder + '/') == 0;) {
                    const std::size_t end = list.find(':', start);
                    names.push_back(list.substr(start + folder.size() + 1, end - start - folder.size() - 1));
                    start = end + 1;
                }
                break;
            }
        EXPECT_EQ(loaderSubfolders(kInterpreter).names, names);
        for (const std::string& name : names)
            if (std::find(everyName.begin(), everyName.end(), name) == everyName.end()) everyName.push_back(name);
        for (const std::string folder : {"a/bin", "a/lib"})
            for (const std::string& name : everyName) std::filesystem::create_directories(scratch / (folder + "/" + name));
        std::vector<std::string> tried;
        for (const std::string& line : loaderSays(scratch / "a/bin/p", scratch / "said"))
            if (const std::size_t at = line.find("trying file="); at != std::string::npos && line.ends_with("/" + needing))
                tried.push_back(line.substr(at + 12));
        // Each subfolder and the folder, of both folders of the run path.
        ASSERT_EQ(tried.size(), 2 * (names.size() + 1));
        ASSERT_EQ(tried.back(), scratch / "a/bin/../lib/" + needing);
        // A loader may name a subfolder twice (x86_64 as the platform and as a
        // capability): it tries that file twice, one place all the same.
        std::vector<std::string> places;
        for (const std::string& place : tried)
            if (std::find(places.begin(), places.end(), place) == places.end()) places.push_back(place);
        tried = std::move(places);
        // A sound copy in each place this loader passes by.
        std::vector<std::string> passedBy;
        for (const std::string folder : {"a/bin/", "a/bin/../lib/"})
            for (const std::string& name : everyName)
                if (std::find(names.begin(), names.end(), name) == names.end()) passedBy.push_back(scratch / folder + name + "/" + needing);
        for (const std::string& place : passedBy) std::filesystem::copy_file(TVQ_NEEDING_LIBRARY, place);

        const auto unsafe = [](const std::string& place) {
            const std::string shown = posixio::withDotsResolved(place).string();
            return "it loads " + shown + ": the file " + shown + " is writable by others (mode 0666); chmod go-w " + shown +
                   " leaves it to its owner";
        };
        const auto write = [&](const std::string& place, mode_t mode) {
            std::filesystem::copy_file(TVQ_NEEDING_LIBRARY, place, std::filesystem::copy_options::overwrite_existing);
            ASSERT_EQ(::chmod(place.c_str(), mode), 0) << place;
        };
        for (std::size_t i = 0; i + 1 < tried.size(); ++i) {
            write(tried[i], 0666);
            EXPECT_EQ(checkProgram(scratch / "a/bin/p").cause, unsafe(tried[i])) << tried[i];
            write(tried[i], 0644);
            write(tried[i + 1], 0666);
            EXPECT_EQ(checkProgram(scratch / "a/bin/p").cause, "") << tried[i] << " before " << tried[i + 1];
            std::filesystem::remove(tried[i]);
            if (i + 2 < tried.size())
                std::filesystem::remove(tried[i + 1]);
            else
                write(tried[i + 1], 0644);
        }
        for (const std::string& place : passedBy) std::filesystem::remove(place);
    }
}

// The libraries that libraries need are read at every level, and at most
// the bound of them: a chain of three below the program, the last another
// user's to change.
TEST(TrialProgramPlace, TheLibrariesItLoadsAreReadAtEveryLevelUpToTheBound)
{
    const Scratch scratch;
    for (const Scratch::Entry& entry : std::vector<Scratch::Entry>{{'d', "a"}, {'d', "a/bin"}, {'d', "a/lib"}}) scratch.make(entry);
    const std::string needing = TVQ_NEEDING_LIBRARY;
    const std::pair<std::string, std::string> files[] = {
        {"a/bin/p", damaged_module::readImage(TVQ_LIBRARY_PROGRAM)},
        {"a/lib/libneeding_library.so", withNeededName(needing, "l2.so")},
        {"a/lib/l2.so", withNeededName(needing, "l3.so")},
        {"a/lib/l3.so", damaged_module::readImage(TVQ_NEEDED_LIBRARY)},
    };
    for (const auto& [name, bytes] : files) std::ofstream(scratch / name, std::ios::binary) << bytes;
    ASSERT_EQ(::chmod((scratch / "a/bin/p").c_str(), 0755), 0);
    EXPECT_EQ(checkProgram(scratch / "a/bin/p", 3).cause, "");
    EXPECT_EQ(checkProgram(scratch / "a/bin/p", 2).cause, "it loads more than 2 libraries outside the system's folders");
    ASSERT_EQ(::chmod((scratch / "a/lib/l3.so").c_str(), 0666), 0);
    EXPECT_EQ(checkProgram(scratch / "a/bin/p", 3).cause,
              placed("it loads BASE/a/lib/l3.so: the file BASE/a/lib/l3.so is writable by others (mode 0666); chmod go-w "
                     "BASE/a/lib/l3.so leaves it to its owner",
                     scratch));
}

// The loader's own variables in the environment the trial program is given
// have it load more: the folders LD_LIBRARY_PATH names, searched for each
// object's needs after its DT_RPATH folders and before its DT_RUNPATH
// folders, are judged as a run path's, and each library LD_PRELOAD names as
// a library the program needs, with what it needs in turn; each read as the
// loader reads it, its last entry. LD_AUDIT, whose libraries choose where
// the loader looks, refuses the program.
TEST(TrialProgramPlace, TheLoadersVariablesAreJudgedAsItReadsThem)
{
    struct Case {
        const char* what;
        std::vector<std::string> environment;  // entries added
        std::string cause;                     // empty: run
        std::string program = "a/bin/p";       // under the scratch folder
        std::string working = {};              // the working folder, under the scratch folder; empty: the scratch folder
    };
    const std::string writable = "the folder BASE/w is writable by others (mode 0777) and not sticky; chmod go-w BASE/w leaves "
                                 "it to its owner";
    const auto unsafe = [](const std::string& verb, const std::string& file) {
        return "it " + verb + " BASE/" + file + ": the file BASE/" + file + " is writable by others (mode 0666); chmod go-w BASE/" +
               file + " leaves it to its owner";
    };
    const Case cases[] = {
        {"a folder that others write", {"LD_LIBRARY_PATH=BASE/w"}, "LD_LIBRARY_PATH names BASE/w: " + writable},
        {"a folder that others write after a ';'", {"LD_LIBRARY_PATH=BASE/a/lib;BASE/w"}, "LD_LIBRARY_PATH names BASE/w: " + writable},
        {"an empty entry, the working folder, which others write", {"LD_LIBRARY_PATH=BASE/a/lib:"},
         "LD_LIBRARY_PATH names BASE/w: " + writable, "a/bin/p", "w"},
        {"$ORIGIN, the program's folder", {"LD_LIBRARY_PATH=$ORIGIN/../../w"}, "LD_LIBRARY_PATH names BASE/a/bin/../../w: " + writable},
        {"a token the check cannot read", {"LD_LIBRARY_PATH=$LIB"},
         "LD_LIBRARY_PATH names $LIB, which this check cannot read as the loader does"},
        {"a missing folder that others may make", {"LD_LIBRARY_PATH=BASE/t/lib"},
         "LD_LIBRARY_PATH names BASE/t/lib, which is missing and can be made in BASE/t, writable by others (mode 1777)"},
        {"a subfolder the loader looks in that others write", {"LD_LIBRARY_PATH=BASE/h"},
         "LD_LIBRARY_PATH names BASE/h, in which the loader looks in BASE/h/HWCAPS: the folder BASE/h/glibc-hwcaps is writable "
         "by others (mode 0777) and not sticky; chmod go-w BASE/h/glibc-hwcaps leaves it to its owner"},
        {"a library found there before the program's DT_RUNPATH", {"LD_LIBRARY_PATH=BASE/l"},
         unsafe("loads", "l/libneeding_library.so")},
        {"a library found first in the program's DT_RPATH", {"LD_LIBRARY_PATH=BASE/l"}, "", "a/bin/q"},
        {"a library's need found there before the library's DT_RUNPATH", {"LD_LIBRARY_PATH=BASE/s"},
         unsafe("loads", "s/libneeded_library.so")},
        {"the last of two, which the loader takes", {"LD_LIBRARY_PATH=BASE/w", "LD_LIBRARY_PATH=BASE/a/lib"}, ""},
        {"the last of two, that others write", {"LD_LIBRARY_PATH=BASE/a/lib", "LD_LIBRARY_PATH=BASE/w"},
         "LD_LIBRARY_PATH names BASE/w: " + writable},
        {"sound folders and libraries", {"LD_LIBRARY_PATH=BASE/a/lib", "LD_PRELOAD=BASE/a/lib/libneeded_library.so"}, ""},

        {"a path where others may put a library", {"LD_PRELOAD=BASE/w/libpre.so"}, "it looks for BASE/w/libpre.so: " + writable},
        {"a library that others write, after a blank", {"LD_PRELOAD=libnone.so BASE/l/libpre.so"}, unsafe("preloads", "l/libpre.so")},
        {"a library that others write, after a ':'", {"LD_PRELOAD=libnone.so:BASE/l/libpre.so"}, unsafe("preloads", "l/libpre.so")},
        {"a name found where the program's run path names", {"LD_PRELOAD=libpre.so"}, unsafe("preloads", "a/bin/libpre.so")},
        {"a name found where LD_LIBRARY_PATH names", {"LD_LIBRARY_PATH=BASE/a/lib:BASE/l", "LD_PRELOAD=libpre.so"},
         unsafe("preloads", "l/libpre.so")},
        {"a relative path from the working folder", {"LD_PRELOAD=l/libpre.so"}, unsafe("preloads", "l/libpre.so")},
        {"$ORIGIN, the program's folder", {"LD_PRELOAD=$ORIGIN/libpre.so"}, unsafe("preloads", "a/bin/libpre.so")},
        {"a token the check cannot read", {"LD_PRELOAD=$LIB/libpre.so"},
         "LD_PRELOAD names $LIB/libpre.so, which this check cannot read as the loader does"},
        {"a name found nowhere", {"LD_PRELOAD=libnone.so"}, ""},
        {"a library whose need others write", {"LD_PRELOAD=BASE/s/libneeding_library.so"}, unsafe("loads", "s/libneeded_library.so")},
        {"the last of two, which the loader takes", {"LD_PRELOAD=BASE/l/libpre.so", "LD_PRELOAD=libnone.so"}, ""},

        {"an audit library", {"LD_AUDIT=libnone.so"},
         "LD_AUDIT names libnone.so, libraries that its loader runs and that choose where it looks, which this check cannot "
         "follow; unset LD_AUDIT"},
        {"an empty LD_AUDIT", {"LD_AUDIT="}, ""},
    };
    const Scratch scratch;
    for (const Scratch::Entry& entry : std::vector<Scratch::Entry>{
             {'d', "a"}, {'d', "a/bin"}, {'d', "a/lib"}, {'d', "w", 0777}, {'d', "t", 01777}, {'d', "h"}, {'d', "l"}, {'d', "s"}})
        scratch.make(entry);
    const std::pair<std::string, std::string> files[] = {
        {"a/bin/p", damaged_module::readImage(TVQ_LIBRARY_PROGRAM)},
        {"a/bin/q", retagged(TVQ_LIBRARY_PROGRAM, DT_RPATH)},
        {"a/lib/libneeding_library.so", damaged_module::readImage(TVQ_NEEDING_LIBRARY)},
        {"a/lib/libneeded_library.so", damaged_module::readImage(TVQ_NEEDED_LIBRARY)},
        {"a/bin/libpre.so", damaged_module::readImage(TVQ_NEEDED_LIBRARY)},
        {"l/libpre.so", damaged_module::readImage(TVQ_NEEDED_LIBRARY)},
        {"l/libneeding_library.so", damaged_module::readImage(TVQ_NEEDING_LIBRARY)},
        {"s/libneeding_library.so", damaged_module::readImage(TVQ_NEEDING_LIBRARY)},
        {"s/libneeded_library.so", damaged_module::readImage(TVQ_NEEDED_LIBRARY)},
    };
    for (const auto& [name, bytes] : files) std::ofstream(scratch / name, std::ios::binary) << bytes;
    for (const std::string program : {"a/bin/p", "a/bin/q"}) ASSERT_EQ(::chmod((scratch / program).c_str(), 0755), 0);
    for (const std::string file : {"a/bin/libpre.so", "l/libpre.so", "l/libneeding_library.so", "s/libneeded_library.so"})
        ASSERT_EQ(::chmod((scratch / file).c_str(), 0666), 0);
    if (firstHwcapsFolder()) scratch.make({'d', "h/glibc-hwcaps", 0777});
    for (const Case& c : cases) {
        if (const std::string why = hwcapsSkipped(c.cause); !why.empty()) {
            std::cout << "[  SKIPPED ] " << c.what << ": " << why << "\n";
            continue;
        }
        std::vector<std::string> environment;
        for (const std::string& entry : c.environment) environment.push_back(placed(entry, scratch));
        const WorkingFolder working(scratch / c.working);
        const AddedEnvironment added(environment);
        const auto checked = checkProgram(scratch / c.program);
        EXPECT_EQ(checked.cause, placed(c.cause, scratch)) << c.what;
        EXPECT_EQ(checked.resolved.string(), c.cause.empty() ? scratch / c.program : "") << c.what;
    }
}

// What the loader's variables would have the trial program load runs only
// where the check passes it: a library that another user could plant, which
// writes a file when it is loaded or audits a loader, named by
// LD_LIBRARY_PATH or LD_PRELOAD or given to LD_AUDIT, never runs, in the
// loader asked where it looks nor in the trial program; one in a folder of
// this user's runs in the trial program, as the loader takes it (of two
// LD_LIBRARY_PATH, the last).
TEST(TrialProgramPlace, ALibraryTheLoadersVariablesNameRunsOnlyWhereItPasses)
{
    struct Case {
        const char* what;
        std::string program;  // under the scratch folder
        std::vector<std::string> environment;
        bool runs;          // the check passes the program
        std::string marked;  // what the planted library wrote
    };
    const Case cases[] = {
        {"LD_LIBRARY_PATH naming a folder that others write", "a/bin/p", {"LD_LIBRARY_PATH=BASE/w"}, false, ""},
        {"LD_LIBRARY_PATH naming a folder of this user's", "a/bin/p", {"LD_LIBRARY_PATH=BASE/s"}, true, "loaded\n"},
        {"the last LD_LIBRARY_PATH naming the program's own library", "a/bin/p",
         {"LD_LIBRARY_PATH=BASE/w", "LD_LIBRARY_PATH=BASE/a/lib"}, true, ""},
        {"the last LD_LIBRARY_PATH naming a folder that others write", "a/bin/p",
         {"LD_LIBRARY_PATH=BASE/s", "LD_LIBRARY_PATH=BASE/w"}, false, ""},
        {"LD_PRELOAD naming a library in a folder that others write", "a/bin/t", {"LD_PRELOAD=BASE/w/planted.so"}, false, ""},
        {"LD_PRELOAD naming a library of this user's", "a/bin/t", {"LD_PRELOAD=BASE/s/planted.so"}, true, "loaded\n"},
        {"LD_AUDIT naming a library of this user's", "a/bin/p", {"LD_AUDIT=BASE/s/planted.so"}, false, ""},
    };
    const Scratch scratch("/tmp");
    for (const Scratch::Entry& entry :
         std::vector<Scratch::Entry>{{'d', "a"}, {'d', "a/bin"}, {'d', "a/lib"}, {'d', "w", 0777}, {'d', "s"}, {'f', "a/bin/t"}})
        scratch.make(entry);
    std::filesystem::copy_file(TVQ_LIBRARY_PROGRAM, scratch / "a/bin/p");
    std::filesystem::copy_file(TVQ_NEEDING_LIBRARY, scratch / "a/lib/libneeding_library.so");
    std::filesystem::copy_file(TVQ_NEEDED_LIBRARY, scratch / "a/lib/libneeded_library.so");
    for (const std::string folder : {"w", "s"})
        for (const std::string name : {"planted.so", "libneeding_library.so"})
            std::filesystem::copy_file(TVQ_PLANTED_LIBRARY, scratch / (folder + "/" + name));
    const std::string mark = scratch / "mark";
    const frame_test::UntriedCopy module(frame_test::kFixtureModule, "planted-variables");
    for (const Case& c : cases) {
        std::vector<std::string> environment{"DTM_PLANTED_MARK=" + mark};
        for (const std::string& entry : c.environment) environment.push_back(placed(entry, scratch));
        std::string message;
        {
            const AddedEnvironment added(environment);
            message = frame_test::loadError(module.path(), {.program = scratch / c.program});
        }
        const std::string program = scratch / c.program;
        EXPECT_NE(message.find(c.runs ? "cannot try it: the trial program " + program + " ended with exit code 0 before it started"
                                      : program + " not run: "),
                  std::string::npos)
            << c.what << ": " << message;
        std::ostringstream marked;
        marked << std::ifstream(mark).rdbuf();
        EXPECT_EQ(marked.str(), c.marked) << c.what;
        std::filesystem::remove(mark);
    }
}

// The loader's answer is its line for the folder asked, in every shape a
// loader has given it (the legacy subfolders alone, with glibc-hwcaps and
// places named twice, glibc-hwcaps alone, the folder alone), after a line
// for another search; a name the check cannot follow is refused, with the
// list the loader gave.
TEST(TrialProgramPlace, TheLoadersAnswerIsReadInEachShape)
{
    const std::string folder(dtmframe::trial::kAskedFolder);
    const auto line = [&folder](const std::vector<std::string>& names, const std::string& source = "--library-path") {
        std::string list;
        for (const std::string& name : names) list += (name.empty() ? folder : folder + "/" + name) + ":";
        list.pop_back();
        return "     1234:\t search path=" + list + "\t\t(" + source + ")\n";
    };
    const std::string notFollowed = "its interpreter /ld.so says it looks for libraries where this check cannot follow: ";
    struct Case {
        const char* what;
        std::string said;
        std::vector<std::string> names;
        std::string cause = {};
    };
    const std::vector<std::string> legacy = {"tls/haswell/x86_64", "tls/haswell", "tls/x86_64", "tls",
                                             "haswell/x86_64",     "haswell",     "x86_64"};
    std::vector<std::string> named = {"glibc-hwcaps/x86-64-v3", "glibc-hwcaps/x86-64-v2", "tls/x86_64/x86_64", "tls/x86_64",
                                      "tls/x86_64",             "tls",                    "x86_64/x86_64",     "x86_64",
                                      "x86_64"};
    const auto with = [](std::vector<std::string> names, const std::vector<std::string>& more) {
        names.insert(names.end(), more.begin(), more.end());
        return names;
    };
    const std::vector<Case> cases = {
        {"the legacy subfolders, an Intel processor", line(with(legacy, {""}), "LD_LIBRARY_PATH"), legacy},
        {"glibc-hwcaps and the legacy subfolders, places named twice", line(with(named, {""})), named},
        {"glibc-hwcaps alone", line({"glibc-hwcaps/x86-64-v3", "glibc-hwcaps/x86-64-v2", ""}),
         {"glibc-hwcaps/x86-64-v3", "glibc-hwcaps/x86-64-v2"}},
        {"the folder alone", line({""}), {}},
        {"after a line for another search",
         "     1234:\t search path=/usr/lib/debug/x86_64:/usr/lib/debug\t\t(LD_LIBRARY_PATH)\n" + line({"x86_64", ""}), {"x86_64"}},
        {"after a line for a folder of a longer name", "     1234:\t search path=" + folder + "x/y:" + folder + "x\t\t(x)\n" + line({""}),
         {}},
        {"no line for the folder", "     1234:\t search cache=/etc/ld.so.cache\n", {},
         "its interpreter /ld.so does not say where it looks for libraries"},
        {"a line cut short", "     1234:\t search path=" + folder, {}, "its interpreter /ld.so does not say where it looks for libraries"},
    };
    for (const Case& c : cases) {
        const auto answer = dtmframe::trial::readLoaderSubfolders(c.said, "/ld.so");
        EXPECT_EQ(answer.cause, c.cause) << c.what;
        EXPECT_EQ(answer.names, c.names) << c.what;
    }
    const std::string unfollowed[] = {"",    "x86_64/..", "../etc", "/etc", "./x86_64", "x86_64/", "x\001y",
                                      "x\177y", "x\ty"};
    for (const std::string& name : unfollowed) {
        const std::string list = folder + "/" + name + ":" + folder;
        const auto answer = dtmframe::trial::readLoaderSubfolders("\t search path=" + list + "\t\t(x)\n", "/ld.so");
        EXPECT_EQ(answer.cause, notFollowed + list.substr(0, list.find('\t'))) << name;
        EXPECT_EQ(answer.names, std::vector<std::string>()) << name;
    }
    for (const std::string& list : {folder + "/x86_64", folder + ":" + folder + "/x86_64", "/etc:" + folder}) {
        const auto answer = dtmframe::trial::readLoaderSubfolders("\t search path=" + list + "\t\t(x)\n", "/ld.so");
        EXPECT_EQ(answer.cause, list.starts_with("/etc") ? "its interpreter /ld.so does not say where it looks for libraries"
                                                         : notFollowed + list)
            << list;
    }
}

// A relative path is walked from the working folder, as the kernel takes
// it, by the rule's functions and so by the registry store: a store named
// relative to a folder that others write is refused as the same store named
// whole is.
TEST(TrustRule, ARelativePathIsWalkedFromTheWorkingFolder)
{
    const Scratch scratch;
    for (const Scratch::Entry& entry : std::vector<Scratch::Entry>{{'d', "a"}, {'f', "a/p"}, {'d', "w", 0777}}) scratch.make(entry);
    const std::string writable = "the folder BASE/w is writable by others (mode 0777) and not sticky; chmod go-w BASE/w leaves "
                                 "it to its owner";
    {
        const WorkingFolder working(scratch / "w");
        EXPECT_EQ(posixio::othersCanWriteIn("."), placed(".: " + writable, scratch));
        EXPECT_EQ(posixio::othersCanPlace("store"), placed("store: " + writable, scratch));
        EXPECT_EQ(posixio::walkPath("../a/p").reached, scratch / "a/p");

        const app_test::TempDir work;
        const app_test::ProgramRun run = app_test::runProgram({"register"}, "store", work.path());
        EXPECT_NE(run.exitCode, 0);
        EXPECT_NE(run.err.find(placed("store: another user can write in its folder .: " + writable, scratch)), std::string::npos)
            << run.err;
        EXPECT_FALSE(std::filesystem::exists(scratch / "w/store"));
    }
    const WorkingFolder working(scratch / "a");
    EXPECT_EQ(posixio::othersCanPlace("p"), "");
    const posixio::PathWalk found = posixio::walkPath("p");
    EXPECT_TRUE(found.whole);
    EXPECT_EQ(found.reached, scratch / "a/p");
    EXPECT_EQ(posixio::othersCanPlace("../w/store"), placed("../w/store: " + writable, scratch));
}
