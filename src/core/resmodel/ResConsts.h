#pragma once

#include <QString>

/// Settings keys of the site and table records, kept in the store "NoltCookie" beside the
/// keys of LConsts.
namespace ResConsts {
/// The base address of the image server that holds the floor plans of the table areas, e.g.
/// "http://192.168.1.5:8080/images", without a trailing "/". Unset: no plan images.
inline const QString C_IMAGE_SERVER_URL = QStringLiteral("imageServerUrl");
} // namespace ResConsts
