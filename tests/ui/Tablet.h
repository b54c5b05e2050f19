#pragma once

// The tablet under test: the real Orvanta window, started as the executable starts it, on fresh
// settings and cache folders, with the application folder of the source tree (so the English
// bundle is there). Toasts still show and are also recorded. Input goes through the tour's
// driver, so tests tap and type as the tour and a finger do. Header-only.

#include "Orvanta.h"
#include "TempAppFolders.h"
#include "TourDriver.h"
#include "app/AppConfig.h"
#include "app/AppPaths.h"
#include "app/Dialog.h"
#include "frame/Toast.h"
#include "frame/ViewControl.h"

#include <QStringList>
#include <memory>
#include <optional>

class Tablet
{
public:
    /// Fresh: settings and cache folders of its own; Current: those in force (a second start
    /// of the application on the same device).
    enum Folders { Fresh, Current };

    explicit Tablet(Folders use = Fresh, const QStringList &languages = {QStringLiteral("zh-CN")},
                    const QSize &size = QSize(1280, 800))
    {
        if (use == Fresh)
            folders.emplace();
        m_appFolder = AppPaths::appFolder();
        AppPaths::setAppFolder(AppPaths::defaultAppFolder());
        window = std::make_unique<Orvanta>(size);
        window->preInit(languages);
        // Record every toast, and still show it.
        m_previous = Dialog::setPresenter([this](const QString &message) {
            toasts.append(message);
            Toast::getInstance()->show(message);
        });
        window->start();
        window->show();
        driver = std::make_unique<TourDriver>(window.get());
        driver->settle();
    }
    ~Tablet()
    {
        Dialog::setPresenter(m_previous);
        driver.reset();
        window.reset();
        AppPaths::setAppFolder(m_appFolder);
    }
    Tablet(const Tablet &) = delete;
    Tablet &operator=(const Tablet &) = delete;

    /// Points the client at a server on 127.0.0.1.
    void useServer(quint16 port)
    {
        AppConfig::i()->host = QStringLiteral("127.0.0.1");
        AppConfig::i()->port = port;
    }
    QString topPage() const { return driver->topPage(); }

    std::optional<TempAppFolders> folders;
    std::unique_ptr<Orvanta> window;
    std::unique_ptr<TourDriver> driver;
    QStringList toasts;

private:
    Dialog::Presenter m_previous;
    QString m_appFolder;
};
