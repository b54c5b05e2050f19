#!/usr/bin/env python3
"""Writes the seed corpus of fuzz_print (tests/fuzz/corpus/print/): receipt templates with a
bill's variables and the lists of their repeated blocks, in the input form fuzz_print.cpp
describes, between them using every block, width suffixes, every printer tag and values that
hold markup, line breaks and placeholders. Run it again after changing it and commit the
files."""
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "print")

DETAIL = """<big>{pos_name}</big>
<b>账单明细</b>
桌号: {table_no}    人数: {guest_count}
单号: {bill_no}
服务员: {waiter}    时间: {bill_time}
--------------------------------
<ItemsLoop>
{item_rank}[l2] {product_name}[r14] {quantity}[l4]{unit}[r2] {total_price}[l8]
</ItemsLoop>
--------------------------------
合计: {total_price}
优惠: {total_discount}

谢谢惠顾，欢迎再次光临!
EOF"""

BILL = {"pos_name": "中餐厅", "table_no": "A03", "guest_count": "4", "bill_no": "20240305-0001",
        "waiter": "张伟", "bill_time": "2024-03-05 18:10:00", "total_price": "92",
        "total_discount": "0"}


def variables(fields):
    return "\n".join(f"{k}={v}" for k, v in fields.items())


def items(rows):
    return "\f".join(variables(r) for r in rows)


DISHES = [{"item_rank": "1", "product_name": "宫保鸡丁", "quantity": "1", "unit": "份",
           "total_price": "38"},
          {"item_rank": "2", "product_name": "白米饭", "quantity": "4", "unit": "碗",
           "total_price": "8"}]

ALL_BLOCKS = "\n".join(f"<{b}>\n{{name}}[r6]|{{money}}[l6]\n</{b}>" for b in (
    "ItemsLoop", "FeesLoop", "CreditsLoop", "ExpandItemsLoop", "TaxesLoop", "FinanceItemsLoop"))
ONE = items([{"name": "x", "money": "1.5"}, {"name": "长名字的菜品", "money": "12345678"}])

TAGS = """<tall>大字</tall><italic>斜</italic><red>红</red><black>黑</black>
<left40>右边<left>左边<leftx>
<pre_27,64><pre_29,86,1><pre_a,,300>
<br><B>not a tag</B>
DRAWER_OPEN
EOF"""

SEEDS = {
    "detail": [DETAIL, variables(BILL), items(DISHES)],
    "absent-list": [DETAIL, variables(BILL)],
    "empty-list": [DETAIL, variables(BILL), ""],
    "all-blocks": [ALL_BLOCKS, "", ONE, ONE, ONE, ONE, ONE, ONE],
    "tags": [TAGS, ""],
    "widths": ["{a}[r8]|{a}[l8]|{a}[r]|{a}[rx]|{a}[r 3 ]|{a}[r1024]|{a}[r1025]|{a}[r",
               "a=12.50"],
    "values": ["x{v}y {w} {v}{w}", "v=1<b>2</b>\\n3\r\nw={v}[r9]{w}\nv=second"],
    "growth": ["{a}{a}{a}{a}{a}{a}{a}{a}\n" * 4, "a=" + "{a}" * 64],
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, parts in SEEDS.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write("\0".join(parts).encode())


if __name__ == "__main__":
    main()
