#pragma once

#include <QtGlobal>

/// One walk over an AMF 3 value that makes nothing: every marker, length and member is read
/// and passed over, with the traits table the walk needs, and the values are counted. The
/// least any reader of the bytes must do, for the floor the catalogue load is measured
/// against. -1 for a stream that does not walk.
class AmfWalk final
{
public:
    static qint64 values(const uchar *data, qsizetype size);

private:
    AmfWalk() = delete;
};
