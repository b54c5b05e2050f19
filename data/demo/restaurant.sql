-- The demo restaurant 福满楼, loaded by `orvanta-posd --seed demo` into an empty store.
-- Dates are relative to the day of seeding, so the open bills and the promotion are current.
-- Waiters and their passwords are in demo.json (passwords are stored only as hashes).

-- The outlet, its shifts and its payment settings.
INSERT INTO pos_site (id, hotel_id, name, res_color_empty, res_color_booking, res_color_reg, res_color_dish, res_color_dirty, res_color_maintain, special_codes, pos_date, pos_shift_id, round_rule) VALUES
    (1, 'H001', '福满楼中餐厅', '#4CAF50', '#2196F3', '#F44336', '#FF9800', '#9E9E9E', '#795548', '', date('now', 'localtime'), 2, 2);

INSERT INTO pos_shift (id, pos_site_id, shift_id, name, front_shift_id, start_time, end_time) VALUES
    (1, 1, 1, '午市', 11, 1000, 1430),
    (2, 1, 2, '晚市', 12, 1630, 2200);

INSERT INTO hotel_config (id, alipay_qr_payment_id, wx_payment_id) VALUES
    (1, 3, 4);

-- The last four charge an account instead of taking money at the table.
INSERT INTO payment_method (id, code, name, kind) VALUES
    (1, 'CASH', '现金', 'cash'),
    (2, 'CARD', '银联卡', 'card'),
    (3, 'ALIPAY', '支付宝', 'mobile'),
    (4, 'WECHAT', '微信支付', 'mobile'),
    (5, 'AR', '单位挂账', 'ar'),
    (6, 'ROOM', '转房账', 'room'),
    (7, 'GROUP', '团队挂账', 'group'),
    (8, 'INTERNAL', '内部招待', 'internal');

-- Accounts a bill can be charged to: two companies on account (one near its credit limit), the
-- outlet's own departments for internal meals, three rooms of the hotel in house and a tour group.
INSERT INTO company (id, name, code, credit, balance, is_ar, is_write_off) VALUES
    (1, '华信科技有限公司', 'HXKJ', 20000, 3580, 1, 0),
    (2, '东方旅行社', 'DFLXS', 5000, 4950, 1, 0),
    (3, '酒店销售部', 'XSB', 0, 0, 0, 1),
    (4, '酒店总经理室', 'ZJLS', 0, 0, 0, 1);

INSERT INTO room_register (id, room_no, guest_names, balance, is_in_house) VALUES
    ('RM-0801', '0801', '赵先生', 0, 1),
    ('RM-0806', '0806', '孙女士,周先生', 268, 1),
    ('RM-1203', '1203', 'John Smith', 0, 1),
    ('RM-1501', '1501', '吴先生', 0, 0);

INSERT INTO guest_group (id, name, balance) VALUES
    ('GRP-0001', '华东五市游旅行团', 0);

-- Member cards, and the discount rules a register can be given: one for everybody, one for gold
-- cards, a rounded one for staff meals, and one no longer offered.
INSERT INTO member_card (card_no, card_type_id, user_name, is_disabled) VALUES
    ('88000001', 'GOLD', '钱先生', 0),
    ('88000002', 'SILVER', '郑女士', 0),
    ('88000003', 'GOLD', '冯先生', 1);

INSERT INTO res_discount (id, hotel_id, pos_site_id, name, card_type_id, description, discount_ratio, discount_bias, should_round, is_disabled) VALUES
    (1, 'H001', 1, '整单九折', NULL, '可打折菜品九折', 90, 0, 0, 0),
    (2, 'H001', 1, '金卡八五折', 'GOLD', '金卡会员可打折菜品八五折', 85, 0, 0, 0),
    (3, 'H001', 1, '员工餐八折', NULL, '八折后取整', 80, 0, 1, 0),
    (4, 'H001', 1, '开业酬宾七折', NULL, '已结束', 70, 0, 0, 1);

INSERT INTO guest_market (id, code, name) VALUES
    (1, 'WALKIN', '散客'),
    (2, 'MEMBER', '会员'),
    (3, 'GROUPON', '团购');

INSERT INTO discount_reason (id, reason) VALUES
    (1, '老顾客优惠'),
    (2, '菜品质量问题'),
    (3, '经理特批');

INSERT INTO reverse_reason (id, reason) VALUES
    (1, '客人退菜'),
    (2, '上错菜'),
    (3, '菜品质量问题'),
    (4, '等待时间过长'),
    (5, '点错菜');

-- Discounts of the rate codes VIP (10 % off) and STAFF (20 % off, rounded).
INSERT INTO pos_discount (id, hotel_id, pos_site_id, rate_code, bias, ratio, should_round, weekdays, priority) VALUES
    (1, 'H001', 1, 'VIP', 0, 90, 0, '1111111', 10),
    (2, 'H001', 1, 'STAFF', 0, 80, 1, '1111111', 5);

-- Three dining areas with thirty tables.
INSERT INTO res_table_area (id, hotel_id, pos_site_id, name) VALUES
    (1, 'H001', 1, '大厅'),
    (2, 'H001', 1, '二楼雅座'),
    (3, 'H001', 1, 'VIP包间');

INSERT INTO res_table_type (id, hotel_id, pos_site_id, name, max_person, product_id) VALUES
    (1, 'H001', 1, '四人台', 4, 0),
    (2, 'H001', 1, '六人台', 6, 0),
    (3, 'H001', 1, '包间十人台', 10, 8001);

