#pragma once

#include <QtGlobal>

// Type markers of AMF 3, shared by the reader and the writer.
namespace Amf::Marker {
enum : quint8 {
    Undefined = 0x00,
    Null = 0x01,
    False = 0x02,
    True = 0x03,
    Integer = 0x04,
    Double = 0x05,
    String = 0x06,
    XmlDocument = 0x07,
    Date = 0x08,
    Array = 0x09,
    Object = 0x0A,
    Xml = 0x0B,
    ByteArray = 0x0C,
    VectorInt = 0x0D,
    VectorUInt = 0x0E,
    VectorDouble = 0x0F,
    VectorObject = 0x10,
    Dictionary = 0x11,
};

// The 29-bit integer range, and the largest length or index that fits beside a flag bit.
constexpr qint64 IntMin = -(qint64(1) << 28);
constexpr qint64 IntMax = (qint64(1) << 28) - 1;
constexpr qint64 LengthMax = (qint64(1) << 28) - 1;
} // namespace Amf::Marker
