#pragma once

#include <QString>
#include <QVariantList>

class QObject;

/// The translation rule of screens, panels, dialogs and renderers: the table is the caller's
/// unqualified class name, cut before "InnerClass" so that a nested helper class shares the
/// table of the class around it.
class ViewLabel final
{
public:
    /// "LoginView" for "LoginView", "InnerRender" for "InnerRenderInnerClass0", "Box" for
    /// "ns::Box".
    static QString tableName(const char *className);
    static QString tableName(const QObject *caller);
    /// The text translated in the caller's table, "{i}" filled from args.
    static QString t(const QObject *caller, const QString &key, const QVariantList &args = {});

private:
    ViewLabel() = delete;
};
