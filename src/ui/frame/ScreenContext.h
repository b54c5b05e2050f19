#pragma once

class ModelLocator;
class RenderLocator;
class ServiceControl;
class ShopCart;
class ViewControl;

/// What a screen works with, handed to it by the navigator that makes it: the session state
/// (the waiter, the catalogue, the cart being built), the server client, the menu's render
/// cache and the moves between screens. The window makes one from the
/// process's own instances (ofProcess) and gives it to its navigator; a screen passes it on to
/// its pop-ups and gives its widgets only the part they need (the cart, most often), so a test
/// can build a screen around a session of its own, without a server or a login.
///
/// The members are not owned; they outlive every screen made with them.
struct ScreenContext
{
    ModelLocator *session = nullptr;
    ServiceControl *server = nullptr;
    RenderLocator *renders = nullptr;
    ViewControl *moves = nullptr;

    /// The cart of the session.
    ShopCart *cart() const;

    /// The instances the whole process shares (the window's context, and the CLI's objects).
    static ScreenContext ofProcess();
};
