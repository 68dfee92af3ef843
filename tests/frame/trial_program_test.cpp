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
#include <sys/mount.h>
#include <sys/resource.h>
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
#include <memory>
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
#include "processes/trial.h"
#include "support/access_list.h"
#include "support/damaged_module.h"
#include "support/processes.h"

using dtmframe::trial::checkProgram;
using dtmframe::trial::findProgram;

namespace {

// Another user than root and this process's (nobody, or, run as nobody, a
// user of no name), and a group that no database names.
const uid_t kOtherUser = ::geteuid() == 65534 ? 65533 : 65534;
constexpr gid_t kUnnamedGroup = 3999999;

// A program of the system's.
const std::string kPlainProgram = "/usr/bin/true";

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

    // 'd' a folder, 'f' a program of the system's, 'l' a link to target,
    // 'x' a file written before (given its owner and mode here).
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

// The interpreter the system's programs name.
const std::string kInterpreter = dtmframe::interpreterOf(dtmframe::ElfFile(kPlainProgram)).value_or("");

// In the text, BASE stands for the scratch folder, OTHER for the other
// user.
std::string placed(std::string text, const Scratch& scratch)
{
    const std::string other = shownOtherUser();
    for (std::size_t at = text.find("OTHER"); at != std::string::npos; at = text.find("OTHER", at))
        text.replace(at, 5, other);
    for (std::size_t at = text.find("BASE"); at != std::string::npos; at = text.find("BASE", at))
        text.replace(at, 4, scratch.base());
    return text;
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
// followed; what passes is run by its resolved path, what fails says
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
        std::string writableByOtherUser = {};  // under the scratch folder: its access control list lets another user write
        uid_t checkedBy = ::geteuid();
    };
    const Accounts accounts;
    const uid_t self = ::geteuid();
    const Accounts::User own = accounts.own;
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
         own.uid},
        {"a user's private group that lists the user",
         {{'d', "a", 0775, accounts.listed.uid, "", accounts.listed.group}, {'f', "a/p", 0755, accounts.listed.uid}},
         "a/p",
         "a/p",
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
         accounts.shared.uid},
        {"a group of another name than the owner's that no database lists a member of",
         {{'d', "a", 0775, own.uid, "", accounts.plain}, {'f', "a/p", 0755, own.uid}},
         "a/p",
         "",
         "the folder BASE/a is writable by its group " + std::to_string(accounts.plain) + " (dtm" +
             std::to_string(::getpid()) + "g), which is not its owner's private group (mode 0775) and not sticky; "
             "chmod go-w BASE/a leaves it to its owner",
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
         accounts.member.uid},
        {"a group named as the owner that is not its primary group",
         {{'d', "a", 0755, accounts.member.uid}, {'f', "a/p", 0775, accounts.member.uid, "", accounts.memberNamed}},
         "a/p",
         "",
         "the file BASE/a/p is writable by its group " + std::to_string(accounts.memberNamed) + " (dtm" +
             std::to_string(::getpid()) + "m), which is not its owner's private group (mode 0775); chmod go-w BASE/a/p "
             "leaves it to its owner",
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
         accounts.capitals.uid},
        {"a folder that a group no database names writes",
         {{'d', "g", 0775, self, "", kUnnamedGroup}, {'f', "g/p"}},
         "g/p",
         "",
         "the folder BASE/g is writable by its group 3999999, which the group database does not name (mode 0775) and not "
         "sticky; chmod go-w BASE/g leaves it to its owner"},

        // A user who is not root is told what it can do: only root changes
        // another user's entry or root's.
        {"another user's folder, to a user who is not root",
         {{'d', "o", 0755, kOtherUser}, {'f', "o/p", 0755, own.uid, "", own.group}},
         "o/p",
         "",
         "the folder BASE/o belongs to user OTHER; only root can change that: use a folder of your own",
         "",
         own.uid},
        {"root's folder that others write, to a user who is not root",
         {{'d', "w", 0777}, {'f', "w/p", 0755, own.uid, "", own.group}},
         "w/p",
         "",
         "the folder BASE/w is writable by others (mode 0777) and not sticky; only root can change that: use a folder of your own",
         "",
         own.uid},
        {"the user's own folder that others write",
         {{'d', "w", 0777, own.uid, "", own.group}, {'f', "w/p", 0755, own.uid, "", own.group}},
         "w/p",
         "",
         "the folder BASE/w is writable by others (mode 0777) and not sticky; chmod go-w BASE/w leaves it to its owner",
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
        const auto program = checkedBy(c.checkedBy, scratch / c.checked);
        EXPECT_EQ(program.resolved.string(), c.resolved.empty() ? "" : scratch / c.resolved) << c.what;
        EXPECT_EQ(program.cause, placed(c.cause, scratch)) << c.what;
    }
    for (const std::string& what : skipped)
        std::cout << "[  SKIPPED ] " << what
                  << ": another user's files, a group's not its own and the users a case checks as are made by root\n";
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
        std::ofstream(scratch / "a/p", std::ios::binary) << withInterpreters(kPlainProgram, interpreters);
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
        std::ofstream(scratch / "p", std::ios::binary) << withInterpreters(kPlainProgram, interpreters);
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

