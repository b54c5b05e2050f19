#pragma once

/// The version the application shows on its login and settings screens.
inline constexpr const char *orvantaUiVersion()
{
    return ORVANTA_VERSION;
}
