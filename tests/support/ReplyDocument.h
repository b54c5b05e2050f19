#pragma once

#include "amf/AmfTypes.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <utility>

class QObject;

/// A reply document as a POS server writes it: a root element whose children are texts or
/// payloads (the base64 text of one AMF 3 value, written with AmfWriter). Children keep the
/// order they were added in.
class ReplyDocument final
{
public:
    using Members = QList<std::pair<QString, QVariant>>;

    ReplyDocument &text(const QString &name, const QString &text);
    /// A payload of the value (an AmfObject, a number, ...).
    ReplyDocument &payload(const QString &name, const QVariant &value);
    /// A payload of an anonymous object with exactly these members.
    ReplyDocument &object(const QString &name, const Members &members);
    /// A payload of the record as the codec writes records (typed, every wire field).
    ReplyDocument &record(const QString &name, const QObject *record);
    /// Removes every child of that name.
    ReplyDocument &remove(const QString &name);
    /// Replaces the text of the index-th child of that name.
    ReplyDocument &replace(const QString &name, int index, const QString &text);

    QByteArray document(const QString &root = QStringLiteral("PosResponse")) const;

    static QString base64(const QVariant &value);

private:
    QList<std::pair<QString, QString>> m_children;
};