// An interpreter is judged by its path and never run on its own: one that
// is a script no other user can replace, which would run what it names
// (another user's program, in a folder that others write), passes the
// check, and the kernel refuses to start the trial program with it; the
// module is refused in one line that keeps the kernel's cause (less than an
// ELF header read of it, or no ELF file) and says what it means and what to
// do, and nothing the script names has run.
TEST(TrialProgramPlace, AnInterpreterThatIsAScriptIsNeverRun)
{
    const Scratch scratch("/tmp");
    for (const Scratch::Entry& entry : std::vector<Scratch::Entry>{{'d', "a"}, {'d', "w", 0777}}) scratch.make(entry);
    const std::string mark = scratch / "ran";
    const std::string marking = "#!/bin/sh\necho ran >>" + mark + "\n";
    struct Case {
        const char* what;
        std::string script;  // the interpreter, BASE/a/ld.so
    };
    const Case cases[] = {
        {"a shell script", marking},
        {"a script whose interpreter another user can replace", "#!" + scratch / "w/ld.so" + "\n"},
        {"a script that env runs", "#!/usr/bin/env sh\necho ran >>" + mark + "\n"},
        {"a script longer than an ELF header", marking + "# " + std::string(100, '-') + "\n"},
    };
    std::ofstream(scratch / "w/ld.so") << marking;
    ASSERT_EQ(::chmod((scratch / "w/ld.so").c_str(), 0777), 0);
    std::ofstream(scratch / "a/p", std::ios::binary) << withInterpreters(kPlainProgram, {scratch / "a/ld.so"});
    ASSERT_EQ(::chmod((scratch / "a/p").c_str(), 0755), 0);
    const frame_test::UntriedCopy module(frame_test::kFixtureModule, "interpreted");
    const std::string program = std::filesystem::canonical(scratch / "a/p").string();
    for (const Case& c : cases) {
        std::ofstream(scratch / "a/ld.so", std::ios::trunc) << c.script;
        ASSERT_EQ(::chmod((scratch / "a/ld.so").c_str(), 0755), 0);
        EXPECT_EQ(checkProgram(scratch / "a/p").cause, "") << c.what;
        const std::string interpreter = "its interpreter " + scratch / "a/ld.so" + " is ";
        const std::string cause =
            c.script.size() < sizeof(Elf64_Ehdr)
                ? "Input/output error (" + interpreter + std::to_string(c.script.size()) +
                      " bytes, shorter than an ELF header (a script, say)"
                : "Accessing a corrupted shared library (" + interpreter + "not an ELF file (no ELF header)";
        EXPECT_EQ(frame_test::loadError(module.path(), {.program = scratch / "a/p"}),
                  "cannot load module '" + module.path() + "': cannot try it in a separate process: " + program + ": " +
                      cause +
                      ", where the kernel loads an ELF program of this machine: name a trial program whose interpreter "
                      "is this system's loader)")
            << c.what;
        EXPECT_FALSE(std::filesystem::exists(mark)) << c.what;
    }
}

