// CStrPP: the library's string. Holds bytes; no encoding is assumed.
#pragma once

#include <string>

#include "ddlib/types.h"

class DDLIB_API CStrPP {
public:
    CStrPP() = default;
    CStrPP(const char* text);  // NOLINT: implicit, as texts pass as CStrPP everywhere
    explicit CStrPP(std::string bytes) : m_bytes(std::move(bytes)) {}
    CStrPP(const CStrPP&) = default;
    CStrPP(CStrPP&&) noexcept = default;
    ~CStrPP() = default;

    CStrPP& operator=(const CStrPP&) = default;
    CStrPP& operator=(CStrPP&&) noexcept = default;
    CStrPP& operator=(const char* text);

    // The text with its ending zero.
    const char* ptr() const { return m_bytes.c_str(); }
    int Length() const { return static_cast<int>(m_bytes.size()); }
    bool IsEmpty() const { return m_bytes.empty(); }

    void AddStr(const CStrPP& other) { m_bytes += other.m_bytes; }
    void AddStr(const char* text);

    // Position of the last occurrence of what, or -1 when it does not occur.
    int FindLast(const CStrPP& what) const;
    // The first count characters; the whole text for a count past its end,
    // the empty text for a negative count (so Left(FindLast(".")) of a path
    // without "." is empty).
    CStrPP Left(int count) const;

    // 0 when both texts are equal; a null pointer counts as the empty text.
    static int strCompare(const char* a, const char* b);

    const std::string& bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

DDLIB_API bool operator==(const CStrPP& a, const CStrPP& b);
DDLIB_API bool operator!=(const CStrPP& a, const CStrPP& b);
