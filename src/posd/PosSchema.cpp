#include "PosSchema.h"

#include "PosDatabase.h"

namespace {
// Booleans are INTEGER 0/1, dates are local "YYYY-MM-DD HH:MM:SS" texts (or "YYYY-MM-DD").
const char *const schemaSql = R"sql(
CREATE TABLE pos_site (
    id INTEGER PRIMARY KEY, hotel_id TEXT, name TEXT NOT NULL, take_table_id INTEGER DEFAULT 0,
    res_color_empty TEXT, res_color_booking TEXT, res_color_reg TEXT, res_color_dish TEXT,
    res_color_dirty TEXT, res_color_maintain TEXT, special_codes TEXT, pos_date TEXT,
    pos_shift_id INTEGER DEFAULT 0, no_single_discount INTEGER NOT NULL DEFAULT 0,
    take_biz_source_id INTEGER DEFAULT 0, take_guest_market_id INTEGER DEFAULT 0,
    round_rule INTEGER NOT NULL DEFAULT 0, account_type_id INTEGER DEFAULT 0,
    tips_account_type_id INTEGER DEFAULT 0);
CREATE TABLE pos_shift (
    id INTEGER PRIMARY KEY, pos_site_id INTEGER NOT NULL REFERENCES pos_site(id),
    shift_id INTEGER NOT NULL, name TEXT, front_shift_id INTEGER DEFAULT 0,
    start_time INTEGER DEFAULT 0, end_time INTEGER NOT NULL DEFAULT 2400);
CREATE TABLE hotel_config (
    id INTEGER PRIMARY KEY CHECK (id = 1), alipay_qr_payment_id INTEGER NOT NULL DEFAULT 0,
    wx_payment_id INTEGER NOT NULL DEFAULT 0);

CREATE TABLE res_waiter (
    id INTEGER PRIMARY KEY, hotel_id TEXT, pos_site_id INTEGER DEFAULT 0,
    waiter_code TEXT NOT NULL UNIQUE, name TEXT, res_waiter_type_id INTEGER DEFAULT 0,
    permissions TEXT,
    is_technician INTEGER NOT NULL DEFAULT 0,  -- serves the products of technicians (is_tech)
    password_hash TEXT NOT NULL);  -- "pbkdf2-sha256$iterations$salt$hash"; never the password
CREATE TABLE login_token (
    token_hash TEXT PRIMARY KEY,   -- SHA-256 of the token: a copied database grants no login
    waiter_id INTEGER NOT NULL REFERENCES res_waiter(id) ON DELETE CASCADE,
    created_at TEXT NOT NULL, expires_at TEXT NOT NULL);

CREATE TABLE res_table_area (
    id INTEGER PRIMARY KEY, hotel_id TEXT, pos_site_id INTEGER DEFAULT 0, name TEXT NOT NULL,
    res_revenue_group_id INTEGER DEFAULT 0, plan_image TEXT);
CREATE TABLE res_table_type (
    id INTEGER PRIMARY KEY, hotel_id TEXT, pos_site_id INTEGER DEFAULT 0, name TEXT NOT NULL,
    max_person INTEGER DEFAULT 0, product_id INTEGER DEFAULT 0);
CREATE TABLE res_table (
    id INTEGER PRIMARY KEY, hotel_id TEXT, pos_site_id INTEGER DEFAULT 0, style_code TEXT,
    updated_at TEXT, res_table_type_id INTEGER REFERENCES res_table_type(id),
    lock_waiter_id INTEGER NOT NULL DEFAULT 0,
    res_table_area_id INTEGER REFERENCES res_table_area(id),
    table_no TEXT NOT NULL UNIQUE, vod_table_no TEXT, pda_table_no TEXT, allocation_id TEXT,
    res_maintain_id TEXT, is_dirty INTEGER NOT NULL DEFAULT 0, x REAL NOT NULL DEFAULT 0,
    y REAL NOT NULL DEFAULT 0, is_disabled INTEGER NOT NULL DEFAULT 0,
    hand_no TEXT);                 -- the hand-held pager of the table, when it has one

CREATE TABLE product_type (
    id INTEGER PRIMARY KEY, hotel_id TEXT, name TEXT NOT NULL, code TEXT,
    parent_type_id INTEGER NOT NULL DEFAULT 0, pos_printer_id INTEGER DEFAULT 0,
    pos_printer2_id INTEGER DEFAULT 0, product_category_id INTEGER DEFAULT 1,
    pos_site_id INTEGER DEFAULT 0, priority INTEGER NOT NULL DEFAULT 0);
CREATE TABLE product (
    id INTEGER PRIMARY KEY, hotel_id TEXT, pos_site_id INTEGER DEFAULT 0, name TEXT NOT NULL,
    price REAL NOT NULL DEFAULT 0, note TEXT, allow_discount INTEGER NOT NULL DEFAULT 1,
    is_disabled INTEGER NOT NULL DEFAULT 0, web_bookable INTEGER NOT NULL DEFAULT 1,
    code TEXT NOT NULL UNIQUE, short_name TEXT, unit TEXT, allow_free INTEGER NOT NULL DEFAULT 1,
    charge_service_fee INTEGER NOT NULL DEFAULT 1, is_hand INTEGER NOT NULL DEFAULT 0,
    is_clock INTEGER NOT NULL DEFAULT 0, is_package INTEGER NOT NULL DEFAULT 0,
    default_quantity INTEGER NOT NULL DEFAULT 1, day_quota INTEGER NOT NULL DEFAULT 0,
    res_table_type_id INTEGER NOT NULL DEFAULT 0,
    product_type_id INTEGER NOT NULL REFERENCES product_type(id), methods TEXT,
    control_codes TEXT, is_breakfast INTEGER NOT NULL DEFAULT 0, updated_at TEXT,
    is_tech INTEGER NOT NULL DEFAULT 0,       -- served by a technician (res_waiter.is_technician)
    manual_turns INTEGER NOT NULL DEFAULT 0); -- the guest picks the technician; else by turns
CREATE TABLE product_price (
    id INTEGER PRIMARY KEY, hotel_id TEXT, minute_unit INTEGER DEFAULT 0, unit TEXT,
    price REAL NOT NULL DEFAULT 0, least_consume REAL NOT NULL DEFAULT 0, start_time TEXT,
    end_time TEXT, weekdays TEXT, stage1_price REAL NOT NULL DEFAULT 0,
    stage1_amount INTEGER DEFAULT 0, stage2_price REAL NOT NULL DEFAULT 0,
    stage2_amount INTEGER DEFAULT 0, rate_code TEXT, free_unit REAL NOT NULL DEFAULT 0,
    priority INTEGER NOT NULL DEFAULT 0, res_table_area_id INTEGER NOT NULL DEFAULT 0,
    start_date TEXT, end_date TEXT,
    product_id INTEGER NOT NULL REFERENCES product(id) ON DELETE CASCADE);
CREATE TABLE product_package (
    id INTEGER PRIMARY KEY, hotel_id TEXT,
    package_product_id INTEGER NOT NULL REFERENCES product(id) ON DELETE CASCADE,
    product_id INTEGER NOT NULL REFERENCES product(id), price REAL NOT NULL DEFAULT 0,
    quantity REAL NOT NULL DEFAULT 1, option_group_name TEXT,
    option_count INTEGER NOT NULL DEFAULT 1);
CREATE TABLE res_modifier_type (
    id INTEGER PRIMARY KEY, hotel_id TEXT, name TEXT NOT NULL,
    multi_selected INTEGER NOT NULL DEFAULT 1);
CREATE TABLE res_modifier (
    id INTEGER PRIMARY KEY, hotel_id TEXT, pos_site_id INTEGER DEFAULT 0, name TEXT NOT NULL,
    code TEXT NOT NULL UNIQUE,
    res_modifier_type_id INTEGER REFERENCES res_modifier_type(id));  -- NULL: a plain taste
CREATE TABLE res_modifier_price (
    id INTEGER PRIMARY KEY, hotel_id TEXT, pos_site_id INTEGER DEFAULT 0,
    product_id INTEGER NOT NULL REFERENCES product(id) ON DELETE CASCADE,
    modifier_code TEXT NOT NULL, rate_bias REAL NOT NULL DEFAULT 0);
CREATE TABLE sold_out (product_id INTEGER PRIMARY KEY REFERENCES product(id) ON DELETE CASCADE);

CREATE TABLE discount_reason (id INTEGER PRIMARY KEY, reason TEXT NOT NULL);
CREATE TABLE reverse_reason (id INTEGER PRIMARY KEY, reason TEXT NOT NULL);
CREATE TABLE pos_template (
    id INTEGER PRIMARY KEY, hotel_id TEXT, hotelgroup_id TEXT, pos_site_id INTEGER DEFAULT 0,
    msg_type INTEGER NOT NULL, content TEXT);
CREATE TABLE pos_discount (
    id INTEGER PRIMARY KEY, hotel_id TEXT, pos_site_id INTEGER DEFAULT 0, rate_code TEXT,
    bias REAL NOT NULL DEFAULT 0, ratio INTEGER NOT NULL DEFAULT 100,
    should_round INTEGER NOT NULL DEFAULT 0, start_date TEXT, end_date TEXT,
    weekdays TEXT DEFAULT '1111111', priority INTEGER NOT NULL DEFAULT 0);
CREATE TABLE guest_market (id INTEGER PRIMARY KEY, code TEXT, name TEXT NOT NULL);
-- kind says what a payment needs and which right it takes: cash, card and mobile are paid at
-- the table; ar, room, group and internal charge an account named in the payment.
CREATE TABLE payment_method (
    id INTEGER PRIMARY KEY, code TEXT, name TEXT NOT NULL, is_disabled INTEGER NOT NULL DEFAULT 0,
    kind TEXT NOT NULL DEFAULT 'cash'
        CHECK (kind IN ('cash', 'card', 'mobile', 'ar', 'room', 'group', 'internal')));

-- Member cards, the reservations of tables, the discount rules of registers, and the accounts
-- a bill can be charged to: companies (receivable or write-off), guest rooms in house, groups.
CREATE TABLE member_card (
    card_no TEXT PRIMARY KEY, card_type_id TEXT NOT NULL, user_name TEXT,
    is_disabled INTEGER NOT NULL DEFAULT 0);
CREATE TABLE res_order (
    id TEXT PRIMARY KEY, hotel_id TEXT, pos_site_id INTEGER DEFAULT 0, arrive_date TEXT,
    arrive_time TEXT, start_time INTEGER DEFAULT 0, end_time INTEGER NOT NULL DEFAULT 2400,
    booker_name TEXT, email TEXT, mobile TEXT, phone TEXT, fax TEXT, guest_id TEXT,
    hotel_operator_id TEXT, hotel_sales_id TEXT, company_id INTEGER DEFAULT 0, group_id TEXT,
    owner_name TEXT, card_no TEXT, card_type_id TEXT, register_no TEXT, res_register_id TEXT,
    room_order_id TEXT, is_balanced INTEGER NOT NULL DEFAULT 0,
    order_status INTEGER NOT NULL DEFAULT 0, biz_source_id INTEGER DEFAULT 0,
    guest_market_id INTEGER DEFAULT 0, created_at TEXT, updated_at TEXT, note TEXT,
    control_codes TEXT, is_confirmed INTEGER NOT NULL DEFAULT 1, order_type_id INTEGER DEFAULT 0,
    checkout_note TEXT, guest_quantity INTEGER DEFAULT 0, res_revenue_group_id INTEGER DEFAULT 0);
CREATE TABLE res_discount (
    id INTEGER PRIMARY KEY, hotelgroup_id TEXT, hotel_id TEXT, pos_site_id INTEGER DEFAULT 0,
    name TEXT NOT NULL, card_type_id TEXT, description TEXT,
    discount_ratio INTEGER NOT NULL DEFAULT 100, discount_bias REAL NOT NULL DEFAULT 0,
    should_round INTEGER NOT NULL DEFAULT 0, avoid_four INTEGER NOT NULL DEFAULT 0,
    open_hotel_ids TEXT, base_rate_code TEXT, is_disabled INTEGER NOT NULL DEFAULT 0,
    biz_source_ids TEXT, open_rate_codes TEXT, fee_mod REAL NOT NULL DEFAULT 0);
CREATE TABLE company (
    id INTEGER PRIMARY KEY, name TEXT NOT NULL, code TEXT,
    credit INTEGER NOT NULL DEFAULT 0,        -- credit limit; 0 = none
    balance REAL NOT NULL DEFAULT 0,          -- what the company owes
    is_ar INTEGER NOT NULL DEFAULT 0, is_write_off INTEGER NOT NULL DEFAULT 0);
CREATE TABLE room_register (
    id TEXT PRIMARY KEY, room_no TEXT NOT NULL, guest_names TEXT,
    balance REAL NOT NULL DEFAULT 0,          -- what was charged to the room
    is_in_house INTEGER NOT NULL DEFAULT 1);
CREATE TABLE guest_group (
    id TEXT PRIMARY KEY, name TEXT NOT NULL, balance REAL NOT NULL DEFAULT 0);

-- Ids of registers and bill items are zero-padded counters: their text order is the order in
-- which they were made, which is what item and batch ranks on printed bills rely on.
CREATE TABLE id_counter (name TEXT PRIMARY KEY, value INTEGER NOT NULL);
INSERT INTO id_counter (name, value) VALUES ('res_register', 0), ('product_bill_item', 0),
    ('seq_no', 0), ('product_bill', 0), ('res_account', 0);

CREATE TABLE res_register (
    id TEXT PRIMARY KEY, hotel_id TEXT, pos_site_id INTEGER DEFAULT 0,
    res_table_id INTEGER NOT NULL REFERENCES res_table(id), check_in_date TEXT,
    check_in_time TEXT, check_out_date TEXT, check_out_time TEXT, shift_id INTEGER DEFAULT 0,
    operator_id TEXT, res_waiter_id INTEGER DEFAULT 0, room_order_id TEXT, res_order_id TEXT,
    main_res_register_id TEXT, owner_name TEXT, register_no TEXT, control_codes TEXT,
    hotel_sales_id TEXT, is_checkout INTEGER NOT NULL DEFAULT 0, checkout_operator_id TEXT,
    checkout_shift_id INTEGER DEFAULT 0, is_balanced INTEGER NOT NULL DEFAULT 0,
    guest_quantity INTEGER NOT NULL DEFAULT 0, guest_names TEXT, card_no TEXT, card_type_id TEXT,
    rate_code TEXT, is_deleted INTEGER NOT NULL DEFAULT 0, note TEXT, created_at TEXT,
    receipt_money REAL NOT NULL DEFAULT 0, total_fee REAL NOT NULL DEFAULT 0,
    guest_market_id INTEGER REFERENCES guest_market(id));
CREATE INDEX res_register_open ON res_register (res_table_id) WHERE check_out_time IS NULL;

CREATE TABLE product_bill_item (
    id TEXT PRIMARY KEY, hotel_id TEXT, pos_site_id INTEGER DEFAULT 0,
    product_id INTEGER NOT NULL DEFAULT 0, name TEXT, unit TEXT, sub_option_name TEXT,
    sub_option_count INTEGER DEFAULT 0, sub_option_quantity INTEGER DEFAULT 0,
    product_bill_id TEXT, price REAL NOT NULL DEFAULT 0, quantity REAL NOT NULL DEFAULT 0,
    orig_price REAL NOT NULL DEFAULT 0, orig_quantity REAL NOT NULL DEFAULT 0,
    is_reversed INTEGER NOT NULL DEFAULT 0, note TEXT, parent_item_id TEXT, seq_no TEXT,
    hotel_operator_id TEXT,
    res_register_id TEXT NOT NULL REFERENCES res_register(id), table_no TEXT, item_date TEXT,
    shift_id INTEGER DEFAULT 0, res_waiter_id INTEGER DEFAULT 0, created_at TEXT,
    taste_demand TEXT, method TEXT, method_desc TEXT, send_times INTEGER NOT NULL DEFAULT 0,
    send_status INTEGER NOT NULL DEFAULT 1, flag INTEGER NOT NULL DEFAULT 0,
    start_clock_time TEXT, end_clock_time TEXT,
    turn_type INTEGER,             -- how the technician of a timed line was chosen, as sent
    -- Given away: price 0 by choice, which a discount neither touches nor takes back; a line
    -- discounted down to 0 is not given away and a later discount prices it again.
    is_free INTEGER NOT NULL DEFAULT 0);
CREATE INDEX product_bill_item_register ON product_bill_item (res_register_id);

-- A settlement: the lines it covers carry its id in product_bill_id. due = consume + fees +
-- rounding; paid is what the payments hold, change what went back in cash.
CREATE TABLE product_bill (
    id TEXT PRIMARY KEY, res_register_id TEXT NOT NULL REFERENCES res_register(id),
    is_interim INTEGER NOT NULL DEFAULT 0, balance_no TEXT, ar_no TEXT,
    consume REAL NOT NULL, service_fee REAL NOT NULL DEFAULT 0, tips_fee REAL NOT NULL DEFAULT 0,
    round_money REAL NOT NULL DEFAULT 0, due REAL NOT NULL, paid REAL NOT NULL,
    change_money REAL NOT NULL DEFAULT 0, operator_id TEXT, res_waiter_id INTEGER DEFAULT 0,
    shift_id INTEGER DEFAULT 0, created_at TEXT NOT NULL);
-- The account lines of a register: each payment of a settlement, and its fees.
CREATE TABLE res_account (
    account_id TEXT PRIMARY KEY, res_register_id TEXT NOT NULL REFERENCES res_register(id),
    product_bill_id TEXT NOT NULL REFERENCES product_bill(id),
    payment_method_id INTEGER REFERENCES payment_method(id), name TEXT NOT NULL,
    is_fee INTEGER NOT NULL DEFAULT 0, money REAL NOT NULL, is_balanced INTEGER NOT NULL DEFAULT 1,
    is_ar INTEGER NOT NULL DEFAULT 0, credit_card_type_id TEXT, credit_card_no TEXT,
    room_register_id TEXT, group_id TEXT, company_id TEXT, write_off_company_id TEXT, note TEXT,
    created_at TEXT NOT NULL);
CREATE INDEX res_account_register ON res_account (res_register_id);
-- Settlements answered, so that a check-out sent again is answered instead of refused.
CREATE TABLE balance_request (
    request_id TEXT NOT NULL, waiter_code TEXT NOT NULL, fingerprint TEXT NOT NULL,
    product_bill_id TEXT NOT NULL, created_at TEXT NOT NULL,
    PRIMARY KEY (request_id, waiter_code, fingerprint));
-- What was done to a register beyond its lines and totals: moves, joins, discounts, notes.
CREATE TABLE register_log (
    id INTEGER PRIMARY KEY, res_register_id TEXT NOT NULL, action TEXT NOT NULL, detail TEXT,
    res_waiter_id INTEGER NOT NULL DEFAULT 0, created_at TEXT NOT NULL);

-- Every reversal with its reason; the reversed line keeps what is left.
CREATE TABLE reverse_record (
    id INTEGER PRIMARY KEY,
    product_bill_item_id TEXT NOT NULL REFERENCES product_bill_item(id),
    reverse_item_id TEXT REFERENCES product_bill_item(id),
    quantity REAL NOT NULL, reason TEXT, res_waiter_id INTEGER NOT NULL, created_at TEXT NOT NULL);

-- Answers of orders, so that a repeated order is answered again instead of being booked twice.
CREATE TABLE purchase_request (
    request_id TEXT NOT NULL, waiter_code TEXT NOT NULL, res_table_id INTEGER NOT NULL,
    fingerprint TEXT NOT NULL, item_ids TEXT NOT NULL, created_at TEXT NOT NULL,
    PRIMARY KEY (request_id, waiter_code, res_table_id, fingerprint));
-- Every order forgets the answers older than the replay window: without this index that
-- would read the whole table each time.
CREATE INDEX purchase_request_created ON purchase_request (created_at);
)sql";

