#pragma once

// The demo restaurant on a reference server on 127.0.0.1, with a few additions the page tests
// need, and a tablet on which waiter 001 has logged in. Header-only.
//
// Added to the demo: 情侣套餐 (7005), a package of fixed components only, after 家庭套餐 (7004,
// whose soup is to be chosen), so a swipe has a valid dish behind an invalid one; and on V01's
// bill, next to its timed room charge, a reversed line and a 双人套餐 with two components.

#include "../posd/PosdTestServer.h"
#include "SignedInTablet.h"
#include "Tablet.h"
#include "app/ModelLocator.h"
#include "frame/Navigator.h"
#include "frame/ViewControl.h"
#include "frame/ZembraView.h"
#include "manager/StaticManager.h"

#include <QTest>

namespace PagesFixture {
using SignedIn::logIn;
using SignedIn::replyTimeout;

inline const char *additions = R"sql(
INSERT INTO product (id, hotel_id, pos_site_id, code, name, short_name, product_type_id, price,
    unit, methods, is_disabled, web_bookable, allow_discount, is_hand, is_clock, is_package,
    res_table_type_id, updated_at) VALUES
    (7005, 'H001', 1, '7005', '情侣套餐', 'QLTC', 7, 128, '份', NULL, 0, 1, 0, 0, 0, 1, 0,
     datetime('now', 'localtime'));
INSERT INTO product_package (id, hotel_id, package_product_id, product_id, price, quantity,
    option_group_name, option_count) VALUES
    (21, 'H001', 7005, 2102, 22, 1, NULL, 1),
    (22, 'H001', 7005, 5101, 2, 2, NULL, 1);
INSERT INTO product_bill_item (id, hotel_id, pos_site_id, product_id, name, unit, price, quantity,
    orig_price, orig_quantity, seq_no, res_register_id, table_no, item_date, shift_id,
    res_waiter_id, created_at, send_status, parent_item_id, sub_option_quantity, is_reversed)
    VALUES
    ('B000000000101', 'H001', 1, 2101, '宫保鸡丁', '份', 38, 1, 38, 1, '0000000005',
     'R000000000004', 'V01', date('now', 'localtime'), 2, 1, datetime('now', 'localtime'), 1,
     NULL, 0, 1),
    ('B000000000102', 'H001', 1, 7003, '双人套餐', '份', 168, 1, 168, 1, '0000000005',
     'R000000000004', 'V01', date('now', 'localtime'), 2, 1, datetime('now', 'localtime'), 1,
     NULL, 0, 0),
    ('B000000000103', 'H001', 1, 1201, '口水鸡', '份', 0, 1, 0, 1, '0000000005',
     'R000000000004', 'V01', date('now', 'localtime'), 2, 1, datetime('now', 'localtime'), 1,
     'B000000000102', 1, 0),
    ('B000000000104', 'H001', 1, 2103, '水煮鱼', '份', 0, 1, 0, 1, '0000000005',
     'R000000000004', 'V01', date('now', 'localtime'), 2, 1, datetime('now', 'localtime'), 1,
     'B000000000102', 1, 0);
)sql";

/// The demo with the additions, seeded into <folder>/demo.db; empty when seeding failed.
inline QString seed(const QString &folder)
{
    const QString path = PosdTest::seededDemo(folder);
    if (path.isEmpty())
        return path;
    PosDatabase db;
    if (!db.open(path, false) || !db.execScript(QString::fromUtf8(additions)))
        return QString();
    db.close();
    return path;
}

/// The server on the demo with the additions, and a new tablet pointed at it on which waiter
/// 001 has logged in; for initTestCase, whose test fails when any step does.
inline void start(PosdTest::DemoServer &server, std::unique_ptr<Tablet> &tablet)
{
    QVERIFY(server.startOn(seed));
    tablet = std::make_unique<Tablet>();
    tablet->useServer(server->port());
    QVERIFY2(logIn(*tablet), qPrintable(tablet->driver->why()));
}

/// Pops the pages above the main menu (the login screen and the menu stay).
inline void backToMenu()
{
    while (ViewControl::i()->navigator()->length() > 2)
        ViewControl::i()->back();
}

inline ZembraView *topView()
{
    Navigator *stack = ViewControl::i()->navigator();
    return stack ? stack->activeView() : nullptr;
}
template<class T> T *top()
{
    return qobject_cast<T *>(topView());
}
} // namespace PagesFixture
