#pragma once

#include "TourDriver.h"
#include "TourOptions.h"

#include <QList>
#include <QString>
#include <functional>

class Orvanta;

/// What a step works with: the options of the run, the window and the driver.
struct TourContext
{
    const TourOptions &options;
    Orvanta &window;
    TourDriver &driver;
};

/// One step of the tour. run drives the application and returns whether it reached what the
/// step expects (the driver says why not); the picture is taken right after it. after, when
/// set, runs once the picture is taken (to leave the application as the next step wants it).
/// Step names are a contract: the pictures and tour.json are named after them, so steps are
/// added, never renamed.
struct TourStep
{
    QString name;
    std::function<bool(TourContext &)> run;
    std::function<bool(TourContext &)> after;
};