// From version 2: the complimentary mark (lines of price 0 that are no component and had a
// price were given away, as version 2 read them) and the replay table's index.
const char *const upgradeFrom2 = R"sql(
ALTER TABLE product_bill_item ADD COLUMN is_free INTEGER NOT NULL DEFAULT 0;
UPDATE product_bill_item SET is_free = 1
    WHERE price = 0 AND orig_price > 0 AND parent_item_id IS NULL;
CREATE INDEX purchase_request_created ON purchase_request (created_at);
)sql";

// From version 3 (and in a new store): the devices each waiter logged in on, and until when a
// request naming the waiter is answered from there. Kept in the store, so that a tablet's
// queued orders still go out after a restart.
const char *const upgradeFrom3 = R"sql(
CREATE TABLE device_login (
    device TEXT NOT NULL,          -- the peer address
    waiter_id INTEGER NOT NULL REFERENCES res_waiter(id) ON DELETE CASCADE,
    expires_at TEXT NOT NULL,
    PRIMARY KEY (device, waiter_id));
)sql";
} // namespace

// Each case returns on its own, so what reaches the last script has version 0 and no tables. Call
// it on an open connection with no transaction running: SQLite refuses a BEGIN inside another
// transaction, and the rollback after that failure would undo the caller's work. A second call
// after a success finds the number in place and changes nothing. error() keeps the first failure
// since the last clearError(), so an older error still pending would hide the one from here.
bool PosSchema::ensure(PosDatabase &db)
{
    // user_version is a number in the header of the database file which SQLite leaves to the
    // application and which starts at 0. So 0 stands for a file just created or for one of another
    // program that never set it, and the table count further down tells these two apart.
    const int current = db.value(QStringLiteral("PRAGMA user_version")).toInt();
    // A store that is up to date costs one read: no write transaction is opened, so another
    // process that holds the write lock does not delay the start.
    if (current == version)
        return true;
    // Both older versions go straight to the newest, with no stop in between. A change to the
    // schema therefore has to reach new stores (through schemaSql, or through a script appended at
    // creation as upgradeFrom3 is), reach each older version listed here through an upgrade
    // script, and raise the version. A version left out of this condition falls through to the
    // refusal below.
    if (current == 2 || current == 3) {
        // Scripts are chained oldest first: version 2 gets upgradeFrom2 and then upgradeFrom3,
        // version 3 gets an empty text and then upgradeFrom3. In upgradeFrom2 the new column first
        // reads 0 in old lines, and the UPDATE then marks some of them. A line with price 0,
        // orig_price 28 and no parent_item_id becomes 1; the same line with a parent_item_id, or
        // with orig_price 0, stays 0.
        const QString upgrade = (current == 2 ? QString::fromUtf8(upgradeFrom2) : QString())
            + QString::fromUtf8(upgradeFrom3);
        if (!db.execScript(QStringLiteral("BEGIN IMMEDIATE;") + upgrade
                           + QStringLiteral("PRAGMA user_version = %1; COMMIT;").arg(version))) {
            // sqlite3_exec stops at the first statement that fails, so COMMIT is not reached and
            // the transaction stays open, write lock included, until it is rolled back. The check
            // is needed because there may be none left: a BEGIN that ran into the busy timeout
            // opened none, and SQLite itself rolls back after some errors, such as a full disk.
            // The report of the real cause survives the ROLLBACK, since setError keeps the first
            // error.
            if (db.inTransaction())
                db.execScript(QStringLiteral("ROLLBACK"));
            return false;
        }
        return true;
    }
    // What gets here is neither current nor upgradable: a store at version 1, say, or one a newer
    // server has already upgraded. It is refused unchanged, because the statements of this server
    // count on exactly the columns of its own schema.
    if (current != 0) {
        // Each arg() fills the lowest marker still open, so the order of the two calls matters:
        // the file's number goes to %1 and the server's to %2.
        db.setError(QStringLiteral("the database has schema version %1; this server knows %2")
                        .arg(current)
                        .arg(version));
        return false;
    }
    // sqlite_master does not list itself, so a new file counts 0 here, and a single table is
    // enough to stop, even one without rows. This protects a database of another program whose
    // name was given by mistake, since its user_version may well be 0 too.
    const bool hasTables = db.value(QStringLiteral("SELECT count(*) FROM sqlite_master "
                                                   "WHERE type = 'table'"))
                               .toInt()
        > 0;
    if (hasTables) {
        db.setError(QStringLiteral("the file holds tables that are not a posd store"));
        return false;
    }
    // upgradeFrom3 is appended so that device_login is written down once for new and upgraded
    // stores; adding it to schemaSql as well would make creation fail on a table that exists.
    // upgradeFrom2 must stay out for the same reason: schemaSql already has is_free and the index
    // purchase_request_created. The script also puts in the id_counter rows, each at 0, which
    // PosQueries::nextKey needs: it raises a counter but does not create one, so a new counter
    // needs its row here and in an upgrade.
    if (!db.execScript(QStringLiteral("BEGIN IMMEDIATE;") + QString::fromUtf8(schemaSql)
                       + QString::fromUtf8(upgradeFrom3)
                       + QStringLiteral("PRAGMA user_version = %1; COMMIT;").arg(version))) {
        // Creation must leave no half-made store behind. After the rollback the file again has
        // version 0 and no tables, so the next call can start over; tables left under version 0
        // would be refused as foreign.
        if (db.inTransaction())
            db.execScript(QStringLiteral("ROLLBACK"));
        return false;
    }
    return true;
}

// Tells whether the store still has neither products nor waiters; rows in other tables do not
// count, so the id_counter rows of a new store do not make it filled. Both tables must exist, so
// call it after ensure() has returned true.
bool PosSchema::isEmpty(PosDatabase &db)
{
    // The two counts are added in one statement, so both see the same state of the file: 0
    // products and 3 waiters give 3, which is not empty. A query that fails gives an invalid
    // value, which also turns into 0, so the answer only counts while hasError() is false.
    return db.value(QStringLiteral("SELECT (SELECT count(*) FROM product) + "
                                   "(SELECT count(*) FROM res_waiter)"))
               .toInt()
        == 0;
}
