// An environment variable set for a test, put back after it.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace test_support {

class ScopedVariable {
public:
    // Unset while it lives where value is null.
    ScopedVariable(const char* name, const char* value) : m_name(name)
    {
        if (const char* previous = std::getenv(name)) m_previous = previous;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedVariable() { m_previous ? setenv(m_name, m_previous->c_str(), 1) : unsetenv(m_name); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_previous;
};

}  // namespace test_support
