/*
 * Deletes the adopted records, which have no parent to do it.
 */
#include "RecordOwner.h"

RecordOwner::~RecordOwner()
{
    qDeleteAll(m_records);
}
