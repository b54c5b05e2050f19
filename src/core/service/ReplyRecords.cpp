/*
 * Wraps a reply's children of one name in a new ArrayCollection: texts() boxes each string as a
 * QVariant, objects() passes the payload list straight through.
 */
#include "ReplyRecords.h"

std::unique_ptr<ArrayCollection> ReplyRecords::texts(const PosReply &reply, const QString &name)
{
    QVariantList members;
    const QStringList texts = reply.all(name);
    members.reserve(texts.size());
    for (const QString &text : texts)
        members.append(text);
    return std::make_unique<ArrayCollection>(members);
}

std::unique_ptr<ArrayCollection> ReplyRecords::objects(const PosReply &reply, const QString &name)
{
    return std::make_unique<ArrayCollection>(reply.payloads(name));
}
