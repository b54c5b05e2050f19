#pragma once

#include "TourOptions.h"
#include "TourStep.h"

#include <QJsonArray>
#include <QTextStream>

/// One run of the tour: a fresh settings store and photo cache (so the run starts as on a new
/// tablet and never touches the waiter's own), the real window at the asked size and locale,
/// then every step in order with a picture after each. A failing step ends the run. A step
/// that shows a text that does not fit, or in English one left in Chinese, fails too (both
/// are listed per step in tour.json), but the run goes on, so one run lists them all.
class Tour final
{
public:
    Tour(const TourOptions &options, QTextStream &err);

    /// Runs the steps and writes the pictures and tour.json; 0 when every step reached what it
    /// expects, 1 otherwise (the failing step is named on the error stream).
    int run(const QList<TourStep> &steps);

    /// "03-settings.png" for the third step "settings".
    static QString pictureName(int number, const QString &step);

private:
    bool writeReport(const QJsonArray &report);

    const TourOptions &m_options;
    QTextStream &m_err;
};
