#include "TestSupport.h"

ToastRecorder::ToastRecorder()
{
    m_previous = Dialog::setPresenter([this](const QString &message) { messages << message; });
}

ToastRecorder::~ToastRecorder()
{
    Dialog::setPresenter(std::move(m_previous));
}

FixedClock::FixedClock(const QDateTime &instant)
{
    m_previous = Clock::setSource([instant] { return instant; });
}

FixedClock::~FixedClock()
{
    Clock::setSource(std::move(m_previous));
}

void FixedClock::set(const QDateTime &instant)
{
    Clock::fixAt(instant);
}