-- pda_table_no is the table's id; A01-A04 and B01 have hand pagers; V05 is reserved, V06 under
-- maintenance, A16 waits to be cleaned, B08 is disabled.
INSERT INTO res_table (id, hotel_id, pos_site_id, res_table_type_id, res_table_area_id, table_no, pda_table_no, allocation_id, res_maintain_id, is_dirty, x, y, is_disabled, hand_no, updated_at) VALUES
    (1, 'H001', 1, 1, 1, 'A01', '1', NULL, NULL, 0, 0, 0, 0, '101', datetime('now', 'localtime')),
    (2, 'H001', 1, 1, 1, 'A02', '2', NULL, NULL, 0, 120, 0, 0, '102', datetime('now', 'localtime')),
    (3, 'H001', 1, 1, 1, 'A03', '3', NULL, NULL, 0, 240, 0, 0, '103', datetime('now', 'localtime')),
    (4, 'H001', 1, 1, 1, 'A04', '4', NULL, NULL, 0, 360, 0, 0, '104', datetime('now', 'localtime')),
    (5, 'H001', 1, 1, 1, 'A05', '5', NULL, NULL, 0, 0, 120, 0, NULL, datetime('now', 'localtime')),
    (6, 'H001', 1, 1, 1, 'A06', '6', NULL, NULL, 0, 120, 120, 0, NULL, datetime('now', 'localtime')),
    (7, 'H001', 1, 1, 1, 'A07', '7', NULL, NULL, 0, 240, 120, 0, NULL, datetime('now', 'localtime')),
    (8, 'H001', 1, 1, 1, 'A08', '8', NULL, NULL, 0, 360, 120, 0, NULL, datetime('now', 'localtime')),
    (9, 'H001', 1, 1, 1, 'A09', '9', NULL, NULL, 0, 0, 240, 0, NULL, datetime('now', 'localtime')),
    (10, 'H001', 1, 1, 1, 'A10', '10', NULL, NULL, 0, 120, 240, 0, NULL, datetime('now', 'localtime')),
    (11, 'H001', 1, 2, 1, 'A11', '11', NULL, NULL, 0, 240, 240, 0, NULL, datetime('now', 'localtime')),
    (12, 'H001', 1, 2, 1, 'A12', '12', NULL, NULL, 0, 360, 240, 0, NULL, datetime('now', 'localtime')),
    (13, 'H001', 1, 2, 1, 'A13', '13', NULL, NULL, 0, 0, 360, 0, NULL, datetime('now', 'localtime')),
    (14, 'H001', 1, 2, 1, 'A14', '14', NULL, NULL, 0, 120, 360, 0, NULL, datetime('now', 'localtime')),
    (15, 'H001', 1, 2, 1, 'A15', '15', NULL, NULL, 0, 240, 360, 0, NULL, datetime('now', 'localtime')),
    (16, 'H001', 1, 2, 1, 'A16', '16', NULL, NULL, 1, 360, 360, 0, NULL, datetime('now', 'localtime')),
    (17, 'H001', 1, 2, 2, 'B01', '17', NULL, NULL, 0, 0, 0, 0, '201', datetime('now', 'localtime')),
    (18, 'H001', 1, 2, 2, 'B02', '18', NULL, NULL, 0, 140, 0, 0, NULL, datetime('now', 'localtime')),
    (19, 'H001', 1, 2, 2, 'B03', '19', NULL, NULL, 0, 280, 0, 0, NULL, datetime('now', 'localtime')),
    (20, 'H001', 1, 2, 2, 'B04', '20', NULL, NULL, 0, 420, 0, 0, NULL, datetime('now', 'localtime')),
    (21, 'H001', 1, 2, 2, 'B05', '21', NULL, NULL, 0, 0, 140, 0, NULL, datetime('now', 'localtime')),
    (22, 'H001', 1, 2, 2, 'B06', '22', NULL, NULL, 0, 140, 140, 0, NULL, datetime('now', 'localtime')),
    (23, 'H001', 1, 2, 2, 'B07', '23', NULL, NULL, 0, 280, 140, 0, NULL, datetime('now', 'localtime')),
    (24, 'H001', 1, 2, 2, 'B08', '24', NULL, NULL, 0, 420, 140, 1, NULL, datetime('now', 'localtime')),
    (25, 'H001', 1, 3, 3, 'V01', '25', NULL, NULL, 0, 0, 0, 0, NULL, datetime('now', 'localtime')),
    (26, 'H001', 1, 3, 3, 'V02', '26', NULL, NULL, 0, 200, 0, 0, NULL, datetime('now', 'localtime')),
    (27, 'H001', 1, 3, 3, 'V03', '27', NULL, NULL, 0, 400, 0, 0, NULL, datetime('now', 'localtime')),
    (28, 'H001', 1, 3, 3, 'V04', '28', NULL, NULL, 0, 0, 200, 0, NULL, datetime('now', 'localtime')),
    (29, 'H001', 1, 3, 3, 'V05', '29', 'RO-0001', NULL, 0, 200, 200, 0, NULL, datetime('now', 'localtime')),
    (30, 'H001', 1, 3, 3, 'V06', '30', NULL, 'MT-0001', 0, 400, 200, 0, NULL, datetime('now', 'localtime'));

-- The reservation of V05: eight guests of 华信科技 at seven this evening.
INSERT INTO res_order (id, hotel_id, pos_site_id, arrive_date, arrive_time, start_time, end_time, booker_name, mobile, company_id, owner_name, order_status, guest_market_id, created_at, updated_at, note, is_confirmed, guest_quantity) VALUES
    ('RO-0001', 'H001', 1, date('now', 'localtime'), date('now', 'localtime') || ' 19:00:00', 1900, 2130, '林经理', '13800138000', 1, '华信科技有限公司', 0, 1, datetime('now', 'localtime', '-1 day'), datetime('now', 'localtime', '-1 day'), '需要投影仪', 1, 8);

