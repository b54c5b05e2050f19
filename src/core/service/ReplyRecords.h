#pragma once

#include "PosReply.h"
#include "model/ArrayCollection.h"
#include "util/CloneUtil.h"

#include <QList>
#include <QObject>
#include <QString>
#include <concepts>
#include <memory>
#include <vector>

/// Turns the children of one name of a reply into the results the request operations hand to
/// their callers: every child of the name, in reply order, decoded and converted with
/// CloneUtil::convertObject. A child that is empty or does not decode still gives a record,
/// with its defaults, so the result keeps one entry per child.
///
/// Ownership moves to the caller in every case: a record comes in a std::unique_ptr, the
/// records of an observable list are children of the list, and Q_GADGET records are values.
class ReplyRecords final
{
public:
    /// A plain list of QObject records, each owned by its own pointer.
    template<class T> using Records = std::vector<std::unique_ptr<T>>;

    /// A record from the first child of the name (its defaults when there is no such child).
    template<class T>
    requires std::derived_from<T, QObject>
    static std::unique_ptr<T> first(const PosReply &reply, const QString &name)
    {
        return std::unique_ptr<T>(CloneUtil::convertObject<T>(reply.payload(name)));
    }

    template<class T>
    requires std::derived_from<T, QObject>
    static Records<T> list(const PosReply &reply, const QString &name)
    {
        Records<T> records;
        const QVariantList payloads = reply.payloads(name);
        records.reserve(std::size_t(payloads.size()));
        for (const QVariant &payload : payloads)
            records.emplace_back(CloneUtil::convertObject<T>(payload));
        return records;
    }

    template<class T>
    requires(!std::derived_from<T, QObject>) static QList<T> list(const PosReply &reply,
                                                                  const QString &name)
    {
        return CloneUtil::convertArrayObjects<T>(reply.payloads(name));
    }

    /// An observable list of records: QObject records are children of the list, Q_GADGET
    /// records are held by value.
    template<class T>
    static std::unique_ptr<ArrayCollection> observable(const PosReply &reply, const QString &name)
    {
        auto collection = std::make_unique<ArrayCollection>();
        QVariantList members;
        const QVariantList payloads = reply.payloads(name);
        members.reserve(payloads.size());
        for (const QVariant &payload : payloads) {
            if constexpr (std::derived_from<T, QObject>)
                members.append(QVariant::fromValue(
                    CloneUtil::convertObject<T>(payload, true, collection.get())));
            else
                members.append(QVariant::fromValue(CloneUtil::convertObject<T>(payload)));
        }
        collection->setSource(members);
        return collection;
    }

    /// An observable list of the texts of every child of the name.
    static std::unique_ptr<ArrayCollection> texts(const PosReply &reply, const QString &name);
    /// An observable list of the decoded values of every child of the name, used as the
    /// server sends them (an empty or undecodable child gives an invalid QVariant).
    static std::unique_ptr<ArrayCollection> objects(const PosReply &reply, const QString &name);

private:
    ReplyRecords() = delete;
};
