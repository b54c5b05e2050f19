#pragma once

#include "AmfReader.h"

#include <QByteArrayView>
#include <QObject>

class LocalDates;

/// Reads records straight from AMF 3 streams, for loads of many records (the catalogue):
/// each object's members go from the bytes into a new record of the type named, with exactly
/// the result of AmfReader::read followed by CloneUtil::convertObject, at a fraction of the
/// cost. A stream that the direct pass refuses (an error, or a rare shape such as a reference
/// to an earlier object) is decoded again in the general way, so errors, their texts and the
/// limits on hostile input are AmfReader's own.
class AmfRecordReader final
{
public:
    struct Result
    {
        /// The new record when the value is an object: a child of the parent given, or the
        /// caller's. nullptr otherwise.
        QObject *record = nullptr;
        /// The value decoded when it is no object (invalid for null and undefined).
        QVariant value;
        QString error; ///< AmfReader's error text; empty on success
        bool ok() const { return error.isEmpty(); }
    };

    /// Reads one value from the start of the bytes (bytes after it are ignored) into a record
    /// of the QObject record type, lists wrapped as convertObject's wrapLists says. A type that
    /// is no QObject record with a Q_INVOKABLE constructor gives no record. Dates are made by
    /// `dates` when given (one for the records of a load), else as AmfReader makes them; both
    /// give the same dates.
    static Result read(QByteArrayView bytes, const QMetaObject *type, QObject *parent = nullptr,
                       bool wrapLists = true, LocalDates *dates = nullptr);
    static Result read(QByteArrayView bytes, const QMetaObject *type, QObject *parent,
                       bool wrapLists, LocalDates *dates, const AmfReader::Limits &limits);
    static Result read(QByteArrayView bytes, const QMetaObject *type, QObject *parent,
                       bool wrapLists, const AmfReader::Limits &limits)
    {
        return read(bytes, type, parent, wrapLists, nullptr, limits);
    }

private:
    AmfRecordReader() = delete;
};