-- Eight root types; 汤羹, 套餐 and 服务 hold their products directly, 海鲜 and 主食点心 both.
INSERT INTO product_type (id, hotel_id, name, code, parent_type_id, priority) VALUES
    (1, 'H001', '凉菜', 'LC', 0, 90),
    (2, 'H001', '热菜', 'RC', 0, 80),
    (3, 'H001', '海鲜', 'HX', 0, 70),
    (4, 'H001', '汤羹', 'TG', 0, 60),
    (5, 'H001', '主食点心', 'ZS', 0, 50),
    (6, 'H001', '酒水饮料', 'JS', 0, 40),
    (7, 'H001', '套餐', 'TC', 0, 30),
    (8, 'H001', '服务', 'FW', 0, 10),
    (11, 'H001', '素凉菜', 'LC1', 1, 0),
    (12, 'H001', '荤凉菜', 'LC2', 1, 0),
    (21, 'H001', '川菜', 'RC1', 2, 0),
    (22, 'H001', '粤菜', 'RC2', 2, 0),
    (23, 'H001', '家常菜', 'RC3', 2, 0),
    (31, 'H001', '鱼类', 'HX1', 3, 0),
    (32, 'H001', '虾蟹贝', 'HX2', 3, 0),
    (51, 'H001', '米饭面条', 'ZS1', 5, 0),
    (52, 'H001', '点心', 'ZS2', 5, 0),
    (61, 'H001', '白酒', 'JS1', 6, 0),
    (62, 'H001', '啤酒', 'JS2', 6, 0),
    (63, 'H001', '饮料', 'JS3', 6, 0),
    (64, 'H001', '茶', 'JS4', 6, 0);

