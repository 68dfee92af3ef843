// A file system that a test mounts for itself (as root): a btrfs image on a
// loop device, or an overlay whose layers lie on a tmpfs of its own, each
// in a new folder of the temporary folder, unmounted and removed with the
// object. A test is skipped where this machine cannot mount one (not root,
// no loop devices, a kernel without the file system or a container that
// may not mount), and fails where it could and the test's own setup is
// missing (mkfs.btrfs, which scripts/install-deps.sh installs).
#pragma once

#include <fcntl.h>
#include <linux/btrfs.h>
#include <linux/loop.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "posix/file_descriptor.h"

namespace frame_test {

enum class FileSystem { Btrfs, Overlay };

// Why a file system was not mounted, and whether that is this machine's
// lot (the test is skipped) or a fault of its setup (the test fails).
struct NotMounted {
    std::string why;
    bool machineCannot = false;
};

inline const char* nameOf(FileSystem kind) { return kind == FileSystem::Btrfs ? "btrfs" : "overlay"; }

class MountedFileSystem {
public:
    // Mounts one with a folder app/ (mode 0755) that holds a copy of each
    // file given (on an overlay, in its lower layer, as an image's files
    // are); null, with why not, where it is not mounted.
    static std::unique_ptr<MountedFileSystem> mount(FileSystem kind, const std::vector<std::filesystem::path>& files,
                                                    NotMounted& notMounted)
    {
        if (::geteuid() != 0) {
            notMounted = {"mounting a file system needs root", true};
            return nullptr;
        }
        std::unique_ptr<MountedFileSystem> mounted(new MountedFileSystem);
        std::string pattern = (std::filesystem::temp_directory_path() / "dtm-mount-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            notMounted = {"cannot make a folder: " + posixio::systemCause(errno)};
            return nullptr;
        }
        mounted->m_base = pattern;
        notMounted.why = kind == FileSystem::Btrfs ? mounted->mountBtrfs(files) : mounted->mountOverlay(files);
        notMounted.machineCannot = mounted->m_machineCannot;
        if (!notMounted.why.empty()) return nullptr;
        return mounted;
    }

    ~MountedFileSystem()
    {
        // The last mounted first; lazily where a file is still in use.
        for (auto target = m_mounted.rbegin(); target != m_mounted.rend(); ++target)
            if (::umount2(target->c_str(), 0) != 0) ::umount2(target->c_str(), MNT_DETACH);
        std::error_code ignored;
        if (!m_base.empty()) std::filesystem::remove_all(m_base, ignored);
    }
    MountedFileSystem(const MountedFileSystem&) = delete;
    MountedFileSystem& operator=(const MountedFileSystem&) = delete;

    // The folder with the files, as the mounted file system shows it.
    const std::filesystem::path& app() const { return m_app; }

