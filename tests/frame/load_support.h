// What the loader's tests share: the refusal of a module, copies of a
// module written beside it, fresh ones among them, and what a pipe gives.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "frame/error.h"
#include "frame/module.h"
#include "support/damaged_module.h"

namespace frame_test {

// The refusal's message, or "loaded".
inline std::string loadError(const std::string& path, const dtmframe::TrialSettings& trial = {})
{
    try {
        dtmframe::ModuleLibrary library(path, trial);
    } catch (const dtmframe::ModuleLoadError& error) {
        return error.what();
    }
    return "loaded";
}

// What a pipe gives until every writing end is closed; its reading end is
// closed after.
inline std::string readToEnd(int reading)
{
    std::string got;
    char buffer[512];
    for (ssize_t n; (n = ::read(reading, buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        got.append(buffer, std::size_t(n));
    }
    ::close(reading);
    return got;
}

// A file beside a module, which finds the object library it needs there;
// removed with the test.
class CopyBeside {
public:
    CopyBeside(const std::string& module, const std::string& name)
        : m_path((std::filesystem::path(module).parent_path() / (name + "-" + std::to_string(getpid()) + ".so")).string())
    {
    }
    ~CopyBeside() { std::filesystem::remove(m_path); }
    CopyBeside(const CopyBeside&) = delete;
    CopyBeside& operator=(const CopyBeside&) = delete;

    // Writes bytes as the file's contents; answers its path.
    const std::string& write(const std::string& bytes) const
    {
        std::ofstream(m_path, std::ios::binary | std::ios::trunc) << bytes;
        return m_path;
    }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

// A trial program beside a module, under a name of its own, that runs the
// commands of a shell script: an ELF program (the fixture shell_program,
// as the frame library runs only an ELF program) that runs the script
// beside it, its path with ".sh" added, as the same process.
class ScriptedProgram {
public:
    ScriptedProgram(const std::string& module, const std::string& name) : m_program(module, name), m_script(m_program.path() + ".sh")
    {
    }
    ~ScriptedProgram() { std::filesystem::remove(m_script); }
    ScriptedProgram(const ScriptedProgram&) = delete;
    ScriptedProgram& operator=(const ScriptedProgram&) = delete;

    // Makes it run the commands; answers its path.
    const std::string& write(const std::string& commands) const
    {
        std::filesystem::copy_file(TVQ_SHELL_PROGRAM, m_program.path(), std::filesystem::copy_options::overwrite_existing);
        std::ofstream(m_script, std::ios::trunc) << commands;
        return m_program.path();
    }
    const std::string& path() const { return m_program.path(); }

private:
    CopyBeside m_program;
    std::string m_script;
};

// A copy of a module beside it, under a name of its own: a file not tried
// before in this process.
class UntriedCopy {
public:
    UntriedCopy(const std::string& module, const std::string& name) : m_file(module, name)
    {
        m_file.write(damaged_module::readImage(module));
    }
    const std::string& path() const { return m_file.path(); }

private:
    CopyBeside m_file;
};

// A limit of address space ("VmSize") or of data ("VmData"), in MiB, that
// leaves this process 512 MiB more than it holds now.
inline std::uint64_t roomAboveOwn(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::uint64_t kilobytes = 0;
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field + ":", 0) == 0) kilobytes = std::stoull(line.substr(field.size() + 1));
    return kilobytes / 1024 + 512;
}

}  // namespace frame_test
