// CDDCommonVariant: the library's value.
#pragma once

#include "ddlib/persistent.h"
#include "ddlib/str.h"

class DDLIB_API CDDCommonVariant : public CDDPersistent {
public:
    enum Kind { Empty, Int, Long, Float, Double, Bool, String, LongPointer };

    CDDCommonVariant();
    CDDCommonVariant(int value);             // NOLINT
    CDDCommonVariant(float value);           // NOLINT
    CDDCommonVariant(double value);          // NOLINT
    CDDCommonVariant(bool value);            // NOLINT
    CDDCommonVariant(const char* text);      // NOLINT
    CDDCommonVariant(const CStrPP& text);    // NOLINT
    CDDCommonVariant(const DDLong* values);  // NOLINT: keeps the pointer, not the values
    // The library's "long" kind; DDLong and int are one C++ type here.
    static CDDCommonVariant fromLong(DDLong value);

    CDDCommonVariant(const CDDCommonVariant& other);
    CDDCommonVariant& operator=(const CDDCommonVariant& other);
    ~CDDCommonVariant() override;

    CDDCommonVariant* clone() const override;

    Kind getKind() const { return m_kind; }
    bool isEmpty() const { return m_kind == Empty; }
    bool isNumeric() const;

    // Conversions; a text converts by its leading number, the empty value gives 0.
    bool getBool() const;
    int getInt() const;
    DDLong getLong() const;
    float getFloat() const;
    double getDouble() const;
    // The value as text: numbers in decimal ("%G" for the floating kinds).
    CStrPP getString() const;
    const DDLong* getLongPointer() const { return m_kind == LongPointer ? m_pointer : nullptr; }

private:
    Kind m_kind = Empty;
    std::int64_t m_integer = 0;  // Int, Long, Bool
    double m_floating = 0.0;     // Float, Double
    CStrPP m_text;               // String
    const DDLong* m_pointer = nullptr;
};

// Numbers compare by value across the integer and floating kinds, texts by
// their bytes; a comparison that involves an empty value is false, and so is
// one between a number and a text.
DDLIB_API bool operator==(const CDDCommonVariant& a, const CDDCommonVariant& b);
DDLIB_API bool operator!=(const CDDCommonVariant& a, const CDDCommonVariant& b);
DDLIB_API bool operator<(const CDDCommonVariant& a, const CDDCommonVariant& b);
DDLIB_API bool operator>(const CDDCommonVariant& a, const CDDCommonVariant& b);
// Arithmetic: integer when both are integers, double otherwise; empty when an
// operand is not a number and for an integer division by zero.
DDLIB_API CDDCommonVariant operator-(const CDDCommonVariant& a, const CDDCommonVariant& b);
DDLIB_API CDDCommonVariant operator/(const CDDCommonVariant& a, const CDDCommonVariant& b);
