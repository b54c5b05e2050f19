#pragma once

#include "util/LabelUtil.h"

#include <QJsonArray>
#include <QString>

/// Finds the tablet's own texts that an English tour still shows in Chinese: every lookup that
/// falls back to its Chinese key, and every message (a toast, a question) with Chinese in it
/// once the catalogue's names are taken out. Catalogue data (dish names, units, reasons) is
/// the restaurant's and stays as it was keyed. Only while the interface is English; made
/// before the window, so the lookups of its start count too.
class LanguageCheck final
{
public:
    explicit LanguageCheck(bool on);
    ~LanguageCheck();
    LanguageCheck(const LanguageCheck &) = delete;
    LanguageCheck &operator=(const LanguageCheck &) = delete;

    /// A message the waiter is shown; where is what showed it ("Toast", "MobileAlert").
    void shown(const QString &where, const QString &message);
    /// The texts found since the last call, {table, key} each once.
    QJsonArray take();

private:
    void add(const QString &table, const QString &key);

    bool m_on;
    QJsonArray m_found;
    LabelUtil::MissObserver m_before;
};
