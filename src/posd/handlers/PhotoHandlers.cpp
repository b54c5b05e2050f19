// SyncProductPhoto: the photo or thumbnail of one product, base64 in `Content`.

#include "HandlerContext.h"
#include "HandlerRegistry.h"
#include "PosDatabase.h"
#include "ReplyBuilder.h"
#include "RequestView.h"
#include "handlers/Handlers.h"

#include <QFile>
#include <QFileInfo>

namespace {
// A reply is held in memory whole; a larger file is not a menu photo.
constexpr qint64 maxPhotoBytes = 8 * 1024 * 1024;

// The code becomes a file name: nothing that could leave the photo folder.
bool safeFileName(const QString &code)
{
    if (code.isEmpty() || code.size() > 64)
        return false;
    if (code.contains(QLatin1Char('/')) || code.contains(QLatin1Char('\\'))
        || code.contains(QChar(0)))
        return false;
    return code.count(QLatin1Char('.')) != code.size();
}

void syncProductPhoto(HandlerContext &context, ReplyBuilder &reply)
{
    const QString code = context.request.text(u"ProductCode");
    const bool thumb = RequestValue::toBool(context.request.text(u"thumb")).value_or(false);
    if (!safeFileName(code)) {
        reply.fail(ReplyBuilder::BadRequest, QStringLiteral("菜品编码不正确: %1").arg(code));
        return;
    }
    if (!context.db.value(QStringLiteral("SELECT 1 FROM product WHERE code = ?"), {code})
             .isValid()) {
        if (!context.db.hasError())
            reply.fail(ReplyBuilder::NotFound, QStringLiteral("菜品不存在: %1").arg(code));
        return;
    }
    const QString path = context.config.photoFolder
        + (thumb ? QStringLiteral("/thumbs/") : QStringLiteral("/")) + code
        + QStringLiteral(".jpg");
    QFile file(path);
    if (context.config.photoFolder.isEmpty() || QFileInfo(path).size() > maxPhotoBytes
        || !file.open(QIODevice::ReadOnly)) {
        reply.fail(ReplyBuilder::NotFound, QStringLiteral("没有图片: %1").arg(code));
        return;
    }
    reply.base64(QStringLiteral("Content"), file.readAll());
}
} // namespace

namespace Handlers {
void registerPhoto(HandlerRegistry &registry)
{
    registry.add(QStringLiteral("SyncProductPhoto"), syncProductPhoto);
}
} // namespace Handlers
