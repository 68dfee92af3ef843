// CDDCommonVariant: conversions, comparisons and arithmetic.
#include "ddlib/variant.h"

#include <cfloat>
#include <cmath>
#include <compare>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <optional>

namespace {

using Kind = CDDCommonVariant::Kind;

// Bool counts as an integer, so true compares and calculates as 1.
bool isIntegerKind(Kind kind)
{
    return kind == CDDCommonVariant::Int || kind == CDDCommonVariant::Long || kind == CDDCommonVariant::Bool;
}

bool isFloatingKind(Kind kind)
{
    return kind == CDDCommonVariant::Float || kind == CDDCommonVariant::Double;
}

// The leading number of a text, 0 when it starts with none.
double leadingNumber(const CStrPP& text)
{
    // strtod skips leading white space and stops at the first character that does not fit: "12abc"
    // gives 12, "abc" gives 0. It also reads "nan" and "inf", so callers have to cope with both.
    return std::strtod(text.ptr(), nullptr);
}

// Truncates toward zero; saturates out of range, NaN gives 0.
DDLong toLong(double value)
{
    constexpr double kMax = static_cast<double>(std::numeric_limits<DDLong>::max());
    constexpr double kMin = static_cast<double>(std::numeric_limits<DDLong>::min());
    // NaN has to be caught first: its comparisons below are false, and it would reach the cast,
    // which is undefined for it.
    if (std::isnan(value)) return 0;
    // The limits themselves are answered here, so the cast sees only values strictly between them;
    // 2.9 gives 2 and -2.9 gives -2.
    if (value >= kMax) return std::numeric_limits<DDLong>::max();
    if (value <= kMin) return std::numeric_limits<DDLong>::min();
    return static_cast<DDLong>(value);
}

// 32-bit two's-complement wrap of an exact 64-bit result.
DDLong wrap(std::int64_t value)
{
    // The unsigned step reduces modulo 2^32: 2147483648 comes out as -2147483648, and -2147483649
    // as 2147483647.
    return static_cast<DDLong>(static_cast<std::uint32_t>(value));
}

// The order of two values, unordered where they do not compare.
std::partial_ordering compare(const CDDCommonVariant& a, const CDDCommonVariant& b)
{
    const Kind ka = a.getKind();
    const Kind kb = b.getKind();
    if (isIntegerKind(ka) && isIntegerKind(kb)) return a.getLong() <=> b.getLong();
    // Reached when at least one side is floating: Int 1 equals Double 1.0. A String is not numeric
    // here, so "5" and Int 5 fall through to unordered.
    if (a.isNumeric() && b.isNumeric()) return a.getDouble() <=> b.getDouble();
    if (ka == CDDCommonVariant::String && kb == CDDCommonVariant::String) return a.getString().bytes() <=> b.getString().bytes();
    // compare_three_way orders pointers into unrelated arrays too, which the built-in operators
    // leave unspecified.
    if (ka == CDDCommonVariant::LongPointer && kb == CDDCommonVariant::LongPointer)
        return std::compare_three_way{}(a.getLongPointer(), b.getLongPointer());
    // Two Empty values end here as well, so they are not equal to each other.
    return std::partial_ordering::unordered;
}

}  // namespace

CDDCommonVariant::CDDCommonVariant() = default;

CDDCommonVariant::CDDCommonVariant(int value) : m_kind(Int), m_integer(value) {}

CDDCommonVariant::CDDCommonVariant(float value) : m_kind(Float), m_floating(value) {}

CDDCommonVariant::CDDCommonVariant(double value) : m_kind(Double), m_floating(value) {}

CDDCommonVariant::CDDCommonVariant(bool value) : m_kind(Bool), m_integer(value ? 1 : 0) {}

CDDCommonVariant::CDDCommonVariant(const char* text) : m_kind(String), m_text(text) {}

CDDCommonVariant::CDDCommonVariant(const CStrPP& text) : m_kind(String), m_text(text) {}

CDDCommonVariant::CDDCommonVariant(const DDLong* values) : m_kind(LongPointer), m_pointer(values) {}

// A plain DDLong argument selects the int constructor and becomes an Int, so a Long has to be made
// through here.
CDDCommonVariant CDDCommonVariant::fromLong(DDLong value)
{
    CDDCommonVariant result;
    result.m_kind = Long;
    result.m_integer = value;
    return result;
}

// The pointer is copied, not the values behind it: both variants then refer to the same array.
CDDCommonVariant::CDDCommonVariant(const CDDCommonVariant& other)
    : CDDPersistent(other),
      m_kind(other.m_kind),
      m_integer(other.m_integer),
      m_floating(other.m_floating),
      m_text(other.m_text),
      m_pointer(other.m_pointer)
{
}

CDDCommonVariant& CDDCommonVariant::operator=(const CDDCommonVariant& other)
{
    if (this != &other) {
        m_text = other.m_text;  // the only part that can throw: first
        m_kind = other.m_kind;
        m_integer = other.m_integer;
        m_floating = other.m_floating;
        m_pointer = other.m_pointer;
    }
    return *this;
}

CDDCommonVariant::~CDDCommonVariant() = default;

// The copy is allocated with new and passes to the caller, who has to delete it.
CDDCommonVariant* CDDCommonVariant::clone() const
{
    return new CDDCommonVariant(*this);
}

// A String is not numeric even when it holds digits, although getLong and getDouble would read a
// number from it.
bool CDDCommonVariant::isNumeric() const
{
    return isIntegerKind(m_kind) || isFloatingKind(m_kind);
}

