/*
 * Joins the step lists of the screen groups into one sequence, whose order is the running order,
 * and can cut it after a named step.
 */
#include "TourRegistry.h"

QList<TourStep> TourRegistry::steps()
{
    QList<TourStep> all;
    all += LoginSteps::steps();
    all += MenuSteps::steps();
    all += OrderSteps::steps();
    all += PagesSteps::steps();
    all += BillSteps::steps();
    all += OutboxSteps::steps();
    all += NoticeSteps::steps();
    return all;
}

QList<TourStep> TourRegistry::stepsUntil(const QString &last)
{
    const QList<TourStep> all = steps();
    if (last.isEmpty())
        return all;
    QList<TourStep> chosen;
    for (const TourStep &step : all) {
        chosen.append(step);
        if (step.name == last)
            return chosen;
    }
    // Reached only for an unknown name; returning nothing keeps a typing mistake from passing as
    // the full tour.
    return {};
}
