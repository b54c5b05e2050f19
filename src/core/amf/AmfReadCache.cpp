#include "AmfReadCache.h"

#include <QHash>

namespace {
thread_local QHash<QByteArray, std::shared_ptr<const AmfTraits>> t_traits;
} // namespace

std::shared_ptr<const AmfTraits> AmfReadCache::traits(const QByteArray &bytes)
{
    return t_traits.value(bytes);
}

void AmfReadCache::rememberTraits(const QByteArray &bytes, std::shared_ptr<const AmfTraits> traits)
{
    if (bytes.size() > MaxTraitsBytes)
        return;
    if (t_traits.size() >= MaxTraits)
        t_traits.clear();
    t_traits.insert(bytes, std::move(traits));
}