bool CDDCommonVariant::getBool() const
{
    switch (m_kind) {
    case Int:
    case Long:
    case Bool: return m_integer != 0;
    case Float:
    case Double: return m_floating != 0.0;
    // Tested as a double, so "0.5" is true although getLong gives 0 for it; a word such as "true"
    // has no leading number and is false.
    case String: return leadingNumber(m_text) != 0.0;
    case LongPointer: return m_pointer != nullptr;
    case Empty: break;
    }
    return false;
}

int CDDCommonVariant::getInt() const
{
    return getLong();
}

DDLong CDDCommonVariant::getLong() const
{
    switch (m_kind) {
    case Int:
    case Long:
    case Bool: return static_cast<DDLong>(m_integer);
    case Float:
    case Double: return toLong(m_floating);
    case String: return toLong(leadingNumber(m_text));
    case LongPointer:
    case Empty: break;
    }
    return 0;
}

float CDDCommonVariant::getFloat() const
{
    const double value = getDouble();
    // Out of float's range: infinity of the same sign rather than undefined.
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // NaN fails both range tests and passes through the cast as NaN.
    if (value > static_cast<double>(FLT_MAX)) return kInfinity;
    if (value < -static_cast<double>(FLT_MAX)) return -kInfinity;
    return static_cast<float>(value);
}

double CDDCommonVariant::getDouble() const
{
    switch (m_kind) {
    case Int:
    case Long:
    case Bool: return static_cast<double>(m_integer);
    case Float:
    case Double: return m_floating;
    case String: return leadingNumber(m_text);
    case LongPointer:
    case Empty: break;
    }
    return 0.0;
}

CStrPP CDDCommonVariant::getString() const
{
    switch (m_kind) {
    case Int:
    case Long: return CStrPP(std::to_string(m_integer));
    case Bool: return CStrPP(m_integer != 0 ? "1" : "0");
    case Float:
    case Double: {
        char buffer[64];
        // %G keeps six significant digits and drops trailing zeros: 2.0 gives "2", 1234567.0 gives
        // "1.23457E+06". Reading the text back can therefore give a different number.
        std::snprintf(buffer, sizeof buffer, "%G", m_floating);
        return CStrPP(buffer);
    }
    case String: return m_text;
    case LongPointer:
    case Empty: break;
    }
    return CStrPP();
}

bool operator==(const CDDCommonVariant& a, const CDDCommonVariant& b)
{
    return compare(a, b) == 0;
}

// Not the negation of ==: for an unordered pair, such as Int 5 and String "5" or anything with
// NaN, both operators answer false. Writing order != 0 here would make such pairs unequal.
bool operator!=(const CDDCommonVariant& a, const CDDCommonVariant& b)
{
    const std::partial_ordering order = compare(a, b);
    return order < 0 || order > 0;
}

bool operator<(const CDDCommonVariant& a, const CDDCommonVariant& b)
{
    return compare(a, b) < 0;
}

bool operator>(const CDDCommonVariant& a, const CDDCommonVariant& b)
{
    return compare(a, b) > 0;
}

namespace {

// Integer when both are integers (int when both are int, else long), double
// otherwise; empty for a non-number.
template <class IntegerOp, class FloatingOp>
CDDCommonVariant arithmetic(const CDDCommonVariant& a, const CDDCommonVariant& b, IntegerOp integerOp,
                            FloatingOp floatingOp)
{
    // Texts are not converted: String "7" minus Int 2 gives an Empty variant, not 5.
    if (!a.isNumeric() || !b.isNumeric()) return CDDCommonVariant();
    if (isIntegerKind(a.getKind()) && isIntegerKind(b.getKind())) {
        // Widening to 64 bits before the operation keeps it from overflowing; only the finished
        // result is wrapped.
        const std::optional<std::int64_t> result = integerOp(std::int64_t{a.getLong()}, std::int64_t{b.getLong()});
        // No result means an integer division by zero, which the caller sees as an Empty variant.
        if (!result) return CDDCommonVariant();
        const DDLong value = wrap(*result);
        // Bool with Int, or Bool with Bool, takes the Long path below.
        if (a.getKind() == CDDCommonVariant::Int && b.getKind() == CDDCommonVariant::Int) return CDDCommonVariant(value);
        return CDDCommonVariant::fromLong(value);
    }
    // Two Float operands also give a Double.
    return CDDCommonVariant(floatingOp(a.getDouble(), b.getDouble()));
}

}  // namespace

CDDCommonVariant operator-(const CDDCommonVariant& a, const CDDCommonVariant& b)
{
    return arithmetic(
        a, b, [](std::int64_t x, std::int64_t y) -> std::optional<std::int64_t> { return x - y; },
        [](double x, double y) { return x - y; });
}

// Two integers divide toward zero, 7 / 2 giving 3 and -7 / 2 giving -3; one floating operand is
// enough to make it 3.5.
CDDCommonVariant operator/(const CDDCommonVariant& a, const CDDCommonVariant& b)
{
    return arithmetic(
        a, b,
        [](std::int64_t x, std::int64_t y) -> std::optional<std::int64_t> {
            // Checked for integers only, where dividing by zero is undefined; the floating
            // division below gives infinity or NaN under IEEE arithmetic.
            if (y == 0) return std::nullopt;
            // In 64 bits -2147483648 / -1 is 2147483648, which wrap then turns into -2147483648.
            return x / y;
        },
        [](double x, double y) { return x / y; });
}
