// CStrPP: bytes, no encoding.
#include "ddlib/str.h"

#include <cstring>

CStrPP::CStrPP(const char* text) : m_bytes(text != nullptr ? text : "") {}

CStrPP& CStrPP::operator=(const char* text)
{
    m_bytes.assign(text != nullptr ? text : "");
    return *this;
}

void CStrPP::AddStr(const char* text)
{
    if (text != nullptr) m_bytes.append(text);
}

int CStrPP::FindLast(const CStrPP& what) const
{
    const std::string::size_type at = m_bytes.rfind(what.m_bytes);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

CStrPP CStrPP::Left(int count) const
{
    // A negative count, as FindLast's -1 for "not found", gives the empty text:
    // a module path without "." thus has an empty base path.
    if (count <= 0) return CStrPP();
    return CStrPP(m_bytes.substr(0, static_cast<std::string::size_type>(count)));
}

int CStrPP::strCompare(const char* a, const char* b)
{
    return std::strcmp(a != nullptr ? a : "", b != nullptr ? b : "");
}

bool operator==(const CStrPP& a, const CStrPP& b)
{
    return a.bytes() == b.bytes();
}

bool operator!=(const CStrPP& a, const CStrPP& b)
{
    return !(a == b);
}