// An interpreter that the kernel cannot run refuses the trial program, and
// the refusal keeps the kernel's cause, then names the interpreter as the
// file system shows it and what to do: one that is missing (where no other
// user could make it), a folder, a file this user may not execute, one on
// a file system mounted noexec (as root, who may mount one). A
// program named as the interpreter that is no loader (the system's true)
// runs and ends by a signal before the trial program starts: the refusal
// names that interpreter as what it may have met. A trial program that
// ends so with the loader this program runs with is not told to name
// another.
TEST(TrialProgramPlace, AnInterpreterTheKernelCannotRunIsNamedWithWhatToDo)
{
    const Scratch scratch;
    for (const Scratch::Entry& entry : std::vector<Scratch::Entry>{{'d', "a"}, {'d', "a/folder"}}) scratch.make(entry);
    std::filesystem::copy_file(kInterpreter, scratch / "a/unexecutable");
    ASSERT_EQ(::chmod((scratch / "a/unexecutable").c_str(), 0644), 0);
    const std::string own = dtmframe::interpreterOf(dtmframe::ElfFile("/proc/self/exe")).value_or("");
    const std::string what = ": name a trial program whose interpreter is this system's loader";
    const frame_test::UntriedCopy module(frame_test::kFixtureModule, "interpreter-named");
    const std::string program = std::filesystem::canonical(scratch.base()).string() + "/a/p";
    const std::string notRun = "cannot try it in a separate process: " + program + ": ";
    struct Case {
        const char* what;
        std::string interpreter;
        std::string cause;
    };
    const Case cases[] = {
        {"a missing interpreter", scratch / "a/none",
         notRun + "No such file or directory (its interpreter " + scratch / "a/none" + " is missing" + what + ")"},
        {"a folder", scratch / "a/folder",
         notRun + "Permission denied (its interpreter " + scratch / "a/folder" + " is a directory" + what + ")"},
        {"a file this user may not execute", scratch / "a/unexecutable",
         notRun + "Permission denied (its interpreter " + scratch / "a/unexecutable" +
             " may not be executed by this user (mode 0644)" + what + ")"},
        {"a program that is no loader", kPlainProgram,
         "cannot try it: the trial program " + program + " ended by signal 11 (Segmentation fault), perhaps as its interpreter " +
             kPlainProgram + " is no loader" + (own.empty() ? "" : " (this program runs with " + own + ")") + what},
    };
    for (const Case& c : cases) {
        std::ofstream(scratch / "a/p", std::ios::binary | std::ios::trunc) << withInterpreters(kPlainProgram, {c.interpreter});
        ASSERT_EQ(::chmod((scratch / "a/p").c_str(), 0755), 0);
        ASSERT_EQ(checkProgram(scratch / "a/p").cause, "") << c.what;
        EXPECT_EQ(frame_test::loadError(module.path(), {.program = scratch / "a/p"}),
                  "cannot load module '" + module.path() + "': " + c.cause)
            << c.what;
    }

    // As root, an interpreter on a file system mounted noexec.
    scratch.make({'d', "a/noexec"});
    if (::geteuid() != 0 || ::mount("tmpfs", (scratch / "a/noexec").c_str(), "tmpfs", MS_NOEXEC, "mode=0755") != 0) {
        std::cout << "an interpreter on a file system mounted noexec: not tried, this process cannot mount one\n";
    } else {
        const std::shared_ptr<void> unmounted(nullptr, [&](void*) { ::umount2((scratch / "a/noexec").c_str(), MNT_DETACH); });
        std::filesystem::copy_file(kInterpreter, scratch / "a/noexec/ld.so");
        std::ofstream(scratch / "a/p", std::ios::binary | std::ios::trunc)
            << withInterpreters(kPlainProgram, {scratch / "a/noexec/ld.so"});
        EXPECT_EQ(frame_test::loadError(module.path(), {.program = scratch / "a/p"}),
                  "cannot load module '" + module.path() + "': " + notRun + "Permission denied (its interpreter " +
                      scratch / "a/noexec/ld.so" + " lies on a file system mounted noexec" + what + ")");
    }

    // The system's loader, which this program runs with.
    const frame_test::ScriptedProgram crashing(frame_test::kFixtureModule, "crashing-trial");
    crashing.write("kill -SEGV $$\n");
    EXPECT_EQ(frame_test::loadError(module.path(), {.program = crashing.path()}),
              "cannot load module '" + module.path() + "': cannot try it: the trial program " + crashing.path() +
                  " ended by signal 11 (Segmentation fault)");
}

// Only an ELF program of this machine is run: a script, whatever runs it,
// and a file of another format are refused in one line that says to name
// the program itself, and what they would run is never run; one that
// cannot be read (which the kernel might run all the same) is refused with
// the system's cause: no permission, no descriptor left to open it.
// No descriptor left under the limit of open files (ulimit -n): the cause
// is named, not taken for a file of another format. A sanitizer checks a
// call's dynamic type through a pipe of its own, which no descriptor is left
// for, so this runs in the release build (scripts/test.sh).
TEST(TrialProgramPlace, WithNoDescriptorLeftTheCauseIsNamed)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's own checks need descriptors: run in the release build";
#endif
    const Scratch scratch;
    scratch.make({'f', "p"});
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &before), 0);
    const int lowest = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(lowest, 0);
    ::close(lowest);
    rlimit none = before;
    none.rlim_cur = rlim_t(lowest);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &none), 0);
    const auto checked = checkProgram(scratch / "p");
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &before), 0);
    EXPECT_EQ(checked.cause, "it cannot be checked: cannot open the file: Too many open files");
    EXPECT_EQ(checked.resolved.string(), "");
}