-- One hundred products and two services; a product's id is its code. 脆皮烧鹅 and 五粮液 are
-- disabled, 茅台飞天53度 and 鲜榨橙汁 cannot be booked on the tablet, 包间计时 is charged by the hour,
-- 临时菜 is a temporary dish. 茶艺表演 (by the hour) and 古筝演奏 (by the piece) are given by the
-- outlet's technicians; for the tea ceremony the guest picks the tea master.
INSERT INTO product (id, hotel_id, pos_site_id, code, name, short_name, product_type_id, price, unit, methods, is_disabled, web_bookable, allow_discount, is_hand, is_clock, is_package, res_table_type_id, updated_at) VALUES
    (1101, 'H001', 1, '1101', '拍黄瓜', 'PHG', 11, 18, '份', NULL, 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (1102, 'H001', 1, '1102', '凉拌木耳', 'LBME', 11, 22, '份', NULL, 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (1103, 'H001', 1, '1103', '老醋花生', 'LCHS', 11, 16, '份', NULL, 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (1104, 'H001', 1, '1104', '皮蛋豆腐', 'PDDF', 11, 18, '份', NULL, 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (1105, 'H001', 1, '1105', '凉拌海带丝', 'LBHDS', 11, 16, '份', NULL, 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (1106, 'H001', 1, '1106', '蒜泥菠菜', 'SNBC', 11, 18, '份', NULL, 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (1107, 'H001', 1, '1107', '糖拌西红柿', 'TBXHS', 11, 16, '份', NULL, 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (1108, 'H001', 1, '1108', '凉拌三丝', 'LBSS', 11, 16, '份', NULL, 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (1201, 'H001', 1, '1201', '口水鸡', 'KSJ', 12, 38, '份', 'M01#M02#M03', 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (1202, 'H001', 1, '1202', '夫妻肺片', 'FQFP', 12, 42, '份', 'M01#M02#M03', 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (1203, 'H001', 1, '1203', '白切鸡', 'BQJ', 12, 48, '半只', NULL, 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (1204, 'H001', 1, '1204', '卤牛肉', 'LNR', 12, 46, '份', NULL, 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (1205, 'H001', 1, '1205', '凉拌猪耳', 'LBZE', 12, 28, '份', NULL, 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (1206, 'H001', 1, '1206', '蒜泥白肉', 'SNBR', 12, 32, '份', NULL, 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (2101, 'H001', 1, '2101', '宫保鸡丁', 'GBJD', 21, 38, '份', 'M01#M02#M03', 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (2102, 'H001', 1, '2102', '麻婆豆腐', 'MPDF', 21, 22, '份', 'M01#M02#M03', 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (2103, 'H001', 1, '2103', '水煮鱼', 'SZY', 21, 78, '份', 'M01#M02#M03', 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (2104, 'H001', 1, '2104', '回锅肉', 'HGR', 21, 42, '份', NULL, 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (2105, 'H001', 1, '2105', '鱼香肉丝', 'YXRS', 21, 32, '份', NULL, 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (2106, 'H001', 1, '2106', '辣子鸡', 'LZJ', 21, 48, '份', 'M01#M02#M03', 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (2107, 'H001', 1, '2107', '水煮牛肉', 'SZNR', 21, 58, '份', 'M01#M02#M03', 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (2108, 'H001', 1, '2108', '干煸四季豆', 'GBSJD', 21, 26, '份', NULL, 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (2109, 'H001', 1, '2109', '毛血旺', 'MXW', 21, 58, '份', 'M01#M02#M03', 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (2110, 'H001', 1, '2110', '酸菜鱼', 'SCY', 21, 68, '份', 'M01#M02#M03', 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (2201, 'H001', 1, '2201', '白灼菜心', 'BZCX', 22, 28, '份', NULL, 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (2202, 'H001', 1, '2202', '蜜汁叉烧', 'MZCS', 22, 48, '份', NULL, 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (2203, 'H001', 1, '2203', '豉汁蒸排骨', 'CZZPG', 22, 42, '份', NULL, 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (2204, 'H001', 1, '2204', '咕噜肉', 'GLR', 22, 38, '份', NULL, 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (2205, 'H001', 1, '2205', '蚝油生菜', 'HYSC', 22, 22, '份', NULL, 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (2206, 'H001', 1, '2206', '脆皮烧鹅', 'CPSE', 22, 68, '份', NULL, 1, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (2301, 'H001', 1, '2301', '西红柿炒鸡蛋', 'XHSCJD', 23, 22, '份', NULL, 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (2302, 'H001', 1, '2302', '红烧肉', 'HSR', 23, 58, '份', NULL, 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (2303, 'H001', 1, '2303', '糖醋里脊', 'TCLJ', 23, 38, '份', NULL, 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (2304, 'H001', 1, '2304', '地三鲜', 'DSX', 23, 26, '份', NULL, 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (2305, 'H001', 1, '2305', '京酱肉丝', 'JJRS', 23, 36, '份', NULL, 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (2306, 'H001', 1, '2306', '土豆烧牛肉', 'TDSNR', 23, 48, '份', NULL, 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (2307, 'H001', 1, '2307', '可乐鸡翅', 'KLJC', 23, 38, '份', NULL, 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (2308, 'H001', 1, '2308', '青椒肉丝', 'QJRS', 23, 28, '份', NULL, 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (2309, 'H001', 1, '2309', '手撕包菜', 'SSBC', 23, 20, '份', NULL, 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (2310, 'H001', 1, '2310', '红烧茄子', 'HSQZ', 23, 24, '份', NULL, 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (2311, 'H001', 1, '2311', '蚂蚁上树', 'MYSS', 23, 24, '份', NULL, 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (3001, 'H001', 1, '3001', '海鲜大咖', 'HXDK', 3, 298, '份', NULL, 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (3002, 'H001', 1, '3002', '辣炒花蛤', 'LCHG', 3, 38, '份', 'M01#M02#M03', 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (3101, 'H001', 1, '3101', '清蒸鲈鱼', 'QZLY', 31, 98, '条', 'M21#M22#M23', 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (3102, 'H001', 1, '3102', '红烧黄鱼', 'HSHY', 31, 88, '条', NULL, 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (3103, 'H001', 1, '3103', '剁椒鱼头', 'DJYT', 31, 78, '份', 'M01#M02#M03', 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (3104, 'H001', 1, '3104', '松鼠桂鱼', 'SSGY', 31, 128, '条', NULL, 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (3105, 'H001', 1, '3105', '糖醋鲤鱼', 'TCLY', 31, 68, '条', NULL, 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (3201, 'H001', 1, '3201', '油焖大虾', 'YMDX', 32, 98, '份', NULL, 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (3202, 'H001', 1, '3202', '蒜蓉粉丝蒸扇贝', 'SRFSZSB', 32, 12, '只', NULL, 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (3203, 'H001', 1, '3203', '香辣蟹', 'XLX', 32, 128, '份', 'M01#M02#M03', 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (3204, 'H001', 1, '3204', '白灼基围虾', 'BZJWX', 32, 88, '份', NULL, 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (3205, 'H001', 1, '3205', '葱姜炒花蟹', 'CJCHX', 32, 118, '份', NULL, 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (3206, 'H001', 1, '3206', '椒盐皮皮虾', 'JYPPX', 32, 98, '份', NULL, 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (4001, 'H001', 1, '4001', '西湖牛肉羹', 'XHNRG', 4, 38, '份', NULL, 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (4002, 'H001', 1, '4002', '酸辣汤', 'SLT', 4, 22, '份', NULL, 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (4003, 'H001', 1, '4003', '紫菜蛋花汤', 'ZCDHT', 4, 16, '份', NULL, 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (4004, 'H001', 1, '4004', '玉米排骨汤', 'YMPGT', 4, 42, '份', NULL, 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (4005, 'H001', 1, '4005', '番茄蛋汤', 'FQDT', 4, 16, '份', NULL, 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (4006, 'H001', 1, '4006', '老鸭汤', 'LYT', 4, 58, '份', NULL, 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (4007, 'H001', 1, '4007', '冬瓜丸子汤', 'DGWZT', 4, 32, '份', NULL, 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (5001, 'H001', 1, '5001', '葱油饼', 'CYB', 5, 12, '份', NULL, 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (5002, 'H001', 1, '5002', '手工水饺', 'SGSJ', 5, 28, '份', NULL, 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (5101, 'H001', 1, '5101', '白米饭', 'BMF', 51, 2, '碗', NULL, 0, 1, 1, 1, 0, 0, 0, datetime('now', 'localtime')),
    (5102, 'H001', 1, '5102', '扬州炒饭', 'YZCF', 51, 28, '份', 'M11#M12#M14', 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (5103, 'H001', 1, '5103', '蛋炒饭', 'DCF', 51, 18, '份', 'M11#M12#M14', 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (5104, 'H001', 1, '5104', '担担面', 'DDM', 51, 18, '碗', 'M01#M02#M03#M11#M12', 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (5105, 'H001', 1, '5105', '牛肉面', 'NRM', 51, 26, '碗', 'M11#M12#M14', 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (5106, 'H001', 1, '5106', '干炒牛河', 'GCNH', 51, 32, '份', 'M11#M12', 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (5107, 'H001', 1, '5107', '阳春面', 'YCM', 51, 12, '碗', 'M11#M14', 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (5201, 'H001', 1, '5201', '虾饺', 'XJ', 52, 28, '笼', NULL, 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (5202, 'H001', 1, '5202', '烧卖', 'SM', 52, 22, '笼', NULL, 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (5203, 'H001', 1, '5203', '小笼包', 'XLB', 52, 22, '笼', NULL, 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (5204, 'H001', 1, '5204', '叉烧包', 'CSB', 52, 18, '笼', NULL, 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (5205, 'H001', 1, '5205', '春卷', 'CJ', 52, 16, '份', NULL, 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (5206, 'H001', 1, '5206', '韭菜盒子', 'JCHZ', 52, 16, '份', NULL, 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (5207, 'H001', 1, '5207', '红糖糍粑', 'HTCB', 52, 22, '份', NULL, 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (6101, 'H001', 1, '6101', '茅台飞天53度', 'MTFT', 61, 2680, '瓶', NULL, 0, 0, 0, 0, 0, 0, 0, datetime('now', 'localtime')),
    (6102, 'H001', 1, '6102', '五粮液', 'WLY', 61, 1380, '瓶', NULL, 1, 1, 0, 0, 0, 0, 0, datetime('now', 'localtime')),
    (6103, 'H001', 1, '6103', '红星二锅头', 'HXEGT', 61, 28, '瓶', NULL, 0, 1, 0, 0, 0, 0, 0, datetime('now', 'localtime')),
    (6104, 'H001', 1, '6104', '泸州老窖', 'LZLJ', 61, 398, '瓶', NULL, 0, 1, 0, 0, 0, 0, 0, datetime('now', 'localtime')),
    (6201, 'H001', 1, '6201', '青岛啤酒', 'QDPJ', 62, 12, '瓶', NULL, 0, 1, 1, 1, 0, 0, 0, datetime('now', 'localtime')),
    (6202, 'H001', 1, '6202', '雪花啤酒', 'XHPJ', 62, 10, '瓶', NULL, 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (6203, 'H001', 1, '6203', '哈尔滨啤酒', 'HEBPJ', 62, 10, '瓶', NULL, 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (6301, 'H001', 1, '6301', '可口可乐', 'KKKL', 63, 6, '听', NULL, 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (6302, 'H001', 1, '6302', '雪碧', 'XB', 63, 6, '听', NULL, 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (6303, 'H001', 1, '6303', '王老吉', 'WLJ', 63, 8, '罐', NULL, 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (6304, 'H001', 1, '6304', '椰汁', 'YZ', 63, 8, '罐', NULL, 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (6305, 'H001', 1, '6305', '鲜榨橙汁', 'XZCZ', 63, 28, '扎', NULL, 0, 0, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (6306, 'H001', 1, '6306', '酸梅汤', 'SMT', 63, 18, '扎', NULL, 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (6401, 'H001', 1, '6401', '铁观音', 'TGY', 64, 38, '壶', NULL, 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (6402, 'H001', 1, '6402', '西湖龙井', 'XHLJ', 64, 58, '壶', NULL, 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (6403, 'H001', 1, '6403', '普洱茶', 'PEC', 64, 38, '壶', NULL, 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (6404, 'H001', 1, '6404', '菊花茶', 'JHC', 64, 28, '壶', NULL, 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (7001, 'H001', 1, '7001', '商务午餐A', 'SWWCA', 7, 48, '位', NULL, 0, 1, 0, 0, 0, 1, 0, datetime('now', 'localtime')),
    (7002, 'H001', 1, '7002', '商务午餐B', 'SWWCB', 7, 52, '位', NULL, 0, 1, 0, 0, 0, 1, 0, datetime('now', 'localtime')),
    (7003, 'H001', 1, '7003', '双人套餐', 'SRTC', 7, 168, '份', NULL, 0, 1, 0, 0, 0, 1, 0, datetime('now', 'localtime')),
    (7004, 'H001', 1, '7004', '家庭套餐', 'JTTC', 7, 278, '份', NULL, 0, 1, 0, 0, 0, 1, 0, datetime('now', 'localtime')),
    (8001, 'H001', 1, '8001', '包间计时', 'BJJS', 8, 60, '小时', NULL, 0, 1, 0, 0, 1, 0, 3, datetime('now', 'localtime')),
    (8002, 'H001', 1, '8002', '临时菜', 'LSC', 8, 0, '份', NULL, 0, 1, 1, 0, 0, 0, 0, datetime('now', 'localtime')),
    (8003, 'H001', 1, '8003', '茶艺表演', 'CYBY', 8, 120, '小时', NULL, 0, 1, 0, 0, 1, 0, 0, datetime('now', 'localtime')),
    (8004, 'H001', 1, '8004', '古筝演奏', 'GZYZ', 8, 88, '曲', NULL, 0, 1, 0, 0, 0, 0, 0, datetime('now', 'localtime'));

UPDATE product SET is_tech = 1, manual_turns = 0 WHERE id = 8004;
UPDATE product SET is_tech = 1, manual_turns = 1 WHERE id = 8003;

-- Package components: price is the component's share of one package. 家庭套餐 lets the guest
-- choose one soup of three.
INSERT INTO product_package (id, hotel_id, package_product_id, product_id, price, quantity, option_group_name, option_count) VALUES
    (1, 'H001', 7001, 2101, 32, 1, NULL, 1),
    (2, 'H001', 7001, 5101, 4, 1, NULL, 1),
    (3, 'H001', 7001, 4003, 12, 1, NULL, 1),
    (4, 'H001', 7002, 2105, 30, 1, NULL, 1),
    (5, 'H001', 7002, 5101, 4, 1, NULL, 1),
    (6, 'H001', 7002, 4002, 12, 1, NULL, 1),
    (7, 'H001', 7002, 6301, 6, 1, NULL, 1),
    (8, 'H001', 7003, 1201, 38, 1, NULL, 1),
    (9, 'H001', 7003, 2103, 78, 1, NULL, 1),
    (10, 'H001', 7003, 2205, 22, 1, NULL, 1),
    (11, 'H001', 7003, 5101, 4, 2, NULL, 1),
    (12, 'H001', 7003, 6306, 11, 2, NULL, 1),
    (13, 'H001', 7004, 2302, 58, 1, NULL, 1),
    (14, 'H001', 7004, 3101, 98, 1, NULL, 1),
    (15, 'H001', 7004, 2101, 38, 1, NULL, 1),
    (16, 'H001', 7004, 2201, 28, 1, NULL, 1),
    (17, 'H001', 7004, 5101, 4, 4, NULL, 1),
    (18, 'H001', 7004, 4006, 40, 1, '汤品任选一', 1),
    (19, 'H001', 7004, 4004, 40, 1, '汤品任选一', 1),
    (20, 'H001', 7004, 4001, 40, 1, '汤品任选一', 1);

-- Price rules: 商务午餐A costs 38 on weekdays; 油焖大虾 is 88 during the month of seeding; 清蒸鲈鱼
-- and 青岛啤酒 cost more in the VIP rooms; 卤牛肉 has a price of its own for the rate code VIP;
-- 包间计时 and 茶艺表演 are charged per 60 minutes begun.
INSERT INTO product_price (id, hotel_id, product_id, price, unit, weekdays, start_date, end_date, res_table_area_id, rate_code, minute_unit, priority) VALUES
    (1, 'H001', 7001, 38, '位', '0111110', NULL, NULL, 0, NULL, 0, 10),
    (2, 'H001', 3201, 88, '份', NULL, date('now', 'localtime', 'start of month'), date('now', 'localtime', 'start of month', '+1 month', '-1 day'), 0, NULL, 0, 10),
    (3, 'H001', 3101, 128, '条', NULL, NULL, NULL, 3, NULL, 0, 5),
    (4, 'H001', 6201, 15, '瓶', NULL, NULL, NULL, 3, NULL, 0, 5),
    (5, 'H001', 1204, 40, '份', NULL, NULL, NULL, 0, 'VIP', 0, 1),
    (6, 'H001', 8001, 60, '小时', NULL, NULL, NULL, 0, NULL, 60, 0),
    (7, 'H001', 8003, 120, '小时', NULL, NULL, NULL, 0, NULL, 60, 0);

-- Modifiers: plain tastes (no type) go with every dish; typed ones only with the dishes that
-- list their codes in methods. 辣度 and 做法 allow one choice, 加料 several.
INSERT INTO res_modifier_type (id, hotel_id, name, multi_selected) VALUES
    (1, 'H001', '辣度', 0),
    (2, 'H001', '加料', 1),
    (3, 'H001', '做法', 0);

INSERT INTO res_modifier (id, hotel_id, pos_site_id, code, name, res_modifier_type_id) VALUES
    (1, 'H001', 1, 'T01', '少辣', NULL),
    (2, 'H001', 1, 'T02', '不要香菜', NULL),
    (3, 'H001', 1, 'T03', '少盐', NULL),
    (4, 'H001', 1, 'T04', '不要葱', NULL),
    (5, 'H001', 1, 'T05', '少油', NULL),
    (6, 'H001', 1, 'T06', '多加醋', NULL),
    (7, 'H001', 1, 'M01', '微辣', 1),
    (8, 'H001', 1, 'M02', '中辣', 1),
    (9, 'H001', 1, 'M03', '特辣', 1),
    (10, 'H001', 1, 'M11', '加蛋', 2),
    (11, 'H001', 1, 'M12', '加肉', 2),
    (12, 'H001', 1, 'M14', '加青菜', 2),
    (13, 'H001', 1, 'M21', '清蒸', 3),
    (14, 'H001', 1, 'M22', '红烧', 3),
    (15, 'H001', 1, 'M23', '椒盐', 3);

-- Surcharges of modifiers on some dishes.
INSERT INTO res_modifier_price (id, hotel_id, pos_site_id, product_id, modifier_code, rate_bias) VALUES
    (1, 'H001', 1, 5102, 'M11', 2),
    (2, 'H001', 1, 5102, 'M12', 8),
    (3, 'H001', 1, 5103, 'M11', 2),
    (4, 'H001', 1, 5103, 'M12', 8),
    (5, 'H001', 1, 5104, 'M11', 2),
    (6, 'H001', 1, 5104, 'M12', 6),
    (7, 'H001', 1, 5105, 'M11', 2),
    (8, 'H001', 1, 5105, 'M12', 10),
    (9, 'H001', 1, 5105, 'M14', 3),
    (10, 'H001', 1, 5106, 'M11', 2),
    (11, 'H001', 1, 5106, 'M12', 8),
    (12, 'H001', 1, 5107, 'M11', 2),
    (13, 'H001', 1, 5107, 'M14', 3),
    (14, 'H001', 1, 3101, 'M22', 5),
    (15, 'H001', 1, 3101, 'M23', 10);

-- The table bill (msg_type 7) as the tablet prints it: {names} are the bill's values,
-- [rN] pads right and [lN] pads left to N characters, <ItemsLoop> repeats a line per item.
INSERT INTO pos_template (id, hotel_id, pos_site_id, msg_type, content) VALUES
    (1, 'H001', 1, 7, '<big>{pos_name}</big>
<b>账单明细</b>
桌号: {table_no}    人数: {guest_count}
单号: {bill_no}
服务员: {waiter}    时间: {bill_time}
--------------------------------
序 品名            数量    金额
--------------------------------
<ItemsLoop>
{item_rank}[l2] {product_name}[r14] {quantity}[l4]{unit}[r2] {total_price}[l8]
</ItemsLoop>
--------------------------------
合计: {total_price}
优惠: {total_discount}

谢谢惠顾，欢迎再次光临!
EOF');

-- The balance bill (msg_type 8) that the server prints when a table settles: the same lines with
-- the settlement's numbers as the tablet passes them, the cashier and the moment of printing.
INSERT INTO pos_template (id, hotel_id, pos_site_id, msg_type, content) VALUES
    (2, 'H001', 1, 8, '<big>{pos_name}</big>
<b>结账单</b>
桌号: {table_no}    人数: {guest_count}
单号: {bill_no}
结账号: {balance_no}    挂账号: {ar_no}
开台: {bill_time}    打印: {print_time}
收银员: {waiter}
--------------------------------
序 品名            数量    金额
--------------------------------
<ItemsLoop>
{item_rank}[l2] {product_name}[r14] {quantity}[l4]{unit}[r2] {total_price}[l8]
</ItemsLoop>
--------------------------------
消费合计: {total_price}
优惠: {total_discount}
已收: {receipt_money}

<b>谢谢惠顾，欢迎再次光临!</b>
EOF');

-- Open bills on A03, A07, B02 and V01; A05's bill of yesterday is settled and closed.
INSERT INTO res_register (id, hotel_id, pos_site_id, res_table_id, check_in_date, check_in_time, check_out_date, check_out_time, shift_id, operator_id, res_waiter_id, register_no, guest_quantity, is_checkout, is_balanced, created_at) VALUES
    ('R000000000001', 'H001', 1, 3, date('now', 'localtime', '-50 minutes'), datetime('now', 'localtime', '-50 minutes'), NULL, NULL, 2, '001', 1, strftime('%Y%m%d', 'now', 'localtime', '-50 minutes') || '-0001', 4, 0, 0, datetime('now', 'localtime', '-50 minutes')),
    ('R000000000002', 'H001', 1, 7, date('now', 'localtime', '-20 minutes'), datetime('now', 'localtime', '-20 minutes'), NULL, NULL, 2, '002', 2, strftime('%Y%m%d', 'now', 'localtime', '-20 minutes') || '-0002', 2, 0, 0, datetime('now', 'localtime', '-20 minutes')),
    ('R000000000003', 'H001', 1, 18, date('now', 'localtime', '-90 minutes'), datetime('now', 'localtime', '-90 minutes'), NULL, NULL, 2, '001', 1, strftime('%Y%m%d', 'now', 'localtime', '-90 minutes') || '-0003', 6, 0, 0, datetime('now', 'localtime', '-90 minutes')),
    ('R000000000004', 'H001', 1, 25, date('now', 'localtime', '-70 minutes'), datetime('now', 'localtime', '-70 minutes'), NULL, NULL, 2, '001', 1, strftime('%Y%m%d', 'now', 'localtime', '-70 minutes') || '-0004', 8, 0, 0, datetime('now', 'localtime', '-70 minutes')),
    ('R000000000005', 'H001', 1, 5, date('now', 'localtime', '-1560 minutes'), datetime('now', 'localtime', '-1560 minutes'), date('now', 'localtime', '-1560 minutes'), datetime('now', 'localtime', '-1470 minutes'), 2, '002', 2, strftime('%Y%m%d', 'now', 'localtime', '-1560 minutes') || '-0001', 3, 1, 1, datetime('now', 'localtime', '-1560 minutes'));

-- The lines of those bills; each order (seq_no) is one batch. 双人套餐 on A07 carries its
-- components as lines of their own (parent_item_id): the package line carries the money and
-- each component is stored as an order stores it, price and orig_price 0, so that no total
-- counts it twice and no receipt shows the difference as a discount.
INSERT INTO product_bill_item (id, hotel_id, pos_site_id, product_id, name, unit, price, quantity, orig_price, orig_quantity, seq_no, res_register_id, table_no, item_date, shift_id, res_waiter_id, created_at, taste_demand, method, send_status, parent_item_id, sub_option_quantity, start_clock_time, product_bill_id) VALUES
    ('B000000000001', 'H001', 1, 2101, '宫保鸡丁', '份', 38, 1, 38, 1, '0000000001', 'R000000000001', 'A03', date('now', 'localtime', '-45 minutes'), 2, 1, datetime('now', 'localtime', '-45 minutes'), NULL, 'M02', 1, NULL, 0, NULL, NULL),
    ('B000000000002', 'H001', 1, 2102, '麻婆豆腐', '份', 22, 1, 22, 1, '0000000001', 'R000000000001', 'A03', date('now', 'localtime', '-45 minutes'), 2, 1, datetime('now', 'localtime', '-45 minutes'), 'T01', NULL, 1, NULL, 0, NULL, NULL),
    ('B000000000003', 'H001', 1, 5101, '白米饭', '碗', 2, 4, 2, 4, '0000000001', 'R000000000001', 'A03', date('now', 'localtime', '-45 minutes'), 2, 1, datetime('now', 'localtime', '-45 minutes'), NULL, NULL, 1, NULL, 0, NULL, NULL),
    ('B000000000004', 'H001', 1, 6201, '青岛啤酒', '瓶', 12, 2, 12, 2, '0000000001', 'R000000000001', 'A03', date('now', 'localtime', '-45 minutes'), 2, 1, datetime('now', 'localtime', '-45 minutes'), NULL, NULL, 1, NULL, 0, NULL, NULL),
    ('B000000000005', 'H001', 1, 7003, '双人套餐', '份', 168, 1, 168, 1, '0000000002', 'R000000000002', 'A07', date('now', 'localtime', '-17 minutes'), 2, 2, datetime('now', 'localtime', '-17 minutes'), NULL, NULL, 1, NULL, 0, NULL, NULL),
    ('B000000000006', 'H001', 1, 1201, '口水鸡', '份', 0, 1, 0, 1, '0000000002', 'R000000000002', 'A07', date('now', 'localtime', '-17 minutes'), 2, 2, datetime('now', 'localtime', '-17 minutes'), NULL, NULL, 1, 'B000000000005', 1, NULL, NULL),
    ('B000000000007', 'H001', 1, 2103, '水煮鱼', '份', 0, 1, 0, 1, '0000000002', 'R000000000002', 'A07', date('now', 'localtime', '-17 minutes'), 2, 2, datetime('now', 'localtime', '-17 minutes'), NULL, NULL, 1, 'B000000000005', 1, NULL, NULL),
    ('B000000000008', 'H001', 1, 2205, '蚝油生菜', '份', 0, 1, 0, 1, '0000000002', 'R000000000002', 'A07', date('now', 'localtime', '-17 minutes'), 2, 2, datetime('now', 'localtime', '-17 minutes'), NULL, NULL, 1, 'B000000000005', 1, NULL, NULL),
    ('B000000000009', 'H001', 1, 5101, '白米饭', '碗', 0, 2, 0, 2, '0000000002', 'R000000000002', 'A07', date('now', 'localtime', '-17 minutes'), 2, 2, datetime('now', 'localtime', '-17 minutes'), NULL, NULL, 1, 'B000000000005', 2, NULL, NULL),
    ('B000000000010', 'H001', 1, 6306, '酸梅汤', '扎', 0, 2, 0, 2, '0000000002', 'R000000000002', 'A07', date('now', 'localtime', '-17 minutes'), 2, 2, datetime('now', 'localtime', '-17 minutes'), NULL, NULL, 1, 'B000000000005', 2, NULL, NULL),
    ('B000000000011', 'H001', 1, 6301, '可口可乐', '听', 6, 2, 6, 2, '0000000002', 'R000000000002', 'A07', date('now', 'localtime', '-17 minutes'), 2, 2, datetime('now', 'localtime', '-17 minutes'), NULL, NULL, 1, NULL, 0, NULL, NULL),
    ('B000000000012', 'H001', 1, 3101, '清蒸鲈鱼', '条', 103, 1, 103, 1, '0000000003', 'R000000000003', 'B02', date('now', 'localtime', '-80 minutes'), 2, 1, datetime('now', 'localtime', '-80 minutes'), NULL, 'M22', 1, NULL, 0, NULL, NULL),
    ('B000000000013', 'H001', 1, 2302, '红烧肉', '份', 58, 1, 58, 1, '0000000003', 'R000000000003', 'B02', date('now', 'localtime', '-80 minutes'), 2, 1, datetime('now', 'localtime', '-80 minutes'), NULL, NULL, 1, NULL, 0, NULL, NULL),
    ('B000000000014', 'H001', 1, 2304, '地三鲜', '份', 26, 1, 26, 1, '0000000003', 'R000000000003', 'B02', date('now', 'localtime', '-80 minutes'), 2, 1, datetime('now', 'localtime', '-80 minutes'), NULL, NULL, 3, NULL, 0, NULL, NULL),
    ('B000000000015', 'H001', 1, 5102, '扬州炒饭', '份', 30, 2, 30, 2, '0000000004', 'R000000000003', 'B02', date('now', 'localtime', '-45 minutes'), 2, 1, datetime('now', 'localtime', '-45 minutes'), NULL, 'M11', 1, NULL, 0, NULL, NULL),
    ('B000000000016', 'H001', 1, 4001, '西湖牛肉羹', '份', 38, 1, 38, 1, '0000000004', 'R000000000003', 'B02', date('now', 'localtime', '-45 minutes'), 2, 1, datetime('now', 'localtime', '-45 minutes'), NULL, NULL, 1, NULL, 0, NULL, NULL),
    ('B000000000017', 'H001', 1, 3001, '海鲜大咖', '份', 298, 1, 298, 1, '0000000005', 'R000000000004', 'V01', date('now', 'localtime', '-62 minutes'), 2, 1, datetime('now', 'localtime', '-62 minutes'), NULL, NULL, 1, NULL, 0, NULL, NULL),
    ('B000000000018', 'H001', 1, 3104, '松鼠桂鱼', '条', 128, 1, 128, 1, '0000000005', 'R000000000004', 'V01', date('now', 'localtime', '-62 minutes'), 2, 1, datetime('now', 'localtime', '-62 minutes'), NULL, NULL, 1, NULL, 0, NULL, NULL),
    ('B000000000019', 'H001', 1, 6101, '茅台飞天53度', '瓶', 2680, 1, 2680, 1, '0000000005', 'R000000000004', 'V01', date('now', 'localtime', '-62 minutes'), 2, 1, datetime('now', 'localtime', '-62 minutes'), NULL, NULL, 1, NULL, 0, NULL, NULL),
    ('B000000000020', 'H001', 1, 8001, '包间计时', '小时', 60, 1, 60, 1, '0000000005', 'R000000000004', 'V01', date('now', 'localtime', '-62 minutes'), 2, 1, datetime('now', 'localtime', '-62 minutes'), NULL, NULL, 1, NULL, 0, datetime('now', 'localtime', '-62 minutes'), NULL),
    ('B000000000021', 'H001', 1, 2107, '水煮牛肉', '份', 58, 1, 58, 1, '0000000006', 'R000000000005', 'A05', date('now', 'localtime', '-1550 minutes'), 2, 2, datetime('now', 'localtime', '-1550 minutes'), NULL, NULL, 1, NULL, 0, NULL, 'P000000000001'),
    ('B000000000022', 'H001', 1, 5203, '小笼包', '笼', 22, 2, 22, 2, '0000000006', 'R000000000005', 'A05', date('now', 'localtime', '-1550 minutes'), 2, 2, datetime('now', 'localtime', '-1550 minutes'), NULL, NULL, 1, NULL, 0, NULL, 'P000000000001');

-- Yesterday's bill of A05 was paid in cash.
INSERT INTO product_bill (id, res_register_id, consume, due, paid, operator_id, res_waiter_id, shift_id, created_at) VALUES
    ('P000000000001', 'R000000000005', 102, 102, 102, '002', 2, 2, datetime('now', 'localtime', '-1470 minutes'));
UPDATE res_register SET receipt_money = 102, checkout_operator_id = '002', checkout_shift_id = 2 WHERE id = 'R000000000005';

INSERT INTO res_account (account_id, res_register_id, product_bill_id, payment_method_id, name, money, created_at) VALUES
    ('A000000000001', 'R000000000005', 'P000000000001', 1, '现金', 102, datetime('now', 'localtime', '-1470 minutes'));

-- New registers, lines, orders, bills and accounts continue after the seeded ones.
UPDATE id_counter SET value = 5 WHERE name = 'res_register';
UPDATE id_counter SET value = 22 WHERE name = 'product_bill_item';
UPDATE id_counter SET value = 6 WHERE name = 'seq_no';
UPDATE id_counter SET value = 1 WHERE name = 'product_bill';
UPDATE id_counter SET value = 1 WHERE name = 'res_account';
