#pragma once

#include "ZembraView.h"

/// The page after login until the main menu takes its place: it greets the logged-in waiter,
/// tells how large the loaded catalogue is and which table is bound, and offers to log in
/// again.
class AfterLoginView final : public ZembraView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AfterLoginView)
public:
    AfterLoginView();

protected:
    void createChildren() override;
    void paintEvent(QPaintEvent *event) override;
};