TEST(TrialProgramPlace, OnlyAnElfProgramIsRun)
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
        bool unread = false;  // the system refused to read it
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
        cases.push_back(
            {"a program this user cannot read", program, "cannot open the file: Permission denied", 0711, accounts.own.uid, true});
    else
        cases.push_back({"a program this user cannot read", program, "cannot open the file: Permission denied", 0111, ::geteuid(), true});
    for (const Case& c : cases) {
        const Scratch scratch;
        std::ofstream(scratch / "p", std::ios::binary) << c.bytes;
        ASSERT_EQ(::chmod((scratch / "p").c_str(), c.mode), 0);
        const auto checked = checkedBy(c.checkedBy, scratch / "p");
        EXPECT_EQ(checked.cause, c.unread ? "it cannot be checked: " + c.why
                                          : "it is not an ELF program of this machine (" + c.why +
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
                     "BASE/trial not run: it is not an ELF program of this machine (not an ELF file (no ELF header)); "
                     "name the program itself, not a script or another file that runs it)",
                     scratch));
    EXPECT_FALSE(std::filesystem::exists(scratch / "ran"));
}

// The module is judged by the same rule as the trial program before
// anything reads it: it loads only where no other user can replace it or a
// folder or link on its way; a refusal names the entry, why and what to do.
TEST(TrustRule, AModuleLoadsOnlyWhereNoOtherUserCanReplaceIt)
{
    struct Case {
        const char* what;
        std::vector<Scratch::Entry> entries;  // the module is copied to each 'f'
        std::string loaded;                   // under the scratch folder
        std::string cause;                    // empty: loaded
    };
    const std::string writable = "the folder BASE/w is writable by others (mode 0777) and not sticky; chmod go-w BASE/w leaves "
                                 "it to its owner";
    const Case cases[] = {
        {"a module in a folder of this user's", {{'d', "a"}, {'f', "a/m.so", 0644}}, "a/m.so", ""},
        {"this user's module in a sticky folder that others write", {{'d', "t", 01777}, {'f', "t/m.so", 0644}}, "t/m.so", ""},
        {"a module in a folder that others write", {{'d', "w", 0777}, {'f', "w/m.so", 0644}}, "w/m.so", writable},
        {"a module that others write", {{'d', "a"}, {'f', "a/m.so", 0666}}, "a/m.so",
         "the file BASE/a/m.so is writable by others (mode 0666); chmod go-w BASE/a/m.so leaves it to its owner"},
        {"a link in a folder that others write, to a sound module",
         {{'d', "a"}, {'f', "a/m.so", 0644}, {'d', "w", 0777}, {'l', "w/l.so", 0, ::geteuid(), "../a/m.so"}}, "w/l.so", writable},
        {"another user's module", {{'d', "a"}, {'f', "a/m.so", 0644, kOtherUser}}, "a/m.so",
         "the file BASE/a/m.so belongs to user OTHER; chown root BASE/a/m.so leaves it to root"},
    };
    const std::string image = damaged_module::readImage(frame_test::kFixtureModule);
    for (const Case& c : cases) {
        if (std::any_of(c.entries.begin(), c.entries.end(), [](const Scratch::Entry& entry) { return entry.needsRoot(); }) &&
            ::geteuid() != 0) {
            std::cout << "[  SKIPPED ] " << c.what << ": another user's files are made by root\n";
            continue;
        }
        const Scratch scratch;
        for (Scratch::Entry entry : c.entries) {
            entry.name = placed(entry.name, scratch);
            entry.target = placed(entry.target, scratch);
            if (entry.kind == 'f') {
                // A fresh copy, with the object library it needs beside it.
                std::ofstream(scratch / entry.name, std::ios::binary) << image;
                const std::string folder = std::filesystem::path(scratch / entry.name).parent_path();
                std::filesystem::copy_file(std::string(TVQ_BINARY_DIR) + "/" + TVQ_OBJECT_LIBRARY,
                                           folder + "/" + TVQ_OBJECT_LIBRARY);
                entry.kind = 'x';
            }
            scratch.make(entry);
        }
        const std::string module = scratch / c.loaded;
        EXPECT_EQ(frame_test::loadError(module),
                  c.cause.empty() ? "loaded" : "cannot load module '" + module + "': " + placed(c.cause, scratch))
            << c.what;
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
