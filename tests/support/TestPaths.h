#pragma once

#include <QString>

/// Where the checkout and the build folder of the tests lie. Known when CMake configures, and
/// compiled into one generated file of the build folder rather than passed as compile flags:
/// a flag holding the checkout's path would give every test file of another checkout a
/// compiler cache key of its own.
namespace TestPaths {
/// The root of the source checkout (tests' own data, the sources some tests read).
QString sourceDir();
/// The top of the build folder (its programs: <binaryDir>/src/posd/orvanta-posd, ...).
QString binaryDir();
} // namespace TestPaths
