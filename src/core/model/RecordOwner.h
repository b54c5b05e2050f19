#pragma once

#include <QList>
#include <QObject>

/// Owns records without being their parent, and deletes them when it goes. A catalogue's
/// records are made by the ten thousand: as children, each would cost a child event and an
/// entry in the parent's list, a fifth of the cost of making it. A record adopted here is
/// given no parent and must not be deleted otherwise.
class RecordOwner final : public QObject
{
public:
    explicit RecordOwner(QObject *parent = nullptr) : QObject(parent) { }
    ~RecordOwner() override;
    Q_DISABLE_COPY_MOVE(RecordOwner)

    void reserve(qsizetype records) { m_records.reserve(records); }
    void adopt(QObject *record) { m_records.append(record); }
    qsizetype size() const { return m_records.size(); }

private:
    QList<QObject *> m_records;
};
