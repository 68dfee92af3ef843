// Drives the module through the frame from a string of bytes: the bytes
// choose values put into the data set and the device, attribute and validity
// requests on any item ID, commands, and method runs with scripted answers
// and failing builtins and commands. The fuzz target and the soak test share
// it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "frame/frame.h"

namespace fuzz {

// Reads the input front to back; past its end every read answers 0.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    bool empty() const { return m_at >= m_size; }
    std::uint8_t byte() { return empty() ? 0 : m_data[m_at++]; }
    std::uint32_t word();
    std::uint64_t wide();
    // A number below count (count > 0).
    std::size_t below(std::size_t count) { return count == 0 ? 0 : word() % count; }
    bool flag() { return byte() & 1; }
    // Up to maxLength bytes, any values.
    std::string bytes(std::size_t maxLength);

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

// What the inputs so far asked for.
struct Requests {
    long values = 0;
    long attributes = 0;
    long validity = 0;
    long commands = 0;
    long methodRuns = 0;
    long builtinCalls = 0;

    // What the module itself was asked: attribute and validity requests,
    // commands (each calculated by the module) and method runs.
    long ofModule() const { return attributes + validity + commands + methodRuns; }
};

class Driver {
public:
    // Loads the module through the frame once; every input starts from the
    // data set and device the frame started with.
    explicit Driver(const std::filesystem::path& modulePath);
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // Runs one input. Answers what went wrong that no sanitizer sees (a
    // library object left behind, a request that threw, a dispatcher that
    // answered another object), or an empty text.
    std::string run(const std::uint8_t* data, std::size_t size);

    dtmframe::Frame& frame() { return *m_frame; }
    const Requests& requests() const { return m_requests; }

private:
    void setValue(Input& input);
    void requestAttributes(Input& input);
    void requestValidity(Input& input);
    void sendCommand(Input& input);
    void runMethod(Input& input);
    void restore();

    std::unique_ptr<CDDObject> pickObject(Input& input);
    CDDCommonVariant pickValue(Input& input);
    const std::string& pickName(Input& input, const std::vector<std::string>& names);

    std::unique_ptr<dtmframe::Frame> m_frame;
    dtmframe::DataSet m_startData;
    dtmframe::DataSet m_startDevice;
    // Generations of the data set and the device after the last restore: an
    // input that changed neither costs no comparison.
    std::uint64_t m_dataRestoredAt = 0;
    std::uint64_t m_deviceRestoredAt = 0;
    std::vector<const CDDObject*> m_items;
    std::vector<std::string> m_variables;
    std::vector<std::string> m_commands;
    std::vector<std::string> m_methods;
    std::vector<std::string> m_failingCommands;
    std::string m_problem;
    Requests m_requests;
};

}  // namespace fuzz
