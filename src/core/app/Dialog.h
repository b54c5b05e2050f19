#pragma once

#include <QString>
#include <functional>

class QObject;

/// The toast: the one transient message of the whole system. Core code calls
/// Dialog::alert; what actually draws it is a presenter installed by the application
/// (the animated panel of the screens, stderr for the command-line client, a recorder in tests).
/// With no presenter installed a message goes nowhere.
class Dialog final
{
public:
    using Presenter = std::function<void(const QString &message)>;

    /// Shows the message. The owner is accepted and ignored: every toast covers the application.
    static void alert(const QString &message, QObject *owner = nullptr);

    /// Installs the presenter and returns the previous one (so a test can restore it).
    static Presenter setPresenter(Presenter presenter);

private:
    Dialog() = delete;
};
