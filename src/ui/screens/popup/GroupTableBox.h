#pragma once

#include "frame/ScreenContext.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

class LinkButton;
class MobileTextInput;
class QLabel;
class QScrollArea;
class TableTile;
class TileGrid;
class ZembraView;

/// The table picker: a modal pop-up as large as its owner in which the waiter chooses the
/// table of the current order, from the table areas of the catalogue and, for the chosen area,
/// the tables the server lists right now (every opening and every change of area asks it
/// again). With usePassword the waiter signs in again first (a full login: another waiter who
/// signs in here becomes the logged-in waiter).
///
/// The picker only returns the number tapped; the caller binds the table
/// (ModelLocator::bindTableByNo). It works with the page's context. It closes itself before it
/// calls a handler, and calls each at most once; confirming without a tap hands over an empty
/// number. Each opening makes a new picker, which deletes itself once closed.
///
/// Controls by objectName: signInBox (txtUser, txtPassword, btnSignInCancel, btnSignIn), mainBox
/// (the area list tableType with rows area_<id>, the grid tableGroup with tiles table_<table_no>,
/// txtChosen, btnCancel, btnSure).
///
///     GroupTableBox::open(page, [session](const QString &no) { session->bindTableByNo(no); });
class GroupTableBox final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GroupTableBox)
public:
    using OkHandler = std::function<void(const QString &tableNo)>;
    using CancelHandler = std::function<void()>;

    /// Opens a new picker over the page, sized to it.
    static GroupTableBox *open(ZembraView *page, const OkHandler &okHandler,
                               bool usePassword = true, const CancelHandler &cancelHandler = {});

    OkHandler okHandler;
    CancelHandler cancelHandler;
    bool usePassword = true;

    /// The table number last tapped; empty until a tile is tapped.
    QString tableNo() const { return m_tableNo; }
    bool isSigningIn() const;
    bool isClosed() const { return m_closed; }

    /// The picker's actions, as its buttons and tiles run them.
    void signIn();
    void selectArea(int index);
    void selectTable(const QString &tableNo);
    void confirm();
    void cancel();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    explicit GroupTableBox(const ScreenContext &context);
    void createChildren();
    void opening();
    void showMain();
    void refresh();
    void buildAreas();
    void buildTables();
    void close();

    const ScreenContext m_context;
    QWidget *m_signInBox = nullptr;
    MobileTextInput *m_txtUser = nullptr;
    MobileTextInput *m_txtPassword = nullptr;
    QWidget *m_mainBox = nullptr;
    QScrollArea *m_areaScroll = nullptr;
    QWidget *m_areaList = nullptr;
    QList<TableTile *> m_areaTiles;
    QList<int> m_areaIds;
    QScrollArea *m_tableScroll = nullptr;
    TileGrid *m_tableGroup = nullptr;
    QLabel *m_txtChosen = nullptr;
    int m_selectedArea = -1;
    QString m_tableNo;
    bool m_closed = false;
};