    // On btrfs, a new subvolume name beside app/, which numbers its inodes
    // apart; answers the system's error, or 0.
    int makeSubvolume(const std::string& name) const
    {
        const posixio::FileDescriptor parent(::open(m_app.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!parent.valid()) return errno;
        btrfs_ioctl_vol_args arguments{};
        if (name.size() >= sizeof arguments.name) return ENAMETOOLONG;
        name.copy(arguments.name, name.size());
        return ::ioctl(parent.get(), BTRFS_IOC_SUBVOL_CREATE, &arguments) == 0 ? 0 : errno;
    }

private:
    MountedFileSystem() = default;

    std::string mountBtrfs(const std::vector<std::filesystem::path>& files)
    {
        // Without loop devices this machine mounts no image, with or without the tool.
        if (::access("/dev/loop-control", R_OK | W_OK) != 0) return cannot("no loop devices: " + posixio::systemCause(errno));
        const std::filesystem::path image = m_base / "image";
        {
            const posixio::FileDescriptor file(::open(image.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
            if (!file.valid() || ::ftruncate(file.get(), off_t(256) << 20) != 0)
                return "cannot make the image: " + posixio::systemCause(errno);
        }
        if (std::string problem = makeBtrfs(image); !problem.empty()) return problem;
        std::string device;
        posixio::FileDescriptor loop;
        if (std::string problem = attachLoop(image, device, loop); !problem.empty()) return problem;
        const std::filesystem::path target = m_base / "mnt";
        std::filesystem::create_directory(target);
        if (std::string problem = mountOn(device, target, "btrfs", ""); !problem.empty()) return problem;
        return placeFiles(target / "app", files, target / "app");
    }

    std::string mountOverlay(const std::vector<std::filesystem::path>& files)
    {
        const std::filesystem::path layers = m_base / "layers";
        std::filesystem::create_directory(layers);
        if (std::string problem = mountOn("tmpfs", layers, "tmpfs", "mode=0755"); !problem.empty()) return problem;
        for (const char* folder : {"lower", "upper", "work", "merged"}) std::filesystem::create_directory(layers / folder);
        const std::filesystem::path merged = layers / "merged";
        if (std::string problem = placeFiles(layers / "lower" / "app", files, merged / "app"); !problem.empty())
            return problem;
        const std::string options = "lowerdir=" + (layers / "lower").string() + ",upperdir=" +
                                    (layers / "upper").string() + ",workdir=" + (layers / "work").string();
        return mountOn("overlay", merged, "overlay", options);
    }

    std::string mountOn(const std::string& source, const std::filesystem::path& target, const char* type,
                        const std::string& options)
    {
        if (::mount(source.c_str(), target.c_str(), type, 0, options.c_str()) != 0) {
            const int error = errno;
            const std::string why = std::string("cannot mount ") + type + ": " + posixio::systemCause(error);
            // A kernel without the file system, a container that may not mount.
            return error == ENODEV || error == EPERM ? cannot(why) : why;
        }
        m_mounted.push_back(target);
        return {};
    }

    // Copies files into folder (mode 0755), seen at app once mounted.
    std::string placeFiles(const std::filesystem::path& folder, const std::vector<std::filesystem::path>& files,
                           const std::filesystem::path& app)
    {
        std::error_code error;
        std::filesystem::create_directory(folder, error);
        if (!error) std::filesystem::permissions(folder, std::filesystem::perms(0755), error);
        for (const std::filesystem::path& file : files)
            if (!error) std::filesystem::copy_file(file, folder / file.filename(), error);
        if (error) return "cannot copy the files: " + error.message();
        m_app = app;
        return {};
    }

    static std::string makeBtrfs(const std::filesystem::path& image)
    {
        std::string tool;
        for (const char* place : {"/usr/sbin/mkfs.btrfs", "/sbin/mkfs.btrfs", "/usr/bin/mkfs.btrfs"})
            if (tool.empty() && ::access(place, X_OK) == 0) tool = place;
        if (tool.empty()) return "no mkfs.btrfs (btrfs-progs, which scripts/install-deps.sh installs)";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        std::string quiet = "-q", path = image.string();
        char* argv[] = {tool.data(), quiet.data(), path.data(), nullptr};
        char* envp[] = {nullptr};
        pid_t pid = 0;
        const int spawned = ::posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv, envp);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) return "cannot run " + tool + ": " + posixio::systemCause(spawned);
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return tool + " failed";
        return {};
    }

    // A free loop device on image, open in loop: the system detaches it once
    // it is neither open nor mounted.
    std::string attachLoop(const std::filesystem::path& image, std::string& device, posixio::FileDescriptor& loop)
    {
        const posixio::FileDescriptor control(::open("/dev/loop-control", O_RDWR | O_CLOEXEC));
        if (!control.valid()) return cannot("no loop devices: " + posixio::systemCause(errno));
        const posixio::FileDescriptor file(::open(image.c_str(), O_RDWR | O_CLOEXEC));
        if (!file.valid()) return "cannot open the image: " + posixio::systemCause(errno);
        // Another process may take the device found free first.
        for (int attempt = 0; attempt < 20; ++attempt) {
            const int number = ::ioctl(control.get(), LOOP_CTL_GET_FREE);
            if (number < 0) return cannot("no free loop device: " + posixio::systemCause(errno));
            device = "/dev/loop" + std::to_string(number);
            loop.reset(::open(device.c_str(), O_RDWR | O_CLOEXEC));
            if (!loop.valid()) return "cannot open " + device + ": " + posixio::systemCause(errno);
            if (::ioctl(loop.get(), LOOP_SET_FD, file.get()) != 0) {
                if (errno == EBUSY) continue;
                return "cannot attach " + device + ": " + posixio::systemCause(errno);
            }
            loop_info64 info{};
            info.lo_flags = LO_FLAGS_AUTOCLEAR;
            if (::ioctl(loop.get(), LOOP_SET_STATUS64, &info) != 0) {
                const int error = errno;
                ::ioctl(loop.get(), LOOP_CLR_FD, 0);
                return "cannot set up " + device + ": " + posixio::systemCause(error);
            }
            return {};
        }
        return "no loop device stayed free";
    }

    // why, a cause this machine cannot help.
    std::string cannot(std::string why)
    {
        m_machineCannot = true;
        return why;
    }

    std::filesystem::path m_base;
    std::filesystem::path m_app;
    bool m_machineCannot = false;
    std::vector<std::filesystem::path> m_mounted;
};

}  // namespace frame_test
